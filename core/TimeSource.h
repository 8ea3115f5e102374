#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace mw::core
{

// Wall time in milliseconds for the time manager. It reads the multimedia
// timer when a 1 ms timer period can be set, else the processor's cycle
// counter calibrated against that timer. Readings are doubles, so they stay
// exact to well below a millisecond however long the program runs.
class CTimeSource
{
public:
    // Reads wall time in milliseconds from any fixed origin. Tests give one
    // to drive time by hand; without one the system timers are read.
    using Reader = std::function<double()>;

    CTimeSource();
    explicit CTimeSource(Reader reader);
    CTimeSource(const CTimeSource&) = delete;
    CTimeSource& operator=(const CTimeSource&) = delete;

    // Chooses the timer, records the start time and logs the choice
    // ("Time system choose rdtsc" / "... multimedia timer", channel "core").
    void Init();
    // Measures the cycle counter against the multimedia timer over one second.
    void Calibrate();
    // The cycle counter in milliseconds (needs Calibrate).
    double ReadRdtsc() const;
    // The current reading in milliseconds.
    double Read() const;
    // Milliseconds since Init.
    double GetMillisecondsSinceStart() const { return Read() - m_StartTime; }

    double GetStartTime() const { return m_StartTime; }
    bool UsesCycleCounter() const { return m_UseCycleCounter; }
    double GetCyclesPerMicrosecond() const { return m_CyclesPerMicrosecond; }

private:
    // The 32-bit multimedia timer extended past its wrap (every 49.7 days).
    double ReadMultimediaTimer() const;

    Reader m_Reader;
    // Measured by Calibrate; 0 until then.
    double m_CyclesPerMicrosecond = 0;
    bool m_UseCycleCounter = false;
    // The reading at Init, in milliseconds.
    double m_StartTime = 0;
    // The latest multimedia timer reading extended to 64 bits; readings from
    // several threads only ever move it forward.
    mutable std::atomic<uint64_t> m_TimerReading{0};
};

} // namespace mw::core
