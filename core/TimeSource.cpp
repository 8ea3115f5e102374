#include "core/TimeSource.h"

#include "core/Log.h"
#include "platform/win32/Base.h"
#include "platform/win32/CycleCounter.h"

namespace mw::core
{

CTimeSource::CTimeSource() : m_TimerReading(timeGetTime())
{
}

CTimeSource::CTimeSource(Reader reader) : m_Reader(std::move(reader)), m_TimerReading(timeGetTime())
{
}

void CTimeSource::Init()
{
    if (m_Reader)
    {
        m_UseCycleCounter = false;
        m_StartTime = Read();
        return;
    }
    // The period, once granted, stays in force for the life of the process.
    m_UseCycleCounter = timeBeginPeriod(1) != 0;
    if (m_UseCycleCounter)
    {
        Calibrate();
        // A counter that did not move cannot measure time.
        m_UseCycleCounter = m_CyclesPerMicrosecond > 0;
    }
    m_StartTime = Read();
    CLog::GetInstance().Print("core", 1, m_UseCycleCounter ? "Time system choose rdtsc"
                                                           : "Time system choose multimedia timer");
}

void CTimeSource::Calibrate()
{
    timeBeginPeriod(1);
    const DWORD t0 = timeGetTime();
    const uint64_t c0 = MwReadCycleCounter();
    ::Sleep(1000);
    const uint64_t c1 = MwReadCycleCounter();
    const DWORD t1 = timeGetTime();
    timeEndPeriod(1);
    const DWORD elapsedMs = t1 - t0;
    m_CyclesPerMicrosecond = elapsedMs == 0 || c1 <= c0 ? 0.0 : double(c1 - c0) / double(elapsedMs) / 1000.0;
}

double CTimeSource::ReadRdtsc() const
{
    if (m_CyclesPerMicrosecond <= 0)
        return 0;
    return double(MwReadCycleCounter()) / m_CyclesPerMicrosecond / 1000.0;
}

double CTimeSource::Read() const
{
    if (m_Reader)
        return m_Reader();
    return m_UseCycleCounter ? ReadRdtsc() : ReadMultimediaTimer();
}

double CTimeSource::ReadMultimediaTimer() const
{
    const DWORD raw = timeGetTime();
    uint64_t last = m_TimerReading.load();
    for (;;)
    {
        // The wrapping distance from the latest reading; negative when
        // another thread has already stored a later one.
        const int32_t step = int32_t(raw - uint32_t(last));
        const uint64_t now = last + uint64_t(int64_t(step));
        if (step <= 0 || m_TimerReading.compare_exchange_weak(last, now))
            return double(now);
    }
}

} // namespace mw::core
