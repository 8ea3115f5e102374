/*
 * Evaluates a smooth curve through control points and converts a travelled distance into its
 * parameter. ParamAtDistance builds a table of running chord sums on first use and interpolates in
 * it; GetPoint then turns the parameter into a position. Table and length are caches of m_Points,
 * so a change to the points must drop both, as AddPoint does.
 */
#include "game/hud/CatmullRom.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
// The walks add this up until t falls within the tolerance of 0.99, so a step that misses that
// window would never end them.
constexpr float kStep = 0.01f;
// The walks stop once t is this close to 0.99.
constexpr float kEndTolerance = 0.00001f;
} // namespace

void CCatmullRom::AddPoint(mw::core::CPointF point)
{
    m_Table.clear();
    m_Length = 0.0f;
    m_Points.push_back(point);
}

mw::core::CPointF CCatmullRom::GetPoint(float t) const
{
    const int n = int(m_Points.size());
    if (n == 0)
        return {};
    // Too few points for a segment: the straight line from the first to the last.
    if (n < 4)
        return m_Points.front() + (m_Points.back() - m_Points.front()) * t;
    // Each of the n - 3 segments covers w of t. With 5 points w is 0.5, and t = 0.75 gives segment
    // 1 at u = 0.5. At t = 1 the index is held to the last segment, where u = 1 yields the
    // second-last point.
    const float w = 1.0f / float(n - 3);
    const int i = std::min(n - 4, int(t / w));
    auto at = [&](int k) { return m_Points[size_t(std::clamp(k, 0, n - 1))]; };
    const mw::core::CPointF p0 = at(i), p1 = at(i + 1), p2 = at(i + 2), p3 = at(i + 3);
    const float u = (t - float(i) * w) / w;
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

float CCatmullRom::ChordAt(float t) const
{
    return std::sqrt(mw::core::DistanceSquared(GetPoint(t + kStep), GetPoint(t)));
}

float CCatmullRom::GetLength()
{
    // Only a length above 0.1 counts as cached; a shorter one is measured again at each call.
    if (m_Length > 0.1f)
        return m_Length;
    float length = 0.0f;
    for (float t = 0.0f; std::fabs(t - 0.99f) >= kEndTolerance; t += kStep)
        length += ChordAt(t);
    m_Length = length;
    return length;
}

void CCatmullRom::BuildTable()
{
    m_Table.reserve(100);
    float distance = 0.0f;
    for (float t = 0.0f; std::fabs(t - 0.99f) >= kEndTolerance; t += kStep)
    {
        // Each entry is stored before its chord is added, so it holds the distance up to its own
        // t. The 99 steps and the closing entry make 100.
        m_Table.push_back({distance, t});
        distance += ChordAt(t);
    }
    m_Table.push_back({distance, 1.0f});
}

float CCatmullRom::ParamAtDistance(float distance)
{
    if (m_Table.empty())
        BuildTable();
    const auto notBelow = std::lower_bound(m_Table.begin(), m_Table.end(), distance,
                                           [](const Entry& e, float d) { return e.distance < d; });
    if (notBelow == m_Table.end())
        return 1.0f;
    // The neighbours lie strictly on both sides, even on an exact hit. On a straight line of 100
    // units, distance 50 lies between 49 and 51, giving 0.49 + 1 / 2 * 0.02 = 0.5. A negative
    // distance finds the first entry twice and returns 0.
    const Entry& from = notBelow == m_Table.begin() ? *notBelow : *(notBelow - 1);
    const auto above = std::upper_bound(m_Table.begin(), m_Table.end(), distance,
                                        [](float d, const Entry& e) { return d < e.distance; });
    if (above == m_Table.end())
        return 1.0f;
    GetLength();
    // A curve that stands still has entries of equal distance: no span to divide.
    const float span = above->distance - from.distance;
    if (span <= 0.0f)
        return from.t;
    return from.t + (distance - from.distance) / span * (above->t - from.t);
}

} // namespace game
