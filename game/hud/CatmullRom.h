#pragma once

#include <vector>

#include "game/hud/Trajectory.h"

namespace game
{

// A uniform Catmull-Rom curve through control points: it runs from the
// second point to the second-last one. Its length and an arc-length table
// of about 100 entries are measured once, on demand, for travel at
// constant speed. Fewer than 4 points make the straight line from the
// first point to the last (one point stands still, none is the origin).
class CCatmullRom : public CTrajectory
{
public:
    CCatmullRom() = default;
    explicit CCatmullRom(std::vector<mw::core::CPointF> points) : m_Points(std::move(points)) {}

    // Forgets the table and the length.
    void AddPoint(mw::core::CPointF point) override;
    mw::core::CPointF GetPoint(float t) const override;
    // 0 at the start; 1 at or beyond the last table entry.
    float ParamAtDistance(float distance) override;
    // The sum of 99 chords of 0.01 each, up to t = 0.99; cached.
    float GetLength() override;

    const std::vector<mw::core::CPointF>& GetPoints() const { return m_Points; }

private:
    struct Entry
    {
        float distance;
        float t;
    };
    void BuildTable();
    // |GetPoint(t + 0.01) - GetPoint(t)|.
    float ChordAt(float t) const;

    // Built by ParamAtDistance when empty; ends with (length, 1).
    std::vector<Entry> m_Table;
    std::vector<mw::core::CPointF> m_Points;
    // 0 until measured.
    float m_Length = 0.0f;
};

} // namespace game
