// Level2's gear room behind the pond: opened, its first look says its line,
// its backdrop is the room's picture, and the map page has the room as a
// place of its own.

#include <gtest/gtest.h>

#include <string>

#include "game/minigames/MinigameKit.h"
#include "tests/game/minigames/MillBlocksWindow.h"

namespace game::test
{
namespace
{

using GearRoomTest = MillBlocksWindowTest;

TEST_F(GearRoomTest, TheRoomOpensWithItsFirstLookAndItsWayBackToThePond)
{
    ASSERT_TRUE(Open("s_mill_gears"));
    Frames(40);
    RunScripts();
    EXPECT_EQ(Said(), Text(1752));
    ASSERT_NE(Part("bg"), nullptr);
    // The way back lies in the bottom-left corner, off the puzzles' part of the room.
    qe::CSceneObject* back = Part("to_pond");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(HitsObject(back, {120, 1000}));
    EXPECT_FALSE(HitsObject(back, {400, 700}));
}

TEST_F(GearRoomTest, TheMapPageHasTheGearRoomAsAPlaceOfLevel2)
{
    const auto& map = *Window().GetMap();
    bool found = false;
    for (size_t i = 0; i < map.GetLocationCount(); ++i)
        if (map.GetLocation(i).sceneId.view() == "s_mill_gears")
        {
            found = true;
            EXPECT_EQ(map.GetLocation(i).level.view(), "Level2");
            EXPECT_EQ(map.GetLocation(i).name, Text(1750));
            EXPECT_NE(map.GetLocation(i).scene, nullptr);
        }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace game::test
