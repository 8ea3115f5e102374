#pragma once

#include <cstdint>

#include "anim/Clip.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "gui/ButtonWidget.h"
#include "gui/LabelWidget.h"

namespace mw::graphics
{
class CSurface;
}

namespace game
{

// The game's text button for its menus and windows (kind
// "z83_button_widget"): the framework button's four looks cut from one
// strip, cross-fade, tiling, label colours, sounds and the events
// "overed", "lost_over" and "pressed", with the look read from a
// "z83_button_template" element. It adds a bottom picture (a tiled
// nine-patch) and a bottom clip drawn under the face and grown with the
// button, and takes a double click as a press.
class CZ83ButtonWidget : public mw::gui::CButtonWidget
{
public:
    // The factory's button: no looks, no label, empty id, event mask 0.
    CZ83ButtonWidget();
    // Looks cut from the sprite's surface; the label (may be null) becomes a
    // child. The event mask always gets moves and releases (0x8, 0x40), so
    // the button hears them outside itself too.
    CZ83ButtonWidget(const mw::graphics::CSprite& sprite, const mw::misc::CCountedRef<mw::gui::CLabelWidget>& label,
                     const mw::core::CFixedString& id, uint32_t layer, uint32_t eventMask);
    ~CZ83ButtonWidget() override;

    // The framework button's size with its tile steps, then the bottom layout.
    void SetSize(float width, float height) override;
    // A press at the point, so that the release after it sends "pressed".
    bool OnMouseDoubleClick(mw::gui::CPoint point, uint32_t modifiers, int phase) override;
    // The element's "z83_button_template" names the look: tile steps, fade
    // time, sounds, "image", "bottom_image", "bottom_clip", "label_template"
    // and the label colours; "text" and "disabled" come from the element,
    // then its common widget keys.
    void LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates) override;
    // The bottom picture, the bottom clip unless disabled, then the looks and the label.
    void Render(mw::graphics::CRenderer& renderer) override;
    // The bottom clip advances unless disabled; then the cross-fade.
    void Update() override;

    // Disabling restarts the bottom clip from its first frame and shows
    // only the disabled look.
    void SetDisabled(bool disabled);
    // The cross-fade runs between the two looks (0 normal, 1 over, 2 pressed, 3 disabled).
    void SetFadePair(int from, int to) { SetState(from, to); }
    // Plays the press sound and sends "pressed" to the parent.
    void Press() { OnPressed(); }
    // The four looks from the sprite's surface; false without a surface.
    bool CreateStateImages(const mw::graphics::CSprite& sprite);
    // Places the bottom picture, the bottom clip (and a derived kind's
    // clips) for the button's size: the picture's rectangle grows by the
    // button's growth over one look, centred on the look's centre.
    virtual void LayoutBottom();

    // Null when there is none.
    mw::graphics::CSurface* GetBottomImage() const { return m_BottomImage; }
    const mw::graphics::RectF& GetBottomRect() const { return m_BottomRect; }
    const mw::misc::anim::CClip& GetBottomClip() const { return m_BottomClip; }

protected:
    // "bottom_image" and "bottom_clip" of the look.
    void LoadBottom(const mw::core::CSettingsGroup& look);
    // The size of one look: a quarter of the strip's width by its height; 0 without looks.
    mw::gui::CSizeF GetLookSize() const;

    // Not owned; null for none.
    mw::graphics::CSurface* m_BottomImage = nullptr;
    // In the button's space.
    mw::graphics::RectF m_BottomRect;
    mw::misc::anim::CClip m_BottomClip;
};

} // namespace game
