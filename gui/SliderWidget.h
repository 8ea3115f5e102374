#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "gui/ImageWidget.h"
#include "gui/Widget.h"

namespace mw::gui
{

// A widget's rectangle (position and size) in its parent's space.
graphics::RectF GetWidgetRect(const CBaseWidget& widget);

// A horizontal slider over the fraction 0 to 1: a thumb image that moves
// along a track image between the left and right insets. A press on the
// thumb drags it, a press on the track makes it jump there; every value set
// by input or loading is sent to the parent as "value_changed". Factory
// kind "slider_widget".
class CSliderWidget : public CWidget
{
public:
    // The factory's slider: empty images, no id, layer 0, mask 0.
    CSliderWidget();
    // Sized to the track, both images centred vertically, the thumb at value 0.
    CSliderWidget(const graphics::CSprite& track, const graphics::CSprite& thumb, const core::CFixedString& id,
                  uint32_t layer, uint32_t eventMask);
    ~CSliderWidget() override;

    // The width passed in, the height of the content; the thumb is placed again.
    void SetSize(float width, float height) override;
    // The track surface's width by the taller of the two surfaces.
    CSizeF GetContentSize() const override;
    bool OnMouseMove(CPoint point, uint32_t modifiers, int phase) override;
    bool OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase) override;
    // "slider_template" ("sound", "insets", "slider_image", "thumb_image")
    // and the element's "value"; replaces both images.
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;

    // ---- added operation
    // Sends "value_changed" to the parent.
    virtual void FireValueChanged();

    // Clamped to [0, 1]; the thumb is placed; "value_changed" when notify.
    void SetValue(float value, bool notify);
    // The value that puts the thumb's centre at x (the slider's space), as
    // near as the run allows; always raises "value_changed".
    void SetValueFromPosition(float x);
    float GetValue() const { return m_Value; }
    bool IsDragging() const { return m_Dragging; }
    void SetSound(const core::CFixedString88& sound) { m_Sound = sound; }

    const misc::CCountedRef<CImageWidget>& GetThumb() const { return m_Thumb; }
    const misc::CCountedRef<CImageWidget>& GetTrack() const { return m_Track; }

private:
    // The thumb's free run: width less the insets and the thumb.
    float FreeRun() const;
    void PlaceThumb();
    // Centres both images vertically and adds the track, then the thumb.
    void AddImages();

    float m_Value = 0.0f;
    misc::CCountedRef<CImageWidget> m_Thumb;
    misc::CCountedRef<CImageWidget> m_Track;
    bool m_Dragging = false;
    core::CFixedString88 m_Sound;
};

} // namespace mw::gui
