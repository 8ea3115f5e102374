/*
 * Keeps a saved game and its checksum consistent on disk, and turns a save back into quests and
 * section states. WriteSaveFile settles a leftover pending checksum before it starts its own
 * sequence of replacements, and IsSavePairWhole judges the outcome with the same signed CRC. On
 * the reading side, Open and OpenMemory meet in Start, which keeps the bytes and the checked
 * header. LoadQuests and LoadSections both work from those two, so the bytes have to stay in place
 * until Close.
 */
#include "game/shell/SaveFile.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/DecimalText.h"
#include "core/FileHelpers.h"
#include "core/Log.h"
#include "core/MappedFile.h"
#include "game/shell/SaveSection.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/StateBuffer.h"

namespace game
{

namespace
{

constexpr char kChannel[] = "game";
// Bytes of a checksum file that are read: a signed 32-bit decimal and more.
constexpr size_t kChecksumTextBytes = 32;
const mw::core::CFixedString88 kProgressQuestId("Progress");

std::u16string WithSuffix(std::u16string_view path, std::u16string_view suffix)
{
    std::u16string text(path);
    text += suffix;
    return text;
}

void Report(const char16_t* format, std::u16string_view path)
{
    // A string view need not end in a zero, which %ls relies on, so the path is copied into a
    // string first.
    const std::u16string text(path);
    mw::core::CLog::GetInstance().PrintW(kChannel, 3, format, text.c_str());
}

// The CRC-32 of the save as its checksum files write it: -1 when unreadable.
int32_t SaveCrc(std::u16string_view savePath)
{
    // The cast gives the sign that the checksum text has: a CRC of 3000000000 becomes -1294967296.
    return static_cast<int32_t>(mw::core::CalcFileCrc32(savePath));
}

// A crash between replacing the save and renaming its new checksum leaves
// that checksum aside: it becomes the save's checksum when it is the one that
// vouches for the save, and is dropped otherwise. Nothing when there is none.
void SettlePendingChecksum(std::u16string_view savePath)
{
    const std::u16string pending = WithSuffix(savePath, kPendingChecksumSuffix);
    int32_t pendingCrc = 0;
    if (!ReadSaveChecksum(pending, pendingCrc))
        return;
    const std::u16string checksum = WithSuffix(savePath, kSaveChecksumSuffix);
    const int32_t crc = SaveCrc(savePath);
    int32_t stored = 0;
    // The read has to succeed before the numbers are compared; otherwise the initial 0 would match
    // a save whose CRC is 0.
    const bool storedMatches = ReadSaveChecksum(checksum, stored) && stored == crc;
    // The pending checksum is moved only when it matches and the stored one does not. If both
    // match it is superfluous, and if it does not match it belongs to a save that was never put in
    // place; both cases end in the deletion below.
    if (pendingCrc == crc && !storedMatches)
    {
        if (!mw::core::MoveDiskFile(pending, checksum))
            Report(u"Cannot rename checksum file (\"%ls\")", pending);
        // Returns even when the rename failed: the pending file is then the only checksum that
        // matches the save and must not be deleted.
        return;
    }
    mw::core::DeleteDiskFile(pending);
}

bool Refuse(const char* why)
{
    mw::core::CLog::GetInstance().Print(kChannel, 3, "Saved game refused: %s", why);
    return false;
}

} // namespace

bool ReadSaveChecksum(std::u16string_view checksumPath, int32_t& value)
{
    std::FILE* file = mw::core::OpenDiskFile(checksumPath, u"rb");
    if (!file)
        return false;
    char text[kChecksumTextBytes + 1] = {};
    const size_t read = std::fread(text, 1, kChecksumTextBytes, file);
    std::fclose(file);
    // Only the bytes really read are parsed. A file that opens but holds no number still counts as
    // read, with the value 0.
    value = mw::core::ReadLeadingInt32(std::string_view(text, read));
    return true;
}

bool IsSavePairWhole(std::u16string_view savePath)
{
    int32_t stored = 0;
    int32_t pending = 0;
    const bool hasStored = ReadSaveChecksum(WithSuffix(savePath, kSaveChecksumSuffix), stored);
    const bool hasPending = ReadSaveChecksum(WithSuffix(savePath, kPendingChecksumSuffix), pending);
    if (!hasStored && !hasPending)
        return !mw::core::PathExists(savePath);
    // The whole save is read for this, so it waits until there is at least one checksum to compare
    // with. The flags keep the 0 of a missing checksum file from passing as a match.
    const int32_t crc = SaveCrc(savePath);
    return (hasStored && stored == crc) || (hasPending && pending == crc);
}

void DeleteSavePair(std::u16string_view savePath)
{
    mw::core::DeleteReplacedFile(savePath);
    mw::core::DeleteReplacedFile(WithSuffix(savePath, kSaveChecksumSuffix));
    mw::core::DeleteReplacedFile(WithSuffix(savePath, kPendingChecksumSuffix));
}

bool WriteSaveFile(std::u16string_view savePath, const uint8_t* data, size_t size)
{
    if (savePath.empty() || !data)
        return false;
    // Has to come before the new pending checksum is written. After an interrupted write the old
    // pending file may be the only one that matches the present save, and replacing it would leave
    // that save without a valid checksum if the next step failed.
    SettlePendingChecksum(savePath);
    const std::u16string pending = WithSuffix(savePath, kPendingChecksumSuffix);
    // Written signed, so that 2^31 and more appear negative.
    const std::string crc = std::to_string(static_cast<int32_t>(mw::core::Crc32(data, size)));
    if (!mw::core::ReplaceDiskFile(pending, crc))
    {
        Report(u"Cannot write checksum file (\"%ls\")", pending);
        return false;
    }
    if (!mw::core::ReplaceDiskFile(savePath, std::string_view(reinterpret_cast<const char*>(data), size)))
    {
        Report(u"Cannot write saved game (\"%ls\")", savePath);
        // The save was not replaced, so this checksum describes bytes that are not on disk. The
        // old save keeps its own checksum file.
        mw::core::DeleteDiskFile(pending);
        return false;
    }
    if (!mw::core::MoveDiskFile(pending, WithSuffix(savePath, kSaveChecksumSuffix)))
    {
        // The pair still holds: the new checksum vouches for the new save.
        Report(u"Cannot rename checksum file (\"%ls\")", pending);
        return false;
    }
    return true;
}

// ---- reading

CSaveFileReader::~CSaveFileReader()
{
    Close();
}

bool CSaveFileReader::Open(std::u16string_view savePath, const OwnerSections& owners)
{
    Close();
    uint32_t size = 0;
    const uint8_t* view = mw::core::MapFile(savePath, size);
    if (!view)
    {
        // No save yet is no fault: the game starts its first level.
        if (mw::core::PathExists(savePath))
            Report(u"Cannot open saved game (\"%ls\")", savePath);
        return false;
    }
    // The flag makes Close unmap the view; OpenMemory passes false because its bytes belong to the
    // caller.
    return Start(view, size, true, owners);
}

bool CSaveFileReader::OpenMemory(const uint8_t* data, size_t size, const OwnerSections& owners)
{
    Close();
    return Start(data, size, false, owners);
}

bool CSaveFileReader::Start(const uint8_t* data, size_t size, bool mapped, const OwnerSections& owners)
{
    // The members are set before the check so that Close can release the mapping when the layout
    // is refused.
    m_Data = data;
    m_Size = size;
    m_Mapped = mapped;
    if (!CheckLayout(owners))
    {
        Close();
        return false;
    }
    return true;
}

bool CSaveFileReader::CheckLayout(const OwnerSections& owners)
{
    if (!ReadSaveHeader(m_Data, m_Size, m_Header))
        return false;
    // The owners' array starts at the third section: owners[0] belongs to budgets[2] and is logged
    // as section 3. Budgets must be equal, not merely large enough.
    for (int i = 0; i < kOwnerSections; ++i)
        if (!owners[i] || owners[i]->GetSaveSize() != m_Header.budgets[SaveSectionHud + i])
        {
            mw::core::CLog::GetInstance().Print(kChannel, 3, "Saved game refused: section %d has a budget of %d",
                                                SaveSectionHud + i + 1, m_Header.budgets[SaveSectionHud + i]);
            return false;
        }
    return true;
}

// Everything is built in local pointers and handed to the members at the end, so a return in
// between destroys the new quests and leaves all three members empty.
bool CSaveFileReader::LoadQuests(const qe::CQuestDatabase& database, mw::gui::CBaseWindow* gameWindow,
                                 qe::CSavableState* savable)
{
    m_Level.reset();
    m_Progress.reset();
    m_MainScene = nullptr;
    if (!m_Data)
        return false;
    std::unique_ptr<qe::CQuest> level = database.CreateQuest(m_Header.levelId, gameWindow, savable);
    if (!level)
        return Refuse("its level is not in the quest data");
    std::unique_ptr<qe::CQuest> progress = database.CreateQuest(kProgressQuestId, gameWindow, savable);
    if (!progress)
        return Refuse("the quest \"Progress\" is not in the quest data");
    CQuestSaveSection levelSection(level.get());
    CQuestSaveSection progressSection(progress.get());
    // The exact sizes matter because no offsets are stored: the progress state is expected right
    // where the level state ends.
    if (levelSection.GetSaveSize() != m_Header.budgets[SaveSectionLevelQuest] ||
        progressSection.GetSaveSize() != m_Header.budgets[SaveSectionProgressQuest])
        return Refuse("a quest's state size is not its budget");
    qe::CScene* scene = level->FindScene(m_Header.sceneId);
    if (!scene)
        return Refuse("its scene is not in its level");
    // The budgets were checked against the file's size: both states lie inside it.
    qe::CStateReader reader(m_Data + SSaveHeader::kSize, m_Size - SSaveHeader::kSize);
    if (!levelSection.LoadState(reader) || !progressSection.LoadState(reader))
        return Refuse("a quest's saved state does not fit its quest");
    m_Level = std::move(level);
    m_Progress = std::move(progress);
    m_MainScene = scene;
    return true;
}

// Leaves m_Level empty, so GetLevelQuest returns null afterwards and Close no longer destroys the
// quest.
std::unique_ptr<qe::CQuest> CSaveFileReader::TakeLevelQuest()
{
    return std::move(m_Level);
}

std::unique_ptr<qe::CQuest> CSaveFileReader::TakeProgressQuest()
{
    return std::move(m_Progress);
}

bool CSaveFileReader::LoadSections(const OwnerSections& owners)
{
    if (!m_Data)
        return false;
    // The start is computed from the header's budgets, so it does not depend on where the reader
    // in LoadQuests stopped.
    size_t position = SSaveHeader::kSize + size_t(m_Header.budgets[SaveSectionLevelQuest]) +
                      size_t(m_Header.budgets[SaveSectionProgressQuest]);
    for (int i = 0; i < kOwnerSections; ++i)
    {
        const size_t budget = size_t(m_Header.budgets[SaveSectionHud + i]);
        // Earlier owners read at most their budgets, so the window stays in the file.
        qe::CStateReader reader(m_Data + position, std::min(budget, m_Size - position));
        // Failed is asked even after LoadState returned true, so an owner that ran past its window
        // without noticing is refused too.
        if (!owners[i] || !owners[i]->LoadState(reader) || reader.Failed())
        {
            mw::core::CLog::GetInstance().Print(kChannel, 3, "Saved game refused: section %d does not load",
                                                SaveSectionHud + i + 1);
            return false;
        }
        // Moves on by the bytes read, not by the budget, because Serialize writes the sections
        // without gaps. If the HUD starts at 1444 with a budget of 500 and reads 120 bytes, the
        // minigames start at 1564.
        position += reader.GetPosition();
    }
    return true;
}

void CSaveFileReader::Close()
{
    // Only a mapped view is released. Clearing the flag and the pointer below makes a second Close
    // harmless, which matters because Open, a refused Start and the destructor all call it.
    if (m_Mapped)
        mw::core::UnmapFile(m_Data);
    m_Data = nullptr;
    m_Size = 0;
    m_Mapped = false;
    m_Level.reset();
    m_Progress.reset();
    m_MainScene = nullptr;
}

} // namespace game
