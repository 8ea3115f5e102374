#pragma once

#include <cstddef>
#include <vector>

#include "anim/ClipTemplate.h"
#include "core/OrientedRect.h"
#include "core/Point.h"
#include "graphics/Color.h"
#include "graphics/Renderer.h"

namespace mw::misc::anim
{

// (u, v) of a point for a placement: the point less the position, turned
// back by the placement's angle, then core::MapQuadToUnitSquare with the
// placement's quad (clamped to 0..1; the inverse of placing for quads
// centred on the position).
core::CPointF MapPointToUnitSquare(const core::COrientedRect& placement, core::CPointF point);

// A chain of cubic Bezier segments through anchor points with control
// handles, kept in a unit square that a placement (position, quad, rotation)
// maps into clip coordinates. A table of 16 sub-step lengths per segment
// makes the path parameter k (0..1) a fraction of the arc length. The
// lengths are those of the placement at build time: a later placement moves
// the curve without measuring it again.
class CPathSpline
{
public:
    static constexpr int kSubSteps = 16;

    // Segment i joins point i to point i + 1; a closed path has one more,
    // from the last point back to the first.
    struct Segment
    {
        // Indices into the points.
        size_t Start = 0;
        size_t End = 0;
        // The 15 inner sub-step points (t = i / 16), in unit-square coordinates.
        core::CPointF Inner[kSubSteps - 1];
        // Cumulative lengths: Lengths[i] up to sub-step i; Lengths[0] = 0,
        // Lengths[16] the segment's length.
        float Lengths[kSubSteps + 1] = {};
    };

    // Closed, no points, placed at (0, 0) on the quad (0, 0), (1, 0), (1, 1), (0, 1).
    CPathSpline();
    // Copies the closed flag and the placement and adds every point again,
    // which builds the segments and lengths anew.
    CPathSpline(const CPathSpline& other);
    CPathSpline& operator=(const CPathSpline& other);

    // Appends a point and, from the second on, builds its segments. A point
    // whose anchor lies outside [0, 1] in either coordinate is dropped (false).
    bool AddPoint(const PathPoint& point);
    // Opening a closed path drops its closing segment; closing an open one
    // of two points or more adds it. Either refits the placement.
    void SetClosed(bool closed);
    bool IsClosed() const { return m_Closed; }
    const core::COrientedRect& GetPlacement() const { return m_Placement; }
    // Does not measure the segments again.
    void SetPlacement(const core::COrientedRect& placement) { m_Placement = placement; }

    // The point at path parameter k (clamped to 0..1, not wrapped); (-1, -1)
    // for a path without segments.
    core::CPointF PointAt(float k) const;
    // The path parameter of the curve point nearest to point, with offset =
    // that curve point minus point. 0 without segments (offset untouched).
    float FindNearest(core::CPointF point, core::CPointF& offset) const;
    // The smallest axis-aligned rectangle around every placed anchor and
    // inner sub-step point.
    graphics::RectF GetBounds() const;
    // Re-expresses the points in the unit square of their bounds and places
    // them there unturned, so the curve stays where it is; then measures again.
    void FitPlacement();
    // Computes a segment's inner points and lengths in the current placement.
    void BuildSegment(Segment& segment) const;
    // After a point was added: the segment to it, and the closing one.
    void AppendSegments();
    void UpdateLength();
    // Every segment as 16 lines and every anchor as a 4 x 4 outline.
    void DrawDebug(graphics::CRenderer& renderer, const graphics::CColor& color) const;

    const std::vector<PathPoint>& GetPoints() const { return m_Points; }
    const std::vector<Segment>& GetSegments() const { return m_Segments; }
    float GetTotalLength() const { return m_TotalLength; }
    // A unit-square point placed into clip coordinates.
    core::CPointF Place(core::CPointF unit) const;

private:
    // The placed point of sub-step i (0 to 16) of a segment.
    core::CPointF SubStepPoint(const Segment& segment, int i) const;
    void Rebuild();

    std::vector<PathPoint> m_Points;
    std::vector<Segment> m_Segments;
    bool m_Closed = true;
    float m_TotalLength = 0.0f;
    core::COrientedRect m_Placement;
};

} // namespace mw::misc::anim
