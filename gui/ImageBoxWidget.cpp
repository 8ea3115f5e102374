/*
 * Keeps one nine-patch sprite spread over a panel and ends pointer input at that panel.
 * Construction and XML loading both read the sprite's natural size and hand it to SetSize, the one
 * place that sets the frame's rectangle. Of the pointer input handled here, only a press goes
 * further, as an event to the parent.
 */
#include "gui/ImageBoxWidget.h"

#include "core/SettingsGroup.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{

CImageBoxWidget::CImageBoxWidget() : CImageBoxWidget(core::CFixedString88(), core::CFixedString88(), 0, 0) {}

CImageBoxWidget::CImageBoxWidget(const core::CFixedString& frameSurface, const core::CFixedString& id,
                                 uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Frame(frameSurface)
{
    m_Frame.SetFlags(graphics::CSprite::kNinePatch);
    uint16_t width = 0;
    uint16_t height = 0;
    m_Frame.GetSize(width, height);
    SetSize(float(width), float(height));
}

CImageBoxWidget::~CImageBoxWidget() = default;

void CImageBoxWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    m_Frame.SetRect(graphics::RectF{0.0f, 0.0f, GetWidth(), GetHeight()});
}

bool CImageBoxWidget::OnMouseMove(CPoint, uint32_t, int)
{
    return true;
}

bool CImageBoxWidget::OnMouseDown(CPoint, int, uint32_t, int)
{
    // Without a parent the press is still taken; there is just no event.
    if (m_Parent)
        m_Parent->OnEvent("on_mouse_down", this);
    return true;
}

bool CImageBoxWidget::OnMouseWheel(CPoint, int, uint32_t, int)
{
    return true;
}

void CImageBoxWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& look = FindWidgetTemplate(templates, "imagebox_template", element);
    SetInsets(ReadInsets(look.GetChild(XmlName("insets"))));
    m_Frame.SetSurfaceByName(ReadName(element, "frame_image"));
    // Naming a surface resets the sprite, so the flag is set again here and SetSize below lays out
    // the rectangle anew.
    m_Frame.SetFlags(graphics::CSprite::kNinePatch);
    uint16_t width = 0;
    uint16_t height = 0;
    m_Frame.GetSize(width, height);
    // Each axis falls back by itself: with a 64 x 32 frame, a widget of 200 x 0 becomes 200 x 32.
    SetSize(GetWidth() != 0.0f ? GetWidth() : float(width), GetHeight() != 0.0f ? GetHeight() : float(height));
    CWidget::LoadFromXml(element, templates);
}

void CImageBoxWidget::Render(graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);
    m_Frame.Render(renderer);
}

} // namespace mw::gui
