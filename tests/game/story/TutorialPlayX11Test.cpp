// The tutorial in the real program, in a real X window driven by xdotool: a
// new player is asked at the start of Level1 whether to take the tutorial,
// answers "yes" on the question's button (aimed by what the window logs),
// and follows the first lessons in the yard: the notepad's message beside
// the map button, dismissed by a click on it, then the bell's message above
// the bell, which the bell's ring and the lesson's time end. PNG dumps of
// the window are kept beside the test (tutorial-x11-*.png). Runs where an X display is set and
// xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include "tests/game/shell/GamePlayerX11.h"
#include "tests/game/shell/GameX11Fixture.h"

namespace game::test
{
namespace
{

using TutorialPlayX11 = GameX11Test;

TEST_F(TutorialPlayX11, ANewPlayerTakesTheTutorialAndFollowsItsFirstLessons)
{
    CGameRun& run = Run();
    run.SetTutorialAnswer("yes");
    ASSERT_TRUE(CPlayer(run).StartAsNewPlayer("Tia")) << run.Log();
    ASSERT_TRUE(run.Await("level started Level1 scene s_mill_yard")) << run.Log();

    // The question over the yard, its answers in the middle of the screen.
    ASSERT_TRUE(run.Await("tutorial mode window opened")) << run.Log();
    ASSERT_TRUE(run.Await("window button no ")) << run.Log();
    const SBox yes = run.BoxOf("window button yes");
    const SBox no = run.BoxOf("window button no");
    ASSERT_GT(yes.w, 0) << run.Log();
    EXPECT_LT(yes.x, no.x) << "yes stands left of no";
    EXPECT_NEAR(float(yes.x + no.x + no.w) / 2.0f, float(run.VirtualWidth()) / 2.0f, 40.0f) << "centred";
    const Screenshot question = run.Shoot("tutorial-x11-question.png");
    EXPECT_GT(BrightPixels(run, question, yes), 20) << "no caption on the yes button";

    ASSERT_TRUE(run.AnswerTutorialQuestion()) << run.Log();
    ASSERT_TRUE(run.Await("tutorial mode chosen 2")) << run.Log();
    const Screenshot answered = run.Shoot("tutorial-x11-answered.png");
    EXPECT_GT(ChangedPixels(run, question, answered, yes), yes.w * yes.h / 16) << "the question is still shown";

    // The first lesson: the box beside the map button on the left edge.
    ASSERT_TRUE(run.Await("tutorial step open_map started")) << run.Log();
    ASSERT_TRUE(run.Await("tutorial message 1520 ")) << run.Log();
    const SBox notepad = run.BoxOf("tutorial message 1520");
    ASSERT_GT(notepad.w, 0) << run.Log();
    EXPECT_LT(notepad.x, run.VirtualWidth() / 3) << "the box stands beside the map button";
    const Screenshot first = run.Shoot("tutorial-x11-notepad.png");
    EXPECT_GT(ChangedPixels(run, question, first, notepad), notepad.w * notepad.h / 8) << "no message box drawn";
    // A click on the box (away from its skip link) dismisses it and ends the lesson.
    ASSERT_TRUE(run.ClickUntil("tutorial message 1520", "tutorial step open_map ended")) << run.Log();

    // The second lesson points at the bell; ringing it is what it asks.
    ASSERT_TRUE(run.Await("tutorial step boiler started")) << run.Log();
    ASSERT_TRUE(run.Await("tutorial message 1521 ")) << run.Log();
    const SBox bellBox = run.BoxOf("tutorial message 1521");
    const SBox bell = run.BoxOf("scene object bell");
    ASSERT_GT(bell.w, 0) << run.Log();
    EXPECT_LT(bellBox.y + bellBox.h, bell.y + bell.h / 2) << "the box stands above the bell";
    EXPECT_NEAR(float(bellBox.x + bellBox.w / 2), float(bell.x + bell.w / 2), float(bell.w)) << "centred on the bell";
    const Screenshot second = run.Shoot("tutorial-x11-bell.png");
    EXPECT_GT(ChangedPixels(run, first, second, bellBox), bellBox.w * bellBox.h / 8) << "no message over the bell";
    ASSERT_TRUE(run.ClickUntil("scene object bell", "tutorial step boiler ended", 12)) << run.Log();
    run.Shoot("tutorial-x11-after.png");
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
