// The order in which the game window calls its members: one frame's update
// and drawing, and the click router's offers, recorded and compared with the
// order the game is built for.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "game/menus/IngameMenu.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/MemberCalls.h"
#include "gui/CursorManager.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

using Calls = std::vector<std::string>;

// One frame's update at rest, in order.
const Calls kUpdateAtRest = {
    "CustomBlocks.Update",   "Tutorial.Update",    "CutScenes.Update",   "BackgroundSounds.Update",
    "Music.Update",          "SceneEffects.Update", "EventListeners.Update", "MorphObjects.Update",
    "Quest.Update",          "SceneViews.Update",  "Hud.Update",         "Notepad.UpdateMotivation",
    "Minigames.Update",      "Highlight.Update",   "VolumeFader.Update", "Dialogues.Update",
};

Calls Without(Calls calls, const std::string& call)
{
    std::erase(calls, call);
    return calls;
}

Calls With(Calls calls, const std::string& after, const std::string& call)
{
    calls.insert(std::find(calls.begin(), calls.end(), after) + 1, call);
    return calls;
}

class GameWindowOrderTest : public GameWindowTest
{
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        NewWindow().Start();
        // Level1's first blocks (the tutorial's question, declined, and its
        // lessons) settle, and the level's start is saved.
        for (int i = 0; i < 5; ++i)
            Frame();
        m_Calls.Clear();
    }
    Calls Update()
    {
        m_Calls.Clear();
        Step(20);
        return m_Calls.GetCalls();
    }

    CMemberCalls m_Calls;
};

TEST_F(GameWindowOrderTest, AFrameUpdatesTheMembersInTheGamesOrder)
{
    EXPECT_EQ(Update(), kUpdateAtRest);

    // Brewing is updated only while its window is open; the quest that
    // stopped being current gets its one owed script step at the end.
    Window().EnterProgressLevel();
    EXPECT_EQ(Update(), With(With(kUpdateAtRest, "Dialogues.Update", "Brewing.Update"), "Brewing.Update",
                             "OtherQuest.Update"));
    EXPECT_EQ(Update(), With(kUpdateAtRest, "Dialogues.Update", "Brewing.Update"));
    Window().LeaveProgressLevel();
    Update();

    // A cut scene holds the music (its track is stopped, not updated).
    Window().PlayCutScene(mw::core::CFixedString88("cs_lantern_lit"));
    EXPECT_EQ(Update(), Without(kUpdateAtRest, "Music.Update"));
    Window().GetCutScenePlayer().Stop();

    // A modal child pauses the game: no member is updated.
    Window().OpenIngameMenu();
    EXPECT_EQ(Update(), Calls{});
    Window().CloseModal();
    EXPECT_EQ(Update(), kUpdateAtRest);
}

TEST_F(GameWindowOrderTest, TheTutorialsRequestSlidesTheInventoryUpBeforeTheMembers)
{
    Window().GetTutorial().SetHudRefreshPending(true);
    const Calls calls = Update();
    EXPECT_FALSE(Window().GetTutorial().IsHudRefreshPending());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "Inventory.Show(0)");
    EXPECT_EQ(Calls(calls.begin() + 1, calls.end()), kUpdateAtRest);
}

TEST_F(GameWindowOrderTest, TheAutosaveComesAfterTheMembersAndWritesTheImage)
{
    // One frame before the autosave is due.
    Run(Window().GetAutosaveCountdown() - 20);
    const Calls due = Update();
    ASSERT_GE(due.size(), 2u);
    EXPECT_EQ(Calls(due.begin(), due.begin() + long(kUpdateAtRest.size())), kUpdateAtRest);
    EXPECT_EQ(Calls(due.begin() + long(kUpdateAtRest.size()), due.end()),
              (Calls{"Window.Autosave", "Window.WriteSaveFile"}));
    EXPECT_EQ(Window().GetAutosaveCountdown(), CGameWindow::kAutosaveMs);
}

