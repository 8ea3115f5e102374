#pragma once

#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/ScriptRecords.h"

namespace qe::scripts
{

// The registry that makes every command from its record: containers by
// kind, leaves by keyword. Main thread only.
class CCommandFactory
{
public:
    // Makes a leaf from its record (valid only during the call); null when it cannot.
    using Creator = std::function<std::unique_ptr<CCommandBase>(const CCommandRecord& leaf, CScene* scene,
                                                                void* gameWindow)>;

    // The process-wide factory, made on first use with the engine commands
    // (EngineCommands.h) and kept until the process ends.
    static CCommandFactory& GetInstance();

    // A factory of its own, empty (tests and tools); the game uses GetInstance.
    CCommandFactory() = default;
    CCommandFactory(const CCommandFactory&) = delete;
    CCommandFactory& operator=(const CCommandFactory&) = delete;

    // Adds the keyword, or replaces the creator it had.
    void Register(std::string_view keyword, Creator creator);
    // Registers a command class built from (arguments, scene, game window);
    // a command that cannot be allocated is null.
    template <class Command>
    void RegisterCommand(std::string_view keyword)
    {
        Register(keyword, [](const CCommandRecord& leaf, CScene* scene, void* gameWindow) {
            return std::unique_ptr<CCommandBase>(new (std::nothrow) Command(leaf.GetArguments(), scene, gameWindow));
        });
    }

    // Builds the command of a record: kind 0 a CParallelCommand and kind 1 a
    // CSequenceCommand (whose children are built through this factory), any
    // other kind the leaf of the record's keyword. An unregistered keyword is
    // reported ("Command is not registered: '%s'", caption "Error") and gives
    // null, as does a creator that makes nothing.
    std::unique_ptr<CCommandBase> CreateCommand(const CCommandRecord& record, CScene* scene, void* gameWindow) const;

private:
    // Ordered by byte values.
    std::map<std::string, Creator, std::less<>> m_Creators;
};

} // namespace qe::scripts
