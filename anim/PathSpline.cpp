/*
 * Turns anchor points into Bezier segments with a table of sub-step lengths, and reads that table
 * both ways: PointAt goes from a fraction of the length to a position, FindNearest from a position
 * to a fraction. AddPoint and SetClosed keep the segments in step with the points, with the
 * closing segment last in the list. Points are stored in unit-square coordinates and pass through
 * Place on the way out, while lengths are stored as measured in the placement of that moment.
 */
#include "anim/PathSpline.h"

#include <algorithm>
#include <cmath>

#include "anim/ClipFrame.h"
#include "core/Geometry.h"

namespace mw::misc::anim
{

namespace
{

constexpr float kStep = 1.0f / float(CPathSpline::kSubSteps);
// Sub-steps shorter than this have no length to measure a position by.
constexpr float kMinSubStep = 1e-6f;

float Distance(core::CPointF a, core::CPointF b)
{
    return std::sqrt(core::DistanceSquared(a, b));
}

// Only the anchor is tested; the handles may lie outside the square. A NaN coordinate fails the
// comparisons and is refused too.
bool AnchorInUnitSquare(const PathPoint& point)
{
    const core::CPointF a = point.Anchor;
    return a.x >= 0.0f && a.x <= 1.0f && a.y >= 0.0f && a.y <= 1.0f;
}

} // namespace

core::CPointF MapPointToUnitSquare(const core::COrientedRect& placement, core::CPointF point)
{
    // Corners are relative to the position and unturned, so the point is brought into that frame
    // first. With corners at -5 and 5 around (10, 10), the point (10, 10) becomes (0, 0) and then
    // (0.5, 0.5).
    const core::CPointF local = RotatePoint(point - placement.m_Position, -placement.m_Angle);
    core::CPointF uv;
    core::MapQuadToUnitSquare(uv, placement.m_Corners, local);
    return uv;
}

CPathSpline::CPathSpline()
{
    m_Placement.m_Corners[0] = {0.0f, 0.0f};
    m_Placement.m_Corners[1] = {1.0f, 0.0f};
    m_Placement.m_Corners[2] = {1.0f, 1.0f};
    m_Placement.m_Corners[3] = {0.0f, 1.0f};
}

CPathSpline::CPathSpline(const CPathSpline& other) : m_Closed(other.m_Closed), m_Placement(other.m_Placement)
{
    // The closed flag and placement are already set here; AddPoint needs them to add the closing
    // segment and to measure.
    for (const PathPoint& point : other.m_Points)
        AddPoint(point);
}

CPathSpline& CPathSpline::operator=(const CPathSpline& other)
{
    // Assigning to itself would clear the very points to be copied.
    if (this != &other)
    {
        m_Points.clear();
        m_Segments.clear();
        m_TotalLength = 0.0f;
        m_Closed = other.m_Closed;
        m_Placement = other.m_Placement;
        for (const PathPoint& point : other.m_Points)
            AddPoint(point);
    }
    return *this;
}

core::CPointF CPathSpline::Place(core::CPointF unit) const
{
    core::CPointF corners[4];
    m_Placement.GetCorners(corners);
    core::CPointF out;
    core::MapUnitSquareToQuad(out, corners, unit);
    return out;
}

bool CPathSpline::AddPoint(const PathPoint& point)
{
    if (!AnchorInUnitSquare(point))
        return false;
    m_Points.push_back(point);
    if (m_Points.size() >= 2)
    {
        AppendSegments();
        UpdateLength();
    }
    return true;
}

void CPathSpline::AppendSegments()
{
    if (m_Points.size() < 2)
        return;
    // The closing segment started at the previous last point, so it is replaced. A third point
    // turns 0-1, 1-0 into 0-1, 1-2, 2-0.
    if (m_Closed && !m_Segments.empty())
        m_Segments.pop_back();
    Segment segment;
    segment.Start = m_Points.size() - 2;
    segment.End = m_Points.size() - 1;
    BuildSegment(segment);
    m_Segments.push_back(segment);
    if (m_Closed)
    {
        Segment closing;
        closing.Start = m_Points.size() - 1;
        closing.End = 0;
        BuildSegment(closing);
        m_Segments.push_back(closing);
    }
}

void CPathSpline::BuildSegment(Segment& segment) const
{
    const PathPoint& a = m_Points[segment.Start];
    const PathPoint& b = m_Points[segment.End];
    const core::CPointF start = Place(a.Anchor);
    const core::CPointF end = Place(b.Anchor);
    // The curve leaves a point by its Control1 and arrives at the next by that one's Control2.
    const core::CPointF control1 = Place(a.Control1);
    const core::CPointF control2 = Place(b.Control2);
    core::CPointF previous = start;
    segment.Lengths[0] = 0.0f;
    for (int i = 1; i < kSubSteps; ++i)
    {
        const float t = float(i) * kStep;
        const core::CPointF q = core::CubicBezierPoint(start, end, control1, control2, t);
        segment.Lengths[i] = segment.Lengths[i - 1] + Distance(q, previous);
        previous = q;
        // Kept in the unit square, where the same curve lies, so that the
        // points follow later placements; placing is affine on the
        // rectangles placements are, so this is the placed point's image.
        segment.Inner[i - 1] = core::CubicBezierPoint(a.Anchor, b.Anchor, a.Control1, b.Control2, t);
    }
    // The last sub-step ends on the anchor itself instead of a point computed at t = 1.
    segment.Lengths[kSubSteps] = segment.Lengths[kSubSteps - 1] + Distance(end, previous);
}

void CPathSpline::UpdateLength()
{
    m_TotalLength = 0.0f;
    for (const Segment& segment : m_Segments)
        m_TotalLength += segment.Lengths[kSubSteps];
}

// Segments hold indices, so they can be built again in place after the points' coordinates or the
// placement change.
void CPathSpline::Rebuild()
{
    for (Segment& segment : m_Segments)
        BuildSegment(segment);
    UpdateLength();
}

void CPathSpline::SetClosed(bool closed)
{
    if (m_Closed)
    {
        if (!closed && !m_Segments.empty())
        {
            // Removed before the refit, so that the bounds no longer include the dropped segment's
            // points.
            m_Segments.pop_back();
            m_Closed = false;
            FitPlacement();
        }
        m_Closed = closed;
        return;
    }
    if (closed && m_Points.size() > 1)
    {
        Segment closing;
        closing.Start = m_Points.size() - 1;
        closing.End = 0;
        BuildSegment(closing);
        m_Segments.push_back(closing);
        m_Closed = true;
        FitPlacement();
    }
    // With fewer than two points only the flag is kept; AppendSegments adds the closing segment
    // once the second point arrives.
    m_Closed = closed;
}

core::CPointF CPathSpline::SubStepPoint(const Segment& segment, int i) const
{
    // Inner holds only sub-steps 1 to 15, at indices 0 to 14; both ends come from the anchors.
    if (i <= 0)
        return Place(m_Points[segment.Start].Anchor);
    if (i >= kSubSteps)
        return Place(m_Points[segment.End].Anchor);
    return Place(segment.Inner[i - 1]);
}

core::CPointF CPathSpline::PointAt(float k) const
{
    if (m_Segments.empty())
        return {-1.0f, -1.0f};
    // Written as a negation so that NaN also becomes 0.
    if (!(k >= 0.0f))
        k = 0.0f;
    else if (k > 1.0f)
        k = 1.0f;
    // A path whose points all coincide has no length to walk.
    if (!(m_TotalLength > 0.0f))
        return Place(m_Points[m_Segments.front().Start].Anchor);
    // Finds the segment holding the target length. With segments of 30 and 70 and k = 0.5, the
    // target 50 lies past the first, so the second is taken with 20 along it.
    const float target = k * m_TotalLength;
    float accumulated = 0.0f;
    size_t index = m_Segments.size() - 1;
    for (size_t s = 0; s < m_Segments.size(); ++s)
    {
        if (target <= accumulated + m_Segments[s].Lengths[kSubSteps])
        {
            index = s;
            break;
        }
        // The last segment's length is not added, so if rounding carries the target past the end,
        // the rest is still measured from that segment's start.
        if (s + 1 < m_Segments.size())
            accumulated += m_Segments[s].Lengths[kSubSteps];
    }
    const Segment& segment = m_Segments[index];
    const float along = target - accumulated;
    int i = kSubSteps - 1;
    for (int j = 0; j < kSubSteps; ++j)
    {
        // The tolerance absorbs rounding at a sub-step's end.
        if (along <= segment.Lengths[j + 1] + 0.001f)
        {
            i = j;
            break;
        }
    }
    const float stepLength = segment.Lengths[i + 1] - segment.Lengths[i];
    // Interpolates inside the sub-step: if sub-step 3 runs from length 6 to 8 and along is 7, t is
    // (0.5 + 3) / 16 = 0.21875. A sub-step without length gives its end, which avoids dividing by
    // almost zero.
    float t = stepLength < kMinSubStep ? float(i + 1) * kStep
                                       : ((along - segment.Lengths[i]) / stepLength + float(i)) * kStep;
    t = std::clamp(t, 0.0f, 1.0f);
    const PathPoint& a = m_Points[segment.Start];
    const PathPoint& b = m_Points[segment.End];
    // Evaluates the curve itself, not the chord between two sub-steps.
    return core::CubicBezierPoint(Place(a.Anchor), Place(b.Anchor), Place(a.Control1), Place(b.Control2), t);
}

float CPathSpline::FindNearest(core::CPointF point, core::CPointF& offset) const
{
    if (m_Segments.empty())
        return 0.0f;
    // The first anchor is the candidate to beat, with k = 0. A later point must be strictly
    // nearer, so the earliest wins a tie.
    const core::CPointF first = Place(m_Points[m_Segments.front().Start].Anchor);
    float best = Distance(first, point);
    offset = first - point;
    float k = 0.0f;
    float accumulated = 0.0f;
    for (const Segment& segment : m_Segments)
    {
        for (int i = 0; i < kSubSteps; ++i)
        {
            const core::CPointF e0 = SubStepPoint(segment, i);
            const core::CPointF e1 = SubStepPoint(segment, i + 1);
            core::CPointF q;
            core::ProjectPointOnLine(q, e0, e1, point);
            const float distance = Distance(q, point);
            if (distance < best)
            {
                best = distance;
                offset = q - point;
                // Length before this segment, then before this sub-step, then along its chord: 30
                // + 10 + 2 of a total of 100 gives 0.42.
                k = m_TotalLength > 0.0f ? (accumulated + segment.Lengths[i] + Distance(q, e0)) / m_TotalLength : 0.0f;
            }
        }
        accumulated += segment.Lengths[kSubSteps];
    }
    return k;
}

graphics::RectF CPathSpline::GetBounds() const
{
    // Marks whether a point was taken; starting from zeros alone would pull the origin into the
    // bounds. Without points the result is an empty rectangle at (0, 0).
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    auto take = [&](core::CPointF p) {
        if (!any)
        {
            minX = maxX = p.x;
            minY = maxY = p.y;
            any = true;
            return;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    for (const PathPoint& point : m_Points)
        take(Place(point.Anchor));
    // Sub-steps 0 and 16 are anchors, already taken above.
    for (const Segment& segment : m_Segments)
        for (int i = 1; i < kSubSteps; ++i)
            take(SubStepPoint(segment, i));
    return {minX, minY, maxX - minX, maxY - minY};
}

void CPathSpline::FitPlacement()
{
    const graphics::RectF b = GetBounds();
    // An extent this small cannot serve as a divisor below, so points and placement stay as they
    // are.
    if (b.Width < 0.001f || b.Height < 0.001f)
        return;
    auto refit = [&](core::CPointF unit) {
        const core::CPointF placed = Place(unit);
        return core::CPointF{(placed.x - b.X) / b.Width, (placed.y - b.Y) / b.Height};
    };
    // All points must be converted before m_Placement changes, because refit places them with the
    // old one. With bounds from x = 100 and 50 wide, a placed x of 120 becomes 0.4.
    for (PathPoint& point : m_Points)
    {
        point.Anchor = refit(point.Anchor);
        point.Control1 = refit(point.Control1);
        point.Control2 = refit(point.Control2);
    }
    const float w = b.Width / 2.0f;
    const float h = b.Height / 2.0f;
    m_Placement.m_Position = {b.X + w, b.Y + h};
    m_Placement.m_Corners[0] = {-w, -h};
    m_Placement.m_Corners[1] = {w, -h};
    m_Placement.m_Corners[2] = {w, h};
    m_Placement.m_Corners[3] = {-w, h};
    // The old turn is now contained in the points themselves.
    m_Placement.m_Angle = 0.0f;
    // Inner still holds coordinates of the old unit square until the segments are built again.
    Rebuild();
}

void CPathSpline::DrawDebug(graphics::CRenderer& renderer, const graphics::CColor& color) const
{
    for (const Segment& segment : m_Segments)
        for (int i = 0; i < kSubSteps; ++i)
            renderer.DrawLine(SubStepPoint(segment, i), SubStepPoint(segment, i + 1), color);
    for (const PathPoint& point : m_Points)
    {
        const core::CPointF a = Place(point.Anchor);
        renderer.DrawRect({a.x - 2.0f, a.y - 2.0f, 4.0f, 4.0f}, color);
    }
}

} // namespace mw::misc::anim
