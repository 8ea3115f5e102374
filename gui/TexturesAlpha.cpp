/*
 * Answers whether a pixel of a named surface is visible, from run-length masks kept in one byte
 * image. LoadImage checks every entry before it keeps its copy, and FindEntry and HitTest then
 * read offsets from that copy without checking bounds again. The lookup is a binary search, so it
 * depends on the entries being sorted by name. BuildImage writes the same layout from raw pixels,
 * and GetInstance fills the shared set on its first call.
 */
#include "gui/TexturesAlpha.h"

#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "graphics/Surface.h"

namespace mw::gui
{
namespace
{

constexpr size_t kNameBytes = 96;
constexpr uint16_t kNameCapacity = 88;
constexpr uint16_t kRunMax = 0x7FFF;
constexpr uint16_t kRunVisible = 0x8000;

// Putting the value together byte by byte works at any alignment and on any host byte order.
uint16_t ReadU16(const uint8_t* at)
{
    return uint16_t(at[0] | (at[1] << 8));
}

uint32_t ReadU32(const uint8_t* at)
{
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

void WriteU16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

void WriteU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

bool Reject(const char* why)
{
    core::CLog::GetInstance().Print("textures_alpha", 3, "Textures alpha bindump rejected: %s", why);
    return false;
}

} // namespace

CTexturesAlpha& CTexturesAlpha::GetInstance()
{
    // The lambda runs on the first call only, so a missing or rejected file is not tried again.
    // The instance is never deleted.
    static CTexturesAlpha* s_Instance = [] {
        auto* alpha = new CTexturesAlpha();
        auto& files = core::CResourceFileSystem::GetInstance();
        uint32_t size = 0;
        if (const uint8_t* data = files.LoadFile(kCachePath, size))
        {
            alpha->LoadImage(data, size);
            files.FreeFile(data);
        }
        return alpha;
    }();
    return *s_Instance;
}

bool CTexturesAlpha::LoadImage(const uint8_t* data, size_t size)
{
    // Dropping the old masks first means that each early return below leaves the set unloaded.
    Unload();
    if (!data || size < 4)
        return Reject("shorter than its magic");
    const uint32_t magic = ReadU32(data);
    if (magic != kMagic)
    {
        // The top byte of the magic is the revision: 0x01485041 >> 24 gives 1.
        core::CLog::GetInstance().Print(
            "textures_alpha", 3,
            "Textures alpha bindump is corrupted or has another version. Current revision: %u, bindump's revision%u",
            kRevision, magic >> 24);
        return false;
    }
    if (size < kHeaderBytes)
        return Reject("no entry count");
    const uint64_t count = ReadU32(data + 4);
    // The count is held in 64 bits so that the product cannot wrap. Two entries need 8 + 2 * 112 =
    // 232 bytes.
    if (kHeaderBytes + count * kEntryBytes > size)
        return Reject("entry table past the end");

    // A writable, aligned copy: the names get their true hashes here and are
    // compared in place afterwards.
    std::vector<uint8_t> image(data, data + size);
    for (uint64_t i = 0; i < count; ++i)
    {
        uint8_t* entry = image.data() + kHeaderBytes + i * kEntryBytes;
        if (!core::CFixedString::IsValidInImage(entry, kNameBytes, 1, kNameCapacity, false))
            return Reject("an entry name is malformed");
        reinterpret_cast<core::CFixedString*>(entry)->UpdateHash(1);
        // A uniform entry is answered from its value byte alone; its run offset and length are
        // never read, so they are not checked.
        if (entry[108] != 0)
            continue;
        const uint64_t offset = ReadU32(entry + 100);
        const uint64_t length = ReadU32(entry + 104);
        // Both values come from 32-bit fields, so their 64-bit sum cannot wrap. An odd length
        // would end in half a run word.
        if (offset + length > size || (length & 1) != 0)
            return Reject("an entry's runs lie outside the file");
    }
    // The members change only after every entry has passed.
    m_Image = std::move(image);
    m_Count = uint32_t(count);
    return true;
}

size_t CTexturesAlpha::FindEntry(const core::CFixedString& name) const
{
    // The bounds are signed because high becomes -1 for an empty table or a name that sorts before
    // the first entry, which ends the loop.
    int64_t low = 0;
    int64_t high = int64_t(m_Count) - 1;
    while (low <= high)
    {
        const int64_t middle = low + (high - low) / 2;
        const size_t at = kHeaderBytes + size_t(middle) * kEntryBytes;
        const auto& entryName = *core::CFixedString::FromImage(m_Image.data() + at);
        const int order = entryName.Compare(1, name);
        if (order == 0 && entryName.Equals(1, name))
            return at;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // No entry can start at 0, since the header takes the first 8 bytes, so 0 is free to mean "not
    // found".
    return 0;
}

bool CTexturesAlpha::HitTest(const graphics::CSurface* surface, int x, int y) const
{
    if (!surface || !surface->GetInfo())
        return false;
    return HitTest(surface->GetInfo()->Name(), x, y);
}

bool CTexturesAlpha::HitTest(const core::CFixedString& name, int x, int y) const
{
    if (!IsLoaded())
        return false;
    const size_t at = FindEntry(name);
    if (at == 0)
        return false;
    const uint8_t* entry = m_Image.data() + at;
    const int width = ReadU16(entry + 96);
    const int height = ReadU16(entry + 98);
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    if (entry[108] != 0)
        return entry[109] != 0;
    // The pixel's position in the order the runs were written. In a mask 4 wide and 3 high, pixel
    // (1, 2) is 2 * 4 + 1 = 9 by rows and 1 * 3 + 2 = 5 by columns.
    const uint64_t index = entry[110] == 1 ? uint64_t(y) * uint64_t(width) + uint64_t(x)
                                           : uint64_t(x) * uint64_t(height) + uint64_t(y);
    const uint8_t* runs = m_Image.data() + ReadU32(entry + 100);
    const uint32_t words = ReadU32(entry + 104) / 2;
    uint64_t sum = 0;
    for (uint32_t i = 0; i < words; ++i)
    {
        const uint16_t run = ReadU16(runs + 2 * size_t(i));
        sum += run & kRunMax;
        // The first run whose running total passes the index holds the pixel. With runs of 3 and
        // 4, index 2 is in the first, and index 3 in the second because 3 > 3 fails.
        if (sum > index)
            return (run & kRunVisible) != 0;
    }
    // Pixels that the runs do not reach count as invisible.
    return false;
}

std::vector<uint8_t> CTexturesAlpha::BuildImage(std::vector<PixelSource> sources)
{
    struct Built
    {
        core::CFixedString88 name;
        uint16_t width, height;
        bool uniform;
        bool value;
        std::vector<uint16_t> runs;
    };
    std::vector<Built> built;
    for (const PixelSource& source : sources)
    {
        if (source.pixels.size() != size_t(source.width) * source.height || source.name.size() >= kNameCapacity)
            continue;
        Built mask{core::CFixedString88(source.name.c_str()), source.width, source.height, true, false, {}};
        mask.name.UpdateHash();
        size_t visible = 0;
        for (size_t i = 0; i < source.pixels.size();)
        {
            const bool value = (source.pixels[i] >> 24) != 0;
            size_t end = i;
            // A run stops at 0x7FFF pixels to keep the top bit free. A stretch of 40000 visible
            // pixels becomes runs of 32767 and 7233, stored as 0xFFFF and 0x9C41.
            while (end < source.pixels.size() && end - i < kRunMax && ((source.pixels[end] >> 24) != 0) == value)
                ++end;
            mask.runs.push_back(uint16_t((end - i) | (value ? kRunVisible : 0)));
            visible += value ? end - i : 0;
            i = end;
        }
        // A source without pixels has a visible count of 0 and so is stored as uniform and
        // invisible.
        mask.uniform = visible == 0 || visible == source.pixels.size();
        mask.value = visible != 0;
        if (mask.uniform)
            mask.runs.clear();
        built.push_back(std::move(mask));
    }
    // The stable sort keeps sources of the same name in their given order, so the unique step
    // below keeps the first of them.
    std::stable_sort(built.begin(), built.end(),
                     [](const Built& a, const Built& b) { return a.name.Compare(b.name) < 0; });
    built.erase(std::unique(built.begin(), built.end(),
                            [](const Built& a, const Built& b) { return a.name.Equals(b.name); }),
                built.end());

    size_t size = kHeaderBytes + built.size() * kEntryBytes;
    std::vector<uint8_t> image(size, 0);
    WriteU32(image.data(), kMagic);
    WriteU32(image.data() + 4, uint32_t(built.size()));
    for (size_t i = 0; i < built.size(); ++i)
    {
        const Built& mask = built[i];
        const size_t at = kHeaderBytes + i * kEntryBytes;
        std::memcpy(image.data() + at, &mask.name, kNameBytes);
        uint8_t* entry = image.data() + at;
        WriteU16(entry + 96, mask.width);
        WriteU16(entry + 98, mask.height);
        // The runs are appended at the current end, so the size before appending is their offset;
        // with two entries the first runs start at 232. Finish all writes through entry before the
        // loop below, because push_back can reallocate the image and leave the pointer dangling.
        WriteU32(entry + 100, mask.uniform ? 0 : uint32_t(image.size()));
        WriteU32(entry + 104, uint32_t(mask.runs.size() * 2));
        entry[108] = mask.uniform ? 1 : 0;
        entry[109] = mask.value ? 1 : 0;
        entry[110] = 1;
        for (uint16_t run : mask.runs)
        {
            image.push_back(uint8_t(run));
            image.push_back(uint8_t(run >> 8));
        }
    }
    return image;
}

} // namespace mw::gui
