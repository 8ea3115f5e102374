// The map page's drawing: the page, then the locations' pictures, signs,
// glows and the player's marker, the hovered location on top, and its name.

#include <algorithm>

#include "anim/Clip.h"
#include "core/Matrix3.h"
#include "game/hud/Map.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextDraw.h"

namespace game
{
namespace
{

// Size of a location's picture and glow unless it is both hovered and unlocked.
constexpr float kSmallScale = 0.35f;

// Pushes the renderer's colour with its alpha replaced; the caller pops it.
void PushAlpha(mw::graphics::CRenderer& renderer, int32_t alpha)
{
    // The alpha replaces the current one instead of multiplying it, so nested fades must be worked
    // out by the caller. Values outside 0 to 255 are clamped.
    renderer.PushColor();
    mw::graphics::CColor color = renderer.GetColor();
    color.a = int16_t(std::clamp(alpha, 0, 255));
    renderer.SetColor(color);
}

// Draws under a scale about a screen point.
template <typename F>
void Scaled(mw::graphics::CRenderer& renderer, float scale, mw::core::CPointF about, F&& draw)
{
    // Callers pass a literal 1.0f for full size, so the exact comparison holds and the transform
    // stack is left alone.
    if (scale == 1.0f)
    {
        draw();
        return;
    }
    renderer.PushTransform();
    renderer.MultiplyTransform(mw::core::MakeScaleMatrixAround(scale, scale, about.x, about.y));
    draw();
    renderer.PopTransform();
}

} // namespace

// Later draws cover earlier ones, so the order of the passes is the stacking order. The hovered
// location is left out of the picture and glow passes and drawn after them, so that its neighbours
// cannot cover it.
void CMap::Render(mw::graphics::CRenderer& renderer)
{
    m_Background.Render(renderer);
    m_Unticked.Render(renderer);
    if (m_MarkersShown)
        m_Ticked.Render(renderer);
    m_Slider.Render(renderer);
    m_Knob.Render(renderer);
    m_Legend.Render(renderer);
    m_MorphClip.Render(renderer);
    (m_CloseHovered ? m_CloseOver : m_CloseNormal).Render(renderer);

    // The markers' alpha stays in force until the last PopColor, so the locations and the name
    // fade together with the markers.
    PushAlpha(renderer, m_Markers.GetAlpha());
    if (!m_NotYet)
    {
        for (auto& location : m_Locations)
            if (!location->hidden && location->visited && location->hasArrows)
                location->arrows.Render(renderer);
        // Read back from the renderer to get the clamped value, which the helpers then take as
        // their base.
        const int32_t alpha = renderer.GetColor().a;
        for (size_t i = 0; i < m_Locations.size(); ++i)
            if (int32_t(i) != m_Hovered)
                RenderPicture(renderer, i, alpha);
        for (size_t i = 0; i < m_Locations.size(); ++i)
        {
            const CLocation& l = *m_Locations[i];
            if (!(l.locked && !l.newTask))
                RenderSign(renderer, i);
        }
        for (size_t i = 0; i < m_Locations.size(); ++i)
            if (int32_t(i) != m_Hovered)
                RenderGlow(renderer, i, alpha);
        // When the current location is also hovered, this marker ends up under the hovered
        // picture, which is why it is drawn again below.
        if (m_Current >= 0)
            RenderPling(renderer, m_Current == m_Hovered);
        if (m_Hovered >= 0)
        {
            const size_t h = size_t(m_Hovered);
            const bool locked = m_Locations[h]->locked;
            // A locked location is dimmed even under the pointer: 255 becomes 170 here, and
            // RenderPicture halves that to 85.
            PushAlpha(renderer, locked ? alpha * 2 / 3 : alpha);
            const int32_t hoveredAlpha = renderer.GetColor().a;
            RenderPicture(renderer, h, hoveredAlpha);
            RenderSign(renderer, h);
            if (m_Current == m_Hovered)
                RenderPling(renderer, true);
            RenderGlow(renderer, h, hoveredAlpha);
            renderer.PopColor();
        }
    }
    // Outside the m_NotYet test, so the name depends only on what is hovered.
    RenderSignature(renderer);
    renderer.PopColor();
}

void CMap::RenderPicture(mw::graphics::CRenderer& renderer, size_t index, int32_t alpha)
{
    CLocation& l = *m_Locations[index];
    if (l.hidden || !l.visited)
        return;
    // Full size, with the alpha that Render has already pushed; the alpha argument is not used on
    // this path.
    if (int32_t(index) == m_Hovered && !l.locked)
    {
        l.big.Render(renderer);
        return;
    }
    // Locked pictures get half the alpha, for example 255 / 2 = 127. The scaling is about the
    // location's anchor, so the small picture stays in place.
    PushAlpha(renderer, l.locked ? alpha / 2 : alpha);
    Scaled(renderer, kSmallScale, AnchorOf(l), [&] { l.big.Render(renderer); });
    renderer.PopColor();
}

void CMap::RenderSign(mw::graphics::CRenderer& renderer, size_t index)
{
    CLocation& l = *m_Locations[index];
    // A new task shows its sign even at a location not yet visited; an ordinary task needs the
    // visit first.
    if (l.hidden || !((l.hasTask && l.visited) || l.newTask))
        return;
    const bool full = int32_t(index) == m_Hovered && !l.locked;
    Scaled(renderer, full ? 1.0f : 0.5f, AnchorOf(l), [&] { l.sign.Render(renderer); });
}

// One m_Glow object serves all locations, so its position, size and colour must be set again
// before each draw. The alpha comes as an argument because it goes into the glow's own colour.
void CMap::RenderGlow(mw::graphics::CRenderer& renderer, size_t index, int32_t alpha)
{
    const CLocation& l = *m_Locations[index];
    if (l.hidden || !l.visited || !m_Glow)
        return;
    const bool hovered = int32_t(index) == m_Hovered;
    const float factor = hovered && !l.locked ? 1.0f : kSmallScale;
    const mw::graphics::RectF& own = m_Glow->GetTemplateRect();
    m_Glow->SetPosition(AnchorOf(l));
    // Starts from the template's size, so factors do not build up from one location to the next. A
    // template 200 wide at m_Scale 0.5 gives 200 * 0.5 * 0.35 = 35 for a small glow.
    m_Glow->SetSize({own.Width * m_Scale * factor, own.Height * m_Scale * factor});
    mw::graphics::CColor tint{255, 255, 255, 255};
    // The first match wins: hovered, then with a task, then current; otherwise the glow stays
    // white.
    if (hovered)
        tint = {255, 215, 39, 255};
    else if (l.hasTask)
        tint = {3, 200, 255, 255};
    else if (int32_t(index) == m_Current)
        tint = {255, 1, 92, 255};
    tint.a = int16_t(std::clamp(alpha, 0, 255));
    m_Glow->SetColor(tint);
    m_Glow->Render(renderer);
}

void CMap::RenderPling(mw::graphics::CRenderer& renderer, bool full)
{
    if (m_Current < 0)
        return;
    Scaled(renderer, full ? 1.0f : 0.5f, AnchorOf(*m_Locations[size_t(m_Current)]),
           [&] { m_Pling.Render(renderer); });
}

void CMap::RenderSignature(mw::graphics::CRenderer& renderer)
{
    if (m_Hovered < 0 || !m_Font)
        return;
    const CLocation& l = *m_Locations[size_t(m_Hovered)];
    if (!l.visited)
        return;
    // A missing frame piece counts as zero wide.
    auto widthOf = [](const mw::graphics::CSurface* s) { return s ? float(s->GetWidth()) : 0.0f; };
    const float left = widthOf(m_Signature[0]);
    const float right = widthOf(m_Signature[2]);
    const float w = float(m_Font->GetTextWidth(l.name));
    const float h = float(m_Font->GetLineHeight());
    float x = m_Pointer.x;
    // Keeps the frame from running off the right edge. With a screen of 1920, side pieces of 20
    // and a text width of 200, x stops at 1920 - 290 = 1630, and the right piece ends at 1630 +
    // 200 + 49 + 20 = 1899.
    const float limit = float(m_ScreenWidth) - (left + 50.0f + right + w);
    if (x > limit)
        x = limit;
    const float y = m_Pointer.y + 55.0f;
    const mw::graphics::CColor white = mw::graphics::kColorWhite;
    // The side pieces each overlap the middle one by a pixel: the left ends at x + 51 where the
    // middle starts at x + 50, and the right starts a pixel before the middle ends.
    mw::graphics::DrawNinePatchFrame(renderer, m_Signature[0], {x - left + 51.0f, y, left, h + 10.0f}, 0, white);
    mw::graphics::DrawNinePatchFrame(renderer, m_Signature[1], {x + 50.0f, y, w, h + 10.0f}, 0, white);
    mw::graphics::DrawNinePatchFrame(renderer, m_Signature[2], {x + w + 49.0f, y, right, h + 10.0f}, 0, white);
    mw::graphics::DrawTextAlignedString(renderer, m_Font, l.name, x + 50.0f, m_Pointer.y + 60.0f, 2, 2, 0, &white);
}

} // namespace game
