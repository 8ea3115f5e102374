/*
 * Checks the clipping of triangles, lines and convex polygons against a convex region. Small
 * builders make the region and the vertices, a clip call pushes its result through the sink
 * interface, and a collecting sink keeps that output so that a test can compare it with geometry
 * worked out by hand. Intersection and storing skip the sink and write to a polygon passed in by
 * the caller. Coordinates that come from cutting or trigonometry are compared with a tolerance,
 * while copied points and pass-through pointers must match exactly.
 */
#include "graphics/ClipPolygon.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace
{

using mw::core::CPointF;
using mw::graphics::ClipLines;
using mw::graphics::ClipPolygon;
using mw::graphics::ClipTriangles;
using mw::graphics::ClipWorkPolygon;
using mw::graphics::IntersectConvex;
using mw::graphics::IVertexSink;
using mw::graphics::kClipPolygonPoints;
using mw::graphics::RenderVertex;

// Keeps what the clipper emits, and how it came (in how many runs).
struct Collector final : IVertexSink
{
    // Copies, so a test can read the vertices after the clip call has returned.
    std::vector<RenderVertex> vertices;
    // One pointer for each Emit call, kept only to compare addresses and never followed.
    std::vector<const RenderVertex*> runs;
    void Emit(RenderVertex* v, unsigned count) override
    {
        runs.push_back(v);
        vertices.insert(vertices.end(), v, v + count);
    }
};

// Last is the index of the newest point, so it moves before the write. Nothing checks the bound:
// callers must pass at most kClipPolygonPoints points.
ClipPolygon Region(std::initializer_list<CPointF> points)
{
    ClipPolygon region;
    for (CPointF p : points)
        region.Points[++region.Last] = p;
    return region;
}

// The points lie on the circle itself, so the polygon is inscribed and no part of it is farther
// than r from the centre.
ClipPolygon Circle(float cx, float cy, float r, int n)
{
    ClipPolygon region;
    for (int i = 0; i < n; ++i)
    {
        const float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(n);
        region.Points[++region.Last] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    return region;
}

RenderVertex Vertex(float x, float y, float u = 0, float v = 0)
{
    RenderVertex out;
    out.x = x;
    out.y = y;
    out.u = u;
    out.v = v;
    out.diffuse = 0xFF123456u;
    return out;
}

// Shoelace formula: the cross products of neighbouring points sum to twice the signed area.
// Dropping the sign gives both windings the same result, and an empty polygon gives 0.
float Area(const ClipWorkPolygon& p)
{
    float twice = 0;
    for (int i = 0; i < p.Count; ++i)
    {
        const CPointF a = p.Points[i];
        // The modulo joins the last point back to the first.
        const CPointF b = p.Points[(i + 1) % p.Count];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

TEST(ClipPolygon, IntersectConvexInEitherWindingAndDisjoint)
{
    const CPointF clockwise[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const CPointF counter[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const CPointF shifted[4] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    const CPointF far[4] = {{20, 20}, {30, 20}, {30, 30}, {20, 30}};
    ClipWorkPolygon cut;
    for (const CPointF* region : {clockwise, counter})
    {
        // The squares 0..10 and 5..15 share 5..10 on both axes, hence four corners and an area of
        // 25. The same output polygon is reused, so each call must replace the earlier result.
        IntersectConvex(region, 4, shifted, 4, cut);
        EXPECT_EQ(cut.Count, 4);
        EXPECT_NEAR(Area(cut), 25.0f, 1e-3);
        IntersectConvex(region, 4, far, 4, cut);
        EXPECT_EQ(cut.Count, 0);
    }
    IntersectConvex(clockwise, 2, shifted, 4, cut);
    EXPECT_EQ(cut.Count, 0) << "a region of two points is empty";
}

TEST(ClipPolygon, RectangleRegionPassesInsideShapesUnchangedAndDropsOutsideOnes)
{
    const ClipPolygon rect = Region({{10, 10}, {50, 10}, {50, 50}, {10, 50}});
    RenderVertex inside[3] = {Vertex(20, 20, 0.1f, 0.2f), Vertex(40, 20), Vertex(20, 40)};
    Collector kept;
    ClipTriangles(rect, inside, 3, kept);
    ASSERT_EQ(kept.runs.size(), 1u);
    EXPECT_EQ(kept.runs[0], inside) << "passed through without copying";
    EXPECT_FLOAT_EQ(kept.vertices[0].u, 0.1f);

    // The triangle reaches x = 10 only at the vertex (10, 20), so it touches the region's left
    // edge without covering any of it. Its first two vertices also serve as a line that ends on
    // that edge.
    RenderVertex left[3] = {Vertex(0, 0), Vertex(10, 20), Vertex(5, 60)};
    Collector none;
    ClipTriangles(rect, left, 3, none);
    ClipLines(rect, left, 2, none);
    EXPECT_TRUE(none.vertices.empty());

    const ClipPolygon flat = Region({{10, 10}, {50, 10}, {50, 10.2f}, {10, 10.2f}});
    ClipTriangles(flat, inside, 3, none);
    EXPECT_TRUE(none.vertices.empty()) << "a region thinner than half a pixel hides everything";
}

// A textured quad under a round region: far more than the 64 vertices one
// draw call builds, every vertex inside the region, texture coordinates kept
// in range and true to the plane of their triangle.
TEST(ClipPolygon, CutTrianglesStayInsideWithTextureCoordinatesOnTheirPlane)
{
    const ClipPolygon circle = Circle(50, 50, 40, kClipPolygonPoints);
    RenderVertex quad[6] = {Vertex(0, 0, 0, 0),     Vertex(100, 0, 1, 0), Vertex(0, 100, 0, 1),
                            Vertex(0, 100, 0, 1),   Vertex(100, 0, 1, 0), Vertex(100, 100, 1, 1)};
    Collector out;
    ClipTriangles(circle, quad, 6, out);
    // The sink receives a plain triangle list, so the total must be whole triangles.
    ASSERT_EQ(out.vertices.size() % 3, 0u);
    EXPECT_GT(out.vertices.size(), 64u);
    for (const RenderVertex& v : out.vertices)
    {
        // The small excess over the radius of 40 allows for float rounding at the cuts.
        EXPECT_LE(std::hypot(v.x - 50, v.y - 50), 40.01f);
        // Both triangles map 0..100 to 0..1, so one formula holds for either of them.
        EXPECT_NEAR(v.u, v.x / 100.0f, 1e-4);
        EXPECT_NEAR(v.v, v.y / 100.0f, 1e-4);
        EXPECT_EQ(v.diffuse, 0xFF123456u);
    }

    // A quad reaching beyond its texture rectangle's plane is clamped to 0..1.
    const ClipPolygon diamond = Region({{50, 0}, {100, 50}, {50, 100}, {0, 50}});
    // u climbs from -1 at x = -50 to 2 at x = 150, so at the diamond's corner (0, 50) it would be
    // -0.25 without the clamp.
    RenderVertex stretched[3] = {Vertex(-50, -50, -1, -1), Vertex(150, -50, 2, -1), Vertex(-50, 150, -1, 2)};
    Collector clamped;
    ClipTriangles(diamond, stretched, 3, clamped);
    ASSERT_FALSE(clamped.vertices.empty());
    for (const RenderVertex& v : clamped.vertices)
    {
        EXPECT_GE(v.u, 0.0f);
        EXPECT_LE(v.u, 1.0f);
        EXPECT_GE(v.v, 0.0f);
        EXPECT_LE(v.v, 1.0f);
    }
}

TEST(ClipPolygon, LinesAreCutAsSegmentsAtTheRegionsEdge)
{
    const ClipPolygon diamond = Region({{50, 0}, {100, 50}, {50, 100}, {0, 50}});
    RenderVertex lines[6] = {
        Vertex(0, 25), Vertex(100, 25),  // crosses: inside for x in 25..75
        Vertex(40, 50), Vertex(60, 50),  // inside
        Vertex(0, 0), Vertex(20, 10),    // outside
    };
    Collector out;
    ClipLines(diamond, lines, 6, out);
    // Two vertices for each of the two surviving segments, in input order; the outside one adds
    // nothing.
    ASSERT_EQ(out.vertices.size(), 4u);
    EXPECT_NEAR(out.vertices[0].x, 25.0f, 1e-3);
    EXPECT_NEAR(out.vertices[1].x, 75.0f, 1e-3);
    EXPECT_FLOAT_EQ(out.vertices[0].y, 25.0f);
    EXPECT_FLOAT_EQ(out.vertices[2].x, 40.0f);
    EXPECT_FLOAT_EQ(out.vertices[3].x, 60.0f);
}

TEST(ClipPolygon, StoringTooManyPointsShrinksTheRegion)
{
    ClipWorkPolygon many;
    const int n = kClipPolygonPoints + 8;
    for (int i = 0; i < n; ++i)
    {
        const float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(n);
        many.Points[many.Count++] = {100 * std::cos(a), 100 * std::sin(a)};
    }
    ClipPolygon stored;
    EXPECT_FALSE(mw::graphics::StoreClipPolygon(many, stored));
    ASSERT_EQ(stored.Count(), kClipPolygonPoints);
    // Every kept point is one of the original ones: the region only shrank.
    for (int i = 0; i < stored.Count(); ++i)
    {
        bool found = false;
        // Exact comparison works because kept points are copied, not recomputed. Corners picked
        // from a convex polygon cannot reach outside it.
        for (int j = 0; j < n && !found; ++j)
            found = stored.Points[i] == many.Points[j];
        EXPECT_TRUE(found);
    }
}

} // namespace
