/*
 * Checks the path spline against geometry that can be worked out by hand. The helpers build
 * splines from points in unit coordinates and place them on a 100 x 100 square, so results read as
 * plain lengths and positions. The tests then cover lookup by arc length, closing and reopening a
 * path, degenerate input, and nearest-point and hit tests through a path object loaded from a
 * template.
 */
#include "anim/PathSpline.h"

#include <cmath>

#include <gtest/gtest.h>

#include "anim/ClipFrame.h"
#include "anim/PathObject.h"
#include "tests/anim/AnimFixtures.h"

namespace
{

using mw::core::CPointF;
using mw::misc::anim::CPathObject;
using mw::misc::anim::CPathSpline;
using mw::misc::anim::PathPoint;

// A point with both handles on its anchor (straight segments).
PathPoint Straight(float x, float y)
{
    // All three pairs get the same value, so the result does not depend on the order of the anchor
    // and handles in PathPoint.
    return {{x, y}, {x, y}, {x, y}};
}

// A spline on the 100 x 100 square at the origin, open or closed.
CPathSpline MakeSpline(std::initializer_list<PathPoint> points, bool closed)
{
    // The corners are offsets from m_Position, so unit (0, 0) lands on 50 - 50 = 0 and unit (1, 1)
    // on 50 + 50 = 100. The closed flag is set before the points here; the closing test below
    // covers setting it afterwards.
    CPathSpline spline;
    mw::core::COrientedRect placement;
    placement.m_Position = {50, 50};
    placement.m_Corners[0] = {-50, -50};
    placement.m_Corners[1] = {50, -50};
    placement.m_Corners[2] = {50, 50};
    placement.m_Corners[3] = {-50, 50};
    spline.SetPlacement(placement);
    spline.SetClosed(closed);
    for (const PathPoint& p : points)
        spline.AddPoint(p);
    return spline;
}

// Compares each axis on its own; a tolerance of 0 demands exact values.
void ExpectNear(CPointF actual, CPointF expected, float tolerance = 0.05f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(PathSpline, ParameterIsAFractionOfTheArcLengthOnOpenAndClosedPaths)
{
    // Straight handles make the curve run unevenly in t; k must still be even in length.
    const CPathSpline line = MakeSpline({Straight(0, 0), Straight(1, 0)}, false);
    // Each side is 100 long, so k = 0.625 on the closed square means 0.625 * 400 = 250: two full
    // edges, then 50 back from (100, 100) to (50, 100). On the open corner path k = 0.75 is 150 of
    // 200, halfway down the second leg.
    const CPathSpline square = MakeSpline({Straight(0, 0), Straight(1, 0), Straight(1, 1), Straight(0, 1)}, true);
    const CPathSpline bent = MakeSpline({Straight(0, 0), Straight(1, 0), Straight(1, 1)}, false);
    struct Case
    {
        const char* name;
        // A reference, so the splines must outlive the table.
        const CPathSpline& spline;
        float k;
        CPointF expected;
    };
    const Case cases[] = {
        {"line start", line, 0.0f, {0, 0}},
        {"line quarter", line, 0.25f, {25, 0}},
        {"line middle", line, 0.5f, {50, 0}},
        {"line end", line, 1.0f, {100, 0}},
        {"line past the end is clamped", line, 1.5f, {100, 0}},
        {"line before the start is clamped", line, -0.5f, {0, 0}},
        {"open corner path, on the second leg", bent, 0.75f, {100, 50}},
        {"open corner path ends at its last anchor", bent, 1.0f, {100, 100}},
        {"closed square, first edge", square, 0.125f, {50, 0}},
        {"closed square, third edge", square, 0.625f, {50, 100}},
        {"closed square, closing edge", square, 0.875f, {0, 50}},
        {"closed square ends where it starts", square, 1.0f, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 0.6 is loose next to the 100-unit edges: it accepts a small error in the length lookup,
        // but not a k used directly as the curve parameter at the quarter points.
        ExpectNear(c.spline.PointAt(c.k), c.expected, 0.6f);
    }
    EXPECT_NEAR(line.GetTotalLength(), 100, 0.01f);
    EXPECT_NEAR(square.GetTotalLength(), 400, 0.05f);
    EXPECT_EQ(bent.GetSegments().size(), 2u);
    EXPECT_EQ(square.GetSegments().size(), 4u);
}

TEST(PathSpline, ClosingAddsTheClosingSegmentAndRefitsWithoutMovingTheCurve)
{
    CPathSpline spline = MakeSpline({Straight(0, 0), Straight(1, 0), {{1, 0.5f}, {1, 0.5f}, {0.5f, 1}}}, false);
    ASSERT_EQ(spline.GetSegments().size(), 2u);
    const CPointF before[3] = {spline.PointAt(0), spline.PointAt(0.5f), spline.PointAt(1)};
    // Positions are stored after Place because a refit may change both the placement and the unit
    // coordinates; what has to stay put is their combination.
    const CPointF anchors[3] = {spline.Place(spline.GetPoints()[0].Anchor), spline.Place(spline.GetPoints()[1].Anchor),
                                spline.Place(spline.GetPoints()[2].Anchor)};
    spline.SetClosed(true);
    ASSERT_EQ(spline.GetSegments().size(), 3u);
    for (int i = 0; i < 3; ++i)
        ExpectNear(spline.Place(spline.GetPoints()[size_t(i)].Anchor), anchors[i], 0.01f);
    // A closed path ends on its first anchor, so k = 1 now gives the old start instead of the old
    // end.
    ExpectNear(spline.PointAt(1), before[0], 0.01f);
    // The bounds now fill the placement's unit square.
    const mw::graphics::RectF bounds = spline.GetBounds();
    ExpectNear(spline.GetPlacement().m_Position, {bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2}, 0.01f);

    // Reopening drops the closing segment again, and k = 1 returns to the last anchor although the
    // placement was refitted in between.
    spline.SetClosed(false);
    ASSERT_EQ(spline.GetSegments().size(), 2u);
    ExpectNear(spline.PointAt(0), before[0], 0.01f);
    ExpectNear(spline.PointAt(1), before[2], 0.01f);
}

TEST(PathSpline, DegeneratePathsGiveFixedAnswersAndNoNonNumbers)
{
    const CPathSpline one = MakeSpline({Straight(0.5f, 0.5f)}, false);
    EXPECT_TRUE(one.GetSegments().empty());
    // A single point has no segment to evaluate; the fixed answer is (-1, -1), not the point
    // itself.
    ExpectNear(one.PointAt(0.5f), {-1, -1}, 0);
    CPointF offset{7, 7};
    EXPECT_EQ(one.FindNearest({3, 3}, offset), 0.0f);
    ExpectNear(offset, {7, 7}, 0); // no segments leave the offset alone

    // Three segments of zero length: dividing by the total length would give a non-number, so the
    // shared anchor, 0.2 * 100 = 20 on both axes, is expected for k = 0.7.
    const CPathSpline same = MakeSpline({Straight(0.2f, 0.2f), Straight(0.2f, 0.2f), Straight(0.2f, 0.2f)}, true);
    EXPECT_EQ(same.GetTotalLength(), 0.0f);
    ExpectNear(same.PointAt(0.7f), {20, 20}, 0.001f);
    EXPECT_EQ(same.FindNearest({80, 80}, offset), 0.0f);

    CPathSpline flat = MakeSpline({Straight(0, 0), Straight(1, 1)}, false);
    mw::core::COrientedRect zero = flat.GetPlacement();
    // With all corners at zero the placement has no extent, which a refit cannot divide by.
    for (CPointF& corner : zero.m_Corners)
        corner = {0, 0};
    flat.SetPlacement(zero);
    flat.FitPlacement();
    const CPointF p = flat.PointAt(0.5f);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

    CPathSpline outside;
    // Unit coordinates outside 0 to 1 are refused and the point is not stored.
    EXPECT_FALSE(outside.AddPoint(Straight(1.5f, 0.5f)));
    EXPECT_FALSE(outside.AddPoint(Straight(0.5f, -0.1f)));
    EXPECT_TRUE(outside.GetPoints().empty());
}

TEST(PathSpline, NearestPointAndHitTestMeasureTheDistanceToTheCurve)
{
    mw::test::CManualClipTime time;
    mw::test::CObjectTemplateWriter writer(mw::misc::anim::ObjectPath, "rail");
    const CPointF square[4] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
    writer.Placement({50, 50}, square).PathPoints({Straight(0, 0), Straight(1, 0)}, false);
    struct : mw::misc::anim::CClipObject::LoadPathHelper
    {
        CPathObject* FindPath(const mw::core::CFixedString&) override { return nullptr; }
    } noPaths;
    CPathObject path;
    path.LoadFromTemplate(writer.Build(), noPaths);
    ASSERT_EQ(path.GetSpline().GetSegments().size(), 1u);

    CPointF offset;
    EXPECT_NEAR(path.GetSpline().FindNearest({30, 10}, offset), 0.3f, 0.005f);
    // The offset runs from the query point to the curve: (30, 0) - (30, 10) = (0, -10).
    ExpectNear(offset, {0, -10}, 0.01f);
    EXPECT_TRUE(path.HitTest({60, 2}));
    EXPECT_TRUE(path.HitTest({60, -2}));
    // The hit distance lies between 2 and 4 units, equal on both sides of the line; (104, 0)
    // misses because it is 4 from the end at (100, 0).
    EXPECT_FALSE(path.HitTest({60, 4}));
    EXPECT_FALSE(path.HitTest({104, 0})) << "past the end is measured from the end";

    // The copy must carry its own usable segments, not just the points.
    CPathObject copy(path);
    EXPECT_EQ(copy.GetSpline().GetSegments().size(), 1u);
    ExpectNear(copy.GetSpline().PointAt(0.5f), {50, 0});
    EXPECT_STREQ(copy.GetTypeName(), "path");
}

} // namespace
