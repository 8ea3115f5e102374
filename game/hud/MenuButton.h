#pragma once

#include "game/hud/GUIButton.h"
#include "game/hud/SelfScalingTexture.h"

namespace game
{

// A text button with two decorative corner patches, the top-left one
// reaching past the button's corner and the bottom-right one hanging off
// its far corner; mirrored, the patches are drawn flipped across the
// button's centre.
class CMenuButton : public CGUIButton
{
public:
    CMenuButton();

    void Render(mw::graphics::CRenderer& renderer) override;
    // Advances the clip.
    void Update(uint32_t elapsedMs) override;
    // The button's, then the patches' screen.
    void Resize(int32_t width, int32_t height, float scale) override;
    // Relative to the design centre; the patches follow the button's corners.
    void SetPosition(mw::core::CPointF point);
    void SetMirrored(bool mirrored) { m_Mirrored = mirrored; }
    bool IsMirrored() const { return m_Mirrored; }

    const CSelfScalingTexture& GetTopLeftPatch() const { return m_TopLeft; }
    const CSelfScalingTexture& GetBottomRightPatch() const { return m_BottomRight; }

private:
    CSelfScalingTexture m_TopLeft;
    CSelfScalingTexture m_BottomRight;
    bool m_Mirrored = false;
};

} // namespace game
