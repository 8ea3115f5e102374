// Curves: the Catmull-Rom curve's ends and its travel at constant speed,
// the guard for too few points, and the Bezier evaluation.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/hud/Bezier.h"
#include "game/hud/CatmullRom.h"
#include "game/hud/TrajectoryMotion.h"
#include "graphics/Renderer.h"
#include "graphics/TextRender.h"

namespace
{

using mw::core::CPointF;

float Distance(CPointF a, CPointF b)
{
    return std::sqrt(mw::core::DistanceSquared(a, b));
}

TEST(CatmullRom, RunsFromTheSecondPointToTheSecondLastThroughTheOthers)
{
    game::CCatmullRom one({{0, 0}, {10, 0}, {20, 10}, {30, 30}});
    EXPECT_EQ(one.GetPoint(0.0f), (CPointF{10, 0}));
    EXPECT_NEAR(one.GetPoint(0.9999f).x, 20.0f, 0.01f);
    EXPECT_NEAR(one.GetPoint(0.9999f).y, 10.0f, 0.01f);
    // Three segments: the inner points are met at t = 1/3 and 2/3.
    game::CCatmullRom three({{0, 0}, {0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 100}});
    EXPECT_NEAR(three.GetPoint(1.0f / 3.0f).x, 100.0f, 0.01f);
    EXPECT_NEAR(three.GetPoint(2.0f / 3.0f).y, 100.0f, 0.01f);
    EXPECT_NEAR(three.GetPoint(1.0f).x, 0.0f, 0.01f);
    EXPECT_NEAR(three.GetPoint(1.0f).y, 100.0f, 0.01f);
    // The curve bulges a little past the two corners of the 300-unit path.
    EXPECT_GT(three.GetLength(), 295.0f);
    EXPECT_LT(three.GetLength(), 320.0f);
    // A new point forgets the measured length.
    three.AddPoint({0, 200});
    EXPECT_GT(three.GetLength(), 300.0f);
}

TEST(CatmullRom, FewerThanFourPointsMakeAStraightLineAndNeverDivideByZero)
{
    const struct
    {
        const char* what;
        std::vector<CPointF> points;
        CPointF start, middle, end;
        float length;
    } cases[] = {
        {"none", {}, {0, 0}, {0, 0}, {0, 0}, 0.0f},
        {"one", {{5, 5}}, {5, 5}, {5, 5}, {5, 5}, 0.0f},
        {"two", {{0, 0}, {100, 0}}, {0, 0}, {50, 0}, {100, 0}, 99.0f},
        {"three", {{0, 0}, {50, 80}, {0, 200}}, {0, 0}, {0, 100}, {0, 200}, 198.0f},
    };
    for (const auto& c : cases)
    {
        game::CCatmullRom curve(c.points);
        for (const auto& [t, p] : {std::pair{0.0f, c.start}, std::pair{0.5f, c.middle}, std::pair{1.0f, c.end}})
        {
            const CPointF got = curve.GetPoint(t);
            EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y)) << c.what;
            EXPECT_NEAR(Distance(got, p), 0.0f, 0.01f) << c.what << " t " << t;
        }
        EXPECT_NEAR(curve.GetLength(), c.length, 0.01f) << c.what;
        // A curve that stands still is travelled at once.
        for (const float d : {-1.0f, 0.0f, 1.0f, 1000.0f})
        {
            const float t = curve.ParamAtDistance(d);
            EXPECT_TRUE(std::isfinite(t)) << c.what << " at " << d;
            EXPECT_GE(t, 0.0f) << c.what;
            EXPECT_LE(t, 1.0f) << c.what;
        }
    }
}

