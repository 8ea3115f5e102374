#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/FixedString.h"
#include "qe/StateBuffer.h"

namespace game
{

class CSaveSection;

// The saved game's sections, in the order they stand in the image.
enum ESaveSection
{
    SaveSectionLevelQuest,
    SaveSectionProgressQuest,
    SaveSectionHud,
    SaveSectionMinigames,
    SaveSectionBrewing,
    SaveSectionSceneEffects,
    SaveSectionEventListeners,
    SaveSectionTutorial,
    SaveSectionBackgroundSounds,
    SaveSectionCount
};

// Budgets that their owners fix; the quests', the HUD's and brewing's come
// from the owners themselves.
constexpr int32_t kMinigamesSaveSize = 16388;
constexpr int32_t kSceneEffectsSaveSize = 32772;
constexpr int32_t kEventListenersSaveSize = 3204;
constexpr int32_t kTutorialSaveSize = 3124;
constexpr int32_t kBackgroundSoundsSaveSize = 25504;

using SaveSections = std::array<CSaveSection*, SaveSectionCount>;

// The strategy guide's fields kept in the header.
struct SGuideState
{
    int32_t unlockedChapters = 1;
    // -2: no page.
    int32_t page = -2;
    bool opened = false;
};

// The 244-byte header, all integers 32-bit little-endian: format version,
// unlocked guide chapters, guide page, guide opened (0 or 1), the level
// quest's id and the main view's scene id as 96-byte raw fixed strings of
// capacity 88, then the nine section budgets in section order. The sections
// follow it: the two quests exactly their state size each, then the others
// one after another from one running position; the file is always 244 plus
// the budgets long, whatever the sections wrote.
struct SSaveHeader
{
    static constexpr size_t kSize = 244;
    static constexpr int32_t kFormatVersion = 10;
    static constexpr int32_t kNoGuidePage = -2;

    int32_t version = kFormatVersion;
    SGuideState guide;
    mw::core::CFixedString88 levelId;
    mw::core::CFixedString88 sceneId;
    std::array<int32_t, SaveSectionCount> budgets{};
};

// 244 plus the budgets, or -1 when a budget is negative. Summed in 64 bits.
int64_t GetFullSaveSize(const std::array<int32_t, SaveSectionCount>& budgets);

// Reads the header of a whole saved file and checks everything the header
// alone can tell, before any of it is used: at least 244 bytes, budgets of
// 0 or more, two sound fixed strings of capacity 88 (copied out), and a file
// of exactly 244 plus the budgets. False (logged on "game") refuses the file;
// the header is then left as it was.
bool ReadSaveHeader(const uint8_t* data, size_t size, SSaveHeader& header);

// The running game's newest save image: one buffer of the full size of the
// level, allocated when the level starts and reused by every image.
class CSaveImage
{
public:
    // A zeroed buffer of 244 plus the sections' budgets; no image ready.
    // False (logged, no buffer) when a section is missing, a budget is
    // negative or the total passes 32 bits.
    bool Allocate(const SaveSections& sections);
    void Free();

    // Writes the header and the sections in order into the buffer. False
    // (logged) when a section is missing, the budgets no longer add up to
    // the buffer, a quest does not write exactly its budget or another owner
    // writes more than its own: no image is ready then, so nothing of a
    // broken image is ever written out, and the file on disk stays.
    bool Serialize(const SGuideState& guide, const mw::core::CFixedString88& levelId,
                   const mw::core::CFixedString88& sceneId, const SaveSections& sections);

    bool IsReady() const { return m_Ready; }
    // The whole buffer (its full size, image or not).
    const uint8_t* GetData() const { return m_Buffer.GetData(); }
    size_t GetSize() const { return m_Buffer.GetCapacity(); }

private:
    qe::CStateWriter m_Buffer;
    bool m_Ready = false;
};

} // namespace game
