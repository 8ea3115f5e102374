// The sliding parts played in the real program: from Level2's loft into the
// workroom, a click on the wall cabinet opens the board, and the balls are
// rolled back to their rows by clicks on the places' logged parts ("minigame
// part bed_place_NN"), each roll awaited in the log, until the cabinet is
// won. The PNG dumps stay beside the test (bedroom-*.png). Runs where an X
// display is set and xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/game/minigames/Level2X11Fixture.h"

namespace game::test
{
namespace
{

using BedroomPlayX11 = Level2X11Test;

std::string Place(int place)
{
    return "minigame part bed_place_" + std::string(place < 9 ? "0" : "") + std::to_string(place + 1);
}

// The nine moves back from the demo's start to the solved board.
const std::pair<int, int> kSolution[] = {{3, 2}, {5, 3}, {6, 7}, {10, 6}, {7, 4}, {8, 7}, {11, 8}, {1, 0}, {4, 1}};

TEST_F(BedroomPlayX11, TheBallsAreRolledIntoTheirRowsAndTheCabinetIsWon)
{
    CGameRun& run = Run();
    ASSERT_TRUE(run.Await("scene object workroom_door ")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object workroom_door", "top scene s_mill_workroom")) << run.Log();
    ASSERT_TRUE(run.Await("scene object cabinet ")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object cabinet", "top scene ms_bed")) << run.Log();
    ASSERT_TRUE(run.Await(Place(15) + " ")) << run.Log();
    run.Shoot("bedroom-start.png");
    int rolls = 0;
    for (const auto& [from, to] : kSolution)
    {
        const std::string rolled = "bedroom roll " + std::to_string(from) + " to " + std::to_string(to);
        ASSERT_TRUE(run.Click(run.BoxOf(Place(from)))) << run.Log();
        ASSERT_TRUE(run.ClickUntil(Place(to), rolled, 1, std::chrono::seconds(5))) << run.Log();
        if (rolls == 3)
            run.Shoot("bedroom-rolling.png");
        ++rolls;
        ASSERT_TRUE(run.AwaitMore("bedroom roll ended", rolls - 1, std::chrono::seconds(5))) << run.Log();
    }
    ASSERT_TRUE(run.Await("minigame won bedroom_game bed_balls")) << run.Log();
    EXPECT_EQ(run.Count("minigame won bedroom_game"), 1) << run.Log();
    run.Shoot("bedroom-won.png");
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
