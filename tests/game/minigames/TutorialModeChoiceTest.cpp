// The question at the start of Level1 on a real game window: a new player is
// asked in a modal window framed by its patches, and the answer sets the
// tutorial's mode, completes the block and closes the window; a player who
// chose before, or plays on the hard difficulty, is not asked.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FixedString.h"
#include "game/minigames/TutorialModeChoice.h"
#include "game/shell/ProfileManager.h"
#include "game/story/Tutorial.h"
#include "gui/ImageWidget.h"
#include "gui/WindowTemplates.h"
#include "gui/WidgetFactory.h"
#include "tests/game/hud/HudDemoFixture.h"

namespace game::test
{
namespace
{

// With the demo's fonts and texts, and the widget kinds of GUI windows.
class TutorialModeChoiceTest : public CHudDemoTest
{
protected:
    void SetUp() override
    {
        CHudDemoTest::SetUp();
        mw::gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
    }

    // Level1 begun with the mode and difficulty given; a few frames later
    // the question is open, or was never needed.
    CGameWindow& Begin(int32_t mode, uint16_t difficulty)
    {
        m_TutorialMode = mode;
        TestProfiles().SetDifficulty(difficulty);
        CGameWindow& window = NewWindow();
        EXPECT_TRUE(window.StartNewGame());
        for (int i = 0; i < 5; ++i)
            Frame();
        return window;
    }

    static CTutorialModeChoiceWindow* Question(CGameWindow& window)
    {
        return dynamic_cast<CTutorialModeChoiceWindow*>(window.GetModalWindow().Get());
    }
};

TEST_F(TutorialModeChoiceTest, ANewPlayerIsAskedAndTheAnswerSetsTheModeAndClosesTheQuestion)
{
    struct Case
    {
        const char* answer;
        int32_t mode;
    };
    for (const Case c : {Case{"yes", 2}, Case{"no", 1}})
    {
        CGameWindow& window = Begin(0, 0);
        CTutorialModeChoiceWindow* question = Question(window);
        ASSERT_NE(question, nullptr) << c.answer;
        ASSERT_NE(question->GetYesButton(), nullptr);
        ASSERT_NE(question->GetNoButton(), nullptr);
        // The frame's seven patches, in their order, above the template's background.
        std::vector<std::string> patches;
        for (const auto& child : question->GetChildren())
            if (dynamic_cast<mw::gui::CImageWidget*>(child.Get()) &&
                mw::gui::WidgetName(child.Get()).rfind("windows_patch_", 0) == 0)
                patches.push_back(mw::gui::WidgetName(child.Get()));
        std::sort(patches.begin(), patches.end());
        EXPECT_EQ(patches, (std::vector<std::string>{"windows_patch_bottom_left", "windows_patch_bottom_right",
                                                     "windows_patch_button", "windows_patch_left",
                                                     "windows_patch_right", "windows_patch_simple_right",
                                                     "windows_patch_top"}));
        // Centred on the 1920 x 1080 screen, at the screen's scale.
        EXPECT_NEAR(question->GetX(), (1920.0f - question->GetWidth()) / 2.0f, 0.5f);
        EXPECT_NEAR(question->GetY(), (1080.0f - question->GetHeight()) / 2.0f, 0.5f);
        EXPECT_FLOAT_EQ(question->GetTransform().m00, 1.0f);
        EXPECT_NE(Log().find("window button yes "), std::string::npos);
        EXPECT_NE(Log().find("window button no "), std::string::npos);

        // Only a press of an answer counts.
        CTutorialModeChoiceCustomBlock* block = question->GetBlock();
        ASSERT_NE(block, nullptr);
        question->OnEvent("released", question->GetYesButton());
        question->OnEvent("pressed", question->FindChild(mw::core::CFixedString88("windows_patch_top"), false).Get());
        EXPECT_EQ(window.GetTutorial().GetMode(), 0);
        EXPECT_FALSE(block->IsWon());

        mw::gui::CWidget* answer = std::string(c.answer) == "yes" ? question->GetYesButton() : question->GetNoButton();
        CMemberCalls calls;
        question->OnEvent("pressed", answer);
        EXPECT_EQ(window.GetTutorial().GetMode(), c.mode) << c.answer;
        EXPECT_TRUE(block->IsWon());
        EXPECT_FALSE(window.GetModalWindow()) << "the game window closed the question";
        EXPECT_NE(Log().find("tutorial mode chosen " + std::to_string(c.mode)), std::string::npos);
        Frame();
        EXPECT_FALSE(window.GetModalWindow());
        for (const std::string& call : calls.GetCalls())
            EXPECT_NE(call.rfind("Map.AddProgress", 0), 0u) << "an answer is no progress of the level";
    }
}

TEST_F(TutorialModeChoiceTest, AQuestionLeftWithoutItsBlockStillClosesOnAnAnswer)
{
    CGameWindow& window = Begin(0, 0);
    CTutorialModeChoiceWindow* question = Question(window);
    ASSERT_NE(question, nullptr);
    question->ForgetBlock();
    question->OnEvent("pressed", question->GetNoButton());
    EXPECT_FALSE(window.GetModalWindow()) << "the question would block the game for good";
    EXPECT_EQ(window.GetTutorial().GetMode(), 0) << "nobody asked";
}

TEST_F(TutorialModeChoiceTest, NoQuestionOnceTheModeIsChosenOrOnTheHardDifficulty)
{
    struct Case
    {
        int32_t mode;
        uint16_t difficulty;
        int32_t after;
    };
    // The hard difficulty never gets the tutorial: it is switched off.
    const Case cases[] = {{2, 0, 2}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const Case& c : cases)
    {
        CGameWindow& window = Begin(c.mode, c.difficulty);
        EXPECT_FALSE(window.GetModalWindow()) << c.mode << " " << c.difficulty;
        EXPECT_EQ(window.GetTutorial().GetMode(), c.after) << c.mode << " " << c.difficulty;
        EXPECT_EQ(Log().find("tutorial mode window opened"), std::string::npos);
    }
    TestProfiles().SetDifficulty(0);
}

} // namespace
} // namespace game::test
