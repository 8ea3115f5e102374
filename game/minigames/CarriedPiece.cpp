/*
 * Helps to carry pieces with the pointer: it centres the design on the screen, limits where a
 * piece may go, holds the grip, flies a piece back and tests for snapping. A flight is driven by
 * repeated Advance calls, each returning the position to use next. Walk serves both piece
 * functions at the end, going through groups down to the objects inside.
 */
#include "game/minigames/CarriedPiece.h"

#include <algorithm>
#include <cmath>

#include "game/minigames/MinigameKit.h"
#include "qe/GroupObject.h"
#include "qe/SceneObject.h"

namespace game
{

mw::core::CMatrix3 MakeDesignCentring(int32_t screenWidth, float scale)
{
    // Half the screen's surplus over the design width, in design units; negative when the screen
    // is narrower. A scale of 0 or less gives 0, which avoids the division.
    const float margin = scale > 0.0f ? (kDesignWidth - float(screenWidth) / scale) * -0.5f : 0.0f;
    return mw::core::MakeTranslationMatrix(margin, 0.0f) * mw::core::MakeScaleMatrix(scale, scale);
}

bool SCarryField::Allows(mw::core::CPointF centre, int32_t halfWidth, int32_t halfHeight) const
{
    const float hw = float(halfWidth);
    const float hh = float(halfHeight);
    // Each difference may be up to one unit short of 0: it is truncated before the test.
    auto atMost0 = [](float v) { return std::trunc(v) <= 0.0f; };
    // With left 100 and a half width of 20, a centre at 119.5 leaves 0.5, cut to 0, and passes;
    // 119 leaves 1 and fails.
    if (!atMost0(left + hw - centre.x) || !atMost0(centre.x - (right - hw)) || !atMost0(top + hh - centre.y) ||
        !atMost0(centre.y - (bottom - hh)))
        return false;
    if (!exclusion)
        return true;
    const int x0 = int(centre.x - hw);
    const int x1 = int(centre.x + hw);
    const int y0 = int(centre.y - hh);
    const int y1 = int(centre.y + hh);
    return !exclusion->HitTest(x0, y0) && !exclusion->HitTest(x0, y1) && !exclusion->HitTest(x1, y0) &&
           !exclusion->HitTest(x1, y1);
}

void CCarriedPiece::Take(int32_t index, mw::core::CPointF lying, mw::core::CPointF at, mw::core::CPointF pointer,
                         float scale)
{
    m_Index = index;
    m_TakenFrom = lying;
    // Keeps the gripped spot under the pointer: a piece at (110, 50) gripped at (100, 50) with
    // scale 2 gives (20, 0), so a pointer at (200, 100) puts it at (220, 100).
    m_Grab = (lying - at) * scale;
    m_Position = m_Grab + pointer;
}

int32_t CCarriedPiece::Release()
{
    const int32_t index = m_Index;
    m_Index = kNone;
    return index;
}

bool IsInCarryBand(float sceneX)
{
    return sceneX >= kCarryBandLeft && sceneX < kCarryBandRight;
}

mw::core::CPointF CReturnFlight::Advance(int32_t ms, mw::core::CPointF lying, mw::core::CPointF rest, bool* landed)
{
    if (landed)
        *landed = false;
    if (!m_Flying)
        return lying;
    if (m_ClockMs >= kTimeMs)
    {
        Land();
        if (landed)
            *landed = true;
        return rest;
    }
    const int32_t step = std::max(ms, 0);
    // The first call only notes the start and does not move the piece; with ms 0 the clock stays
    // at 0 and the next call notes it again.
    if (m_ClockMs == 0)
    {
        m_From = lying;
        m_ClockMs = step;
        return lying;
    }
    // Compared this way round because adding a very large step first could overflow.
    m_ClockMs = m_ClockMs > kTimeMs - step ? kTimeMs : m_ClockMs + step;
    const float k = QuarterSine(float(m_ClockMs), float(kTimeMs));
    return m_From + (rest - m_From) * k;
}

float Distance(mw::core::CPointF a, mw::core::CPointF b)
{
    return std::sqrt(mw::core::DistanceSquared(a, b));
}

bool IsWithinSnap(mw::core::CPointF position, mw::core::CPointF target, float distance)
{
    return Distance(position, target) <= distance;
}

namespace
{

// Moves (when a position is given) and draws (when a renderer is given).
void Walk(qe::CSceneObject& object, const mw::core::CPointF* position, mw::graphics::CRenderer* renderer)
{
    if (object.GetKind() == qe::KindGroup)
    {
        // Back to front, as the group draws itself.
        const auto& children = static_cast<qe::CGroupObject&>(object).GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
        {
            qe::CSceneObject& child = **it;
            // A hidden child is still moved, and the null renderer is passed down, so nothing
            // inside a hidden group is drawn.
            const bool shown = !child.HasStateFlag(qe::StateHidden | qe::StateRemoved);
            Walk(child, position, shown ? renderer : nullptr);
        }
        return;
    }
    if (object.GetKind() == qe::KindArea)
        return;
    if (position)
        object.SetPosition(position->x, position->y);
    if (renderer)
        object.Draw(*renderer);
}

} // namespace

void PlacePieceObject(qe::CSceneObject& object, mw::core::CPointF position, mw::graphics::CRenderer* renderer)
{
    Walk(object, &position, renderer);
}

void DrawPieceObject(qe::CSceneObject& object, mw::graphics::CRenderer& renderer)
{
    Walk(object, nullptr, &renderer);
}

} // namespace game
