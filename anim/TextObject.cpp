/*
 * Keeps a text's measured box and the quad it is drawn on in proportion. A new text or font is
 * measured, SetBounds stretches the quad and the keypoints' quads by the ratio of new to old box,
 * and Render maps the box onto the quad with one matrix. The text flags decide which edge stays in
 * place while a quad changes size, so they must be set before anything is measured.
 */
#include "anim/TextObject.h"

#include <algorithm>
#include <cmath>

#include "anim/PathSpline.h"
#include "core/Geometry.h"
#include "core/Matrix3.h"
#include "core/StringTable.h"
#include "graphics/FontManager.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextDraw.h"
#include "graphics/TextRender.h"
#include "graphics/TextureManager.h"

namespace mw::misc::anim
{

namespace
{

// Bits of the text flags that anchor a resize, three for x and three for y. On each axis
// AnchorAxis obeys the first one set, in the order keep low, grow, keep high; with none set that
// axis keeps its size.
constexpr uint32_t kKeepLeft = 0x40;
constexpr uint32_t kGrowSides = 0x80;
constexpr uint32_t kKeepRight = 0x100;
constexpr uint32_t kKeepTop = 0x200;
constexpr uint32_t kGrowUpDown = 0x400;
constexpr uint32_t kKeepBottom = 0x800;

// The text renderer every text object measures with.
graphics::CTextRender& MeasuringRender()
{
    static graphics::CTextRender render;
    return render;
}

// Whole units, halves away from zero.
int32_t Round(float v)
{
    return int32_t(std::lround(v));
}

graphics::TextureRect SourceRect(const graphics::CSurface& surface)
{
    return surface.GetFrameCount() == 0 ? graphics::TextureRect{}
                                        : graphics::ToTextureRect(surface.GetFirstFrameRect());
}

// One axis of the anchoring: the corners low[0..1] form the edge at the
// axis's low end, high[0..1] the other; the quad takes the new size along it.
void AnchorAxis(core::CPointF quad[4], float core::CPointF::*axis, const int (&low)[2], const int (&high)[2],
                float size, uint32_t textFlags, uint32_t keepLow, uint32_t grow, uint32_t keepHigh)
{
    // Corner 0 lies at the low end of both axes and corner 2 at the high end. For an edge pair at
    // 10 and 30 and a new size of 40, keeping the low end gives 10 to 50, growing gives 0 to 40,
    // and keeping the high end gives -10 to 30.
    auto at = [&](int i) -> float& { return quad[i].*axis; };
    auto setEdge = [&](const int (&edge)[2], float value) { at(edge[0]) = at(edge[1]) = value; };
    if (textFlags & keepLow)
        setEdge(high, at(0) + size);
    else if (textFlags & grow)
    {
        const float d = (size - (at(2) - at(0))) / 2.0f;
        const float lowValue = at(0) - d;
        const float highValue = at(high[0]) + d;
        setEdge(low, lowValue);
        setEdge(high, highValue);
    }
    else if (textFlags & keepHigh)
        setEdge(low, at(high[0]) - size);
}

} // namespace

// Resizes a quad by fx and fy and moves the position with it, so that the position keeps its
// relative place inside the quad. Unturned, with position x = 100, corners from -10 to 10, fx = 2
// and the left kept, the corners first become -10 to 30, the position moves to 110, and the
// corners end at -20 to 20: the left edge is at 90 before and after.
void AnchorQuad(core::CPointF quad[4], core::CPointF& position, float rotation, float fx, float fy,
                uint32_t textFlags)
{
    core::COrientedRect old;
    old.m_Position = position;
    for (int i = 0; i < 4; ++i)
        old.m_Corners[i] = quad[i];
    old.m_Angle = rotation;
    // Where the position lies in the old quad, as a fraction of its sides.
    const core::CPointF uv = MapPointToUnitSquare(old, position);

    AnchorAxis(quad, &core::CPointF::x, {0, 3}, {1, 2}, fx * (quad[2].x - quad[0].x), textFlags, kKeepLeft,
               kGrowSides, kKeepRight);
    AnchorAxis(quad, &core::CPointF::y, {0, 1}, {2, 3}, fy * (quad[2].y - quad[0].y), textFlags, kKeepTop,
               kGrowUpDown, kKeepBottom);

    core::COrientedRect resized = old;
    for (int i = 0; i < 4; ++i)
        resized.m_Corners[i] = quad[i];
    core::CPointF corners[4];
    resized.GetCorners(corners);
    core::CPointF moved;
    core::MapUnitSquareToQuad(moved, corners, uv);
    // The corners are relative to the position, so they take the opposite of its move.
    const core::CPointF shift = position - moved;
    for (int i = 0; i < 4; ++i)
        quad[i] = quad[i] + shift;
    position = moved;
}

uint32_t CTextObject::RenderFlags(uint32_t textFlags)
{
    // The low six bits move up by five and bit 12 moves to bit 3, so 0x1001 becomes 0x28. The
    // anchoring bits are dropped, as they matter only to the quad.
    return ((textFlags & 0x3F) << 5) | ((textFlags >> 9) & 8);
}

void CTextObject::SetQuad(const core::CPointF points[4])
{
    for (int i = 0; i < 4; ++i)
        m_Quad[i] = points[i];
}

void CTextObject::GetQuad(core::CPointF out[4]) const
{
    for (int i = 0; i < 4; ++i)
        out[i] = m_Quad[i];
}

void CTextObject::ResetQuad()
{
    // Factors that bring the quad to the box's own size: a quad 50 wide for a box of 100 gets 2.
    // They take effect only on an axis with an anchoring flag.
    const float w = m_Quad[2].x - m_Quad[0].x;
    const float h = m_Quad[2].y - m_Quad[0].y;
    // A quad side of no length has nothing to scale from.
    const float fx = std::fabs(w) > 0.001f ? m_Bounds.Width / w : 1.0f;
    const float fy = std::fabs(h) > 0.001f ? m_Bounds.Height / h : 1.0f;
    AnchorQuad(m_Quad, m_Position, m_Rotation, fx, fy, m_TextFlags);
}

void CTextObject::SetBounds(const graphics::RectF& rect, bool rescale)
{
    // The quad keeps its scale relative to the box: drawn 50 wide for a box of 100, it becomes 100
    // wide for a box of 200 if the x axis is anchored. An old box with almost no width or height
    // gives no ratio, so only the new rectangle is stored.
    if (rescale && std::fabs(m_Bounds.Width) > 0.001f && std::fabs(m_Bounds.Height) > 0.001f)
    {
        const float fx = rect.Width / m_Bounds.Width;
        const float fy = rect.Height / m_Bounds.Height;
        AnchorQuad(m_Quad, m_Position, m_Rotation, fx, fy, m_TextFlags);
        Keypoint* keypoints = MakeKeypointsOwned();
        for (unsigned i = 0; keypoints && i < GetKeypointCount(); ++i)
        {
            // Each keypoint has its own quad, position and rotation, so it is anchored separately
            // with the same factors.
            Keypoint& k = keypoints[i];
            core::CPointF position{k.X, k.Y};
            AnchorQuad(k.Quad, position, k.Rotation, fx, fy, m_TextFlags);
            k.X = position.x;
            k.Y = position.y;
        }
    }
    // Stored last, since the factors need the old size.
    m_Bounds = rect;
}

void CTextObject::Measure()
{
    // SetText and SetFont both end here, so they may come in either order; the one that completes
    // the pair does the measuring.
    if (!m_Font)
        return;
    const graphics::TextBox box{Round(m_Bounds.X), Round(m_Bounds.Y), Round(m_Bounds.Width), Round(m_Bounds.Height)};
    const uint32_t flags = RenderFlags(m_TextFlags);
    const unsigned length = unsigned(m_Display.size());
    int32_t width = box.width;
    int32_t height = 0;
    if (m_TextFlags & kFlagWrap)
    {
        // An empty text has no last character to measure: it is no higher than the box.
        int rect[4] = {};
        // Wrapped text keeps the box's width and grows in height to the bottom of its last
        // character: top 40 plus height 20 gives 60.
        if (length > 0 && MeasuringRender().GetCharPosition(m_Font, m_Display.c_str(), box, flags, length,
                                                            length - 1, rect))
            height = rect[1] + rect[3];
    }
    else
    {
        int measuredWidth = 0;
        int measuredHeight = 0;
        if (length > 0 && MeasuringRender().GetTextSize(m_Font, m_Display.c_str(), box, flags, length, measuredWidth,
                                                        measuredHeight))
        {
            width = std::max(measuredWidth, box.width);
            height = measuredHeight;
        }
    }
    // The box does not shrink to a smaller text: unwrapped, a 100 x 20 box with a text of 140 x 18
    // becomes 140 x 20.
    height = std::max(height, box.height);
    SetBounds({0.0f, 0.0f, float(width), float(height)}, true);
}

void CTextObject::SetText(const std::string& text)
{
    m_Text = text;
    // The text as given is kept beside its expanded form; measuring and drawing use the expanded
    // one.
    m_Display = core::CStringTable::GetInstance().ExpandNarrow(text);
    Measure();
}

void CTextObject::SetWideText(const std::u16string& text)
{
    // There is no narrow source for a wide text, so the old one is not left behind.
    m_Text.clear();
    m_Display = core::CStringTable::GetInstance().Expand(text);
    Measure();
}

void CTextObject::SetFont(const graphics::CFont* font)
{
    m_Font = font;
    Measure();
}

void CTextObject::LoadFromTemplate(const ObjectTemplate& objectTemplate, LoadPathHelper& pathFinder)
{
    if (objectTemplate.Type != ObjectText)
    {
        CClipObject::LoadFromTemplate(objectTemplate, pathFinder);
        return;
    }
    const TextKindData& kind = objectTemplate.Text();
    // A name without a font leaves the current font in place.
    if (const graphics::CFont* font = core::CFontManager::GetInstance().FindFont(kind.Font.c_str()))
        m_Font = font;
    m_TextFlags = kind.TextFlags;
    SetBounds({kind.Bounds[0], kind.Bounds[1], kind.Bounds[2], kind.Bounds[3]}, true);
    m_Background = graphics::CTextureManager::GetInstance().GetSurface(kind.Background.Get());
    m_BackgroundColor = kind.BackgroundColor;
    for (int i = 0; i < 4; ++i)
        m_Insets[i] = kind.Insets[i];
    // The text is set after the base has loaded the pose, so that measuring stretches the loaded
    // quad.
    CClipObject::LoadFromTemplate(objectTemplate, pathFinder);
    const core::CFixedString& text = kind.Text();
    SetText(std::string(static_cast<const char*>(text.RawChars()), text.Length()));
}

void CTextObject::Render(graphics::CRenderer& renderer)
{
    if (!IsVisible())
        return;
    renderer.PushTransform();
    // The blend mode is restored with the transform, so the objects drawn
    // after an additive text are not additive too.
    renderer.PushBlendMode();
    if (m_Additive)
        renderer.SetBlendMode(graphics::BlendAdditive);
    const float w = m_Quad[2].x - m_Quad[0].x;
    const float h = m_Quad[2].y - m_Quad[0].y;
    // Scale from box to quad; a box side of zero cannot be divided by and counts as unscaled.
    const float sx = m_Bounds.Width != 0.0f ? w / m_Bounds.Width : 1.0f;
    const float sy = m_Bounds.Height != 0.0f ? h / m_Bounds.Height : 1.0f;
    core::CMatrix3 m = core::MakeScaleMatrix(sx, sy);
    // Factors apply from left to right. Mirroring makes x negative and the shift by w brings it
    // back: with w = 80, x = 10 becomes -10 and then 70.
    if (m_FlipFlags & kFlipHorizontal)
        m = m * core::MakeScaleMatrix(-1.0f, 1.0f) * core::MakeTranslationMatrix(w, 0.0f);
    if (m_FlipFlags & kFlipVertical)
        m = m * core::MakeScaleMatrix(1.0f, -1.0f) * core::MakeTranslationMatrix(0.0f, h);
    // Moves to the quad's corner, turns about the position, then moves to the position; turning
    // last would swing the text around the clip's origin.
    m = m * core::MakeTranslationMatrix(m_Quad[0].x, m_Quad[0].y) * core::MakeRotationMatrix(m_Rotation) *
        core::MakeTranslationMatrix(m_Position.x, m_Position.y);
    renderer.MultiplyTransform(m);
    if (m_Background)
    {
        // The tint is confined to the background by this push and the pop before the text.
        renderer.PushColor();
        graphics::CColor color = renderer.GetColor();
        color.Modulate(m_BackgroundColor);
        renderer.SetColor(color);
        // The insets push the left, top, right and bottom edges outwards: 4 on all sides turns 100
        // x 20 at (0, 0) into 108 x 28 at (-4, -4).
        const graphics::RectF destination{m_Bounds.X - m_Insets[0], m_Bounds.Y - m_Insets[1],
                                          m_Bounds.Width + m_Insets[0] + m_Insets[2],
                                          m_Bounds.Height + m_Insets[1] + m_Insets[3]};
        graphics::DrawNinePatch(renderer, m_Background, destination, SourceRect(*m_Background), graphics::kColorWhite);
        renderer.PopColor();
    }
    if (m_Font)
    {
        const graphics::TextBox box{Round(m_Bounds.X), Round(m_Bounds.Y), Round(m_Bounds.Width),
                                    Round(m_Bounds.Height)};
        graphics::DrawTextString(renderer, m_Font, m_Display, box, RenderFlags(m_TextFlags), &m_Color);
    }
    renderer.PopBlendMode();
    renderer.PopTransform();
}

std::unique_ptr<CClipObject> CTextObject::Clone() const
{
    return std::make_unique<CTextObject>(*this);
}

} // namespace mw::misc::anim
