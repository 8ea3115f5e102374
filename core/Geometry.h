#pragma once

#include "core/Point.h"

namespace mw::core
{

// Tolerance of every comparison against zero in the plane geometry.
constexpr float kGeometryEpsilon = 0.001f;

// The cubic Bezier point at t. Note the order: both end points, then the
// control points: p0 s^3 + c1 3 s^2 t + c2 3 s t^2 + p3 t^3 with s = 1 - t.
CPointF CubicBezierPoint(CPointF p0, CPointF p3, CPointF c1, CPointF c2, float t);

// Where line a1a2 meets line b1b2. False for parallel lines (|determinant| <
// 0.001), leaving out unchanged.
bool IntersectLines(CPointF a1, CPointF a2, CPointF b1, CPointF b2, CPointF& out);

// Whether segments a1a2 and b1b2 cross: the line intersection lies strictly
// nearer (squared) than each segment's squared length to both of its ends.
// The line intersection is written whenever the lines are not parallel.
bool IntersectSegments(CPointF a1, CPointF a2, CPointF b1, CPointF b2, CPointF& out);

// The point of segment ab nearest to p: the foot of the perpendicular when
// it lies within the segment, else the nearer end. Returns out.
CPointF& ProjectPointOnLine(CPointF& out, CPointF a, CPointF b, CPointF p);

// The point of the quadrilateral quad[0..3] (standing for (0,0), (1,0),
// (1,1), (0,1)) for (u, v): where the two iso-lines of u and v meet, or the
// point at u on the first edge when they are parallel. Bilinear for a
// parallelogram.
CPointF& MapUnitSquareToQuad(CPointF& out, const CPointF quad[4], CPointF uv);

// (u, v) for a point, clamped to [0, 1], in the form the clip images were
// authored against: C = the crossing of the diagonals (or (0, 0)),
// u = (x - C.x - P0.x) / (P1.x - P0.x), v = (y - C.y - P1.y) / (P2.y - P1.y).
// It is not the inverse of MapUnitSquareToQuad. A zero denominator (below
// 0.001) or a non-number gives 0 for that component.
CPointF& MapQuadToUnitSquare(CPointF& outUv, const CPointF quad[4], CPointF point);

} // namespace mw::core
