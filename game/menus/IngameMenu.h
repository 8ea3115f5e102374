#pragma once

#include <string_view>

#include "gui/Window.h"

namespace game
{

// The pause menu of a running game, the game window's modal child: back to
// the game, the options, the difficulty and the way back to the main menu.
// It tells the game window what the player chose by "ingame_menu_wnd_closed"
// and "ingame_menu_go_to_main_menu". In its end-of-game form it opens the
// options' end-of-game form at once, which shows the credits; their close
// counts as back to the game.
class CIngameMenu : public mw::gui::CWindow
{
public:
    explicit CIngameMenu(bool endOfGame);

    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    // Logs the buttons' boxes ("layout ingame_menu <button> x y w h").
    void OnOpen() override;

    bool IsEndOfGame() const { return m_EndOfGame; }

private:
    // Opens the window as the modal child, laid out and centred in design units.
    void OpenChild(mw::gui::CBaseWindow* window);
    void SendToParent(const char* name);

    // Direct children; null when the data lacks them.
    mw::gui::CWidget* m_ReturnButton = nullptr;
    mw::gui::CWidget* m_OptionsButton = nullptr;
    mw::gui::CWidget* m_MainMenuButton = nullptr;
    mw::gui::CWidget* m_DifficultyButton = nullptr;
    bool m_EndOfGame;
};

} // namespace game
