// The HUD's inventory: its 64 cells and a full strip that loses nothing,
// removals that close the gap and move the strip back, hidden marks that go
// with their items, the arrows, the slide up and down with its events and
// the auto-hide, flights on a hand-moved clock, the cells picked into the
// hand, the name sign over the cells in view, and the saved section read
// back, refused whole when it is damaged.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/StringTable.h"
#include "game/hud/InventoryInterface.h"
#include "game/hud/ItemInHand.h"
#include "game/hud/ItemNameSign.h"
#include "game/shell/EventDispatcher.h"
#include "game/story/Tutorial.h"
#include "graphics/Renderer.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/Surface.h"
#include "graphics/TextureManager.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/game/hud/HudFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;
using game::CInventory;

// Records the game events the tutorial is told of.
struct CEventLog : game::CTutorial
{
    std::vector<int32_t> recorded, offered;
    std::vector<std::string> targets;
    bool OnGameEvent(const game::CGameEvent& event) override
    {
        offered.push_back(event.GetId());
        targets.emplace_back(static_cast<const char*>(event.GetTargetName().RawChars()));
        return false;
    }
    void RecordGameEvent(const game::CGameEvent& event) override { recorded.push_back(event.GetId()); }
};

// A scene "s" of count images "i0", "i1", ... at (100, 100), a group "g"
// with an "__inv" image and a group "bare" without one; an inventory at
// 1920x1080 with a hand and a name sign, and a tutorial that hears the events.
class InventoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mw::core::SetMessageBoxesSuppressed(true);
        std::vector<QuestObjectDesc> objects;
        for (int i = 0; i < 70; ++i)
            objects.push_back(ImageDesc("i" + std::to_string(i), "g" + std::to_string(i), "", 100, 100, 40, 40));
        objects.push_back(GroupDesc("g", "gg", {ImageDesc("__inv", "gi", "", 100, 100, 40, 40)}));
        objects.push_back(GroupDesc("bare", "gb", {ImageDesc("other", "go", "", 100, 100, 40, 40)}));
        m_Quest = BuildQuest(m_Database, {SceneOf("s", objects)});
        ASSERT_TRUE(m_Quest);
        m_Inventory.Resize(1920, 1080, 1.0f);
        m_Inventory.Init(&m_Hand, nullptr, &m_Sign);
        m_Hand.Init(&m_Inventory);
        game::CEventDispatcher::GetInstance().Attach(nullptr, &m_Events);
    }
    void TearDown() override { game::CEventDispatcher::GetInstance().Attach(nullptr, nullptr); }

    qe::CSceneObject& Item(int i) { return Object(("i" + std::to_string(i)).c_str()); }
    qe::CSceneObject& Object(const char* id) { return *m_Quest->GetScene(0)->FindObject(HashedName(id)); }
    void AddItems(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(m_Inventory.AddItem(Item(i), false));
    }
    // Slides up and lets the slide end.
    void ShowNow()
    {
        m_Inventory.Show(false);
        for (int i = 0; i < 4 && m_Inventory.GetSlideState() != CInventory::Shown; ++i)
            m_Inventory.Update(1000);
        ASSERT_EQ(m_Inventory.GetSlideState(), CInventory::Shown);
    }
    // The screen point at the centre of a cell in view when shown (scale 1).
    mw::core::CPointF CellPoint(int index) const
    {
        const mw::core::CPointF p = m_Inventory.GetCellPosition(index);
        return {p.x, p.y - 64 + 41 + 64};
    }
    std::vector<std::string> Ids() const
    {
        std::vector<std::string> ids;
        for (int i = 0; i < CInventory::kCellCount; ++i)
        {
            const qe::CSceneObject* o = m_Inventory.GetCell(i).object;
            ids.emplace_back(o ? static_cast<const char*>(o->GetId().RawChars()) : "");
        }
        return ids;
    }

    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
    game::CItemInHand m_Hand;
    game::CItemNameSign m_Sign;
    CInventory m_Inventory;
    CEventLog m_Events;
};

