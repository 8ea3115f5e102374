/*
 * Times a frame pacer against the steady clock. The tests cover the period derived from a frame
 * rate, the pace at which Wait returns, the ticks missed during a slow frame, and a prompt return
 * when nothing is being paced. A test sets a rate, which starts the ticking, and then measures how
 * long calls to Wait take.
 */
#include "core/FramePacer.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/TextHelpers.h"
#include "core/Threading.h"
#include "tests/support/TempDir.h"

namespace
{

using mw::core::CFramePacer;
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(FramePacer, PeriodIsWholeMillisecondsPerFrameAndAtLeastOne)
{
    struct Case
    {
        uint32_t fps;
        uint32_t period;
    };
    // The period is 1000 / fps rounded down: 1000 / 7 gives 142. For 1001 fps the division gives
    // 0, which is raised to 1 because a period of 0 means stopped.
    const Case cases[] = {{60, 16}, {30, 33}, {7, 142}, {1000, 1}, {1001, 1}, {100000, 1}, {0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fps);
        CFramePacer pacer;
        pacer.SetFrameRate(c.fps);
        EXPECT_EQ(pacer.GetPeriod(), c.period);
        EXPECT_EQ(pacer.IsRunning(), c.period != 0);
        pacer.Stop();
        EXPECT_EQ(pacer.GetPeriod(), 0u);
        EXPECT_FALSE(pacer.IsRunning());
    }
}

TEST(FramePacer, TicksAtAboutTheFrameRateAndPicksUpANewRate)
{
    CFramePacer pacer;
    pacer.SetFrameRate(60);
    // Lines the start time up with a tick, so the timed waits cover whole periods.
    pacer.Wait();
    Clock::time_point start = Clock::now();
    for (int i = 0; i < 30; ++i)
        pacer.Wait();
    const double at60 = MillisecondsSince(start) / 30;
    EXPECT_GE(at60, 15.0);
    EXPECT_LE(at60, 30.0);

    pacer.SetFrameRate(20);
    EXPECT_EQ(pacer.GetPeriod(), 50u);
    // Two waits go untimed, so a tick left pending from the 16 ms period cannot shorten the
    // average.
    pacer.Wait();
    pacer.Wait();
    start = Clock::now();
    for (int i = 0; i < 4; ++i)
        pacer.Wait();
    const double at20 = MillisecondsSince(start) / 4;
    EXPECT_GE(at20, 45.0);
    EXPECT_LE(at20, 80.0);
}

TEST(FramePacer, SlowFrameStartsAtOnceButMissedTicksAreNotMadeUp)
{
    CFramePacer pacer;
    pacer.SetFrameRate(60);
    pacer.Wait();
    mw::core::Sleep(120);
    // About seven ticks were missed; only one of them is pending.
    Clock::time_point start = Clock::now();
    pacer.Wait();
    EXPECT_LT(MillisecondsSince(start), 8.0);
    start = Clock::now();
    pacer.Wait();
    pacer.Wait();
    // The first wait may end early if a tick is near, but the second needs a full 16 ms period.
    // Queued ticks would let both return at once.
    EXPECT_GE(MillisecondsSince(start), 12.0);
}

TEST(FramePacer, StoppedPacerNeverBlocks)
{
    CFramePacer never;
    Clock::time_point start = Clock::now();
    never.Wait();
    CFramePacer stopped;
    stopped.SetFrameRate(60);
    // Rate 0 stops a running pacer. Two waits follow, since a single leftover tick could explain
    // one prompt return but not both.
    stopped.SetFrameRate(0);
    stopped.Wait();
    stopped.Wait();
    EXPECT_LT(MillisecondsSince(start), 100.0);
}

// A system that refuses to start the pacer's thread.
class RefusedPacer : public CFramePacer
{
protected:
    // After this failure the period must go back to 0, or Wait would block for a tick that no
    // thread sends.
    HANDLE StartThread() override { return nullptr; }
};

TEST(FramePacer, ThreadThatCannotStartLeavesWaitReturningAndIsLogged)
{
    mw::test::CTempDir dir;
    const auto path = dir.Path() / "log.mwlog";
    mw::core::CLog::GetInstance().Open(mw::core::Utf8ToWide(path.string()));

    RefusedPacer pacer;
    pacer.SetFrameRate(60);
    EXPECT_FALSE(pacer.IsRunning());
    EXPECT_EQ(pacer.GetPeriod(), 0u);
    const Clock::time_point start = Clock::now();
    pacer.Wait();
    EXPECT_LT(MillisecondsSince(start), 100.0);
    // No Flush is needed before reading, because level 3 lines reach the disk at once.
    EXPECT_NE(mw::test::ReadFileBytes(path).find("[core][3]: Frame pacer could not start its thread"),
              std::string::npos);
}

} // namespace
