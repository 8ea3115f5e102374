#pragma once

// The turning puzzles' shared pieces: angles brought into one turn (radians
// to [-pi, pi] or [0, 2pi), degrees to 0..359) and a turn from one angle to
// another over a time, linear or with the quarter-sine ease. A puzzle keeps
// its own pieces, rules and sounds and asks the turn for the angle to draw.

#include <cstdint>

#include "game/minigames/Arrangement.h"

namespace game
{

// The 32-bit float nearest to 2 pi, the step the puzzles wrap by.
inline constexpr float kTwoPi = 6.2831854820251465f;
inline constexpr float kPi = 3.14159265358979f;

// The same direction in [-pi, pi]: 2 pi is added or taken away until it lies
// there; an angle already in range is kept as it is (pi stays pi). 0 for an
// angle that is not finite.
float WrapSigned(float radians);
// The same direction in [0, 2 pi); 0 for an angle that is not finite.
float WrapPositive(float radians);
// Degrees in 0..359, for any whole number (negative ones too).
int32_t WrapDegrees(int32_t degrees);
// Degrees in [0, 360); 0 for an angle that is not finite.
float WrapDegrees(float degrees);
// The shortest signed way from one angle to another, in [-pi, pi].
float AngleBetween(float fromRadians, float toRadians);

float DegreesToRadians(float degrees);

// A turn from one angle to another over a time. The unit is the caller's
// (radians or degrees); the turn goes the way `to - from` says, so a caller
// that wants the short way round passes from + AngleBetween(from, to).
class CEasedTurn
{
public:
    CEasedTurn() = default;
    CEasedTurn(int32_t durationMs, EEase ease, ESample sample) : m_Clock(durationMs, ease, sample) {}

    // Starts at clock 0; a duration of 0 or less ends on the next Step.
    void Start(float from, float to);
    // Idle; the last angle stays readable.
    void Stop();

    bool IsRunning() const { return m_Clock.IsRunning(); }
    // -1 while idle.
    int32_t GetClockMs() const { return m_Clock.GetClockMs(); }
    int32_t GetDurationMs() const { return m_Clock.GetDurationMs(); }
    float GetFrom() const { return m_From; }
    float GetTo() const { return m_To; }
    // The eased fraction of the last Step, 0..1 (1 once the turn has ended).
    float GetFraction() const { return m_Fraction; }
    // The angle at the last Step's fraction.
    float GetAngle() const { return At(m_Fraction); }
    // The angle at fraction k of the way.
    float At(float k) const { return m_From + (m_To - m_From) * k; }

    // One frame of ms (a negative time counts as 0): the angle to draw at.
    // On the frame the turn ends `ended` is set and the angle is `to`. An
    // idle turn answers its last angle and does not end again.
    float Step(int32_t ms, bool& ended);

private:
    CSlide m_Clock{1000, EEase::SineOut, ESample::BeforeStep};
    float m_From = 0.0f;
    float m_To = 0.0f;
    float m_Fraction = 1.0f;
};

} // namespace game
