/*
 * Turns a record into a live command. Container kinds are built directly and are handed this
 * factory for their children, while leaves go through the keyword map, so a keyword must be
 * registered before a record using it is built.
 */
#include "qe/scripts/CommandFactory.h"

#include "core/Log.h"
#include "qe/scripts/EngineCommands.h"
#include "qe/scripts/ParallelCommand.h"
#include "qe/scripts/SequenceCommand.h"

namespace qe::scripts
{

CCommandFactory& CCommandFactory::GetInstance()
{
    // Both statics are initialised once, so a later call cannot put the engine's creators back
    // over ones the game has replaced.
    static CCommandFactory factory;
    // The engine's own commands come first; the game adds its own later.
    static const bool engineCommands = (RegisterEngineCommands(factory), true);
    (void)engineCommands;
    return factory;
}

void CCommandFactory::Register(std::string_view keyword, Creator creator)
{
    auto it = m_Creators.find(keyword);
    if (it == m_Creators.end())
        m_Creators.emplace(std::string(keyword), std::move(creator));
    else
        it->second = std::move(creator);
}

std::unique_ptr<CCommandBase> CCommandFactory::CreateCommand(const CCommandRecord& record, CScene* scene,
                                                             void* gameWindow) const
{
    switch (record.GetKind())
    {
    case kParallelCommand: return std::make_unique<CParallelCommand>(*this, record, scene, gameWindow);
    case kSequenceCommand: return std::make_unique<CSequenceCommand>(*this, record, scene, gameWindow);
    default: break;
    }
    const mw::core::CFixedString& name = record.GetName();
    auto it = m_Creators.find(std::string_view(CharsOf(name), name.Length()));
    // An empty creator counts as unregistered, because calling an empty std::function throws.
    if (it == m_Creators.end() || !it->second)
    {
        mw::core::ShowMessageFormat("Error", "Command is not registered: '%s'", CharsOf(name));
        return nullptr;
    }
    return it->second(record, scene, gameWindow);
}

} // namespace qe::scripts
