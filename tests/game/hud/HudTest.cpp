// The HUD over a running game of the demo: who is offered input in which
// mode, its saved section held to its budget in both directions, and a
// level entry that shows the inventory and the hint button.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "core/DeclarationRegistry.h"
#include "core/StringTable.h"
#include "game/hud/Hud.h"
#include "tests/game/hud/HudFixtures.h"
#include "game/shell/GameEvent.h"
#include "graphics/FontManager.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "tests/game/hud/HudFixtures.h"
#include "tests/game/hud/HudWindowFixtures.h"
#include "tests/game/shell/GameWindowFixtures.h"
#include "tests/qe/QuestFixtures.h"

namespace game::test
{
namespace
{

class HudTest : public DemoHudWindowTest
{
protected:

    // A screen point on the inventory's visible rim at the bottom middle.
    mw::core::CPointF InventoryPoint()
    {
        for (int y = 1079; y > 700; --y)
            if (Hud().GetInventory().HitTest(960, y))
                return {960.0f, float(y)};
        ADD_FAILURE() << "no point of the inventory at x 960";
        return {};
    }
    mw::core::CPointF MenuPoint()
    {
        const CScreenPlacement& drawn = Hud().GetMenuButton().GetButtonRect().GetDrawn();
        EXPECT_GT(drawn.rectWidth, 0.0f);
        return {drawn.left + drawn.rectWidth / 2.0f, drawn.top + drawn.rectHeight / 2.0f};
    }
    mw::core::CPointF HintPoint()
    {
        Hud().GetHintButton().Unlock();
        return Hud().GetHintButton().GetScreenCentre();
    }
    // The point in the top scene is the screen point for these pieces.
    bool Click(mw::core::CPointF point) { return Hud().OnMouseClick(point, point); }
};

TEST_F(HudTest, ALevelEntryShowsTheInventoryAndTheHintButton)
{
    ASSERT_FALSE(Hud().IsHidden());
    EXPECT_TRUE(Hud().IsMenuButtonVisible());
    EXPECT_EQ(Hud().GetSaveSize(), 6152 + 16 + 4 + 17152 + 33964);

    // A reset hides everything, the menu button too; entering the level again
    // shows it.
    Hud().Reset();
    EXPECT_TRUE(Hud().IsHidden());
    EXPECT_FALSE(Hud().IsMenuButtonVisible());
    EXPECT_FALSE(Click(InventoryPoint()));
    ASSERT_TRUE(Window().GoToLevel(mw::core::CFixedString88("Level1"), nullptr));
    RunScripts();
    Run(1000);
    Frame();
    ASSERT_FALSE(Window().IsBusy());
    EXPECT_FALSE(Hud().IsHidden());

    // Both are where a click finds them, and drawn.
    EXPECT_TRUE(Click(InventoryPoint()));
    EXPECT_TRUE(Click(HintPoint()));
    const CScreenPlacement& hint = Hud().GetHintButton().GetPlacement().GetDrawn();
    EXPECT_GT(hint.rectWidth, 0.0f);
    EXPECT_GT(hint.left, 960.0f) << "the hint button sits at the right";
}

// Which pieces a click reaches in each mode: a table of modes against the
// inventory's rim, the hint button and the menu button.
TEST_F(HudTest, TheModesDecideWhichPiecesAClickReaches)
{
    struct Case
    {
        const char* name;
        std::function<void(CHud&)> enter;
        std::function<void(CHud&)> leave;
        bool inventory;
        bool hint;
        bool menu;
    };
    const std::vector<Case> cases = {
        {"plain", [](CHud&) {}, [](CHud&) {}, true, true, true},
        {"minigame mode", [](CHud& h) { h.SetMinigameMode(true); }, [](CHud& h) { h.SetMinigameMode(false); }, false,
         false, true},
        {"progress mode", [](CHud& h) { h.EnterProgressMode(); }, [](CHud& h) { h.LeaveProgressMode(); }, false, true,
         true},
        {"hidden", [](CHud& h) { h.Hide(); }, [](CHud& h) { h.Show(); }, false, false, false},
        {"hidden by a dialogue", [](CHud& h) { h.SetHidden(true); }, [](CHud& h) { h.SetHidden(false); }, false, false,
         true},
    };
    const mw::core::CPointF inventory = InventoryPoint();
    const mw::core::CPointF hint = HintPoint();
    const mw::core::CPointF menu = MenuPoint();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.enter(Hud());
        EXPECT_EQ(Click(inventory), c.inventory);
        Hud().GetHintButton().CancelPendingHint();
        EXPECT_EQ(Click(hint), c.hint);
        Hud().GetHintButton().CancelPendingHint();
        // The menu button opens the in-game menu.
        EXPECT_EQ(Click(menu), c.menu);
        if (c.menu)
            Window().CloseModal();
        c.leave(Hud());
    }
}

TEST_F(HudTest, WhileTheGameIsBusyOnlyASpeechBubbleTakesAClick)
{
    const mw::core::CPointF inventory = InventoryPoint();
    Window().PlayCutScene(mw::core::CFixedString88("cs_lantern_lit"));
    ASSERT_TRUE(Window().IsBusy());
    // The hint pieces hear the same through the HUD.
    EXPECT_TRUE(Hud().IsBusy());
    EXPECT_TRUE(Hud().IsCutScenePlaying());
    EXPECT_FALSE(Click(inventory));
    EXPECT_FALSE(Hud().OnMouseMove(inventory, inventory));
    CGameEvent event;
    EXPECT_FALSE(Hud().OnMouseUp(inventory, inventory, event));

    Hud().GetDescriptionLine().ShowBubble(398, 960, 540, 0, 5000);
    EXPECT_TRUE(Click({100, 500}));
    Window().GetCutScenePlayer().Stop();
    EXPECT_FALSE(Hud().IsBusy());

    // What the hint button asks to be described shows in the panel.
    Hud().GetDescriptionLine().Hide();
    Hud().ShowDescription(447);
    EXPECT_FALSE(Hud().GetDescriptionLine().IsBubbleMode());
    EXPECT_EQ(Narrow(Hud().GetDescriptionLine().GetText()), "Not with this.");
}

TEST_F(HudTest, TheLeftPanelArtHugsTheScreensLeftEdge)
{
    struct Case
    {
        int width;
        int height;
        float edge;
    };
    for (const Case& c : {Case{1920, 1080, 0.0f}, Case{2560, 1080, -320.0f}, Case{1440, 1080, 240.0f},
                          Case{1280, 1024, (1920.0f - 1280.0f / (1024.0f / 1080.0f)) / 2.0f}})
    {
        SCOPED_TRACE(c.width);
        Hud().Resize(c.width, c.height, float(c.height) / 1080.0f);
        ASSERT_NE(Hud().GetLeftPanel().GetRect(), nullptr);
        EXPECT_NEAR(Hud().GetLeftPanel().GetRect()->GetLogical().centre.x, 960.0f + c.edge, 0.01f);
        EXPECT_NEAR(Hud().GetBorderClip().GetRect()->GetLogical().centre.x, 960.0f + c.edge - 33.0f, 0.01f);
    }
}

// A maxiscene on top moves the left panel into its frame; another miniscene
// over it keeps it there; a main scene, or closing the maxiscene, brings it
// back to the screen's edge. A miniscene without the HUD is no maxiscene.
TEST_F(HudTest, AMaxisceneOnTopDocksTheLeftPanelUntilItCloses)
{
    using mw::test::SizedScene;
    const uint32_t mini = qe::SceneFlagMiniscene;
    qe::CQuestDatabase database;
    auto quest = mw::test::BuildQuest(
        database,
        {SizedScene("main", 1920, 1080, {0, 0, 1920, 1080}), SizedScene("max", 1920, 1080, {0, 0, 1920, 1080}, mini),
         SizedScene("box", 1200, 700, {0, 0, 1200, 700}, mini),
         SizedScene("nogui", 1920, 1080, {0, 0, 1920, 1080}, mini | qe::SceneFlagNoGuiMiniscene)});
    ASSERT_TRUE(quest);
    std::vector<std::unique_ptr<qe::CSceneView>> views;
    for (int i = 0; i < 4; ++i)
    {
        views.push_back(std::make_unique<qe::CSceneView>());
        views.back()->SetScene(quest->GetScene(size_t(i)));
    }
    qe::CSceneView& main = *views[0];
    qe::CSceneView& max = *views[1];
    qe::CSceneView& box = *views[2];
    qe::CSceneView& nogui = *views[3];
    EXPECT_TRUE(IsMaxiscene(*max.GetScene()));
    EXPECT_FALSE(IsMaxiscene(*box.GetScene()));
    EXPECT_FALSE(IsMaxiscene(*nogui.GetScene()));

    Hud().Resize(2560, 1080, 1.0f);
    auto leftPanelX = [&] { return Hud().GetLeftPanel().GetRect()->GetLogical().centre.x - 960.0f; };
    auto borderX = [&] { return Hud().GetBorderClip().GetRect()->GetLogical().centre.x - 960.0f; };
    struct Step
    {
        const char* name;
        std::function<void()> act;
        bool maxiscene;
        float leftPanel;
    };
    const std::vector<Step> steps = {
        {"the main scene", [&] { Hud().OnSceneChanged(main); }, false, -320.0f},
        {"the maxiscene opens", [&] { Hud().OnSceneChanged(max); }, true, 240.0f},
        {"a miniscene over it", [&] { Hud().OnSceneChanged(box); }, true, 240.0f},
        {"the screen changes", [&] { Hud().Resize(1920, 1080, 1.0f); }, true, 240.0f},
        {"the maxiscene closes", [&] { Hud().OnSceneClosed(*max.GetScene()); }, false, 0.0f},
        {"a miniscene without the HUD", [&] { Hud().OnSceneChanged(nogui); }, false, 0.0f},
        {"the maxiscene again", [&] { Hud().OnSceneChanged(max); }, true, 240.0f},
        {"back to the main scene", [&] { Hud().OnSceneChanged(main); }, false, 0.0f},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(Hud().IsInMaxisceneMode(), step.maxiscene);
        EXPECT_EQ(Hud().GetMenuButton().IsDocked(), step.maxiscene);
        EXPECT_NEAR(leftPanelX(), step.leftPanel, 0.01f);
        EXPECT_NEAR(borderX(), step.leftPanel - 33.0f, 0.01f);
    }

    // Minigame mode ends when a main scene comes on top, not for a miniscene.
    Hud().SetMinigameMode(true);
    Hud().OnSceneChanged(box);
    EXPECT_TRUE(Hud().IsInMinigameMode());
    Hud().OnSceneChanged(main);
    EXPECT_FALSE(Hud().IsInMinigameMode());
    Hud().OnSceneChanged(Window().GetSceneViewManager().GetTopView());
}

// The hint is sent to the pot only while the pot is unlocked and brewing has
// a recipe that can be cooked; an unlocked pot alone leaves the hint to the scene.
TEST_F(HudTest, TheHintPointsAtThePotOnlyWhenARecipeCanBeCooked)
{
    struct CBrewing : CProgressSystem
    {
        mw::core::CFixedString88 cookable;
        mw::core::CFixedString88 GetFirstCookableRecipe() const override { return cookable; }
    } brewing;
    CPotButton& pot = Hud().GetPotButton();
    pot.SetProgressSystem(&brewing);
    mw::core::CPointF centre;
    brewing.cookable = mw::core::CFixedString88("r_lamp");
    EXPECT_FALSE(Hud().GetPotHint(centre)) << "the pot is still locked";
    pot.Unlock({960.0f, 540.0f}, 1000.0f);
    brewing.cookable = mw::core::CFixedString88();
    EXPECT_FALSE(Hud().GetPotHint(centre)) << "nothing to cook";
    brewing.cookable = mw::core::CFixedString88("r_lamp");
    EXPECT_TRUE(Hud().GetPotHint(centre));
    pot.SetProgressSystem(nullptr);
}

// The section is written part by part and read back the same way; a part's
// damaged bytes fail the whole load at that part.
TEST_F(HudTest, TheSavedSectionKeepsToItsBudgetBothWays)
{
    qe::CScene* yard = Window().GetSceneViewManager().GetMainView().GetScene();
    ASSERT_NE(yard, nullptr);
    qe::CQuest& level = *Window().GetLevelQuest();
    std::vector<qe::CSceneObject*> items;
    for (const auto& object : yard->GetObjects())
        if (items.size() < 6 && Hud().GetInventory().AddItem(*object, false))
            items.push_back(object.get());
    ASSERT_EQ(items.size(), 6u);

    qe::CStateWriter writer;
    writer.Allocate(size_t(Hud().GetSaveSize()));
    Hud().SaveState(writer);
    ASSERT_FALSE(writer.Failed());
    const std::vector<uint8_t> saved(writer.GetData(), writer.GetData() + writer.GetLength());
    EXPECT_LE(saved.size(), size_t(Hud().GetSaveSize()));

    // Read back whole into an emptied HUD; the profile's difficulty is applied.
    TestProfiles().SetDifficulty(1);
    Hud().Reset();
    Hud().SetDifficulty(0);
    {
        qe::CStateReader reader(saved.data(), saved.size());
        ASSERT_TRUE(Hud().LoadState(reader, level));
        EXPECT_EQ(reader.GetPosition(), saved.size());
    }
    EXPECT_EQ(Hud().GetInventory().GetItemCount(), 6u);
    EXPECT_EQ(Hud().GetDifficulty(), 1);

    // The hint mana's part starts after the inventory (4 + 6 x 96 + 4), the
    // hint button (16) and the pot button (4) parts.
    const size_t hintMana = 4 + 6 * 96 + 4 + 16 + 4;
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const std::vector<Case> cases = {
        {"the inventory counts 65 cells", [](std::vector<uint8_t>& b) { b[0] = 65; }},
        {"the pot's flag is 2", [](std::vector<uint8_t>& b) { b[hintMana - 4] = 2; }},
        {"the bytes end inside the hint mana", [](std::vector<uint8_t>& b) { b.resize(hintMana + 6); }},
        {"the bytes end inside the inventory", [](std::vector<uint8_t>& b) { b.resize(100); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = saved;
        c.damage(bytes);
        Hud().SetDifficulty(0);
        qe::CStateReader reader(bytes.data(), bytes.size());
        EXPECT_FALSE(Hud().LoadState(reader, level));
        EXPECT_EQ(Hud().GetDifficulty(), 0) << "a refused section applies no difficulty";
    }
    TestProfiles().SetDifficulty(0);
}

} // namespace
} // namespace game::test
