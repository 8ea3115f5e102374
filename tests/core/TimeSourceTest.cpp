/*
 * Checks two ways of measuring time, the system timers and a calibrated cycle counter, by
 * comparing the difference between two readings with a known sleep.
 */
#include "core/TimeSource.h"

#include <gtest/gtest.h>

#include "core/Threading.h"

namespace
{

using mw::core::CTimeSource;

TEST(TimeSource, SystemTimersAdvanceWithWallTime)
{
    CTimeSource source;
    source.Init();
    const double first = source.GetMillisecondsSinceStart();
    mw::core::Sleep(40);
    const double later = source.GetMillisecondsSinceStart();
    EXPECT_GE(later - first, 39.0);
    // The upper bound is loose because a sleeping thread may wake late on a busy machine.
    EXPECT_LT(later - first, 1000.0);
}

TEST(TimeSource, CalibratedCycleCounterMeasuresMilliseconds)
{
    // Used where a 1 ms timer period cannot be had; calibrated over one second.
    CTimeSource source;
    source.Calibrate();
    ASSERT_GT(source.GetCyclesPerMicrosecond(), 0.0);
    const double first = source.ReadRdtsc();
    mw::core::Sleep(100);
    const double elapsed = source.ReadRdtsc() - first;
    EXPECT_GT(elapsed, 90.0);
    EXPECT_LT(elapsed, 400.0);
}

} // namespace
