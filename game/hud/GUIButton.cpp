/*
 * Lays out, draws and handles a push button made of a backdrop, a clip, a strip of state pictures
 * and a caption. The setters store their part and call Relayout, which sizes everything from the
 * strip frame and the caption and so does nothing until both a strip and a font are there. Resize
 * supplies the screen scale that drawing needs. OnMouseMove and OnClick set the state, and Render
 * uses it to pick the strip frame and the text colour.
 */
#include "game/hud/GUIButton.h"

#include <algorithm>

#include "core/FixedString.h"
#include "core/Matrix3.h"
#include "core/StringTable.h"
#include "game/hud/DrawingHelpers.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextDraw.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/CursorManager.h"

namespace game
{
namespace
{

constexpr const char* kDefaultStrip = "windows_button_menu";
constexpr const char* kDefaultBackdrop = "windows_button_menu_back";
constexpr const char* kDefaultClip = "main_menu_button";
// Centred across and down.
constexpr uint32_t kCentredText = 0x40 | 0x200;
constexpr int32_t kHandCursor = 101;

void SetSize(CSelfScalingGUIRect& rect, float width, float height)
{
    rect.GetLogical().width = width;
    rect.GetLogical().height = height;
    rect.SetSizeKnown();
    rect.Recompute();
}

} // namespace

CGUIButton::CGUIButton()
{
    const bool defaultStrip = mw::graphics::CTextureManager::GetInstance().GetSurface(kDefaultStrip) != nullptr;
    SetBackground(kDefaultStrip);
    SetBackdrop(kDefaultBackdrop);
    SetClip(kDefaultClip);
    // White is the fallback; the tinted colours apply only when the default strip exists.
    std::fill(std::begin(m_TextColors), std::end(m_TextColors), mw::graphics::kColorWhite);
    if (defaultStrip)
    {
        m_TextColors[Normal] = {255, 250, 190, 255};
        m_TextColors[Over] = {255, 250, 255, 255};
        m_TextColors[Pressed] = {200, 145, 50, 255};
    }
}

CGUIButton::~CGUIButton() = default;

void CGUIButton::SetBackground(const char* textureName)
{
    m_Strip = mw::graphics::CTextureManager::GetInstance().GetSurface(textureName);
    if (m_Strip)
    {
        // The whole texture when the surface declares no rectangle.
        mw::graphics::FrameRect uv = m_Strip->GetFirstFrameRect();
        // The rectangle is in fractions of the texture, so 0 to 1 covers all of it.
        if (m_Strip->GetFrameCount() == 0)
            uv = {0.0f, 0.0f, 1.0f, 1.0f};
        // Those fractions are turned into pixels with the texture's size, which can differ from
        // the surface's; the surface's size stands in when there is no texture.
        const mw::graphics::CTexture* texture = m_Strip->GetTexture();
        const float w = texture ? float(texture->GetWidth()) : float(m_Strip->GetWidth());
        const float h = texture ? float(texture->GetHeight()) : float(m_Strip->GetHeight());
        // The states lie side by side, each a quarter of the rectangle wide. A rectangle 400 wide
        // starting at 8 gives frames of 100, so a state numbered 2 starts at 8 + 200 = 208.
        const auto frameW = int16_t((uv.Right - uv.Left) * w * 0.25f);
        const auto frameH = int16_t((uv.Bottom - uv.Top) * h);
        const auto top = int16_t(uv.Top * h);
        const auto left = int16_t(uv.Left * w);
        for (int state = Normal; state <= Pressed; ++state)
        {
            m_Frames[state][0] = int16_t(left + state * frameW);
            m_Frames[state][1] = top;
            m_Frames[state][2] = frameW;
            m_Frames[state][3] = frameH;
        }
    }
    Relayout();
}

void CGUIButton::SetBackdrop(const char* textureName)
{
    m_Backdrop = mw::graphics::CTextureManager::GetInstance().GetSurface(textureName);
    Relayout();
}

void CGUIButton::SetClip(const char* clipName)
{
    mw::core::CFixedString88 name(clipName);
    name.UpdateHash();
    m_Clip.Load(name, true);
    Relayout();
}

void CGUIButton::SetText(const char* fontName, int32_t stringId, float left, float right, float top, float bottom)
{
    m_Margins[0] = left;
    m_Margins[1] = right;
    m_Margins[2] = top;
    m_Margins[3] = bottom;
    m_Font = mw::core::CFontManager::GetInstance().FindFont(fontName);
    const char16_t* text = mw::core::CStringTable::GetInstance().GetString(stringId);
    // An unknown string leaves an empty caption, and the button then keeps at least its frame
    // size.
    m_Caption = text ? text : u"";
    Relayout();
}

void CGUIButton::SetPosition(mw::core::CPointF point)
{
    for (CSelfScalingGUIRect* rect : {&m_ButtonRect, &m_BackdropRect, &m_CaptionRect, &m_ClipRect})
    {
        rect->SetRelativePosition(point);
        rect->SetPositionKnown();
        rect->Recompute();
    }
    // The loop put the caption on the button's own point; this moves it back to the middle of the
    // area inside the margins.
    Relayout();
}

void CGUIButton::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_ScreenScale = scale;
    for (CSelfScalingGUIRect* rect : {&m_ButtonRect, &m_BackdropRect, &m_CaptionRect, &m_ClipRect})
        rect->SetScreen(width, height, scale);
    Relayout();
}

