#include "game/shell/UnlockHintCommand.h"

#include "game/hud/HintButton.h"
#include "game/hud/Hud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/WorldCommands.h"

namespace game
{

CUnlockHintCommand::CUnlockHintCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene,
                                       void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    (void)arguments;
    SetFinished();
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->GetHud().GetHintButton().Unlock();
}

} // namespace game
