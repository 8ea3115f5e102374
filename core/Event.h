#pragma once

#include "platform/win32/Threads.h"

namespace mw::mt
{

// An auto-reset event: Set leaves at most one signal pending, which the first
// wait on the handle consumes.
class CEvent
{
public:
    CEvent() = default;
    // Closes the handle when there is one.
    ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // A new event, not signalled; valid when creation succeeded. An event
    // that already exists is kept. Returns the valid flag.
    bool Create();
    // Closes the handle when there is one and clears the valid flag.
    void Close();
    // True when valid and the signal was given.
    bool Set();
    bool IsValid() const { return m_Valid; }
    // For WaitForSingleObject; null when not created.
    HANDLE GetHandle() const { return m_Handle; }

private:
    HANDLE m_Handle = nullptr;
    bool m_Valid = false;
};

} // namespace mw::mt
