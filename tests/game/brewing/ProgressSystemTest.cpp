// The brewing system: what opening selects, when a recipe that became
// cookable is announced, how clicks are taken while a station works, what
// the take command learns of ingredients, and the brewing save section
// within its budget, restored or refused as a whole.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/shell/EventDispatcher.h"
#include "game/shell/GameEvent.h"
#include "tests/game/brewing/RecipeFixtures.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;

// Reads the selection as a plain string, "" for none, so that the tests check a selected id and no
// selection with the same string compare.
const char* Selected(CRecipeWorld& world)
{
    const game::CRecipe* recipe = world.Recipes().GetSelectedRecipe();
    return recipe ? recipe->GetId().c_str() : "";
}

// Three fresh worlds take the rule's branches in turn: a cookable recipe, no cookable but a brewed
// one, and neither. The skip button is checked along with the selection, as it shows only for a
// cookable recipe.
TEST(ProgressSystem, OpeningSelectsTheFirstCookableRecipeElseTheLastBrewed)
{
    {
        CRecipeWorld world;
        world.m_System.UnlockRecipe(CFixedString88("light"));
        world.m_System.UnlockRecipe(CFixedString88("rust"));
        // Nail and moss are all that rust needs, while light still lacks herb, root and shared.
        world.Take({"nail", "moss"});
        world.m_System.Open();
        EXPECT_STREQ(Selected(world), "rust") << "the only cookable of two unlocked recipes";
        EXPECT_TRUE(world.m_System.GetWindow().IsSkipButtonVisible());
        // In these tests the bar's records run in the order of the recipe list, brewed ones
        // included: old is 0, light 1, rust 2.
        EXPECT_EQ(world.Bar().GetCurrentRecord(), &world.Bar().GetRecord(2));
        world.m_System.SelectRecipe(CFixedString88("light"));
        EXPECT_FALSE(world.m_System.GetWindow().IsSkipButtonVisible()) << "light is not cookable";
        // The system is still open and rust still cookable, so a new choice here would move the
        // selection from light back to rust.
        world.m_System.Open();
        EXPECT_STREQ(Selected(world), "light") << "opening again selects nothing";
    }
    {
        // At L3 the five recipes of L1 and L2 load as brewed, twin the last of them, and later is
        // locked.
        CRecipeWorld world(kRecipeFile, "L3");
        world.m_System.Open();
        EXPECT_STREQ(Selected(world), "twin") << "the last brewed recipe";
        EXPECT_FALSE(world.m_System.GetWindow().IsSkipButtonVisible());
    }
    {
        // At L1 the list holds only old, still locked, so there is nothing cookable or brewed to
        // fall back on.
        CRecipeWorld world(kRecipeFile, "L1");
        world.m_System.Open();
        EXPECT_STREQ(Selected(world), "");
        EXPECT_FALSE(world.m_System.GetWindow().IsSkipButtonVisible());
        world.m_System.Close();
        // Closing a system that is already closed must change nothing.
        world.m_System.Close();
        EXPECT_FALSE(world.m_System.IsOpen());
    }
}

// Follows one announcement through its life: pending while closed, kept by the save, still pending
// after Open, sent by the first Update after it. The recipe is not unlocked here; having its one
// ingredient is enough to make it pending.
TEST(ProgressSystem, ARecipeCompletedWhileClosedIsAnnouncedAtTheFirstFrameOpen)
{
    const std::string xml =
        "<recipes><level id=\"L2\"><r id=\"healing_potion\"><s method=\"crush\" ingredient=\"yard/herb\"/></r>"
        "</level></recipes>";
    CRecipeWorld world(xml);
    game::CEventDispatcher& events = game::CEventDispatcher::GetInstance();
    // The dispatcher is a single instance shared by the tests, so an event left from an earlier
    // one is cleared first; id 0 then means that none was sent.
    events.GetLastEvent().Reset();
    world.Take({"herb"});
    world.m_System.Update(16);
    EXPECT_TRUE(world.m_System.IsAnnouncementPending()) << "closed: nothing is announced";
    EXPECT_EQ(events.GetLastEvent().GetId(), 0);

    // The pending announcement is part of the save.
    const std::vector<uint8_t> saved = world.Save();
    // The same recipe text is needed, since the saved recipe states go by position in the list and
    // carry no ids.
    CRecipeWorld loaded(xml);
    qe::CStateReader reader(saved.data(), saved.size());
    ASSERT_TRUE(loaded.m_System.LoadState(reader));
    EXPECT_STREQ(loaded.m_System.GetPendingRecipe().c_str(), "healing_potion");

    world.m_System.Open();
    EXPECT_TRUE(world.m_System.IsAnnouncementPending()) << "not before the first frame";
    world.m_System.Update(16);
    EXPECT_FALSE(world.m_System.IsAnnouncementPending());
    EXPECT_TRUE(world.m_System.GetPendingRecipe().IsEmpty());
    EXPECT_EQ(events.GetLastEvent().GetId(), 24) << "healing_potion_became_cookable";
}

