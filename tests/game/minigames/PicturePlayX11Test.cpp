// The reef picture played in the real program: from Level2's loft into the
// picture's close-up by a click, then by clicks aimed by its "minigame part"
// lines, each awaited through the picture's state line: two stones flipped,
// the boat sailed to the far corner, the lever and the switch set, the key
// taken from its frame into the lock and turned to the turtle; the reward
// closes the close-up, and the lit lamp is seen again. The PNG dumps stay beside the test (picture-start.png,
// picture-mid.png, picture-won.png). Runs where an X display is set and
// xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/minigames/Level2RunX11.h"

namespace game::test
{
namespace
{

TEST(PicturePlayX11, TheBoatCrossesTheReefAndTheKeyTurnsToTheTurtle)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
    CLevel2Run level;
    ASSERT_TRUE(level.Ready()) << level.Failure();
    CGameRun& run = level.Run();
    // A click on a part; the pointer first leaves it for the middle of the
    // picture (still where a key may be carried), as a move onto the spot
    // the pointer already is on would wait for a motion that never comes.
    auto click = [&run](const std::string& part) {
        const auto [x, y] = run.Pixel(960, 400);
        return run.Do("mousemove --sync --window %w " + std::to_string(x) + " " + std::to_string(y)) &&
               run.Click(run.BoxOf("minigame part " + part));
    };
    // A part of the picture's state line (only its lines hold these words).
    auto state = [&run](const std::string& part) { return run.Await(part); };

    ASSERT_TRUE(run.Click(run.BoxOf("scene object reef_picture"))) << run.Log();
    ASSERT_TRUE(run.Await("top scene ms_picture")) << run.Log();
    ASSERT_TRUE(run.Await("minigame part pic_say_area ")) << run.Log();
    const int lofts = run.Count("top scene s_mill_loft");
    // The picture settles for five seconds before it takes the first click.
    ASSERT_TRUE(state("boat 6 sailing 0 lever 2 eased 1 switch 0 key covered beast 3 input 1 done 0")) << run.Log();
    EXPECT_GT(run.Shoot("picture-start.png").width, 0u);

    // Two flips open the way round the left and the top; the boat sails.
    ASSERT_TRUE(click("2"));
    ASSERT_TRUE(click("4"));
    ASSERT_TRUE(click("7"));
    ASSERT_TRUE(click("3"));
    ASSERT_TRUE(state("boat 6 sailing 1")) << run.Log();
    EXPECT_GT(run.Shoot("picture-mid.png").width, 0u);
    ASSERT_TRUE(state("boat 2 sailing 0 lever 2 eased 1 switch 0 key covered")) << run.Log();

    // The lamp to an odd position, the sun into the sky.
    ASSERT_TRUE(click("pic_lever_area"));
    ASSERT_TRUE(state("boat 2 sailing 0 lever 3 eased 1 switch 0")) << run.Log();
    ASSERT_TRUE(click("pic_moon_sun_area"));
    ASSERT_TRUE(state("lever 3 eased 1 switch 1 key covered beast 3 input 1")) << run.Log();

    // The frame opens; the key onto the cursor, across to the lock, whose
    // door the first click opens and the second puts the key in.
    ASSERT_TRUE(click("pic_frame_area"));
    ASSERT_TRUE(state("switch 1 key frame beast 3 input 1")) << run.Log();
    ASSERT_TRUE(click("pic_frame_area"));
    ASSERT_TRUE(state("switch 1 key cursor beast 3 input 1")) << run.Log();
    ASSERT_TRUE(click("pic_lock_area"));
    ASSERT_TRUE(click("pic_lock_area"));
    ASSERT_TRUE(state("switch 1 key lock beast 3 input 1")) << run.Log();
    // Two turns of the key: the fish, then the turtle, and the picture is solved.
    ASSERT_TRUE(click("pic_lock_area"));
    ASSERT_TRUE(state("switch 1 key lock beast 0 input 1")) << run.Log();
    ASSERT_TRUE(click("pic_lock_area"));
    ASSERT_TRUE(state("switch 1 key lock beast 1 input 0 done 1")) << run.Log();
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_loft", lofts, std::chrono::seconds(20))) << run.Log();

    // Back at the picture: its lamp shines for good.
    ASSERT_TRUE(run.Click(run.BoxOf("scene object reef_picture"))) << run.Log();
    ASSERT_TRUE(run.AwaitMore("top scene ms_picture", 1)) << run.Log();
    ASSERT_TRUE(run.Await("scene object pic_lamp_shine")) << run.Log();
    EXPECT_GT(run.Shoot("picture-won.png").width, 0u);
    EXPECT_EQ(run.Count("game ended"), 0) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
