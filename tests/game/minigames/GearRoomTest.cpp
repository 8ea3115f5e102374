// Level2's gear room behind the pond: the pond's plank door leads in, the
// first look says its line, the steps in the corner lead back down to the
// pond, the bar automat and the lizard machine open their close-ups, and
// the map page has the room as a place of its own.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/minigames/MillBlocksWindow.h"

namespace game::test
{
namespace
{

using GearRoomTest = MillBlocksWindowTest;

constexpr const char* kPond = "s_mill_pond";
constexpr const char* kGears = "s_mill_gears";

TEST_F(GearRoomTest, ThePondsPlankDoorLeadsInAndTheStepsBackDownToThePond)
{
    ASSERT_TRUE(Open(kPond));
    Frames(40);
    RunScripts();
    ASSERT_TRUE(ClickObject("gear_door"));
    ASSERT_TRUE(FramesUntilTop(kGears));
    Frames(40);
    RunScripts();
    EXPECT_EQ(Said(), Text(1752));

    ASSERT_TRUE(ClickObject("to_pond"));
    EXPECT_TRUE(FramesUntilTop(kPond));
}

TEST_F(GearRoomTest, TheAutomatAndTheMachineOpenTheirCloseUps)
{
    for (const auto& [area, closeUp] : {std::pair{"bar_automat", "ms_bar_automat"}, {"lizard_machine", "ms_factory"}})
    {
        ASSERT_TRUE(Open(kGears));
        Frames(40);
        RunScripts();
        ASSERT_TRUE(ClickObject(area)) << area;
        EXPECT_TRUE(FramesUntilTop(closeUp)) << area;
        Window().GetSceneViewManager().CloseAllMiniscenes();
        Frames(10);
    }
}

TEST_F(GearRoomTest, TheMapPageHasTheGearRoomAsAPlaceOfLevel2)
{
    ExpectMapPlace(kGears, 1750);
}

} // namespace
} // namespace game::test
