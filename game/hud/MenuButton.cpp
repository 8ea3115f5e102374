/*
 * Adds two corner patches to the base button. The constructor creates their rectangles, which
 * Resize and SetPosition then use without a null check. SetPosition derives the patches' places
 * from the button's rectangle, and Render draws them over the button.
 */
#include "game/hud/MenuButton.h"

#include "core/FixedString.h"
#include "core/Matrix3.h"
#include "graphics/Renderer.h"

namespace game
{
namespace
{

void LoadPatch(CSelfScalingTexture& patch, const char* name)
{
    // The rectangle must exist before HalfSize or Resize reads it through GetRect.
    patch.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    mw::core::CFixedString88 texture(name);
    texture.UpdateHash();
    patch.Load(texture);
}

// Half the patch's logical size times its scale.
mw::core::CPointF HalfSize(const CSelfScalingTexture& patch)
{
    const CScreenPlacement& p = patch.GetRect()->GetLogical();
    return {p.width * p.scaleX / 2.0f, p.height * p.scaleY / 2.0f};
}

} // namespace

CMenuButton::CMenuButton()
{
    LoadPatch(m_TopLeft, "windows_button_menu_patch_02");
    LoadPatch(m_BottomRight, "windows_button_menu_patch_01");
}

void CMenuButton::Update(uint32_t elapsedMs)
{
    (void)elapsedMs;
    UpdateClip();
}

void CMenuButton::Resize(int32_t width, int32_t height, float scale)
{
    CGUIButton::Resize(width, height, scale);
    m_TopLeft.GetRect()->SetScreen(width, height, scale);
    m_BottomRight.GetRect()->SetScreen(width, height, scale);
}

void CMenuButton::SetPosition(mw::core::CPointF point)
{
    // The base class goes first, because the corners below are read from the button's rectangle.
    CGUIButton::SetPosition(point);
    const CScreenPlacement& button = m_ButtonRect.GetLogical();
    const mw::core::CPointF topLeft{button.centre.x - button.width / 2.0f, button.centre.y - button.height / 2.0f};
    const mw::core::CPointF bottomRight{button.left + button.rectWidth, button.top + button.rectHeight};
    // Half the size turns a wanted corner into a centre. With the button's corner at (-100, -30)
    // and a 40 by 20 patch, the patch's corner goes to (-104, -29) and its centre to (-84, -19).
    m_TopLeft.SetPosition(topLeft + mw::core::CPointF{-4.0f, 1.0f} + HalfSize(m_TopLeft));
    m_BottomRight.SetPosition(bottomRight + mw::core::CPointF{19.0f, 7.0f} - HalfSize(m_BottomRight));
}

void CMenuButton::Render(mw::graphics::CRenderer& renderer)
{
    CGUIButton::Render(renderer);
    if (m_Mirrored)
    {
        // The button is already drawn, so only the patches flip. About a centre at x 400, a point
        // at 300 lands on 500.
        const mw::core::CPointF centre = m_ButtonRect.GetDrawn().centre;
        renderer.PushTransform();
        renderer.MultiplyTransform(mw::core::MakeScaleMatrixAround(-1.0f, 1.0f, centre.x, centre.y));
    }
    m_TopLeft.Render(renderer);
    m_BottomRight.Render(renderer);
    if (m_Mirrored)
        renderer.PopTransform();
}

} // namespace game
