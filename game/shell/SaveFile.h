#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/shell/SaveImage.h"

namespace mw::gui
{
class CBaseWindow;
}

namespace qe
{
class CQuest;
class CQuestDatabase;
class CSavableState;
class CScene;
} // namespace qe

namespace game
{

// A saved game on disk is a pair: "<save>" and "<save>.crc", the CRC-32 of
// the save as a signed decimal. Each is replaced whole (temporary file,
// synced, renamed), and the new checksum is put on disk first, as
// "<save>.crc.new", before the save is replaced; it is renamed to
// "<save>.crc" afterwards. A crash at any moment therefore leaves a save
// that one of the two checksum files vouches for: the old pair, or the new
// save with its checksum still under the temporary name, which the next
// write (or IsSaveDamaged) accepts.
inline constexpr std::u16string_view kSaveChecksumSuffix = u".crc";
inline constexpr std::u16string_view kPendingChecksumSuffix = u".crc.new";

// Writes the image as the save at the path with its checksum file. False
// (logged on "game") when any step failed; the pair on disk is then still a
// whole one, the old one unless only the last rename failed.
bool WriteSaveFile(std::u16string_view savePath, const uint8_t* data, size_t size);

// The signed decimal of a checksum file (0 when it holds none); false when
// the file cannot be opened.
bool ReadSaveChecksum(std::u16string_view checksumPath, int32_t& value);

// Whether the save at the path is whole by its checksum files: the CRC-32 of
// the save (-1 when it cannot be read) equals the number in "<save>.crc" or
// in "<save>.crc.new". Without either file, whole exactly when there is no save.
bool IsSavePairWhole(std::u16string_view savePath);

// Deletes the save and both of its checksum files.
void DeleteSavePair(std::u16string_view savePath);

// A saved file read in three steps, each checked before the next begins, so
// that nothing of a refused file reaches the running game: Open checks the
// file's layout, LoadQuests builds both quests afresh and restores them,
// LoadSections lets the other owners read their sections. The caller hands
// the quests and the header's guide fields over to the game only after all
// three succeeded; a refused file is refused whole.
class CSaveFileReader
{
public:
    // Sections 3 to 9: the HUD, minigames, brewing, scene effects, event
    // listeners, tutorial and background sounds.
    static constexpr int kOwnerSections = SaveSectionCount - 2;
    using OwnerSections = std::array<CSaveSection*, kOwnerSections>;

    CSaveFileReader() = default;
    ~CSaveFileReader();
    CSaveFileReader(const CSaveFileReader&) = delete;
    CSaveFileReader& operator=(const CSaveFileReader&) = delete;

    // Maps the whole file read-only and checks its header (ReadSaveHeader)
    // and that the budgets of sections 3 to 9 are the owners' own. False
    // (logged) otherwise; the file is then released.
    bool Open(std::u16string_view savePath, const OwnerSections& owners);
    // The same over bytes the caller keeps alive (not copied).
    bool OpenMemory(const uint8_t* data, size_t size, const OwnerSections& owners);
    // Valid after Open succeeded.
    const SSaveHeader& GetHeader() const { return m_Header; }

    // Builds the quest of the saved level id and the quest "Progress" from
    // the database and restores their states. False (logged, both quests
    // destroyed) when either is missing, its state size is not its budget,
    // the saved main scene is not in the level's quest or a state is refused.
    bool LoadQuests(const qe::CQuestDatabase& database, mw::gui::CBaseWindow* gameWindow,
                    qe::CSavableState* savable);
    qe::CQuest* GetLevelQuest() const { return m_Level.get(); }
    qe::CQuest* GetProgressQuest() const { return m_Progress.get(); }
    // The saved main view's scene, in the level's quest (it stays valid once the quest is taken).
    qe::CScene* GetMainScene() const { return m_MainScene; }
    std::unique_ptr<qe::CQuest> TakeLevelQuest();
    std::unique_ptr<qe::CQuest> TakeProgressQuest();

    // Sections 3 to 9 from one running position after the quests: each owner
    // reads from a reader that ends at its budget. False (logged) at the
    // first owner that refuses its bytes or reads past its budget.
    bool LoadSections(const OwnerSections& owners);

    // Releases the file and destroys the quests not taken.
    void Close();

private:
    // Takes the bytes and checks them; released again when refused.
    bool Start(const uint8_t* data, size_t size, bool mapped, const OwnerSections& owners);
    bool CheckLayout(const OwnerSections& owners);

    // The mapped file (released by Close) or the caller's bytes.
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    bool m_Mapped = false;
    SSaveHeader m_Header;
    std::unique_ptr<qe::CQuest> m_Level;
    std::unique_ptr<qe::CQuest> m_Progress;
    qe::CScene* m_MainScene = nullptr;
};

} // namespace game
