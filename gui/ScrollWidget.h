#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "graphics/Sprite.h"
#include "gui/ButtonWidget.h"
#include "gui/ImageWidget.h"
#include "gui/Widget.h"

namespace mw::gui
{

// A vertical or horizontal scroll bar over an abstract range: a back image
// (the trough), a thumb button whose length shows the page against the
// whole, and two arrow buttons. The value stays within
// [0, max value - page size]; each change by input or loading is sent to the
// parent as "value_changed". Owners set the maximum, then the page size,
// then the value when their content changes. Factory kind "scroll_widget".
class CScrollWidget : public CWidget
{
public:
    // The factory's scroll: four empty sprites, vertical, no id, layer 0, mask 0.
    CScrollWidget();
    // The back image and the three buttons are made from the sprites, laid
    // out by their sizes and added as children (back, thumb, top, bottom).
    CScrollWidget(const graphics::CSprite& back, const graphics::CSprite& thumb, const graphics::CSprite& top,
                  const graphics::CSprite& bottom, bool vertical, const core::CFixedString& id, uint32_t layer,
                  uint32_t eventMask);
    ~CScrollWidget() override;

    // Keeps the cross-axis extent once it is not 0; then the thumb size.
    void SetSize(float width, float height) override;
    // The buttons' content sizes and the back surface's size, stacked along the axis.
    CSizeF GetContentSize() const override;
    bool OnMouseMove(CPoint point, uint32_t modifiers, int phase) override;
    bool OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseWheel(CPoint point, int notches, uint32_t modifiers, int phase) override;
    // "scroll_template" and the element's "max_value", "page_size", "value",
    // "mouse_wheel_k" and "button_value"; rebuilds all four children.
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;

    // ---- added operation
    // Sends "value_changed" to the parent.
    virtual void FireValueChanged();

    // Clamped to [0, max value - page size]; the thumb is placed and
    // "value_changed" raised, also when the value stays the same.
    void SetValue(float value);
    // At least 1; the value is scaled by the ratio, the page size kept at
    // most the maximum. No event.
    void SetMaxValue(float maxValue);
    // At least 1, at most the maximum; the value is not re-clamped. No event.
    void SetPageSize(float pageSize);
    void SetButtonValue(float step) { m_ButtonValue = step; }
    void SetMouseWheelK(float step) { m_MouseWheelK = step; }
    void SetSounds(const core::CFixedString88& dragAndDrop, const core::CFixedString88& buttonPress,
                   const core::CFixedString88& setValue);

    float GetValue() const { return m_Value; }
    float GetMaxValue() const { return m_MaxValue; }
    float GetPageSize() const { return m_PageSize; }
    float GetButtonValue() const { return m_ButtonValue; }
    float GetMouseWheelK() const { return m_MouseWheelK; }
    bool IsVertical() const { return m_Vertical; }

    // The thumb's length along the axis for page size / max value of the
    // back's length; then the thumb is placed.
    void UpdateThumbSize();
    // The thumb along the axis at back position + value / max value of the back's length.
    void UpdateThumbPosition();

    const misc::CCountedRef<CButtonWidget>& GetThumb() const { return m_Thumb; }
    const misc::CCountedRef<CButtonWidget>& GetTopButton() const { return m_TopButton; }
    const misc::CCountedRef<CButtonWidget>& GetBottomButton() const { return m_BottomButton; }
    const misc::CCountedRef<CImageWidget>& GetBack() const { return m_Back; }

private:
    // Places the four children for the scroll's size and orientation.
    void LayoutChildren();
    void ReleaseChildren();
    // Clamps to [0, max value - page size], stores, places the thumb, raises the event.
    void StoreValue(float value);
    float AlongAxis(CPoint point) const { return float(m_Vertical ? point.y : point.x); }
    float BackStart() const;
    float BackLength() const;
    float ThumbStart() const;
    float ThumbLength() const;

    misc::CCountedRef<CButtonWidget> m_Thumb;
    misc::CCountedRef<CButtonWidget> m_TopButton;
    misc::CCountedRef<CButtonWidget> m_BottomButton;
    misc::CCountedRef<CImageWidget> m_Back;
    float m_DragOffset = 0.0f;
    float m_Value = 0.0f;
    float m_MaxValue = 1.0f;
    float m_PageSize = 1.0f;
    float m_ButtonValue = 1.0f;
    float m_MouseWheelK = 1.0f;
    bool m_Vertical = true;
    core::CFixedString88 m_SoundOnDragAndDrop;
    core::CFixedString88 m_SoundOnButtonPress;
    core::CFixedString88 m_SoundOnSetValue;
};

} // namespace mw::gui
