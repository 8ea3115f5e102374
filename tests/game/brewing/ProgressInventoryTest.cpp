// The ingredient bar: which objects are ingredients of which recipe, how a
// taken ingredient makes its recipe cookable (announced once), what leaves
// the HUD inventory, the slot states in the save, and the clicks and the
// hand while brewing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/brewing/ProgressInventory.h"
#include "game/hud/TextLine.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/game/brewing/RecipeFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/LogFile.h"

namespace
{

using namespace mw::test;
using game::CIngredientSlot;
using mw::core::CFixedString88;
using mw::core::CPointF;

// Joins the slot states of one recipe into a string, one digit per slot in slot order, so "211"
// means the first slot is used and the other two are collected. A recipe without slots, or one the
// bar has no record of, gives an empty string.
std::string SlotStates(const game::CProgressInventory& bar, const char* recipe)
{
    std::string text;
    for (size_t i = 0; i < bar.GetRecordCount(); ++i)
        if (bar.GetRecord(i).recipeId.view() == recipe)
            for (const CIngredientSlot& slot : bar.GetRecord(i).slots)
                text += std::to_string(slot.state);
    return text;
}

TEST(ProgressInventory, RecordsFollowTheRecipesAndBrewedOnesHaveNoSlots)
{
    CRecipeWorld world;
    game::CProgressInventory& bar = world.Bar();
    ASSERT_EQ(bar.GetRecordCount(), 5u);
    EXPECT_EQ(bar.GetSlotCount(CFixedString88("old")), 0) << "an earlier level's recipe is brewed";
    EXPECT_EQ(bar.GetSlotCount(CFixedString88("light")), 3);
    EXPECT_EQ(bar.GetSlotCount(CFixedString88("plain")), 0);
    EXPECT_EQ(bar.GetSlotCount(CFixedString88("later")), 0);
    // The index counts within the recipe's own slots, so the last of three is 2. An ingredient of
    // another recipe and an unknown recipe both give -1.
    EXPECT_EQ(bar.GetSlotIndex(CFixedString88("light"), CFixedString88("yard/shared")), 2);
    EXPECT_EQ(bar.GetSlotIndex(CFixedString88("light"), CFixedString88("yard/nail")), -1);
    EXPECT_EQ(bar.GetSlotIndex(CFixedString88("none"), CFixedString88("yard/herb")), -1);
    EXPECT_TRUE(bar.IsIngredientObject(world.Object("herb")));
    EXPECT_FALSE(bar.IsIngredientObject(world.Object("other")));
    EXPECT_STREQ(bar.GetRecipeOfObject(world.Object("shared")).c_str(), "light") << "the first record holding it";
    EXPECT_TRUE(bar.IsCookable(CFixedString88("plain"))) << "no ingredients: cookable from the start";
    EXPECT_FALSE(bar.IsCookable(CFixedString88("light")));
}

TEST(ProgressInventory, TakingTheLastMissingIngredientAnnouncesItsRecipeOnce)
{
    CRecipeWorld world;
    // Two of the three ingredients of "light" are not enough. The announcement has to wait for the
    // third, whichever ingredient that is.
    world.Take({"herb", "root"});
    EXPECT_FALSE(world.m_System.IsAnnouncementPending());
    world.Take({"shared"});
    EXPECT_EQ(SlotStates(world.Bar(), "light"), "111");
    EXPECT_EQ(SlotStates(world.Bar(), "twin"), "0") << "a shared ingredient is marked in the first recipe only";
    EXPECT_TRUE(world.m_System.IsAnnouncementPending());
    EXPECT_STREQ(world.m_System.GetPendingRecipe().c_str(), "light");

    // The pending announcement is cleared by hand, otherwise the checks below could not tell a
    // second announcement from the first one still waiting.
    world.m_System.SetPendingCookable(false, CFixedString88());
    world.Take({"herb"});
    EXPECT_FALSE(world.m_System.IsAnnouncementPending()) << "a complete recipe is not announced again";
    world.Bar().MarkTaken(world.Object("other"));
    EXPECT_FALSE(world.m_System.IsAnnouncementPending());
}

TEST(ProgressInventory, IngredientsOfUnlockedRecipesLeaveTheHudInventory)
{
    CRecipeWorld world;
    game::CInventory& inventory = world.m_Hud.GetInventory();
    for (const char* id : {"herb", "nail", "other", "root"})
        ASSERT_TRUE(inventory.AddItem(world.Object(id), false));
    // Both the herb and the root belong to "light" and lie in the inventory; the herb is the one
    // returned.
    EXPECT_EQ(world.Bar().FindInventoryItem(CFixedString88("light")), &world.Object("herb"));
    EXPECT_EQ(world.Bar().FindInventoryItem(CFixedString88("plain")), nullptr);

    // Unlocking and then refreshing is what moves the ingredients of "light" out of the HUD
    // inventory. Items of locked recipes and items that are no ingredient stay.
    world.m_System.UnlockRecipe(CFixedString88("light"));
    world.Bar().RefreshCookable();
    EXPECT_FALSE(inventory.Contains(&world.Object("herb")));
    EXPECT_FALSE(inventory.Contains(&world.Object("root")));
    EXPECT_TRUE(inventory.Contains(&world.Object("nail"))) << "rust is still locked";
    EXPECT_TRUE(inventory.Contains(&world.Object("other")));

    // Extracting a group names its recipe directly and works while that recipe is still locked. An
    // unknown recipe id takes nothing out.
    world.Bar().ExtractGroup(CFixedString88("rust"));
    EXPECT_FALSE(inventory.Contains(&world.Object("nail")));
    world.Bar().ExtractGroup(CFixedString88("none"));
    EXPECT_TRUE(inventory.Contains(&world.Object("other")));
}

TEST(ProgressInventory, SlotStatesRoundTripAndUnknownValuesBecomeInvalid)
{
    CRecipeWorld world;
    world.Take({"herb", "nail"});
    qe::CStateWriter writer;
    writer.Allocate(size_t(world.Bar().GetSaveSize()));
    world.Bar().SaveState(writer);
    // Three slots of "light", two of "rust" and one of "twin" make six values of four bytes, 24
    // bytes in all. Records without slots write nothing.
    ASSERT_EQ(writer.GetLength(), 6u * 4) << "one value per slot of every record";

    std::vector<uint8_t> bytes(writer.GetData(), writer.GetData() + writer.GetLength());
    // The values lie in record order: 2, 9, -1 for "light", 1, 0 for "rust" and 1 for "twin".
    // States 0 to 2 are kept, while 9 and -1 both become 3, which gives "233", "10" and "1".
    const int32_t damaged[] = {2, 9, -1, 1, 0, 1};
    std::memcpy(bytes.data(), damaged, sizeof damaged);
    // A second world starts without the taken ingredients, so the states checked below can come
    // from the buffer alone.
    CRecipeWorld loaded;
    qe::CStateReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.Bar().LoadState(reader));
    EXPECT_EQ(SlotStates(loaded.Bar(), "light"), "233");
    EXPECT_EQ(SlotStates(loaded.Bar(), "rust"), "10");
    EXPECT_EQ(SlotStates(loaded.Bar(), "twin"), "1");
    EXPECT_TRUE(loaded.Bar().IsCookable(CFixedString88("light"))) << "invalid counts as present";

