#pragma once

// The Windows-shaped thread, event, critical-section and interlocked calls,
// implemented over the C++ thread library and POSIX scheduling. Threads and
// events are kernel objects behind a HANDLE (Handle.h): WaitForSingleObject
// waits on either kind and CloseHandle releases them. Failures set the
// thread's last-error code.

#include <cstddef>

#include "platform/win32/Base.h"
#include "platform/win32/Handle.h"

// Security descriptors do not exist here; the argument is ignored.
typedef struct SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
typedef void* LPVOID;
typedef DWORD* LPDWORD;

// --- Threads ---------------------------------------------------------------

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

// Starts routine(parameter) on a new thread. The stack size is a hint and
// CREATE_SUSPENDED is not supported (null, ERROR_NOT_SUPPORTED). The thread
// handle is signalled once the routine has returned; closing the handle of a
// running thread lets it run on unowned.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, size_t stackSize, LPTHREAD_START_ROUTINE routine,
                    LPVOID parameter, DWORD flags, LPDWORD threadId);
#define CREATE_SUSPENDED 0x00000004u

// Priorities from lowest to highest. TIME_CRITICAL asks for the highest
// real-time priority; where the system refuses it (no privilege) the call
// fails and the thread keeps running at its old priority.
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
BOOL SetThreadPriority(HANDLE thread, int priority);

// --- Events ----------------------------------------------------------------

// A new unnamed event. An auto-reset event (manualReset FALSE) holds at most
// one pending signal, which the first wait to see it consumes; a manual-reset
// event stays signalled until ResetEvent. Named events would be shared between
// processes, which this layer cannot do: a name gives null, ERROR_NOT_SUPPORTED.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// --- Waiting ---------------------------------------------------------------

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

// Waits until the event is signalled or the thread has ended, at most
// milliseconds (INFINITE: no limit; 0: only tests). WAIT_FAILED with
// ERROR_INVALID_HANDLE for a handle that is neither a live event nor a thread.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// --- Critical sections -----------------------------------------------------

// A lock that the thread holding it may enter again (each Enter needs its
// Leave). Initialize before use, Delete when done; the structure must not be
// copied or moved while initialised.
struct CRITICAL_SECTION
{
    // The lock, made by InitializeCriticalSection; null before and after.
    void* lock = nullptr;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;
void InitializeCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

// --- Interlocked operations ------------------------------------------------

// Atomic (sequentially consistent) increment; returns the new value.
LONG InterlockedIncrement(volatile LONG* value);

// --- System information ----------------------------------------------------

struct SYSTEM_INFO
{
    DWORD dwNumberOfProcessors;
};
typedef SYSTEM_INFO* LPSYSTEM_INFO;
// The number of processors this process may run on (at least 1).
void GetSystemInfo(LPSYSTEM_INFO info);
