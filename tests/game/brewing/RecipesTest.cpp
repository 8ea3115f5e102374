// The recipe list: which levels' recipes load and in which state, how they
// are unlocked, selected and shown, how their steps finish a potion, and
// their part of the brewing save with its sizes and damaged values.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/brewing/Recipes.h"
#include "tests/game/brewing/RecipeFixtures.h"
#include "tests/support/LogFile.h"

namespace
{

using namespace mw::test;
using game::CRecipe;
using mw::core::CFixedString88;

// Writes the list in order as "id=state " with a space after every entry, the last one too, so
// expected strings must end in a space. The states are 0 locked, 1 unlocked and 2 brewed.
std::string States(game::CRecipes& recipes)
{
    std::string text;
    for (size_t i = 0; i < recipes.GetCount(); ++i)
        text += std::string(recipes.GetRecipe(i).GetId().c_str()) + "=" +
                std::to_string(recipes.GetRecipe(i).GetState()) + " ";
    return text;
}

// Each row gives a level, whether the bonus chapter is played, and the list that must result. In
// the bonus chapter no earlier level is added: L2 then loads without old. A level that the file
// doesn't have gives an empty list rather than all levels as earlier ones.
TEST(Recipes, EarlierLevelsLoadBrewedTheCurrentLockedAndLaterOnesNot)
{
    struct Case
    {
        const char* level;
        bool bonus;
        const char* states;
    } cases[] = {
        // The bonus chapter's level counts in neither game but its own.
        {"L2", false, "old=2 light=0 rust=0 plain=0 twin=0 "},
        {"L1", false, "old=0 "},
        {"L3", false, "old=2 light=2 rust=2 plain=2 twin=2 later=0 "},
        {"LCE", true, "bonus=0 "},
        {"L2", true, "light=0 rust=0 plain=0 twin=0 "},
        {"nowhere", false, ""},
    };
    for (const Case& c : cases)
    {
        CRecipeWorld world(kRecipeFile, c.level, c.bonus);
        EXPECT_EQ(States(world.Recipes()), c.states) << c.level << (c.bonus ? " bonus" : "");
        EXPECT_EQ(world.Recipes().GetSelectedRecipe(), nullptr) << c.level;
    }
    // The fixture expects the document itself to load, so a wrong root is no load error; it only
    // leaves the list empty.
    CRecipeWorld wrongRoot("<potions><level id=\"L2\"><r id=\"a\"/></level></potions>");
    EXPECT_EQ(wrongRoot.Recipes().GetCount(), 0u) << "a root other than recipes holds no recipes";
}

// The data goes two past each limit: 34 recipes where 32 are kept, and 18 steps in the first where
// 16 are kept. The cut drops the tail, so the last step left is m15.
TEST(Recipes, StepsReadInOrderAndTheListsAreCutAtTheirLimits)
{
    std::string xml = "<recipes><level id=\"L2\">";
    for (int r = 0; r < 34; ++r)
    {
        xml += "<r id=\"r" + std::to_string(r) + "\" win_potion=\"yard/other\">";
        for (int s = 0; s < (r == 0 ? 18 : 1); ++s)
            xml += "<s method=\"m" + std::to_string(s) + "\"/>";
        xml += "</r>";
    }
    xml += "</level></recipes>";
    // Opened before the world, because the recipes load in its constructor and the cut is reported
    // there.
    CLogFile log;
    CRecipeWorld world(xml);
    EXPECT_EQ(world.Recipes().GetCount(), 32u);
    const CRecipe& first = world.Recipes().GetRecipe(0);
    ASSERT_EQ(first.GetSteps().size(), 16u);
    EXPECT_STREQ(first.GetSteps()[15].method.c_str(), "m15");
    EXPECT_STREQ(first.GetWinPotion().c_str(), "yard/other");
    EXPECT_NE(log.Read().find("the rest is left out"), std::string::npos) << "cut data is reported";
}

// At L3 old is brewed and later is locked, so the three calls cover a brewed, a locked and an
// unknown recipe; only later changes, from 0 to 1.
TEST(Recipes, UnlockingKeepsBrewedAndIgnoresUnknownIds)
{
    CRecipeWorld world(kRecipeFile, "L3");
    CLogFile log;
    world.m_System.UnlockRecipe(CFixedString88("old"));
    world.m_System.UnlockRecipe(CFixedString88("later"));
    world.m_System.UnlockRecipe(CFixedString88("nothing"));
    EXPECT_EQ(States(world.Recipes()), "old=2 light=2 rust=2 plain=2 twin=2 later=1 ");
    // Must be read before the queries below, which do report an unknown id with this same text.
    EXPECT_EQ(log.Read().find("Couldn't find"), std::string::npos) << "unlocking reports nothing";

    EXPECT_FALSE(world.Recipes().IsRecipeUnlocked(CFixedString88("nothing")));
    EXPECT_FALSE(world.Recipes().IsRecipeBrewed(CFixedString88("nothing")));
    const std::string text = log.Read();
    EXPECT_NE(text.find("CRecipes::IsRecipeUnlocked()"), std::string::npos);
    EXPECT_NE(text.find("Couldn't find recipe 'nothing'!"), std::string::npos);
    EXPECT_TRUE(world.Recipes().IsRecipeUnlocked(CFixedString88("old"))) << "brewed counts as unlocked";
}

TEST(Recipes, TheRecipeToShowIsTheSelectedElseTheLastBrewed)
{
    CRecipeWorld world(kRecipeFile, "L3");
    // The recipe later follows twin in the file but is locked, so it doesn't count.
    EXPECT_STREQ(world.Recipes().GetRecipeToShow().c_str(), "twin") << "the last brewed in file order";
    world.m_System.SelectRecipe(CFixedString88("light"));
    EXPECT_STREQ(world.Recipes().GetRecipeToShow().c_str(), "light");
    // Asking for an unknown id drops the selection of light instead of keeping it.
    world.m_System.SelectRecipe(CFixedString88("nothing"));
    EXPECT_EQ(world.Recipes().GetSelectedRecipe(), nullptr) << "an unknown id selects none";
    // With old locked and nothing selected there is no recipe to show, and the id comes back
    // empty.
    CRecipeWorld first(kRecipeFile, "L1");
    EXPECT_TRUE(first.Recipes().GetRecipeToShow().IsEmpty());
}

// Walks rust through its two steps, grate with nail and melt with moss, and then through brewing.
// Finishing the steps only shows the potion; the recipe becomes brewed and loses its selection in
// OnPotionBrewed.
TEST(Recipes, TheLastStepDoneShowsThePotionAndBrewingDeselectsEverywhere)
{
    CRecipeWorld world;
    world.m_System.UnlockRecipe(CFixedString88("rust"));
    world.Take({"nail", "moss"});
    world.m_System.SelectRecipe(CFixedString88("rust"));
    // Held by reference, because after brewing the selection no longer leads to the recipe whose
    // state is checked.
    CRecipe& rust = *world.Recipes().GetSelectedRecipe();
    EXPECT_STREQ(rust.GetFirstPendingMethod().c_str(), "grate");
    // The right method with another recipe's ingredient must leave the step pending.
    rust.MarkStepDone(CFixedString88("grate"), CFixedString88("yard/root"));
    EXPECT_EQ(rust.GetDoneSteps().size(), 0u) << "the ingredient must match too";
    rust.MarkStepDone(CFixedString88("grate"), CFixedString88("yard/nail"));
    ASSERT_EQ(rust.GetPendingSteps().size(), 1u);
    EXPECT_STREQ(rust.GetPendingSteps()[0].c_str(), "melt");
    // One step of two is done, so the potion must not show yet.
    EXPECT_TRUE(world.m_System.GetWindow().GetShownPotion().IsEmpty());
    rust.MarkStepDone(CFixedString88("melt"), CFixedString88("yard/moss"));
    EXPECT_TRUE(rust.GetFirstPendingMethod().IsEmpty());
    EXPECT_STREQ(world.m_System.GetWindow().GetShownPotion().c_str(), "yard/other");

    world.m_System.OnPotionBrewed();
    EXPECT_EQ(rust.GetState(), CRecipe::Brewed);
    EXPECT_EQ(world.Recipes().GetSelectedRecipe(), nullptr);
    // The bar keeps a current record of its own, which has to be cleared together with the
    // selection.
    EXPECT_EQ(world.Bar().GetCurrentRecord(), nullptr);
}

// The saved part: the selection, each state, and the step flags of an
// unlocked recipe only while it is cookable.
TEST(Recipes, SavePartHoldsStepFlagsOnlyForUnlockedCookableRecipes)
{
    CRecipeWorld world;
    qe::CStateWriter writer;
    writer.Allocate(size_t(world.Recipes().GetSaveSize()));
    world.Recipes().SaveState(writer);
    // The list holds five recipes, old included, so the part is 4 + 20 = 24 bytes.
    EXPECT_EQ(writer.GetLength(), 4u + 5 * 4) << "selection and five states";

    world.m_System.UnlockRecipe(CFixedString88("light"));
    world.m_System.UnlockRecipe(CFixedString88("rust"));
    // The writer is used again, so it is reset to make the length count this save alone.
    writer.Reset();
    world.Recipes().SaveState(writer);
    EXPECT_EQ(writer.GetLength(), 4u + 5 * 4) << "unlocked but not cookable: the state alone";

    world.Take({"nail", "moss"});
    writer.Reset();
    world.Recipes().SaveState(writer);
    // Rust adds its two flags, 24 + 8 = 32 bytes. Light is unlocked too but lacks ingredients, so
    // its four steps add nothing.
    EXPECT_EQ(writer.GetLength(), 4u + 5 * 4 + 2 * 4) << "cookable: one flag per step";
    EXPECT_LE(writer.GetLength(), size_t(game::CRecipes::kSaveSize));
    // The size for a list at both limits: 4 for the selection, 32 * 4 for the states and 32 * 16 *
    // 4 for the step flags, 4 + 128 + 2048 = 2180. Raising either limit changes the save budget.
    EXPECT_EQ(game::CRecipes::kSaveSize, 2180);
}

// Builds a recipes part by hand, four bytes a value in the machine's own byte order: first the
// selected index, then one state for each recipe.
std::vector<uint8_t> Ints(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    size_t at = 0;
    for (int32_t v : values)
    {
        std::memcpy(bytes.data() + at, &v, 4);
        at += 4;
    }
    return bytes;
}

// With five recipes the indices 0 to 4 select one, 5 means none, and 6 or -1 is refused. Nothing
// is taken in these worlds, so no recipe here is cookable and a state of 1 needs no step flags
// after it.
TEST(Recipes, LoadingRefusesASelectionPastTheRecipesAndUnknownStates)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool loads;
        const char* states;
        const char* selected;
    } cases[] = {
        {"the stored states, none selected", Ints({5, 2, 0, 0, 0, 0}), true, "old=2 light=0 rust=0 plain=0 twin=0 ", ""},
        {"selection equal to the count is none", Ints({5, 2, 1, 0, 2, 0}), true,
         "old=2 light=1 rust=0 plain=2 twin=0 ", ""},
        {"a selection", Ints({1, 2, 1, 0, 0, 0}), true, "old=2 light=1 rust=0 plain=0 twin=0 ", "light"},
        {"selection past the recipes", Ints({6, 0, 0, 0, 0, 0}), false, nullptr, nullptr},
        {"negative selection", Ints({-1, 0, 0, 0, 0, 0}), false, nullptr, nullptr},
        {"an unknown state", Ints({5, 7, 0, 0, 0, 0}), false, nullptr, nullptr},
        {"a negative state", Ints({5, 2, -1, 0, 0, 0}), false, nullptr, nullptr},
        {"cut short", Ints({5, 0, 0}), false, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        CRecipeWorld world;
        qe::CStateReader reader(c.bytes.data(), c.bytes.size());
        ASSERT_EQ(world.Recipes().LoadState(reader), c.loads) << c.what;
        // A refused load has no expected states; what it leaves in the list is not checked.
        if (!c.loads)
            continue;
        EXPECT_EQ(States(world.Recipes()), c.states) << c.what;
        const CRecipe* selected = world.Recipes().GetSelectedRecipe();
        EXPECT_STREQ(selected ? selected->GetId().c_str() : "", c.selected) << c.what;
    }
}

