#pragma once

#include "gui/BaseWindow.h"

namespace game
{

// The in-game menu, opened over the game window as its modal child. It sends
// the GUI events "ingame_menu_go_to_main_menu" and "ingame_menu_wnd_closed"
// to the game window; in its end-of-game form it only closes.
class CIngameMenu : public mw::gui::CBaseWindow
{
public:
    explicit CIngameMenu(bool endOfGame);

    bool IsEndOfGame() const { return m_EndOfGame; }

private:
    bool m_EndOfGame;
};

} // namespace game
