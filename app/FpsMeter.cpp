/*
 * Turns a count of ticks into a frame rate about once per second of frame time, and shifts each
 * rate above 2 into a fixed-length history.
 */
#include "app/FpsMeter.h"

#include <algorithm>

#include "core/TimeManager.h"

namespace mw::core
{

CTimeManager& CFpsMeter::Time() const
{
    return m_Time ? *m_Time : CTimeManager::GetInstance();
}

void CFpsMeter::Tick()
{
    const int32_t now = Time().GetLastFrameTime();
    ++m_Frames;
    if (m_LastMeasurement < 0)
        m_LastMeasurement = now;
    const int64_t elapsed = int64_t(now) - int64_t(m_LastMeasurement);
    if (elapsed < 0)
    {
        // Frame time wrapped (after 24.8 days): measure afresh from here.
        m_LastMeasurement = now;
        m_Frames = 1;
        return;
    }
    if (elapsed < 1000)
        return;
    m_LastMeasurement = now;
    // Dividing by the real elapsed time corrects for late ticks: 90 frames in 1500 ms give 60.
    const int64_t rate = int64_t(m_Frames) * 1000 / elapsed;
    m_Rate = int16_t(std::min<int64_t>(rate, INT16_MAX));
    m_Frames = 0;
    if (m_Rate > 2)
    {
        // Copying from the back keeps the overlapping ranges intact; the oldest rate drops out.
        std::copy_backward(m_History.begin(), m_History.end() - 1, m_History.end());
        m_History[0] = m_Rate;
    }
}

} // namespace mw::core
