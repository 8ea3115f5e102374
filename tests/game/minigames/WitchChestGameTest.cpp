// The old chest's ring lock in the workroom: played on the demo's Level2 to
// its win by clicks on its slots, a slot let go by a second click, the
// tiles travelling the shorter way round the ring, skips that end in one
// completion (also when a win and a skip meet), a swap ended by leaving the
// scene, a restored game that deals anew, deals of many seeds, and block
// arguments it cannot use.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <numbers>
#include <string>

#include "game/minigames/MinigameKit.h"
#include "game/minigames/SwapPair.h"
#include "game/minigames/WitchChestGame.h"
#include "qe/StateBuffer.h"
#include "tests/game/minigames/CycleMinigameFixtures.h"
#include "tests/game/minigames/MadeUpPuzzleFixture.h"

namespace game::test
{
namespace
{

// Plays the six-slot ring lock through clicks and stepped time, then checks which tile lies in
// which slot, the running swap, the opening countdown and the single completion. The first fixture
// works in the demo's chest scene: OpenLock opens it and stores the quest progress, Swap clicks
// two slots, and ExpectOpenedOnce compares the progress with the stored value, so OpenLock has to
// come first. The second fixture builds small scenes of its own, where seeds and block arguments
// can vary. A swap takes time and refuses clicks, so it must run out before the next one.
constexpr int32_t kSlots = CWitchChestGame::kSlots;
constexpr float kPi = std::numbers::pi_v<float>;

std::string Slot(int32_t slot) { return "slot_" + std::to_string(slot + 1); }

class WitchChestGameTest : public CycleWindowTest
{
protected:
    // Looked up afresh on each call, because a test that makes a new window must not keep a
    // pointer into the old one.
    CWitchChestGame* Lock() { return FirstMinigame<CWitchChestGame>(Window().GetMinigamesManager()); }
    void OpenLock()
    {
        OpenScene("ms_chest_lock");
        ASSERT_NE(Lock(), nullptr);
        // Read once the scene is open, so that ExpectOpenedOnce counts only what happens from here
        // on.
        m_Progress = Window().GetMap()->GetProgress();
    }
    // The index is the slot and the value the tile lying in it. Tile s is home in slot s, so a
    // solved ring reads 0, 1, 2, 3, 4, 5.
    std::array<int32_t, kSlots> Tiles()
    {
        std::array<int32_t, kSlots> tiles{};
        for (int32_t s = 0; s < kSlots; ++s)
            tiles[size_t(s)] = Lock()->GetTileIn(s);
        return tiles;
    }
    // The first click holds slot a, the second starts the swap, and the call returns while the
    // tiles still travel. The two slots must differ, since a second click on the same slot lets it
    // go.
    void Swap(int32_t a, int32_t b)
    {
        ASSERT_TRUE(ClickPart(Slot(a)));
        ASSERT_TRUE(ClickPart(Slot(b)));
    }
    void ExpectOpenedOnce()
    {
        ASSERT_TRUE(RunUntilGone<CWitchChestGame>());
        // Time runs on after the minigame has gone, so that a second completion would have room to
        // show in the progress below.
        Run(600);
        RunScripts();
        EXPECT_TRUE(ShownIn("ms_chest_lock", "chest_open"));
        EXPECT_FALSE(ShownIn("ms_chest_lock", "lock_ring"));
        EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
        EXPECT_EQ(Window().GetMap()->GetProgress(), m_Progress + 1);
    }

