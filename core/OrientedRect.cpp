/*
 * Turns corner offsets into placed corners and tests whether a point lies on the same side of all
 * four edges.
 */
#include "core/OrientedRect.h"

#include "core/Geometry.h"
#include "core/Matrix3.h"

namespace mw::core
{
namespace
{

float Cross(CPointF p, CPointF r, CPointF q)
{
    // The sign tells on which side of the line through r and q the point p lies; it is zero on the
    // line.
    return (p.x - r.x) * (q.y - r.y) - (p.y - r.y) * (q.x - r.x);
}

} // namespace

void COrientedRect::GetCorners(CPointF out[4]) const
{
    const CMatrix3 rotation = MakeRotationMatrix(m_Angle);
    for (int i = 0; i < 4; ++i)
        out[i] = rotation.Transform(m_Corners[i]) + m_Position;
}

bool COrientedRect::Contains(CPointF p) const
{
    CPointF c[4];
    GetCorners(c);
    const float reference = Cross(p, c[2], c[3]);
    const int edges[3][2] = {{3, 0}, {0, 1}, {1, 2}};
    for (const auto& e : edges)
        if (!(Cross(p, c[e[0]], c[e[1]]) * reference >= kGeometryEpsilon))
            return false;
    return true;
}

} // namespace mw::core
