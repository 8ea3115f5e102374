/*
 * Shows a text for a limited time in a bubble whose arrow stands at a point of the top scene. Show
 * stores the text and anchor, sets the duration and calls Layout, which maps the anchor to the
 * screen and builds the arrow, text and bubble rectangles from it in that order. Update counts the
 * age and hides the bubble when its time is over. The arrow rectangle is in pixels and the other
 * two are in design units, so Render and HitTest have to convert between them.
 */
#include "game/hud/SpeechBubble.h"

#include <algorithm>
#include <cmath>

#include "core/Matrix3.h"
#include "game/hud/SlidingTextPanel.h"
#include "game/shell/SceneViewManager.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextDraw.h"
#include "graphics/TextureManager.h"
#include "qe/SceneView.h"

namespace game
{

namespace
{

constexpr float kMinScale = 0.0001f;
// Centred both ways, wrapped.
constexpr uint32_t kTextFlags = mw::graphics::TextAlignCenter | mw::graphics::TextAlignMiddle |
                                mw::graphics::TextWordWrap;
// How far the text's top stands above the arrow, in design units.
constexpr int32_t kRaise = 115;
// How far the text reaches past the arrow's point.
constexpr int32_t kArrowOverlap = 7;

// A mapped anchor in whole pixels; an anchor far off the scene (script
// numbers are not bounded) is held within a billion so that the rectangles
// built from it stay in range.
int32_t ToPixel(float value)
{
    // Only a NaN differs from itself. It is caught first because clamp would let it through and
    // converting it to an integer is undefined.
    if (!(value == value))
        return 0;
    return int32_t(std::clamp(value, -1e9f, 1e9f));
}

} // namespace

void CSpeechBubble::Init(CSceneViewManager* manager)
{
    m_Manager = manager;
}

void CSpeechBubble::SetSurfaces(const char* bodyName, const char* arrowName)
{
    mw::graphics::CTextureManager& textures = mw::graphics::CTextureManager::GetInstance();
    m_Body = textures.GetSurface(bodyName);
    m_Arrow = textures.GetSurface(arrowName);
}

void CSpeechBubble::SetFont(const char* fontName, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    m_Font.Set(fontName, left, right, top, bottom);
}

void CSpeechBubble::Show(std::u16string_view text, int32_t anchorX, int32_t anchorY, int32_t direction,
                         int32_t minimumMs)
{
    m_Text.AssignN(text.data(), text.size());
    m_AnchorX = anchorX;
    m_AnchorY = anchorY;
    m_Direction = direction;
    m_Age = 0;
    // Counts the stored text, after any cut to the capacity. Thirty characters give 1500 ms, so a
    // minimum of 2000 wins and one of 1000 does not.
    m_DurationMs = std::max(kMsPerCharacter * int32_t(m_Text.Length()), minimumMs);
    Layout();
}

void CSpeechBubble::Hide()
{
    m_Text.Clear();
    // An age of -1 marks the bubble as not shown, while the empty text stops it from being drawn
    // or hit.
    m_Age = -1;
    m_DurationMs = 0;
}

void CSpeechBubble::Update(uint32_t elapsedMs)
{
    // With a duration of 1500, an age of 1490 plus 16 ms gives 1506 and the bubble stays for that
    // frame; the next call hides it. Calls with no bubble shown just repeat Hide, which changes
    // nothing.
    if (m_Age >= 0 && m_Age < m_DurationMs)
        m_Age += int32_t(elapsedMs);
    else
        Hide();
}

void CSpeechBubble::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    Layout();
}

