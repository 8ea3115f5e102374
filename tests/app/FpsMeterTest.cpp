#include "app/FpsMeter.h"

#include <gtest/gtest.h>

#include "core/TimeManager.h"

namespace
{

using mw::core::CFpsMeter;
using mw::core::CTimeManager;

struct ManualFrames
{
    double now = 5000.0;
    CTimeManager time{[this] { return now; }};
    CFpsMeter meter{&time};

    // The first update is 20 ms short: start from frame time 0.
    ManualFrames()
    {
        time.Update();
        now += 20.0;
        time.Update();
    }

    // `count` frames `step` ms apart, each ticking the meter.
    void Run(int count, double step)
    {
        for (int i = 0; i < count; ++i)
        {
            now += step;
            time.Update();
            meter.Tick();
        }
    }
};

TEST(FpsMeter, RatesPerSecondOfFrameTimeNewestFirstAndOnlyAboveTwo)
{
    ManualFrames frames;
    EXPECT_EQ(frames.meter.GetLastMeasurementTime(), -1000);
    frames.Run(1, 10.0);
    const int32_t start = frames.meter.GetLastMeasurementTime();
    EXPECT_EQ(start, 10);

    // 100 more frames 10 ms apart: 101 frames counted over 1000 ms.
    frames.Run(99, 10.0);
    EXPECT_EQ(frames.meter.GetRate(), 0);
    frames.Run(1, 10.0);
    EXPECT_EQ(frames.meter.GetRate(), 101);
    EXPECT_EQ(frames.meter.GetLastMeasurementTime(), start + 1000);
    EXPECT_EQ(frames.meter.GetFrames(), 0);

    // 40 frames 25 ms apart.
    frames.Run(40, 25.0);
    EXPECT_EQ(frames.meter.GetRate(), 40);

    // Three frames over 1200 ms make 2 per second: measured, not recorded.
    frames.Run(3, 400.0);
    EXPECT_EQ(frames.meter.GetRate(), 2);

    // Elapsed frame time beyond a second counts whole: 7 frames over 1400 ms.
    frames.Run(7, 200.0);
    EXPECT_EQ(frames.meter.GetRate(), 5);

    const auto& history = frames.meter.GetHistory();
    EXPECT_EQ(history[0], 5);
    EXPECT_EQ(history[1], 40);
    EXPECT_EQ(history[2], 101);
    for (size_t i = 3; i < history.size(); ++i)
        EXPECT_EQ(history[i], 0);
}

TEST(FpsMeter, HistoryKeepsTheLatestSixtyRates)
{
    const int kRates[] = {10, 20, 25, 40, 50};
    ManualFrames frames;
    frames.Run(1, 10.0);
    // 61 seconds; the first one also counts the starting frame and drops out.
    for (int second = 0; second <= 60; ++second)
        frames.Run(kRates[second % 5], 1000.0 / kRates[second % 5]);
    const auto& history = frames.meter.GetHistory();
    for (int i = 0; i < CFpsMeter::kHistorySize; ++i)
        EXPECT_EQ(history[i], kRates[(60 - i) % 5]) << i;
}

} // namespace
