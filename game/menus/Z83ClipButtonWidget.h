#pragma once

#include <array>
#include <cstdint>

#include "anim/Clip.h"
#include "game/menus/Z83ButtonWidget.h"

namespace game
{

// A button drawn by one animation clip per state (kind
// "z83_clip_button_widget"): it reacts only inside its hit area, sways
// sideways while the pointer rests on it, and a selectable one can be kept
// showing its pressed clip. It sends "overed", "lost_over" and "pressed"
// like the text button, whose template keys it reads from a
// "z83_clip_button_template" element; the looks, label and bottom picture
// are kept but not drawn. After a press and release it is back in the
// normal state, though the pointer is still over it, until the pointer moves.
class CZ83ClipButtonWidget : public CZ83ButtonWidget
{
public:
    // A full sway: out to the sway width and back, in milliseconds.
    static constexpr int32_t kSwayPeriodMs = 3000;

    CZ83ClipButtonWidget();
    ~CZ83ClipButtonWidget() override;

    bool OnMouseMove(mw::gui::CPoint point, uint32_t modifiers, int phase) override;
    bool OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    // The text button's release; the broadcast of a release that ended a
    // click leaves the button at rest.
    bool OnMouseUp(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    // Inside the hit area only: presses, releases and the pointer count there.
    bool HitTest(mw::gui::CPoint point) const override;
    // The common widget keys first, then the look, the state clips
    // ("clip_normal", "clip_overed", "clip_press", "clip_disabled"),
    // "area_size" ("x y w h"), "move_x" and "selectable"; the button takes
    // the normal clip's size.
    void LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates) override;
    // One clip: the pressed one while selected, else the state's, shifted by the sway.
    void Render(mw::graphics::CRenderer& renderer) override;
    // The clips advance, the sway moves on, then the cross-fade.
    void Update() override;
    // The text button's press, then back to the normal state.
    void OnPressed() override;
    // The bottom layout, and the state clips on the bottom clip's centre.
    void LayoutBottom() override;

    // Ignored unless the button is selectable.
    void SetSelected(bool selected);
    bool IsSelected() const { return m_Selected; }
    bool IsSelectable() const { return m_Selectable; }
    // x, y, width, height in the button's space.
    const std::array<int32_t, 4>& GetHitArea() const { return m_HitArea; }
    void SetHitArea(int32_t x, int32_t y, int32_t width, int32_t height) { m_HitArea = {x, y, width, height}; }
    int32_t GetSwayTime() const { return m_SwayMs; }
    // The horizontal shift the clip is drawn with now.
    float GetSwayOffset() const;
    const mw::misc::anim::CClip& GetStateClip(int state) const { return m_Clips[size_t(state & 3)]; }
    // The one clip drawn: the pressed one while selected, else the state's.
    const mw::misc::anim::CClip& GetShownClip() const { return m_Clips[ShownClipIndex()]; }

private:
    size_t ShownClipIndex() const { return m_Selected ? size_t(kPressed) : size_t(m_State & 3); }

    // Normal, over, pressed, disabled.
    std::array<mw::misc::anim::CClip, 4> m_Clips;
    // x, y, width, height; all 0 (never hit) until "area_size" is read.
    std::array<int32_t, 4> m_HitArea{};
    // The over sound has played since the pointer came in.
    bool m_OverSoundPlayed = false;
    // A click ended in the hit phase of the release now being delivered.
    bool m_ClickEnded = false;
    // 0 .. kSwayPeriodMs - 1: where in its sway the clip is.
    int32_t m_SwayMs = 0;
    // The widest shift, "move_x".
    int32_t m_SwayWidth = 0;
    bool m_Selectable = false;
    bool m_Selected = false;
};

} // namespace game
