// The game in a real X window, played with xdotool: the splash is clicked
// away, "play" asks for a new profile's name and its difficulty and enters
// Level1 at its start scene,
// the bell rings and a click on the toolbox opens its miniscene, Alt+F4 ends
// the program, and started again the game goes on in the saved scene with
// the crow gone; in German the menu speaks German, and its quit button ends
// the program once the question is answered. The test aims by the
// program's log (where the menu's widgets and the scene's objects lie, in
// virtual-screen units) and keeps PNG dumps of the window beside itself
// (game-x11-*.png). Runs where an X display is set (tools/test.sh starts
// one) and xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include "tests/game/shell/GamePlayerX11.h"

namespace game::test
{
namespace
{

TEST(GameX11, MenuProfilePlayTheToolboxQuitAndTheGameGoesOnWhereItWas)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
    mw::test::CProgramFolders folders;
    Screenshot english;
    // The player's profile id, from the log.
    std::string uid;

    {
        CGameRun run(folders);
        ASSERT_TRUE(run.Started()) << ReadFileBytes(run.Output()) << folders.Log();
        const CPlayer player(run);
        ASSERT_TRUE(player.SkipSplash()) << run.Log();
        const SBox play = run.BoxOf("layout main_menu_window play_button");
        const Screenshot named = run.Shoot("game-x11-menu.png");
        EXPECT_GT(BrightPixels(run, named, play), 20) << "no caption on the play button";

        // "play" asks for a name, then for the difficulty.
        ASSERT_TRUE(player.StartAsNewPlayer("Ada")) << run.Log();
        const std::string started = "main menu starts the game of ";
        ASSERT_TRUE(run.Await(started)) << run.Log();
        uid = run.Log().substr(run.Log().find(started) + started.size(), 8);

        // "play": Level1 at its start scene takes the menu's place.
        ASSERT_TRUE(run.Await("level started Level1 scene s_mill_yard")) << run.Log();
        ASSERT_TRUE(run.Await("top scene s_mill_yard")) << run.Log();
        const Screenshot level = run.Shoot("game-x11-level.png");
        EXPECT_GT(ChangedPixels(run, named, level, play), play.w * play.h / 8) << "the menu is still shown";

        // The bell startles the crow off the cart; then the toolbox is a
        // passage to its miniscene, which opens over the yard.
        const SBox toolbox = run.BoxOf("scene object toolbox");
        ASSERT_GT(toolbox.w, 0) << run.Log();
        ASSERT_GT(run.Count("scene object crow"), 0) << run.Log();
        ASSERT_TRUE(run.Click(run.BoxOf("scene object bell")));
        bool opened = false;
        for (int attempt = 0; attempt < 10 && !opened; ++attempt)
        {
            std::this_thread::sleep_for(500ms);
            ASSERT_TRUE(run.Click(toolbox));
            opened = run.Await("top scene ms_toolbox", 1s);
        }
        ASSERT_TRUE(opened) << run.Log();
        const int saves = run.Count("game saved Level1 scene s_mill_yard");
        const Screenshot miniscene = run.Shoot("game-x11-toolbox.png");
        const SBox screen{0, 0, 1920, 1080};
        EXPECT_GT(ChangedPixels(run, level, miniscene, screen), 1920 * 1080 / 4 / 20) << "no miniscene shown";
        // The game saves itself with the miniscene open (the main view's scene is named).
        EXPECT_TRUE(run.AwaitMore("game saved Level1 scene s_mill_yard", saves)) << run.Log();

        EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
    }
    const std::filesystem::path saves = folders.DataFolder() / "saves";
    EXPECT_TRUE(std::filesystem::exists(saves / "settings.xml"));
    EXPECT_TRUE(std::filesystem::exists(saves / (uid + ".save")));
    EXPECT_TRUE(std::filesystem::exists(saves / (uid + ".save.crc")));

    {
        CGameRun run(folders);
        ASSERT_TRUE(run.Started()) << ReadFileBytes(run.Output());
        const CPlayer player(run);
        ASSERT_TRUE(player.SkipSplash()) << run.Log();
        // The player made before is chosen and named.
        const Screenshot menu = run.Shoot("game-x11-menu-again.png");
        const SBox welcome = run.BoxOf("layout main_menu_window welcome_label");
        EXPECT_GT(BrightPixels(run, menu, welcome), 20) << "the player's name is not shown";
        english = menu;

        // "play" goes on with the saved game, in the scene it was saved in.
        ASSERT_TRUE(run.Click(run.BoxOf("layout main_menu_window play_button")));
        ASSERT_TRUE(run.Await("game restored Level1 scene s_mill_yard")) << run.Log();
        EXPECT_EQ(run.Count("level started"), 0) << run.Log();
        // The bell has startled the crow for good: the yard is as it was left.
        ASSERT_TRUE(run.Await("scene object toolbox")) << run.Log();
        EXPECT_EQ(run.Count("scene object crow"), 0) << run.Log();
        run.Shoot("game-x11-restored.png");
        EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
    }

    {
        // In German the menu speaks German; its quit button ends the program.
        CGameRun run(folders, "de_DE.UTF-8");
        ASSERT_TRUE(run.Started()) << ReadFileBytes(run.Output());
        ASSERT_TRUE(CPlayer(run).SkipSplash()) << run.Log();
        const SBox play = run.BoxOf("layout main_menu_window play_button");
        const Screenshot german = run.Shoot("game-x11-menu-de.png");
        EXPECT_GT(BrightPixels(run, german, play), 20) << "no caption on the play button";
        EXPECT_GT(ChangedPixels(run, english, german, play), 20) << "the play button does not say \"Spielen\"";
        // Quitting is asked once more.
        ASSERT_TRUE(run.Click(run.BoxOf("layout main_menu_window quit_button")));
        ASSERT_TRUE(run.Await("layout generic_dialog_with_title yes_button")) << run.Log();
        run.Shoot("game-x11-quit-de.png");
        ASSERT_TRUE(run.Click(run.BoxOf("layout generic_dialog_with_title yes_button")));
        EXPECT_EQ(run.Ended(), 0) << ReadFileBytes(run.Output());
    }
}

} // namespace
} // namespace game::test
