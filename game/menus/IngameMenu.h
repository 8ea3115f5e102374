#pragma once

#include "gui/BaseWindow.h"

namespace game
{

// The in-game menu, opened over the game window as its modal child. It sends
// the GUI events "ingame_menu_go_to_main_menu" and "ingame_menu_wnd_closed"
// to the game window; in its end-of-game form it only closes. Until the
// menu's own pages exist, the end-of-game form closes at the player's next
// left click or key, as the credits it stands for would.
class CIngameMenu : public mw::gui::CBaseWindow
{
public:
    explicit CIngameMenu(bool endOfGame);

    bool IsEndOfGame() const { return m_EndOfGame; }

    bool OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase) override;

private:
    // In the end-of-game form: tells the game window the menu has closed.
    bool CloseAtEndOfGame();

    bool m_EndOfGame;
    bool m_Closed = false;
};

} // namespace game
