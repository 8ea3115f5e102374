#pragma once

#include "core/Point.h"

namespace mw::core
{

// A rectangle (or any quadrilateral) turned about a point: the owner fills
// the corner offsets, in order around it, and the angle.
class COrientedRect
{
public:
    // The corners on screen: each offset turned by the angle (as
    // MakeRotationMatrix does), plus the position.
    void GetCorners(CPointF out[4]) const;
    // Strictly inside: every edge test agrees with the edge from corner 2 to
    // corner 3 by more than 0.001; points on an edge are outside. Either
    // winding works.
    bool Contains(CPointF p) const;

    CPointF m_Position;
    // Offsets from the position, in order around the rectangle.
    CPointF m_Corners[4];
    // Radians; positive turns clockwise on a y-down screen.
    float m_Angle = 0.0f;
};

} // namespace mw::core
