/*
 * Judges a traced path by feeding pointer positions through Step, which compares the zone under
 * the point with the first one not yet passed. A zone out of turn latches m_Failed, and IsComplete
 * then answers false until Reset. The two-way kind reuses the same walk and only chooses its
 * direction when the drag's start is tested.
 */
#include "game/brewing/GestureZones.h"

#include <utility>

namespace game
{

bool GestureRectContains(const CGestureRect& r, mw::core::CPointF p)
{
    return r.X <= p.x && p.x < r.X + r.Width && r.Y <= p.y && p.y < r.Y + r.Height;
}

CGestureZones::CGestureZones(CGestureRect start, CGestureRect finish, std::vector<CGestureRect> zones)
    : m_Start(start), m_Finish(finish), m_Zones(std::move(zones)), m_Passed(m_Zones.size(), false)
{
}

bool CGestureZones::IsInStart(mw::core::CPointF local) { return GestureRectContains(m_Start, local); }

bool CGestureZones::IsInFinish(mw::core::CPointF local) const { return GestureRectContains(m_Finish, local); }

void CGestureZones::Track(mw::core::CPointF local) { Step(local, false); }

bool CGestureZones::IsComplete() const
{
    if (m_Failed)
        return false;
    // Without intermediate zones there is nothing to pass, so the gesture is complete at once.
    for (bool passed : m_Passed)
        if (!passed)
            return false;
    return true;
}

void CGestureZones::Reset()
{
    m_Passed.assign(m_Zones.size(), false);
    m_Failed = false;
}

bool CGestureZones::IsInStartOrFinishRect(mw::core::CPointF local) const
{
    return GestureRectContains(m_Start, local) || GestureRectContains(m_Finish, local);
}

int32_t CGestureZones::FindZone(mw::core::CPointF local, bool backwards) const
{
    // Where zones overlap, the first one met in walking order wins.
    const int32_t count = int32_t(m_Zones.size());
    for (int32_t k = 0; k < count; ++k)
    {
        const int32_t i = backwards ? count - 1 - k : k;
        if (GestureRectContains(m_Zones[size_t(i)], local))
            return i;
    }
    return -1;
}

void CGestureZones::Step(mw::core::CPointF local, bool backwards)
{
    if (m_Failed || m_Zones.empty())
        return;
    const int32_t count = int32_t(m_Zones.size());
    // The zone to enter next; once all are passed, the one past the end
    // (forwards: count, backwards: -1), so only the zone passed last is allowed.
    int32_t expected = backwards ? -1 : count;
    for (int32_t k = 0; k < count; ++k)
    {
        const int32_t i = backwards ? count - 1 - k : k;
        if (!m_Passed[size_t(i)])
        {
            expected = i;
            break;
        }
    }
    const int32_t i = FindZone(local, backwards);
    if (i < 0)
        return;
    // With three zones forwards and zone 0 passed, expected is 1 and this is 0: a point in zone 1
    // passes it, one in zone 0 is lingering, one in zone 2 fails. Backwards at the start, expected
    // is 2 and this is 3, which matches no zone.
    const int32_t lastPassed = backwards ? expected + 1 : expected - 1;
    if (i == expected)
        m_Passed[size_t(i)] = true;
    else if (i != lastPassed)
    {
        m_Passed.assign(m_Zones.size(), false);
        m_Failed = true;
    }
}

bool CGestureZonesBidirectional::IsInStart(mw::core::CPointF local)
{
    // The query also sets the direction that Track and IsInFinish follow, so it must come before
    // them. Where both rectangles hold the point, forwards wins.
    m_Reversed = false;
    if (GestureRectContains(m_Start, local))
        return true;
    if (GestureRectContains(m_Finish, local))
    {
        m_Reversed = true;
        return true;
    }
    return false;
}

bool CGestureZonesBidirectional::IsInFinish(mw::core::CPointF local) const
{
    return m_Reversed ? GestureRectContains(m_Start, local) : GestureRectContains(m_Finish, local);
}

void CGestureZonesBidirectional::Track(mw::core::CPointF local) { Step(local, m_Reversed); }

} // namespace game