TEST_F(InventoryTest, AFullStripRefusesTheNextItemAndAFreedCellTakesIt)
{
    CLogCapture log;
    AddItems(64);
    const std::vector<std::string> before = Ids();
    qe::CSceneObject& extra = Item(64);
    const uint16_t flags = extra.GetStateFlags();
    EXPECT_FALSE(m_Inventory.AddItem(extra, true));
    EXPECT_TRUE(log.Contains("No free cells left in inventory.")) << log.Text();
    EXPECT_EQ(Ids(), before);
    EXPECT_EQ(m_Inventory.GetItemCount(), 64u);
    EXPECT_FALSE(m_Inventory.Contains(&extra));
    // The refused object is left as the caller had it.
    EXPECT_EQ(extra.GetStateFlags(), flags);

    // Removing from the full strip closes the gap: 0 to 62 used, 63 empty.
    ASSERT_TRUE(m_Inventory.RemoveItem(Item(10)));
    EXPECT_EQ(m_Inventory.GetItemCount(), 63u);
    EXPECT_EQ(m_Inventory.GetItem(10), &Item(11));
    EXPECT_EQ(m_Inventory.GetItem(62), &Item(63));
    EXPECT_EQ(m_Inventory.GetItem(63), nullptr);
    EXPECT_TRUE(m_Inventory.ConsumeRemovalMark());
    EXPECT_FALSE(m_Inventory.ConsumeRemovalMark());
    EXPECT_TRUE(m_Inventory.AddItem(extra, false));
    EXPECT_EQ(m_Inventory.GetItem(63), &extra);
    // An object that is not there changes nothing.
    EXPECT_FALSE(m_Inventory.RemoveItem(Item(10)));
    EXPECT_FALSE(m_Inventory.ConsumeRemovalMark());
    EXPECT_FALSE(m_Inventory.Contains(nullptr));
}

TEST_F(InventoryTest, GroupsAreDrawnByTheirInventoryChild)
{
    CLogCapture log;
    ASSERT_TRUE(m_Inventory.AddItem(Object("g"), true));
    ASSERT_NE(m_Inventory.GetCell(0).picture, nullptr);
    EXPECT_STREQ(static_cast<const char*>(m_Inventory.GetCell(0).picture->GetId().RawChars()), "__inv");
    // Without "__inv": reported, kept without a picture, and no flight.
    ASSERT_TRUE(m_Inventory.AddItem(Object("bare"), true));
    EXPECT_TRUE(log.Contains("__inv state is not found in group 'bare'.")) << log.Text();
    EXPECT_EQ(m_Inventory.GetCell(1).object, &Object("bare"));
    EXPECT_EQ(m_Inventory.GetCell(1).picture, nullptr);
    EXPECT_EQ(m_Inventory.GetCell(1).hidden, 0);
    EXPECT_EQ(m_Inventory.GetFlight(1).picture, nullptr);
}

TEST_F(InventoryTest, ARemovalNearTheEndMovesTheStripBackByOneCell)
{
    struct Case
    {
        int removed;
        int items;
        int firstVisibleBefore;
        int firstVisibleAfter;
    };
    const Case cases[] = {
        // Eight items showing cells 2 to 7: any removal moves the strip back.
        {0, 8, 2, 1},
        {4, 8, 2, 1},
        {7, 8, 2, 1},
        // Ten items showing 2 to 7: the gap closes, the strip stays.
        {3, 10, 2, 2},
        // Six or fewer: nothing to move.
        {1, 6, 0, 0},
    };
    for (const Case& c : cases)
    {
        m_Inventory.Reset();
        AddItems(c.items);
        if (c.firstVisibleBefore > 0)
        {
            m_Inventory.ScrollTo(c.firstVisibleBefore + 5);
            m_Inventory.Update(1);
        }
        ASSERT_EQ(m_Inventory.GetFirstVisible(), c.firstVisibleBefore) << c.removed;
        ASSERT_TRUE(m_Inventory.RemoveItem(Item(c.removed)));
        m_Inventory.Update(1);
        EXPECT_EQ(m_Inventory.GetFirstVisible(), c.firstVisibleAfter) << c.removed << " of " << c.items;
        EXPECT_EQ(m_Inventory.GetScrollOffset(), -CInventory::kCellPitch * c.firstVisibleAfter) << c.removed;
        // The cells in view stay filled.
        const int filled = std::min(6, int(m_Inventory.GetItemCount()) - c.firstVisibleAfter);
        for (int i = 0; i < filled; ++i)
            EXPECT_NE(m_Inventory.GetItem(c.firstVisibleAfter + i), nullptr) << c.removed;
    }
}

