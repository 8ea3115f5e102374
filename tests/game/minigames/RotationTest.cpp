// The turning puzzles' angle helpers: wraps into one turn, and the turn over
// a time with its two ways of sampling the clock.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "game/minigames/Rotation.h"

namespace game
{
namespace
{

// Checks the angle wraps on tables of plain, boundary and non-finite input, then drives an eased
// turn frame by frame. A turn is started with two angles and stepped with milliseconds; each step
// returns the angle and reports through a flag whether the turn ended in that call. The two
// sampling modes differ in whether the easing reads the clock before or after the step is added,
// which decides the frame on which the end is reported.
TEST(Rotation, WrapsBringEveryAngleIntoOneTurn)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float in;
        float signedOut;
        float positiveOut;
    } cases[] = {
        {0.0f, 0.0f, 0.0f},
        {kPi, kPi, kPi},
        {-kPi, -kPi, kPi},
        {kPi + 0.5f, kPi + 0.5f - kTwoPi, kPi + 0.5f},
        {-kPi - 0.5f, -kPi - 0.5f + kTwoPi, kPi - 0.5f},
        {kTwoPi, 0.0f, 0.0f},
        {-0.25f, -0.25f, kTwoPi - 0.25f},
        {7.0f * kTwoPi + 1.0f, 1.0f, 1.0f},
        {-5.0f * kTwoPi - 1.0f, -1.0f, kTwoPi - 1.0f},
        {-1e-9f, -1e-9f, 0.0f},
        {3e9f, std::remainder(3e9, double(kTwoPi)), 0.0f},
        {inf, 0.0f, 0.0f},
        {nan, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        const float s = WrapSigned(c.in);
        const float p = WrapPositive(c.in);
        EXPECT_GE(s, -kPi);
        EXPECT_LE(s, kPi);
        EXPECT_GE(p, 0.0f);
        // The upper bound is strict: for -1e-9f, adding a whole turn in float rounds to kTwoPi
        // itself, so the result has to come out as 0 instead.
        EXPECT_LT(p, kTwoPi);
        EXPECT_NEAR(s, c.signedOut, 2e-3f);
        // At 3e9 the table holds no positive value, so the two wraps are checked against each
        // other.
        if (c.in != 3e9f)
            EXPECT_NEAR(p, c.positiveOut, 1e-4f);
        else
            EXPECT_NEAR(p, WrapPositive(s), 1e-4f);
    }
}

TEST(Rotation, DegreesWrapForNegativeAndExtremeValues)
{
    // INT_MIN leaves a remainder of -128 by 360, and -128 + 360 gives 232.
    const struct
    {
        int32_t in;
        int32_t out;
    } cases[] = {{0, 0}, {359, 359}, {360, 0}, {-1, 359}, {-360, 0}, {-361, 359}, {725, 5},
                 {INT_MIN, 232}, {INT_MAX, 127}};
    for (const auto& c : cases)
        EXPECT_EQ(WrapDegrees(c.in), c.out) << c.in;
    EXPECT_FLOAT_EQ(WrapDegrees(-90.5f), 269.5f);
    EXPECT_FLOAT_EQ(WrapDegrees(720.25f), 0.25f);
    EXPECT_EQ(WrapDegrees(-1e-6f), 0.0f);
    EXPECT_EQ(WrapDegrees(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_NEAR(DegreesToRadians(120.0f), kTwoPi / 3.0f, 1e-6f);
}

TEST(Rotation, AngleBetweenTakesTheShortWayRound)
{
    EXPECT_NEAR(AngleBetween(0.1f, kTwoPi - 0.1f), -0.2f, 1e-5f);
    EXPECT_NEAR(AngleBetween(kTwoPi - 0.1f, 0.1f), 0.2f, 1e-5f);
    // Going from -3 to 3 directly is 6 radians, more than half a turn, so the short way is
    // backwards, about -0.283.
    EXPECT_NEAR(AngleBetween(-3.0f, 3.0f), 6.0f - kTwoPi, 1e-5f);
    EXPECT_NEAR(AngleBetween(1.0f, 1.0f + 20.0f * kTwoPi), 0.0f, 1e-4f);
}

TEST(EasedTurn, SineTurnSampledBeforeTheStepEndsOneFrameAfterTheClockFills)
{
    CEasedTurn turn;
    bool ended = false;
    EXPECT_FLOAT_EQ(turn.Step(16, ended), 0.0f);
    EXPECT_FALSE(ended);

    turn.Start(1.0f, 3.0f);
    EXPECT_TRUE(turn.IsRunning());
    EXPECT_FLOAT_EQ(turn.Step(500, ended), 1.0f); // eased at the clock before the step: 0
    EXPECT_FALSE(ended);
    EXPECT_NEAR(turn.Step(500, ended), 1.0f + 2.0f * std::sin(kPi / 4.0f), 1e-5f);
    EXPECT_FALSE(ended);
    // The clock is full here, yet the turn still runs, because the last step sampled 500 ms.
    EXPECT_EQ(turn.GetClockMs(), 1000);
    EXPECT_FLOAT_EQ(turn.Step(16, ended), 3.0f);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(turn.IsRunning());
    EXPECT_FLOAT_EQ(turn.GetFraction(), 1.0f);

    // An ended turn keeps its angle and does not end twice.
    EXPECT_FLOAT_EQ(turn.Step(16, ended), 3.0f);
    // The flag was true before this step, so Step must write false itself.
    EXPECT_FALSE(ended);
}

TEST(EasedTurn, LinearTurnSampledAfterTheStepEndsOnTheFrameTheClockFills)
{
    CEasedTurn turn(1000, EEase::Linear, ESample::AfterStep);
    bool ended = false;
    turn.Start(0.0f, -90.0f);
    EXPECT_FLOAT_EQ(turn.Step(250, ended), -22.5f);
    // A negative step leaves the clock at 250; were it subtracted, the next 750 would reach only
    // 960 and not end the turn.
    EXPECT_FLOAT_EQ(turn.Step(-40, ended), -22.5f);
    EXPECT_FALSE(ended);
    EXPECT_FLOAT_EQ(turn.Step(750, ended), -90.0f);
    EXPECT_TRUE(ended);

    // With no duration the first step ends the turn, even at 0 ms and sampling before the step.
    CEasedTurn instant(0, EEase::SineOut, ESample::BeforeStep);
    instant.Start(2.0f, 5.0f);
    EXPECT_FLOAT_EQ(instant.Step(0, ended), 5.0f);
    EXPECT_TRUE(ended);

    turn.Start(0.0f, 1.0f);
    turn.Stop();
    EXPECT_FALSE(turn.IsRunning());
    EXPECT_FLOAT_EQ(turn.Step(500, ended), 0.0f);
    EXPECT_FALSE(ended);
}

} // namespace
} // namespace game