void CSpeechBubble::Layout()
{
    if (!m_Body || !m_Arrow || !m_Manager || m_Scale < kMinScale)
        return;
    const float s = m_Scale;
    // The anchor is mapped only when Layout runs, so the bubble keeps its screen place until the
    // next Show or Resize even if the view moves.
    const mw::core::CPointF p = m_Manager->GetTopView().SceneToScreen(float(m_AnchorX), float(m_AnchorY));
    const int32_t px = ToPixel(p.x);
    const int32_t py = ToPixel(p.y);
    const float arrowWidth = float(m_Arrow->GetWidth());
    const float arrowHeight = float(m_Arrow->GetHeight());
    // For direction 0 the arrow ends at the anchor, so its scaled width is taken off; otherwise it
    // starts there.
    m_ArrowRect = {int32_t(float(px) - (m_Direction == 0 ? arrowWidth * s : 0.0f)), py, int32_t(arrowWidth * s),
                   int32_t(arrowHeight * s)};

    const int32_t textWidth = m_Body->GetWidth() - m_Font.left - m_Font.right;
    const int32_t laidOut = LaidOutTextHeight(m_Font.font, m_Text.view(), textWidth);
    m_TextRect.width = textWidth;
    // A short text still gets the body's inner height, so the bubble is never lower than its
    // artwork; a long one makes it grow.
    m_TextRect.height = std::max(laidOut, m_Body->GetHeight() - m_Font.top - m_Font.bottom);
    // At scale 1, with anchor x 800, an arrow 40 wide and a text 300 wide, direction 0 puts the
    // arrow at 760 and the text from 467 to 767, 7 past the arrow's left edge. Direction 1 puts
    // the arrow at 800 and the text at 833, 7 before its right edge.
    const int32_t c = m_Direction == 0 ? textWidth - kArrowOverlap : kArrowOverlap - int32_t(arrowWidth);
    m_TextRect.x = int32_t(float(m_ArrowRect.x) / s) - c;
    m_TextRect.y = int32_t(float(m_ArrowRect.y) / s) - m_ArrowRect.height - kRaise;
    // The bubble is the text rectangle widened by the margins, so the text rectangle must be
    // complete first.
    m_BubbleRect = {m_TextRect.x - m_Font.left, m_TextRect.y - m_Font.top,
                    m_Font.left + m_Font.right + textWidth, m_Font.top + m_Font.bottom + m_TextRect.height};
}

void CSpeechBubble::Render(mw::graphics::CRenderer& renderer)
{
    if (m_Text.Length() == 0 || m_Scale < kMinScale)
        return;
    const float s = m_Scale;
    renderer.PushTransform();
    renderer.MultiplyTransform(mw::core::MakeScaleMatrix(s, s));
    mw::graphics::DrawNinePatchFrame(renderer, m_Body,
                                     {float(m_BubbleRect.x), float(m_BubbleRect.y), float(m_BubbleRect.width),
                                      float(m_BubbleRect.height)},
                                     0, mw::graphics::kColorWhite);
    // The arrow is drawn flipped about its point, so that it rises from the
    // anchor to the bubble; direction 1 mirrors it toward the right too.
    const float ax = float(m_ArrowRect.x) / s;
    const float ay = float(m_ArrowRect.y) / s;
    const float aw = float(m_ArrowRect.width) / s;
    const float ah = float(m_ArrowRect.height) / s;
    // For the right side the rectangle is given left of the anchor, from ax - aw to ax, and the
    // mirroring about ax turns it into ax to ax + aw. The vertical flip likewise moves it from
    // below ay to above it.
    const bool right = m_Direction == 1;
    renderer.PushTransform();
    renderer.MultiplyTransform(mw::core::MakeScaleMatrixAround(right ? -1.0f : 1.0f, -1.0f, ax, ay));
    mw::graphics::DrawSurfaceFrame(renderer, m_Arrow, {right ? ax - aw : ax, ay, aw, ah}, 0,
                                   mw::graphics::kColorWhite);
    renderer.PopTransform();
    const mw::graphics::TextBox box{m_TextRect.x, m_TextRect.y, m_TextRect.width, m_TextRect.height};
    mw::graphics::DrawText(renderer, m_Font.font, m_Text.c_str(), box, kTextFlags, unsigned(m_Text.Length()));
    renderer.PopTransform();
}

bool CSpeechBubble::HitTest(mw::core::CPointF point) const
{
    // The bubble is placed in design units: the screen point is taken there.
    if (m_Text.Length() == 0 || m_Scale < kMinScale)
        return false;
    // Only the bubble's body counts; a point on the arrow outside it is not a hit.
    return m_BubbleRect.Contains(int32_t(point.x / m_Scale), int32_t(point.y / m_Scale));
}

} // namespace game
