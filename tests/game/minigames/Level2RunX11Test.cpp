// The way into Level2 that the puzzles' real-window tests take, and Level2
// played to its end. The real program runs on the demo with the developer
// keys on: a new player, Play, and Ctrl+L from the yard into the loft, which
// is then shown. From there the corner door leads into the workroom and its
// stair back up, the trapdoor down into the cellar and its
// ladder back up, the cellar's water gate out to the pond and its steps
// back in; the miller's chest opens its star lock, Ctrl+S (the
// developer's skip) wins it, the loft's closing line is said, the level ends
// and with it the game: the end-of-game menu comes up, and a click on it
// leads back to the main menu. The PNG dumps stay beside the test
// (level2-*.png). Runs where an X display is set and xdotool and xwd are
// installed; skipped elsewhere.

#include <gtest/gtest.h>

#include "tests/game/minigames/Level2X11Fixture.h"

namespace game::test
{
namespace
{

using Level2RunX11 = Level2X11Test;

TEST_F(Level2RunX11, Ctrl_L_LeadsFromTheYardIntoTheLoft)
{
    CGameRun& run = Run();
    EXPECT_EQ(run.Count("level started Level2 scene s_mill_loft"), 1) << run.Log();
    EXPECT_EQ(run.Count("game ended"), 0) << run.Log();
    EXPECT_TRUE(run.Await("game saved Level2 scene s_mill_loft")) << run.Log();
    const Screenshot loft = run.Shoot("level2-loft.png");
    EXPECT_GT(loft.width, 0u);
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

TEST_F(Level2RunX11, TheLoftsCornerDoorLeadsIntoTheWorkroomAndItsStairBackUp)
{
    CGameRun& run = Run();
    ASSERT_TRUE(run.Await("scene object workroom_door ")) << run.Log();
    run.Shoot("level2-loft-workroom-door.png");
    ASSERT_TRUE(run.ClickUntil("scene object workroom_door", "top scene s_mill_workroom")) << run.Log();
    ASSERT_TRUE(run.Await("scene object loft_stairs ")) << run.Log();
    run.Shoot("level2-workroom.png");
    ASSERT_TRUE(run.ClickUntil("scene object loft_stairs", "top scene s_mill_loft")) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

TEST_F(Level2RunX11, TheCellarsWaterGateLeadsToThePondAndItsStepsBackIn)
{
    CGameRun& run = Run();
    ASSERT_TRUE(run.ClickUntil("scene object trapdoor", "top scene s_mill_cellar")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object water_gate", "top scene s_mill_pond")) << run.Log();
    ASSERT_TRUE(run.Await("scene object to_cellar ")) << run.Log();
    run.Shoot("level2-pond.png");
    ASSERT_TRUE(run.ClickUntil("scene object to_cellar", "top scene s_mill_cellar")) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

TEST_F(Level2RunX11, TheLevelIsPlayedToItsEndThroughTheCellarAndTheStarChest)
{
    CGameRun& run = Run();
    // Down through the trapdoor and up the cellar's ladder again.
    ASSERT_TRUE(run.ClickUntil("scene object trapdoor", "top scene s_mill_cellar")) << run.Log();
    run.Shoot("level2-cellar.png");
    ASSERT_TRUE(run.ClickUntil("scene object ladder", "top scene s_mill_loft")) << run.Log();

    // The chest's star lock, won by the developer's skip.
    ASSERT_TRUE(run.ClickUntil("scene object star_chest", "top scene ms_star_chest")) << run.Log();
    ASSERT_TRUE(run.Await("minigame part ")) << run.Log();
    run.Shoot("level2-star-chest.png");
    EXPECT_EQ(run.Count("game ended"), 0) << run.Log();
    for (int i = 0; i < 5 && run.Count("game ended Level2") == 0; ++i)
    {
        run.Do("windowfocus --sync %w key ctrl+s");
        run.Await("game ended Level2", std::chrono::seconds(6));
    }
    ASSERT_TRUE(run.Await("game ended Level2")) << run.Log();
    EXPECT_EQ(run.Count("level started"), 2) << run.Log();
    run.Shoot("level2-end.png");

    // The end-of-game menu leads back to the main menu.
    ASSERT_TRUE(CPlayer(run).LeaveEndOfGame()) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
