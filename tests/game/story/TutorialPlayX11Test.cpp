// The tutorial in the real program, in a real X window driven by xdotool: a
// new player is asked at the start of Level1 whether to take the tutorial,
// answers "yes" on the question's button (aimed by what the window logs),
// and the question closes over the yard. PNG dumps of the window are kept
// beside the test (tutorial-x11-*.png). Runs where an X display is set and
// xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include "tests/game/shell/GameRunX11.h"

namespace game::test
{
namespace
{

TEST(TutorialPlayX11, ANewPlayerTakesTheTutorialAndFollowsItsFirstLessons)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
    mw::test::CProgramFolders folders;
    CGameRun run(folders);
    ASSERT_TRUE(run.Started()) << ReadFileBytes(run.Output()) << folders.Log();
    run.SetTutorialAnswer("yes");
    ASSERT_TRUE(run.Await("layout main_menu play_button")) << run.Log();
    ASSERT_TRUE(run.Click(run.BoxOf("layout main_menu name_edit")));
    ASSERT_TRUE(run.Do("type --delay 60 Tia"));
    ASSERT_TRUE(run.Click(run.BoxOf("layout main_menu new_profile_button")));
    ASSERT_TRUE(run.Await("profile created ")) << run.Log();
    ASSERT_TRUE(run.Click(run.BoxOf("layout main_menu play_button")));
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
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
