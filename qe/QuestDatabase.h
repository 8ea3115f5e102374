#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "anim/CacheImage.h"
#include "core/FixedString.h"

namespace mw::gui
{
class CBaseWindow;
}

namespace qe
{

class CQuest;
class CSavableState;

// The game world of the process: the quest image, loaded once at start-up
// from "properties/quest.bindump", or, only when that file is missing,
// compiled from "properties/quest.xml" (the program never writes the
// cache). Quests are built from it on demand. A cache with another magic or
// whose records do not hold together is refused whole with a report, and
// the database stays empty. Log channel "qe". Main thread only.
class CQuestDatabase
{
public:
    static constexpr const char* kCachePath = "properties/quest.bindump";
    static constexpr const char* kXmlPath = "properties/quest.xml";

    // The process-wide database, created on first use and never destroyed.
    static CQuestDatabase& GetInstance();

    // An empty database of its own (tests, tools); the program uses GetInstance.
    CQuestDatabase();
    ~CQuestDatabase();
    CQuestDatabase(const CQuestDatabase&) = delete;
    CQuestDatabase& operator=(const CQuestDatabase&) = delete;

    // Frees any image, then loads the cache or compiles the XML.
    void Load();
    // Frees any image, then takes a copy of a cache image after the checks
    // Load makes; false (database empty, nothing reported) when refused.
    bool LoadImage(const uint8_t* data, size_t size);
    // Gives the image back (the loaded file to the resource file system).
    void Free() { m_Image.Clear(); }

    // A new quest built from the first record of that id, or null when the
    // database is empty or has none. The caller owns it.
    std::unique_ptr<CQuest> CreateQuest(const mw::core::CFixedString& id, mw::gui::CBaseWindow* gameWindow,
                                        CSavableState* savable) const;
    // The number of quest records; 0 without an image.
    uint32_t GetQuestCount() const;

    const uint8_t* GetImage() const { return m_Image.Data(); }
    size_t GetImageSize() const { return m_Image.Size(); }

private:
    // Calls act(record) for every quest record until it returns true.
    template <typename F>
    void ForEachQuest(F&& act) const;

    mw::misc::anim::CCacheImage m_Image;
};

} // namespace qe
