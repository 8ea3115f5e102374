#include "game/shell/ScriptCommands.h"

#include <memory>
#include <new>

#include "game/shell/WorldCommands.h"
#include "qe/scripts/CommandFactory.h"

namespace game
{
namespace
{

template <typename Command>
void Add(qe::scripts::CCommandFactory& factory, const char* keyword)
{
    factory.Register(keyword, [](const qe::scripts::CCommandRecord& leaf, qe::CScene* scene,
                                 void* gameWindow) -> std::unique_ptr<qe::scripts::CCommandBase> {
        return std::unique_ptr<Command>(new (std::nothrow) Command(leaf.GetArguments(), scene, gameWindow));
    });
}

} // namespace

void RegisterScriptCommands()
{
    qe::scripts::CCommandFactory& factory = qe::scripts::CCommandFactory::GetInstance();
    Add<CCloseMinisceneCommand>(factory, "close_miniscene");
    Add<CCompleteLevelCommand>(factory, "complete_level");
    Add<COpenSceneCommand>(factory, "open_scene");
    Add<CRandomPlayCommand>(factory, "play_random_clip");
    Add<CRemoveCommand>(factory, "remove");
    Add<CTakeCommand>(factory, "take");
    Add<CCloseMinigameCommand>(factory, "skip_minigame");
    Add<CPlayAfterVideoCommand>(factory, "play_after_video");
    Add<CUnlockGuideCommand>(factory, "unlock_guide_chapter");
}

} // namespace game
