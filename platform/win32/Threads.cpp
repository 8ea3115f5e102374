/*
 * Builds waitable threads and events, recursive locks and a processor count on the C++ library and
 * POSIX. Threads and events share one mechanism: a WaitState whose flag is changed under its lock
 * by Signal or ResetEvent and watched by WaitForSingleObject. The handle object and each thread or
 * wait in progress hold that state jointly, so closing a handle does not pull it away from them.
 */
#include "platform/win32/Threads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <sched.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace
{

// What a wait watches: a signal flag under a lock. Threads signal theirs for
// good when their routine returns; events set and (auto-reset) consume it.
struct WaitState
{
    std::mutex lock;
    std::condition_variable changed;
    bool signalled = false;
    // Manual-reset: a wait leaves the signal in place.
    bool manualReset = true;
};

// Kept in a shared pointer so that a thread still running, or a wait still
// in progress, outlives the closing of the handle.
struct WaitableObject : MwHandleObject
{
    std::shared_ptr<WaitState> state = std::make_shared<WaitState>();
};

struct ThreadObject : WaitableObject
{
    ~ThreadObject() override
    {
        if (!thread.joinable())
            return;
        bool ended = false;
        {
            // A std::thread destroyed while joinable terminates the process, so the destructor
            // must join or detach. The flag is read under the lock because the thread may be
            // signalling at this moment.
            std::lock_guard<std::mutex> guard(state->lock);
            ended = state->signalled;
        }
        // An ended thread is only finishing its return: join it. A running
        // one goes on without an owner, as on Windows.
        if (ended)
            thread.join();
        else
            thread.detach();
    }
    std::thread thread;
};

// A type of its own, so that SetEvent and ResetEvent ask for an event while WaitForSingleObject
// asks for the common base.
struct EventObject : WaitableObject
{
};

// The flag changes under the lock, so a waiter cannot miss it between testing the flag and going
// to sleep. Waking everyone is fine for auto-reset events too: each waiter tests the flag again,
// and the first one clears it.
void Signal(WaitState& state)
{
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.signalled = true;
    }
    state.changed.notify_all();
}

} // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t, LPTHREAD_START_ROUTINE routine, LPVOID parameter, DWORD flags,
                    LPDWORD threadId)
{
    if (!routine)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (flags & CREATE_SUSPENDED)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    static std::atomic<DWORD> s_NextId{1};
    auto* object = new (std::nothrow) ThreadObject;
    if (!object)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The thread captures this copy and not the object, which CloseHandle may delete while the
    // routine still runs.
    std::shared_ptr<WaitState> state = object->state;
    try
    {
        object->thread = std::thread([state, routine, parameter] {
            routine(parameter);
            Signal(*state);
        });
    }
    catch (...)
    {
        // The std::thread was never started, so the destructor finds it not joinable and returns
        // at once.
        delete object;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId)
        *threadId = s_NextId.fetch_add(1);
    return MwToHandle(object);
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    ThreadObject* object = MwHandleCast<ThreadObject>(thread);
    if (!object || !object->thread.joinable())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    int policy = SCHED_OTHER;
    // The two extremes, 15 and -15, lie outside the range from -2 to 2 and must be matched before
    // the range check, which refuses a value such as 3.
    if (priority == THREAD_PRIORITY_TIME_CRITICAL)
        policy = SCHED_FIFO;
    else if (priority == THREAD_PRIORITY_IDLE)
        policy = SCHED_IDLE;
    else if (priority < THREAD_PRIORITY_LOWEST || priority > THREAD_PRIORITY_HIGHEST)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The levels between lowest and highest have no per-thread equivalent
    // without privileges; they all run at the normal time-sharing level.
    sched_param param{};
    // SCHED_FIFO needs a priority within its own range, while Linux accepts only 0 for the other
    // two policies.
    param.sched_priority = policy == SCHED_FIFO ? sched_get_priority_max(SCHED_FIFO) : 0;
    if (pthread_setschedparam(object->thread.native_handle(), policy, &param) != 0)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    if (name)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto* object = new (std::nothrow) EventObject;
    if (!object)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // No lock is needed here: no other thread can know the event before its handle is returned.
    object->state->manualReset = manualReset != FALSE;
    object->state->signalled = initialState != FALSE;
    return MwToHandle(object);
}

BOOL SetEvent(HANDLE event)
{
    EventObject* object = MwHandleCast<EventObject>(event);
    if (!object)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Signal(*object->state);
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    EventObject* object = MwHandleCast<EventObject>(event);
    if (!object)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(object->state->lock);
    object->state->signalled = false;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    WaitableObject* object = MwHandleCast<WaitableObject>(handle);
    if (!object)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // Keeps the mutex and condition variable alive if another thread closes the handle during the
    // wait.
    std::shared_ptr<WaitState> state = object->state;
    std::unique_lock<std::mutex> guard(state->lock);
    auto signalled = [&state] { return state->signalled; };
    // INFINITE has to be a case of its own: taken as a number, 0xFFFFFFFF milliseconds would time
    // out after about 49.7 days.
    if (milliseconds == INFINITE)
        state->changed.wait(guard, signalled);
    else if (!state->changed.wait_for(guard, std::chrono::milliseconds(milliseconds), signalled))
        return WAIT_TIMEOUT;
    // Still under the lock, so of several waiters woken by one SetEvent a single one takes the
    // signal and the others go on waiting. Threads keep manualReset true and so satisfy every
    // later wait.
    if (!state->manualReset)
        state->signalled = false;
    return WAIT_OBJECT_0;
}

void InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    section->lock = new (std::nothrow) std::recursive_mutex;
}

void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    if (section->lock)
        static_cast<std::recursive_mutex*>(section->lock)->lock();
}

void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    if (section->lock)
        static_cast<std::recursive_mutex*>(section->lock)->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section)
{
    // Deleting null does nothing, so a second call is harmless as long as the section is not
    // initialised again in between. No thread may hold the lock here.
    delete static_cast<std::recursive_mutex*>(section->lock);
    section->lock = nullptr;
}

LONG InterlockedIncrement(volatile LONG* value)
{
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

void GetSystemInfo(LPSYSTEM_INFO info)
{
    long count = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the processors in the affinity mask, so a process confined to 2 of 8 reports 2. The
    // call fails if the kernel's mask does not fit in cpu_set_t; the number of online processors
    // is used then.
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        count = CPU_COUNT(&set);
    if (count <= 0)
        count = sysconf(_SC_NPROCESSORS_ONLN);
    info->dwNumberOfProcessors = count > 0 ? DWORD(count) : 1u;
}
