/*
 * Turns the positions reported by one text walk into quads, lines or numbers. The drawing modules
 * add the box's corner to box-relative positions and send the shapes to the state's renderer; the
 * others keep their results in public members for the caller. Glyph quads are collected during the
 * walk and sent in End, after the backgrounds, which go out as each line is placed. The position
 * and hit-test modules return false to stop the walk once they have an answer, and need Reset
 * before each walk because they have no Begin of their own.
 */
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/Point.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextRender.h"

// The walk modules of CTextRender: drawing, selection, underline and
// strikethrough, character positions, hit tests and measuring.

namespace mw::graphics
{

using core::CPointF;

namespace
{

// A line background equal to this draws nothing, just like a null one.
constexpr CColor kNoColor{0, 0, 0, 0};
// A centre further across than this is never taken as the nearest.
constexpr int64_t kFarthest = 1000000;

void FillRect(CRenderer& renderer, float x, float y, float width, float height, const CColor& color)
{
    // Corners run around the edge from the top left: x 10, y 20, width 30 and height 5 give (10,
    // 20), (40, 20), (40, 25), (10, 25).
    const CPointF quad[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    renderer.FillQuad(quad, color);
}

const CColor& TextColorOf(const CTextRender::WalkState& state)
{
    return state.TextColor ? *state.TextColor : kColorWhite;
}

} // namespace

// The defaults answer true, so a module that ignores an event does not stop the walk for the
// others.
bool CTextRender::WalkModule::Begin(const WalkState&)
{
    return true;
}

bool CTextRender::WalkModule::OnLineStart(const WalkState&, unsigned, int)
{
    return true;
}

bool CTextRender::WalkModule::OnLinePlaced(const WalkState&, unsigned, int, int, int)
{
    return true;
}

bool CTextRender::WalkModule::OnChar(const WalkState&, const WalkChar&)
{
    return true;
}

bool CTextRender::WalkModule::End(const WalkState&)
{
    return true;
}

// ---- glyphs

bool CTextRender::WalkModuleNormalRender::Begin(const WalkState& state)
{
    m_Quads.clear();
    m_Quads.reserve(state.Length);
    // The renderer tints every draw by its current colour; the font's colour
    // is applied here.
    m_TextColor = TextColorOf(state);
    // The member is a copy, so tinting it leaves the caller's colour unchanged.
    m_TextColor.Modulate(state.Font->GetColor());
    m_SelectedColor = state.SelectedTextColor ? *state.SelectedTextColor : TextColorOf(state);
    m_SelectedColor.Modulate(state.Font->GetColor());
    // Stays null when the font has no surface, the surface has no texture or the load fails;
    // OnChar then collects nothing. Asking again for each walk also keeps the texture marked as
    // recently used.
    m_Texture = nullptr;
    if (const CSurface* surface = state.Font->GetSurface())
        if (CTexture* texture = surface->GetTexture())
            m_Texture = texture->GetD3DTexture();
    return true;
}

bool CTextRender::WalkModuleNormalRender::OnLinePlaced(const WalkState& state, unsigned, int top, int startX,
                                                        int width)
{
    if (state.LineBackgroundColor && !(*state.LineBackgroundColor == kNoColor))
        FillRect(*state.Renderer, float(state.Box.x + startX), float(state.Box.y + top), float(width),
                 state.LineHeight, *state.LineBackgroundColor);
    return true;
}

bool CTextRender::WalkModuleNormalRender::OnChar(const WalkState& state, const WalkChar& c)
{
    const FontGlyph& glyph = *c.Glyph;
    // A glyph without area adds no quad but still answers true, so the walk goes on.
    if (!m_Texture || glyph.Width <= 0 || glyph.Height <= 0)
        return true;
    GlyphQuad quad;
    // The 64-bit sums cannot overflow for a box far out. With box x 100, character x 20 and left
    // padding 2, the quad starts at 118.
    quad.Destination = {float(int64_t(state.Box.x) + c.X - state.Font->GetPaddingLeft()),
                        float(int64_t(state.Box.y) + c.Y + glyph.TopOffset), float(glyph.Width), float(glyph.Height)};
    quad.Uv = {glyph.UMin, glyph.VMin, glyph.UMax, glyph.VMax};
    const int index = static_cast<int>(c.Index);
    // Both ends are inclusive: 2 to 4 selects three characters, and the default -1 to -1 selects
    // none.
    quad.Selected = index >= state.SelectionStart && index <= state.SelectionEnd;
    m_Quads.push_back(quad);
    return true;
}

// Quads exist only if Begin found a texture, so m_Texture needs no check here.
bool CTextRender::WalkModuleNormalRender::End(const WalkState& state)
{
    // Each glyph goes through the renderer's vertex path on its own; the
    // batch joins consecutive glyphs of the one texture into one draw call.
    for (const GlyphQuad& quad : m_Quads)
        state.Renderer->DrawTexture(m_Texture, quad.Destination, quad.Uv,
                                    quad.Selected ? m_SelectedColor : m_TextColor);
    m_Quads.clear();
    return true;
}

// ---- selection

bool CTextRender::WalkModuleSelectionRender::Begin(const WalkState&)
{
    m_Open = false;
    return true;
}

// Ends the open run, if there is one, so repeated calls fill it only once. SelectionColor is
// dereferenced, so this module may only join walks that have one.
void CTextRender::WalkModuleSelectionRender::Close(const WalkState& state)
{
    if (!m_Open)
        return;
    m_Open = false;
    if (m_Right > m_Left)
        FillRect(*state.Renderer, float(state.Box.x + m_Left), float(state.Box.y + m_Top), float(m_Right - m_Left),
                 state.LineHeight, *state.SelectionColor);
}

bool CTextRender::WalkModuleSelectionRender::OnLinePlaced(const WalkState& state, unsigned, int, int, int)
{
    // A run holds a single top, so a selection over two lines must become two rectangles.
    Close(state);
    return true;
}

bool CTextRender::WalkModuleSelectionRender::OnChar(const WalkState& state, const WalkChar& c)
{
    const int index = static_cast<int>(c.Index);
    if (index < state.SelectionStart || index > state.SelectionEnd)
    {
        Close(state);
        return true;
    }
    if (!m_Open)
    {
        m_Open = true;
        m_Left = c.X;
        m_Top = c.Y;
    }
    // Measured from the latest character, so gaps inside the run are covered too: characters at 10
    // (advance 8) and 20 (advance 6) fill 10 to 26.
    m_Right = c.X + c.Glyph->Advance;
    return true;
}

bool CTextRender::WalkModuleSelectionRender::End(const WalkState& state)
{
    Close(state);
    return true;
}

// ---- lines

bool CTextRender::WalkModuleUnderlineRender::OnLinePlaced(const WalkState& state, unsigned, int top, int startX,
                                                           int width)
{
    const float x = float(state.Box.x + startX);
    // Box y 100, line top 16 and baseline 12 put the line at 136.
    const float y = float(state.Box.y + top + state.Font->GetBaseline() + 8);
    state.Renderer->DrawLine({x, y}, {x + float(width), y}, TextColorOf(state));
    return true;
}

bool CTextRender::WalkModuleStrikethroughRender::OnLinePlaced(const WalkState& state, unsigned, int top,
                                                               int startX, int width)
{
    const int baseline = state.Font->GetBaseline();
    const float x = float(state.Box.x + startX);
    // The division drops the remainder: baseline 14 gives 14 + 4 = 18 below the line's top.
    const float y = float(state.Box.y + top + baseline + baseline / 3);
    state.Renderer->DrawLine({x, y}, {x + float(width) + 30.0f, y}, TextColorOf(state));
    return true;
}

// ---- measuring

void CTextRender::WalkModuleCharPosCalculator::Reset(unsigned target)
{
    m_Target = target;
    std::fill(Rect, Rect + 4, 0);
}

bool CTextRender::WalkModuleCharPosCalculator::OnChar(const WalkState& state, const WalkChar& c)
{
    // Rewritten for each character, so it holds the last one reported. With target 5 and reported
    // indices 4 and 6, the walk stops with the rectangle of 6.
    Rect[0] = state.Box.x + c.X;
    Rect[1] = state.Box.y + c.Y;
    Rect[2] = c.Glyph->Advance;
    Rect[3] = state.Font->GetPixHeight();
    return c.Index < m_Target;
}

void CTextRender::WalkModuleHitTester::Reset(int x, int y, bool exact)
{
    m_X = x;
    m_Y = y;
    m_Exact = exact;
    // The largest value lets the first candidate within kFarthest win, whatever its line.
    m_BestLineDistance = std::numeric_limits<int64_t>::max();
    m_BestDistance = kFarthest;
    Index = -1;
    LeftHalf = false;
    UpperHalf = false;
}

void CTextRender::WalkModuleHitTester::Take(const WalkState& state, const WalkChar& c)
{
    Index = static_cast<int>(c.Index);
    // Advance 9 splits at 4: offsets 0 to 3 are the left half. A point left of the character also
    // counts as left, one beyond it as right.
    LeftHalf = m_X < c.X + c.Glyph->Advance / 2;
    UpperHalf = float(m_Y) < float(c.Y) + state.LineHeight / 2.0f;
}

bool CTextRender::WalkModuleHitTester::OnChar(const WalkState& state, const WalkChar& c)
{
    const int advance = c.Glyph->Advance;
    const float py = float(m_Y);
    // Both edges are inclusive, so a point on the border of two characters goes to the one
    // reported first.
    const bool inBand = py >= float(c.Y) && py <= float(c.Y) + state.LineHeight;
    const bool across = m_X >= c.X && m_X <= c.X + advance;
    if (inBand && across)
    {
        Take(state, c);
        return false;
    }
    if (m_Exact)
        return true;
    // Not on the character: the nearest line first (the line holding the
    // point is at distance 0), then the nearest centre across.
    const int64_t lineDistance =
        inBand ? 0 : int64_t(std::min(std::abs(py - float(c.Y)), std::abs(py - (float(c.Y) + state.LineHeight))));
    // Point x 30 and a character at 10 with advance 8 have centre 14 and distance 16.
    const int64_t distance = std::llabs(int64_t(m_X) - (int64_t(c.X) + advance / 2));
    // A nearer line wins even if its character is further across; on equal distances the earlier
    // character stays.
    if (distance < kFarthest &&
        (lineDistance < m_BestLineDistance || (lineDistance == m_BestLineDistance && distance < m_BestDistance)))
    {
        m_BestLineDistance = lineDistance;
        m_BestDistance = distance;
        Take(state, c);
    }
    return true;
}

bool CTextRender::WalkModuleTextSizeCalculator::Begin(const WalkState&)
{
    Width = 0;
    Height = 0;
    return true;
}

bool CTextRender::WalkModuleTextSizeCalculator::OnLinePlaced(const WalkState& state, unsigned, int top, int,
                                                              int width)
{
    Width = std::max(Width, width);
    // The bottom of the lowest line, with any fraction dropped: top 32 and line height 15.5 give
    // 47.
    Height = std::max(Height, static_cast<int>(float(top) + state.LineHeight));
    return true;
}

} // namespace mw::graphics