    // Eight bytes hold two of the six values, and a part that ends early has to be reported as a
    // failed load.
    qe::CStateReader shortReader(bytes.data(), 8);
    CRecipeWorld cut;
    EXPECT_FALSE(cut.Bar().LoadState(shortReader));
}

TEST(ProgressInventory, RecipeDataBeyondTheBarsRoomIsCut)
{
    // The first recipe names seven ingredients and is cut to five. With 31 more recipes of five
    // each, that makes 32 records and 5 + 31 * 5 = 160 slots, exactly the limit.
    std::string xml = "<recipes><level id=\"L2\"><r id=\"big\">";
    for (int i = 0; i < 7; ++i)
        xml += "<s method=\"m\" ingredient=\"yard/x" + std::to_string(i) + "\"/>";
    xml += "</r>";
    for (int r = 0; r < 31; ++r)
    {
        xml += "<r id=\"r" + std::to_string(r) + "\">";
        for (int i = 0; i < 5; ++i)
            xml += "<s method=\"m\" ingredient=\"yard/y\"/>";
        xml += "</r>";
    }
    xml += "</level></recipes>";
    // The log is opened before the world is built, because the recipes are read during
    // construction and the message about the cut is written then.
    CLogFile log;
    CRecipeWorld world(xml);
    EXPECT_EQ(world.Bar().GetSlotCount(CFixedString88("big")), 5);
    size_t slots = 0;
    for (size_t i = 0; i < world.Bar().GetRecordCount(); ++i)
        slots += world.Bar().GetRecord(i).slots.size();
    EXPECT_EQ(slots, 160u) << "the save has room for 160 slots";
    EXPECT_EQ(world.Bar().GetRecordCount(), 32u);
    EXPECT_NE(log.Read().find("the rest is left out"), std::string::npos);
    // All slots saved stay within the declared part.
    qe::CStateWriter writer;
    writer.Allocate(size_t(world.Bar().GetSaveSize()));
    world.Bar().SaveState(writer);
    EXPECT_FALSE(writer.Failed());
    // 160 slots of four bytes each. A higher slot limit would change the size of the save part as
    // well.
    EXPECT_EQ(writer.GetLength(), 640u);
}

