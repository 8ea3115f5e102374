#pragma once

#include "game/hud/MenuButton.h"

namespace game
{

// The HUD's menu button, at the screen's top-left corner or, docked,
// inside the maxiscene frame's left panel. Its owner sets the click
// callback that opens the in-game menu.
class CIngameMenuButton : public CMenuButton
{
public:
    // Caption 332 in "font24_window_button", margins 25 left and right.
    CIngameMenuButton();

    // Then the button places itself for the screen.
    void Resize(int32_t width, int32_t height, float scale) override;
    // Another caption with the same font and margins.
    void SetTextId(int32_t stringId);
    // Each places the button again when the docked flag changes.
    void Dock();
    void Undock();
    bool IsDocked() const { return m_Docked; }

private:
    // Undocked, the left edge 4 design units beyond the screen's left edge;
    // docked, at design x 232; the top edge 2 units above the screen's top.
    void Place();

    bool m_Docked = false;
};

} // namespace game
