/*
 * Keeps a table of creators by name and uses it to build custom blocks on request. Create finds
 * the creator, ties the new object to its block and settles who owns it: the game through the
 * callback, or else the caller through kept.
 */
#include "qe/MinigameFactory.h"

#include "core/Log.h"
#include "qe/MinigameBase.h"
#include "qe/scripts/ScriptRecords.h"

namespace qe
{

CMinigameFactory& CMinigameFactory::GetInstance()
{
    static CMinigameFactory instance;
    return instance;
}

void CMinigameFactory::Register(std::string_view name, Creator creator)
{
    const auto at = m_Creators.find(name);
    if (at != m_Creators.end())
        at->second = std::move(creator);
    else
        m_Creators.emplace(std::string(name), std::move(creator));
}

void CMinigameFactory::SetCreatedCallback(CreatedCallback callback, void* userData)
{
    m_Callback = callback;
    m_UserData = userData;
}

CMinigameBase* CMinigameFactory::Create(scripts::CMinigameBlock* block, const mw::core::CFixedString& name,
                                        std::unique_ptr<CMinigameBase>& kept) const
{
    const char* text = scripts::CharsOf(name);
    const auto at = m_Creators.find(std::string_view(text, name.Length()));
    if (at == m_Creators.end())
    {
        mw::core::ShowMessageFormat("Error", "Minigame is not registered: '%s'", text);
        return nullptr;
    }
    // An empty std::function would throw when called, so it is treated like a creator that makes
    // nothing.
    std::unique_ptr<CMinigameBase> object = at->second ? at->second(name) : nullptr;
    if (!object)
        return nullptr;
    // Set before the callback runs, which may already ask the object for its block.
    object->SetBlock(block);
    CMinigameBase* made = object.get();
    // Whatever the game does not take stays with the block.
    if (m_Callback && m_Callback(name, *made, m_UserData))
        object.release();
    else
        kept = std::move(object);
    return made;
}

} // namespace qe
