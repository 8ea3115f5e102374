// The pot button: locked it is invisible to input and saves only its flag;
// unlocked it glows and shows its hover art while the pointer is over it
// with something to brew, counts busy through news and a taken
// ingredient's flight, opens the brewing level by itself after one, and
// moves a new recipe's ingredients from the inventory one by one along
// arcs whose finished flights are dropped.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/Hud.h"
#include "game/hud/PotButton.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "tests/game/hud/HudSounds.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using namespace mw::test;
using game::CPotButton;
using mw::core::CPointF;

// Drives a real pot button, HUD and inventory against a brewing system whose answers are plain
// fields, so a test chooses what is cookable, unlocked or selected by assigning them. The fixture
// connects the inventory, the hand and the pot before each test, and the tests then send pointer
// events and advance time by hand. Run updates the pot alone, so a test that needs the inventory
// to slide must update that itself. The sound folder is shared by all tests, which is why sounds
// are checked as differences from a count taken earlier.
CHudSoundFolder& Data()
{
    static CHudSoundFolder s_Data({"boiler_over", "boiler_press", "add_to_inventory"});
    return s_Data;
}

// By default a recipe is unlocked but not cookable. The two fields are separate because a recipe
// can be cookable and already brewed, which must not count as something to brew.
class CRecipe : public game::CRecipe
{
public:
    bool IsCookable() const override { return cookable; }
    int32_t GetState() const override { return state; }
    bool cookable = false;
    int32_t state = Unlocked;
};

class CRecipes : public game::CRecipes
{
public:
    game::CRecipe* GetSelectedRecipe() override { return selected; }
    // Not owned: a recipe put here must stay alive for as long as the pot is updated.
    game::CRecipe* selected = nullptr;
};

// The ingredient group of every recipe: the listed objects that are still
// in the inventory, first one first.
class CIngredients : public game::CProgressInventory
{
public:
    explicit CIngredients(game::CInventory& inventory) : m_Inventory(inventory) {}
    // The recipe id is ignored and the inventory is asked afresh on every call. Once an item has
    // left, the next call yields the following one, and null means that nothing is left to move.
    qe::CSceneObject* FindInventoryItem(const mw::core::CFixedString& recipeId) const override
    {
        (void)recipeId;
        for (qe::CSceneObject* item : group)
            if (m_Inventory.Contains(item))
                return item;
        return nullptr;
    }
    // Only counts the calls, so a test can prove that a refused click did not get as far as a
    // refresh.
    void RefreshCookable() override { ++refreshes; }
    std::vector<qe::CSceneObject*> group;
    int refreshes = 0;

private:
    game::CInventory& m_Inventory;
};

class CBrewing : public game::CProgressSystem
{
public:
    explicit CBrewing(game::CInventory& inventory) : ingredients(inventory) {}
    mw::core::CFixedString88 GetFirstCookableRecipe() const override
    {
        return mw::core::CFixedString88(firstCookable.c_str());
    }
    bool HasUnlockedRecipe() const override { return unlocked; }
    // The pot gets references to these members, so a test can change them between two updates and
    // the pot sees the new values.
    game::CRecipes& GetRecipes() override { return recipes; }
    game::CProgressInventory& GetIngredients() override { return ingredients; }

    std::string firstCookable;
    bool unlocked = false;
    CRecipes recipes;
    CIngredients ingredients;
};