TEST_F(InventoryTest, HiddenMarksMoveWithTheirItems)
{
    AddItems(5);
    // An item the pot carries out stays hidden wherever it moves to.
    m_Inventory.SetCellHidden(Item(3), true);
    ASSERT_TRUE(m_Inventory.RemoveItem(Item(0)));
    EXPECT_EQ(m_Inventory.GetItem(2), &Item(3));
    EXPECT_EQ(m_Inventory.GetCell(2).hidden, 1);
    EXPECT_EQ(m_Inventory.GetCell(3).hidden, 0);
    EXPECT_EQ(m_Inventory.GetCell(4).hidden, 0);
    EXPECT_EQ(m_Inventory.FindItemPoint(Item(3)).x, 0.0f);
    m_Inventory.SetCellHidden(Item(3), false);
    EXPECT_NE(m_Inventory.FindItemPoint(Item(3)).x, 0.0f);
}

TEST_F(InventoryTest, ArrowsScrollByOneCellAndAreOffAtTheEnds)
{
    // Arrow hit areas at design (510, 1000) and (1330, 1000) on 1920x1080.
    const mw::core::CPointF left{510, 1000}, right{1330, 1000};
    AddItems(6);
    ShowNow();
    m_Inventory.OnMouseMove(CellPoint(0));
    EXPECT_EQ(m_Inventory.GetLeftState(), CInventory::ArrowOff);
    EXPECT_EQ(m_Inventory.GetRightState(), CInventory::ArrowOff);
    EXPECT_TRUE(m_Inventory.OnClick(right));
    m_Inventory.Update(1);
    EXPECT_EQ(m_Inventory.GetFirstVisible(), 0);

    ASSERT_TRUE(m_Inventory.AddItem(Item(6), false));
    ASSERT_TRUE(m_Inventory.AddItem(Item(7), false));
    m_Inventory.OnMouseMove(right);
    EXPECT_EQ(m_Inventory.GetLeftState(), CInventory::ArrowOff);
    EXPECT_EQ(m_Inventory.GetRightState(), CInventory::ArrowOver);
    struct Step
    {
        mw::core::CPointF at;
        int firstVisible;
    };
    const Step steps[] = {{right, 1}, {right, 2}, {right, 2}, {left, 1}, {left, 0}, {left, 0}};
    for (const Step& s : steps)
    {
        EXPECT_TRUE(m_Inventory.OnClick(s.at));
        m_Inventory.Update(1);
        EXPECT_EQ(m_Inventory.GetFirstVisible(), s.firstVisible);
        EXPECT_EQ(m_Inventory.GetScrollOffset(), -CInventory::kCellPitch * s.firstVisible);
    }
    // An item still flying in holds the arrows.
    ASSERT_TRUE(m_Inventory.AddItem(Item(8), true));
    m_Inventory.Update(1);
    const int first = m_Inventory.GetFirstVisible();
    EXPECT_TRUE(m_Inventory.OnClick(left));
    m_Inventory.Update(1);
    EXPECT_EQ(m_Inventory.GetFirstVisible(), first);
}

