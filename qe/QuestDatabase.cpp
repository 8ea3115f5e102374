/*
 * Fills one in-memory quest image, from the binary cache or by compiling the XML, and builds
 * quests from the records inside it. Both ways of loading free the old image before anything else,
 * so a refused source leaves the database empty. Lookup and counting share one walk that steps by
 * stored record sizes without bounds checks, so it relies on an image that was validated or came
 * from the compiler.
 */
#include "qe/QuestDatabase.h"

#include <cstring>
#include <vector>

#include "core/Log.h"
#include "core/Settings.h"
#include "core/TimeManager.h"
#include "qe/Quest.h"
#include "qe/QuestCompiler.h"
#include "qe/QuestImage.h"

namespace qe
{

CQuestDatabase& CQuestDatabase::GetInstance()
{
    static CQuestDatabase* database = new CQuestDatabase();
    return *database;
}

CQuestDatabase::CQuestDatabase()
{
    // Nothing in the quest engine reads this group back.
    mw::core::CTimeManager::GetInstance().CreateGroup("qe_actions", nullptr);
}

CQuestDatabase::~CQuestDatabase() = default;

void CQuestDatabase::Load()
{
    Free();
    int version = 0;
    switch (m_Image.LoadCache(kCachePath, kQuestMagic, &ValidateQuestImage, "qe", version))
    {
    case mw::misc::anim::CCacheImage::Result::Taken: return;
    case mw::misc::anim::CCacheImage::Result::Refused:
        mw::core::ShowMessageFormat("Error",
                                    "quest.bindump is corrupted or has incompatible version.Supported version %i, "
                                    "version in bindump %i.\n",
                                    kQuestVersion, version);
        return;
    case mw::misc::anim::CCacheImage::Result::Missing: break;
    }
    mw::core::CSettings document;
    document.LoadXml(kXmlPath);
    const std::vector<uint8_t> image = CompileQuestXml(document);
    // A document the compiler rejects still gives 4 bytes, the magic alone, so a walk from offset
    // 4 finds no quest.
    std::memcpy(m_Image.Allocate(image.size()), image.data(), image.size());
}

bool CQuestDatabase::LoadImage(const uint8_t* data, size_t size)
{
    Free();
    // The bytes are checked before any memory is taken. They must not lie inside this database's
    // own image, which Free has already given up.
    if (!ValidateQuestImage(data, size, nullptr))
        return false;
    std::memcpy(m_Image.Allocate(size), data, size);
    return true;
}

template <typename F>
void CQuestDatabase::ForEachQuest(F&& act) const
{
    const uint8_t* image = m_Image.Data();
    if (!image)
        return;
    // The stored size covers the quest's scenes too, so a 244-byte record at offset 4 leads
    // straight to offset 248.
    for (size_t at = kImageHeaderBytes; at < m_Image.Size(); at += ReadU32(image + at + field::kQuestRecordSize))
    {
        if (act(image + at))
            return;
    }
}

std::unique_ptr<CQuest> CQuestDatabase::CreateQuest(const mw::core::CFixedString& id,
                                                    mw::gui::CBaseWindow* gameWindow, CSavableState* savable) const
{
    std::unique_ptr<CQuest> quest;
    ForEachQuest([&](const uint8_t* record) {
        if (!ReadName(record).Equals(1, id))
            return false;
        quest = std::make_unique<CQuest>();
        quest->Build(record, gameWindow, savable);
        return true;
    });
    return quest;
}

uint32_t CQuestDatabase::GetQuestCount() const
{
    uint32_t count = 0;
    ForEachQuest([&](const uint8_t*) {
        ++count;
        return false;
    });
    return count;
}

} // namespace qe
