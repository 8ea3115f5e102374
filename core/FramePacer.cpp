/*
 * Paces frames with a background thread that sleeps one period at a time and then signals the
 * event that Wait blocks on. SetFrameRate starts and ends both: the event is made before the
 * thread and closed after the thread has ended, so the thread can use the handle without a lock.
 * The period doubles as the stop signal, as storing 0 ends the thread's loop.
 */
#include "core/FramePacer.h"

#include "core/Log.h"

namespace mw::core
{

CFramePacer& CFramePacer::GetInstance()
{
    static CFramePacer* instance = new CFramePacer;
    return *instance;
}

CFramePacer::~CFramePacer()
{
    Stop();
}

void CFramePacer::SetFrameRate(uint32_t framesPerSecond)
{
    uint32_t period = 0;
    // 60 frames per second gives 16 ms, since the division drops the fraction.
    if (framesPerSecond != 0)
        period = framesPerSecond > 1000 ? 1 : 1000 / framesPerSecond;
    m_Period.store(period);
    if (period == 0)
    {
        if (m_Thread)
        {
            // The thread may be in its last sleep and will still set the event, so it must end
            // before the event is closed.
            WaitForSingleObject(m_Thread, INFINITE);
            CloseHandle(m_Thread);
            m_Thread = nullptr;
        }
        if (m_Event)
        {
            CloseHandle(m_Event);
            m_Event = nullptr;
        }
        return;
    }
    if (!m_Event)
        m_Event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (m_Event && !m_Thread)
    {
        m_Thread = StartThread();
        if (m_Thread)
            SetThreadPriority(m_Thread, THREAD_PRIORITY_TIME_CRITICAL);
    }
    if (!m_Event || !m_Thread)
    {
        // Nothing would ever set the event: run unpaced rather than hang.
        CLog::GetInstance().Print("core", 3, "Frame pacer could not start its thread; frames are not paced");
        m_Period.store(0);
        if (m_Event)
            CloseHandle(m_Event);
        m_Event = nullptr;
    }
}

void CFramePacer::Stop()
{
    SetFrameRate(0);
}

void CFramePacer::Wait()
{
    if (m_Event)
        WaitForSingleObject(m_Event, INFINITE);
}

HANDLE CFramePacer::StartThread()
{
    return CreateThread(nullptr, 0, &CFramePacer::ThreadMain, this, 0, nullptr);
}

DWORD CFramePacer::ThreadMain(LPVOID parameter)
{
    auto* pacer = static_cast<CFramePacer*>(parameter);
    for (uint32_t period = pacer->m_Period.load(); period != 0; period = pacer->m_Period.load())
    {
        ::Sleep(period);
        SetEvent(pacer->m_Event);
    }
    return 0;
}

} // namespace mw::core
