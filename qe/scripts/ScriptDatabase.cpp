/*
 * Fills the script image and looks quests up in it. Load drops what is held, then takes the cache
 * file, gives up on a refused one, or compiles the XML when no cache exists. FindQuestRecord walks
 * the result in place and returns null until there is one.
 */
#include "qe/scripts/ScriptDatabase.h"

#include <cstring>
#include <vector>

#include "core/Log.h"
#include "core/Settings.h"
#include "qe/scripts/ScriptCompiler.h"
#include "qe/scripts/ScriptValidator.h"

namespace qe::scripts
{

CScriptDatabase& CScriptDatabase::GetInstance()
{
    static CScriptDatabase database;
    return database;
}

bool CScriptDatabase::Load()
{
    Clear();
    int version = 0;
    switch (m_Image.LoadCache("properties/quest_script.bindump", kScriptMagic, &ValidateScriptImage, "scripts",
                              version))
    {
    case mw::misc::anim::CCacheImage::Result::Taken: return true;
    case mw::misc::anim::CCacheImage::Result::Refused:
        mw::core::ShowMessage("Error", "quest_script.bindump has incompatible version.");
        return false;
    case mw::misc::anim::CCacheImage::Result::Missing: break;
    }
    // A document that cannot be read compiles to the magic alone (logged by LoadXml).
    mw::core::CSettings document;
    document.LoadXml("properties/quest.xml");
    const std::vector<uint8_t> image = CompileScriptImage(document);
    // The vector dies when Load returns, so its bytes are copied into storage held by m_Image.
    std::memcpy(m_Image.Allocate(image.size()), image.data(), image.size());
    m_Owned = true;
    return true;
}

void CScriptDatabase::Clear()
{
    m_Image.Clear();
    m_Owned = false;
}

const uint8_t* CScriptDatabase::FindQuestRecord(const mw::core::CFixedString& id) const
{
    const uint8_t* image = m_Image.Data();
    if (!image)
        return nullptr;
    // Quests start after the 4-byte magic and are stepped over by their own size; an image of 4
    // bytes ends the loop at once.
    for (const uint8_t* at = image + 4; at < image + m_Image.Size(); at = CQuestRecord(at).GetNext().GetData())
        if (CQuestRecord(at).GetId().Equals(1, id))
            return at;
    return nullptr;
}

} // namespace qe::scripts
