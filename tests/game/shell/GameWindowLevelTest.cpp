// The game window's level flow on the demo's data: a new game, levels and
// scenes that are missing, completing levels, the end of the game, and the
// brewing level.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/menus/IngameMenu.h"
#include "gui/WidgetFactory.h"
#include "gui/WidgetTypes.h"
#include "tests/game/shell/GameWindowFixtures.h"
#include "tests/qe/QuestFixtures.h"

namespace game::test
{
namespace
{

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

bool ReturnedToMainMenu(CGameWindow& window)
{
    return window.HasFlags(mw::gui::kFlagDisabled) && CGameWindow::GetInstance() != &window;
}

TEST_F(GameWindowTest, ANewGameOpensTheStartSceneOfTheFirstLevelAndLogsIt)
{
    CGameWindow& window = NewWindow();
    EXPECT_EQ(CGameWindow::GetInstance(), &window);
    window.Start();
    EXPECT_EQ(Main(), "s_mill_yard");
    ASSERT_NE(window.GetLevelQuest(), nullptr);
    EXPECT_EQ(window.GetCurrentQuest(), window.GetLevelQuest());
    ASSERT_NE(window.GetProgressQuest(), nullptr);
    // Entering the level saved it at once.
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    const std::string log = Log();
    EXPECT_NE(log.find("top scene s_mill_yard"), std::string::npos) << log;
    EXPECT_NE(log.find("scene object toolbox 1530 725 260 115"), std::string::npos);
    // The backdrop is drawn, not clicked: hidden objects (the open door) are not listed.
    EXPECT_EQ(log.find("scene object door_open"), std::string::npos);
    EXPECT_NE(log.find("level started Level1 scene s_mill_yard"), std::string::npos);
    EXPECT_NE(log.find("game saved Level1 scene s_mill_yard"), std::string::npos);
    Run(100);
    EXPECT_FALSE(ReturnedToMainMenu(window));
}

TEST_F(GameWindowTest, APassageOpensItsMiniscenesAndTheTopSceneIsLogged)
{
    NewWindow().Start();
    OpenToolbox();
    EXPECT_EQ(Main(), "s_mill_yard");
    const std::string log = Log();
    EXPECT_NE(log.find("top scene ms_toolbox"), std::string::npos);
    EXPECT_NE(log.find("scene object crowbar "), std::string::npos);
}

// Nothing that can be played: one report, and the first update goes back to
// the main menu instead of running a window without a level.
TEST_F(GameWindowTest, AGameThatCannotStartReportsOnceAndReturnsToTheMainMenu)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> levels;
    };
    const Case cases[] = {
        {"empty level list", {}},
        {"empty first id", {""}},
        {"level not in the quest data", {"Level9"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGameWindow& window = NewWindow(c.levels);
        EXPECT_FALSE(window.StartNewGame());
        const size_t before = Count(Log(), "Cannot start the game.");
        window.Start();
        EXPECT_EQ(Count(Log(), "Cannot start the game."), before + 1);
        EXPECT_EQ(window.GetCurrentQuest(), nullptr);
        EXPECT_FALSE(window.OnClick({960, 540}));
        Step(20);
        EXPECT_TRUE(ReturnedToMainMenu(window));
        Step(20);
        EXPECT_EQ(Count(Log(), "Cannot start the game."), before + 1);
    }
}

TEST_F(GameWindowTest, AMissingSceneFailsTheLevelBeforeAnythingIsShown)
{
    CGameWindow& window = NewWindow();
    const mw::core::CFixedString88 missing("s_nowhere");
    EXPECT_FALSE(window.GoToLevel(mw::core::CFixedString88("Level1"), &missing));
    EXPECT_EQ(Main(), "none");
    EXPECT_EQ(window.GetLevelQuest(), nullptr);
    const mw::core::CFixedString88 interior("s_mill_interior");
    ASSERT_TRUE(window.GoToLevel(mw::core::CFixedString88("Level1"), &interior));
    EXPECT_EQ(Main(), "s_mill_interior");
    // A level that cannot be entered leaves the running one as it was.
    qe::CQuest* running = window.GetLevelQuest();
    EXPECT_FALSE(window.GoToLevel(mw::core::CFixedString88("Level1"), &missing));
    EXPECT_FALSE(window.GoToLevel(mw::core::CFixedString88("Level9"), nullptr));
    EXPECT_EQ(window.GetLevelQuest(), running);
    EXPECT_EQ(window.GetCurrentQuest(), running);
    Run(1200);
    EXPECT_EQ(Main(), "s_mill_interior");
}

// A completed level whose successor cannot be entered, or that is not in the
// list at all, goes back to the main menu once instead of retrying for ever.
TEST_F(GameWindowTest, ACompletedLevelWithoutASuccessorReturnsToTheMainMenu)
{
    const std::vector<std::string> lists[] = {{"Level1", "Level9"}, {"Elsewhere", "Level2"}};
    for (const std::vector<std::string>& levels : lists)
    {
        SCOPED_TRACE(levels.front());
        CGameWindow& window = NewWindow(levels);
        ASSERT_TRUE(window.GoToLevel(mw::core::CFixedString88("Level1"), nullptr));
        window.RequestLevelComplete();
        Step(20);
        EXPECT_FALSE(window.IsLevelComplete());
        EXPECT_TRUE(ReturnedToMainMenu(window));
    }
}

TEST_F(GameWindowTest, CompletingTheLastLevelEndsTheGameDeletesTheSaveAndStopsSaving)
{
    CGameWindow& window = NewWindow();
    window.Start();
    ASSERT_TRUE(std::filesystem::exists(SavePath()));
    window.RequestLevelComplete();
    // Clicks wait while the level completes.
    EXPECT_FALSE(window.OnClick(ObjectCentre("toolbox")));
    Step(20);
    EXPECT_TRUE(window.IsGameEnded());
    EXPECT_TRUE(window.IsSavingStopped());
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_FALSE(std::filesystem::exists(SavePath().string() + ".crc"));
    EXPECT_TRUE(m_Profile->m_GameCompleted);
    EXPECT_TRUE(m_Profile->m_UnlockPending);
    auto* menu = dynamic_cast<CIngameMenu*>(window.GetModalWindow().Get());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsEndOfGame());
    // Neither the countdown nor a write brings the save back.
    window.CloseModal();
    Run(3500);
    EXPECT_FALSE(window.WriteSaveFile());
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // Closing the end-of-game menu goes back to the main menu.
    window.OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(new CIngameMenu(true)));
    window.OnEvent("ingame_menu_wnd_closed", nullptr);
    EXPECT_EQ(window.GetModalWindow().Get(), nullptr);
    EXPECT_TRUE(ReturnedToMainMenu(window));
}

