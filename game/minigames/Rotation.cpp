/*
 * Brings angles into one turn by a remainder in double precision followed by at most one
 * correcting step, and runs an eased turn whose clock gives the fraction of the way covered.
 */
#include "game/minigames/Rotation.h"

#include <cmath>

namespace game
{

float WrapSigned(float radians)
{
    if (!std::isfinite(radians))
        return 0.0f;
    // Both ends are kept, so pi and -pi stay distinct.
    if (radians >= -kPi && radians <= kPi)
        return radians;
    // In double precision, so that a large angle loses no more than its float.
    double r = std::fmod(double(radians), double(kTwoPi));
    // fmod keeps the sign and leaves less than one turn, so one step is enough: 4.0 becomes about
    // -2.283.
    if (r > double(kPi))
        r -= double(kTwoPi);
    else if (r < -double(kPi))
        r += double(kTwoPi);
    return float(r);
}

float WrapPositive(float radians)
{
    if (!std::isfinite(radians))
        return 0.0f;
    double r = std::fmod(double(radians), double(kTwoPi));
    if (r < 0.0)
        r += double(kTwoPi);
    const float wrapped = float(r);
    // A tiny negative angle plus 2 pi rounds up to 2 pi itself.
    return wrapped >= kTwoPi ? 0.0f : wrapped;
}

int32_t WrapDegrees(int32_t degrees)
{
    // The remainder of a negative number is negative: -30 gives -30 + 360 = 330.
    return ((degrees % 360) + 360) % 360;
}

float WrapDegrees(float degrees)
{
    if (!std::isfinite(degrees))
        return 0.0f;
    double r = std::fmod(double(degrees), 360.0);
    if (r < 0.0)
        r += 360.0;
    const float wrapped = float(r);
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

float AngleBetween(float fromRadians, float toRadians)
{
    // From 3.0 to -3.0 the difference of -6.0 wraps to about 0.283.
    return WrapSigned(WrapSigned(toRadians) - WrapSigned(fromRadians));
}

float DegreesToRadians(float degrees)
{
    return degrees * kPi / 180.0f;
}

void CEasedTurn::Start(float from, float to)
{
    m_From = from;
    m_To = to;
    m_Fraction = 0.0f;
    m_Clock.Start();
}

void CEasedTurn::Stop()
{
    m_Clock.Stop();
}

float CEasedTurn::Step(int32_t ms, bool& ended)
{
    ended = false;
    if (!m_Clock.IsRunning())
        return GetAngle();
    m_Fraction = m_Clock.Step(ms, ended);
    // The last frame answers the exact target, free of interpolation rounding.
    return ended ? m_To : GetAngle();
}

} // namespace game
