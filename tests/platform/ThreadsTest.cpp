/*
 * Checks the Win32-style event, thread, critical-section and interlocked calls against the
 * behaviour callers depend on, using real waits and real threads. The event tests run on the test
 * thread alone. The thread tests share a Handoff with RunAfterSignal: the routine records its
 * progress in it and blocks on its event until the test signals. The event must therefore exist
 * before the thread is created, and the Handoff must outlive the routine.
 */
#include "platform/win32/Threads.h"

#include <atomic>
#include <chrono>

#include <gtest/gtest.h>

namespace
{

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(PlatformThreads, AutoResetEventHoldsOneSignalForOneWaiter)
{
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(event));
    // Signals do not add up: setting an event that is already set leaves one signal, so the first
    // wait below consumes it and the 30 ms wait times out.
    EXPECT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(event, 30), WAIT_TIMEOUT);
    // One millisecond of slack under the 30 ms timeout tolerates rounding between the wait and
    // steady_clock.
    EXPECT_GE(MillisecondsSince(start), 29.0);
    EXPECT_TRUE(CloseHandle(event));

    HANDLE initiallySet = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(initiallySet, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(initiallySet, 0), WAIT_TIMEOUT);
    CloseHandle(initiallySet);
}

TEST(PlatformThreads, ManualResetEventStaysSetUntilReset)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(PlatformThreads, NamedEventsAndDeadHandlesAreRefused)
{
    EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, u"Global\\x"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    CloseHandle(event);
    for (HANDLE dead : {event, static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE})
    {
        // Clearing the error each round stops the previous handle's ERROR_INVALID_HANDLE from
        // satisfying the check below.
        SetLastError(0);
        EXPECT_EQ(WaitForSingleObject(dead, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(SetEvent(dead));
    }
    EXPECT_FALSE(CloseHandle(event));
}

struct Handoff
{
    HANDLE go;
    // Atomic because the routine writes it while the test thread may be reading: 0 before it runs,
    // 1 before its wait, 2 after it.
    std::atomic<int> stage{0};
};

DWORD RunAfterSignal(LPVOID parameter)
{
    auto* handoff = static_cast<Handoff*>(parameter);
    handoff->stage = 1;
    WaitForSingleObject(handoff->go, INFINITE);
    handoff->stage = 2;
    return 7;
}

TEST(PlatformThreads, ThreadHandleIsSignalledWhenTheRoutineReturns)
{
    Handoff handoff;
    handoff.go = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, &RunAfterSignal, &handoff, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    // The routine is still held back by the unset event, so its thread handle must not be
    // signalled yet.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    SetEvent(handoff.go);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(handoff.stage, 2);
    // An ended thread stays signalled for every later wait.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_NORMAL) || GetLastError() == ERROR_ACCESS_DENIED);
    EXPECT_FALSE(SetEvent(thread));
    EXPECT_TRUE(CloseHandle(thread));
    CloseHandle(handoff.go);
}

TEST(PlatformThreads, ClosingARunningThreadsHandleLetsItFinish)
{
    // Static storage keeps the Handoff valid even if the bounded poll below gives up while the
    // routine is still running.
    static Handoff handoff;
    handoff.go = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, &RunAfterSignal, &handoff, 0, nullptr);
    while (handoff.stage != 1)
        Sleep(1);
    EXPECT_TRUE(CloseHandle(thread));
    SetEvent(handoff.go);
    // With the thread handle closed there is nothing left to wait on, so completion is polled, for
    // at most 2000 sleeps.
    for (int i = 0; i < 2000 && handoff.stage != 2; ++i)
        Sleep(1);
    EXPECT_EQ(handoff.stage, 2);
    CloseHandle(handoff.go);
}

TEST(PlatformThreads, SuspendedStartIsNotSupported)
{
    // The null parameter is never dereferenced, because a refused creation must not run the
    // routine.
    EXPECT_EQ(CreateThread(nullptr, 0, &RunAfterSignal, nullptr, CREATE_SUSPENDED, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}

TEST(PlatformThreads, CriticalSectionMayBeEnteredAgainByItsHolder)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
    EXPECT_EQ(section.lock, nullptr);
}

TEST(PlatformThreads, InterlockedIncrementReturnsTheNewValue)
{
    // Starting at -1 tells the results apart: the first call must return the new 0, not the old
    // -1.
    volatile LONG value = -1;
    EXPECT_EQ(InterlockedIncrement(&value), 0);
    EXPECT_EQ(InterlockedIncrement(&value), 1);
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    EXPECT_GE(info.dwNumberOfProcessors, 1u);
}

} // namespace