TEST_F(InventoryTest, SlidesUpAndDownWithItsEventsAndHidesAfterThePointerLeaves)
{
    EXPECT_EQ(m_Inventory.GetSlideState(), CInventory::Hidden);
    EXPECT_EQ(m_Inventory.GetMotion().slideOffset, CInventory::kHiddenOffset);
    // The pointer over the hidden strip's rim brings it up.
    EXPECT_TRUE(m_Inventory.OnMouseMove({960, 1050}));
    EXPECT_EQ(m_Inventory.GetSlideState(), CInventory::Showing);
    m_Inventory.Update(300);
    const int32_t partWay = m_Inventory.GetMotion().slideOffset;
    EXPECT_LT(partWay, CInventory::kHiddenOffset);
    EXPECT_GT(partWay, CInventory::kShownOffset);
    for (int i = 0; i < 3; ++i)
        m_Inventory.Update(400);
    EXPECT_EQ(m_Inventory.GetSlideState(), CInventory::Shown);
    EXPECT_EQ(m_Inventory.GetMotion().slideOffset, CInventory::kShownOffset);
    EXPECT_EQ(m_Events.recorded, std::vector<int32_t>{14});
    EXPECT_EQ(m_Events.offered, std::vector<int32_t>{14});
    EXPECT_EQ(game::CEventDispatcher::GetInstance().GetLastEvent().GetArgument1(), 3);

    // Off the panel: 1500 ms later it slides down; coming back in time cancels.
    EXPECT_FALSE(m_Inventory.OnMouseMove({960, 100}));
    EXPECT_EQ(m_Inventory.GetAutoHideTimer(), 1500);
    m_Inventory.Update(1000);
    EXPECT_TRUE(m_Inventory.OnMouseMove({960, 1000}));
    EXPECT_EQ(m_Inventory.GetAutoHideTimer(), 0);
    m_Inventory.Update(1000);
    EXPECT_EQ(m_Inventory.GetSlideState(), CInventory::Shown);
    EXPECT_FALSE(m_Inventory.OnMouseMove({960, 100}));
    m_Inventory.Update(1500);
    EXPECT_EQ(m_Inventory.GetSlideState(), CInventory::Hiding);
    m_Inventory.Update(1000);
    EXPECT_EQ(m_Inventory.GetMotion().slideOffset, CInventory::kHiddenOffset);
    m_Inventory.Update(1);
    EXPECT_EQ(m_Inventory.GetSlideState(), CInventory::Hidden);
    EXPECT_EQ(m_Events.offered, (std::vector<int32_t>{14, 13}));

    // Shown to stay (the hint button): leaving starts no auto-hide.
    m_Inventory.Show(true);
    m_Inventory.Update(1000);
    m_Inventory.Update(1);
    ASSERT_EQ(m_Inventory.GetSlideState(), CInventory::Shown);
    EXPECT_FALSE(m_Inventory.OnMouseMove({960, 100}));
    EXPECT_EQ(m_Inventory.GetAutoHideTimer(), 0);

    // Locked: even a forced Hide does nothing.
    const mw::core::CPointF lock{float(m_Inventory.GetLockBox().x + 20), float(m_Inventory.GetLockBox().y + 20)};
    EXPECT_TRUE(m_Inventory.OnClick(lock));
    EXPECT_TRUE(m_Inventory.IsLocked());
    m_Inventory.Hide(true);
    EXPECT_EQ(m_Inventory.GetSlideState(), CInventory::Shown);
    EXPECT_TRUE(m_Inventory.OnClick(lock));
    m_Inventory.Hide(true);
    EXPECT_EQ(m_Inventory.GetSlideState(), CInventory::Hiding);
}

TEST_F(InventoryTest, AFlightReachesItsCellOnTheHandMovedClockAndThenShowsIt)
{
    ASSERT_TRUE(m_Inventory.AddItem(Item(0), true));
    const game::CInventoryFlight& flight = m_Inventory.GetFlight(0);
    ASSERT_EQ(flight.picture, &Item(0));
    EXPECT_EQ(m_Inventory.GetCell(0).hidden, 1);
    EXPECT_FLOAT_EQ(flight.x, 100.0f);
    EXPECT_FLOAT_EQ(flight.y, 100.0f);
    // Cell 0 on the hidden strip: (originX + 6 + 62, originY - 5 + 147) on 1920x1080.
    const mw::core::CPointF target{float(m_Inventory.GetOriginX() + 68), float(m_Inventory.GetOriginY() + 142)};
    const float distance = std::sqrt(mw::core::DistanceSquared({100, 100}, target));
    m_Inventory.Update(100);
    // 700 pixels a second, straight at the cell, turning.
    EXPECT_NEAR(std::sqrt(mw::core::DistanceSquared({flight.x, flight.y}, target)), distance - 70.0f, 0.01f);
    EXPECT_NEAR(flight.angle, 0.5f, 1e-5f);
    int steps = 1;
    while (flight.picture && steps < 100)
    {
        EXPECT_EQ(m_Inventory.GetCell(0).hidden, 1);
        m_Inventory.Update(100);
        ++steps;
    }
    EXPECT_EQ(steps, int(distance / 70.0f) + 1);
    EXPECT_EQ(m_Inventory.GetCell(0).hidden, 0);
    EXPECT_EQ(flight.angle, 0.0f);
}

