// Level2's mill model and cellar played in the real program, in a real X
// window, with xdotool: from the loft the model's sails are turned through
// all four steps and back by clicks on the part the program logs; down the
// trapdoor the cellar's ten things are found one by one, each click aimed
// at the thing's logged part; once all are found the keepsake box shows on
// the table (the pixels there change, and the box is listed among the
// cellar's objects when the player comes back down). PNG dumps stay beside
// the test (mill-blocks-*.png). Runs where an X display is set and xdotool
// and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/minigames/Level2RunX11.h"

namespace game::test
{
namespace
{

const char* const kFinds[] = {"find_horseshoe", "find_spoon", "find_coin",    "find_cog",    "find_feather",
                              "find_candle",    "find_bottle", "find_thimble", "find_bobbin", "find_pipe"};

TEST(MillBlocksPlayX11, TheModelsSailsTurnRoundAndTheCellarsTenThingsAreFound)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
    CLevel2Run level;
    ASSERT_TRUE(level.Ready()) << level.Failure();
    CGameRun& run = level.Run();
    ASSERT_TRUE(run.Await("minigame part area1 ")) << run.Log();
    const SBox model = run.BoxOf("minigame part area1");
    const Screenshot loft = run.Shoot("mill-blocks-loft.png");

    // Four clicks: steps 2, 3, 4 and round to 1 again, each played to its end.
    Screenshot turned;
    for (int step : {2, 3, 4, 1})
    {
        const std::string started = "cycle animation mill_model step " + std::to_string(step);
        // Each click turns the sails on: one click a step.
        ASSERT_TRUE(run.ClickUntil("minigame part area" + std::to_string(step == 1 ? 4 : step - 1), started, 1,
                               std::chrono::seconds(10)))
            << run.Log();
        if (step == 2)
            run.Shoot("mill-blocks-model-turning.png");
        ASSERT_TRUE(run.Await(started + " ended")) << run.Log();
        if (step == 2)
            turned = run.Shoot("mill-blocks-model-step2.png");
    }
    // The sails stand elsewhere after a step; a whole turn brings them back.
    EXPECT_GT(ChangedPixels(run, loft, turned, model), 200);
    const Screenshot round = run.Shoot("mill-blocks-model-round.png");
    EXPECT_EQ(run.Count("cycle animation mill_model step "), 8) << run.Log();
    EXPECT_LT(ChangedPixels(run, loft, round, model), ChangedPixels(run, loft, turned, model) / 4) << run.Log();

    // Down the trapdoor.
    ASSERT_TRUE(run.ClickUntil("scene object trapdoor", "top scene s_mill_cellar")) << run.Log();
    ASSERT_TRUE(run.Await("minigame part find_pipe ")) << run.Log();
    const Screenshot cellar = run.Shoot("mill-blocks-cellar.png");
    for (int i = 0; i < 10; ++i)
    {
        const std::string picked = "pick ten cellar_finds picked " + std::string(kFinds[i]) + " " +
                                   std::to_string(i + 1) + " / 10";
        ASSERT_TRUE(run.ClickUntil("minigame part " + std::string(kFinds[i]), picked)) << run.Log();
        if (i == 4)
            run.Shoot("mill-blocks-cellar-half.png");
    }
    // The reward's tree has run once the game is saved at rest in the cellar.
    const int saved = run.Count("game saved Level2 scene s_mill_cellar");
    ASSERT_TRUE(run.AwaitMore("game saved Level2 scene s_mill_cellar", saved, std::chrono::seconds(10))) << run.Log();
    const Screenshot won = run.Shoot("mill-blocks-cellar-won.png");
    const SBox box{980, 545, 200, 150};
    EXPECT_GT(ChangedPixels(run, cellar, won, box), 2000);

    // Up the ladder and down again: the cellar now lists the keepsake box.
    EXPECT_EQ(run.Count("scene object keepsake_box"), 0);
    ASSERT_TRUE(run.ClickUntil("scene object ladder", "top scene s_mill_loft")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object trapdoor", "top scene s_mill_cellar")) << run.Log();
    EXPECT_TRUE(run.Await("scene object keepsake_box ")) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