    int32_t m_Progress = 0;
};

TEST_F(WitchChestGameTest, EveryTileSwappedHomeOpensTheLockOnce)
{
    OpenLock();
    CWitchChestGame& lock = *Lock();
    EXPECT_TRUE(NoneHome(Tiles()));
    // Slots below s are home already, so tile s is always found further on. With 1, 2, 0 in the
    // first three slots, s = 0 swaps slots 2 and 0 to give 0, 2, 1, and s = 1 then swaps slots 2
    // and 1, which brings tile 2 home as well.
    for (int32_t s = 0; s < kSlots; ++s)
    {
        if (lock.GetTileIn(s) == s)
            continue;
        int32_t from = 0;
        while (lock.GetTileIn(from) != s)
            ++from;
        Swap(from, s);
        ASSERT_TRUE(lock.IsSwapping());
        // Clicks wait while the tiles travel.
        EXPECT_FALSE(ClickPart(Slot(s)));
        Run(CWitchChestGame::kSwapMs + 100);
        EXPECT_FALSE(lock.IsSwapping());
        EXPECT_TRUE(lock.IsHome(s));
        EXPECT_EQ(lock.GetTileIn(s), s);
    }
    EXPECT_GE(lock.GetOpenMs(), 0);
    ExpectOpenedOnce();
}

TEST_F(WitchChestGameTest, ASecondClickLetsASlotGoAndItsTileShowsUnderThePointer)
{
    OpenLock();
    CWitchChestGame& lock = *Lock();
    // The look belongs to the tile and not to the slot, so the tile's number is needed for the
    // checks below.
    const int32_t tile = lock.GetTileIn(0);
    ASSERT_TRUE(ClickPart(Slot(0)));
    EXPECT_EQ(lock.GetFirst(), 0);
    EXPECT_EQ(lock.GetLook(tile), CWitchChestGame::kLookClick);
    ASSERT_TRUE(ClickPart(Slot(0)));
    EXPECT_EQ(lock.GetFirst(), -1);
    EXPECT_EQ(lock.GetLook(tile), CWitchChestGame::kLookOver);
    EXPECT_FALSE(lock.IsSwapping());
    // A click beside every slot is not the lock's.
    EXPECT_FALSE(ClickScene(970, 475));
    // Without its ring shown the lock takes no click.
    SetShown(Part("lock_ring"), false);
    EXPECT_FALSE(ClickPart(Slot(0)));
    EXPECT_EQ(lock.GetFirst(), -1);
    SetShown(Part("lock_ring"), true);
    // The same click is taken once the ring is back, which shows that the hidden ring alone caused
    // the refusal.
    EXPECT_TRUE(ClickPart(Slot(0)));
}

TEST_F(WitchChestGameTest, TilesTravelTheShorterWayRoundTheRing)
{
    OpenLock();
    CWitchChestGame& lock = *Lock();
    // The bounds are the two ends of the travel, with slot s at pi/6 + s * pi/3: slot 1 at pi/2,
    // slot 3 at 7pi/6, slot 5 at 11pi/6. Slot 0 counts as 13pi/6, a full turn further, when the
    // way crosses the angle 0; the long way round would fall outside the bounds.
    const struct
    {
        const char* what;
        int32_t a, b;
        // The first tile's angle halfway, within (low, high).
        float low, high;
    } cases[] = {
        {"neighbours", 0, 1, kPi / 6, kPi / 2},
        {"opposite slots go the way the comparisons give", 0, 3, kPi / 6, 7 * kPi / 6},
        {"slots 0 and 5 cross the angle 0", 0, 5, 11 * kPi / 6, 13 * kPi / 6},
        {"slots 5 and 0 the same way back", 5, 0, 11 * kPi / 6 - 0.001f, 13 * kPi / 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set anew for each case. This six-tile cycle needs five swaps to solve, so the one swap
        // made here cannot win and end the lock.
        ASSERT_TRUE(lock.SetArrangement({1, 2, 3, 4, 5, 0}));
        Swap(c.a, c.b);
        Run(500);
        ASSERT_TRUE(lock.IsSwapping());
        EXPECT_GT(lock.GetFirstAngle(), c.low);
        EXPECT_LT(lock.GetFirstAngle(), c.high);
        Run(CWitchChestGame::kSwapMs);
        ASSERT_FALSE(lock.IsSwapping());
    }
}

TEST_F(WitchChestGameTest, ASkipCompletesOnceAlsoWhenItMeetsTheOpeningLock)
{
    OpenLock();
    // The last swap brings both tiles home; the lock then counts down to open.
    ASSERT_TRUE(Lock()->SetArrangement({1, 0, 2, 3, 4, 5}));
    Swap(0, 1);
    Run(CWitchChestGame::kSwapMs + 100);
    ASSERT_GE(Lock()->GetOpenMs(), 0);
    // Two skips while the countdown already runs: together with the win that makes three causes
    // for one completion.
    Window().GetMinigamesManager().SkipActiveMinigame();
    Window().GetMinigamesManager().SkipActiveMinigame();
    ExpectOpenedOnce();
}

TEST_F(WitchChestGameTest, ASkipOpensAtOnceWithoutArrangingTheTiles)
{
    OpenLock();
    const std::array<int32_t, kSlots> before = Tiles();
    Window().GetMinigamesManager().SkipActiveMinigame();
    EXPECT_TRUE(Lock()->IsWon());
    EXPECT_EQ(Tiles(), before);
    ExpectOpenedOnce();
}

TEST_F(WitchChestGameTest, LeavingTheChestEndsASwapAndARestoredGameDealsAnew)
{
    OpenLock();
    // Three crossed pairs: swapping slots 0 and 1 sends two tiles home and leaves four astray, so
    // ending this swap does not win.
    ASSERT_TRUE(Lock()->SetArrangement({1, 0, 3, 2, 5, 4}));
    Swap(0, 1);
    Run(300);
    ASSERT_TRUE(Lock()->IsSwapping());
    EXPECT_TRUE(SavedState(*Lock()).empty());
    Window().GetSceneViewManager().CloseAllMiniscenes();
    Frames(10);
    ASSERT_NE(Top(), "ms_chest_lock");
    ASSERT_NE(Lock(), nullptr);
    // Leaving finishes the swap instead of undoing it: both tiles are home although only 300 ms
    // were played.
    EXPECT_FALSE(Lock()->IsSwapping());
    EXPECT_TRUE(Lock()->IsHome(0));
    EXPECT_TRUE(Lock()->IsHome(1));

    ASSERT_TRUE(Window().Serialize());
    ASSERT_TRUE(Window().WriteSaveFile());
    NewWindow({"Level2"});
    ASSERT_TRUE(Window().LoadSaveFile());
    RunScripts();
    OpenScene("ms_chest_lock");
    ASSERT_NE(Lock(), nullptr);
    // Tiles 0 and 1 were home when the game was saved, so a ring with no tile home can only come
    // from a new deal.
    EXPECT_TRUE(NoneHome(Tiles()));
    EXPECT_EQ(Lock()->GetOpenMs(), -1);
    qe::CStateReader nothing(nullptr, 0);
    EXPECT_TRUE(Lock()->LoadState(nothing));
    Swap(2, 3);
    EXPECT_TRUE(Lock()->IsSwapping());
}

// --- Scenes of the test's own ----------------------------------------------

class WitchChestDataTest : public MadeUpPuzzleTest
{
protected:
    CWitchChestGame* Lock() { return FirstMinigame<CWitchChestGame>(Manager()); }
    // Six slots of 100 x 100 in a row, a shown ring and a hidden one.
    static std::string Objects()
    {
        std::string xml;
        for (int s = 0; s < kSlots; ++s)
        {
            // Slot s spans x from 100 + 200 * s to 200 + 200 * s: slot_1 is 100..200 and slot_6 is
            // 1100..1200, with gaps of 100 between.
            const std::string l = std::to_string(100 + 200 * s), r = std::to_string(200 + 200 * s);
            xml += "<area id=\"slot_" + std::to_string(s + 1) + "\" guid=\"GS" + std::to_string(s) +
                   "\"><point offset=\"" + l + " 100\"/><point offset=\"" + r + " 100\"/><point offset=\"" + r +
                   " 200\"/><point offset=\"" + l + " 200\"/></area>";
        }
        return xml + "<image id=\"ring\" guid=\"GRing\" offset=\"900 500\" size=\"10 10\"/>"
                     "<image id=\"gone\" guid=\"GGone\" object_flags=\"2\" offset=\"900 500\" size=\"10 10\"/>";
    }
};

TEST_F(WitchChestDataTest, EveryDealOfManySeedsLeavesNoTileHome)
{
    for (unsigned seed = 1; seed <= 150; ++seed)
    {
        // The seed is set before Start, because the tiles are already dealt when Start returns.
        std::srand(seed);
        Start(Objects(), MinigameBlock("M", "witch_lock", {{"area_prefix", "slot_"}}));
        ASSERT_NE(Lock(), nullptr);
        std::array<int32_t, kSlots> tiles{};
        for (int32_t s = 0; s < kSlots; ++s)
            tiles[size_t(s)] = Lock()->GetTileIn(s);
        ASSERT_TRUE(NoneHome(tiles)) << seed;
        // No tile home is not enough: 1, 0, 0, 0, 0, 0 would pass that check too. The sorted copy
        // proves that each tile was dealt exactly once.
        std::array<int32_t, kSlots> sorted = tiles;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::array<int32_t, kSlots>{0, 1, 2, 3, 4, 5})) << seed;
    }
}

TEST_F(WitchChestDataTest, ArgumentsItCannotUseAreReportedAndASkipStillCompletes)
{
    const std::string longPrefix(90, 'p');
    const struct
    {
        const char* what;
        mw::test::Arguments arguments;
        const char* report;
    } cases[] = {
        {"a prefix too long for an id", {{"area_prefix", longPrefix}}, "minigame id too long"},
        {"no prefix: areas 1..6 that are not there", {}, ""},
        {"a test item that is hidden", {{"area_prefix", "slot_"}, {"test_item", "gone"}}, ""},
        {"test items the scene has not", {{"area_prefix", "slot_"}, {"test_item", "none"}, {"test_item2", "none"}}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The mark comes before Start, so that Since() holds this case's messages, including those
        // written while the minigame is set up.
        m_Log.Mark();
        Start(Objects(), MinigameBlock("M", "witch_lock", c.arguments));
        ASSERT_NE(Lock(), nullptr);
        EXPECT_NE(m_Log.Since().find(c.report), std::string::npos) << m_Log.Since();
        ExpectPokedAndSkippedToItsEnd<CWitchChestGame>({-50.0f, 150.0f, 350.0f, 5000.0f}, 150);
    }
}

} // namespace
} // namespace game::test
