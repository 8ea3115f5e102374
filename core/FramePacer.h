#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win32/Threads.h"

namespace mw::core
{

// Caps the frame rate: a background thread at time-critical priority sets an
// auto-reset event once per period, and the update step waits on it once per
// frame. The event holds at most one signal, so a frame that took longer
// than a period starts at once, but missed periods are not made up.
class CFramePacer
{
public:
    // The process-wide pacer, created on first use; stopped until the
    // application sets a frame rate.
    static CFramePacer& GetInstance();

    CFramePacer() = default;
    // Stops the thread.
    virtual ~CFramePacer();
    CFramePacer(const CFramePacer&) = delete;
    CFramePacer& operator=(const CFramePacer&) = delete;

    // Period := 1000 / fps milliseconds (integer division; at least 1 for
    // rates above 1000). With a period, makes the event and the thread when
    // missing; a running thread picks up the new period. 0 stops: waits for
    // the thread to end and closes it and the event. When the thread cannot
    // start, the event is closed again (Wait then returns at once) and an
    // error is logged on "core".
    void SetFrameRate(uint32_t framesPerSecond);
    // SetFrameRate(0).
    void Stop();
    // Blocks until the next tick; returns at once when the pacer is stopped.
    void Wait();

    // Milliseconds between ticks; 0 when stopped.
    uint32_t GetPeriod() const { return m_Period.load(); }
    bool IsRunning() const { return m_Thread != nullptr; }

protected:
    // Starts ThreadMain for this pacer; null when the system refuses.
    virtual HANDLE StartThread();

private:
    // Sleeps a period and sets the event until the period reads 0.
    static DWORD ThreadMain(LPVOID pacer);

    // Written by the main thread, read by the pacer thread.
    std::atomic<uint32_t> m_Period{0};
    // Auto-reset, not signalled at first; null while stopped.
    HANDLE m_Event = nullptr;
    HANDLE m_Thread = nullptr;
};

} // namespace mw::core
