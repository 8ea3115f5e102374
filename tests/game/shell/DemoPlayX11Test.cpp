// The whole demo played in the real program, in a real X window, with
// xdotool, as a player meets it: the splash clicked away, a new player made
// in the main menu, the difficulty chosen; Level1 from the yard to the
// lantern lit in the mill, its cut scene skipped and answered; Level2 from
// the loft through its rooms (the cellar, the pond, the gear room and back,
// the workroom, where the potion of rust is brewed by gestures in the
// brewing room and opens the rusted box) to the miller's star chest, lit by
// hand, which ends the game; the end-of-game screens left for the main
// menu, where the finished game has left no saved game behind. Every click
// is aimed by what the program logs, every step awaited in the log. PNG
// dumps of the window stay beside the test (demo-play-*.png). Runs where an
// X display is set and xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/brewing/BrewingPlayerX11.h"
#include "tests/game/shell/GamePlayerX11.h"
#include "tests/game/shell/GameRunX11.h"
#include "tests/game/shell/GameX11Fixture.h"
#include "tests/game/shell/Level1PathX11.h"
#include "tests/game/shell/Level2PathX11.h"

namespace game::test
{
namespace
{

using DemoPlayX11 = GameX11Test;

TEST_F(DemoPlayX11, TheDemoIsPlayedFromTheMainMenuToTheEndOfTheGameAndBack)
{
    CGameRun& run = Run();
    const mw::test::CProgramFolders& folders = Folders();
    const CPlayer player(run);

    // The splash, "play" in the main menu, a new player and the difficulty:
    // Level1 starts in the yard.
    ASSERT_TRUE(player.PlayAsNewPlayer("Ada")) << run.Log();
    const std::string uid = run.StartedGameUid();
    ASSERT_FALSE(uid.empty()) << run.Log();
    const std::filesystem::path saves = folders.DataFolder() / "saves";
    const std::filesystem::path save = saves / (uid + ".save");
    run.Shoot("demo-play-yard.png");

    // Level1: the key, the oil can, the crowbar from the toolbox, the boards
    // off the door; in the mill the matches, the bedroom's letter that
    // brings the pot; the lantern filled and lit.
    const CLevel1Path level1(run);
    ASSERT_TRUE(player.Take("key")) << run.Log();
    ASSERT_EQ(level1.OilCan(), "") << run.Log();
    ASSERT_EQ(level1.Crowbar(), "") << run.Log();
    ASSERT_EQ(level1.IntoTheMill(), "") << run.Log();
    ASSERT_EQ(level1.Matches(), "") << run.Log();
    ASSERT_EQ(level1.UpToTheBedroom(), "") << run.Log();
    ASSERT_EQ(level1.LetterAndPortrait(), "") << run.Log();
    run.Shoot("demo-play-bedroom.png");
    ASSERT_EQ(level1.DownFromTheBedroom(), "") << run.Log();
    ASSERT_EQ(level1.OpenTheNiche(), "") << run.Log();
    ASSERT_EQ(level1.FillTheLantern(), "") << run.Log();
    // The lantern's cut scene, answered with its second choice; Level2
    // starts in the loft and the game is saved there.
    ASSERT_EQ(level1.LightTheLantern(1), "") << run.Log();
    ASSERT_TRUE(run.Await("game saved Level2 scene s_mill_loft")) << run.Log();
    EXPECT_TRUE(std::filesystem::exists(save)) << uid << ":" << FilesIn(saves);
    run.Shoot("demo-play-loft.png");

    // Level2: the loft's sour apple and raven feather taken; down through
    // the trapdoor into the cellar, through its water gate out to the mill
    // pond and through the pond's plank door into the gear room; back down
    // the steps to the pond, the cellar and up the ladder; through the
    // loft's corner door into the workroom, where the potion of rust is
    // brewed by gestures and opens the rusted box; up its stair.
    for (const char* item : {"sour_apple", "raven_feather"})
        ASSERT_TRUE(player.Take(item)) << item << "\n" << run.Log();
    const CLevel2Path level2(run, "demo-play-star-chest");
    ASSERT_EQ(level2.Go("trapdoor", "s_mill_cellar"), "") << run.Log();
    run.Shoot("demo-play-cellar.png");
    ASSERT_EQ(level2.Go("water_gate", "s_mill_pond"), "") << run.Log();
    run.Shoot("demo-play-pond.png");
    ASSERT_EQ(level2.Go("gear_door", "s_mill_gears"), "") << run.Log();
    run.Shoot("demo-play-gears.png");
    ASSERT_EQ(level2.Go("to_pond", "s_mill_pond"), "") << run.Log();
    ASSERT_EQ(level2.Go("to_cellar", "s_mill_cellar"), "") << run.Log();
    ASSERT_EQ(level2.Go("ladder", "s_mill_loft"), "") << run.Log();
    ASSERT_EQ(level2.Go("workroom_door", "s_mill_workroom"), "") << run.Log();
    run.Shoot("demo-play-workroom.png");
    ASSERT_EQ(CBrewer(run).BrewPotionOfRust(player, "demo-play-brewing"), "") << run.Log();
    ASSERT_EQ(level2.Go("loft_stairs", "s_mill_loft"), "") << run.Log();

    // The star chest, lit by hand, ends the level and the game.
    ASSERT_EQ(level2.OpenTheStarChest(), "") << run.Log();
    ASSERT_EQ(level2.LightTheMillersSign(), "") << run.Log();
    run.Shoot("demo-play-star-chest-won.png");
    ASSERT_EQ(level2.EndOfTheGame(), "") << run.Log();
    EXPECT_EQ(run.Count("level started"), 2) << run.Log();
    run.Shoot("demo-play-end-of-game.png");

    // The end-of-game screens lead back to the main menu; the finished game
    // is no longer there to go on with.
    ASSERT_TRUE(player.LeaveEndOfGame()) << run.Log();
    run.Shoot("demo-play-main-menu.png");
    EXPECT_FALSE(std::filesystem::exists(save)) << "the finished game is still saved:" << FilesIn(saves);
    EXPECT_FALSE(std::filesystem::exists(save.string() + ".crc")) << FilesIn(saves);
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
