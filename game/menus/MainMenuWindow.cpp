#include "game/menus/MainMenuWindow.h"

namespace game
{

CMainMenuWindow::CMainMenuWindow() {}

void CMainMenuWindow::Layout() {}

} // namespace game
