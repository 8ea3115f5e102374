#pragma once

#include <cstdint>

namespace game
{

class CProfile;
class CProfileManager;

// What rewriting the guide page of one saved game came to.
enum class EGuideSaveResult
{
    // The save now holds the page, with a checksum file that vouches for it.
    kWritten,
    // Nothing to do: no save, or one that cannot be trusted (shorter than
    // its header, or not what its checksum files vouch for), which is left
    // exactly as it is so that it is still seen as damaged.
    kSkipped,
    // The save could not be written; the pair on disk is still whole.
    kFailed,
};

// Replaces the guide page field of the save's header with the page, keeping
// every other byte, and writes the pair again the way every save is written.
EGuideSaveResult StoreGuidePageInSave(const CProfileManager& profiles, const CProfile& profile, bool bonus,
                                      int32_t page);
// The main game's save, then the bonus chapter's; a failed write stops
// before the second.
void StoreGuidePageInSaves(const CProfileManager& profiles, const CProfile& profile, int32_t page);

} // namespace game
