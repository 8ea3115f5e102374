/*
 * Tests the lock, thread and event wrappers, partly against each other. AddMany and WaitForEvent
 * are the worker functions: each gets its test's object through the void pointer given to Start,
 * so that object must outlive the worker, which Join ensures. The first thread test compares two
 * counters after four workers have ended; the second holds its worker on an event to control when
 * it ends.
 */
#include <atomic>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/CriticalSection.h"
#include "core/Event.h"
#include "core/Thread.h"
#include "core/Threading.h"

namespace
{

using mw::mt::CCriticalSection;
using mw::mt::CEvent;
using mw::mt::CThread;

TEST(CriticalSection, ReportsFalseUnlessInitialised)
{
    CCriticalSection section;
    EXPECT_FALSE(section.Lock());
    EXPECT_FALSE(section.Unlock());
    section.Init();
    EXPECT_TRUE(section.IsValid());
    // The holder may enter again; each Lock needs its Unlock.
    EXPECT_TRUE(section.Lock());
    EXPECT_TRUE(section.Lock());
    EXPECT_TRUE(section.Unlock());
    EXPECT_TRUE(section.Unlock());
    section.Delete();
    EXPECT_FALSE(section.IsValid());
    EXPECT_FALSE(section.Lock());
    section.Delete();
}

// Four threads add to a plain counter under the lock and to another with
// AtomicIncrement; neither may lose an update.
struct Shared
{
    CCriticalSection section;
    int64_t guarded = 0;
    int32_t atomic = 0;
};

void AddMany(void* argument)
{
    auto* shared = static_cast<Shared*>(argument);
    for (int i = 0; i < 20000; ++i)
    {
        shared->section.Lock();
        // Reading and writing back are separate steps: without the lock two threads could both
        // read 5 and both store 6, and one update would be lost.
        shared->guarded = shared->guarded + 1;
        shared->section.Unlock();
        mw::mt::AtomicIncrement(&shared->atomic);
    }
}

TEST(Thread, ThreadsUnderTheLockAndAtomicIncrementLoseNoUpdate)
{
    Shared shared;
    shared.section.Init();
    std::vector<CThread> threads(4);
    for (CThread& thread : threads)
        ASSERT_TRUE(thread.Start(&AddMany, &shared));
    for (CThread& thread : threads)
    {
        EXPECT_TRUE(thread.Join());
        thread.Close();
        EXPECT_FALSE(thread.HasThread());
    }
    // 4 threads times 20000 rounds make 80000. Reading needs no lock here because the loop above
    // has joined the workers.
    EXPECT_EQ(shared.guarded, 80000);
    EXPECT_EQ(shared.atomic, 80000);
}

void WaitForEvent(void* argument)
{
    auto* event = static_cast<CEvent*>(argument);
    WaitForSingleObject(event->GetHandle(), INFINITE);
}

TEST(Thread, StartsOnceJoinsAndMayStartAgainAfterClose)
{
    CEvent release;
    ASSERT_TRUE(release.Create());
    CThread thread;
    EXPECT_FALSE(thread.Join());
    EXPECT_FALSE(thread.Start(nullptr, nullptr));
    ASSERT_TRUE(thread.Start(&WaitForEvent, &release));
    EXPECT_FALSE(thread.Start(&WaitForEvent, &release));
    // The worker is still blocked on the event, so its handle is not signalled within 20 ms.
    EXPECT_EQ(WaitForSingleObject(thread.GetHandle(), 20), WAIT_TIMEOUT);
    EXPECT_TRUE(release.Set());
    EXPECT_TRUE(thread.Join());
    thread.Close();
    // The first worker's wait used up the signal, so this one blocks until the next Set.
    ASSERT_TRUE(thread.Start(&WaitForEvent, &release));
    release.Set();
    EXPECT_TRUE(thread.Join());
}

TEST(Event, SetNeedsACreatedEventAndLeavesOneSignal)
{
    CEvent event;
    EXPECT_FALSE(event.Set());
    ASSERT_TRUE(event.Create());
    EXPECT_EQ(WaitForSingleObject(event.GetHandle(), 0), WAIT_TIMEOUT);
    EXPECT_TRUE(event.Set());
    // Signals do not add up: after two Sets one wait succeeds and the next times out.
    EXPECT_TRUE(event.Set());
    EXPECT_EQ(WaitForSingleObject(event.GetHandle(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event.GetHandle(), 0), WAIT_TIMEOUT);
    event.Close();
    EXPECT_FALSE(event.IsValid());
    EXPECT_FALSE(event.Set());
}

TEST(Threading, ProcessorCountIsPositive)
{
    EXPECT_GE(mw::mt::GetProcessorCount(), 1);
}

} // namespace
