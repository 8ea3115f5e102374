// Level2's mill pond behind the cellar: the cellar's water gate leads out,
// the first look says its line, the steps in the corner lead back in, and
// the map page has the pond as a place of its own.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/minigames/MillBlocksWindow.h"

namespace game::test
{
namespace
{

using PondTest = MillBlocksWindowTest;

constexpr const char* kCellar = "s_mill_cellar";
constexpr const char* kPond = "s_mill_pond";

TEST_F(PondTest, TheCellarsWaterGateLeadsToThePondAndItsStepsBackIn)
{
    ASSERT_TRUE(Open(kCellar));
    Frames(40);
    RunScripts();
    ASSERT_TRUE(ClickObject("water_gate"));
    ASSERT_TRUE(FramesUntilTop(kPond));
    Frames(40);
    RunScripts();
    EXPECT_EQ(Said(), Text(1703));

    ASSERT_TRUE(ClickObject("to_cellar"));
    EXPECT_TRUE(FramesUntilTop(kCellar));
}

TEST_F(PondTest, TheMapPageHasThePondAsAPlaceOfLevel2)
{
    ExpectMapPlace(kPond, 1700);
}

} // namespace
} // namespace game::test
