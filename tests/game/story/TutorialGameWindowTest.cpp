// The tutorial inside a real game window on the demo data: a running step
// holds back the clicks it does not wait for, and switching the tutorial
// off lets them through again.

#include <gtest/gtest.h>

#include "core/FixedString.h"
#include "game/shell/EventDispatcher.h"
#include "game/story/Tutorial.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

using TutorialGameWindowTest = GameWindowTest;

// While "open_notebook" runs on the top scene a click on the bell goes no
// further than the tutorial; "no" ends the step and the bell rings again.
TEST_F(TutorialGameWindowTest, ARunningStepHoldsBackTheClicksItDoesNotWaitFor)
{
    CGameWindow& window = NewWindow();
    window.Start();
    Frame();
    RunScripts();
    CTutorial& tutorial = window.GetTutorial();
    // The fixture declines the tutorial so that the level's own lessons stay
    // out of the way; this test takes it after they were passed by.
    tutorial.SetMode(CTutorial::ModeOn);
    mw::core::CFixedString88 step("open_notebook");
    tutorial.StartStep(step, false, window.GetTopScene());
    ASSERT_TRUE(tutorial.IsStepActive());
    EXPECT_TRUE(tutorial.IsCurrentStep("open_notebook"));
    EXPECT_EQ(window.GetHud().GetTutorialStepName().view(), "open_notebook");

    EXPECT_TRUE(ClickObject("bell"));
    EXPECT_FALSE(window.GetCurrentQuest()->IsScriptRunning());
    Frame();
    EXPECT_TRUE(tutorial.IsStepActive());

    tutorial.SetMode(CTutorial::ModeOff);
    EXPECT_EQ(CEventDispatcher::GetInstance().GetLastEvent().GetId(), GameEventTutorialEnded);
    EXPECT_FALSE(tutorial.IsStepActive());
    EXPECT_TRUE(window.GetHud().GetTutorialStepName().IsEmpty());
    ASSERT_TRUE(ClickObject("bell"));
    EXPECT_TRUE(window.GetCurrentQuest()->IsScriptRunning());
    RunScripts();
}

} // namespace
} // namespace game::test
