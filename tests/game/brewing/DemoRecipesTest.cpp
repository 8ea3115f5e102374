// The demo's recipes against the demo's levels: every ingredient and potion
// path names an item of its level, the recipes keep within what the bar and
// the save hold, and an ingredient taken in the level goes to the inventory
// while the pot is locked and is marked collected either way. Level2's
// recipe comes from the workroom's rusted box, looked at empty-handed, and
// the potion it brews opens that box.

#include <gtest/gtest.h>

#include <string>

#include "game/brewing/ProgressSystem.h"
#include "game/hud/Hud.h"
#include "game/shell/CustomBlockRouting.h"
#include "game/shell/GameWindow.h"
#include "qe/GroupObject.h"
#include "qe/Quest.h"
#include "qe/SceneObject.h"
#include "core/StringTable.h"
#include "game/hud/Inventory.h"
#include "game/hud/ItemInHand.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace
{

using game::CIngredientSlot;
using mw::core::CFixedString88;

// With every block type of the game, as the program registers them.
class DemoRecipesTest : public game::test::GameWindowTest
{
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        game::RegisterCustomBlocks();
    }
};

bool IsItem(qe::CSceneObject* object)
{
    return object && object->GetKind() == qe::KindGroup &&
           static_cast<qe::CGroupObject*>(object)->FindChild(CFixedString88("__inv")) != nullptr;
}

TEST_F(DemoRecipesTest, EveryIngredientAndPotionIsAnItemOfItsLevel)
{
    for (const char* level : {"Level1", "Level2"})
    {
        game::CGameWindow& window = NewWindow({level});
        window.Start();
        Frame();
        game::CProgressSystem& brewing = window.GetProgressSystem();
        const game::CProgressInventory& bar = *brewing.GetIngredientBar();
        const game::CRecipe* own = nullptr;
        size_t slots = 0;
        for (size_t i = 0; i < brewing.GetRecipes().GetCount(); ++i)
        {
            const game::CRecipe& recipe = brewing.GetRecipes().GetRecipe(i);
            slots += bar.GetRecord(i).slots.size();
            if (recipe.GetState() == game::CRecipe::Brewed)
                continue;
            own = &recipe;
            EXPECT_TRUE(IsItem(brewing.FindLevelObject(recipe.GetWinPotion()))) << recipe.GetWinPotion().c_str();
            for (const game::CRecipeStep& step : recipe.GetSteps())
            {
                if (!step.ingredient.IsEmpty())
                {
                    EXPECT_TRUE(IsItem(brewing.FindLevelObject(step.ingredient))) << step.ingredient.c_str();
                }
            }
            EXPECT_LE(bar.GetSlotCount(recipe.GetId()), int32_t(game::CProgressInventory::kSlotViews));
        }
        ASSERT_NE(own, nullptr) << level << " has a recipe of its own";
        EXPECT_LE(slots, game::CProgressInventory::kMaxSavedSlots);
    }
}

TEST_F(DemoRecipesTest, AnIngredientTakenBeforeThePotIsUnlockedGoesToTheInventory)
{
    game::CGameWindow& window = NewWindow();
    window.Start();
    RunScripts();
    Frame();
    ASSERT_EQ(Main(), "s_mill_yard");
    game::CProgressInventory& bar = *window.GetProgressSystem().GetIngredientBar();
    qe::CSceneObject* herb = window.GetProgressSystem().FindLevelObject(CFixedString88("s_mill_yard/glow_herb"));
    ASSERT_NE(herb, nullptr);
    ASSERT_TRUE(ClickObject("glow_herb"));
    RunScripts();
    EXPECT_TRUE(window.GetHud().GetInventory().Contains(herb)) << "the pot is still locked";
    ASSERT_GE(bar.GetSlotIndex(CFixedString88("potion_of_light"), CFixedString88("s_mill_yard/glow_herb")), 0);
    EXPECT_EQ(bar.GetRecord(0).slots[0].state, CIngredientSlot::Collected);
    EXPECT_FALSE(bar.IsCookable(CFixedString88("potion_of_light")));
}

