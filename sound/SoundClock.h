#pragma once

namespace mw::core
{
class CClock;
class CClockGroup;
} // namespace mw::core

namespace mw::sound
{

// The clock group "AudioManager" (a child of the time manager's root) on
// which every fade and timer of sounds and sound types runs; created on
// first use.
core::CClockGroup* GetSoundClockGroup();

// An owned clock of the "AudioManager" group. Copying clones the clock
// (elapsed time, pause count and speed); destruction gives it back.
class CSoundClock
{
public:
    // A new clock: elapsed 0, running.
    CSoundClock();
    CSoundClock(const CSoundClock& other);
    CSoundClock& operator=(const CSoundClock& other);
    // Takes the other's clock; the other is left without one until assigned.
    CSoundClock(CSoundClock&& other) noexcept;
    CSoundClock& operator=(CSoundClock&& other) noexcept;
    ~CSoundClock();

    // Elapsed milliseconds of the clock.
    float Time() const;
    // Adds (pause) or removes (resume, never below 0) one pause.
    void Pause(bool pause);
    // Replaces the clock with a new one: elapsed 0, running.
    void Renew();

private:
    // Null only in a moved-from object.
    core::CClock* m_Clock = nullptr;
};

} // namespace mw::sound
