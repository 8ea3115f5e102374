/*
 * Turns clicks, drags, wheel turns and loaded settings into one clamped value and places the thumb
 * to match. The input handlers let the base class act first, then compare button states or its
 * result to decide whether to step, page or drag. Input, loading and SetValue all end in
 * StoreValue, which clamps, moves the thumb and only then tells the parent. Thumb geometry is
 * derived from the back image, so the back must be laid out before the thumb is sized. The maximum
 * stays at least 1 and the page between 1 and the maximum, which keeps the divisions and the upper
 * limit valid.
 */
#include "gui/ScrollWidget.h"

#include <algorithm>
#include <cmath>

#include "graphics/Surface.h"
#include "gui/FrameworkWidgets.h"
#include "gui/SliderWidget.h"
#include "gui/WidgetFactory.h"
#include "gui/WidgetMath.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{
namespace
{

// Moves and releases reach the scroll in the broadcast phase, so a drag
// goes on when the pointer leaves it.
constexpr uint32_t kScrollEvents = kEventMouseMove | kEventMouseUp;

misc::CCountedRef<CButtonWidget> MakeButton(const graphics::CSprite& sprite)
{
    return misc::CCountedRef<CButtonWidget>(new CButtonWidget(sprite, nullptr, core::CFixedString88(), 0, 0));
}

misc::CCountedRef<CImageWidget> MakeBack(const graphics::CSprite& sprite)
{
    auto back = misc::CCountedRef<CImageWidget>(new CImageWidget(sprite, core::CFixedString88(), 0, 0));
    // LayoutChildren stretches the back to the track between the arrow buttons, hence the
    // nine-patch flag.
    back->GetSprite().SetFlags(graphics::CSprite::kNinePatch | graphics::CSprite::kSnap);
    return back;
}

// A missing button counts as zero size, so the content size can be asked for without children.
CSizeF ButtonContent(const misc::CCountedRef<CButtonWidget>& button)
{
    return button ? button->GetContentSize() : CSizeF{};
}

bool IsPressed(const misc::CCountedRef<CButtonWidget>& button)
{
    return button && button->GetState() == CButtonWidget::kPressed;
}

} // namespace

CScrollWidget::CScrollWidget()
    : CScrollWidget(graphics::CSprite(), graphics::CSprite(), graphics::CSprite(), graphics::CSprite(), true,
                    core::CFixedString88(), 0, 0)
{
}

CScrollWidget::CScrollWidget(const graphics::CSprite& back, const graphics::CSprite& thumb,
                             const graphics::CSprite& top, const graphics::CSprite& bottom, bool vertical,
                             const core::CFixedString& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask | kScrollEvents), m_Vertical(vertical)
{
    m_Back = MakeBack(back);
    m_Thumb = MakeButton(thumb);
    m_TopButton = MakeButton(top);
    m_BottomButton = MakeButton(bottom);
    // The children must exist before this, as the content size is taken from them. UpdateThumbSize
    // runs again at the end because the call inside SetSize still sees the back before it was laid
    // out.
    const CSizeF size = GetContentSize();
    SetSize(size.width, size.height);
    LayoutChildren();
    UpdateThumbSize();
}

CScrollWidget::~CScrollWidget()
{
    m_Back.Reset();
    m_Thumb.Reset();
    m_TopButton.Reset();
    m_BottomButton.Reset();
}

void CScrollWidget::SetSounds(const core::CFixedString88& dragAndDrop, const core::CFixedString88& buttonPress,
                              const core::CFixedString88& setValue)
{
    m_SoundOnDragAndDrop = dragAndDrop;
    m_SoundOnButtonPress = buttonPress;
    m_SoundOnSetValue = setValue;
}

// Along the axis the thumb lies over the back, so the longer of the two counts, plus both arrows.
// Vertical, with arrows 16 x 16, a back 12 x 64 and a thumb 20 high: width 16, height 64 + 32 =
// 96. The thumb has no part in the cross-axis extent.
CSizeF CScrollWidget::GetContentSize() const
{
    const CSizeF thumb = ButtonContent(m_Thumb);
    const CSizeF top = ButtonContent(m_TopButton);
    const CSizeF bottom = ButtonContent(m_BottomButton);
    CSizeF back;
    if (m_Back)
        if (const graphics::CSurface* surface = m_Back->GetSprite().GetSurface())
            back = CSizeF{float(surface->GetWidth()), float(surface->GetHeight())};
    if (m_Vertical)
        return CSizeF{std::max({top.width, bottom.width, back.width}),
                      std::max(thumb.height, back.height) + top.height + bottom.height};
    return CSizeF{std::max(thumb.width, back.width) + top.width + bottom.width,
                  std::max({top.height, bottom.height, back.height})};
}