// The bar as an inventory: only collected slots of the current record are items.
TEST(ProgressInventory, OnlyCollectedSlotsOfTheShownRecipeAreItems)
{
    CRecipeWorld world;
    game::CProgressInventory& bar = world.Bar();
    EXPECT_EQ(bar.GetItemCount(), 0u);
    EXPECT_EQ(bar.GetCellPosition(0).x, 0.0f) << "no record shown";
    world.m_System.UnlockRecipe(CFixedString88("light"));
    world.Take({"herb", "root", "shared"});
    world.m_System.SelectRecipe(CFixedString88("light"));
    EXPECT_EQ(bar.GetItemCount(), 3u);
    EXPECT_EQ(bar.GetItem(0), &world.Object("herb"));
    // An index past the last slot and a negative one give null, so callers may ask for any cell
    // without checking the range first.
    EXPECT_EQ(bar.GetItem(5), nullptr);
    EXPECT_EQ(bar.GetItem(-1), nullptr);
    const CPointF first = bar.GetCellPosition(0);
    const CPointF second = bar.GetCellPosition(1);
    EXPECT_FLOAT_EQ(first.x, 590.0f);
    EXPECT_FLOAT_EQ(first.y, 1006.0f);
    // The cells are not on a level line: the second lies 133 to the right of the first and one
    // unit higher, at (723, 1005).
    EXPECT_FLOAT_EQ(second.x - first.x, 133.0f);
    EXPECT_FLOAT_EQ(second.y - first.y, -1.0f);

    ASSERT_TRUE(bar.TakeIntoHand(CFixedString88("yard/herb")));
    EXPECT_STREQ(bar.GetHeldItemName().c_str(), "yard/herb");
    // Using the held ingredient turns its slot from 1 to 2 and empties the hand. The slot keeps
    // its place, so the root and the shared ingredient stay at indexes 1 and 2.
    bar.UseHeldIngredient();
    EXPECT_FALSE(bar.IsHoldingItem());
    EXPECT_EQ(SlotStates(bar, "light"), "211");
    EXPECT_EQ(bar.GetItem(0), nullptr) << "a used slot is no item";
    EXPECT_FALSE(bar.TakeIntoHand(CFixedString88("yard/herb"))) << "a used ingredient is not taken again";
}

// Keeps the text ids in the order they were set instead of showing them, so a test can compare the
// whole sequence.
struct CRecordingLine : game::CTextLine
{
    void SetText(int32_t stringId) override { shown.push_back(stringId); }
    std::vector<int32_t> shown;
};

TEST(ProgressInventory, ClicksTakeCollectedIngredientsOnlyOnceTheRecipeIsWhole)
{
    mw::core::SetMessageBoxesSuppressed(true);
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    CRendererWindow window(480, 270, 1920, 1080);
    ASSERT_TRUE(window.Ready());
    ASSERT_TRUE(DeclareSurfaces(dir.Path(), {{"green", 40, 40, 0xFF00FF00}}));
    CRecipeWorld world;
    game::CProgressInventory& bar = world.Bar();
    CRecordingLine line;
    // Connects the bar again, this time with the recording line, so that the texts caused by
    // clicks end up in line.shown.
    bar.Init(&world.m_System, &world.m_System.GetWindow(), &world.m_Hud.GetInventory(),
             &world.m_Hud.GetItemInHand(), &line);
    world.m_System.UnlockRecipe(CFixedString88("light"));
    world.Take({"herb", "root"});
    world.m_System.SelectRecipe(CFixedString88("light"));
    // The positions are read after the recipe is selected, because the bar has no cells to place
    // before a record is shown. Cell 2 belongs to the shared ingredient, the third slot of
    // "light".
    const CPointF herb = bar.GetCellPosition(0);
    const CPointF shared = bar.GetCellPosition(2);
    game::CItemInHand& hand = world.m_Hud.GetItemInHand();

    // The bar takes the click even though nothing goes into the hand, so a true result does not
    // mean that an item was picked up.
    EXPECT_TRUE(bar.OnMouseClick(herb));
    EXPECT_FALSE(hand.IsHolding()) << "the recipe still misses an ingredient";
    EXPECT_EQ(line.shown, std::vector<int32_t>{779}) << "the text line tells so";

    // The third ingredient makes the recipe whole, and the same click on the herb now puts it into
    // the hand.
    world.Take({"shared"});
    EXPECT_TRUE(bar.OnMouseClick(herb));
    EXPECT_STREQ(hand.GetItemName().c_str(), "yard/herb");
    EXPECT_TRUE(bar.OnMouseClick(shared));
    EXPECT_STREQ(hand.GetItemName().c_str(), "yard/shared") << "another ingredient replaces the held one";
    EXPECT_TRUE(bar.OnMouseClick({960.0f, 1060.0f})) << "the bar's empty part drops the hand";
    EXPECT_FALSE(hand.IsHolding());
    EXPECT_FALSE(bar.OnMouseClick({960.0f, 300.0f})) << "outside the bar";
}

} // namespace
