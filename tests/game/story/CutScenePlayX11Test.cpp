// The demo's cut scene in the real program, in a real X window, with
// xdotool: a copy of the demo whose Level1 plays the lantern's cut scene as
// the level starts, so that a new player meets it at once. Its story video
// with the subtitles and the skip text, the skip to the looping choice, the
// second answer clicked and its video played to the end, then the yard
// again. Every click is aimed by the program's log. PNG dumps of the window
// stay beside the test (cut-scene-*.png). Runs where an X display is set and
// xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/shell/GamePlayerX11.h"

namespace game::test
{
namespace
{

// How many pixels of a region (every other one) are not black.
int LitPixels(const CGameRun& run, const Screenshot& shot, const SBox& box)
{
    int lit = 0;
    for (int y = box.y; y < box.y + box.h; y += 2)
        for (int x = box.x; x < box.x + box.w; x += 2)
            lit += (run.At(shot, float(x), float(y)) & 0xF0F0F0) != 0;
    return lit;
}

TEST(CutScenePlayX11, TheLanternCutSceneIsWatchedSkippedAndAnsweredAndTheGameGoesOn)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
    mw::test::CProgramFolders folders;
    folders.CopyDemo();
    std::string quest = ReadFileBytes(folders.Game() / "properties/quest.xml");
    const std::string start = "<commands><sequence><show_gui/><unlock_hint/></sequence></commands>";
    const size_t at = quest.find(start);
    ASSERT_NE(at, std::string::npos) << "Level1's first block has changed";
    quest.replace(at, start.size(),
                  "<commands><sequence><show_gui/><unlock_hint/><cut_scene id=\"cs_lantern_lit\"/></sequence></commands>");
    folders.Damage("properties/quest.xml", quest);

    CGameRun run(folders);
    ASSERT_TRUE(run.Started()) << ReadFileBytes(run.Output()) << folders.Log();
    ASSERT_TRUE(CPlayer(run).StartAsNewPlayer("Ada")) << run.Log();
    ASSERT_TRUE(run.Await("cut scene started cs_lantern_lit")) << run.Log();

    // The story: the video fills the window, the skip text is underlined at the bottom.
    ASSERT_TRUE(run.Await("cut scene video 1")) << run.Log();
    ASSERT_TRUE(run.Await("cut scene skip ")) << run.Log();
    const Screenshot story = run.Shoot("cut-scene-story.png");
    // The 1920 x 1080 frame fills the width, centred between black bands;
    // the video's seven lit bars (the eighth is black) light it across.
    const int frameHeight = run.VirtualWidth() * 9 / 16;
    const int band = (run.VirtualHeight() - frameHeight) / 2;
    const SBox bars{0, band + frameHeight / 8, run.VirtualWidth() * 7 / 8 - 4, frameHeight / 4};
    EXPECT_GT(LitPixels(run, story, bars), bars.w * bars.h / 4 * 95 / 100) << "the video does not fill the width";
    if (band > 8)
    {
        EXPECT_EQ(LitPixels(run, story, SBox{0, 0, run.VirtualWidth(), band - 4}), 0) << "no black band above";
    }
    const SBox skip = run.BoxOf("cut scene skip");
    EXPECT_GT(BrightPixels(run, story, skip), 10) << "no skip text";

    ASSERT_TRUE(run.ClickUntil("cut scene skip", "cut scene video 2", 5, 2000ms)) << run.Log();
    ASSERT_TRUE(run.Await("cut scene choice 1 ")) << run.Log();
    // The question loops; the answers stand where their areas take the clicks.
    const Screenshot choice = run.Shoot("cut-scene-choice.png");
    EXPECT_GT(BrightPixels(run, choice, run.BoxOf("cut scene choice 0")), 10) << "no first answer";
    EXPECT_GT(BrightPixels(run, choice, run.BoxOf("cut scene choice 1")), 10) << "no second answer";
    const int before = run.Count("cut scene video");
    // A click beside the answers does nothing.
    ASSERT_TRUE(run.ClickAt(float(run.VirtualWidth()) / 2.0f, float(run.VirtualHeight()) / 4.0f));
    EXPECT_FALSE(run.AwaitMore("cut scene video", before, 1500ms)) << run.Log();

    ASSERT_TRUE(run.ClickUntil("cut scene choice 1", "cut scene video 4", 5, 2000ms)) << run.Log();
    run.Shoot("cut-scene-answer.png");
    ASSERT_TRUE(run.Await("cut scene ended cs_lantern_lit")) << run.Log();
    EXPECT_EQ(run.Count("cut scene video 3"), 0) << run.Log();

    // Then the game goes on in the yard.
    const Screenshot yard = run.Shoot("cut-scene-after.png");
    EXPECT_GT(LitPixels(run, yard, SBox{0, 0, 160, 50}), 200) << "the HUD's menu button is not to be seen";
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
