/*
 * Patches one field in a profile's saved games without loading the game. The save is read into
 * memory, four bytes are replaced, and the result goes through the ordinary save writer so that
 * its checksum matches again. Checks for a missing, damaged or short save come before the patch
 * and leave the disk untouched.
 */
#include "game/menus/GuideSaves.h"

#include <cstring>
#include <vector>

#include "core/FileHelpers.h"
#include "core/Log.h"
#include "core/MappedFile.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SaveFile.h"
#include "game/shell/SaveImage.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
// The header's format version and unlocked chapters come first.
constexpr size_t kGuidePageOffset = 8;

// Stores the lowest byte first whatever the machine's byte order: 300 becomes 2C 01 00 00. Going
// through unsigned keeps the shifts well defined for negative values, so -1 becomes four FF bytes.
void PutInt32(uint8_t* at, int32_t value)
{
    const uint32_t bits = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(bits >> (8 * i));
}

// The whole file, or false when it cannot be mapped.
bool ReadWholeFile(const char16_t* path, std::vector<uint8_t>& bytes)
{
    uint32_t size = 0;
    const uint8_t* view = mw::core::MapFile(path, size);
    if (!view)
        return false;
    // The bytes are copied out before unmapping, since the view is invalid afterwards, and the
    // file is no longer mapped when it is rewritten.
    bytes.assign(view, view + size);
    mw::core::UnmapFile(view);
    return true;
}

} // namespace

EGuideSaveResult StoreGuidePageInSave(const CProfileManager& profiles, const CProfile& profile, bool bonus,
                                      int32_t page)
{
    char16_t path[CProfileManager::kCheckPathCapacity];
    if (!profiles.GetSaveFilePath(&profile, path, CProfileManager::kCheckPathCapacity, bonus) ||
        !mw::core::PathExists(path))
        return EGuideSaveResult::kSkipped;
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    // A fresh checksum over a damaged save would pass it off as whole.
    if (profiles.IsSaveDamaged(&profile, bonus))
    {
        log.PrintW(kChannel, 2, u"Guide page not stored in a damaged save (\"%ls\")", path);
        return EGuideSaveResult::kSkipped;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
    {
        log.PrintW(kChannel, 3, u"Cannot read saved game (\"%ls\")", path);
        return EGuideSaveResult::kFailed;
    }
    // Keeps the write to bytes 8 to 11 inside the buffer.
    if (bytes.size() < SSaveHeader::kSize)
    {
        log.PrintW(kChannel, 2, u"Guide page not stored in a save shorter than its header (\"%ls\")", path);
        return EGuideSaveResult::kSkipped;
    }
    PutInt32(bytes.data() + kGuidePageOffset, page);
    return WriteSaveFile(path, bytes.data(), bytes.size()) ? EGuideSaveResult::kWritten : EGuideSaveResult::kFailed;
}

void StoreGuidePageInSaves(const CProfileManager& profiles, const CProfile& profile, int32_t page)
{
    // Only a failed write stops here. A skipped main save, for example one that does not exist,
    // still lets the bonus save be updated.
    if (StoreGuidePageInSave(profiles, profile, false, page) == EGuideSaveResult::kFailed)
        return;
    StoreGuidePageInSave(profiles, profile, true, page);
}

} // namespace game
