/*
 * Wraps one clock of the shared sound group as a value type: copies clone the clock, moves pass it
 * on, and destruction gives it back.
 */
#include "sound/SoundClock.h"

#include <utility>

#include "core/TimeManager.h"

namespace mw::sound
{

core::CClockGroup* GetSoundClockGroup()
{
    // The static local runs CreateGroup once, on the first call; later calls return the same
    // group.
    static core::CClockGroup* group = core::CTimeManager::GetInstance().CreateGroup("AudioManager", nullptr);
    return group;
}

CSoundClock::CSoundClock() : m_Clock(core::CreateClock(GetSoundClockGroup()))
{
}

CSoundClock::CSoundClock(const CSoundClock& other)
    : m_Clock(other.m_Clock ? other.m_Clock->Clone() : core::CreateClock(GetSoundClockGroup()))
{
}

CSoundClock& CSoundClock::operator=(const CSoundClock& other)
{
    if (this != &other)
    {
        // The clone is made before the old clock is destroyed, so m_Clock never points to a
        // destroyed clock.
        core::CClock* copy = other.m_Clock ? other.m_Clock->Clone() : core::CreateClock(GetSoundClockGroup());
        core::DestroyClock(m_Clock);
        m_Clock = copy;
    }
    return *this;
}

CSoundClock::CSoundClock(CSoundClock&& other) noexcept : m_Clock(other.m_Clock)
{
    other.m_Clock = nullptr;
}

CSoundClock& CSoundClock::operator=(CSoundClock&& other) noexcept
{
    // The swap hands this object's former clock to other, which destroys it later.
    std::swap(m_Clock, other.m_Clock);
    return *this;
}

CSoundClock::~CSoundClock()
{
    if (m_Clock)
        core::DestroyClock(m_Clock);
}

float CSoundClock::Time() const
{
    return m_Clock ? float(m_Clock->m_Elapsed) : 0.0f;
}

void CSoundClock::Pause(bool pause)
{
    if (m_Clock)
        m_Clock->Pause(pause);
}

void CSoundClock::Renew()
{
    core::DestroyClock(m_Clock);
    m_Clock = core::CreateClock(GetSoundClockGroup());
}

} // namespace mw::sound