TEST_F(InventoryTest, AFifthFlightShowsTheOldestCellAndAFlightOutOfViewHeadsForThePanel)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(m_Inventory.AddItem(Item(i), true));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_Inventory.GetCell(i).hidden, 1) << i;
    ASSERT_TRUE(m_Inventory.AddItem(Item(4), true));
    EXPECT_EQ(m_Inventory.GetCell(0).hidden, 0);
    EXPECT_EQ(m_Inventory.GetFlight(0).picture, &Item(4));
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(m_Inventory.GetCell(i).hidden, 1) << i;

    // An item whose cell is scrolled out of view flies to the panel's middle.
    m_Inventory.Reset();
    AddItems(7);
    m_Inventory.ScrollTo(0);
    m_Inventory.Update(1);
    ASSERT_EQ(m_Inventory.GetFirstVisible(), 0);
    ASSERT_TRUE(m_Inventory.AddItem(Item(7), true));
    // The add scrolls cell 7 into view; the player scrolls back at once.
    m_Inventory.Update(1);
    ASSERT_EQ(m_Inventory.GetFirstVisible(), 2);
    m_Inventory.ScrollTo(0);
    m_Inventory.Update(1);
    ASSERT_EQ(m_Inventory.GetCellPosition(7).x, -1.0f);
    const game::CInventoryFlight& flight = m_Inventory.GetFlight(0);
    const float middleX =
        float(m_Inventory.GetLeftBox().x + (m_Inventory.GetRightBox().x - m_Inventory.GetLeftBox().x) / 2);
    const float middleY = float(m_Inventory.GetOriginY() + 64);
    const float before = mw::core::DistanceSquared({flight.x, flight.y}, {middleX, middleY});
    m_Inventory.Update(100);
    EXPECT_LT(mw::core::DistanceSquared({flight.x, flight.y}, {middleX, middleY}), before);
    for (int i = 0; i < 40 && flight.picture; ++i)
        m_Inventory.Update(100);
    EXPECT_EQ(flight.picture, nullptr);
    EXPECT_EQ(m_Inventory.GetCell(7).hidden, 0);
}

TEST_F(InventoryTest, ACellClickPutsItsItemInTheHandAndTheHeldItemsCellOnlyTakesItBack)
{
    AddItems(3);
    ShowNow();
    m_Events.offered.clear();
    EXPECT_TRUE(m_Inventory.OnClick(CellPoint(1)));
    EXPECT_EQ(m_Hand.GetObject(), &Item(1));
    EXPECT_STREQ(static_cast<const char*>(m_Hand.GetItemName().RawChars()), "s/i1");
    EXPECT_EQ(m_Events.offered, std::vector<int32_t>{15});
    EXPECT_EQ(m_Events.targets.back(), "i1");
    // Another cell swaps the items.
    EXPECT_TRUE(m_Inventory.OnClick(CellPoint(2)));
    EXPECT_EQ(m_Hand.GetObject(), &Item(2));
    EXPECT_EQ(m_Events.offered, (std::vector<int32_t>{15, 15}));
    // The held item's own cell takes it back, with no event.
    EXPECT_TRUE(m_Inventory.OnClick(CellPoint(2)));
    EXPECT_TRUE(m_Hand.IsEmpty());
    EXPECT_EQ(m_Events.offered.size(), 2u);
    // Removing the held item empties the hand.
    EXPECT_TRUE(m_Inventory.OnClick(CellPoint(0)));
    ASSERT_TRUE(m_Inventory.RemoveItem(Item(0)));
    EXPECT_TRUE(m_Hand.IsEmpty());
    m_Inventory.Update(1);
    // Releases over the cells are the inventory's; elsewhere they are not.
    EXPECT_TRUE(m_Inventory.OnMouseUp(CellPoint(1)));
    EXPECT_FALSE(m_Inventory.OnMouseUp(CellPoint(3)));
    EXPECT_FALSE(m_Inventory.OnMouseUp({960, 100}));
}

