/*
 * Turns presses and drags into a fraction from 0 to 1 and shows it as the place of one image over
 * another. The mouse handlers pass the pointer's x to SetValueFromPosition, which stores m_Value,
 * moves the thumb and tells the parent; SetValue does the same from a given fraction, with the
 * event optional. Both directions measure with FreeRun, so value and position stay inverse to each
 * other. The images must exist before SetSize, which takes the height from their surfaces, and
 * SetSize must come before AddImages, which centres them in that height.
 */
#include "gui/SliderWidget.h"

#include <algorithm>

#include "graphics/Surface.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{
namespace
{

// Moves and releases reach the slider in the broadcast phase, so a drag
// goes on when the pointer leaves it.
constexpr uint32_t kSliderEvents = kEventMouseMove | kEventMouseUp;

misc::CCountedRef<CImageWidget> MakeImage(const graphics::CSprite& sprite, uint32_t spriteFlags, uint32_t anchors)
{
    auto image = misc::CCountedRef<CImageWidget>(new CImageWidget(sprite, core::CFixedString88(), 0, 0));
    image->GetSprite().SetFlags(spriteFlags);
    image->SetAnchorFlags(anchors);
    return image;
}

// Gives 0 for a missing image or one without a surface, so GetContentSize works in either state.
float SurfaceHeight(const misc::CCountedRef<CImageWidget>& image)
{
    const graphics::CSurface* surface = image ? image->GetSprite().GetSurface() : nullptr;
    return surface ? float(surface->GetHeight()) : 0.0f;
}

// A value kept within [0, 1]; NaN gives 0.
float ClampUnit(float value)
{
    return value > 1.0f ? 1.0f : value > 0.0f ? value : 0.0f;
}

} // namespace

graphics::RectF GetWidgetRect(const CBaseWidget& widget)
{
    const CSizeF size = widget.GetSize();
    return graphics::RectF{widget.GetX(), widget.GetY(), size.width, size.height};
}

CSliderWidget::CSliderWidget() : CSliderWidget(graphics::CSprite(), graphics::CSprite(), core::CFixedString88(), 0, 0)
{
}

CSliderWidget::CSliderWidget(const graphics::CSprite& track, const graphics::CSprite& thumb,
                             const core::CFixedString& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask | kSliderEvents)
{
    m_Track = MakeImage(track, graphics::CSprite::kNinePatch | graphics::CSprite::kSnap,
                        kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom);
    m_Thumb = MakeImage(thumb, graphics::CSprite::kSnap, kAnchorLeft | kAnchorTop);
    // SetSize drops the height passed here. A track 8 high with a thumb 20 high gives a slider 20
    // high, and AddImages then puts the track at y = 6.
    SetSize(m_Track->GetWidth(), m_Track->GetHeight());
    AddImages();
}

CSliderWidget::~CSliderWidget()
{
    m_Track.Reset();
    m_Thumb.Reset();
}

void CSliderWidget::AddImages()
{
    m_Track->SetPosition(0.0f, (m_Height - m_Track->GetHeight()) / 2);
    m_Thumb->SetPosition(0.0f, (m_Height - m_Thumb->GetHeight()) / 2);
    AddChild(misc::CCountedRef<CWidget>(m_Track));
    AddChild(misc::CCountedRef<CWidget>(m_Thumb));
    PlaceThumb();
}

CSizeF CSliderWidget::GetContentSize() const
{
    const graphics::CSurface* track = m_Track ? m_Track->GetSprite().GetSurface() : nullptr;
    return CSizeF{track ? float(track->GetWidth()) : 0.0f, std::max(SurfaceHeight(m_Track), SurfaceHeight(m_Thumb))};
}

void CSliderWidget::SetSize(float width, float)
{
    CWidget::SetSize(width, GetContentSize().height);
    PlaceThumb();
}

// With width 200, insets of 10 and a thumb 20 wide the run is 160. It goes below 0 when the thumb
// is wider than the room between the insets.
float CSliderWidget::FreeRun() const
{
    const float thumb = m_Thumb ? m_Thumb->GetWidth() : 0.0f;
    return m_Width - m_Insets.left - m_Insets.right - thumb;
}

// Only x follows the value; y stays where AddImages centred it.
void CSliderWidget::PlaceThumb()
{
    if (m_Thumb)
        m_Thumb->SetPosition(m_Insets.left + FreeRun() * m_Value, m_Thumb->GetY());
}

