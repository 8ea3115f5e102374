// A screen lock reported on D-Bus stops the application's clocks and sounds
// until the screen unlocks, through private buses that stand in for the
// desktop's and the application's real message loop.

#include <chrono>
#include <functional>
#include <thread>

#include "core/Clock.h"
#include "sound/Sound.h"
#include "tests/app/AppFixture.h"
#include "tests/support/PrivateBus.h"

namespace mw::test
{
namespace
{

using Clock = std::chrono::steady_clock;

class ScreenLock : public CAppFixture
{
protected:
    // Runs the application's loop until the condition holds (false when the
    // time ran out first).
    bool RunUntil(const std::function<bool()>& condition, const std::function<void()>& each = nullptr)
    {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end)
        {
            if (each)
                each();
            RunPasses({});
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    CDesktopBuses m_Buses;
};

TEST_F(ScreenLock, LockingTheScreenStopsClocksAndSoundsUntilItUnlocks)
{
    ASSERT_EQ(m_Buses.Error(), "");
    CTestApplication& app = Start();
    const int handle = PlayDemoMusic();
    ASSERT_NE(handle, 0);
    sound::CAudioManager& audio = sound::CAudioManager::GetInstance();
    auto pauses = [&] { return audio.FindSound(handle)->GetPauseCount(); };
    core::CClock* clock = core::CTimeManager::GetInstance().CreateClock();
    auto running = [&] { return app.IsRunning(); };
    auto stopped = [&] { return !app.IsRunning(); };

    // The watch subscribes in the background: the login manager locks until it is heard.
    ASSERT_TRUE(RunUntil(stopped, [&] { m_Buses.LockSession(true); }));
    EXPECT_TRUE(app.IsActive()) << "a lock is not a deactivation";
    EXPECT_TRUE(ClocksPaused());
    EXPECT_EQ(pauses(), 1);
    const int32_t elapsed = clock->m_Elapsed;
    const int updates = app.updates;
    RunPasses({});
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    RunPasses({});
    EXPECT_EQ(clock->m_Elapsed, elapsed) << "no time passes while locked";
    EXPECT_GT(app.updates, updates) << "frames go on";

    ASSERT_TRUE(m_Buses.LockSession(false));
    ASSERT_TRUE(RunUntil(running));
    EXPECT_FALSE(ClocksPaused());
    EXPECT_EQ(pauses(), 0);

    // The screen saver's lock, ended by the other screen saver interface.
    ASSERT_TRUE(m_Buses.SaverActive(false, true));
    ASSERT_TRUE(RunUntil(stopped));
    EXPECT_TRUE(ClocksPaused());
    EXPECT_EQ(pauses(), 1);
    ASSERT_TRUE(m_Buses.SaverActive(true, false));
    ASSERT_TRUE(RunUntil(running));
    EXPECT_FALSE(ClocksPaused());
    EXPECT_EQ(pauses(), 0);
    EXPECT_EQ(app.activeChanges, (std::vector<bool>{false, true, false, true}));
    core::CTimeManager::GetInstance().DestroyClock(clock);
}

} // namespace
} // namespace mw::test
