#pragma once

#include "platform/win32/Threads.h"

namespace mw::mt
{

// One system thread running function(argument).
class CThread
{
public:
    using Function = void (*)(void* argument);

    CThread() = default;
    // Closes the handle (a running thread goes on unowned); does not join.
    ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Starts function(argument) on a new thread. False when this object
    // already has a thread, when function is null, or when the system cannot
    // start one.
    bool Start(Function function, void* argument);
    // Waits without limit for the thread to end; true when it has ended.
    // False when there is no thread.
    bool Join();
    // Closes the handle when there is one; the object may then Start again.
    void Close();
    bool HasThread() const { return m_Handle != nullptr; }
    HANDLE GetHandle() const { return m_Handle; }

private:
    HANDLE m_Handle = nullptr;
};

} // namespace mw::mt
