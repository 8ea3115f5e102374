#pragma once

#include <functional>
#include <string>

#include "anim/Clip.h"
#include "game/hud/GUIButtonBase.h"
#include "game/hud/SelfScalingGUIRect.h"
#include "graphics/Color.h"

namespace mw::graphics
{
class CFont;
class CSurface;
} // namespace mw::graphics

namespace game
{

// A HUD text button: the state's frame of a three-state strip (normal,
// over, pressed: the first three quarter-width frames of one texture) as a
// nine-patch over a nine-patch backdrop, a clip between them and a caption
// on top, in four GUI placements. It is laid out only once it has both its
// strip and a caption font. A click presses it until the next mouse move.
class CGUIButton : public CGUIButtonBase
{
public:
    enum EState : int32_t
    {
        Normal = 0,
        Over = 1,
        Pressed = 2,
    };

    // The default strip, backdrop and clip; the gold text colours when the
    // default strip exists, else white.
    CGUIButton();
    ~CGUIButton();

    void Render(mw::graphics::CRenderer& renderer) override;
    // Nothing: the owner advances the clip with UpdateClip.
    void Update(uint32_t elapsedMs) override { (void)elapsedMs; }
    void Resize(int32_t width, int32_t height, float scale) override;
    // Inside: "button_press", pressed, the callback; true.
    bool OnClick(int32_t x, int32_t y) override;
    // Inside: "button_over" when entering (or after a click), over, the hand
    // cursor; true. Outside: normal; false.
    bool OnMouseMove(int32_t x, int32_t y) override;
    bool HitTest(int32_t x, int32_t y) const override;

    // The strip of that name; its state frames are taken when it exists.
    void SetBackground(const char* textureName);
    void SetBackdrop(const char* textureName);
    void SetClip(const char* clipName);
    // Margins in design units around the caption: left, right, top, bottom.
    void SetText(const char* fontName, int32_t stringId, float left, float right, float top, float bottom);
    // Relative to the design centre.
    void SetPosition(mw::core::CPointF point);
    void UpdateClip() { m_Clip.Update(); }
    void SetCallback(std::function<void()> callback) { m_Callback = std::move(callback); }

    EState GetState() const { return m_State; }
    const std::u16string& GetCaption() const { return m_Caption; }
    // Texture pixels of the strip: left, top, width, height.
    const int16_t* GetStateFrame(EState state) const { return m_Frames[state]; }
    const mw::graphics::CColor& GetTextColor(EState state) const { return m_TextColors[state]; }
    const CSelfScalingGUIRect& GetButtonRect() const { return m_ButtonRect; }
    const CSelfScalingGUIRect& GetCaptionRect() const { return m_CaptionRect; }
    mw::misc::anim::CClip& GetClip() { return m_Clip; }

protected:
    // The placements from the strip frame, the caption and the margins;
    // only with both a strip and a font.
    void Relayout();
    // The rectangle's drawn placement divided by the screen scale.
    mw::graphics::RectF Unscaled(const CSelfScalingGUIRect& rect) const;

    EState m_State = Normal;
    std::function<void()> m_Callback;
    // Not owned; null when not declared.
    mw::graphics::CSurface* m_Strip = nullptr;
    mw::graphics::CSurface* m_Backdrop = nullptr;
    mw::misc::anim::CClip m_Clip;
    // By state: left, top, width, height in texture pixels.
    int16_t m_Frames[3][4] = {};
    mw::graphics::CColor m_TextColors[3];
    // Not owned; null until a font is found.
    mw::graphics::CFont* m_Font = nullptr;
    std::u16string m_Caption;
    // Design units: left, right, top, bottom.
    float m_Margins[4] = {};
    CSelfScalingGUIRect m_ButtonRect;
    CSelfScalingGUIRect m_BackdropRect;
    CSelfScalingGUIRect m_CaptionRect;
    CSelfScalingGUIRect m_ClipRect;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_ScreenScale = 1.0f;
};

} // namespace game
