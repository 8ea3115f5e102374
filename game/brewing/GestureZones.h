#pragma once

// The zones of a gesture arrow, in the frame of the arrow's clip template
// (origin at its top-left corner): the drag must begin in the start
// rectangle, pass the intermediate zones in order, and end in the finish
// rectangle. The two-way kind also takes the gesture traced backwards.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Point.h"
#include "graphics/Renderer.h"

namespace game
{

// X, Y, Width, Height; a point is inside when X <= px < X + Width and
// Y <= py < Y + Height.
using CGestureRect = mw::graphics::RectF;
bool GestureRectContains(const CGestureRect& rect, mw::core::CPointF p);

class CGestureZones
{
public:
    CGestureZones(CGestureRect start, CGestureRect finish, std::vector<CGestureRect> zones);
    virtual ~CGestureZones() = default;

    // Whether a drag may begin at the local point.
    virtual bool IsInStart(mw::core::CPointF local);
    // Whether a drag may end at the local point.
    virtual bool IsInFinish(mw::core::CPointF local) const;
    // The pointer is at the local point: the intermediate zones must be
    // entered in order (lingering in the zone passed last is allowed); any
    // other zone fails the gesture until Reset.
    virtual void Track(mw::core::CPointF local);

    // Every intermediate zone passed and nothing failed.
    bool IsComplete() const;
    void Reset();
    // Either rectangle, whatever the direction.
    bool IsInStartOrFinishRect(mw::core::CPointF local) const;

    size_t GetZoneCount() const { return m_Zones.size(); }
    bool IsPassed(size_t zone) const { return zone < m_Passed.size() && m_Passed[zone]; }
    bool IsFailed() const { return m_Failed; }
    const CGestureRect& GetStart() const { return m_Start; }
    const CGestureRect& GetFinish() const { return m_Finish; }
    const std::vector<CGestureRect>& GetZones() const { return m_Zones; }

protected:
    // The lowest (or, backwards, the highest) zone holding the point; -1 for none.
    int32_t FindZone(mw::core::CPointF local, bool backwards) const;
    // One step of the ordered walk: forwards from zone 0, or backwards from the last.
    void Step(mw::core::CPointF local, bool backwards);

    CGestureRect m_Start;
    CGestureRect m_Finish;
    // In document order.
    std::vector<CGestureRect> m_Zones;
    // One flag per intermediate zone.
    std::vector<bool> m_Passed;
    bool m_Failed = false;
};

// A two-way arrow: a drag begun in the finish rectangle ends in the start
// rectangle and passes the zones from the last to the first.
class CGestureZonesBidirectional : public CGestureZones
{
public:
    using CGestureZones::CGestureZones;

    bool IsInStart(mw::core::CPointF local) override;
    bool IsInFinish(mw::core::CPointF local) const override;
    void Track(mw::core::CPointF local) override;

    // The current drag began in the finish rectangle.
    bool IsReversed() const { return m_Reversed; }

private:
    bool m_Reversed = false;
};

} // namespace game
