// The menus in the real program, in a real X window, with xdotool: the
// splash at the start, a profile made from "options" (the name window, then
// the options, where the custom pointer is switched off), "play" with the
// difficulty window, Level1, the in-game menu from the HUD's menu button and
// back to the main menu, whose player is named. Every click is aimed by the
// program's log; PNG dumps of every window stay beside the test (menus-*.png).
// Runs where an X display is set and xdotool and xwd are installed; skipped
// elsewhere.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/game/shell/GamePlayerX11.h"
#include "tests/game/shell/GameRunX11.h"
#include "tests/game/shell/GameX11Fixture.h"

namespace game::test
{
namespace
{

using MenusPlayX11 = GameX11Test;

TEST_F(MenusPlayX11, SplashProfileOptionsDifficultyLevelOneAndBackToTheMainMenu)
{
    CGameRun& run = Run();
    const mw::test::CProgramFolders& folders = Folders();
    const CPlayer player(run);

    // The first logo over black, with the menu laid out below it.
    ASSERT_TRUE(run.Await("splash logo 2 left")) << run.Log();
    ASSERT_TRUE(run.Await("layout main_menu_window play_button")) << run.Log();
    std::this_thread::sleep_for(1500ms);
    const Screenshot splash = run.Shoot("menus-splash.png");
    const SBox middle{run.VirtualWidth() / 2 - 100, run.VirtualHeight() / 2 - 60, 200, 120};
    const SBox corner{0, 0, 100, 60};
    EXPECT_NE(run.At(splash, float(middle.CentreX()), float(middle.CentreY()) + 20.0f) & 0xFFFFFFu, 0u)
        << "no logo in the middle";
    EXPECT_EQ(BrightPixels(run, splash, corner), 0) << "the splash is not black round its logo";
    ASSERT_TRUE(player.SkipSplash()) << run.Log();
    const Screenshot menu = run.Shoot("menus-main.png");
    const SBox play = run.BoxOf("layout main_menu_window play_button");
    EXPECT_GT(ChangedPixels(run, splash, menu, corner), 100) << "the menu's background is not shown";
    EXPECT_GT(BrightPixels(run, menu, play), 20) << "no caption on the play button";

    // "options" without a profile: the name window first, then the options.
    ASSERT_TRUE(run.Click(run.BoxOf("layout main_menu_window options_button")));
    ASSERT_TRUE(run.Await("layout edit_profile edit")) << run.Log();
    ASSERT_TRUE(run.Click(run.BoxOf("layout edit_profile edit")));
    ASSERT_TRUE(run.Do("type --delay 60 Mira"));
    run.Shoot("menus-profile-name.png");
    ASSERT_TRUE(run.Click(run.BoxOf("layout edit_profile ok")));
    ASSERT_TRUE(run.Await("layout options_window custom_cursor_checkbox")) << run.Log();
    const Screenshot options = run.Shoot("menus-options.png");
    const SBox check = run.BoxOf("layout options_window custom_cursor_checkbox");
    ASSERT_TRUE(run.Click(check));
    std::this_thread::sleep_for(300ms);
    EXPECT_GT(ChangedPixels(run, options, run.Shoot("menus-options-changed.png"), check), 10)
        << "the check box did not change";
    ASSERT_TRUE(run.Click(run.BoxOf("layout options_window ok_button")));

    // "play": the difficulty, then Level1.
    ASSERT_TRUE(run.Click(play));
    ASSERT_TRUE(run.Await("layout choose_difficulty_window easy")) << run.Log();
    run.Shoot("menus-difficulty.png");
    ASSERT_TRUE(run.Click(run.BoxOf("layout choose_difficulty_window hard")));
    ASSERT_TRUE(run.Await("level started Level1 scene s_mill_yard")) << run.Log();
    ASSERT_TRUE(run.Await("hint button unlocked")) << run.Log();
    run.Shoot("menus-level1.png");

    // The HUD's menu button opens the in-game menu; it leads to the main menu.
    ASSERT_TRUE(run.Await("hud menu_button")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("hud menu_button", "layout ingame_menu go_to_main_menu")) << run.Log();
    run.Shoot("menus-ingame.png");
    const int menus = run.Count("layout main_menu_window play_button");
    ASSERT_TRUE(run.Click(run.BoxOf("layout ingame_menu go_to_main_menu")));
    ASSERT_TRUE(run.AwaitMore("layout main_menu_window play_button", menus)) << run.Log();
    EXPECT_EQ(run.Count("splash closed"), 1) << "a second splash";
    std::this_thread::sleep_for(500ms);
    const Screenshot back = run.Shoot("menus-main-again.png");
    EXPECT_GT(BrightPixels(run, back, run.BoxOf("layout main_menu_window welcome_label")), 20)
        << "the player's name is not shown";
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
    // The options were kept: the player's custom pointer is off.
    const std::string started = "main menu starts the game of ";
    const std::string log = run.Log();
    ASSERT_NE(log.find(started), std::string::npos);
    const std::string uid = log.substr(log.find(started) + started.size(), 8);
    const std::string profile = ReadFileBytes(folders.DataFolder() / "saves" / (uid + ".prf"));
    EXPECT_NE(profile.find("custom_cursors=\"false\""), std::string::npos) << profile;
}

} // namespace
} // namespace game::test