void CScrollWidget::SetSize(float width, float height)
{
    // The first cross-axis extent other than 0 stays: a vertical bar 16 wide that is asked for 40
    // x 200 becomes 16 x 200.
    if (m_Vertical && m_Width != 0.0f)
        width = m_Width;
    else if (!m_Vertical && m_Height != 0.0f)
        height = m_Height;
    CWidget::SetSize(width, height);
    UpdateThumbSize();
}

// The track is what the two arrows leave: height 100 with arrows 16 high gives a back from 16 to
// 84 and the bottom arrow at 84. The thumb starts at the track's beginning, as for value 0;
// UpdateThumbPosition moves it later. This also adds the children, so before a second call the old
// ones must go through ReleaseChildren.
void CScrollWidget::LayoutChildren()
{
    const float w = m_Width;
    const float h = m_Height;
    const float topW = m_TopButton->GetWidth();
    const float topH = m_TopButton->GetHeight();
    const float bottomW = m_BottomButton->GetWidth();
    const float bottomH = m_BottomButton->GetHeight();
    if (m_Vertical)
    {
        const float track = h - topH - bottomH;
        m_Back->SetAnchorFlags(kAnchorTop | kAnchorBottom);
        m_Back->SetPosition(0.0f, topH);
        m_Back->SetSize(w, track);
        m_Thumb->SetAnchorFlags(kAnchorTop);
        m_Thumb->SetPosition((w - m_Thumb->GetWidth()) / 2, topH);
        m_TopButton->SetAnchorFlags(kAnchorTop);
        m_TopButton->SetPosition((w - topW) / 2, 0.0f);
        m_BottomButton->SetAnchorFlags(kAnchorBottom);
        m_BottomButton->SetPosition((w - bottomW) / 2, topH + track);
    }
    else
    {
        const float track = w - topW - bottomW;
        m_Back->SetAnchorFlags(kAnchorLeft | kAnchorRight);
        m_Back->SetPosition(topW, 0.0f);
        m_Back->SetSize(track, h);
        m_Thumb->SetAnchorFlags(kAnchorLeft);
        m_Thumb->SetPosition(topW, (h - m_Thumb->GetHeight()) / 2);
        m_TopButton->SetAnchorFlags(kAnchorLeft);
        m_TopButton->SetPosition(0.0f, (h - topH) / 2);
        m_BottomButton->SetAnchorFlags(kAnchorRight);
        m_BottomButton->SetPosition(topW + track, (h - bottomH) / 2);
    }
    AddChild(misc::CCountedRef<CWidget>(m_Back));
    AddChild(misc::CCountedRef<CWidget>(m_Thumb));
    AddChild(misc::CCountedRef<CWidget>(m_TopButton));
    AddChild(misc::CCountedRef<CWidget>(m_BottomButton));
}

void CScrollWidget::ReleaseChildren()
{
    // The member references are reset only after the removal, so the objects stay alive while the
    // child list is being changed.
    for (CWidget* child : {static_cast<CWidget*>(m_Back.Get()), static_cast<CWidget*>(m_Thumb.Get()),
                           static_cast<CWidget*>(m_TopButton.Get()), static_cast<CWidget*>(m_BottomButton.Get())})
        CloseChild(child);
    RemoveClosedChildren();
    m_Back.Reset();
    m_Thumb.Reset();
    m_TopButton.Reset();
    m_BottomButton.Reset();
}

float CScrollWidget::BackStart() const
{
    if (!m_Back)
        return 0.0f;
    return m_Vertical ? m_Back->GetY() : m_Back->GetX();
}

float CScrollWidget::BackLength() const
{
    if (!m_Back)
        return 0.0f;
    return m_Vertical ? m_Back->GetHeight() : m_Back->GetWidth();
}

float CScrollWidget::ThumbStart() const
{
    if (!m_Thumb)
        return 0.0f;
    return m_Vertical ? m_Thumb->GetY() : m_Thumb->GetX();
}