TEST_F(GameWindowOrderTest, ADrawnFrameAndALayoutFollowTheGamesOrder)
{
    mw::graphics::CRenderer& renderer = m_Screen->Renderer();
    ASSERT_TRUE(renderer.BeginFrame());
    Window().Render(renderer);
    renderer.EndFrame();
    EXPECT_EQ(m_Calls.GetCalls(), (Calls{"SceneViews.Render", "Minigames.Render", "Highlight.Render", "Hud.Render",
                                         "Dialogues.Render", "Tutorial.Render", "CutScenes.Render"}));
    m_Calls.Clear();
    Window().Layout();
    EXPECT_EQ(m_Calls.GetCalls(),
              (Calls{"Hud.Resize", "CutScenes.Resize", "Minigames.Resize", "SceneEffects.SetScreenScale",
                     "Brewing.Resize", "SceneViews.Layout", "Dialogues.Resize", "Tutorial.Resize"}));
}

// The click router offers a click in a fixed order and stops at the first
// member that takes it; busy keeps it from the HUD and the scene.
TEST_F(GameWindowOrderTest, TheClickRouterOffersAClickInOrderUntilOneTakesIt)
{
    const Calls pass = {"Tutorial.OnMouseClick", "Tutorial.OnGameEvent(0)"};
    const Calls router = {"Brewing.OnMouseClick", "Minigames.OnPriorityMouseClick", "Hud.OnMouseClick",
                          "Dialogues.OnMouseClick", "Minigames.OnMouseClick", "SceneViews.OnClick",
                          "Tutorial.OnMouseClick"};
    auto upTo = [&](const std::string& last) {
        Calls calls = pass;
        calls.insert(calls.end(), router.begin(), std::find(router.begin(), router.end(), last) + 1);
        return calls;
    };
    struct Case
    {
        const char* name;
        bool hudTakes;
        bool minigamesTake;
        bool busy;
        Calls expected;
        int32_t eventId;
        int32_t eventArgument;
    };
    const Case cases[] = {
        {"nobody takes it", false, false, false, upTo("Tutorial.OnMouseClick"), 0, 0},
        {"the HUD takes it", true, false, false, upTo("Hud.OnMouseClick"), 0, 0},
        {"the minigames take it", false, true, false, upTo("Minigames.OnMouseClick"), 17, 4},
        {"busy", true, false, true,
         Without(Without(upTo("Tutorial.OnMouseClick"), "Hud.OnMouseClick"), "SceneViews.OnClick"), 0, 0},
    };
    // A spot of the yard's backdrop: no block takes a click there.
    const mw::core::CPointF backdrop{960, 100};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A speech bubble on screen takes any click.
        if (c.hudTakes)
            Window().GetHud().GetDescriptionLine().ShowBubble(398, 960, 540, 0, 5000);
        Window().GetMinigamesManager().SetTakesClicks(c.minigamesTake);
        if (c.busy)
            Window().PlayCutScene(mw::core::CFixedString88("cs_lantern_lit"));
        m_Calls.Clear();
        const bool taken = Window().OnClick(backdrop);
        EXPECT_EQ(taken, (c.hudTakes && !c.busy) || c.minigamesTake);
        Calls expected = c.expected;
        expected.push_back("Tutorial.RecordGameEvent(" + std::to_string(c.eventId) + ")");
        EXPECT_EQ(m_Calls.GetCalls(), expected);
        const CGameEvent& event = CEventDispatcher::GetInstance().GetLastEvent();
        EXPECT_EQ(event.GetId(), c.eventId);
        EXPECT_EQ(event.GetArgument1(), 1);
        EXPECT_EQ(event.GetArgument2(), c.eventArgument);
        Window().GetCutScenePlayer().Stop();
        Window().GetHud().GetDescriptionLine().Hide();
    }
    Window().GetMinigamesManager().SetTakesClicks(false);

    // A click while a command tree runs shows the tutorial id 10 first.
    ASSERT_TRUE(ClickObject("bell"));
    ASSERT_TRUE(Window().GetCurrentQuest()->IsScriptRunning());
    m_Calls.Clear();
    EXPECT_FALSE(Window().OnClick(backdrop));
    ASSERT_GE(m_Calls.GetCalls().size(), 2u);
    EXPECT_EQ(m_Calls.GetCalls()[1], "Tutorial.OnGameEvent(10)");
    RunScripts();

    // While the level completes, clicks reach nobody.
    Window().RequestLevelComplete();
    m_Calls.Clear();
    EXPECT_FALSE(Window().OnClick(backdrop));
    EXPECT_EQ(m_Calls.GetCalls(), Calls{});
}

