// The skip autoplay over the test quest's scene views: back to the brewing
// scene in one step (however many miniscenes cover it), into the station's
// scene, the ingredient from the bar into the hand and on to the station,
// every remaining action, and the time factor back to 1 at the end or when
// there is nothing to play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/brewing/ProgressSkipAutoplay.h"
#include "game/shell/EventDispatcher.h"
#include "tests/game/brewing/BrewingFixtures.h"

namespace
{

using namespace game::test;
using Calls = std::vector<std::string>;
using game::CProgressSkipAutoplay;
using mw::core::CFixedString88;

class ProgressSkipAutoplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.Brewing.recipes.selected = &recipe;
        world.Manager().SelectRecipe(CFixedString88("light"));
        CFakeStation& crush = world.Station("crush");
        crush.hasMethod = true;
        crush.method.ingredient = CFixedString88("ms_crush/herb");
        crush.actionsToDone = 2;
        BrewLog().clear();
    }
    CProgressSkipAutoplay& Autoplay() { return world.Manager().GetAutoplay(); }
    // Frames of the manager until the autoplay's state changes (at most 100).
    int FramesUntilStateChanges(uint32_t ms)
    {
        const int32_t state = Autoplay().GetState();
        for (int i = 1; i <= 100; ++i)
        {
            world.Manager().Update(ms);
            if (Autoplay().GetState() != state)
                return i;
        }
        return -1;
    }

    CBrewingWorld world;
    CFakeRecipe recipe{"light", {{"crush", false}, {"cork", false}}};
};

TEST_F(ProgressSkipAutoplayTest, ClosesTheCoveringMiniscenesInOneStepThenOpensTheStationsScene)
{
    world.Views().OpenScene(world.Scene("ms_shelf"), false);
    world.Views().OpenScene(world.Scene("ms_jar"), false);
    world.Manager().SetTimeFactor(2);
    ASSERT_TRUE(Autoplay().Start());
    EXPECT_EQ(Autoplay().GetMinigame(), &world.Station("crush"));

    world.Manager().Update(16);
    EXPECT_EQ(world.Top(), "ms_witches_house_fireplace");
    EXPECT_EQ(Autoplay().GetState(), CProgressSkipAutoplay::OpenScene);
    EXPECT_EQ(Autoplay().GetWaitMs(), 500);

    // 500 ms later the station's scene opens; another 500 ms before the ingredient.
    world.Manager().Update(499);
    world.Manager().Update(1);
    EXPECT_EQ(world.Top(), "ms_witches_house_fireplace");
    world.Manager().Update(16);
    EXPECT_EQ(world.Top(), "ms_crush");
    EXPECT_EQ(game::CEventDispatcher::GetInstance().GetLastEvent().GetId(), 7);
    EXPECT_EQ(Autoplay().GetState(), CProgressSkipAutoplay::Perform);
    world.Manager().Update(500);
    EXPECT_TRUE(Logged("bar.").empty());
    world.Manager().Update(16);
    EXPECT_EQ(Logged("bar."), (Calls{"bar.TakeIntoHand(ms_crush/herb)"}));
    EXPECT_EQ(Logged("crush.UseIngredient"), (Calls{"crush.UseIngredient(ms_crush/herb)"}));
    EXPECT_EQ(Autoplay().GetWaitMs(), 300);
}

TEST_F(ProgressSkipAutoplayTest, PerformsTheActionsUntilAllIsDoneThenTheFactorReturnsToOne)
{
    world.Views().OpenScene(world.Scene("ms_crush"), false);
    world.Manager().SetTimeFactor(2);
    ASSERT_TRUE(Autoplay().Start());
    // On the station's scene already: straight to the ingredient.
    world.Manager().Update(16);
    EXPECT_EQ(Autoplay().GetState(), CProgressSkipAutoplay::Perform);
    world.Manager().Update(16);
    EXPECT_EQ(Autoplay().GetState(), CProgressSkipAutoplay::Wait);
    world.Manager().Update(300);

    // A running station is waited for, and 500 ms more once it stops.
    CFakeStation& crush = world.Station("crush");
    crush.running = true;
    world.Manager().Update(16);
    world.Manager().Update(16);
    EXPECT_TRUE(Logged("crush.AutoPerformAction").empty());
    crush.running = false;
    world.Manager().Update(16);
    EXPECT_EQ(Autoplay().GetWaitMs(), 500);
    world.Manager().Update(500);

    // The station is advanced one action a step until it has done all.
    world.Manager().Update(16);
    world.Manager().Update(16);
    EXPECT_EQ(Logged("crush.AutoPerformAction").size(), 2u);
    EXPECT_EQ(world.Manager().GetTimeFactor(), 2);
    EXPECT_EQ(FramesUntilStateChanges(16), 1);
    EXPECT_EQ(Autoplay().GetState(), CProgressSkipAutoplay::Finish);
    world.Manager().Update(16);
    EXPECT_FALSE(Autoplay().IsRunning());
    EXPECT_EQ(Autoplay().GetMinigame(), nullptr);
    EXPECT_EQ(world.Manager().GetTimeFactor(), 1);
    // A station already doing its step is not given the ingredient again.
    EXPECT_EQ(Logged("bar.").size(), 1u);
}

TEST_F(ProgressSkipAutoplayTest, NothingToPlayLeavesItIdleAtNormalSpeed)
{
    recipe.cookable = false;
    world.Manager().SetTimeFactor(2);
    EXPECT_FALSE(Autoplay().Start());
    EXPECT_FALSE(Autoplay().IsRunning());
    EXPECT_EQ(world.Manager().GetTimeFactor(), 1);
    world.Manager().Update(16);
    EXPECT_TRUE(Logged("bar.").empty());
}

TEST_F(ProgressSkipAutoplayTest, TheCloseLoopStopsAtTheBrewingSceneOrAMainScene)
{
    // Four miniscenes over the brewing scene, the most the views hold.
    for (const char* id : {"ms_shelf", "ms_jar", "ms_cut", "ms_witches_house_fireplace_book_of_potion"})
        world.Views().OpenScene(world.Scene(id), false);
    ASSERT_EQ(world.Views().GetOpenCount(), 5);
    ASSERT_TRUE(Autoplay().Start());
    world.Manager().Update(16);
    EXPECT_EQ(world.Top(), "ms_witches_house_fireplace");
    EXPECT_EQ(world.Views().GetOpenCount(), 1);

    // Without the brewing scene open, the loop ends on the main scene.
    world.Manager().GetAutoplay().Abort();
    world.Views().CloseMiniscene(world.Scene("ms_witches_house_fireplace"));
    world.Views().OpenScene(world.Scene("ms_jar"), false);
    ASSERT_TRUE(Autoplay().Start());
    world.Manager().Update(16);
    EXPECT_EQ(world.Top(), "s_room");
    EXPECT_EQ(Autoplay().GetState(), CProgressSkipAutoplay::OpenScene);
}

TEST_F(ProgressSkipAutoplayTest, ADroppedStationEndsTheAutoplay)
{
    ASSERT_TRUE(Autoplay().Start());
    world.Manager().SetTimeFactor(2);
    world.Brewing.ClearMinigames();
    EXPECT_FALSE(Autoplay().IsRunning());
    EXPECT_EQ(world.Manager().GetTimeFactor(), 1);
}

} // namespace
