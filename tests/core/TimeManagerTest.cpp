/*
 * Drives a time manager with a hand-moved clock, so that deltas can be compared exactly without
 * waiting. ManualTime::Frame advances the wall time, runs Update and returns the root's delta;
 * that delta then passes down through the groups to their clocks, multiplied by speed factors and
 * stopped by pauses. The first update after construction comes out 20 ms short, which many
 * expected numbers below include. The last test uses the process-wide manager and real time
 * instead.
 */
#include "core/TimeManager.h"

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/Threading.h"

namespace
{

using mw::core::CClock;
using mw::core::CClockGroup;
using mw::core::CTimeManager;

// A time manager over a clock the test moves by hand.
struct ManualTime
{
    // Declared before manager because members are initialised in order: if the manager's
    // constructor calls the lambda, it already finds 5000 here.
    double now = 5000.0;
    // The lambda keeps the address of this object, so a copied ManualTime would still read the
    // original's time.
    CTimeManager manager{[this] { return now; }};

    // Moves wall time on and runs one update; returns the root's delta.
    int32_t Frame(double milliseconds)
    {
        now += milliseconds;
        manager.Update();
        return manager.GetLastDelta();
    }
};

TEST(TimeManager, FirstUpdateIsTwentyMillisecondsShortThenFramesAreExact)
{
    ManualTime time;
    EXPECT_EQ(time.Frame(100), 80);
    EXPECT_EQ(time.manager.GetTime(), 80);
    // The free function reports the frame time of the latest update, counted from the manager's
    // start and not from the wall time of 5000.
    EXPECT_EQ(mw::core::GetFrameTimeStamp(), 80u);
    EXPECT_EQ(time.Frame(16), 16);
    EXPECT_EQ(time.manager.GetTime(), 96);
    EXPECT_EQ(time.manager.GetLastFrameTime(), 96);
}

TEST(TimeManager, NestedRootPausesNeedTwoResumes)
{
    ManualTime time;
    CClock* clock = time.manager.CreateClock();
    time.Frame(50);
    // This is 30: the 50 ms of the first frame less the 20 ms it comes out short.
    const int32_t before = clock->m_Elapsed;

    EXPECT_EQ(time.manager.Pause(true), 1);
    EXPECT_EQ(time.manager.Pause(true), 2);
    EXPECT_EQ(time.Frame(16), 0);
    EXPECT_EQ(time.manager.Pause(false), 1);
    // One of the two pauses is still in force, so the root stands still.
    EXPECT_EQ(time.Frame(16), 0);
    EXPECT_EQ(clock->m_Elapsed, before);
    EXPECT_EQ(clock->m_Delta, 0);

    EXPECT_EQ(time.manager.Pause(false), 0);
    // The 32 ms that passed in the two paused frames are not made up for; only the new 17 ms
    // count.
    EXPECT_EQ(time.Frame(17), 17);
    EXPECT_EQ(clock->m_Elapsed, before + 17);
    // Resuming a running root changes nothing, not even the offset.
    const double offset = time.manager.GetPausedOffset();
    EXPECT_EQ(time.manager.Pause(false), 0);
    EXPECT_EQ(time.manager.GetPausedOffset(), offset);
    EXPECT_EQ(time.Frame(16), 16);
}

TEST(TimeManager, LongPauseDoesNotEnterTheNextDelta)
{
    // The application may or may not keep updating while paused (a
    // screen-mode change does, a minimised window does not).
    for (bool updatesWhilePaused : {false, true})
    {
        SCOPED_TRACE(updatesWhilePaused ? "updates while paused" : "no updates while paused");
        ManualTime time;
        time.Frame(40);
        time.Frame(16);
        // This is 36: 20 from the shortened first frame and 16 from the second.
        const int32_t before = time.manager.GetTime();
        time.manager.Pause(true);
        for (int i = 0; i < 5; ++i)
        {
            time.now += 1000;
            if (updatesWhilePaused)
                time.manager.Update();
        }
        // These 3 ms pass after the last update, so resuming must also leave out time that no
        // update has seen. Altogether 5003 ms are skipped, and the next delta is still 16.
        time.now += 3;
        time.manager.Pause(false);
        EXPECT_EQ(time.Frame(16), 16);
        EXPECT_EQ(time.manager.GetTime(), before + 16);
        EXPECT_EQ(time.Frame(17), 17);
    }
}

TEST(TimeManager, SpeedFactorsMultiplyDownTheTree)
{
    struct Case
    {
        int8_t groupSpeed;
        int8_t clockSpeed;
        int32_t perFrame;
    };
    // The expected value is the 10 ms frame times both factors: 10 x 3 x 2 = 60. A negative factor
    // runs the clock backwards, and two negative ones cancel out: 10 x -2 x -3 = 60.
    const Case cases[] = {
        {3, 2, 60}, {1, 1, 10}, {0, 5, 0}, {2, 0, 0}, {-1, 1, -10}, {-2, -3, 60},
    };
    for (const Case& c : cases)
    {
        // The casts make the factors print as numbers; an int8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << int(c.groupSpeed) << " x " << int(c.clockSpeed));
        ManualTime time;
        // Exactly uses up the 20 ms shortfall, giving a delta of 0, so the two measured frames are
        // 10 ms each.
        time.Frame(20);
        CClockGroup* group = time.manager.CreateGroup("scaled");
        group->SetSpeedFactor(c.groupSpeed);
        CClock* clock = time.manager.CreateClock(group);
        clock->m_SpeedFactor = c.clockSpeed;
        time.Frame(10);
        time.Frame(10);
        EXPECT_EQ(clock->m_Delta, c.perFrame);
        EXPECT_EQ(clock->m_Elapsed, 2 * c.perFrame);
    }
}

TEST(TimeManager, PausedGroupStopsItsChildrenAndClocks)
{
    ManualTime time;
    CClockGroup* parent = time.manager.CreateGroup("parent");
    CClockGroup* child = time.manager.CreateGroup("child", parent);
    CClock* inParent = time.manager.CreateClock(parent);
    CClock* inChild = time.manager.CreateClock(child);
    CClock* inRoot = time.manager.CreateClock();
    EXPECT_EQ(child->GetParent(), parent);
    EXPECT_EQ(parent->GetParent(), time.manager.GetRootGroup());

    parent->Pause(true);
    time.Frame(40);
    time.Frame(16);
    EXPECT_EQ(parent->GetDelta(), 0);
    // A pause is not copied to child groups: the child stands still because it receives its
    // parent's delta of 0.
    EXPECT_FALSE(child->IsPaused());
    EXPECT_EQ(child->GetElapsed(), 0);
    EXPECT_EQ(inParent->m_Elapsed, 0);
    EXPECT_EQ(inChild->m_Elapsed, 0);
    // The root was never paused: 40 - 20 + 16 = 36.
    EXPECT_EQ(inRoot->m_Elapsed, 36);

    parent->Pause(false);
    inChild->Pause(true);
    // After the resume the parent's branch gets just this frame's 16 ms, not the 36 ms it missed.
    time.Frame(16);
    EXPECT_EQ(child->GetElapsed(), 16);
    EXPECT_EQ(inParent->m_Elapsed, 16);
    EXPECT_EQ(inChild->m_Elapsed, 0);
    EXPECT_EQ(inChild->m_Delta, 0);
}

TEST(TimeManager, DayLongRunsKeepExactFrameDeltas)
{
    // Frame times past 2^24 ms (4.7 hours) no longer fit a float exactly;
    // the deltas must stay 16 or 17 ms at 60 frames per second regardless.
    for (double hours : {5.0, 24.0, 72.0, 24.0 * 20})
    {
        SCOPED_TRACE(testing::Message() << hours << " hours");
        ManualTime time;
        // Even the longest case, 480 hours or 1,728,000,000 ms, fits the int32_t delta of this one
        // large frame.
        time.Frame(hours * 3600.0 * 1000.0);
        int64_t total = 0;
        for (int frame = 0; frame < 600; ++frame)
        {
            const int32_t delta = time.Frame(1000.0 / 60.0);
            ASSERT_TRUE(delta == 16 || delta == 17) << "frame " << frame << ": " << delta;
            total += delta;
        }
        // 600 frames of 16.67 ms last 10000 ms. Rounding must not pile up from frame to frame, so
        // the sum may be off by 1 ms at most.
        EXPECT_NEAR(double(total), 10000.0, 1.0);
        // Rebuilds the frame time from the wall time: 5000 is where the clock began, and the
        // offset is what the manager leaves out.
        const double frameTime = time.now - 5000.0 - time.manager.GetPausedOffset();
        EXPECT_EQ(mw::core::GetFrameTimeStamp(), uint32_t(uint64_t(frameTime)));
    }
}

TEST(TimeManager, PauseCountsSaturateInsteadOfWrapping)
{
    ManualTime time;
    CClock* clock = time.manager.CreateClock();
    CClockGroup* group = time.manager.CreateGroup("busy");
    // 300 pauses exceed the limit of 255; a count that wrapped at 256 would end at 44.
    for (int i = 0; i < 300; ++i)
    {
        clock->Pause(true);
        group->Pause(true);
        time.manager.Pause(true);
    }
    EXPECT_EQ(clock->GetPauseCount(), 255);
    EXPECT_EQ(group->GetPauseCount(), 255);
    EXPECT_EQ(time.manager.GetRootGroup()->GetPauseCount(), 255);
    // The 45 pauses beyond the limit are forgotten, so 255 resumes are enough: 254 leave a count
    // of 1, still paused, and the next reaches 0.
    for (int i = 0; i < 254; ++i)
        clock->Pause(false);
    EXPECT_TRUE(clock->IsPaused());
    EXPECT_EQ(clock->Pause(false), 0);
    // One resume too many leaves the count at 0 instead of wrapping to 255.
    EXPECT_EQ(clock->Pause(false), 0);
}

TEST(TimeManager, CloneCopiesTheClockIntoTheGivenOrItsOwnGroup)
{
    ManualTime time;
    CClockGroup* group = time.manager.CreateGroup("a");
    CClockGroup* other = time.manager.CreateGroup("b");
    CClock* clock = time.manager.CreateClock(group);
    EXPECT_EQ(clock->m_Elapsed, 0);
    EXPECT_EQ(clock->m_SpeedFactor, 1);
    time.Frame(30);
    // Changed after the frame, so the clock still holds 10 ms from normal speed while its copies
    // must also take over the new factor and the pause.
    clock->m_SpeedFactor = 3;
    clock->Pause(true);

    CClock* same = clock->Clone();
    CClock* moved = clock->Clone(other);
    for (CClock* copy : {same, moved})
    {
        EXPECT_NE(copy, clock);
        EXPECT_EQ(copy->m_Elapsed, 10);
        EXPECT_EQ(copy->m_Delta, 10);
        EXPECT_EQ(copy->GetPauseCount(), 1);
        EXPECT_EQ(copy->m_SpeedFactor, 3);
    }
    // Without an argument the copy joins the group of its source. The checks below make sure that
    // each group also lists its new clock.
    EXPECT_EQ(same->GetGroup(), group);
    EXPECT_EQ(moved->GetGroup(), other);
    EXPECT_EQ(group->GetClocks().count(same), 1u);
    EXPECT_EQ(other->GetClocks().count(moved), 1u);
}

TEST(TimeManager, DestroyClockIgnoresUnknownPointersAndResetClearsTheHolder)
{
    ManualTime time;
    CClockGroup* group = time.manager.CreateGroup("g");
    CClock* clock = time.manager.CreateClock(group);
    CClock* kept = time.manager.CreateClock(group);
    time.manager.DestroyClock(clock);
    EXPECT_EQ(group->GetClocks().size(), 1u);
    // Destroying it again, or a pointer of another manager, does nothing.
    time.manager.DestroyClock(clock);
    time.manager.DestroyClock(nullptr);
    ManualTime other;
    CClock* foreign = other.manager.CreateClock();
    time.manager.DestroyClock(foreign);
    EXPECT_EQ(other.manager.GetRootGroup()->GetClocks().count(foreign), 1u);

    // ResetClock destroys the clock and also sets the caller's pointer to null, so repeating the
    // call is harmless.
    time.manager.ResetClock(kept);
    EXPECT_EQ(kept, nullptr);
    EXPECT_TRUE(group->GetClocks().empty());
    time.manager.ResetClock(kept);
    EXPECT_EQ(kept, nullptr);
}

TEST(TimeManager, GroupNamesAreCutToTheirCapacityAndTheLatestNameWins)
{
    ManualTime time;
    const std::string longName(40, 'n');
    CClockGroup* cut = time.manager.CreateGroup(longName.c_str());
    EXPECT_EQ(cut->GetName().Length(), 23);
    EXPECT_EQ(std::string(cut->GetName().c_str()), longName.substr(0, 23));
    // The full 40-character name still finds the group stored under 23 characters, so a lookup
    // must apply the same cut.
    EXPECT_EQ(time.manager.FindGroup(longName.c_str()), cut);

    CClockGroup* first = time.manager.CreateGroup("AudioManager");
    CClockGroup* second = time.manager.CreateGroup("AudioManager");
    // The second group takes over the name, while the first stays a separate group that this name
    // no longer finds.
    EXPECT_EQ(time.manager.FindGroup("AudioManager"), second);
    EXPECT_NE(first, second);
    // Unnamed groups exist in the tree but not in the name map.
    CClockGroup* unnamed = time.manager.CreateGroup("");
    EXPECT_EQ(time.manager.GetRootGroup()->GetChildren().count(unnamed), 1u);
    EXPECT_EQ(time.manager.FindGroup(""), nullptr);
    EXPECT_EQ(time.manager.FindGroup("missing"), nullptr);
}

TEST(TimeManager, ProcessWideManagerServesTheFreeClockFunctions)
{
    CClock* clock = mw::core::CreateClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->GetGroup(), CTimeManager::GetInstance().GetRootGroup());
    mw::core::ResetClock(clock);
    EXPECT_EQ(clock, nullptr);
    const double first = mw::core::GetMilliseconds();
    mw::core::Sleep(5);
    // The bound leaves 1 ms for timer granularity. There is no upper bound, since a sleeping
    // thread may wake late.
    EXPECT_GE(mw::core::GetMilliseconds() - first, 4.0);
}

} // namespace
