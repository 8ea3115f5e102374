/*
 * Fixes the conventions of the 2D geometry code with worked cases: matrix order, Bezier argument
 * order, intersections, projection, a rotated rectangle and the mappings between a quadrilateral
 * and the unit square. Most tests walk a table and print the row's label when a check fails.
 * Computed points go through ExpectNear, which allows a small error, while yes-or-no answers must
 * match exactly.
 */
#include "core/Geometry.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "core/Matrix3.h"
#include "core/OrientedRect.h"

namespace
{

using namespace mw::core;

constexpr float kPi = 3.14159265358979f;

// The tolerance is absolute and applies to x and y separately, so much larger coordinates than
// those used here would need a wider one.
void ExpectNear(CPointF actual, CPointF expected, const char* what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// Points multiply from the left, so in A * B the matrix A acts first. Translating (1, 1) by (3, 4)
// gives (4, 5), and doubling that gives (8, 10). In the other order (1, 1) becomes (2, 2) and then
// (5, 6).
TEST(Matrix3, BuildersMapPointsAsRowVectors)
{
    struct Case
    {
        const char* what;
        CMatrix3 m;
        CPointF in, out;
    } cases[] = {
        {"rotation a quarter turn", MakeRotationMatrix(kPi / 2), {1, 0}, {0, 1}},
        {"rotation about (10,10)", MakeRotationMatrixAround(kPi, 10, 10), {20, 10}, {0, 10}},
        {"scale about its centre keeps it", MakeScaleMatrixAround(2, 2, 5, 5), {5, 5}, {5, 5}},
        {"scale about (5,5)", MakeScaleMatrixAround(2, 2, 5, 5), {6, 5}, {7, 5}},
        {"translate then scale", MakeTranslationMatrix(3, 4) * MakeScaleMatrix(2, 2), {1, 1}, {8, 10}},
        {"scale then translate", MakeScaleMatrix(2, 2) * MakeTranslationMatrix(3, 4), {1, 1}, {5, 6}},
        {"identity", MakeIdentityMatrix(), {-3, 7}, {-3, 7}},
    };
    for (const Case& c : cases)
        ExpectNear(c.m.Transform(c.in), c.out, c.what);

    // Builders keep the third column (0, 0, 1).
    const CMatrix3 r = MakeRotationMatrixAround(0.7f, 3, -2);
    EXPECT_EQ(r.m02, 0.0f);
    EXPECT_EQ(r.m12, 0.0f);
    EXPECT_NEAR(r.m22, 1.0f, 1e-6f);
    // With row vectors the first row is where the x axis lands, hence (cos, sin). A column-vector
    // layout would have -sin in m01.
    EXPECT_NEAR(r.m00, std::cos(0.7f), 1e-6f);
    EXPECT_NEAR(r.m01, std::sin(0.7f), 1e-6f);
}

TEST(Matrix3, MultiplyIsThisTimesOtherAndMayAlias)
{
    const CMatrix3 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const CMatrix3 b(9, 8, 7, 6, 5, 4, 3, 2, 1);
    CMatrix3 out;
    // The first entry shows the order: 1*9 + 2*6 + 3*3 = 30, while b times a would start with 9*1
    // + 8*4 + 7*7 = 90.
    a.Multiply(b, out);
    const float expected[9] = {30, 24, 18, 84, 69, 54, 138, 114, 90};
    // Walking nine floats from m00 relies on the elements lying next to each other, row by row.
    const float* got = &out.m00;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(got[i], expected[i]) << i;

    CMatrix3 c = a;
    c.MultiplyInPlace(b);
    EXPECT_EQ(std::memcmp(&c, &out, sizeof c), 0);
    CMatrix3 d = a;
    // The product has to be finished before the operand is overwritten: m22 = 7*3 + 8*6 + 9*9 =
    // 150 still needs the old values of m02, m12, m20 and m21.
    d.Multiply(d, d); // a x a into itself
    EXPECT_EQ(d.m00, 30.0f);
    EXPECT_EQ(d.m22, 150.0f);

    c.DivideByScalar(2);
    EXPECT_EQ(c.m00, 15.0f);
    EXPECT_EQ(c.m22, 45.0f);
}

TEST(Geometry, CubicBezierTakesEndPointsFirst)
{
    const CPointF p0{0, 0}, p3{10, 0}, c1{0, 10}, c2{10, 10};
    ExpectNear(CubicBezierPoint(p0, p3, c1, c2, 0), p0, "start");
    // The end point is the second argument. A function that read its arguments in curve order
    // would return (10, 10) here.
    ExpectNear(CubicBezierPoint(p0, p3, c1, c2, 1), p3, "end");
    // s = t = 0.5: 0.125 p0 + 0.375 c1 + 0.375 c2 + 0.125 p3.
    ExpectNear(CubicBezierPoint(p0, p3, c1, c2, 0.5f), {5, 7.5f}, "middle");
}

// Both functions write the crossing of the infinite lines whenever they are not parallel, so
// IntersectSegments can return false and still change its output. Parallel or coincident lines
// leave the output alone.
TEST(Geometry, LineAndSegmentIntersections)
{
    const CPointF untouched{-99, -99};
    // The segment test is strict, so a crossing exactly on an end does not count. In "crossing
    // outside b" the lines y = x and y = (20 - x) / 2 meet at x = 6.67, but b only covers x from
    // 10 to 20.
    struct Case
    {
        const char* what;
        CPointF a1, a2, b1, b2;
        bool lines, segments;
        CPointF point; // the written point (untouched when parallel)
    } cases[] = {
        {"axes through the origin", {-1, 0}, {1, 0}, {0, -1}, {0, 1}, true, true, {0, 0}},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false, false, untouched},
        {"same line", {0, 0}, {10, 0}, {2, 0}, {5, 0}, false, false, untouched},
        {"crossing outside b", {0, 0}, {10, 10}, {20, 0}, {10, 5}, true, false, {6.6666665f, 6.6666665f}},
        {"crossing outside a", {0, 0}, {1, 1}, {5, 0}, {5, 10}, true, false, {5, 5}},
        {"touching at an end", {0, 0}, {10, 0}, {10, -5}, {10, 5}, true, false, {10, 0}},
        {"diagonals", {0, 0}, {4, 4}, {0, 4}, {4, 0}, true, true, {2, 2}},
    };
    for (const Case& c : cases)
    {
        CPointF p = untouched;
        EXPECT_EQ(IntersectLines(c.a1, c.a2, c.b1, c.b2, p), c.lines) << c.what;
        ExpectNear(p, c.point, c.what);
        CPointF q = untouched;
        EXPECT_EQ(IntersectSegments(c.a1, c.a2, c.b1, c.b2, q), c.segments) << c.what;
        ExpectNear(q, c.point, c.what);
    }
}

// The foot of the perpendicular is limited to the segment. For (20, 30) on (0, 0)-(10, 10) it lies
// at (200 + 300) / 200 = 2.5 lengths, past the end, so the answer is (10, 10). A segment of length
// zero gives its single point.
TEST(Geometry, ProjectPointOnLineClampsToTheNearerEnd)
{
    struct Case
    {
        const char* what;
        CPointF a, b, p, expected;
    } cases[] = {
        {"horizontal, inside", {0, 0}, {10, 0}, {5, 5}, {5, 0}},
        {"horizontal, past b", {0, 0}, {10, 0}, {15, 3}, {10, 0}},
        {"horizontal, before a", {0, 0}, {10, 0}, {-4, 3}, {0, 0}},
        {"vertical, inside", {2, 0}, {2, 10}, {7, 4}, {2, 4}},
        {"vertical, past a", {2, 0}, {2, 10}, {7, -4}, {2, 0}},
        {"slanted", {0, 0}, {10, 10}, {0, 10}, {5, 5}},
        {"slanted, beyond", {0, 0}, {10, 10}, {20, 30}, {10, 10}},
        {"degenerate segment", {3, 3}, {3, 3}, {8, 1}, {3, 3}},
    };
    for (const Case& c : cases)
    {
        CPointF out;
        // The result arrives both as the return value and through the first argument, so each is
        // checked.
        ExpectNear(ProjectPointOnLine(out, c.a, c.b, c.p), c.expected, c.what);
        ExpectNear(out, c.expected, c.what);
    }
}

TEST(OrientedRect, ContainsStrictInteriorForEitherWindingAndAngle)
{
    // Corners are offsets from m_Position, so before any turn this rectangle covers x 90 to 110
    // and y 45 to 55.
    COrientedRect r;
    r.m_Position = {100, 50};
    r.m_Corners[0] = {-10, -5};
    r.m_Corners[1] = {10, -5};
    r.m_Corners[2] = {10, 5};
    r.m_Corners[3] = {-10, 5};

    struct Case
    {
        const char* what;
        CPointF p;
        bool inside;
    } axisAligned[] = {
        {"centre", {100, 50}, true},       {"near a corner", {109, 54}, true}, {"corner", {110, 55}, false},
        {"on an edge", {100, 45}, false},  {"outside", {111, 50}, false},      {"far away", {0, 0}, false},
    };
    for (const Case& c : axisAligned)
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.what;

    COrientedRect reversed = r; // the other winding
    // The same rectangle listed the other way round flips the sign of every edge's cross product,
    // so a test that accepts only one sign would fail.
    std::swap(reversed.m_Corners[1], reversed.m_Corners[3]);
    for (const Case& c : axisAligned)
        EXPECT_EQ(reversed.Contains(c.p), c.inside) << "reversed " << c.what;

    // A quarter turn clockwise: the 20x10 rectangle stands 10 wide and 20 high.
    r.m_Angle = kPi / 2;
    CPointF corners[4];
    r.GetCorners(corners);
    // The offset (-10, -5) turns into (5, -10), which added to (100, 50) gives (105, 40).
    ExpectNear(corners[0], {105, 40}, "turned corner 0");
    ExpectNear(corners[1], {105, 60}, "turned corner 1");
    // The turn swaps the answers for these two points: (100, 58) was outside the unturned
    // rectangle and (108, 50) was inside it.
    EXPECT_TRUE(r.Contains({100, 58}));
    EXPECT_FALSE(r.Contains({108, 50}));
    // Comparisons with NaN are false, so a check that only looks for "outside" would wrongly
    // accept this point.
    EXPECT_FALSE(r.Contains({std::numeric_limits<float>::quiet_NaN(), 50}));
}

TEST(Geometry, UnitSquareMapsOntoQuadrilaterals)
{
    // u runs from corner 0 to corner 1 and v from corner 0 to corner 3. For the parallelogram at
    // (0.25, 0.5), the first edge gives (2.5, 0) and the opposite edge (6.5, 8); halfway between
    // them is (4.5, 4).
    const CPointF square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const CPointF parallelogram[4] = {{0, 0}, {10, 0}, {14, 8}, {4, 8}};
    const CPointF trapezoid[4] = {{0, 0}, {10, 0}, {8, 10}, {2, 10}};
    struct Case
    {
        const char* what;
        const CPointF* quad;
        CPointF uv, expected;
    } cases[] = {
        {"square origin", square, {0, 0}, {0, 0}},
        {"square far corner", square, {1, 1}, {10, 10}},
        {"square centre", square, {0.5f, 0.5f}, {5, 5}},
        {"parallelogram is bilinear", parallelogram, {0.25f, 0.5f}, {4.5f, 4}},
        {"trapezoid corner", trapezoid, {1, 1}, {8, 10}},
        {"trapezoid middle", trapezoid, {0.5f, 0.5f}, {5, 5}},
    };
    for (const Case& c : cases)
    {
        CPointF out;
        ExpectNear(MapUnitSquareToQuad(out, c.quad, c.uv), c.expected, c.what);
    }
    // Parallel iso-lines give the point on the first edge.
    const CPointF flat[4] = {{0, 0}, {10, 0}, {10, 0}, {0, 0}};
    CPointF out;
    ExpectNear(MapUnitSquareToQuad(out, flat, {0.3f, 0.6f}), {3, 0}, "degenerate quad");
}

// This mapping is not the inverse of MapUnitSquareToQuad: the centre of the square goes to (0, 0),
// not (0.5, 0.5).
TEST(Geometry, QuadToUnitSquareKeepsItsFormulaAndGuardsZeroDenominators)
{
    // The diagonals of this square cross at (5, 5), which the formula subtracts.
    const CPointF square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Zero-width first edge and zero-height second edge: denominators 0.
    const CPointF collapsed[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    // Parallel diagonals: C is (0, 0).
    const CPointF flat[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    // The diagonals' crossing C is subtracted, the result is divided by the edge extents and then
    // limited to 0..1. For (8, 7.5) that is (3 / 10, 2.5 / 10), and for (40, 40) it is 3.5, cut to
    // 1. A zero extent or a NaN gives 0.
    struct Case
    {
        const char* what;
        const CPointF* quad;
        CPointF point, expected;
    } cases[] = {
        {"square centre maps to the origin", square, {5, 5}, {0, 0}},
        {"inside", square, {8, 7.5f}, {0.3f, 0.25f}},
        {"clamped high", square, {40, 40}, {1, 1}},
        {"clamped low", square, {-40, -40}, {0, 0}},
        {"zero denominators", collapsed, {7, 7}, {0, 0}},
        {"not a number", square, {nan, nan}, {0, 0}},
        {"parallel diagonals, zero height", flat, {4, 4}, {0.4f, 0}},
    };
    for (const Case& c : cases)
    {
        // No row expects -1, so a coordinate left unwritten makes the comparison fail.
        CPointF uv{-1, -1};
        MapQuadToUnitSquare(uv, c.quad, c.point);
        EXPECT_FALSE(std::isnan(uv.x) || std::isnan(uv.y)) << c.what;
        ExpectNear(uv, c.expected, c.what);
    }
}

} // namespace
