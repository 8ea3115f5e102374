/*
 * Evaluates cubic Bezier points, intersects lines and segments, finds the nearest point on a
 * segment and maps points between a quadrilateral and the unit square. IntersectLines is the
 * shared core: the segment test and both quad mappings call it, and each deals with its false
 * result for parallel lines in its own way. The functions keep no state; results go back by value
 * or through the reference passed in.
 */
#include "core/Geometry.h"

#include <cmath>

namespace mw::core
{
namespace
{

// One component of MapQuadToUnitSquare: guarded against 0/0 and NaN.
float UnitComponent(float numerator, float denominator)
{
    // Written as a negated >= so that a NaN denominator also takes this branch; a plain < would
    // let it through.
    if (!(std::fabs(denominator) >= kGeometryEpsilon))
        return 0.0f;
    const float value = numerator / denominator;
    if (std::isnan(value))
        return 0.0f;
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

} // namespace

CPointF CubicBezierPoint(CPointF p0, CPointF p3, CPointF c1, CPointF c2, float t)
{
    const float s = 1.0f - t;
    const float k0 = s * s * s;
    const float k1 = 3.0f * s * s * t;
    const float k2 = 3.0f * s * t * t;
    const float k3 = t * t * t;
    return {p0.x * k0 + c1.x * k1 + c2.x * k2 + p3.x * k3, p0.y * k0 + c1.y * k1 + c2.y * k2 + p3.y * k3};
}

bool IntersectLines(CPointF a1, CPointF a2, CPointF b1, CPointF b2, CPointF& out)
{
    const float d = (a2.x - a1.x) * (b2.y - b1.y) - (a2.y - a1.y) * (b2.x - b1.x);
    // The negation also rejects a NaN determinant, so out is not written from bad input.
    if (!(std::fabs(d) >= kGeometryEpsilon))
        return false;
    // t is the position along a1a2, 0 at a1 and 1 at a2; it is not clamped, because the lines are
    // endless.
    const float t = ((a1.y - b1.y) * (b2.x - b1.x) - (a1.x - b1.x) * (b2.y - b1.y)) / d;
    out = a1 + (a2 - a1) * t;
    return true;
}

bool IntersectSegments(CPointF a1, CPointF a2, CPointF b1, CPointF b2, CPointF& out)
{
    if (!IntersectLines(a1, a2, b1, b2, out))
        return false;
    const float la = DistanceSquared(a1, a2);
    const float lb = DistanceSquared(b1, b2);
    // A crossing at an end point fails, since its distance to the other end equals the full
    // length.
    return DistanceSquared(out, a1) < la && DistanceSquared(out, a2) < la && DistanceSquared(out, b1) < lb &&
           DistanceSquared(out, b2) < lb;
}

CPointF& ProjectPointOnLine(CPointF& out, CPointF a, CPointF b, CPointF p)
{
    CPointF foot;
    // Near-vertical and near-horizontal segments are handled apart, because the general case
    // divides by both the x difference and the slope k.
    if (std::fabs(b.x - a.x) < kGeometryEpsilon)
        foot = {a.x, p.y};
    else if (std::fabs(b.y - a.y) < kGeometryEpsilon)
        foot = {p.x, a.y};
    else
    {
        const float k = (b.y - a.y) / (b.x - a.x);
        const float c = a.y - a.x * k;
        // For a = (0, 0), b = (4, 4), p = (4, 0): k = 1, c = 0, so x = (4 + 0 - 0) / 2 = 2 and the
        // foot is (2, 2).
        foot.x = (p.x / k + p.y - c) / (1.0f / k + k);
        foot.y = c + k * foot.x;
    }
    const float length = std::sqrt(DistanceSquared(a, b));
    const float da = std::sqrt(DistanceSquared(foot, a));
    const float db = std::sqrt(DistanceSquared(foot, b));
    if (length > da && length > db)
        out = foot;
    else
        out = da < db ? a : b;
    return out;
}

CPointF& MapUnitSquareToQuad(CPointF& out, const CPointF quad[4], CPointF uv)
{
    const CPointF e1 = quad[0] + (quad[1] - quad[0]) * uv.x;
    const CPointF e2 = quad[3] + (quad[2] - quad[3]) * uv.x;
    const CPointF f1 = quad[0] + (quad[3] - quad[0]) * uv.y;
    const CPointF f2 = quad[1] + (quad[2] - quad[1]) * uv.y;
    if (!IntersectLines(e1, e2, f1, f2, out))
        out = e1;
    return out;
}

CPointF& MapQuadToUnitSquare(CPointF& outUv, const CPointF quad[4], CPointF point)
{
    CPointF c;
    if (!IntersectLines(quad[0], quad[2], quad[1], quad[3], c))
        c = {0.0f, 0.0f};
    outUv.x = UnitComponent(point.x - c.x - quad[0].x, quad[1].x - quad[0].x);
    outUv.y = UnitComponent(point.y - c.y - quad[1].y, quad[2].y - quad[1].y);
    return outUv;
}

} // namespace mw::core
