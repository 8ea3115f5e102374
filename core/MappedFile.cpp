/*
 * Maps whole files read-only and remembers each in a slot of one shared table, so that a bare view
 * pointer is enough to release it. MapFile takes the first free slot and fills it step by step,
 * and UnmapFile finds the slot again by comparing views. A non-null view is what marks a slot as
 * used, both for the search and for CountMappedFiles. The table's lock is held for the whole of
 * each operation.
 */
#include "core/MappedFile.h"

#include <mutex>
#include <string>

#include "core/TextHelpers.h"
#include "platform/win32/Files.h"

namespace mw::core
{

namespace
{

struct MappingSlot
{
    // Null while the slot is free.
    const uint8_t* view = nullptr;
    uint32_t size = 0;
    HANDLE file = INVALID_HANDLE_VALUE;
    // Null for an empty file, which has no mapping.
    HANDLE mapping = nullptr;
};

struct SlotTable
{
    std::mutex lock;
    MappingSlot slots[kMappingSlots];
};

SlotTable& Slots()
{
    // Never destroyed, so views may be released from static destructors.
    static SlotTable* table = new SlotTable;
    return *table;
}

// The distinct non-null views given to empty files, one per slot.
const uint8_t g_EmptyViews[kMappingSlots] = {};

void Release(MappingSlot& slot)
{
    // An empty file has no mapping, so its view, which points into g_EmptyViews, is not passed to
    // UnmapViewOfFile.
    if (slot.mapping)
    {
        UnmapViewOfFile(slot.view);
        CloseHandle(slot.mapping);
    }
    if (slot.file != INVALID_HANDLE_VALUE)
        CloseHandle(slot.file);
    // Resetting the view to null is what makes the slot free again.
    slot = MappingSlot();
}

} // namespace

const uint8_t* MapFile(std::u16string_view path, uint32_t& size)
{
    size = 0;
    SlotTable& table = Slots();
    // Held until the slot is filled; otherwise two threads could pick the same free slot.
    std::lock_guard<std::mutex> guard(table.lock);
    int index = 0;
    while (index < kMappingSlots && table.slots[index].view)
        ++index;
    if (index == kMappingSlots)
        return nullptr;
    MappingSlot& slot = table.slots[index];

    // CreateFileW needs a terminated string, which a string_view does not promise.
    const std::u16string name(path);
    slot.file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    // Nothing to release here: the handle already has the value it has in a free slot.
    if (slot.file == INVALID_HANDLE_VALUE)
        return nullptr;
    DWORD high = 0;
    const DWORD low = GetFileSize(slot.file, &high);
    // INVALID_FILE_SIZE is also a possible low half of a real size, so only the last error tells a
    // failure from a size.
    if ((low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) || high != 0)
    {
        Release(slot);
        return nullptr;
    }
    if (low == 0)
    {
        // Windows refuses to map an empty file. The address at this slot's index differs from that
        // of other slots, so UnmapFile can tell empty files apart.
        slot.view = &g_EmptyViews[index];
        return slot.view;
    }
    slot.mapping = CreateFileMappingW(slot.file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!slot.mapping)
    {
        Release(slot);
        return nullptr;
    }
    slot.view = static_cast<const uint8_t*>(MapViewOfFile(slot.mapping, FILE_MAP_READ, 0, 0, 0));
    if (!slot.view)
    {
        Release(slot);
        return nullptr;
    }
    slot.size = low;
    size = low;
    return slot.view;
}

const uint8_t* MapFileA(std::string_view path, uint32_t& size)
{
    return MapFile(AnsiToWide(path), size);
}

void UnmapFile(const void* view)
{
    if (!view)
        return;
    SlotTable& table = Slots();
    std::lock_guard<std::mutex> guard(table.lock);
    for (MappingSlot& slot : table.slots)
        if (slot.view == view)
        {
            Release(slot);
            return;
        }
}

int CountMappedFiles()
{
    SlotTable& table = Slots();
    std::lock_guard<std::mutex> guard(table.lock);
    int used = 0;
    for (const MappingSlot& slot : table.slots)
        used += slot.view ? 1 : 0;
    return used;
}

} // namespace mw::core