TEST(ProgressSystem, AClickWhileAStationWorksIsSwallowed)
{
    // The override stands in for a working station, so no recipe, HUD or mini-game has to be set
    // up.
    struct CBusy : game::CProgressSystem
    {
        bool IsMinigameRunning() const override { return true; }
    } busy;
    // Being closed counts before being busy: the click is left for others although the override
    // reports a running mini-game.
    EXPECT_FALSE(busy.OnMouseClick({10.0f, 10.0f})) << "closed: nothing is taken";
    busy.Open();
    EXPECT_TRUE(busy.OnMouseClick({10.0f, 10.0f}));
}

// Two questions are kept apart: whether an object is an ingredient of a loaded recipe, locked or
// not, and whether it may be taken now, which needs such a recipe to be unlocked.
TEST(ProgressSystem, TheTakeCommandFliesOnlyIngredientsOfUnlockedRecipes)
{
    CRecipeWorld world;
    EXPECT_TRUE(world.m_System.IsIngredientObject(world.Object("root")));
    EXPECT_FALSE(world.m_System.IsIngredientObject(world.Object("other")));
    EXPECT_FALSE(world.m_System.TakeIngredient(world.Object("root")));
    world.m_System.UnlockRecipe(CFixedString88("light"));
    EXPECT_TRUE(world.m_System.TakeIngredient(world.Object("root")));
    // Nail belongs to rust alone, which is still locked; other is only a potion to win, so no
    // unlocking would help it.
    EXPECT_FALSE(world.m_System.TakeIngredient(world.Object("nail")));
    EXPECT_FALSE(world.m_System.TakeIngredient(world.Object("other")));
}

TEST(ProgressSystem, TheSaveSectionRoundTripsWithinItsBudget)
{
    CRecipeWorld world;
    world.m_System.UnlockRecipe(CFixedString88("light"));
    world.m_System.UnlockRecipe(CFixedString88("rust"));
    // This makes rust cookable and leaves light with one of its three ingredients, so the save
    // holds both a complete and a partly filled record.
    world.Take({"herb", "nail", "moss"});
    world.m_System.SelectRecipe(CFixedString88("rust"));
    // The done step reaches the save only because rust is both unlocked and cookable.
    world.Recipes().GetSelectedRecipe()->MarkStepDone(CFixedString88("grate"), CFixedString88("yard/nail"));
    const std::vector<uint8_t> saved = world.Save();
    // The third part, 2180, is CRecipes::kSaveSize. Save() allocates this total, so a section that
    // outgrew it would also fail in the writer.
    EXPECT_EQ(world.m_System.GetMaxSaveSize(), 980 + 640 + 2180 + 100);
    EXPECT_LE(saved.size(), size_t(world.m_System.GetMaxSaveSize()));

    CRecipeWorld loaded;
    game::CInventory& inventory = loaded.m_Hud.GetInventory();
    // Both objects lie in the inventory before loading. The save unlocks light, which uses root,
    // so the load has to move root out and leave other alone.
    ASSERT_TRUE(inventory.AddItem(loaded.Object("root"), false));
    ASSERT_TRUE(inventory.AddItem(loaded.Object("other"), false));
    qe::CStateReader reader(saved.data(), saved.size());
    ASSERT_TRUE(loaded.m_System.LoadState(reader));
    // The load must use up the section exactly, neither leaving bytes behind nor stopping early.
    EXPECT_EQ(reader.GetRemaining(), 0u);
    EXPECT_STREQ(Selected(loaded), "rust");
    EXPECT_EQ(loaded.Recipes().GetSelectedRecipe()->GetDoneSteps().size(), 1u);
    EXPECT_TRUE(loaded.Recipes().IsRecipeUnlocked(CFixedString88("light")));
    EXPECT_TRUE(loaded.Bar().IsCookable(CFixedString88("rust")));
    // Record 1 is light and its slot 0 is herb, the ingredient of its first step, taken before the
    // save.
    EXPECT_EQ(loaded.Bar().GetRecord(1).slots[0].state, game::CIngredientSlot::Collected);
    EXPECT_FALSE(inventory.Contains(&loaded.Object("root"))) << "an unlocked recipe's ingredient goes to the bar";
    EXPECT_TRUE(inventory.Contains(&loaded.Object("other"))) << "no ingredient";

    // Every shorter section fails as a whole.
    for (size_t size = 0; size < saved.size(); size += 4)
    {
        // Each length gets a new world, so nothing left by one refused load can affect the next.
        CRecipeWorld cut;
        qe::CStateReader shortReader(saved.data(), size);
        EXPECT_FALSE(cut.m_System.LoadState(shortReader)) << size << " bytes";
    }
    // A pending id that is no sound name fails too.
    std::vector<uint8_t> damaged = saved;
    const uint16_t tooLong = 200;
    // The pending id's length lies 96 bytes before the end. Only its value changes and the section
    // keeps its full size, so the refusal comes from the length of 200 and not from missing data.
    std::memcpy(damaged.data() + damaged.size() - 96, &tooLong, 2);
    CRecipeWorld refused;
    qe::CStateReader damagedReader(damaged.data(), damaged.size());
    EXPECT_FALSE(refused.m_System.LoadState(damagedReader));
}

} // namespace