void CSliderWidget::FireValueChanged()
{
    if (m_Parent)
        m_Parent->OnEvent("value_changed", this);
}

void CSliderWidget::SetValue(float value, bool notify)
{
    m_Value = ClampUnit(value);
    PlaceThumb();
    if (notify)
        FireValueChanged();
}

void CSliderWidget::SetValueFromPosition(float x)
{
    const float run = FreeRun();
    const float thumb = m_Thumb ? m_Thumb->GetWidth() : 0.0f;
    // The pointer marks the thumb's centre, hence the half thumb. With a run of 160, inset 10 and
    // thumb 20, x = 110 gives p = 90 and the value 0.5625. The bounds are ordered by min and max
    // because std::clamp needs low <= high and the run may be negative.
    const float p = std::clamp(x - m_Insets.left - thumb / 2, std::min(run, 0.0f), std::max(run, 0.0f));
    // A thumb that exactly fills the room between the insets has no run to divide by.
    m_Value = run == 0.0f ? 0.0f : ClampUnit(p / run);
    PlaceThumb();
    FireValueChanged();
}

bool CSliderWidget::OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase)
{
    CWidget::OnMouseDown(point, button, modifiers, phase);
    const float x = float(point.x);
    const float y = float(point.y);
    if (m_Thumb)
    {
        const graphics::RectF thumb = GetWidgetRect(*m_Thumb);
        // The child's rectangle is in the slider's space, as the point is. The right and bottom
        // edges are outside. A hit starts the drag but leaves the value alone until the first move
        // or the release.
        if (x >= thumb.X && x < thumb.X + thumb.Width && y >= thumb.Y && y < thumb.Y + thumb.Height)
        {
            m_Dragging = true;
            PlayWidgetSound(m_Sound);
            return true;
        }
    }
    // The press is tested against the slider's full width but the track's own height, so the
    // strips above and below a thin track do not react.
    if (!m_Track || x < 0.0f || x >= m_Width)
        return false;
    const graphics::RectF track = GetWidgetRect(*m_Track);
    if (y < track.Y || y >= track.Y + track.Height)
        return false;
    // A jump does not set m_Dragging, so moves after a press on the track change nothing.
    SetValueFromPosition(x);
    PlayWidgetSound(m_Sound);
    return true;
}

bool CSliderWidget::OnMouseMove(CPoint point, uint32_t modifiers, int phase)
{
    CWidget::OnMouseMove(point, modifiers, phase);
    if (!m_Dragging)
        return false;
    SetValueFromPosition(float(point.x));
    return true;
}

bool CSliderWidget::OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase)
{
    CWidget::OnMouseUp(point, button, modifiers, phase);
    if (!m_Dragging)
        return false;
    // The release sets the value once more, and m_Dragging is cleared only afterwards: a
    // "value_changed" handler still sees IsDragging() true here.
    SetValueFromPosition(float(point.x));
    PlayWidgetSound(m_Sound);
    m_Dragging = false;
    return true;
}

void CSliderWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& look = FindWidgetTemplate(templates, "slider_template", element);
    m_Sound = ReadName(look, "sound");
    SetInsets(ReadInsets(look.GetChild(XmlName("insets"))));

    // The old images are closed and removed while m_Track and m_Thumb still point to them; the
    // assignments below then replace those references.
    CloseChild(m_Track.Get());
    CloseChild(m_Thumb.Get());
    RemoveClosedChildren();
    m_Track = MakeImage(graphics::CSprite(ReadName(look, "slider_image")),
                        graphics::CSprite::kNinePatch | graphics::CSprite::kSnap,
                        kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom);
    m_Thumb = MakeImage(graphics::CSprite(ReadName(look, "thumb_image")), graphics::CSprite::kSnap,
                        kAnchorLeft | kAnchorTop);
    // Both images are in place before the slider takes its height from
    // them, as the constructor does, so a first and a second load agree.
    SetSize(m_Track->GetWidth(), m_Track->GetHeight());
    AddImages();

    const std::string& value = GetValueText(element, "value");
    // A missing or empty "value" means 0. The parent is notified in either case, before the base
    // class loads its part.
    SetValue(value.empty() ? 0.0f : ReadNumberValue("value", value), true);
    CWidget::LoadFromXml(element, templates);
}

} // namespace mw::gui