// The end-of-game menu sends the player back to the main menu by its
// "return_to_game" and by the credits' close; the pause menu's way back to
// the game only closes it.
TEST_F(GameWindowTest, TheEndOfGameMenuLeadsBackToTheMainMenu)
{
    mw::gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
    for (const bool credits : {false, true})
    {
        CGameWindow& window = NewWindow();
        window.Start();
        window.OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(new CIngameMenu(false)));
        auto* pause = dynamic_cast<CIngameMenu*>(window.GetModalWindow().Get());
        ASSERT_NE(pause, nullptr);
        pause->OnEvent("credits_close", nullptr);
        EXPECT_NE(window.GetModalWindow().Get(), nullptr) << "the pause menu took the credits' close";
        pause->OnEvent("pressed", pause->FindChild(mw::core::CFixedString88("return_to_game"), false).Get());
        EXPECT_EQ(window.GetModalWindow().Get(), nullptr);
        EXPECT_FALSE(ReturnedToMainMenu(window));

        window.RequestLevelComplete();
        Step(20);
        ASSERT_TRUE(window.IsGameEnded());
        auto* menu = dynamic_cast<CIngameMenu*>(window.GetModalWindow().Get());
        ASSERT_NE(menu, nullptr);
        if (credits)
            menu->OnEvent("credits_close", nullptr);
        else
            menu->OnEvent("pressed", menu->FindChild(mw::core::CFixedString88("return_to_game"), false).Get());
        EXPECT_EQ(window.GetModalWindow().Get(), nullptr) << (credits ? "credits" : "button");
        EXPECT_TRUE(ReturnedToMainMenu(window)) << (credits ? "credits" : "button");
    }
}

// The next level shows its first scene at once, the miniscenes of the last
// one close, and the quest it replaced is released once no view shows it.
TEST_F(GameWindowTest, TheNextLevelReplacesTheLastOneAtOnceAndReleasesItsQuest)
{
    CGameWindow& window = NewWindow({"Level1", "Level1"});
    window.Start();
    OpenToolbox();
    qe::CQuest* first = window.GetLevelQuest();
    qe::CQuest* progress = window.GetProgressQuest();
    window.RequestLevelComplete();
    Step(20);
    EXPECT_FALSE(window.IsLevelComplete());
    EXPECT_FALSE(window.IsGameEnded());
    ASSERT_NE(window.GetLevelQuest(), nullptr);
    EXPECT_NE(window.GetLevelQuest(), first);
    EXPECT_EQ(window.GetProgressQuest(), progress);
    EXPECT_EQ(window.GetSceneViewManager().GetOpenCount(), 0);
    EXPECT_FALSE(window.GetSceneViewManager().IsSwitchPending());
    EXPECT_EQ(Main(), "s_mill_yard");
    EXPECT_EQ(window.GetSceneViewManager().GetMainView().GetScene()->GetQuest(), window.GetLevelQuest());
    EXPECT_EQ(window.GetReplacedQuestCount(), 0u);
}