float CScrollWidget::ThumbLength() const
{
    if (!m_Thumb)
        return 0.0f;
    return m_Vertical ? m_Thumb->GetHeight() : m_Thumb->GetWidth();
}

void CScrollWidget::UpdateThumbSize()
{
    if (!m_Thumb)
        return;
    // The maximum is never below 1, so the ratio is always defined.
    const float length = std::ceil(m_PageSize / m_MaxValue * BackLength());
    if (m_Vertical)
        m_Thumb->SetSize(m_Thumb->GetWidth(), length);
    else
        m_Thumb->SetSize(length, m_Thumb->GetHeight());
    UpdateThumbPosition();
}

void CScrollWidget::UpdateThumbPosition()
{
    if (!m_Thumb)
        return;
    // With the back starting at 16 and 68 long, value 5 of 10 puts the thumb at 16 + 34 = 50.
    const float along = BackStart() + m_Value / m_MaxValue * BackLength();
    if (m_Vertical)
        m_Thumb->SetPosition(m_Thumb->GetX(), along);
    else
        m_Thumb->SetPosition(along, m_Thumb->GetY());
}

void CScrollWidget::SetMaxValue(float maxValue)
{
    // Also a NaN or infinite maximum becomes 1: the range and the value
    // scaled by it must stay numbers.
    if (!(maxValue >= 1.0f) || std::isinf(maxValue))
        maxValue = 1.0f;
    // Scaling keeps the relative position, and the old maximum must still be stored at this point.
    // The result is not clamped: value 80 of 100 with page 20 becomes 40 of 50, above the limit of
    // 30 until the next StoreValue.
    m_Value *= maxValue / m_MaxValue;
    m_MaxValue = maxValue;
    if (maxValue < m_PageSize)
        m_PageSize = maxValue;
    UpdateThumbSize();
}

void CScrollWidget::SetPageSize(float pageSize)
{
    // The comparison is false for a NaN, which therefore becomes 1. The cap uses the current
    // maximum, so a larger maximum has to be set before a larger page.
    m_PageSize = std::min(pageSize >= 1.0f ? pageSize : 1.0f, m_MaxValue);
    UpdateThumbSize();
}

void CScrollWidget::StoreValue(float value)
{
    // Never negative, since the page is at most the maximum. With maximum 100 and page 20, 95
    // becomes 80 and -5 becomes 0; a NaN fails both tests and becomes 0. When the page equals the
    // maximum, 0 is the only value left.
    const float upper = m_MaxValue - m_PageSize;
    m_Value = value > upper ? upper : value > 0.0f ? value : 0.0f;
    UpdateThumbPosition();
    FireValueChanged();
}

// A parent that calls this unconditionally while handling "value_changed" would re-enter without
// end, because the event is raised even for an unchanged value.
void CScrollWidget::SetValue(float value)
{
    StoreValue(value);
}

void CScrollWidget::FireValueChanged()
{
    // The scroll passes itself as sender, so a parent can tell its own scroll from others. Without
    // a parent the change is stored silently.
    if (m_Parent)
        m_Parent->OnEvent("value_changed", this);
}

bool CScrollWidget::OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase)
{
    // The state before the base call is kept, so that only a fresh press of the thumb starts a
    // drag.
    const bool thumbWasPressed = IsPressed(m_Thumb);
    if (!CWidget::OnMouseDown(point, button, modifiers, phase))
    {
        if (!m_Back || !QuadContainsPoint(*m_Back, point))
            return false;
        PlayWidgetSound(m_SoundOnSetValue);
        // A press on the bare back moves by one page: back when it lies before the thumb's start,
        // otherwise forward. StoreValue cuts the step at the ends.
        const float step = AlongAxis(point) < ThumbStart() ? -m_PageSize : m_PageSize;
        StoreValue(m_Value + step);
        return true;
    }
    if (!thumbWasPressed && IsPressed(m_Thumb))
    {
        PlayWidgetSound(m_SoundOnDragAndDrop);
        // Remembers where along the thumb it was grabbed, so the thumb does not jump to the
        // pointer on the first move.
        m_DragOffset = AlongAxis(point) - ThumbStart();
    }
    return true;
}

