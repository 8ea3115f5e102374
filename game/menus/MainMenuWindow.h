#pragma once

#include "gui/Window.h"

namespace game
{

// The main menu: the root window outside a running game. Its constructor
// loads the menu from the GUI data.
class CMainMenuWindow : public mw::gui::CWindow
{
public:
    CMainMenuWindow();

    // Lays the menu out for the current screen.
    void Layout();
};

} // namespace game
