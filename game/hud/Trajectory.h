#pragma once

#include "core/Point.h"

namespace game
{

// A parametric curve over t in [0, 1] that can be travelled at constant
// speed through its arc length.
class CTrajectory
{
public:
    virtual ~CTrajectory() = default;

    virtual void AddPoint(mw::core::CPointF point) = 0;
    virtual mw::core::CPointF GetPoint(float t) const = 0;
    // The parameter at a distance along the curve from its start.
    virtual float ParamAtDistance(float distance) = 0;
    virtual float GetLength() = 0;
    // Kept for curves that prepare ahead; nothing by default.
    virtual void Prepare() {}
};

} // namespace game