class PotButton : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data().ready);
        std::vector<QuestObjectDesc> objects;
        for (int i = 0; i < 3; ++i)
            objects.push_back(ImageDesc("herb" + std::to_string(i), "h" + std::to_string(i), "", 100, 100, 40, 40));
        // A group object among plain images: the tests use it as the ingredient that has no
        // picture to fly.
        objects.push_back(GroupDesc("bare", "gb", {ImageDesc("other", "go", "", 100, 100, 40, 40)}));
        m_Quest = BuildQuest(m_Database, {SceneOf("s", objects)});
        ASSERT_TRUE(m_Quest);
        game::CInventory& inventory = m_Hud.GetInventory();
        inventory.Resize(1920, 1080, 1.0f);
        // The inventory and the item in hand each take a pointer to the other, so both are set up
        // here before the pot receives the HUD.
        inventory.Init(&m_Hud.GetItemInHand(), nullptr, &m_Hud.GetItemNameSign());
        m_Hud.GetItemInHand().Init(&inventory);
        m_Pot.Init(&m_Hud);
        m_Pot.SetProgressSystem(&m_Brewing);
        m_Pot.Resize(1920, 1080, 1.0f);
    }

    // The result is dereferenced unchecked, so the id must be one of the four top-level objects
    // built in SetUp.
    qe::CSceneObject& Object(const char* id) { return *m_Quest->GetScene(0)->FindObject(HashedName(id)); }
    void Unlock()
    {
        // The flight starts at the pot's own centre, so it has no distance to cover and 100 ms is
        // ample for it to end.
        m_Pot.Unlock({1675.0f, 1005.0f}, 1000.0f);
        Run(100);
        ASSERT_FALSE(m_Pot.IsBusy());
    }
    // Time moves in whole steps, so a length that is no multiple of the step is rounded up:
    // Run(120) makes three updates, 150 ms in all.
    void Run(int ms, int step = 50)
    {
        for (int t = 0; t < ms; t += step)
            m_Pot.Update(step);
    }
    CPointF PotCentre() const { return m_Pot.GetPlacement().GetDrawn().centre; }
    static constexpr CPointF kAway{200.0f, 200.0f};

    // The order of these members matters. They are destroyed from the last to the first, so the
    // pot goes before the brewing system and HUD it points to, and the HUD before the quest whose
    // objects its inventory holds.
    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
    game::CHud m_Hud;
    // Takes the inventory out of m_Hud, which therefore has to be declared above it.
    CBrewing m_Brewing{m_Hud.GetInventory()};
    CPotButton m_Pot;
};

TEST_F(PotButton, LockedPotTakesNoInputAndSavesOnlyItsFlag)
{
    EXPECT_EQ(PotCentre(), (CPointF{1675.0f, 1005.0f}));
    m_Brewing.unlocked = true;
    m_Brewing.firstCookable = "r_lamp";
    // An unlocked pot takes this same move even with nothing cookable, so the refusal comes from
    // the lock alone.
    EXPECT_FALSE(m_Pot.OnMouseMove(PotCentre()));
    EXPECT_FALSE(m_Pot.OnClick(PotCentre()));
    m_Pot.ShowNews();
    Run(2000);
    // 2000 ms is twice the time after which an unlocked pot leaves its news.
    EXPECT_EQ(m_Pot.GetState(), CPotButton::News) << "a locked pot does not advance";
    m_Pot.ClearNews();
    m_Brewing.firstCookable.clear();

    const struct
    {
        // The flag is a four-byte integer that must be 0 or 1. A value of 2 and a save of only two
        // bytes are both refused, and the pot then stays locked.
        std::vector<uint8_t> bytes;
        bool loads;
        bool unlocked;
    } saves[] = {
        {{1, 0, 0, 0}, true, true},
        {{0, 0, 0, 0}, true, false},
        {{2, 0, 0, 0}, false, false},
        {{1, 0}, false, false},
    };
    for (const auto& s : saves)
    {
        // A new pot for each row, so a flag loaded by one row cannot hide a failed load in the
        // next.
        CPotButton pot;
        qe::CStateReader reader(s.bytes.data(), s.bytes.size());
        EXPECT_EQ(pot.LoadState(reader), s.loads) << s.bytes.size() << " " << int(s.bytes[0]);
        EXPECT_EQ(pot.IsUnlocked(), s.unlocked);
    }
    qe::CStateWriter writer;
    // The size is asked for while the pot is still locked, yet it has to hold the save made after
    // the unlock.
    writer.Allocate(size_t(m_Pot.GetSaveSize()));
    Unlock();
    m_Pot.SaveState(writer);
    ASSERT_EQ(writer.GetLength(), 4u);
    EXPECT_EQ(writer.GetData()[0], 1);
}

