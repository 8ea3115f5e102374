// "unlock_hint" through the process-wide factory: on the HUD's hint button
// of a game window (whatever arguments it is given), nothing without a game
// window, and Level1's own script, which unlocks the hint as the level
// begins and only then.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/hud/HintButton.h"
#include "game/hud/Hud.h"
#include "game/shell/UnlockHintCommand.h"
#include "tests/game/shell/GameWindowFixtures.h"
#include "tests/qe/scripts/CommandTreeBuilder.h"

namespace game::test
{
namespace
{

class UnlockHintCommandTest : public GameWindowTest
{
protected:
    std::unique_ptr<qe::scripts::CCommandBase> Build(const std::string& command, CGameWindow* window)
    {
        return m_Trees.Build(command, nullptr, window ? static_cast<mw::gui::CBaseWindow*>(window) : nullptr);
    }

    mw::test::CTreeBuilder m_Trees;
};

TEST_F(UnlockHintCommandTest, UnlocksTheHudsHintButtonWithAnyArgumentsAndNothingWithoutAWindow)
{
    for (const char* command : {"<unlock_hint/>", "<unlock_hint a=\"1\" b=\"2\"/>"})
    {
        CGameWindow& window = NewWindow();
        CHintButton& button = window.GetHud().GetHintButton();
        ASSERT_FALSE(button.IsUnlocked()) << "a new game window's hint button is locked";

        const auto alone = Build(command, nullptr);
        ASSERT_NE(alone, nullptr) << command;
        EXPECT_TRUE(alone->IsFinished());
        EXPECT_FALSE(button.IsUnlocked()) << command;

        const auto built = Build(command, &window);
        ASSERT_NE(built, nullptr) << command;
        EXPECT_TRUE(built->IsFinished()) << command;
        EXPECT_TRUE(button.IsUnlocked()) << command;
        EXPECT_TRUE(button.IsAwaitingTakeFlight()) << command;
        EXPECT_EQ(button.GetCharge(), button.GetMaxCharge() / 3 * 2) << command;
    }
}

TEST_F(UnlockHintCommandTest, LevelOneUnlocksTheHintAsItBeginsAndNotAgainWhenTheYardOpensOnceMore)
{
    CGameWindow& window = NewWindow();
    ASSERT_TRUE(window.StartNewGame());
    RunScripts();
    CHintButton& button = window.GetHud().GetHintButton();
    EXPECT_TRUE(button.IsUnlocked()) << Log();
    const uint32_t full = button.GetMaxCharge();
    ASSERT_GT(full, 0u);
    EXPECT_EQ(button.GetCharge(), full / 3 * 2);
    // The lantern's take flight reaches the button, whose clips then show.
    ASSERT_TRUE(button.IsAwaitingTakeFlight());
    for (int ms = 0; ms < 5000 && button.IsAwaitingTakeFlight(); ms += 20)
        Frame();
    EXPECT_FALSE(button.IsAwaitingTakeFlight());
    EXPECT_FALSE(button.GetTakeFlight().IsVisible());

    // Hint mana fills the charge up; going in and out of a miniscene does
    // not unlock the button again, which would drop the charge back.
    button.AddCharge(int32_t(full));
    ASSERT_TRUE(button.IsFull());
    OpenToolbox();
    window.GetSceneViewManager().CloseMiniscene(*window.GetSceneViewManager().GetTopView().GetScene());
    Run(2000);
    ASSERT_EQ(Top(), "s_mill_yard");
    EXPECT_TRUE(button.IsFull());
    EXPECT_EQ(Log().find("is not registered"), std::string::npos) << Log();
}

} // namespace
} // namespace game::test
