// The swap puzzles' shared parts: the choice of two places, the swap's
// clock, and starts dealt with no piece on its own place.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "game/minigames/SwapPair.h"

namespace game
{
namespace
{

// Checks the parts a swap puzzle combines: a choice that collects two places from clicks, a clock
// that times the swap, and a deal that shuffles by swapping pieces. The choice and the clock both
// use -1 for nothing chosen or not running. A piece is home when its value equals its index, and
// the deal must keep that from happening while losing no piece.
TEST(SwapChoice, AClickSelectsASecondClickLetsGoAnotherPlacePairs)
{
    using EClick = CSwapChoice::EClick;
    const struct
    {
        const char* what;
        std::vector<int32_t> clicks;
        EClick last;
        int32_t first;
        int32_t second;
    } cases[] = {
        {"one click", {3}, EClick::Selected, 3, -1},
        {"the same place twice", {3, 3}, EClick::Deselected, -1, -1},
        {"let go, then another", {3, 3, 5}, EClick::Selected, 5, -1},
        {"two places", {3, 0}, EClick::Paired, 3, 0},
        {"a pair stays until cleared", {3, 0, 3}, EClick::Paired, 3, 0},
    };
    // Each case replays its clicks on a fresh choice and checks only the last result. A third
    // click on a full pair changes nothing, so the pair holds until Clear.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CSwapChoice choice;
        EClick last = EClick::Selected;
        for (int32_t place : c.clicks)
            last = choice.Click(place);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(choice.GetFirst(), c.first);
        EXPECT_EQ(choice.GetSecond(), c.second);
        choice.Clear();
        EXPECT_EQ(choice.GetFirst(), -1);
        EXPECT_FALSE(choice.IsPaired());
    }
}

TEST(SwapClock, RunsFromZeroAndGivesItsFractionOfADuration)
{
    CSwapClock clock;
    EXPECT_FALSE(clock.IsRunning());
    // Time passed before Start is not counted.
    clock.Advance(100);
    EXPECT_EQ(clock.GetMs(), -1);
    clock.Start();
    clock.Advance(250);
    clock.Advance(-40);
    EXPECT_EQ(clock.GetMs(), 250);
    EXPECT_FLOAT_EQ(clock.Fraction(1000), 0.25f);
    // 250 + 2000 is past the duration of 1000, so the fraction stops at 1.
    clock.Advance(2000);
    EXPECT_FLOAT_EQ(clock.Fraction(1000), 1.0f);
    // A duration of zero counts as finished, with no division by it.
    EXPECT_FLOAT_EQ(clock.Fraction(0), 1.0f);
    clock.Stop();
    EXPECT_FLOAT_EQ(clock.Fraction(1000), 0.0f);
}

TEST(SwapWithoutHome, EveryDealOfManySeedsKeepsEachPieceOnceAndNoneHome)
{
    for (unsigned seed = 1; seed <= 2000; ++seed)
    {
        std::srand(seed);
        // The deal begins with no piece home: each place i holds (i + 2) % 6.
        std::array<int32_t, 6> arrangement{2, 3, 4, 5, 0, 1};
        SwapWithoutHome(arrangement, 6, [] { return int32_t(std::rand()); });
        ASSERT_TRUE(NoneHome(arrangement)) << seed;
        // Sorting a copy must give 0 to 5, which shows that no piece was lost or doubled.
        std::array<int32_t, 6> sorted = arrangement;
        std::sort(sorted.begin(), sorted.end());
        for (int32_t i = 0; i < 6; ++i)
            ASSERT_EQ(sorted[size_t(i)], i) << seed;
    }
}

TEST(SwapWithoutHome, DrawsThatFindNoPairEndTheDeal)
{
    // Two places: the only swap puts both home, so none is made.
    std::array<int32_t, 2> two{1, 0};
    SwapWithoutHome(two, 6, [] { return int32_t(std::rand()); });
    EXPECT_EQ(two[0], 1);
    // A draw that always names one place.
    std::array<int32_t, 4> four{1, 2, 3, 0};
    // Equal draws never give two different places, so the call must give up and leave the board as
    // it was.
    SwapWithoutHome(four, 6, [] { return int32_t(7); });
    EXPECT_EQ(four, (std::array<int32_t, 4>{1, 2, 3, 0}));
    // Negative draws fold into the board.
    int32_t next = -1;
    // Counting down from -1 gives different negative draws, so pairs can be found once they are
    // brought into range.
    SwapWithoutHome(four, 3, [&next] { return next--; });
    EXPECT_TRUE(NoneHome(four));
}

} // namespace
} // namespace game
