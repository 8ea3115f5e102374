#pragma once

#include "game/hud/MenuButton.h"
#include "gui/Window.h"

namespace game
{

// The credits: everything shown comes from the window "credits_window" of
// the GUI data, with one game button in the screen's top-left corner that
// sends "credits_close" to the parent. The parent closes the window.
class CCreditsWnd : public mw::gui::CWindow
{
public:
    CCreditsWnd();

    void Render(mw::graphics::CRenderer& renderer) override;
    void Update() override;
    // Centres the window in its parent and puts the close button in the
    // screen's corner.
    void OnOpen() override;
    bool OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseMove(mw::gui::CPoint point, uint32_t modifiers, int phase) override;

    const CMenuButton& GetCloseButton() const { return m_CloseButton; }

private:
    // A point of the window's space in the close button's design units.
    mw::core::CPointF ToButton(mw::gui::CPoint point) const;

    CMenuButton m_CloseButton;
    // The renderer's scale at the last OnOpen (H / 1080).
    float m_Scale = 1.0f;
};

} // namespace game
