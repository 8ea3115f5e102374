#pragma once

#include "platform/win32/Threads.h"

namespace mw::mt
{

// A lock over a system critical section: the thread holding it may lock it
// again (each Lock needs its Unlock). Unusable until Init; Lock and Unlock
// then report false, so a failed or missing set-up is visible to callers.
class CCriticalSection
{
public:
    CCriticalSection() = default;
    // Deletes the system object when still valid.
    ~CCriticalSection();
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Init();
    // False when not valid; else waits for and enters the lock.
    bool Lock();
    // False when not valid; else leaves the lock.
    bool Unlock();
    // Deletes the system object when valid and clears the valid flag.
    void Delete();
    bool IsValid() const { return m_Valid; }

private:
    CRITICAL_SECTION m_Section;
    // Set by Init, cleared by Delete.
    bool m_Valid = false;
};

} // namespace mw::mt
