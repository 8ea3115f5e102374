#pragma once

#include "core/Point.h"
#include "graphics/RenderVertex.h"

namespace mw::graphics
{

// Points a stored clip region holds. Intersections of convex regions grow by
// at most one point per clipping edge; a result with more points than this is
// reduced (see IntersectConvex), never enlarged.
constexpr int kClipPolygonPoints = 32;
// Points a working polygon holds: a subject clipped by a stored region can
// gain one point per region edge.
constexpr int kClipWorkPoints = 2 * kClipPolygonPoints + 4;

// A convex clip region in window pixels. A region with fewer than 3 points
// is empty: nothing inside it is drawn.
struct ClipPolygon
{
    core::CPointF Points[kClipPolygonPoints];
    // Index of the last point; -1 when empty.
    int Last = -1;

    int Count() const { return Last + 1; }
    bool IsEmpty() const { return Last < 2; }
};

// A polygon under construction, large enough for any intersection of a
// stored region with a triangle or a quad.
struct ClipWorkPolygon
{
    core::CPointF Points[kClipWorkPoints];
    int Count = 0;
};

// Intersects the convex region with the convex subject by clipping the
// subject against the line of every region edge (both in either winding).
// Points within 0.1 of a line (in units of the edge's line equation) count as
// on it. The result is empty when it has fewer than 3 points.
void IntersectConvex(const core::CPointF* region, int regionCount, const core::CPointF* subject, int subjectCount,
                     ClipWorkPolygon& result);

// Stores a working polygon as a region. When it has more points than a region
// holds, the points whose removal cuts off the least area are dropped (the
// region only shrinks); returns false in that case.
bool StoreClipPolygon(const ClipWorkPolygon& polygon, ClipPolygon& region);

// The axis-aligned rectangle a 4-point region forms within 0.5 px (points in
// the order top-left, top-right, bottom-right, bottom-left or any rotation of
// the same shape), or false for any other region.
struct ClipRect
{
    float MinX = 0.0f;
    float MinY = 0.0f;
    float MaxX = 0.0f;
    float MaxY = 0.0f;
};
bool GetAxisAlignedRect(const ClipPolygon& region, ClipRect& rect);

// Receives the vertices that survive clipping, in runs of whole primitives.
class IVertexSink
{
public:
    virtual void Emit(RenderVertex* vertices, unsigned count) = 0;

protected:
    ~IVertexSink() = default;
};

// Clips a triangle list against the region and hands the result to the sink
// as triangle lists: whole triangles inside pass unchanged, cut triangles are
// re-emitted as fans whose new vertices take z, rhw and colour from the
// list's first vertex and u, v from the plane of their triangle (clamped to
// 0..1). A rectangle region that holds, or misses, every vertex is decided
// without cutting.
void ClipTriangles(const ClipPolygon& region, RenderVertex* vertices, unsigned count, IVertexSink& sink);

// Clips a line list against the region as segments.
void ClipLines(const ClipPolygon& region, RenderVertex* vertices, unsigned count, IVertexSink& sink);

} // namespace mw::graphics
