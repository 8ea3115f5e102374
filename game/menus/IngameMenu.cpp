#include "game/menus/IngameMenu.h"

namespace game
{

CIngameMenu::CIngameMenu(bool endOfGame)
    : mw::gui::CBaseWindow(mw::core::CFixedString88("ingame_menu")), m_EndOfGame(endOfGame)
{
}

} // namespace game