TEST_F(PotButton, UnlockFlightMakesThePotBusyUntilItArrives)
{
    const int sounds = Playing("add_to_inventory");
    m_Pot.Unlock({100.0f, 100.0f}, 1000.0f);
    // The pot counts as unlocked from the start of the flight; only the busy state waits for the
    // arrival.
    EXPECT_TRUE(m_Pot.IsUnlocked());
    EXPECT_TRUE(m_Pot.IsBusy());
    EXPECT_EQ(Playing("add_to_inventory") - sounds, 1);
    // About 1816 pixels at 1000 per second.
    Run(1700);
    // After 1700 ms some 116 pixels remain; the next 300 ms bring the total to 2000 and cover
    // them.
    EXPECT_TRUE(m_Pot.IsBusy());
    Run(300);
    EXPECT_FALSE(m_Pot.IsBusy());
}

TEST_F(PotButton, HoverArtShowsWhileThePointerIsOverThePotWithSomethingToBrew)
{
    Unlock();
    const int overs = Playing("boiler_over");
    // Nothing cookable: the pot stays plain and quiet, but takes the move.
    EXPECT_TRUE(m_Pot.OnMouseMove(PotCentre()));
    EXPECT_EQ(m_Pot.GetState(), CPotButton::Normal);
    EXPECT_FALSE(m_Pot.OnMouseMove(kAway));
    EXPECT_EQ(Playing("boiler_over") - overs, 0);

    m_Brewing.firstCookable = "r_lamp";
    for (int entry = 0; entry < 2; ++entry)
    {
        EXPECT_TRUE(m_Pot.OnMouseMove(PotCentre()));
        // A second move within the pot is still taken but must not replay the sound: four moves
        // over the pot in two passes give two sounds.
        EXPECT_TRUE(m_Pot.OnMouseMove(PotCentre() + CPointF{5.0f, 5.0f}));
        Run(500);
        EXPECT_EQ(m_Pot.GetState(), CPotButton::HoveredToBrew) << "the hover art stays while the pointer is over";
        EXPECT_FALSE(m_Pot.OnMouseMove(kAway));
        Run(50);
        EXPECT_EQ(m_Pot.GetState(), CPotButton::ToBrew);
    }
    EXPECT_EQ(Playing("boiler_over") - overs, 2) << "once per entry";

    // After news: the hover art with the pointer over, the glow away from
    // it, the plain pot when nothing can be brewed.
    const struct
    {
        bool hovered;
        bool cookable;
        int32_t after;
    } news[] = {
        {true, true, CPotButton::HoveredToBrew},
        {false, true, CPotButton::ToBrew},
        {false, false, CPotButton::Normal},
        {true, false, CPotButton::Normal},
    };
    for (const auto& n : news)
    {
        CPotButton pot;
        pot.Init(&m_Hud);
        pot.SetProgressSystem(&m_Brewing);
        pot.Resize(1920, 1080, 1.0f);
        pot.Unlock({1675.0f, 1005.0f}, 1000.0f);
        m_Brewing.firstCookable = n.cookable ? "r_lamp" : "";
        // PotCentre reads the fixture's pot, which serves for this one too because both were
        // resized alike.
        pot.OnMouseMove(n.hovered ? PotCentre() : kAway);
        pot.ShowNews();
        EXPECT_TRUE(pot.IsBusy());
        // Nineteen steps make 950 ms, still inside the news; the single update after the loop
        // reaches 1000 ms and ends it.
        for (int t = 0; t < 950; t += 50)
            pot.Update(50);
        EXPECT_EQ(pot.GetState(), CPotButton::News);
        pot.Update(50);
        EXPECT_EQ(pot.GetState(), n.after) << n.hovered << n.cookable;
        // With something to brew the news opens brewing by itself.
        EXPECT_EQ(pot.GetAutoOpenTimer(), n.cookable ? 0 : -1);
    }

    // Brewing clears the news half way: the pot is no longer busy.
    m_Brewing.firstCookable.clear();
    m_Pot.ShowNews();
    Run(500);
    m_Pot.ClearNews();
    EXPECT_EQ(m_Pot.GetState(), CPotButton::Normal);
    EXPECT_FALSE(m_Pot.IsBusy());
}

