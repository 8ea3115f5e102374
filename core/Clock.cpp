/*
 * Steps clocks through shared arithmetic that works on the caller's fields by reference, and
 * copies a clock's state into a new one made by its manager.
 */
#include "core/Clock.h"

#include <limits>

#include "core/ClockGroup.h"
#include "core/TimeManager.h"

namespace mw::core
{

namespace clockmath
{

uint8_t StepPauseCount(uint8_t count, bool pause)
{
    if (pause)
        return count == std::numeric_limits<uint8_t>::max() ? count : uint8_t(count + 1);
    return count == 0 ? count : uint8_t(count - 1);
}

void Advance(int32_t& elapsed, int32_t& delta, bool paused, int8_t speed, int32_t d)
{
    if (paused)
    {
        delta = 0;
        return;
    }
    // The 64-bit product cannot overflow: 20,000,000 x 127 is 2,540,000,000, which is then clamped
    // to 2,147,483,647.
    int64_t scaled = int64_t(d) * int64_t(speed);
    if (scaled > std::numeric_limits<int32_t>::max())
        scaled = std::numeric_limits<int32_t>::max();
    else if (scaled < std::numeric_limits<int32_t>::min())
        scaled = std::numeric_limits<int32_t>::min();
    delta = int32_t(scaled);
    // Added as unsigned because signed overflow is undefined behaviour.
    elapsed = int32_t(uint32_t(elapsed) + uint32_t(delta));
}

} // namespace clockmath

CClock* CClock::Clone(CClockGroup* group) const
{
    // Made through the manager, so the copy too must be given back there.
    CClock* copy = m_Group->GetManager().CreateClock(group ? group : m_Group);
    copy->m_Elapsed = m_Elapsed;
    copy->m_Delta = m_Delta;
    copy->m_PauseCount = m_PauseCount;
    copy->m_SpeedFactor = m_SpeedFactor;
    return copy;
}

uint8_t CClock::Pause(bool pause)
{
    m_PauseCount = clockmath::StepPauseCount(m_PauseCount, pause);
    return m_PauseCount;
}

void CClock::Advance(int32_t groupDelta)
{
    clockmath::Advance(m_Elapsed, m_Delta, m_PauseCount != 0, m_SpeedFactor, groupDelta);
}

} // namespace mw::core
