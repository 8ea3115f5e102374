#include "game/shell/WorldCommands.h"

#include <memory>

#include "game/shell/GameWindow.h"
#include "qe/scripts/CommandFactory.h"

namespace game
{
namespace
{

template <typename Command>
void Add(qe::scripts::CCommandFactory& factory, const char* keyword)
{
    factory.Register(keyword, [](const qe::scripts::CCommandRecord& leaf, qe::CScene* scene, void* gameWindow) {
        return std::make_unique<Command>(leaf.GetArguments(), scene, gameWindow);
    });
}

} // namespace

CGameWindow* CommandGameWindow(void* gameWindow)
{
    return dynamic_cast<CGameWindow*>(static_cast<mw::gui::CBaseWindow*>(gameWindow));
}

COpenSceneCommand::COpenSceneCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene,
                                     void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    if (CGameWindow* window = CommandGameWindow(gameWindow))
    {
        const mw::core::CFixedString88 id(arguments.GetTextByKey("scene"));
        window->GetSceneViewManager().OpenSceneByName(id, !arguments.GetBoolByKey("instantly"));
    }
    SetFinished();
}

CCloseMinisceneCommand::CCloseMinisceneCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene,
                                               void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    CGameWindow* window = CommandGameWindow(gameWindow);
    if (window && arguments.GetCount() == 1)
        window->GetSceneViewManager().CloseMinisceneByName(mw::core::CFixedString88(arguments.GetText(0)));
    SetFinished();
}

CCompleteLevelCommand::CCompleteLevelCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene,
                                             void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    (void)arguments;
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->RequestLevelComplete();
    SetFinished();
}

void RegisterWorldCommands(qe::scripts::CCommandFactory& factory)
{
    Add<COpenSceneCommand>(factory, "open_scene");
    Add<CCloseMinisceneCommand>(factory, "close_miniscene");
    Add<CCompleteLevelCommand>(factory, "complete_level");
}

} // namespace game
