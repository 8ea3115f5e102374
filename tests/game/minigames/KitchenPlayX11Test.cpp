// The kitchen tiles played in the real program: from Level2's loft into the
// workroom, a click on its stove opens the tiles' close-up, and each tile is
// swapped into the place the studs want (aimed by the "minigame part
// place_N" lines, each slide awaited in the log) until every stud is lit and
// the stove is won. The PNG dumps stay beside the test (kitchen-*.png). Runs
// where an X display is set and xdotool and xwd are installed; skipped
// elsewhere.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/game/minigames/Level2X11Fixture.h"

namespace game::test
{
namespace
{

// For each place, the tile the demo's studs want there (tile n starts on place n).
constexpr std::array<int, 8> kWanted{5, 2, 7, 0, 3, 6, 1, 4};

std::string Place(int place) { return "minigame part place_" + std::to_string(place + 1); }

using KitchenPlayX11 = Level2X11Test;

TEST_F(KitchenPlayX11, TheTilesAreSwappedUntilEveryStudIsLit)
{
    CGameRun& run = Run();
    ASSERT_TRUE(run.Await("scene object workroom_door ")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object workroom_door", "top scene s_mill_workroom")) << run.Log();
    ASSERT_TRUE(run.Await("scene object stove ")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object stove", "top scene ms_kitchen")) << run.Log();
    ASSERT_TRUE(run.Await(Place(7) + " ")) << run.Log();
    run.Shoot("kitchen-start.png");

    std::array<int, 8> tileIn{0, 1, 2, 3, 4, 5, 6, 7};
    int swaps = 0;
    for (int place = 0; place < 8; ++place)
    {
        if (tileIn[size_t(place)] == kWanted[size_t(place)])
            continue;
        int from = 0;
        while (tileIn[size_t(from)] != kWanted[size_t(place)])
            ++from;
        const std::string swapped = "kitchen tiles swap " + std::to_string(from) + " " + std::to_string(place);
        const int selected = run.Count("kitchen tiles swap ");
        ASSERT_TRUE(run.Click(run.BoxOf(Place(from)))) << run.Log();
        ASSERT_TRUE(run.ClickUntil(Place(place), swapped, 1, std::chrono::seconds(5))) << run.Log();
        EXPECT_EQ(run.Count("kitchen tiles swap "), selected + 1) << run.Log();
        std::swap(tileIn[size_t(from)], tileIn[size_t(place)]);
        ++swaps;
        ASSERT_TRUE(run.AwaitMore("kitchen tiles slide ended", swaps - 1, std::chrono::seconds(5))) << run.Log();
        if (swaps == 2)
            run.Shoot("kitchen-mid.png");
    }
    const int workroom = run.Count("top scene s_mill_workroom");
    ASSERT_TRUE(run.Await("minigame won kitchen_game kitchen_tiles")) << run.Log();
    run.Shoot("kitchen-won.png");
    EXPECT_EQ(run.Count("minigame won kitchen_game"), 1) << run.Log();
    // The reward closes the close-up: back in the workroom.
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_workroom", workroom, std::chrono::seconds(10))) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
