// The altar's nine crystals by the pond: played on the demo's Level2 to its
// win by clicks on the crystals, the lighting of the feeding branches (dark
// at once, alight at the end of a turn), a start already solved that waits
// for a turn, clicks and hovers during a turn, skips that end in one
// completion also when they meet the winning turn, and a restored game that
// starts the crystals anew.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "game/minigames/AltarGame.h"
#include "qe/StateBuffer.h"
#include "tests/game/minigames/CycleMinigameFixtures.h"

namespace game::test
{
namespace
{

constexpr int32_t kCrystals = CAltarGame::kCrystals;
using Rotations = std::array<int32_t, kCrystals>;

class AltarGameTest : public CycleWindowTest
{
protected:
    CAltarGame* Altar() { return FirstMinigame<CAltarGame>(Window().GetMinigamesManager()); }
    void OpenAltar()
    {
        OpenScene("ms_pond_altar");
        ASSERT_NE(Altar(), nullptr);
        m_Progress = Window().GetMap()->GetProgress();
    }
    bool ClickCrystal(int32_t crystal, float dx = 0.0f)
    {
        const mw::core::CPointF at = CAltarGame::PositionOf(crystal);
        return ClickScene(at.x + dx, at.y);
    }
    // One click and the whole turn. A turn that wins ends the minigame, and
    // the manager lets it go: then the answer is true.
    bool Turn(int32_t crystal)
    {
        EXPECT_TRUE(ClickCrystal(crystal));
        EXPECT_EQ(Altar()->GetTurning(), crystal);
        Run(CAltarGame::kTurnMs + 60);
        if (!Altar())
            return true;
        EXPECT_EQ(Altar()->GetTurning(), -1);
        return Altar()->IsWon();
    }
    std::array<bool, kCrystals> Shining()
    {
        std::array<bool, kCrystals> shining{};
        for (int32_t i = 0; i < kCrystals; ++i)
            shining[size_t(i)] = Altar()->IsShining(i);
        return shining;
    }
    void ExpectLitOnce()
    {
        ASSERT_TRUE(RunUntilGone<CAltarGame>());
        RunScripts();
        EXPECT_TRUE(ShownIn("ms_pond_altar", "altar_glow"));
        EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
        EXPECT_EQ(Window().GetMap()->GetProgress(), m_Progress + 1);
        EXPECT_NE(Top(), "ms_pond_altar");
    }