TEST_F(InventoryTest, TheNameSignFollowsOnlyTheCellsInView)
{
    AddItems(10);
    ShowNow();
    m_Inventory.ScrollTo(9);
    m_Inventory.Update(1);
    ASSERT_EQ(m_Inventory.GetFirstVisible(), 4);
    EXPECT_TRUE(m_Inventory.OnMouseMove(CellPoint(4)));
    EXPECT_EQ(m_Sign.GetItem(), &Item(4));
    // The cells scrolled out lie off to the left, under the screen's corner.
    for (mw::core::CPointF corner : {mw::core::CPointF{2, 1078}, mw::core::CPointF{40, 1000}})
    {
        m_Inventory.OnMouseMove(corner);
        EXPECT_EQ(m_Sign.GetItem(), nullptr);
    }
    // The held item is not named.
    EXPECT_TRUE(m_Inventory.OnClick(CellPoint(5)));
    m_Inventory.OnMouseMove(CellPoint(5));
    EXPECT_EQ(m_Sign.GetItem(), nullptr);
}

TEST(ItemNameSign, NamesTheItemByItsStringIdBesideThePointer)
{
    const std::string strings = "<?xml version=\"1.0\"?><strings><string id=\"0\">Nothing</string>"
                                "<string id=\"12\">Crowbar</string><string id=\"13\">Rope</string></strings>";
    ASSERT_TRUE(mw::core::CStringTable::GetInstance().BuildFromXml(strings.data(), strings.size()));
    QuestObjectDesc crowbar = ImageDesc("crowbar", "c", "", 1, 1, 4, 4);
    crowbar.Hint = "$12";
    QuestObjectDesc rope = ImageDesc("rope", "r", "", 1, 1, 4, 4);
    rope.Hint = "13";
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {SceneOf("s", {crowbar, rope, ImageDesc("plain", "p", "", 1, 1, 4, 4)})});
    ASSERT_TRUE(quest);
    auto object = [&](const char* id) -> qe::CSceneObject& {
        return *quest->GetScene(0)->FindObject(HashedName(id));
    };
    game::CItemNameSign sign;
    EXPECT_FALSE(sign.Clear());
    struct Case
    {
        const char* id;
        std::u16string text;
    };
    // The "$" is optional; an object whose string id was never set keeps the last text.
    const Case cases[] = {{"crowbar", u"Crowbar"}, {"rope", u"Rope"}, {"plain", u"Rope"}};
    for (const Case& c : cases)
    {
        EXPECT_TRUE(sign.SetItem(object(c.id))) << c.id;
        EXPECT_EQ(sign.GetText(), c.text) << c.id;
    }
    EXPECT_FALSE(sign.SetItem(object("plain")));
    EXPECT_TRUE(sign.Clear());
    EXPECT_EQ(sign.GetItem(), nullptr);
    EXPECT_TRUE(sign.GetText().empty());
}

// ---- Saved state