TEST_F(PotButton, ClicksNeedAnUnlockedRecipeAndAGameWindow)
{
    Unlock();
    const int presses = Playing("boiler_press");
    EXPECT_FALSE(m_Pot.OnClick(PotCentre())) << "no recipe unlocked";
    // With a recipe unlocked, the next click can fail only by its position, and the one after it
    // only for want of a window.
    m_Brewing.unlocked = true;
    EXPECT_FALSE(m_Pot.OnClick(kAway));
    // Without a game window the brewing level cannot be entered.
    EXPECT_FALSE(m_Pot.OnClick(PotCentre()));
    EXPECT_FALSE(m_Pot.Activate());
    // A refused entry leaves no trace: neither the press sound nor a refresh of the cookable
    // recipes.
    EXPECT_EQ(Playing("boiler_press") - presses, 0);
    EXPECT_EQ(m_Brewing.ingredients.refreshes, 0);
}

TEST_F(PotButton, ATakenIngredientOpensBrewingTwoSecondsAfterItArrived)
{
    Unlock();
    m_Pot.FlyObjectIn(&Object("herb0"));
    EXPECT_TRUE(m_Pot.IsBusy());
    Run(1700);
    // The flight still runs at exactly 1700 ms; the next step, to 1750, ends it and resets the
    // timer to -1.
    EXPECT_EQ(m_Pot.GetObjectTimer(), 1700);
    Run(50);
    EXPECT_EQ(m_Pot.GetObjectTimer(), -1);
    // Nothing to brew: the news waits, and the pot is idle.
    Run(1000);
    EXPECT_TRUE(m_Pot.IsNewsPending());
    EXPECT_EQ(m_Pot.GetAutoOpenTimer(), -1);
    EXPECT_FALSE(m_Pot.IsBusy());

    m_Brewing.recipes.selected = nullptr;
    CRecipe brewed;
    brewed.cookable = true;
    brewed.state = CRecipe::Brewed;
    m_Brewing.recipes.selected = &brewed;
    Run(500);
    EXPECT_EQ(m_Pot.GetAutoOpenTimer(), -1) << "a brewed recipe is nothing to brew";
    CRecipe ready;
    // The selected recipe alone is enough here: firstCookable is never set in this test, and this
    // recipe keeps its default unlocked state.
    ready.cookable = true;
    m_Brewing.recipes.selected = &ready;
    Run(50);
    EXPECT_EQ(m_Pot.GetState(), CPotButton::ToBrew);
    // The update that uses up the waiting news starts the timer at 0 without adding its own 50 ms.
    EXPECT_EQ(m_Pot.GetAutoOpenTimer(), 0);
    EXPECT_FALSE(m_Pot.IsNewsPending());
    EXPECT_TRUE(m_Pot.IsBusy());
    Run(2000);
    // At exactly 2000 ms the pot still waits; it acts on the next step, at 2050.
    EXPECT_EQ(m_Pot.GetAutoOpenTimer(), 2000);
    Run(50);
    EXPECT_EQ(m_Pot.GetAutoOpenTimer(), -1) << "the pot activated (without a game window it could not enter)";
    EXPECT_FALSE(m_Pot.IsBusy());
}

