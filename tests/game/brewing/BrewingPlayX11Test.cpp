// The potion of rust brewed in the real program under Xvfb and used in
// Level2, as a player does it with the mouse: its four ingredients taken in
// the loft and the workroom, the rusted box looked at (which adds the
// recipe), the brewing room entered through the pot, each station given its
// ingredient and its arrow traced with the pointer (button down, a path
// through the arrow's zones, button up), the bellows worked, the cauldron
// stirred, the flask corked, and the potion poured on the rusted box.
// Aimed by the program's log only; the screenshots (brewing-play-*.png)
// stay beside the test. Skipped without an X display, xdotool and xwd.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/brewing/BrewingPlayerX11.h"
#include "tests/game/minigames/Level2RunX11.h"

namespace game::test
{
namespace
{

TEST(BrewingPlayX11, ThePotionOfRustIsBrewedByGesturesAndOpensTheRustedBox)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    CLevel2Run demo("Bea");
    ASSERT_TRUE(demo.Ready()) << demo.Failure();
    CGameRun& run = demo.Run();
    const CPlayer player(run);
    const CBrewer brewer(run);

    // The pot as Level1's letter leaves it (the level was skipped).
    for (int i = 0; i < 5 && run.Count("pot button unlocked") == 0; ++i)
    {
        run.Do("windowfocus --sync %w key ctrl+u");
        run.Await("pot button unlocked", std::chrono::seconds(3));
    }
    ASSERT_TRUE(run.Await("pot button unlocked")) << run.Log();
    for (const char* item : {"sour_apple", "raven_feather"})
        ASSERT_TRUE(player.Take(item)) << item << "\n" << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object workroom_door", "top scene s_mill_workroom\n")) << run.Log();
    ASSERT_EQ(brewer.BrewPotionOfRust(player, "brewing-play"), "") << run.Log();
    // The open box stays open: the workroom, left and entered again, lists it.
    ASSERT_TRUE(run.ClickUntil("scene object loft_stairs", "top scene s_mill_loft\n")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object workroom_door", "top scene s_mill_workroom\n")) << run.Log();
    EXPECT_TRUE(run.Await("scene object rusty_box_open ")) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