// Saves rust twice, after one step and after both, without calling OnPotionBrewed. The second save
// is therefore an unlocked recipe with every step done, and loading it must bring the potion back,
// or the player could not finish it.
TEST(Recipes, AWholeRecipeSavedBeforeItsPotionWasTakenShowsThePotionAgain)
{
    CRecipeWorld world;
    world.m_System.UnlockRecipe(CFixedString88("rust"));
    world.Take({"nail", "moss"});
    world.m_System.SelectRecipe(CFixedString88("rust"));
    CRecipe& rust = *world.Recipes().GetSelectedRecipe();
    rust.MarkStepDone(CFixedString88("grate"), CFixedString88("yard/nail"));
    // The whole section is saved, not the recipes' part alone: the step flags depend on rust being
    // cookable, and the taken ingredients that make it so are kept outside that part.
    const std::vector<uint8_t> oneDone = world.Save();
    rust.MarkStepDone(CFixedString88("melt"), CFixedString88("yard/moss"));
    const std::vector<uint8_t> allDone = world.Save();

    for (const auto& [bytes, shown] : {std::pair{oneDone, false}, std::pair{allDone, true}})
    {
        CRecipeWorld loaded;
        qe::CStateReader reader(bytes.data(), bytes.size());
        ASSERT_TRUE(loaded.m_System.LoadState(reader));
        const CRecipe* restored = loaded.Recipes().GetSelectedRecipe();
        ASSERT_NE(restored, nullptr);
        // The flag in each pair decides both checks: two steps done and the potion shown, or one
        // step done and no potion.
        EXPECT_EQ(restored->GetDoneSteps().size(), shown ? 2u : 1u);
        EXPECT_EQ(loaded.m_System.GetWindow().GetShownPotion().IsEmpty(), !shown);
    }
}

} // namespace