TEST_F(PotButton, ArcsRiseAndLandOnThePotAndFinishedItemsAreDropped)
{
    game::CPotFlyingItems items;
    items.Resize(1920, 1080, 1.0f);
    // Behind the landing point: a straight line.
    EXPECT_EQ(items.PathFrom({1700.0f, 900.0f}), (std::vector<CPointF>{{1700.0f, 900.0f}, {1680.0f, 1000.0f}}));
    // Starts 1000 units left of the landing point and level with it, so 1000 - y below is the
    // height above both ends.
    const std::vector<CPointF> arc = items.PathFrom({680.0f, 1000.0f});
    ASSERT_EQ(arc.size(), 12u);
    EXPECT_EQ(arc.back(), (CPointF{1680.0f, 1000.0f}));
    float highest = 0.0f;
    for (const CPointF& p : arc)
        highest = std::max(highest, 1000.0f - p.y);
    EXPECT_GT(highest, 110.0f);
    EXPECT_LE(highest, 120.0f);
    // On a 4:3 screen the landing point moves with the visible width.
    items.Resize(1440, 1080, 1.0f);
    // The screen is 480 units narrower, and the landing point moves left by half of that, from
    // 1680 to 1440.
    EXPECT_EQ(items.PathFrom({0.0f, 0.0f}).back(), (CPointF{1440.0f, 1000.0f}));
    items.Resize(1920, 1080, 1.0f);

    // A group without its inventory picture is reported and does not fly.
    items.Start(Object("bare"), {680.0f, 1000.0f});
    EXPECT_EQ(items.GetCount(), 0u);
    EXPECT_TRUE(items.IsIdle());

    items.Start(Object("herb0"), {680.0f, 1000.0f});
    items.Start(Object("herb1"), {880.0f, 1000.0f});
    ASSERT_EQ(items.GetCount(), 2u);
    EXPECT_FALSE(items.IsIdle());
    items.Update(300);
    // Idle does not mean empty: both items are still in the air after 300 ms, but the next one may
    // already start.
    EXPECT_TRUE(items.IsIdle());
    // The angle grows by 0.005 per ms, so 300 ms give 1.5.
    EXPECT_FLOAT_EQ(items.GetItem(0).angle, 1.5f);
    // 0.8 units per ms: both have landed within two seconds, and are gone.
    for (int i = 0; i < 40 && items.GetCount() > 0; ++i)
        items.Update(50);
    EXPECT_EQ(items.GetCount(), 0u) << "finished items do not pile up";

    items.Start(Object("herb2"), {680.0f, 1000.0f});
    // Flying 1000 units at 0.8 per ms would take at least 1250 ms, so an empty list after a 10 ms
    // update is the work of FinishAll.
    items.FinishAll();
    items.Update(10);
    EXPECT_EQ(items.GetCount(), 0u);
}

TEST_F(PotButton, ANewRecipesIngredientsLeaveTheShownInventoryOneByOne)
{
    game::CInventory& inventory = m_Hud.GetInventory();
    for (const char* id : {"herb0", "bare", "herb1", "herb2"})
        ASSERT_TRUE(inventory.AddItem(Object(id), false));
    // The order of this list is the order of leaving. herb1 is in the inventory but not listed, so
    // it must stay behind.
    m_Brewing.ingredients.group = {&Object("herb0"), &Object("bare"), &Object("herb2")};
    Unlock();
    ASSERT_NE(inventory.GetSlideState(), game::CInventory::Shown);

    m_Pot.AddRecipe(nullptr, mw::core::CFixedString88("r_lamp"));
    EXPECT_NE(inventory.GetSlideState(), game::CInventory::Hidden) << "the inventory slides up";
    m_Pot.Update(50);
    // The pot's update does not move the inventory, so it is still sliding here.
    EXPECT_EQ(m_Pot.GetTransferItem(), nullptr) << "the transfer waits for the fully shown inventory";
    // At most four tries, so an inventory that never gets fully shown fails the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 4 && inventory.GetSlideState() != game::CInventory::Shown; ++i)
        inventory.Update(1000);
    ASSERT_EQ(inventory.GetSlideState(), game::CInventory::Shown);

    m_Pot.Update(50);
    EXPECT_EQ(m_Pot.GetTransferItem(), &Object("herb0"));
    EXPECT_EQ(m_Pot.GetFlyingItems().GetCount(), 1u);
    Run(300);
    // herb0 left the inventory; the group without a picture is next: no flight.
    EXPECT_FALSE(inventory.Contains(&Object("herb0")));
    // The same 300 ms that finish one item also pick the next, with no idle update between them.
    EXPECT_EQ(m_Pot.GetTransferItem(), &Object("bare"));
    Run(50);
    EXPECT_FALSE(inventory.Contains(&Object("bare"))) << "an item without a picture still leaves";
    // One step was enough for the group, as there was no flight to wait for.
    EXPECT_EQ(m_Pot.GetTransferItem(), &Object("herb2"));
    Run(300);
    EXPECT_EQ(m_Pot.GetTransferItem(), nullptr);
    EXPECT_FALSE(inventory.Contains(&Object("herb2")));
    EXPECT_TRUE(inventory.Contains(&Object("herb1"))) << "items of other groups stay";
    // Four items went in and the three listed ones left.
    EXPECT_EQ(inventory.GetItemCount(), 1u);
}

} // namespace
