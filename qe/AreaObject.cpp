/*
 * Decodes a polygon from a scene record and answers geometry questions about it. The constructor
 * keeps only a pointer and a count; GetPoint reads a corner on demand, and position, size and hit
 * test are worked out through it at each call, with nothing cached. The record memory must
 * therefore outlive the area and its clones.
 */
#include "qe/AreaObject.h"

#include <algorithm>

#include "core/Geometry.h"
#include "qe/QuestImage.h"

namespace qe
{

CAreaObject::CAreaObject(CScene* scene, const uint8_t* record) : CSceneObject(scene, record)
{
    if (!record)
        return;
    const uint8_t* body = ObjectBody(record);
    m_PointCount = ReadU32(body + field::kAreaPointCount);
    m_Points = body + field::kAreaPoints;
}

std::unique_ptr<CSceneObject> CAreaObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CAreaObject(*this));
}

// A corner is two 32-bit floats, x then y, so corner 2 is read at bytes 16 and 20. The index is
// not checked and must be below m_PointCount.
mw::core::CPointF CAreaObject::GetPoint(uint32_t index) const
{
    return {ReadF32(m_Points + 8 * size_t(index)), ReadF32(m_Points + 8 * size_t(index) + 4)};
}

mw::core::CPointF CAreaObject::GetPosition() const
{
    if (m_PointCount == 0)
        return {};
    double x = 0, y = 0;
    for (uint32_t i = 0; i < m_PointCount; ++i)
    {
        const mw::core::CPointF p = GetPoint(i);
        x += p.x;
        y += p.y;
    }
    return {float(x / m_PointCount), float(y / m_PointCount)};
}

mw::core::CPointF CAreaObject::GetSize() const
{
    if (m_PointCount == 0)
        return {};
    // Starting from the first corner instead of zero keeps the origin out of the box: (2,3),
    // (8,5), (4,9) give (6,6).
    mw::core::CPointF low = GetPoint(0), high = low;
    for (uint32_t i = 1; i < m_PointCount; ++i)
    {
        const mw::core::CPointF p = GetPoint(i);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return high - low;
}

bool CAreaObject::HitTest(int x, int y)
{
    if (m_PointCount < 3)
        return false;
    const mw::core::CPointF p{float(x), float(y)};
    const mw::core::CPointF rayStart{p.x - 10000.0f, p.y};
    const mw::core::CPointF rayEnd{p.x + 10000.0f, p.y};
    int left = 0, right = 0;
    for (uint32_t i = 0; i < m_PointCount; ++i)
    {
        const mw::core::CPointF a = GetPoint(i);
        const mw::core::CPointF b = GetPoint((i + 1) % m_PointCount);
        // An edge along the line itself decides nothing.
        if (a.y == p.y && b.y == p.y)
            continue;
        mw::core::CPointF crossing;
        const bool inside = mw::core::IntersectSegments(rayStart, rayEnd, a, b, crossing);
        bool counts = inside;
        if (!inside && a.y == p.y)
        {
            // Through the edge's first corner: a crossing only when the
            // neighbours of that corner lie on opposite sides of the line. A
            // line through the second corner is left to the next edge.
            const mw::core::CPointF previous = GetPoint((i + m_PointCount - 1) % m_PointCount);
            // With the line at y 5, the corner (10,5) between (5,0) and (5,10) gives -5 * 5 < 0
            // and counts.
            counts = (previous.y - p.y) * (b.y - p.y) < 0;
            crossing = a;
        }
        if (!counts)
            continue;
        if (crossing.x == p.x)
            return true;
        if (crossing.x < p.x)
            ++left;
        else
            ++right;
    }
    // In a square from (0,0) to (10,10), the point (4,5) has one crossing on each side and hits;
    // (12,5) has two on the left, none on the right, and misses.
    return left % 2 == 1 && right % 2 == 1;
}

} // namespace qe