bool CScrollWidget::OnMouseMove(CPoint point, uint32_t modifiers, int phase)
{
    CWidget::OnMouseMove(point, modifiers, phase);
    if (!IsPressed(m_Thumb))
        return false;
    // A thumb that fills the back has no room to move in.
    const float run = BackLength() - ThumbLength();
    if (std::fabs(run) < 0.01f)
        return false;
    // Maps the thumb's free run onto the value range. With a back from 16, 100 long, a thumb of
    // 20, maximum 100, page 20 and a grab offset of 10, a pointer at 66 gives (66 - 10 - 16) * 80
    // / 80 = 40.
    StoreValue((AlongAxis(point) - m_DragOffset - BackStart()) * (m_MaxValue - m_PageSize) / run);
    return true;
}

bool CScrollWidget::OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase)
{
    // The base call can change the button states, so they are read first; a button that was
    // pressed before and is not afterwards was released by this event. An arrow steps on its
    // release, not on its press.
    const bool topWasPressed = IsPressed(m_TopButton);
    const bool bottomWasPressed = IsPressed(m_BottomButton);
    const bool thumbWasPressed = IsPressed(m_Thumb);
    if (!CWidget::OnMouseUp(point, button, modifiers, phase))
        return false;
    if (topWasPressed && !IsPressed(m_TopButton))
    {
        PlayWidgetSound(m_SoundOnButtonPress);
        StoreValue(m_Value - m_ButtonValue);
    }
    else if (bottomWasPressed && !IsPressed(m_BottomButton))
    {
        PlayWidgetSound(m_SoundOnButtonPress);
        StoreValue(m_Value + m_ButtonValue);
    }
    else if (thumbWasPressed && !IsPressed(m_Thumb))
        PlayWidgetSound(m_SoundOnDragAndDrop);
    return true;
}

bool CScrollWidget::OnMouseWheel(CPoint point, int notches, uint32_t modifiers, int phase)
{
    // Positive notches lower the value: from 10, two notches with a factor of 3 give 4. The wheel
    // counts as taken even when the value is already at its end.
    if (!CWidget::OnMouseWheel(point, notches, modifiers, phase))
        StoreValue(m_Value - float(notches) * m_MouseWheelK);
    return true;
}

void CScrollWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    // The old children go first, since LayoutChildren adds the new four to the child list.
    ReleaseChildren();
    const core::CSettingsGroup& look = FindWidgetTemplate(templates, "scroll_template", element);
    m_SoundOnDragAndDrop = ReadName(look, "sound_on_drag_and_drop");
    m_SoundOnButtonPress = ReadName(look, "sound_on_button_press");
    m_SoundOnSetValue = ReadName(look, "sound_on_set_value");
    // The orientation must be known before the content size and the layout are worked out; without
    // the key the current one stays.
    if (const std::string* vertical = FindValueText(look, "vertical"))
        m_Vertical = ReadFlagValue(*vertical);

    m_Thumb = MakeButton(graphics::CSprite(ReadName(look, "thumb_image")));
    m_Back = MakeBack(graphics::CSprite(ReadName(look, "back_image")));
    m_TopButton = MakeButton(graphics::CSprite(ReadName(look, "top_image")));
    m_BottomButton = MakeButton(graphics::CSprite(ReadName(look, "bottom_image")));
    const CSizeF size = GetContentSize();
    SetSize(size.width, size.height);
    LayoutChildren();

    const auto number = [&element](const char* name, float absent) {
        const std::string* text = FindValueText(element, name);
        return text ? ReadNumberValue(name, *text) : absent;
    };
    // The order matters, as each call limits the next: with the maximum still at 1, a page size of
    // 20 would be cut to 1. The value comes last, clamped against both, and reaches the parent as
    // an event.
    SetMaxValue(number("max_value", 1.0f));
    SetPageSize(number("page_size", 1.0f));
    StoreValue(number("value", 0.0f));
    m_MouseWheelK = number("mouse_wheel_k", 1.0f);
    m_ButtonValue = number("button_value", 1.0f);
    CWidget::LoadFromXml(element, templates);
}

void RegisterSliderAndScrollWidgets(CWidgetFactory& factory)
{
    factory.Register(core::CFixedString88("slider_widget"), [] { return new CSliderWidget(); });
    factory.Register(core::CFixedString88("scroll_widget"), [] { return new CScrollWidget(); });
}

} // namespace mw::gui
