/*
 * Lays out one picture in the constructor and keeps its rectangle in whole units for later hit
 * tests. In the hit-test phase a press is offered to the base window first, then compared with
 * that rectangle. Closing is requested by raising kFlagClosing, from a press outside or from the
 * close button's event.
 */
#include "game/menus/NoFullScreenImageWindow.h"

#include "game/menus/WidgetLookups.h"
#include "game/menus/WindowPlacement.h"
#include "game/shell/GameWindow.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "gui/ImageWidget.h"
#include "gui/WindowTemplates.h"

namespace game
{

CNoFullScreenImageWindow::CNoFullScreenImageWindow(const mw::core::CFixedString88& pictureName)
{
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), "no_full_screen_image_window", "game");
    m_CloseButton = FindChild(mw::core::CFixedString88("close_button"), false).Get();
    m_Image = dynamic_cast<mw::gui::CImageWidget*>(FindChild(mw::core::CFixedString88("image"), false).Get());
    if (!m_Image)
    {
        // The picture rectangle stays 0 by 0, so InPicture is false everywhere and a press the
        // base window declines closes the window.
        ReportMissingWidget("image");
        return;
    }
    m_Image->SetImage(pictureName);
    // The size must be set before the centring, which reads it: in a 1920 wide window an 801 wide
    // picture gets x 559.5, cut to 559.
    if (const mw::graphics::CSurface* surface = m_Image->GetSprite().GetSurface())
        m_Image->SetSize(float(surface->GetWidth()), float(surface->GetHeight()));
    // In the middle of the window, on whole units.
    m_Image->SetPosition(float(int32_t((GetWidth() - m_Image->GetWidth()) / 2)),
                         float(int32_t((GetHeight() - m_Image->GetHeight()) / 2)));
    m_PictureX = int32_t(m_Image->GetX());
    m_PictureY = int32_t(m_Image->GetY());
    m_PictureWidth = int32_t(m_Image->GetWidth());
    m_PictureHeight = int32_t(m_Image->GetHeight());
}

void CNoFullScreenImageWindow::OnOpen()
{
    CWindow::OnOpen();
    CenterWindowUnscaled(this);
}

bool CNoFullScreenImageWindow::InPicture(mw::gui::CPoint point) const
{
    // Right and bottom edges are exclusive: with x 100 and width 50, 149 is inside and 150 is not.
    return point.x >= m_PictureX && point.x < m_PictureX + m_PictureWidth && point.y >= m_PictureY &&
           point.y < m_PictureY + m_PictureHeight;
}

bool CNoFullScreenImageWindow::OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    if (phase != mw::gui::kPhaseHitTest)
        return CWindow::OnMouseDown(point, button, modifiers, phase);
    if (CWindow::OnMouseDown(point, button, modifiers, phase))
        return true;
    if (InPicture(point))
        return false;
    AddFlags(mw::gui::kFlagClosing);
    return true;
}

void CNoFullScreenImageWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    // Without the null test, a null sender would match a close button that the data lacks.
    if (name == "pressed" && sender && sender == m_CloseButton)
        AddFlags(mw::gui::kFlagClosing);
}

void CNoFullScreenImageWindow::Render(mw::graphics::CRenderer& renderer)
{
    const mw::core::CPointF area[4] = {{0, 0}, {1920, 0}, {1920, 1080}, {0, 1080}};
    renderer.FillQuad(area, mw::graphics::CColor{0, 0, 0, kDimAlpha});
    CWindow::Render(renderer);
}

} // namespace game