    int32_t m_Progress = 0;
};

TEST_F(AltarGameTest, EveryCrystalTurnedStraightLightsTheAltarOnce)
{
    OpenAltar();
    EXPECT_TRUE(Altar()->IsShining(0));
    int turns = 0;
    bool won = false;
    for (int32_t i = 0; i < kCrystals && !won; ++i)
        while (!won && Altar()->GetRotation(i) != 0)
        {
            won = Turn(i);
            ++turns;
        }
    // The seeded deal leaves crystals to turn; the last turn is the win.
    EXPECT_GT(turns, 0);
    EXPECT_TRUE(won);
    ExpectLitOnce();
}

TEST_F(AltarGameTest, ACrystalShinesOnlyWhenItsFeederShinesAndStandsStraight)
{
    OpenAltar();
    const struct
    {
        const char* what;
        Rotations rotations;
        std::array<bool, kCrystals> shining;
    } cases[] = {
        {"all straight", {0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"the source turned: only the source", {1, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        // 3 feeds 4, 4 feeds 6, 6 feeds 5 and 7, 7 feeds 8.
        {"crystal 3 turned darkens its branch", {0, 0, 0, 2, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 0, 0, 0}},
        {"crystal 6 feeds 5, which comes before it", {0, 0, 0, 0, 0, 0, 1, 0, 0}, {1, 1, 1, 1, 1, 0, 1, 0, 0}},
        {"crystals 5 and 8 feed nobody", {0, 0, 0, 0, 0, 2, 0, 0, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Altar()->SetRotations(c.rotations));
        EXPECT_EQ(Shining(), c.shining);
        // Each crystal sends the rays of the position it stands in.
        for (int32_t i = 0; i < kCrystals; ++i)
            EXPECT_FALSE(Altar()->GetRays(i).empty());
    }
    EXPECT_EQ(Altar()->GetRays(8).size(), 1u);
    EXPECT_FALSE(Altar()->IsSolved());
    EXPECT_FALSE(Altar()->SetRotations({0, 0, 0, 3, 0, 0, 0, 0, 0}));
}

TEST_F(AltarGameTest, ATurnDarkensTheBranchAtOnceAndLightsItOnlyAtItsEnd)
{
    OpenAltar();
    CAltarGame& altar = *Altar();
    ASSERT_TRUE(altar.SetRotations({0, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Shining(), (std::array<bool, kCrystals>{1, 1, 0, 0, 0, 0, 0, 0, 0}));
    // Crystal 1 back to straight: its branch lights when the turn ends.
    ASSERT_TRUE(ClickCrystal(1));
    Run(500);
    EXPECT_EQ(altar.GetTurning(), 1);
    EXPECT_FALSE(altar.IsShining(2));
    // Halfway the ray is between its two positions' angles (3.8397 and 0).
    EXPECT_GT(altar.GetRays(1)[0], 0.0f);
    EXPECT_LT(altar.GetRays(1)[0], 3.8397f);
    // Clicks and hovers wait for the turn.
    EXPECT_FALSE(ClickCrystal(4));
    EXPECT_FALSE(Window().GetMinigamesManager().OnMouseMove(ScreenOf(1125, 499)));
    // The last frame of the turn lights the branch, and the altar is solved.
    Run(480);
    ASSERT_EQ(altar.GetTurning(), 1);
    for (int t = 0; t < 10 && altar.GetTurning() >= 0; ++t)
        altar.Update(10);
    EXPECT_EQ(altar.GetRotation(1), 0);
    EXPECT_EQ(Shining(), (std::array<bool, kCrystals>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(altar.GetRays(1)[0], 0.0f);
    EXPECT_TRUE(altar.IsWon());
    ExpectLitOnce();
}

TEST_F(AltarGameTest, TurningAFeederDarkensItsWholeBranchAndThreeTurnsBringItBack)
{
    OpenAltar();
    CAltarGame& altar = *Altar();
    ASSERT_TRUE(altar.SetRotations({0, 0, 0, 0, 0, 0, 0, 0, 1}));
    ASSERT_TRUE(ClickCrystal(3));
    EXPECT_EQ(Shining(), (std::array<bool, kCrystals>{1, 1, 1, 1, 0, 0, 0, 0, 0}));
    Run(CAltarGame::kTurnMs + 60);
    EXPECT_FALSE(Turn(3));
    EXPECT_EQ(altar.GetRotation(3), 2);
    EXPECT_FALSE(altar.IsShining(4));
    EXPECT_FALSE(Turn(3));
    EXPECT_EQ(altar.GetRotation(3), 0);
    EXPECT_EQ(Shining(), (std::array<bool, kCrystals>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // Crystal 8 still stands turned: no win.
    EXPECT_FALSE(altar.IsWon());
}

TEST_F(AltarGameTest, AStartAlreadySolvedWaitsForATurnToEnd)
{
    OpenAltar();
    CAltarGame& altar = *Altar();
    ASSERT_TRUE(altar.SetRotations({0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(altar.IsSolved());
    Run(300);
    EXPECT_FALSE(altar.IsWon());
    EXPECT_FALSE(Turn(5));
    EXPECT_FALSE(Turn(5));
    EXPECT_TRUE(Turn(5));
    ExpectLitOnce();
}

TEST_F(AltarGameTest, AClickCountsWithinEightyUnitsOfACrystal)
{
    OpenAltar();
    CAltarGame& altar = *Altar();
    EXPECT_FALSE(ClickCrystal(0, 81.0f));
    EXPECT_EQ(altar.GetTurning(), -1);
    EXPECT_TRUE(Window().GetMinigamesManager().OnMouseMove(ScreenOf(600 + 70, 334)));
    EXPECT_FALSE(Window().GetMinigamesManager().OnMouseMove(ScreenOf(600 + 90, 334)));
    EXPECT_TRUE(ClickCrystal(0, 79.0f));
    EXPECT_EQ(altar.GetTurning(), 0);
}

TEST_F(AltarGameTest, ASkipCompletesOnceAlsoWhenItMeetsTheWinningTurn)
{
    OpenAltar();
    ASSERT_TRUE(Altar()->SetRotations({0, 0, 0, 0, 0, 0, 0, 2, 0}));
    ASSERT_TRUE(ClickCrystal(7));
    Run(400);
    Window().GetMinigamesManager().SkipActiveMinigame();
    EXPECT_TRUE(Altar()->IsWon());
    Window().GetMinigamesManager().SkipActiveMinigame();
    ExpectLitOnce();
}

TEST_F(AltarGameTest, NothingIsSavedAndARestoredGameTurnsTheCrystalsAnew)
{
    OpenAltar();
    ASSERT_TRUE(Altar()->SetRotations({0, 1, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(ClickCrystal(1));
    Run(300);
    EXPECT_TRUE(SavedState(*Altar()).empty());
    ASSERT_TRUE(Window().Serialize());
    ASSERT_TRUE(Window().WriteSaveFile());
    NewWindow({"Level2"});
    ASSERT_TRUE(Window().LoadSaveFile());
    RunScripts();
    OpenScene("ms_pond_altar");
    ASSERT_NE(Altar(), nullptr);
    EXPECT_EQ(Altar()->GetTurning(), -1);
    EXPECT_FALSE(Altar()->IsWon());
    EXPECT_TRUE(Altar()->IsShining(0));
    qe::CStateReader nothing(nullptr, 0);
    EXPECT_TRUE(Altar()->LoadState(nothing));
    EXPECT_TRUE(ClickCrystal(2));
}

} // namespace
} // namespace game::test
