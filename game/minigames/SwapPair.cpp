/*
 * Holds the state and arithmetic of swapping two places. CSwapChoice gathers clicks into a pair,
 * which stays complete until Clear empties it. CSwapClock times the move that follows, and its
 * Fraction can serve as the k of Between. The free functions below test and shuffle an
 * arrangement.
 */
#include "game/minigames/SwapPair.h"

#include <algorithm>
#include <utility>

namespace game
{

CSwapChoice::EClick CSwapChoice::Click(int32_t place)
{
    if (m_First < 0)
    {
        m_First = place;
        return EClick::Selected;
    }
    if (place == m_First && m_Second < 0)
    {
        m_First = -1;
        return EClick::Deselected;
    }
    // A click after the pair is complete changes neither place and reports Paired again.
    if (m_Second < 0)
        m_Second = place;
    return EClick::Paired;
}

void CSwapChoice::Clear()
{
    m_First = -1;
    m_Second = -1;
}

float CSwapClock::Fraction(int32_t durationMs) const
{
    if (m_Ms < 0)
        return 0.0f;
    // A swap without length counts as done at once, which also keeps zero out of the division.
    if (durationMs <= 0)
        return 1.0f;
    return std::clamp(float(m_Ms) / float(durationMs), 0.0f, 1.0f);
}

void CSwapClock::Advance(int32_t ms)
{
    if (m_Ms >= 0)
        m_Ms += std::max(ms, 0);
}

mw::core::CPointF Between(mw::core::CPointF a, mw::core::CPointF b, float k)
{
    return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
}

bool NoneHome(std::span<const int32_t> arrangement)
{
    for (size_t p = 0; p < arrangement.size(); ++p)
        if (arrangement[p] == int32_t(p))
            return false;
    return true;
}

void SwapWithoutHome(std::span<int32_t> arrangement, int32_t swaps, const std::function<int32_t()>& draw)
{
    const int32_t n = int32_t(arrangement.size());
    if (n < 2)
        return;
    constexpr int32_t kMaxRefused = 64;
    int32_t refused = 0;
    for (int32_t done = 0; done < swaps && refused < kMaxRefused;)
    {
        // Signed remainders of the draws, folded into 0..n-1.
        const int32_t a = ((draw() % n) + n) % n;
        const int32_t b = ((draw() % n) + n) % n;
        // In {1, 2, 0} the draw a = 0, b = 1 is refused: place 0 holds piece 1, which would land
        // on place 1.
        if (a == b || arrangement[size_t(a)] == b || arrangement[size_t(b)] == a)
        {
            ++refused;
            continue;
        }
        std::swap(arrangement[size_t(a)], arrangement[size_t(b)]);
        refused = 0;
        ++done;
    }
}

} // namespace game
