#include "game/shell/ScriptCommands.h"

#include "game/shell/UnlockHintCommand.h"
#include "game/shell/WorldCommands.h"
#include "qe/scripts/CommandFactory.h"

namespace game
{

void RegisterScriptCommands()
{
    qe::scripts::CCommandFactory& factory = qe::scripts::CCommandFactory::GetInstance();
    factory.RegisterCommand<CCloseMinisceneCommand>("close_miniscene");
    factory.RegisterCommand<CCompleteLevelCommand>("complete_level");
    factory.RegisterCommand<COpenSceneCommand>("open_scene");
    factory.RegisterCommand<CRandomPlayCommand>("play_random_clip");
    factory.RegisterCommand<CRemoveCommand>("remove");
    factory.RegisterCommand<CTakeCommand>("take");
    factory.RegisterCommand<CCloseMinigameCommand>("skip_minigame");
    factory.RegisterCommand<CPlayAfterVideoCommand>("play_after_video");
    factory.RegisterCommand<CUnlockGuideCommand>("unlock_guide_chapter");
    factory.RegisterCommand<CUnlockHintCommand>("unlock_hint");
}

} // namespace game
