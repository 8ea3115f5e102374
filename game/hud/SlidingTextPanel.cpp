/*
 * Lays a text out on a background and slides both between a hidden place off the screen edge and a
 * resting place. Layout works out the target position and sizes in units of a screen 1080 high,
 * SetText and SlideAway choose where the slide goes, and Update moves the current position toward
 * the target. Once the panel reaches its hidden place, Update clears the text and the shown state.
 * Render scales everything to pixels and fades only the text.
 */
#include "game/hud/SlidingTextPanel.h"

#include <algorithm>
#include <cmath>

#include "core/Matrix3.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextDraw.h"
#include "graphics/TextureManager.h"

namespace game
{

namespace
{

using mw::graphics::TextFlags;

constexpr float kDesignHeight = 1080.0f;
constexpr float kEpsilon = 0.0001f;
// Centred and wrapped; the panel's text stands on its box's bottom (side 0)
// or hangs from its top (side 1).
constexpr uint32_t kLayoutFlags = TextFlags::TextAlignCenter | TextFlags::TextAlignMiddle | TextFlags::TextWordWrap;
constexpr uint32_t kTopSideFlags = TextFlags::TextAlignCenter | TextFlags::TextWordWrap | TextFlags::TextAlignBottom;
constexpr uint32_t kBottomSideFlags = TextFlags::TextAlignCenter | TextFlags::TextWordWrap | TextFlags::TextAlignTop;

} // namespace

int32_t LaidOutTextHeight(const mw::graphics::CFont* font, std::u16string_view text, int32_t width)
{
    if (!font || text.empty())
        return 0;
    // Measured from the top: the vertical alignment moves every line alike
    // and does not change the height.
    const uint32_t flags = (kLayoutFlags & ~uint32_t(TextFlags::TextAlignMiddle)) | TextFlags::TextAlignTop;
    // The view need not end in a null character, which c_str() guarantees for the copy.
    const std::u16string copy(text);
    int rect[4] = {};
    const mw::graphics::TextBox box{0, 0, width, 0};
    // The character asked for is the last one, at size - 1; the empty check above keeps that index
    // from wrapping round.
    if (!mw::graphics::GetDrawTextRender().GetCharPosition(font, copy.c_str(), box, flags, unsigned(copy.size()),
                                                           unsigned(copy.size() - 1), rect))
        return 0;
    // Top plus height of the last character gives the bottom of the last line, and so the height
    // of the whole text.
    return rect[1] + rect[3];
}

CSlidingTextPanel::CSlidingTextPanel()
{
    m_Fader.Show();
}

void CSlidingTextPanel::SetBackground(const char* textureName)
{
    m_Background = mw::graphics::CTextureManager::GetInstance().GetSurface(textureName);
    Layout();
}

void CMarginedFont::Set(const char* fontName, int32_t marginLeft, int32_t marginRight, int32_t marginTop,
                        int32_t marginBottom)
{
    font = mw::core::CFontManager::GetInstance().FindFont(fontName);
    left = marginLeft;
    right = marginRight;
    top = marginTop;
    bottom = marginBottom;
}

void CSlidingTextPanel::SetFont(const char* fontName, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    m_Font.Set(fontName, left, right, top, bottom);
    Layout();
}

float CSlidingTextPanel::HiddenY() const
{
    // A top panel hides by its full height above the screen. The bottom offset is stored negated,
    // so an offset set to 20 hides a bottom panel at 1080 - 20 = 1060.
    return m_Side == SideTop ? float(-m_Height) : std::trunc(kDesignHeight + m_BottomOffset);
}

void CSlidingTextPanel::SetSide(int32_t side)
{
    // Target and current positions are set together, so no slide starts. The text position uses
    // the top margin, so the font should be set before the side.
    m_Side = side;
    m_Y = int32_t(HiddenY());
    m_TextY = m_Y + m_Font.top;
    m_CurrentY = float(m_Y);
    m_CurrentTextY = float(m_TextY);
}

void CSlidingTextPanel::Layout()
{
    // Leaves the last layout in place when there is nothing to lay out, and keeps the division
    // below away from a scale near zero.
    if (m_Text.Length() == 0 || !m_Background || m_Scale < kEpsilon)
        return;
    // The width is turned from pixels into design units: 960 pixels at scale 0.5 are 1920 units,
    // so a background 800 wide starts at x 560.
    const int32_t screenWidth = int32_t(unsigned(float(m_ScreenWidth) / m_Scale));
    const int32_t backgroundWidth = m_Background->GetWidth();
    const int32_t backgroundHeight = m_Background->GetHeight();
    m_Width = backgroundWidth;
    m_X = (screenWidth - backgroundWidth) / 2;
    m_TextX = m_X + m_Font.left;
    m_TextWidth = backgroundWidth - m_Font.right - m_Font.left + 5;
    m_TextHeight = LaidOutTextHeight(m_Font.font, m_Text.view(), m_TextWidth) + 5;
    const int32_t content = m_TextHeight + m_Font.top + m_Font.bottom;
    m_Height = content;
    // With a background 300 high and content 120 high, a top panel rests at y -180 and shows its
    // lower 120 units; a bottom panel rests at 960 and its lower 180 units lie below the screen.
    if (content < backgroundHeight)
    {
        // Only the lower part of a top panel shows: the background keeps its height.
        m_Height = backgroundHeight;
        // The text box is stretched to fill the background between the margins. A top panel's text
        // is aligned to the bottom of that box, so it still falls in the visible part.
        m_TextHeight = backgroundHeight - m_Font.top - m_Font.bottom;
        m_Y = m_Side == SideTop ? content - backgroundHeight : int32_t(kDesignHeight) - content;
    }
    else
        m_Y = m_Side == SideTop ? 0 : int32_t(kDesignHeight) - content;
    m_TextY = m_Y + m_Font.top;
    // A bottom panel reaches down to the screen's edge while it slides.
    if (m_Side == SideBottom && m_Height < int32_t(kDesignHeight) - int32_t(m_CurrentY))
        m_Height = int32_t(kDesignHeight) - int32_t(m_CurrentY);
}

void CSlidingTextPanel::SetText(std::u16string_view text)
{
    // Read before anything changes, because m_Shown decides both whether the texts cross-fade and
    // whether the panel starts from its hidden place.
    const bool wasShown = m_Shown;
    if (wasShown)
    {
        m_Fader.FadeOut(m_FadeOutMs);
        // The old text has to be saved before AssignN overwrites it, since Render draws it until
        // the fade-out ends.
        m_PreviousText = m_Text;
    }
    else
        m_Fader.Show();
    m_Text.AssignN(text.data(), text.size());
    // Layout sets the resting target again, so a panel that was sliding away turns back from where
    // it is.
    Layout();
    if (!wasShown)
    {
        if (m_Side == SideTop)
        {
            // Uses the height that Layout has just found. The text starts one top margin below the
            // panel's top, as it does at rest, so the two move as one.
            m_CurrentY = float(-m_Height);
            m_CurrentTextY = float(-(m_Font.bottom + m_TextHeight));
        }
        else
        {
            m_CurrentY = kDesignHeight + m_BottomOffset;
            m_CurrentTextY = m_CurrentY + float(m_Font.top);
        }
    }
    m_Shown = true;
    // Measured from the current place, as a longer or shorter text may have moved the target of a
    // panel already shown.
    m_SlideDistance = std::fabs(m_CurrentY - float(m_Y));
}

void CSlidingTextPanel::SlideAway()
{
    if (!m_Shown)
        return;
    // Only the target moves here. The text and the shown state stay until Update brings the panel
    // to the hidden place, so it remains visible on its way out.
    m_Y = int32_t(HiddenY());
    m_TextY = m_Y + m_Font.top;
    m_SlideDistance = std::fabs(m_CurrentY - float(m_Y));
}

void CSlidingTextPanel::Clear()
{
    m_Shown = false;
    m_Text.Clear();
    m_PreviousText.Clear();
}

bool CSlidingTextPanel::IsSliding() const
{
    return std::fabs(m_CurrentY - float(m_Y)) > kEpsilon;
}

void CSlidingTextPanel::Update(uint32_t elapsedMs)
{
    if (m_Fader.IsFading())
    {
        m_Fader.Update(elapsedMs);
        // The end of the fade-out is the moment the texts change over: the fade-in starts at once,
        // and Render picks the new text from then on.
        if (m_Fader.GetState() == CFader::Hidden)
            m_Fader.FadeIn(m_FadeInMs);
    }
    if (!IsSliding())
        return;
    const float ms = float(elapsedMs);
    const float remaining = std::fabs(m_CurrentY - float(m_Y));
    // A slide that starts where it ends (distance 0) moves at the least speed.
    const float eased = m_SlideDistance > 0.0f
                            ? std::sin(remaining / m_SlideDistance) * (m_SlideDistance / m_SpeedDivisor) * ms
                            : 0.0f;
    // For a slide of 200 with divisor 200, the eased speed starts at sin(1), about 0.84 per ms,
    // and is held to 0.3. With 40 left it is about 0.2, and near the end the minimum of 0.1 keeps
    // the panel from creeping.
    const float step = std::clamp(eased, m_MinSpeed * ms, m_MaxSpeed * ms);
    const float target = float(m_Y);
    if (target > m_CurrentY)
    {
        m_CurrentY += step;
        m_CurrentTextY += step;
        // A step past the target is cut back to it, and the text snaps to its own target, which
        // removes any rounding drift between the two.
        if (m_CurrentY >= target)
        {
            m_CurrentY = target;
            m_CurrentTextY = float(m_TextY);
        }
        // True only at the hidden place, not at rest: with a stored offset of -20, y 1060 gives
        // 1080 - 1060 - 20 = 0.
        if (m_Side == SideBottom && kDesignHeight - m_CurrentY + m_BottomOffset < kEpsilon)
            Clear();
    }
    else
    {
        m_CurrentY -= step;
        m_CurrentTextY -= step;
        if (m_CurrentY <= target)
        {
            m_CurrentY = target;
            m_CurrentTextY = float(m_TextY);
        }
        // A top panel is gone when it lies its full height above the edge. A resting one partly
        // above the edge, such as y -180 with height 300, gives 120 and is kept.
        if (m_Side == SideTop && float(m_Height) + m_CurrentY < kEpsilon)
            Clear();
    }
}

void CSlidingTextPanel::Render(mw::graphics::CRenderer& renderer)
{
    // Without a font the background is not drawn either.
    if (!m_Font.font || !(m_Shown || m_AlwaysDraw))
        return;
    renderer.PushTransform();
    renderer.MultiplyTransform(mw::core::MakeScaleMatrix(m_Scale, m_Scale));
    const mw::graphics::RectF panel = GetRect();
    if (m_NinePatch)
        mw::graphics::DrawNinePatchFrame(renderer, m_Background, panel, 0, mw::graphics::kColorWhite);
    else
        mw::graphics::DrawSurfaceFrame(renderer, m_Background, panel, 0, mw::graphics::kColorWhite);
    // The alpha is pushed after the background is drawn, so the panel stays solid while its text
    // changes.
    const bool fading = m_Fader.IsFading();
    if (fading)
    {
        renderer.PushColor();
        renderer.SetColor({255, 255, 255, uint8_t(m_Fader.GetAlpha())});
    }
    const Text& shown = m_Fader.GetState() == CFader::FadingOut ? m_PreviousText : m_Text;
    const mw::graphics::TextBox box{m_TextX, int32_t(m_CurrentTextY), m_TextWidth, m_TextHeight};
    mw::graphics::DrawText(renderer, m_Font.font, shown.c_str(), box, m_Side == SideTop ? kTopSideFlags : kBottomSideFlags,
                           unsigned(shown.Length()));
    if (fading)
        renderer.PopColor();
    renderer.PopTransform();
}

void CSlidingTextPanel::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    Layout();
    // The panel jumps to the new target instead of sliding there across a changed screen.
    m_CurrentY = float(m_Y);
    m_CurrentTextY = float(m_TextY);
}

bool CSlidingTextPanel::HitTest(mw::core::CPointF point) const
{
    if (m_Scale < kEpsilon)
        return false;
    const float x = point.x / m_Scale;
    const float y = point.y / m_Scale;
    // The left and top edges count as inside, the right and bottom ones do not. The test goes by
    // the current place, so it follows a slide.
    return float(m_X) <= x && x < float(m_X + m_Width) && m_CurrentY <= y && y < m_CurrentY + float(m_Height);
}

mw::graphics::RectF CSlidingTextPanel::GetRect() const
{
    return {float(m_X), m_CurrentY, float(m_Width), float(m_Height)};
}

mw::graphics::RectF CSlidingTextPanel::GetTextRect() const
{
    return {float(m_TextX), float(m_TextY), float(m_TextWidth), float(m_TextHeight)};
}

} // namespace game