std::vector<uint8_t> Section(const std::vector<std::string>& paths, uint32_t locked, int32_t count = -1)
{
    qe::CStateWriter writer;
    writer.Allocate(size_t(CInventory::kSaveSize) + 96);
    writer.WriteUInt(count < 0 ? uint32_t(paths.size()) : uint32_t(count));
    for (const std::string& path : paths)
        writer.WriteString(mw::core::CFixedString88(path.c_str()));
    writer.WriteUInt(locked);
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

TEST_F(InventoryTest, TheSavedSectionComesBackAndALockedOneShowsAtOnce)
{
    AddItems(3);
    ASSERT_TRUE(m_Inventory.AddItem(Object("g"), false));
    qe::CStateWriter writer;
    writer.Allocate(size_t(m_Inventory.GetSaveSize()));
    m_Inventory.SaveState(writer);
    ASSERT_FALSE(writer.Failed());
    EXPECT_EQ(writer.GetLength(), 4u + 4u * 96u + 4u);
    // A writer without room for the section is marked failed, never overrun.
    qe::CStateWriter small;
    small.Allocate(200);
    m_Inventory.SaveState(small);
    EXPECT_TRUE(small.Failed());
    EXPECT_LE(small.GetLength(), 200u);

    CInventory loaded;
    qe::CStateReader reader(writer.GetData(), writer.GetLength());
    ASSERT_TRUE(loaded.LoadState(reader, *m_Quest));
    EXPECT_EQ(reader.GetRemaining(), 0u);
    ASSERT_EQ(loaded.GetItemCount(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.GetItem(i), &Item(i));
    EXPECT_EQ(loaded.GetItem(3), &Object("g"));
    EXPECT_NE(loaded.GetCell(3).picture, &Object("g"));
    EXPECT_FALSE(loaded.IsLocked());
    EXPECT_EQ(loaded.GetSlideState(), CInventory::Hidden);

    // Locked: shown and pinned with no slide, and event 14 raised.
    const std::vector<uint8_t> bytes = Section({"s/i5"}, 1);
    qe::CStateReader lockedReader(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.LoadState(lockedReader, *m_Quest));
    EXPECT_TRUE(loaded.IsLocked());
    loaded.Update(0);
    EXPECT_EQ(loaded.GetMotion().slideOffset, CInventory::kShownOffset);
    loaded.Update(0);
    EXPECT_EQ(loaded.GetSlideState(), CInventory::Shown);
    EXPECT_EQ(m_Events.offered, std::vector<int32_t>{14});
}

TEST_F(InventoryTest, ADamagedSavedSectionIsRefusedWholeAndChangesNothing)
{
    std::vector<uint8_t> badRecord = Section({"s/i1"}, 0);
    // The name's length field at its capacity: no room for the terminator.
    badRecord[4] = 88;
    badRecord[4 + 1] = 0;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<uint8_t> good = Section({"s/i1", "s/i2"}, 0);
    const Case cases[] = {
        {"a count above 64", Section({"s/i1"}, 0, 65)},
        {"a path that names no object", Section({"s/i1", "s/nothing"}, 0)},
        {"a path in no scene", Section({"x/i1"}, 0)},
        {"a damaged name record", badRecord},
        {"a lock that is not 0 or 1", Section({"s/i1"}, 2)},
        {"cut inside a path", std::vector<uint8_t>(good.begin(), good.begin() + 4 + 96 + 50)},
        {"cut before the lock", std::vector<uint8_t>(good.begin(), good.end() - 4)},
        {"empty", {}},
    };
    AddItems(2);
    const std::vector<std::string> before = Ids();
    for (const Case& c : cases)
    {
        qe::CStateReader reader(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(m_Inventory.LoadState(reader, *m_Quest)) << c.what;
        EXPECT_EQ(Ids(), before) << c.what;
        EXPECT_EQ(m_Inventory.GetItemCount(), 2u) << c.what;
        EXPECT_FALSE(m_Inventory.IsLocked()) << c.what;
    }
}

// ---- Drawing

TEST(InventoryDrawing, CellsAreDrawnClippedToTheStripTheHeldOneFadedAndAFlyingOneNot)
{
    mw::core::SetMessageBoxesSuppressed(true);
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    // The design screen drawn at a quarter of its size.
    CRendererWindow window(480, 270, 1920, 1080);
    ASSERT_TRUE(window.Ready());
    ASSERT_TRUE(DeclareSurfaces(dir.Path(), {{"green", 40, 40, 0xFF00FF00},
                                             {"screens_hud_button_left_normal", 52, 105, 0xFF0000FF},
                                             {"screens_hud_button_left_off", 52, 105, 0xFFFF0000}}));
    std::vector<QuestObjectDesc> objects;
    for (int i = 0; i < 8; ++i)
        objects.push_back(ImageDesc("i" + std::to_string(i), "g" + std::to_string(i), "green", 100, 100, 40, 40));
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {SceneOf("s", objects)});
    ASSERT_TRUE(quest);
    auto item = [&](int i) -> qe::CSceneObject& {
        return *quest->GetScene(0)->FindObject(HashedName(("i" + std::to_string(i)).c_str()));
    };
    game::CItemInHand hand;
    CInventory inventory;
    inventory.Init(&hand, nullptr);
    inventory.Resize(1920, 1080, 1.0f);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(inventory.AddItem(item(i), false));
    inventory.Show(false);
    inventory.Update(1000);
    inventory.Update(1);
    ASSERT_EQ(inventory.GetSlideState(), CInventory::Shown);

    mw::graphics::CRenderer& renderer = window.Renderer();
    auto draw = [&] {
        renderer.BeginFrame();
        inventory.Render(renderer);
        std::vector<uint32_t> pixels = window.ReadPixels();
        renderer.EndFrame();
        return pixels;
    };
    // The centre of a cell in window pixels.
    auto cellAt = [&](const std::vector<uint32_t>& pixels, int i) {
        const mw::core::CPointF p = inventory.GetCellPosition(i);
        return window.At(pixels, unsigned(p.x / 4), unsigned((p.y + 41) / 4));
    };
    std::vector<uint32_t> pixels = draw();
    EXPECT_TRUE(RgbNear(cellAt(pixels, 0), 0x00FF00, 8)) << std::hex << cellAt(pixels, 0);
    EXPECT_TRUE(RgbNear(cellAt(pixels, 2), 0x00FF00, 8)) << std::hex << cellAt(pixels, 2);
    // The picture is centred in its cell, 40 wide: nothing beside it.
    const mw::core::CPointF p0 = inventory.GetCellPosition(0);
    EXPECT_EQ(window.At(pixels, unsigned((p0.x + 30) / 4), unsigned((p0.y + 41) / 4)), 0u);
    // The first cells in view: the left arrow is off.
    const game::CIntRect& arrow = inventory.GetLeftBox();
    const unsigned arrowX = unsigned((arrow.x + 26) / 4), arrowY = unsigned((arrow.y + 41 + 52) / 4);
    EXPECT_TRUE(RgbNear(window.At(pixels, arrowX, arrowY), 0xFF0000, 8))
        << std::hex << window.At(pixels, arrowX, arrowY);

    // The held item's cell is drawn faded; the others as they were.
    hand.Take(item(1));
    pixels = draw();
    EXPECT_TRUE(RgbNear(cellAt(pixels, 1), 0x007800, 10)) << std::hex << cellAt(pixels, 1);
    EXPECT_TRUE(RgbNear(cellAt(pixels, 0), 0x00FF00, 8)) << std::hex << cellAt(pixels, 0);

    // An item on its way in is not drawn in its cell; scrolled on, the left arrow is live.
    hand.Drop();
    for (int i = 3; i < 8; ++i)
        ASSERT_TRUE(inventory.AddItem(item(i), i == 7));
    // The new cell scrolls into view.
    inventory.Update(1);
    ASSERT_EQ(inventory.GetFirstVisible(), 2);
    inventory.OnMouseMove({960, 1000});
    pixels = draw();
    EXPECT_TRUE(RgbNear(cellAt(pixels, 6), 0x00FF00, 8)) << std::hex << cellAt(pixels, 6);
    EXPECT_EQ(inventory.GetCell(7).hidden, 1);
    EXPECT_EQ(cellAt(pixels, 7), 0u);
    EXPECT_TRUE(RgbNear(window.At(pixels, arrowX, arrowY), 0x0000FF, 8))
        << std::hex << window.At(pixels, arrowX, arrowY);
    // Cells 0 and 1 lie left of the strip's clip: nothing of them shows.
    const float stripLeft = float(inventory.GetOriginX());
    EXPECT_EQ(window.At(pixels, unsigned((stripLeft - 70) / 4), unsigned((p0.y + 41) / 4)), 0u);
}

// ---- The demo's data

TEST(InventoryDemoData, DeclaresTheArtTheInventoryLooksFor)
{
    CLogCapture log;
    CWorkingDir here(std::filesystem::path(MW_SOURCE_DIR) / "data");
    mw::core::CResourceRegistry registry;
    ASSERT_TRUE(registry.Load());
    mw::graphics::CTextureManager textures;
    textures.LoadTextureInformation(registry);
    struct Art
    {
        const char* name;
        int width, height;
    };
    const Art art[] = {
        {"screens_hud_inventory_objects", 983, 173}, {"screens_hud_button_left_normal", 52, 105},
        {"screens_hud_button_left_over", 52, 105},   {"screens_hud_button_left_press", 52, 105},
        {"screens_hud_button_left_off", 52, 105},    {"screens_hud_button_right_normal", 52, 105},
        {"screens_hud_button_right_over", 52, 105},  {"screens_hud_button_right_press", 52, 105},
        {"screens_hud_button_right_off", 52, 105},   {"screens_hud_lock_close", 49, 35},
        {"screens_hud_lock_objects", 61, 56},        {"screens_hud_lock_light", 66, 61},
        {"screens_hud_inventory_patch", 90, 40},     {"gui_cursors_pointer_item_ring", 96, 96},
    };
    for (const Art& a : art)
    {
        const mw::graphics::CSurface* surface = textures.GetSurface(a.name);
        ASSERT_NE(surface, nullptr) << a.name;
        EXPECT_EQ(surface->GetWidth(), a.width) << a.name;
        EXPECT_EQ(surface->GetHeight(), a.height) << a.name;
    }
}

} // namespace
