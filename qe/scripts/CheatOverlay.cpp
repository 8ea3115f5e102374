/*
 * Keeps one marker for each reported block in two vectors, draws them as squares with a tooltip,
 * and turns a click on a square into the block's Execute. Both vectors are sorted by block
 * address, which FindIn and the inserts depend on. Notices update the markers even while the
 * overlay is disabled, so enabling it shows the current state. OnHover sets the hovered flag and
 * tooltip position that DrawMarkers later reads, while OnOverlayClick tests the squares itself and
 * needs neither a hover nor the font.
 */
#include "qe/scripts/CheatOverlay.h"

#include <algorithm>
#include <functional>
#include <string>

#include "core/Log.h"
#include "core/Point.h"
#include "core/TextHelpers.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/TextDraw.h"
#include "qe/SceneObject.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneBlock.h"

namespace qe::scripts
{

namespace
{

const mw::graphics::CColor kAvailableColor{255, 255, 255, 255};
const mw::graphics::CColor kUnavailableColor{200, 0, 0, 255};
const mw::graphics::CColor kOutlineColor{0, 0, 0, 255};
const mw::graphics::CColor kTextColor{255, 255, 255, 255};
const mw::graphics::CColor kTextBackColor{0, 0, 0, 255};

struct FontLookup
{
    // Kept apart from Font so that a failed lookup, which leaves Font null, is not taken for one
    // not yet made.
    bool Looked = false;
    // Not owned.
    mw::graphics::CFont* Font = nullptr;
};

// One lookup serves all overlays, so ForgetFont on it affects every one of them.
FontLookup& TheFontLookup()
{
    static FontLookup lookup;
    return lookup;
}

// The first marker whose block is not before the block.
template <typename Markers>
auto LowerBound(Markers& markers, const CBlockBase* block)
{
    return std::lower_bound(markers.begin(), markers.end(), block, [](const CCheat& marker, const CBlockBase* b) {
        return std::less<const CBlockBase*>()(marker.GetBlock(), b);
    });
}

template <typename Markers>
auto FindIn(Markers& markers, const CBlockBase* block)
{
    auto it = LowerBound(markers, block);
    // The lower bound may be the marker of a following block, so the block itself must be
    // compared.
    return it != markers.end() && it->GetBlock() == block ? it : markers.end();
}

std::u16string IdText(const CCheat& marker)
{
    return mw::core::AnsiToWide(CharsOf(marker.GetBlock()->GetId()));
}

} // namespace

CCheatOverlay::CCheatOverlay(CSceneScripts* owner) : m_Owner(owner) {}

CCheatOverlay::~CCheatOverlay() = default;

void CCheatOverlay::SetActionAvailable(CActionBlock* block, bool available)
{
    if (block)
        MoveMarker(block, block->GetObject(), available);
}

void CCheatOverlay::SetSceneAvailable(CSceneBlock* block, bool available)
{
    if (block)
        MoveMarker(block, block->GetObject(), available);
}

void CCheatOverlay::SetMinigameAvailable(CMinigameBlock* block, bool available)
{
    if (!block)
        return;
    // A minigame block has a marker only while it is available and has an overlay object. That
    // marker stands in m_Unavailable with its flag false, so it takes kUnavailableColor, and
    // removal has to look in that vector.
    CSceneObject* object = available ? block->GetOverlayObject() : nullptr;
    if (!object)
    {
        RemoveMarker(m_Unavailable, block);
        return;
    }
    if (FindIn(m_Unavailable, block) == m_Unavailable.end())
    {
        // Counted before the insert so that the new marker does not count itself.
        const int beside = CountBeside(object);
        m_Unavailable.insert(LowerBound(m_Unavailable, block), CCheat(block, object, false, beside));
    }
}

void CCheatOverlay::MoveMarker(CBlockBase* block, CSceneObject* object, bool available)
{
    std::vector<CCheat>& target = available ? m_Available : m_Unavailable;
    // The old marker must go before CountBeside runs, or the block would count itself and be
    // shifted for no reason.
    RemoveMarker(available ? m_Unavailable : m_Available, block);
    // A repeated notice keeps the marker with its place and hover state.
    if (FindIn(target, block) != target.end())
        return;
    // The count picks the side. For an image at x 100 the plain corner is 88; with two markers
    // already beside it the new one moves right by 27 to 115.
    const int beside = CountBeside(object);
    target.insert(LowerBound(target, block), CCheat(block, object, available, beside));
}

void CCheatOverlay::RemoveMarker(std::vector<CCheat>& markers, const CBlockBase* block)
{
    auto it = FindIn(markers, block);
    if (it != markers.end())
        markers.erase(it);
}

int CCheatOverlay::CountBeside(const CSceneObject* object) const
{
    const auto beside = [object](const CCheat& marker) { return marker.GetObject() == object; };
    // Both vectors count, because their markers share the space around the object.
    return int(std::count_if(m_Available.begin(), m_Available.end(), beside) +
               std::count_if(m_Unavailable.begin(), m_Unavailable.end(), beside));
}

const CCheat* CCheatOverlay::FindMarker(const CBlockBase* block) const
{
    auto it = FindIn(m_Available, block);
    // The returned pointer leads into a vector and is good only until the next notice that adds or
    // removes a marker.
    if (it != m_Available.end())
        return &*it;
    it = FindIn(m_Unavailable, block);
    return it != m_Unavailable.end() ? &*it : nullptr;
}

void CCheatOverlay::ForgetFont()
{
    TheFontLookup() = FontLookup();
}

mw::graphics::CFont* CCheatOverlay::GetFont()
{
    FontLookup& lookup = TheFontLookup();
    if (!lookup.Looked)
    {
        // Set before the result is known, so a missing font is reported once and not on every
        // hover, until ForgetFont clears the lookup.
        lookup.Looked = true;
        lookup.Font = mw::core::CFontManager::GetInstance().FindFont(kFontName);
        if (!lookup.Font)
            mw::core::ShowMessage("Warning", "Font 'cheatfont' is not found. Cheat's tooltips are disabled.");
    }
    return lookup.Font;
}

void CCheatOverlay::DrawOverlay(mw::graphics::CRenderer& renderer)
{
    if (!m_Enabled)
        return;
    // Available markers are drawn second and so cover unavailable ones where they overlap.
    DrawMarkers(renderer, m_Unavailable);
    DrawMarkers(renderer, m_Available);
}

void CCheatOverlay::DrawMarkers(mw::graphics::CRenderer& renderer, const std::vector<CCheat>& markers)
{
    for (const CCheat& marker : markers)
    {
        const float x = float(marker.GetX());
        const float y = float(marker.GetY());
        const float side = float(CCheat::kSize);
        const mw::core::CPointF quad[4] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
        renderer.FillQuad(quad, marker.IsAvailable() ? kAvailableColor : kUnavailableColor);
        renderer.DrawRect(mw::graphics::RectF{x, y, side, side}, kOutlineColor);
    }
    // Tooltips wait for a second pass so that no square of this vector is painted over them.
    for (const CCheat& marker : markers)
    {
        // Only a marker that the hover test found with the font is hovered.
        if (!marker.IsHovered())
            continue;
        mw::graphics::DrawTextAlignedString(renderer, GetFont(), IdText(marker), float(marker.GetTooltipX()),
                                            float(marker.GetTooltipY()), -1, -1, 1, &kTextColor, &kTextBackColor);
    }
}

bool CCheatOverlay::HoverMarker(CCheat& marker, int x, int y, const mw::graphics::CFont* font)
{
    const bool hovered = font && marker.Contains(x, y);
    marker.SetHovered(hovered);
    if (!hovered)
        return false;
    int width = 0;
    int height = 0;
    const std::u16string text = IdText(marker);
    const mw::graphics::TextBox box{0, 0, 1000, 1000};
    // An empty id or a failed measurement gives size zero, which puts the tooltip right at the
    // pointer.
    if (text.empty() || !mw::graphics::GetDrawTextRender().GetTextSize(font, text.c_str(), box, 0,
                                                                       unsigned(text.size()), width, height))
        width = height = 0;
    // The tooltip goes up and left of the pointer unless that would reach the scene's zero edge.
    // For a text of 80 by 16 at (300, 10), x becomes 220 while y stays 10.
    marker.SetTooltipPosition(x > width ? x - width : x, y > height ? y - height : y);
    return true;
}

bool CCheatOverlay::OnHover(int x, int y)
{
    if (!m_Enabled || (m_Available.empty() && m_Unavailable.empty()))
        return false;
    const mw::graphics::CFont* font = GetFont();
    bool found = false;
    // The same order as in OnOverlayClick, so where squares overlap the tooltip names the block
    // that a click would run.
    for (std::vector<CCheat>* markers : {&m_Unavailable, &m_Available})
    {
        for (CCheat& marker : *markers)
        {
            // Past the hovered marker none is hovered, so that no tooltip stays behind.
            if (found)
                marker.SetHovered(false);
            else
                found = HoverMarker(marker, x, y, font);
        }
    }
    return found;
}

bool CCheatOverlay::OnOverlayClick(int x, int y)
{
    if (!m_Enabled)
        return false;
    for (const std::vector<CCheat>* markers : {&m_Unavailable, &m_Available})
    {
        for (const CCheat& marker : *markers)
        {
            // The first hit takes the click, and a marker of an unavailable block takes it as
            // well.
            if (marker.Contains(x, y))
            {
                // The block's Execute may send availability notices that
                // change the vectors: nothing of them is used after it.
                marker.GetBlock()->Execute();
                return true;
            }
        }
    }
    return false;
}

} // namespace qe::scripts
