/*
 * Lays out a saved game in one memory buffer and checks the header of such an image when it is
 * read back. Allocate sizes the buffer from the sections' budgets, and Serialize can then refill
 * it as often as needed while those budgets keep the same total. GetFullSaveSize is the shared
 * size rule: both of them and ReadSaveHeader depend on it, so writer and reader agree on the
 * length of a file.
 */
#include "game/shell/SaveImage.h"

#include <cstring>
#include <limits>

#include "core/Log.h"
#include "game/shell/SaveSection.h"

namespace game
{

namespace
{

constexpr char kChannel[] = "game";

// Copies a 96-byte name record out of the header once it is a sound fixed
// string of capacity 88; false otherwise.
bool ReadName(qe::CStateReader& reader, mw::core::CFixedString88& name)
{
    // ReadString gives a pointer into the reader's bytes, or null when it has no record to give.
    const uint8_t* record = reader.ReadString();
    if (!record)
        return false;
    // An aligned copy: the record is checked and read as 16-bit fields.
    alignas(8) uint8_t copy[qe::CStateWriter::kNameBytes];
    std::memcpy(copy, record, sizeof(copy));
    if (!mw::core::CFixedString::IsValidInImage(copy, sizeof(copy), 1, 88, false))
        return false;
    const mw::core::CFixedString* text = mw::core::CFixedString::FromImage(copy);
    name.AssignN(static_cast<const char*>(text->RawChars()), text->Length());
    return true;
}

bool Refuse(const char* why)
{
    mw::core::CLog::GetInstance().Print(kChannel, 3, "Saved game refused: %s", why);
    return false;
}

} // namespace

// The 64-bit sum cannot overflow with nine 32-bit budgets. Two budgets of 2000000000 alone give
// 4000000244, which a 32-bit total could not hold.
int64_t GetFullSaveSize(const std::array<int32_t, SaveSectionCount>& budgets)
{
    int64_t size = int64_t(SSaveHeader::kSize);
    for (int32_t budget : budgets)
    {
        if (budget < 0)
            return -1;
        size += budget;
    }
    return size;
}

bool ReadSaveHeader(const uint8_t* data, size_t size, SSaveHeader& header)
{
    if (!data || size < SSaveHeader::kSize)
        return Refuse("shorter than its header");
    // The reader covers the header alone. Its fields fill it exactly: four of 4 bytes, two names
    // of 96 and nine budgets of 4 make 16 + 192 + 36 = 244.
    qe::CStateReader reader(data, SSaveHeader::kSize);
    // Filled in a local copy, so the caller's header changes only after the last check has passed.
    SSaveHeader read;
    read.version = reader.ReadInt();
    read.guide.unlockedChapters = reader.ReadInt();
    read.guide.page = reader.ReadInt();
    read.guide.opened = reader.ReadBool();
    if (!ReadName(reader, read.levelId))
        return Refuse("the level id is not a fixed string of capacity 88");
    if (!ReadName(reader, read.sceneId))
        return Refuse("the scene id is not a fixed string of capacity 88");
    for (int32_t& budget : read.budgets)
        budget = reader.ReadInt();
    const int64_t full = GetFullSaveSize(read.budgets);
    if (full < 0)
        return Refuse("a section budget is negative");
    // The casts are sound only after the negative case is gone, since -1 would turn into a huge
    // unsigned number.
    if (uint64_t(full) != uint64_t(size))
        return Refuse("its size is not its header's and sections' budgets");
    header = read;
    return true;
}

bool CSaveImage::Allocate(const SaveSections& sections)
{
    // Freed first, so any failure below leaves neither an old buffer nor a ready image behind.
    Free();
    std::array<int32_t, SaveSectionCount> budgets{};
    for (int i = 0; i < SaveSectionCount; ++i)
    {
        if (!sections[i])
        {
            mw::core::CLog::GetInstance().Print(kChannel, 3, "Save buffer not made: section %d has no owner", i + 1);
            return false;
        }
        budgets[i] = sections[i]->GetSaveSize();
    }
    const int64_t full = GetFullSaveSize(budgets);
    if (full < 0 || full > std::numeric_limits<int32_t>::max())
    {
        mw::core::CLog::GetInstance().Print(kChannel, 3, "Save buffer not made: the budgets do not add up to a size");
        return false;
    }
    m_Buffer.Allocate(size_t(full));
    m_Buffer.Reset();
    return true;
}

void CSaveImage::Free()
{
    m_Buffer.Free();
    m_Buffer.Reset();
    m_Ready = false;
}

bool CSaveImage::Serialize(const SGuideState& guide, const mw::core::CFixedString88& levelId,
                           const mw::core::CFixedString88& sceneId, const SaveSections& sections)
{
    // Whatever happens below overwrites the buffer: only a finished image is ready.
    m_Ready = false;
    m_Buffer.Reset();
    std::array<int32_t, SaveSectionCount> budgets{};
    // A missing section counts as -1, which makes the total -1 and can never equal the capacity.
    // The check below therefore also protects the unguarded SaveState calls further down.
    for (int i = 0; i < SaveSectionCount; ++i)
        budgets[i] = sections[i] ? sections[i]->GetSaveSize() : -1;
    if (GetFullSaveSize(budgets) != int64_t(m_Buffer.GetCapacity()) || !m_Buffer.GetData())
    {
        mw::core::CLog::GetInstance().Print(kChannel, 3, "Game not saved: the sections do not fit the save buffer");
        return false;
    }

    m_Buffer.WriteInt(SSaveHeader::kFormatVersion);
    m_Buffer.WriteInt(guide.unlockedChapters);
    m_Buffer.WriteInt(guide.page);
    m_Buffer.WriteBool(guide.opened);
    m_Buffer.WriteString(levelId);
    m_Buffer.WriteString(sceneId);
    // These are the budgets, not the lengths written later, because the reader derives the file's
    // size from them.
    for (int32_t budget : budgets)
        m_Buffer.WriteInt(budget);

    for (int i = 0; i < SaveSectionCount; ++i)
    {
        const size_t start = m_Buffer.GetLength();
        sections[i]->SaveState(m_Buffer);
        const size_t written = m_Buffer.GetLength() - start;
        const bool quest = i == SaveSectionLevelQuest || i == SaveSectionProgressQuest;
        // Quests must fill their budget exactly; the others may stay below it. With a budget of
        // 1000 and 990 bytes written, a quest fails the save, while another section passes and the
        // next one starts right after its 990 bytes. The room left over collects at the end of the
        // buffer.
        if (m_Buffer.Failed() || (quest ? written != size_t(budgets[i]) : written > size_t(budgets[i])))
        {
            mw::core::CLog::GetInstance().Print(kChannel, 3,
                                                "Game not saved: section %d wrote %zu bytes for a budget of %d",
                                                i + 1, written, budgets[i]);
            m_Buffer.Reset();
            return false;
        }
    }
    m_Buffer.Reset();
    // Set only after the last section has passed. GetSize reports the capacity, so the image is
    // handed out at full size whatever was written.
    m_Ready = true;
    return true;
}

} // namespace game
