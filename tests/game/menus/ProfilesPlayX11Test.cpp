// The player windows and the options in the real program, in a real X
// window, with xdotool: the first player's name typed over the suggestion,
// then from the main menu the player list, whose "new" asks for another
// name and lists that player chosen, and whose ok tells the menu; then the
// options show, a click on the music
// slider changes the volume and cancel puts it back. Every click is aimed by
// the program's log; PNG dumps stay beside the test (profiles-*.png). Runs
// where an X display is set and xdotool and xwd are installed; skipped
// elsewhere.

#include <gtest/gtest.h>

#include "tests/game/shell/GamePlayerX11.h"
#include "tests/game/shell/GameRunX11.h"
#include "tests/game/shell/GameX11Fixture.h"

namespace game::test
{
namespace
{

using ProfilesX11 = GameX11Test;

TEST_F(ProfilesX11, ThePlayerListMakesAPlayerAndTheOptionsChangeAndPutBackTheMusic)
{
    CGameRun& run = Run();
    const CPlayer player(run);
    ASSERT_TRUE(player.SkipSplash()) << run.Log();

    // The splash's last click may reach "play", which without a player asks
    // for a name first: cancel leaves the menu as it was.
    if (run.Await("layout edit_profile cancel", 3s))
    {
        run.Shoot("profiles-name-window.png");
        ASSERT_TRUE(run.Click(run.BoxOf("layout edit_profile cancel")));
    }

    ASSERT_TRUE(run.ClickUntil("layout main_menu_window change_player_button", "layout user_profiles new"))
        << run.Log();
    const SBox list = run.BoxOf("layout user_profiles profiles_list");
    const Screenshot empty = run.Shoot("profiles-empty-list.png");

    // "new" asks for a name; the suggestion is selected, so typing replaces it.
    ASSERT_TRUE(run.ClickUntil("layout user_profiles new", "layout edit_profile ok")) << run.Log();
    ASSERT_TRUE(run.Do("type --delay 60 Ada"));
    ASSERT_TRUE(run.Click(run.BoxOf("layout edit_profile ok")));
    ASSERT_TRUE(run.Await("profile created ")) << run.Log();
    const Screenshot listed = run.Shoot("profiles-listed.png");
    EXPECT_GT(ChangedPixels(run, empty, listed, list), 20) << "the new player is not listed";

    ASSERT_TRUE(run.Click(run.BoxOf("layout user_profiles ok")));
    bool closed = false;
    for (int i = 0; i < 10 && !closed; ++i)
        closed = ChangedPixels(run, listed, run.Shoot("profiles-back-in-menu.png"), list) > list.w * list.h / 4 / 4;
    EXPECT_TRUE(closed) << "the player list is still shown";

    ASSERT_TRUE(run.ClickUntil("layout main_menu_window options_button", "layout options_window cancel_button"))
        << run.Log();
    run.Shoot("profiles-options.png");
    const SBox slider = run.BoxOf("layout options_window music_volume_slider");
    ASSERT_GT(slider.w, 0) << run.Log();
    ASSERT_TRUE(run.ClickAt(float(slider.x) + float(slider.w) * 0.9f, slider.CentreY()));
    ASSERT_TRUE(run.Await("options music volume ")) << run.Log();
    run.Shoot("profiles-options-louder.png");
    ASSERT_TRUE(run.Click(run.BoxOf("layout options_window cancel_button")));
    EXPECT_TRUE(run.Await("options cancelled music volume 70 ")) << run.Log();
}

} // namespace
} // namespace game::test
