#include "core/ClockGroup.h"

#include "core/Clock.h"

namespace mw::core
{

CClockGroup::CClockGroup(CTimeManager& manager, const char* name, CClockGroup* parent)
    : m_Manager(manager), m_Parent(parent)
{
    // A longer name is cut to the capacity, with a warning on "core".
    m_Name.Assign(name);
}

uint8_t CClockGroup::Pause(bool pause)
{
    m_PauseCount = clockmath::StepPauseCount(m_PauseCount, pause);
    return m_PauseCount;
}

void CClockGroup::Advance(int32_t parentDelta)
{
    clockmath::Advance(m_Elapsed, m_Delta, m_PauseCount != 0, m_SpeedFactor, parentDelta);
    for (CClock* clock : m_Clocks)
        clock->Advance(m_Delta);
    for (CClockGroup* child : m_Children)
        child->Advance(m_Delta);
}

} // namespace mw::core