void CGUIButton::Relayout()
{
    if (!m_Strip || !m_Font)
        return;
    const float frameW = float(m_Frames[Normal][2]);
    const float frameH = float(m_Frames[Normal][3]);
    const float textW = float(m_Font->GetTextWidth(m_Caption));
    const float textH = float(m_Font->GetPixHeight());
    // The button grows with its text but never gets smaller than the strip frame. With a frame 100
    // wide and margins of 10 and 10, a text of 120 gives 140, while a text of 50 gives 70 and the
    // width stays 100.
    const float buttonW = std::max(frameW, float(int32_t(textW + m_Margins[0] + m_Margins[1])));
    const float buttonH = std::max(frameH, float(int32_t(textH + m_Margins[2] + m_Margins[3])));
    // Has to come before the caption is placed, which reads this rectangle's recomputed edges. For
    // a button 140 wide over a frame of 100, a backdrop of 120 becomes 140 - (100 - 120) = 160,
    // still 20 wider.
    SetSize(m_ButtonRect, buttonW, buttonH);
    // The backdrop and the clip keep the margins they have to the strip frame.
    if (m_Backdrop)
        SetSize(m_BackdropRect, buttonW - (frameW - float(m_Backdrop->GetWidth())),
                buttonH - (frameH - float(m_Backdrop->GetHeight())));
    const mw::graphics::RectF& clipTemplate = m_Clip.GetTemplateRect();
    SetSize(m_ClipRect, buttonW - (frameW - clipTemplate.Width), buttonH - (frameH - clipTemplate.Height));
    // The drawn centre is in screen pixels; dividing by the scale undoes what Render's scale
    // matrix will apply again.
    if (m_ScreenScale > 0.0f)
        m_Clip.SetPosition(m_ClipRect.GetDrawn().centre * (1.0f / m_ScreenScale));
    const CScreenPlacement& clipLogical = m_ClipRect.GetLogical();
    m_Clip.SetSize({clipLogical.width * clipLogical.scaleX, clipLogical.height * clipLogical.scaleY});

    const CScreenPlacement& button = m_ButtonRect.GetLogical();
    const float innerW = button.rectWidth - (m_Margins[0] + m_Margins[1]);
    const float innerH = button.rectHeight - (m_Margins[2] + m_Margins[3]);
    // The centre of the area inside the margins, which unequal margins shift. With left 500, width
    // 140 and margins 10 and 30, the inner width is 100 and the centre 500 + 10 + 50 = 560, not
    // 570.
    m_CaptionRect.SetPosition({button.left + m_Margins[0] + innerW / 2.0f, button.top + m_Margins[2] + innerH / 2.0f});
    m_CaptionRect.SetPositionKnown();
    m_CaptionRect.Recompute();
    SetSize(m_CaptionRect, innerW, innerH);
}

// Screen pixels back to units before scaling: a left edge of 300 at scale 1.5 becomes 200. The
// scale must not be 0, which Render checks before calling.
mw::graphics::RectF CGUIButton::Unscaled(const CSelfScalingGUIRect& rect) const
{
    const CScreenPlacement& drawn = rect.GetDrawn();
    return {drawn.left / m_ScreenScale, drawn.top / m_ScreenScale, drawn.rectWidth / m_ScreenScale,
            drawn.rectHeight / m_ScreenScale};
}

void CGUIButton::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Strip || !m_Backdrop || m_ScreenScale <= 0.0f)
        return;
    renderer.PushTransform();
    renderer.MultiplyTransform(mw::core::MakeScaleMatrix(m_ScreenScale, m_ScreenScale));
    // Drawn from back to front: backdrop, clip, strip frame, caption.
    mw::graphics::DrawNinePatchFrame(renderer, m_Backdrop, Unscaled(m_BackdropRect), 0, mw::graphics::kColorWhite);
    m_Clip.Render(renderer);
    const int16_t* frame = m_Frames[m_State];
    mw::graphics::DrawNinePatchPart(renderer, m_Strip, Unscaled(m_ButtonRect), frame[0], frame[1], frame[2], frame[3],
                                    mw::graphics::kColorWhite);
    if (m_Font)
    {
        renderer.PushColor();
        renderer.SetColor(m_TextColors[m_State]);
        const mw::graphics::RectF r = Unscaled(m_CaptionRect);
        const mw::graphics::TextBox box{int32_t(r.X), int32_t(r.Y), int32_t(r.Width), int32_t(r.Height)};
        mw::graphics::DrawTextString(renderer, m_Font, m_Caption, box, kCentredText, &m_TextColors[m_State]);
        renderer.PopColor();
    }
    renderer.PopTransform();
}

bool CGUIButton::HitTest(int32_t x, int32_t y) const
{
    // Tests the button's own rectangle in screen pixels; a backdrop reaching beyond it does not
    // react.
    return m_ButtonRect.GetDrawn().Contains(x, y);
}

bool CGUIButton::OnClick(int32_t x, int32_t y)
{
    if (!HitTest(x, y))
        return false;
    PlayHudSound("button_press");
    m_State = Pressed;
    // The callback runs last, with the state already set, and no member is touched after it.
    // Pressed then lasts until the next OnMouseMove, which sets Over or Normal.
    if (m_Callback)
        m_Callback();
    return true;
}

bool CGUIButton::OnMouseMove(int32_t x, int32_t y)
{
    if (!HitTest(x, y))
    {
        m_State = Normal;
        return false;
    }
    // Compared before the state is set, so the sound plays on entering the button and not on every
    // move across it. The first move after a press plays it again.
    if (m_State != Over)
        PlayHudSound("button_over");
    m_State = Over;
    mw::gui::CCursorManager::GetInstance().SetCursor(kHandCursor);
    return true;
}

} // namespace game
