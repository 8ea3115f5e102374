/*
 * Wraps a system thread handle: Start passes function and argument to the new thread in a heap
 * record, and Join must come before Close, which gives up the handle.
 */
#include "core/Thread.h"

#include <new>

namespace mw::mt
{

namespace
{

// Handed to the new thread, which frees it after the call.
struct StartRecord
{
    CThread::Function function;
    void* argument;
};

DWORD StartRoutine(LPVOID parameter)
{
    auto* record = static_cast<StartRecord*>(parameter);
    record->function(record->argument);
    delete record;
    return 0;
}

} // namespace

CThread::~CThread()
{
    Close();
}

bool CThread::Start(Function function, void* argument)
{
    if (m_Handle || !function)
        return false;
    auto* record = new (std::nothrow) StartRecord{function, argument};
    if (!record)
        return false;
    // Once this succeeds the record belongs to the new thread and must not be touched here; only
    // on failure is it freed below.
    m_Handle = CreateThread(nullptr, 0, &StartRoutine, record, 0, nullptr);
    if (!m_Handle)
    {
        delete record;
        return false;
    }
    return true;
}

bool CThread::Join()
{
    return m_Handle && WaitForSingleObject(m_Handle, INFINITE) == WAIT_OBJECT_0;
}

void CThread::Close()
{
    if (m_Handle)
        CloseHandle(m_Handle);
    m_Handle = nullptr;
}

} // namespace mw::mt
