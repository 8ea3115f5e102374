#pragma once

#include "game/hud/PanelButton.h"

namespace game
{

// The compass button on the HUD's right panel: hovering it shows the
// navigation arrows anew, clicking it opens the strategy guide. It hides
// while the maxiscene frame is shown; hidden, it neither draws nor takes input.
class CCompassButton : public CPanelButton
{
public:
    enum EState : int32_t
    {
        Idle = 0,
        Hover = 1,
    };

    CCompassButton();

    bool OnMouseMove(mw::core::CPointF point) override;
    bool OnClick(mw::core::CPointF point) override;
    // The hover clip and the three loaded with it advance; the idle one stays.
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    // Places it for the screen and logs where it takes clicks ("hud compass_button x y w h").
    void Resize(int32_t width, int32_t height, float scale) override;
    // The frame hides the compass; the panel shows it.
    void Dock() override { m_Visible = false; }
    void Undock() override { m_Visible = true; }

    bool IsVisible() const { return m_Visible; }

private:
    bool m_Visible = false;
};

} // namespace game
