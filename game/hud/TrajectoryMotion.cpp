/*
 * Moves a point along a curve at constant speed: each update turns elapsed time into a distance,
 * asks the curve for the parameter there, and GetPosition reads the point at that parameter.
 * SetPoints swaps the curve without rewinding; Start does both.
 */
#include "game/hud/TrajectoryMotion.h"

#include "game/hud/CatmullRom.h"

namespace game
{

void CTrajectoryMotion::SetPoints(const std::vector<mw::core::CPointF>& points)
{
    m_Curve = std::make_shared<CCatmullRom>(points);
}

void CTrajectoryMotion::Start(bool skip, bool keepSpeed, float speedPerSecond,
                              const std::vector<mw::core::CPointF>& points)
{
    if (skip)
        return;
    SetPoints(points);
    // 250 units per second is stored as 0.25, so a 16 ms update travels 4 units.
    if (!keepSpeed)
        m_Speed = speedPerSecond / 1000.0f;
    m_Distance = 0.0f;
    m_T = 0.0f;
    m_ElapsedMs = 0;
}

void CTrajectoryMotion::Update(uint32_t elapsedMs)
{
    if (!m_Curve || m_T >= 1.0f)
        return;
    m_Distance += float(elapsedMs) * m_Speed;
    m_T = m_Curve->ParamAtDistance(m_Distance);
    m_ElapsedMs += int32_t(elapsedMs);
}

mw::core::CPointF CTrajectoryMotion::GetPosition() const
{
    return m_Curve ? m_Curve->GetPoint(m_T) : mw::core::CPointF{};
}

bool CTrajectoryMotion::IsFinished() const
{
    return !m_Curve || m_Curve->GetLength() - m_Distance < 0.00001f;
}

} // namespace game
