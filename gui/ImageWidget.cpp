/*
 * Draws one sprite in a rectangle worked out from the widget's size, the sprite's natural size and
 * the placement mode. The rectangle is stored in the sprite rather than computed while drawing, so
 * the setters here end in PlaceSprite. A surface changed through GetSprite does not pass that way;
 * the size or placement has to be set again afterwards.
 */
#include "gui/ImageWidget.h"

#include <algorithm>

#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{

CImageWidget::CImageWidget() : CWidget(core::CFixedString88(), 0, 0)
{
    Init();
}

CImageWidget::CImageWidget(const core::CFixedString& surface, const core::CFixedString& id, uint32_t layer,
                           uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Sprite(surface)
{
    Init();
}

CImageWidget::CImageWidget(const graphics::CSprite& sprite, const core::CFixedString& id, uint32_t layer,
                           uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Sprite(sprite)
{
    Init();
}

CImageWidget::~CImageWidget() = default;

void CImageWidget::Init()
{
    AddFlags(kFlagDisabled);
    uint16_t width = 0;
    uint16_t height = 0;
    m_Sprite.GetSize(width, height);
    // The base version is called by name, so the sprite is placed once, by the call below.
    CWidget::SetSize(float(width), float(height));
    PlaceSprite();
}

void CImageWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    PlaceSprite();
}

CSizeF CImageWidget::GetContentSize() const
{
    // Shrink-to-fit reports (0, 0) even when the sprite ends up centred, because m_Placement keeps
    // the requested mode.
    if (m_Placement != kCentre)
        return {};
    const graphics::RectF& rect = m_Sprite.GetRect();
    return CSizeF{rect.Width, rect.Height};
}

void CImageWidget::SetImage(const core::CFixedString& surface)
{
    m_Sprite.SetSurfaceByName(surface);
    PlaceSprite();
}

void CImageWidget::SetSprite(const graphics::CSprite& sprite)
{
    m_Sprite = sprite;
    PlaceSprite();
}

void CImageWidget::SetPlacement(int32_t mode)
{
    m_Placement = mode;
    PlaceSprite();
}

void CImageWidget::PlaceSprite()
{
    // The old rectangle stays, which does not show: Render skips the sprite on the same test.
    if (!m_Sprite.GetSurface())
        return;
    const float width = GetWidth();
    const float height = GetHeight();
    uint16_t naturalWidth = 0;
    uint16_t naturalHeight = 0;
    m_Sprite.GetSize(naturalWidth, naturalHeight);
    const float sw = naturalWidth;
    const float sh = naturalHeight;
    const graphics::RectF centred{(width - sw) / 2, (height - sh) / 2, sw, sh};
    graphics::RectF rect{0, 0, width, height};
    int32_t mode = m_Placement;
    // Fitting is chosen only when the sprite is too large on some axis, so this mode never
    // enlarges. A 50 x 20 sprite in a 200 x 100 widget is centred at (75, 40).
    if (mode == kShrinkToFit)
        mode = sw <= width && sh <= height ? kCentre : kFit;
    // A sprite with a zero side cannot be fitted, as the scale below divides by both sides.
    if (mode == kCentre || (mode == kFit && (sw == 0 || sh == 0)))
        rect = centred;
    else if (mode == kFit)
    {
        // The tighter axis decides: a 400 x 100 sprite in a 200 x 100 widget gives min(0.5, 1) =
        // 0.5, so the rectangle is (0, 25, 200, 50).
        const float k = std::min(width / sw, height / sh);
        rect = graphics::RectF{(width - k * sw) / 2, (height - k * sh) / 2, k * sw, k * sh};
    }
    m_Sprite.SetRect(rect);
}

void CImageWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    CWidget::LoadFromXml(element, templates);
    if (FindValueText(element, "image"))
        SetImage(ReadName(element, "image"));
    uint16_t width = 0;
    uint16_t height = 0;
    m_Sprite.GetSize(width, height);
    // Runs after the base has read the common keys, so a size given there wins over the sprite's,
    // axis by axis.
    SetSize(GetWidth() != 0 ? GetWidth() : float(width), GetHeight() != 0 ? GetHeight() : float(height));
}

void CImageWidget::Render(graphics::CRenderer& renderer)
{
    if (m_Sprite.GetSurface())
        m_Sprite.Render(renderer);
    CWidget::Render(renderer);
}

} // namespace mw::gui
