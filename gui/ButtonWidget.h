#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/FixedString.h"
#include "graphics/Color.h"
#include "graphics/Sprite.h"
#include "gui/ImageWidget.h"
#include "gui/Widget.h"

namespace mw::core
{
class CClock;
}

namespace mw::gui
{

// The push button: four looks (normal, over, pressed, disabled) cut from
// one image strip and drawn as nine-patches, an optional label as content,
// a cross-fade between looks, content colours per look, sounds on press,
// hover and a press while disabled, an optional pixel-exact hit test, and
// the GUI events "overed", "lost_over" and "pressed" sent to its parent.
// A disabled button (state 3) still hears releases, to play its sound; it
// is not the widget flag 0x2. Factory kind "button_widget".
class CButtonWidget : public CWidget
{
public:
    enum State : int
    {
        kNormal = 0,
        kOver = 1,
        kPressed = 2,
        kDisabled = 3,
    };
    // Moves and releases in the broadcast phase too (and two further pointer bits).
    static constexpr uint32_t kEventMask = 0x8848;

    // The factory's button: no images, no content.
    CButtonWidget();
    // Looks cut from the sprite's surface; the content (may be null) becomes a child.
    CButtonWidget(const graphics::CSprite& sprite, const misc::CCountedRef<CWidget>& content,
                  const core::CFixedString& id, uint32_t layer, uint32_t eventMask);
    ~CButtonWidget() override;

    // The base, then the part between the normal image's corner thirds is
    // raised to the next multiple of the tile steps.
    void SetSize(float width, float height) override;
    // The content's size, at least a quarter of the normal image's width and its height.
    CSizeF GetContentSize() const override;
    bool OnMouseMove(CPoint point, uint32_t modifiers, int phase) override;
    bool OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase) override;
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // The rectangle; with use alpha also a visible pixel of the normal image.
    bool HitTest(CPoint point) const override;
    // The cross-fade of the looks and the content colour.
    void Update() override;

    // ---- added operation
    // Plays the press sound and sends "pressed" to the parent.
    virtual void OnPressed();

    void SetDisabled(bool disabled);
    bool IsDisabled() const { return m_State == kDisabled; }
    // The fade runs from the one look to the other; the clock runs backward.
    void SetState(int from, int to);
    int GetState() const { return m_State; }
    // The content label's text, when the content is a label.
    void SetText(const std::u16string& text);

    // Cuts the four looks from the sprite's surface (nothing without one).
    void BuildStateImages(const graphics::CSprite& sprite);
    const misc::CCountedRef<CImageWidget>& GetStateImage(int state) const { return m_Images[size_t(state & 3)]; }
    const misc::CCountedRef<CWidget>& GetContent() const { return m_Content; }
    core::CClock* GetFadeClock() const { return m_FadeClock; }
    void SetFadeTime(float ms) { m_FadeTime = ms; }
    void SetStatesMask(const char* mask);
    void SetTileSteps(int32_t x, int32_t y) { m_TileStepX = x; m_TileStepY = y; }
    void SetUseAlpha(bool useAlpha) { m_UseAlpha = useAlpha; }
    void SetCursorSwitching(bool enabled) { m_CursorSwitching = enabled; }
    void SetSounds(const core::CFixedString88& press, const core::CFixedString88& over,
                   const core::CFixedString88& disabledPress);
    void SetContentColor(int state, const graphics::CColor& color) { m_ContentColors[size_t(state & 3)] = color; }

protected:
    // Everything LoadFromXml reads but the common widget keys: the look from
    // the template element, the text and "disabled" from the widget's own.
    // Kinds with templates of their own reuse it with their template element.
    void LoadLook(const core::CSettingsGroup& look, const core::CSettingsGroup& element,
                  const core::CSettingsGroup& templates);
    // Sends the GUI event to the parent.
    void Raise(const char* event);
    // The fade clock's direction: +1 forward, -1 backward.
    void SetFadeDirection(int8_t speed);

    int m_State = kNormal;
    // Sound type names; empty plays nothing.
    core::CFixedString88 m_PressSound;
    core::CFixedString88 m_OverSound;
    core::CFixedString88 m_DisabledPressSound;

private:
    void SetContentColorNow(const graphics::CColor& color);

    // Normal, over, pressed, disabled; null until built.
    std::array<misc::CCountedRef<CImageWidget>, 4> m_Images;
    misc::CCountedRef<CWidget> m_Content;
    std::array<graphics::CColor, 4> m_ContentColors{graphics::kColorWhite, graphics::kColorWhite,
                                                    graphics::kColorWhite, graphics::kColorWhite};
    // Milliseconds of clock time; 0: the looks switch at once.
    float m_FadeTime = 0.0f;
    // Owned (the process time manager's root group); elapsed = fade position.
    core::CClock* m_FadeClock = nullptr;
    int m_FadeFrom = kNormal;
    int m_FadeTo = kOver;
    // Which looks the strip holds, in the order n, o, p, d.
    core::CFixedStringN<24> m_StatesMask;
    int32_t m_TileStepX = 0;
    int32_t m_TileStepY = 0;
    bool m_UseAlpha = false;
    bool m_CursorSwitching = true;
};

} // namespace mw::gui
