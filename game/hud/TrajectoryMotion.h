#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Point.h"

namespace game
{

class CCatmullRom;

// Travel along a Catmull-Rom curve at a constant speed.
class CTrajectoryMotion
{
public:
    // A new curve through the points replaces the held one.
    void SetPoints(const std::vector<mw::core::CPointF>& points);
    // Nothing when skip is set; otherwise a new curve through the points,
    // the speed (unless kept) from units per second, and the travel from 0.
    void Start(bool skip, bool keepSpeed, float speedPerSecond, const std::vector<mw::core::CPointF>& points);
    // With a curve and before its end: the distance grows by elapsed x speed.
    void Update(uint32_t elapsedMs);
    // The curve's point at the current parameter; the origin without a curve.
    mw::core::CPointF GetPosition() const;
    // True without a curve, or once the distance reaches the curve's length.
    bool IsFinished() const;

    float GetDistance() const { return m_Distance; }
    float GetParam() const { return m_T; }
    int32_t GetElapsed() const { return m_ElapsedMs; }

private:
    std::shared_ptr<CCatmullRom> m_Curve;
    // Units per millisecond.
    float m_Speed = 0.0f;
    float m_Distance = 0.0f;
    float m_T = 0.0f;
    int32_t m_ElapsedMs = 0;
};

} // namespace game
