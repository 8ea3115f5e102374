#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "anim/CacheImage.h"
#include "core/FixedString.h"
#include "qe/scripts/ScriptRecords.h"

namespace qe
{
class CQuest;
}

namespace qe::scripts
{

class CQuestScripts;

// The process-wide holder of the script image: the scripts of every scene of
// every quest, loaded once at start-up and read in place by the blocks and
// commands for the rest of the run. Main thread only.
class CScriptDatabase
{
public:
    // Created empty on first use and kept until the process ends.
    static CScriptDatabase& GetInstance();

    CScriptDatabase(const CScriptDatabase&) = delete;
    CScriptDatabase& operator=(const CScriptDatabase&) = delete;

    // Releases the image held, then takes "properties/quest_script.bindump"
    // as it is when it passes ValidateScriptImage. A cache with another magic,
    // or one that fails the checks, is reported ("quest_script.bindump has
    // incompatible version.", caption "Error") and leaves the database
    // without image; quest.xml is not tried then. Only when the cache is
    // missing is "properties/quest.xml" compiled into an owned image (the
    // magic alone when the XML cannot be read). True when an image is held.
    bool Load();
    // Releases the image: an owned one is freed, a file given back.
    void Clear();

    // Null when no image is held.
    const uint8_t* GetImage() const { return m_Image.Data(); }
    size_t GetSize() const { return m_Image.Size(); }
    // True when the image was compiled here (freed by Clear), false for the file's bytes.
    bool IsOwned() const { return m_Owned; }

    // The first quest record with that id, or null.
    const uint8_t* FindQuestRecord(const mw::core::CFixedString& id) const;
    // New scripts for the first quest record of the quest's id; null when
    // none matches or no image is held. gameWindow: opaque, for the blocks.
    std::unique_ptr<CQuestScripts> CreateQuestScripts(CQuest& quest, void* gameWindow) const;

private:
    CScriptDatabase() = default;

    mw::misc::anim::CCacheImage m_Image;
    bool m_Owned = false;
};

} // namespace qe::scripts