// The miller's pot in the bedroom comes with the letter that unlocks the
// pot and adds the recipe; a click on it enters the brewing room, which
// shows the recipe that was just added.
TEST_F(DemoRecipesTest, TheMillersPotOpensTheBrewingRoomOnceTheLetterIsRead)
{
    game::CGameWindow& window = NewWindow();
    window.Start();
    RunScripts();
    window.GetSceneViewManager().OpenSceneByName(CFixedString88("ms_bedroom_bed"), false);
    Run(2000);
    ASSERT_EQ(Main(), "ms_bedroom_bed");
    EXPECT_FALSE(ClickObject("miller_pot")) << "the pot waits for the letter";
    ASSERT_TRUE(ClickObject("letter"));
    RunScripts(10000);
    Run(500);
    game::CProgressSystem& brewing = window.GetProgressSystem();
    EXPECT_TRUE(brewing.GetRecipes().IsRecipeUnlocked(CFixedString88("potion_of_light")));
    EXPECT_FALSE(brewing.IsOpen());
    ASSERT_TRUE(ClickObject("miller_pot"));
    EXPECT_TRUE(brewing.IsOpen());
    EXPECT_EQ(window.GetCurrentQuest(), window.GetProgressQuest());
    const game::CRecipe* shown = brewing.GetRecipes().GetSelectedRecipe();
    EXPECT_EQ(shown, nullptr) << "nothing is cookable or brewed yet";
}

// The rusted box tells of the potion of rust and adds its recipe at once (no
// flight keeps the window busy), only on a click: the level's start adds
// nothing. Once added, a click says nothing new; the potion opens the box.
TEST_F(DemoRecipesTest, TheRustedBoxAddsThePotionOfRustAndThePotionOpensIt)
{
    game::CGameWindow& window = NewWindow({"Level2"});
    window.Start();
    RunScripts();
    game::CProgressSystem& brewing = window.GetProgressSystem();
    const CFixedString88 rust("potion_of_rust");
    EXPECT_FALSE(brewing.GetRecipes().IsRecipeUnlocked(rust)) << "the level's start adds no recipe";
    EXPECT_FALSE(window.GetHud().GetPotButton().IsBusy());
    window.GetSceneViewManager().OpenSceneByName(CFixedString88("s_mill_workroom"), false);
    Run(2000);
    RunScripts();
    ASSERT_EQ(Main(), "s_mill_workroom");

    ASSERT_TRUE(ClickObject("rusty_box"));
    EXPECT_TRUE(brewing.GetRecipes().IsRecipeUnlocked(rust));
    EXPECT_FALSE(window.GetHud().GetPotButton().IsBusy()) << "the recipe is added without a flight";
    RunScripts();
    const std::u16string looked = mw::core::CStringTable::GetInstance().GetString(2200);
    EXPECT_EQ(window.GetHud().GetDescriptionLine().GetText(), looked);
    qe::CSceneObject* open = brewing.FindLevelObject(CFixedString88("s_mill_workroom/rusty_box_open"));
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->HasStateFlag(qe::StateHidden)) << "looking opens nothing";

    // The brewed potion, given to the player, eats the padlock away.
    qe::CSceneObject* potion = brewing.FindLevelObject(CFixedString88("s_mill_workroom/potion_of_rust"));
    ASSERT_NE(potion, nullptr);
    ASSERT_TRUE(window.GetHud().GetInventory().AddItem(*potion, false));
    window.GetHud().GetItemInHand().Take(*potion);
    ASSERT_TRUE(ClickObject("rusty_box"));
    RunScripts();
    Run(1000);
    EXPECT_FALSE(open->HasStateFlag(qe::StateHidden));
    EXPECT_FALSE(window.GetHud().GetInventory().Contains(potion));
    EXPECT_EQ(window.GetHud().GetDescriptionLine().GetText(),
              std::u16string(mw::core::CStringTable::GetInstance().GetString(2161)));
}

// In the game window, whose tutorial runs no step, a collected ingredient of
// a complete recipe goes from the bar into the hand.
TEST_F(DemoRecipesTest, TheBarHandsACollectedIngredientOverWhileNoTutorialStepRuns)
{
    game::CGameWindow& window = NewWindow({"Level2"});
    window.Start();
    RunScripts();
    game::CProgressSystem& brewing = window.GetProgressSystem();
    game::CProgressInventory& bar = *brewing.GetIngredientBar();
    brewing.UnlockRecipe(CFixedString88("potion_of_rust"));
    for (const char* path : {"s_mill_workroom/iron_nail", "s_mill_loft/sour_apple", "s_mill_loft/raven_feather",
                             "s_mill_workroom/tallow_stub"})
    {
        qe::CSceneObject* object = brewing.FindLevelObject(CFixedString88(path));
        ASSERT_NE(object, nullptr) << path;
        bar.MarkTaken(*object);
    }
    window.EnterProgressLevel();
    Run(500);
    ASSERT_EQ(Top(), "ms_witches_house_fireplace");
    ASSERT_TRUE(window.OnClick(bar.GetSlotView(0).GetScreenPosition()));
    const game::CItemInHand& hand = window.GetHud().GetItemInHand();
    ASSERT_TRUE(hand.IsHolding());
    EXPECT_EQ(hand.GetObject(), brewing.FindLevelObject(CFixedString88("s_mill_workroom/iron_nail")));
}

} // namespace
