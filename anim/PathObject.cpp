/*
 * Presents a spline as a clip object: position, quad and angle all live in the spline's placement,
 * and each setter copies that placement, changes one part and stores it back. Points and measured
 * lengths stay untouched by such a move.
 */
#include "anim/PathObject.h"

namespace mw::misc::anim
{

void CPathObject::Render(graphics::CRenderer& renderer)
{
    if (IsVisible())
        m_Spline.DrawDebug(renderer, graphics::CColor{255, 255, 0, 255});
}

void CPathObject::SetPosition(core::CPointF point)
{
    core::COrientedRect placement = m_Spline.GetPlacement();
    placement.m_Position = point;
    m_Spline.SetPlacement(placement);
}

void CPathObject::SetQuad(const core::CPointF points[4])
{
    core::COrientedRect placement = m_Spline.GetPlacement();
    for (int i = 0; i < 4; ++i)
        placement.m_Corners[i] = points[i];
    m_Spline.SetPlacement(placement);
}

void CPathObject::GetQuad(core::CPointF out[4]) const
{
    for (int i = 0; i < 4; ++i)
        out[i] = m_Spline.GetPlacement().m_Corners[i];
}

void CPathObject::SetRotation(float radians)
{
    core::COrientedRect placement = m_Spline.GetPlacement();
    placement.m_Angle = radians;
    m_Spline.SetPlacement(placement);
}

bool CPathObject::HitTest(core::CPointF point) const
{
    // FindNearest leaves offset unset without segments, so it must not be read then.
    if (m_Spline.GetSegments().empty())
        return false;
    core::CPointF offset;
    m_Spline.FindNearest(point, offset);
    // Squared distance against 3 squared: an offset of (2, 2) gives 8 and hits, (3, 1) gives 10
    // and misses.
    return offset.x * offset.x + offset.y * offset.y <= 9.0f;
}

void CPathObject::LoadFromTemplate(const ObjectTemplate& objectTemplate, LoadPathHelper& pathFinder)
{
    CClipObject::LoadFromTemplate(objectTemplate, pathFinder);
    if (objectTemplate.Type != ObjectPath)
        return;
    // Placement and closed flag come before the points, because AddPoint measures with both.
    m_Spline.SetClosed(objectTemplate.Path().Closed != 0);
    const PathPoint* points = objectTemplate.PathPoints();
    for (unsigned i = 0; i < objectTemplate.PathPointCount(); ++i)
        m_Spline.AddPoint(points[i]);
}

std::unique_ptr<CClipObject> CPathObject::Clone() const
{
    return std::make_unique<CPathObject>(*this);
}

} // namespace mw::misc::anim
