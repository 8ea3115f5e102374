// The old chest's ring lock played in the real program: from Level2's loft
// into the workroom, a click on the old chest opens its lock, the dealt
// tiles are read from the log ("witch lock tiles ...") and each is swapped
// home by clicks on the slots' logged parts, every swap awaited in the log,
// until the lock opens. The PNG dumps stay beside the test (witch-lock-*.png).
// Runs where an X display is set and xdotool and xwd are installed; skipped
// elsewhere.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/game/minigames/Level2X11Fixture.h"

namespace game::test
{
namespace
{

using WitchChestPlayX11 = Level2X11Test;

std::string Slot(int slot) { return "minigame part slot_" + std::to_string(slot + 1); }

TEST_F(WitchChestPlayX11, TheTilesAreSwappedHomeAndTheLockOpens)
{
    CGameRun& run = Run();
    ASSERT_TRUE(run.Await("scene object workroom_door ")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object workroom_door", "top scene s_mill_workroom")) << run.Log();
    ASSERT_TRUE(run.Await("scene object old_chest ")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object old_chest", "top scene ms_chest_lock")) << run.Log();
    ASSERT_TRUE(run.Await(Slot(5) + " ")) << run.Log();
    ASSERT_TRUE(run.Await("witch lock tiles ")) << run.Log();
    const std::string log = run.Log();
    std::array<int, 6> tiles{};
    const size_t at = log.rfind("witch lock tiles ");
    ASSERT_EQ(std::sscanf(log.c_str() + at, "witch lock tiles %d %d %d %d %d %d", &tiles[0], &tiles[1], &tiles[2],
                          &tiles[3], &tiles[4], &tiles[5]),
              6)
        << log;
    run.Shoot("witch-lock-start.png");

    int swaps = 0;
    for (int slot = 0; slot < 6; ++slot)
    {
        if (tiles[size_t(slot)] == slot)
            continue;
        int from = 0;
        while (tiles[size_t(from)] != slot)
            ++from;
        ASSERT_TRUE(run.Click(run.BoxOf(Slot(from)))) << run.Log();
        ASSERT_TRUE(run.Click(run.BoxOf(Slot(slot)))) << run.Log();
        if (swaps == 0)
            run.Shoot("witch-lock-swapping.png");
        const std::string ended = "witch lock swap " + std::to_string(from) + " " + std::to_string(slot) + " ended";
        ASSERT_TRUE(run.Await(ended, std::chrono::seconds(5))) << run.Log();
        std::swap(tiles[size_t(from)], tiles[size_t(slot)]);
        ++swaps;
    }
    ASSERT_TRUE(run.Await("minigame won witch_lock chest_lock")) << run.Log();
    EXPECT_EQ(run.Count("minigame won witch_lock"), 1) << run.Log();
    run.Shoot("witch-lock-won.png");
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