TEST(CatmullRom, ParamAtDistanceStartsAtZeroAndEndsAtOne)
{
    game::CCatmullRom curve({{0, 0}, {0, 0}, {300, 0}, {300, 0}});
    EXPECT_FLOAT_EQ(curve.ParamAtDistance(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.ParamAtDistance(curve.GetLength() + 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.ParamAtDistance(curve.GetLength()), 1.0f);
    const float half = curve.ParamAtDistance(curve.GetLength() / 2.0f);
    EXPECT_NEAR(curve.GetPoint(half).x, 297.0f / 2.0f, 1.0f);
}

TEST(TrajectoryMotion, TravelsAtConstantSpeedWhereTheParameterDoesNot)
{
    // Control points crowded at the start: equal steps of t cover very
    // unequal distances there, equal steps of time must not.
    const std::vector<CPointF> points = {{0, 0}, {0, 0}, {10, 0}, {20, 0}, {400, 300}, {800, 300}, {800, 300}};
    game::CTrajectoryMotion motion;
    EXPECT_TRUE(motion.IsFinished());
    EXPECT_EQ(motion.GetPosition(), (CPointF{0, 0}));
    motion.Start(false, false, 500.0f, points);
    EXPECT_FALSE(motion.IsFinished());
    game::CCatmullRom curve(points);
    const float length = curve.GetLength();
    // 0.5 units a millisecond, 20 ms frames: 10 units a frame along the curve.
    CPointF last = motion.GetPosition();
    int frames = 0;
    while (!motion.IsFinished() && frames < 1000)
    {
        motion.Update(20);
        ++frames;
        const CPointF now = motion.GetPosition();
        // The table's last entry stretches the final hundredth of the
        // curve over its last two: the last frames are left out.
        if (motion.GetParam() < 0.98f)
        {
            // Within a table step the distance is interpolated linearly in t.
            EXPECT_NEAR(Distance(now, last), 10.0f, 1.5f) << "frame " << frames;
        }
        last = now;
    }
    EXPECT_NEAR(float(frames), std::ceil(length / 10.0f), 1.0f);
    EXPECT_EQ(motion.GetElapsed(), frames * 20);
    EXPECT_FLOAT_EQ(motion.GetParam(), 1.0f);
    EXPECT_NEAR(last.x, 800.0f, 0.01f);
    EXPECT_NEAR(last.y, 300.0f, 0.01f);
    // The end is kept: later updates change nothing.
    motion.Update(1000);
    EXPECT_EQ(motion.GetElapsed(), frames * 20);

    // The uniform parameter, by contrast, crawls through the crowded start.
    EXPECT_LT(Distance(curve.GetPoint(0.1f), curve.GetPoint(0.0f)),
              0.5f * Distance(curve.GetPoint(0.6f), curve.GetPoint(0.5f)));

    // A skipped start keeps the travel; a kept speed survives a new path.
    motion.Start(true, false, 10.0f, {{0, 0}, {1, 1}});
    EXPECT_TRUE(motion.IsFinished());
    motion.Start(false, true, 10.0f, {{0, 0}, {0, 0}, {100, 0}, {100, 0}});
    motion.Update(20);
    EXPECT_NEAR(motion.GetDistance(), 10.0f, 0.001f);
}

TEST(Bezier, DeCasteljauIsTruncatedAndTheBufferIsShared)
{
    const std::vector<CPointF> abc = {{0, 0}, {10, 21}, {41, 3}};
    // 0.25 A + 0.5 B + 0.25 C = (15.25, 11.25), truncated.
    EXPECT_EQ(game::EvaluateBezier(abc, 0.5f), (game::CPointI{15, 11}));
    EXPECT_EQ(game::EvaluateBezier(abc, 0.0f), (game::CPointI{0, 0}));
    EXPECT_EQ(game::EvaluateBezier(abc, 1.0f), (game::CPointI{41, 3}));
    EXPECT_EQ(game::EvaluateBezier({{-3.5f, 7.9f}}, 0.3f), (game::CPointI{-3, 7}));
    EXPECT_EQ(game::EvaluateBezier({}, 0.5f), (game::CPointI{0, 0}));
    EXPECT_EQ(game::EvaluateBezier({{0, 0}, {100, 50}}, 0.25f), (game::CPointI{25, 12}));

    game::AddBezierPoint(0, 0);
    game::AddBezierPoint(100, 50);
    EXPECT_EQ(game::GetBezierBuffer().controlPoints.size(), 2u);
    // Text along the curve takes its 25 samples only when asked to; an
    // empty text draws nothing.
    mw::graphics::CRenderer renderer;
    const mw::graphics::TextBox box{0, 0, 200, 40};
    game::DrawTextAlongBezier(renderer, nullptr, u"", box, 0, nullptr, nullptr, false);
    EXPECT_TRUE(game::GetBezierBuffer().samples.empty());
    game::DrawTextAlongBezier(renderer, nullptr, u"", box, 0, nullptr, nullptr, true);
    const std::vector<game::CPointI>& samples = game::GetBezierBuffer().samples;
    ASSERT_EQ(samples.size(), 25u);
    EXPECT_EQ(game::GetBezierBuffer().sampleCount, 25);
    EXPECT_EQ(samples.front(), (game::CPointI{0, 0}));
    // Sample i at t = i / 25: the last one short of the curve's end.
    EXPECT_EQ(samples[5], (game::CPointI{20, 10}));
    EXPECT_EQ(samples.back(), (game::CPointI{96, 48}));
    game::ClearBezierPoints();
    EXPECT_TRUE(game::GetBezierBuffer().controlPoints.empty());
    EXPECT_EQ(game::GetBezierBuffer().sampleCount, 0);
}

} // namespace
