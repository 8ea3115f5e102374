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

// A station in its close-up: opened from the room, given its ingredient,
// its arrows traced one after the other, and the room brought back.
struct SCloseUp
{
    const char* station;
    const char* ingredient;
    std::vector<const char*> arrows;
};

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
    for (const char* item : {"iron_nail", "tallow_stub"})
        ASSERT_TRUE(player.Take(item)) << item << "\n" << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object rusty_box", "recipe unlocked potion_of_rust")) << run.Log();

    ASSERT_TRUE(brewer.EnterRoom()) << run.Log();
    ASSERT_TRUE(run.Await("progress station grate active")) << run.Log();
    run.Shoot("brewing-play-room.png");

    const SCloseUp closeUps[] = {
        {"grate", "s_mill_workroom/iron_nail", {"grate"}},
        {"distill", "s_mill_loft/sour_apple", {"pour"}},
        {"cut", "s_mill_loft/raven_feather", {"slice"}},
    };
    for (const SCloseUp& c : closeUps)
    {
        SCOPED_TRACE(c.station);
        const std::string station = c.station;
        ASSERT_TRUE(brewer.Open("to_" + station, std::string(CBrewer::kRoom) + "_" + station)) << run.Log();
        run.Shoot("brewing-play-" + station + "-open.png");
        ASSERT_TRUE(brewer.GiveIngredient(station, c.ingredient, station + "_area")) << run.Log();
        for (size_t i = 0; i < c.arrows.size(); ++i)
        {
            const std::string arrow = station + "/" + c.arrows[i];
            ASSERT_TRUE(run.Await("gesture arrow " + arrow + " ")) << run.Log();
            const bool last = i + 1 == c.arrows.size();
            ASSERT_TRUE(brewer.TraceArrow(arrow, last ? "progress station " + station + " completed"
                                                      : "gesture arrow " + station + "/" + c.arrows[i + 1] + " "))
                << run.Log();
        }
        run.Shoot("brewing-play-" + station + ".png");
        ASSERT_TRUE(brewer.BackToRoom()) << run.Log();
    }

    // The crucible on the hearth melts the tallow by itself; the bellows light the fire.
    ASSERT_TRUE(brewer.GiveIngredient("melt", "s_mill_workroom/tallow_stub", "melt_area")) << run.Log();
    ASSERT_TRUE(run.Await("progress station melt completed", std::chrono::seconds(20))) << run.Log();
    ASSERT_TRUE(brewer.ClickUntil("bellows_area", "progress station blow completed")) << run.Log();
    run.Shoot("brewing-play-fire.png");

    // The cauldron begins its stirring by itself; its arrow is a round path.
    ASSERT_TRUE(brewer.Open("to_stir", std::string(CBrewer::kRoom) + "_stir")) << run.Log();
    ASSERT_TRUE(run.Await("gesture arrow stir/stir ")) << run.Log();
    run.Shoot("brewing-play-stir-arrow.png");
    ASSERT_TRUE(brewer.TraceArrow("stir/stir", "progress station stir completed")) << run.Log();
    ASSERT_TRUE(brewer.BackToRoom()) << run.Log();

    ASSERT_TRUE(brewer.Open("to_potion_stand", std::string(CBrewer::kRoom) + "_potion_stand")) << run.Log();
    ASSERT_TRUE(brewer.ClickUntil("flask_rust", "layout brewed_potion_panel ok_button")) << run.Log();
    run.Shoot("brewing-play-brewed.png");
    ASSERT_TRUE(brewer.ConfirmPotion("s_mill_workroom")) << run.Log();

    // Back in the workroom, the potion eats the padlock away.
    ASSERT_TRUE(player.Use("s_mill_workroom/potion_of_rust", "rusty_box",
                           "scene took a click with s_mill_workroom/potion_of_rust"))
        << run.Log();
    run.Shoot("brewing-play-box-open.png");
    // The open box stays open: the workroom, left and entered again, lists it.
    ASSERT_TRUE(run.ClickUntil("scene object loft_stairs", "top scene s_mill_loft\n")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object workroom_door", "top scene s_mill_workroom\n")) << run.Log();
    EXPECT_TRUE(run.Await("scene object rusty_box_open ")) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
