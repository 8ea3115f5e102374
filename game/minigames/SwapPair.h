#pragma once

// What the swap puzzles share: the choice of two places (a click selects a
// place, a click on the selected place lets it go, a click on another place
// pairs the two), the clock of the swap that follows, and a start dealt so
// that no piece stands on its own place.

#include <cstdint>
#include <functional>
#include <span>

#include "core/Point.h"

namespace game
{

class CSwapChoice
{
public:
    enum class EClick
    {
        // The place became the first of the pair.
        Selected,
        // The selected place was clicked again: nothing is selected now.
        Deselected,
        // Another place was clicked: the pair is complete.
        Paired
    };

    // A click on a place (>= 0). Once paired, the choice stays until Clear.
    EClick Click(int32_t place);
    void Clear();
    // -1 when none.
    int32_t GetFirst() const { return m_First; }
    int32_t GetSecond() const { return m_Second; }
    bool IsPaired() const { return m_Second >= 0; }

private:
    int32_t m_First = -1;
    int32_t m_Second = -1;
};

// The milliseconds since a swap started; idle between swaps.
class CSwapClock
{
public:
    void Start() { m_Ms = 0; }
    void Stop() { m_Ms = -1; }
    bool IsRunning() const { return m_Ms >= 0; }
    // -1 while idle.
    int32_t GetMs() const { return m_Ms; }
    // The part of `durationMs` run so far, 0..1 (0 while idle).
    float Fraction(int32_t durationMs) const;
    // Adds the elapsed time while running (negative times count as 0).
    void Advance(int32_t ms);

private:
    int32_t m_Ms = -1;
};

// a + (b - a) x k.
mw::core::CPointF Between(mw::core::CPointF a, mw::core::CPointF b, float k);

// Whether no place holds its own piece (the piece on place p is arrangement[p]).
bool NoneHome(std::span<const int32_t> arrangement);
// Makes `swaps` swaps of two places of the arrangement, each pair drawn as
// two numbers of `draw` taken modulo the place count. A pair of one place,
// or one that would put a piece onto its own place, is drawn again without
// counting; after 64 draws in a row that find no pair the dealing stops, so
// a board that allows no such swap (two places) ends as it is. An
// arrangement that starts with no piece home ends so.
void SwapWithoutHome(std::span<int32_t> arrangement, int32_t swaps, const std::function<int32_t()>& draw);

} // namespace game
