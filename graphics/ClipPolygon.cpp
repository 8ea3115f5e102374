/*
 * Cuts convex polygons, triangle lists and line lists down to a convex clip region. The work rests
 * on a signed line equation: RegionEdges orders the region's edges so that the inside is positive,
 * then polygons are cut edge by edge, while lines have their visible range narrowed.
 * IntersectConvex yields a working polygon, which StoreClipPolygon turns into a region of limited
 * size for ClipTriangles and ClipLines. Those two first try the cheap answers of
 * HandleWithoutCutting and cut what it leaves open. Nothing is kept between calls.
 */
#include "graphics/ClipPolygon.h"

#include <algorithm>
#include <cmath>

namespace mw::graphics
{

using core::CPointF;

namespace
{

// Distance from a line below which a point counts as on it, in units of the
// line equation L below.
constexpr float kOnLine = 0.1f;
// Tolerance of the rectangle test, in pixels.
constexpr float kRectSlack = 0.5f;

// L(p) = (b.y - a.y) p.x + (a.x - b.x) p.y + (b.x a.y - a.x b.y): positive
// inside the region once its winding has been normalised.
inline float EdgeValue(CPointF a, CPointF b, CPointF p)
{
    // The value is the distance from the line times the length of a-b, so kOnLine shrinks in
    // pixels as edges grow: for a = (10, 0) and b = (0, 0) it is 10 * p.y, and 0.1 means 0.01 px.
    return (b.y - a.y) * p.x + (a.x - b.x) * p.y + (b.x * a.y - a.x * b.y);
}

// The region's edges in the order that puts its inside on the positive side
// of EdgeValue. Returns the number of edges written (the region's point count).
int RegionEdges(const CPointF* q, int count, CPointF (*edges)[2])
{
    // The sign tells the winding. For (0,0), (10,0), (10,10), (0,10) it is 10 * 10 - 0 = 100, so
    // the edges are walked backwards, and the edge from (10,0) to (0,0) is positive for y greater
    // than 0, which is inside.
    const float winding = (q[2].y - q[0].y) * (q[1].x - q[0].x) - (q[1].y - q[0].y) * (q[2].x - q[0].x);
    const int last = count - 1;
    if (winding > kOnLine)
    {
        // q0 -> qn, qn -> qn-1, ..., q1 -> q0
        edges[0][0] = q[0];
        edges[0][1] = q[last];
        for (int i = last; i >= 1; --i)
        {
            edges[last - i + 1][0] = q[i];
            edges[last - i + 1][1] = q[i - 1];
        }
    }
    else
    {
        // qn -> q0, q0 -> q1, ..., qn-1 -> qn
        edges[0][0] = q[last];
        edges[0][1] = q[0];
        for (int i = 0; i < last; ++i)
        {
            edges[i + 1][0] = q[i];
            edges[i + 1][1] = q[i + 1];
        }
    }
    return count;
}

// Clips the polygon by one edge line (Sutherland-Hodgman step).
void ClipByEdge(CPointF a, CPointF b, const ClipWorkPolygon& in, ClipWorkPolygon& out)
{
    // in and out must be different polygons, since out is emptied before in is read.
    out.Count = 0;
    if (in.Count < 2)
        return;
    // Starting from the last point makes the first step handle the closing side.
    CPointF previous = in.Points[in.Count - 1];
    float previousValue = EdgeValue(a, b, previous);
    for (int i = 0; i < in.Count; ++i)
    {
        const CPointF current = in.Points[i];
        const float value = EdgeValue(a, b, current);
        // A previous point on the line is neither inside nor outside here. It is emitted itself,
        // so a crossing beside it would only duplicate it.
        const bool previousInside = previousValue > -kOnLine && std::fabs(previousValue) >= kOnLine;
        const bool previousOutside = previousValue <= -kOnLine;
        auto crossing = [&] {
            // Used when the two values have opposite signs and are both at least 0.1 from zero, so
            // the divisor cannot vanish. From 30 to -10, t = 30 / 40 = 0.75 of the way.
            const float t = previousValue / (previousValue - value);
            return CPointF{previous.x + (current.x - previous.x) * t, previous.y + (current.y - previous.y) * t};
        };
        if (std::fabs(value) < kOnLine)
        {
            out.Points[out.Count++] = current;
        }
        else if (value <= -kOnLine)
        {
            if (previousInside)
                out.Points[out.Count++] = crossing();
        }
        else
        {
            if (previousOutside)
                out.Points[out.Count++] = crossing();
            out.Points[out.Count++] = current;
        }
        // Every step adds at most one point to the previous count; the
        // buffer is sized for the largest region plus the largest subject.
        if (out.Count > kClipWorkPoints - 2)
            break;
        // Getting here leaves at least two free places, and one step writes at most two points, so
        // the buffer is not overrun.
        previous = current;
        previousValue = value;
    }
}

float TwiceArea(CPointF a, CPointF b, CPointF c)
{
    return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

bool Near(float a, float b)
{
    return std::fabs(a - b) <= kRectSlack;
}

// Decides a whole list against a rectangle region: 1 every vertex inside,
// 0 every vertex beyond one side (nothing to draw), -1 cut it.
int ClassifyAgainstRect(const ClipRect& rect, const RenderVertex* v, unsigned count)
{
    bool inside = true;
    bool left = true;
    bool right = true;
    bool top = true;
    bool bottom = true;
    for (unsigned i = 0; i < count; ++i)
    {
        const float x = v[i].x;
        const float y = v[i].y;
        // A vertex exactly on a limit counts as inside and also as beyond that side. Inside is
        // decided first below, so a list lying along an edge of the rectangle is drawn.
        inside = inside && x >= rect.MinX && x <= rect.MaxX && y >= rect.MinY && y <= rect.MaxY;
        left = left && x <= rect.MinX;
        right = right && x >= rect.MaxX;
        top = top && y <= rect.MinY;
        bottom = bottom && y >= rect.MaxY;
    }
    if (inside)
        return 1;
    if (left || right || top || bottom)
        return 0;
    // Also the answer when the vertices are spread over different sides, because no single side
    // rules out the whole list.
    return -1;
}

// The fast decisions shared by triangles and lines: returns true when the
// list has been handled (drawn unchanged, or nothing to draw).
bool HandleWithoutCutting(const ClipPolygon& region, RenderVertex* vertices, unsigned count, IVertexSink& sink)
{
    if (region.IsEmpty())
        return true;
    ClipRect rect;
    if (!GetAxisAlignedRect(region, rect))
        return false;
    if (rect.MaxX - rect.MinX < kRectSlack || rect.MaxY - rect.MinY < kRectSlack)
        return true;
    const int decision = ClassifyAgainstRect(rect, vertices, count);
    if (decision == 1)
        sink.Emit(vertices, count);
    return decision >= 0;
}

// u, v of a point from the plane through a triangle's three vertices.
void InterpolateUv(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, CPointF p, RenderVertex& out)
{
    const float bx = b.x - a.x;
    const float by = b.y - a.y;
    const float cx = c.x - a.x;
    const float cy = c.y - a.y;
    // det is twice the signed area of the triangle; lb and lc are the weights of b and c. With a =
    // (0,0), b = (10,0), c = (0,10) and p = (5,0), det = 100, lb = 0.5 and lc = 0, so u lies
    // halfway from a to b. A degenerate triangle keeps a's u and v.
    const float det = bx * cy - by * cx;
    float u = a.u;
    float v = a.v;
    if (std::fabs(det) > 1e-12f)
    {
        const float px = p.x - a.x;
        const float py = p.y - a.y;
        const float lb = (px * cy - py * cx) / det;
        const float lc = (bx * py - by * px) / det;
        u = a.u + lb * (b.u - a.u) + lc * (c.u - a.u);
        v = a.v + lb * (b.v - a.v) + lc * (c.v - a.v);
    }
    out.u = std::clamp(u, 0.0f, 1.0f);
    out.v = std::clamp(v, 0.0f, 1.0f);
}

} // namespace

void IntersectConvex(const CPointF* region, int regionCount, const CPointF* subject, int subjectCount,
                     ClipWorkPolygon& result)
{
    result.Count = 0;
    if (regionCount < 3 || subjectCount < 2 || regionCount > kClipWorkPoints || subjectCount > kClipWorkPoints)
        return;
    CPointF edges[kClipWorkPoints][2];
    const int edgeCount = RegionEdges(region, regionCount, edges);
    ClipWorkPolygon buffers[2];
    std::copy(subject, subject + subjectCount, buffers[0].Points);
    buffers[0].Count = subjectCount;
    int current = 0;
    for (int e = 0; e < edgeCount && buffers[current].Count >= 2; ++e)
    {
        // The two buffers swap roles after each edge, so the output of one cut is the input of the
        // next.
        ClipByEdge(edges[e][0], edges[e][1], buffers[current], buffers[1 - current]);
        current = 1 - current;
    }
    if (buffers[current].Count < 3)
        return;
    result = buffers[current];
}

bool StoreClipPolygon(const ClipWorkPolygon& polygon, ClipPolygon& region)
{
    if (polygon.Count < 3)
    {
        region.Last = -1;
        return true;
    }
    ClipWorkPolygon work = polygon;
    const bool fits = work.Count <= kClipPolygonPoints;
    // One point goes per round, and the areas are measured afresh because a removal changes the
    // triangles of both neighbours; 34 points take two rounds. Of equal areas the first is
    // dropped.
    while (work.Count > kClipPolygonPoints)
    {
        int best = 0;
        float bestArea = -1.0f;
        for (int i = 0; i < work.Count; ++i)
        {
            const float area = TwiceArea(work.Points[(i + work.Count - 1) % work.Count], work.Points[i],
                                         work.Points[(i + 1) % work.Count]);
            if (bestArea < 0.0f || area < bestArea)
            {
                best = i;
                bestArea = area;
            }
        }
        std::copy(work.Points + best + 1, work.Points + work.Count, work.Points + best);
        --work.Count;
    }
    std::copy(work.Points, work.Points + work.Count, region.Points);
    region.Last = work.Count - 1;
    return fits;
}

bool GetAxisAlignedRect(const ClipPolygon& region, ClipRect& rect)
{
    if (region.Count() != 4)
        return false;
    const CPointF* p = region.Points;
    if (!Near(p[0].y, p[1].y) || !Near(p[2].y, p[3].y) || !Near(p[0].x, p[3].x) || !Near(p[1].x, p[2].x))
        return false;
    rect.MinX = std::min(p[0].x, p[1].x);
    rect.MaxX = std::max(p[0].x, p[1].x);
    rect.MinY = std::min(p[0].y, p[2].y);
    rect.MaxY = std::max(p[0].y, p[2].y);
    return true;
}

void ClipTriangles(const ClipPolygon& region, RenderVertex* vertices, unsigned count, IVertexSink& sink)
{
    if (count < 3)
        return;
    if (HandleWithoutCutting(region, vertices, count, sink))
        return;
    const RenderVertex& pattern = vertices[0];
    // A cut polygon of n points becomes n - 2 triangles, so this holds the fan of the largest
    // working polygon.
    RenderVertex fan[(kClipWorkPoints - 2) * 3];
    ClipWorkPolygon cut;
    for (unsigned t = 0; t + 3 <= count; t += 3)
    {
        const RenderVertex* tri = vertices + t;
        const CPointF subject[3] = {{tri[0].x, tri[0].y}, {tri[1].x, tri[1].y}, {tri[2].x, tri[2].y}};
        IntersectConvex(region.Points, region.Count(), subject, 3, cut);
        if (cut.Count < 3)
            continue;
        RenderVertex points[kClipWorkPoints];
        for (int i = 0; i < cut.Count; ++i)
        {
            points[i] = pattern;
            points[i].x = cut.Points[i].x;
            points[i].y = cut.Points[i].y;
            InterpolateUv(tri[0], tri[1], tri[2], cut.Points[i], points[i]);
        }
        unsigned n = 0;
        // The triangles share point 0: five points give (0,1,2), (0,2,3) and (0,3,4), nine
        // vertices. This covers the polygon because it is convex.
        for (int j = 1; j + 1 < cut.Count; ++j)
        {
            fan[n++] = points[0];
            fan[n++] = points[j];
            fan[n++] = points[j + 1];
        }
        sink.Emit(fan, n);
    }
}

void ClipLines(const ClipPolygon& region, RenderVertex* vertices, unsigned count, IVertexSink& sink)
{
    if (count < 2)
        return;
    if (HandleWithoutCutting(region, vertices, count, sink))
        return;
    CPointF edges[kClipPolygonPoints][2];
    const int edgeCount = RegionEdges(region.Points, region.Count(), edges);
    RenderVertex out[2];
    for (unsigned s = 0; s + 2 <= count; s += 2)
    {
        const RenderVertex& a = vertices[s];
        const RenderVertex& b = vertices[s + 1];
        // t0 and t1 bound the visible part of the segment as fractions of the way from a to b; the
        // edges can only narrow it.
        float t0 = 0.0f;
        float t1 = 1.0f;
        bool visible = true;
        for (int e = 0; e < edgeCount && visible; ++e)
        {
            const float la = EdgeValue(edges[e][0], edges[e][1], {a.x, a.y});
            const float lb = EdgeValue(edges[e][0], edges[e][1], {b.x, b.y});
            // When the ends fall on different sides of -kOnLine, la and lb differ, so the division
            // is defined. With la = 30 and lb = -10 the segment leaves at t1 = 0.75; with the ends
            // exchanged it enters at t0 = 0.25.
            const bool aInside = la > -kOnLine;
            const bool bInside = lb > -kOnLine;
            if (!aInside && !bInside)
                visible = false;
            else if (aInside && !bInside)
                t1 = std::min(t1, la / (la - lb));
            else if (!aInside && bInside)
                t0 = std::max(t0, la / (la - lb));
        }
        // Entering at or after the point of leaving means that the segment misses the region, even
        // though no single edge ruled it out.
        if (!visible || t0 >= t1)
            continue;
        for (int k = 0; k < 2; ++k)
        {
            const float t = k == 0 ? t0 : t1;
            // Fields other than x, y, u and v come from a at both ends.
            out[k] = a;
            out[k].x = a.x + (b.x - a.x) * t;
            out[k].y = a.y + (b.y - a.y) * t;
            out[k].u = a.u + (b.u - a.u) * t;
            out[k].v = a.v + (b.v - a.v) * t;
        }
        sink.Emit(out, 2);
    }
}

} // namespace mw::graphics