// Presses reach the click router in the first phase only, with the left
// button (a double click with any); a modal child takes all input first.
TEST_F(GameWindowOrderTest, OnlyTheFirstPhaseOfALeftPressReachesTheClickRouter)
{
    const mw::gui::CPoint backdrop{960, 100};
    auto routed = [&](auto press) {
        m_Calls.Clear();
        press();
        const Calls& calls = m_Calls.GetCalls();
        return std::find(calls.begin(), calls.end(), "Brewing.OnMouseClick") != calls.end();
    };
    EXPECT_TRUE(routed([&] { Window().OnMouseDown(backdrop, 0, 0, 0); }));
    EXPECT_FALSE(routed([&] { Window().OnMouseDown(backdrop, 0, 0, 1); }));
    EXPECT_FALSE(routed([&] { Window().OnMouseDown(backdrop, 1, 0, 0); }));
    EXPECT_TRUE(routed([&] { Window().OnMouseDoubleClick(backdrop, 0, 0); }));
    EXPECT_FALSE(routed([&] { Window().OnMouseDoubleClick(backdrop, 0, 1); }));
    Window().OpenIngameMenu();
    EXPECT_FALSE(routed([&] { Window().OnMouseDown(backdrop, 0, 0, 0); }));
    Window().CloseModal();
    EXPECT_TRUE(routed([&] { Window().OnMouseDown(backdrop, 0, 0, 0); }));
}

// A held item that nobody takes is dropped; when the pointer is over an
// object it could be used on, one of the twelve remarks shows.
TEST_F(GameWindowOrderTest, AHeldItemThatNobodyTakesIsDroppedWithARemark)
{
    const int32_t remarks[] = {398, 447, 448, 221, 224, 225, 226, 227, 229, 228, 230, 231};
    std::string xml = "<?xml version=\"1.0\"?>\n<strings>";
    for (int32_t id : remarks)
        xml += "<string id=\"" + std::to_string(id) + "\">remark " + std::to_string(id) + "</string>";
    xml += "</strings>";
    ASSERT_TRUE(mw::core::CStringTable::GetInstance().BuildFromXml(xml.data(), xml.size()));
    CItemInHand& hand = Window().GetHud().GetItemInHand();
    CTextLine& line = Window().GetHud().GetDescriptionLine();

    // The pointer over the backdrop: dropped without a word.
    mw::gui::CCursorManager::GetInstance().OnMouseMove({960, 100});
    hand.Take(mw::core::CFixedString88("ms_toolbox/crowbar"));
    EXPECT_FALSE(Window().OnClick({960, 100}));
    EXPECT_FALSE(hand.IsHolding());
    EXPECT_TRUE(line.GetText().empty());

    // The pointer over the boards, which the crowbar opens: a remark.
    const mw::core::CPointF boards = ObjectCentre("boards");
    mw::gui::CCursorManager::GetInstance().OnMouseMove({int32_t(boards.x), int32_t(boards.y)});
    hand.Take(mw::core::CFixedString88("ms_toolbox/crowbar"));
    EXPECT_FALSE(Window().OnClick({960, 100}));
    EXPECT_FALSE(hand.IsHolding());
    const std::string text = Narrow(line.GetText());
    bool known = false;
    for (int32_t id : remarks)
        known = known || text == "remark " + std::to_string(id);
    EXPECT_TRUE(known) << text;
    mw::gui::CCursorManager::GetInstance().OnMouseMove({0, 0});
}

TEST_F(GameWindowOrderTest, AClickDuringAVoiceOverIsNoted)
{
    EXPECT_FALSE(Window().WasClickedDuringVoiceover());
    Window().OnClick({960, 100});
    EXPECT_FALSE(Window().WasClickedDuringVoiceover());
    Window().BeginVoiceover();
    Window().OnClick({960, 100});
    EXPECT_TRUE(Window().WasClickedDuringVoiceover());
    Window().SetVoiceoverActive(false);
    EXPECT_FALSE(Window().WasClickedDuringVoiceover());
    Window().OnClick({960, 100});
    EXPECT_FALSE(Window().WasClickedDuringVoiceover());
}

} // namespace
} // namespace game::test