TEST_F(GameWindowTest, TheBrewingLevelSwitchesQuestAndVolumeAndKeepsBothQuests)
{
    CGameWindow& window = NewWindow();
    window.Start();
    qe::CQuest* level = window.GetLevelQuest();
    qe::CQuest* progress = window.GetProgressQuest();
    window.EnterProgressLevel();
    EXPECT_EQ(window.GetCurrentQuest(), progress);
    EXPECT_EQ(Top(), "ms_witches_house_fireplace");
    EXPECT_TRUE(window.GetProgressSystem().IsOpen());
    EXPECT_TRUE(window.GetHud().IsInProgressMode());
    EXPECT_FLOAT_EQ(window.GetBackgroundSounds().GetVolumeFactor(), 0.3f);
    Run(100);
    window.LeaveProgressLevel();
    EXPECT_EQ(window.GetCurrentQuest(), level);
    EXPECT_EQ(window.GetLevelQuest(), level);
    EXPECT_EQ(window.GetProgressQuest(), progress);
    EXPECT_FALSE(window.GetProgressSystem().IsOpen());
    EXPECT_FALSE(window.GetHud().IsInProgressMode());
    EXPECT_FLOAT_EQ(window.GetBackgroundSounds().GetVolumeFactor(), 1.0f);
}

TEST_F(GameWindowTest, TheInGameMenuGoesBackToTheMainMenuAfterSaving)
{
    CGameWindow& window = NewWindow();
    window.Start();
    // Level1's first blocks (the tutorial's question, declined, and its
    // lessons) end over the first frames.
    Run(100);
    window.OpenIngameMenu();
    ASSERT_NE(window.GetModalWindow().Get(), nullptr);
    const size_t saves = Count(Log(), "game saved");
    window.OnEvent("ingame_menu_go_to_main_menu", nullptr);
    EXPECT_EQ(window.GetModalWindow().Get(), nullptr);
    EXPECT_EQ(Count(Log(), "game saved"), saves + 1);
    EXPECT_TRUE(ReturnedToMainMenu(window));
}

// A level change while a level is shown keeps the quest it replaced until
// the main view has switched to the new level's scene.
TEST_F(GameWindowTest, AReplacedLevelQuestLivesUntilTheMainViewLeavesIt)
{
    CGameWindow& window = NewWindow();
    window.Start();
    qe::CQuest* first = window.GetLevelQuest();
    ASSERT_TRUE(window.GoToLevel(mw::core::CFixedString88("Level1"), nullptr));
    EXPECT_NE(window.GetLevelQuest(), first);
    EXPECT_EQ(window.GetReplacedQuestCount(), 1u);
    EXPECT_EQ(window.GetSceneViewManager().GetMainView().GetScene()->GetQuest(), first);
    Run(1200);
    EXPECT_FALSE(window.GetSceneViewManager().IsSwitchPending());
    EXPECT_EQ(window.GetSceneViewManager().GetMainView().GetScene()->GetQuest(), window.GetLevelQuest());
    EXPECT_EQ(window.GetReplacedQuestCount(), 0u);
}

// Quest data of its own: a level "L1" and a quest "Progress" with only the
// scenes given.
class GameWindowOwnDataTest : public GameWindowTest
{
protected:
    void Use(const std::vector<mw::test::QuestDesc>& quests)
    {
        const std::vector<uint8_t> image = mw::test::ImageOfQuests(quests);
        ASSERT_TRUE(m_Database.LoadImage(image.data(), image.size()));
    }
};

TEST_F(GameWindowOwnDataTest, WithoutTheQuestProgressNoLevelStarts)
{
    Use({{"L1", {mw::test::SceneOf("s_start", {})}}});
    CGameWindow& window = NewWindow({"L1"});
    window.Start();
    EXPECT_NE(Log().find("Cannot start the game."), std::string::npos);
    EXPECT_EQ(window.GetCurrentQuest(), nullptr);
    EXPECT_EQ(window.GetLevelQuest(), nullptr);
    Step(20);
    EXPECT_TRUE(ReturnedToMainMenu(window));
}

TEST_F(GameWindowOwnDataTest, WithoutTheBrewingSceneTheBrewingLevelIsNotEntered)
{
    Use({{"L1", {mw::test::SceneOf("s_start", {})}}, {"Progress", {mw::test::SceneOf("s_progress", {})}}});
    CGameWindow& window = NewWindow({"L1"});
    window.Start();
    ASSERT_EQ(Main(), "s_start");
    window.EnterProgressLevel();
    EXPECT_NE(Log().find("Scene not found: 'ms_witches_house_fireplace'."), std::string::npos);
    EXPECT_EQ(window.GetCurrentQuest(), window.GetLevelQuest());
    EXPECT_FALSE(window.GetProgressSystem().IsOpen());
    EXPECT_FALSE(window.GetHud().IsInProgressMode());
    EXPECT_FLOAT_EQ(window.GetBackgroundSounds().GetVolumeFactor(), 1.0f);
    Run(100);
    EXPECT_EQ(Top(), "s_start");
}

} // namespace
} // namespace game::test
