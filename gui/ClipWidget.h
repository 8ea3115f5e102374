#pragma once

#include <cstdint>

#include "anim/Clip.h"
#include "gui/Widget.h"

namespace mw::gui
{

// Shows one animation clip with its top-left corner at the widget's origin,
// advanced every frame, and restarted from its beginning whenever the widget
// is added to a parent. The widget's own children are not drawn. Factory
// kind "clip_widget".
class CClipWidget : public CWidget
{
public:
    // The factory's widget: an empty clip, empty id, layer 0, mask 0.
    CClipWidget();
    CClipWidget(const core::CFixedString& id, uint32_t layer, uint32_t eventMask);
    ~CClipWidget() override;

    // The base, then the clip is drawn at that size.
    void SetSize(float width, float height) override;
    // The clip template's rectangle size ((0, 0) for an empty clip).
    CSizeF GetContentSize() const override;
    // "clip": the template, loaded with its placement reset; the widget
    // takes its size; then the common keys (a layout size rescales the clip).
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // The clip, moved by half its size so that it covers the widget from its origin.
    void Render(graphics::CRenderer& renderer) override;
    // The clip's per-frame update.
    void Update() override;
    // Stops and plays the clip (so it starts again at time 0), then stores the parent.
    void SetParent(CBaseWidget* parent) override;

    misc::anim::CClip& GetClip() { return m_Clip; }
    const misc::anim::CClip& GetClip() const { return m_Clip; }

private:
    misc::anim::CClip m_Clip;
};

} // namespace mw::gui
