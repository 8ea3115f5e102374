// Level2's workroom beside the loft: the loft's corner door leads in, the
// first look says its line, the stair leads back up, and the map page has
// the room as a place of its own.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/minigames/MillBlocksWindow.h"

namespace game::test
{
namespace
{

using WorkroomTest = MillBlocksWindowTest;

TEST_F(WorkroomTest, TheLoftsDoorLeadsIntoTheWorkroomAndItsStairBackUp)
{
    // The door's upper part: its foot lies under the HUD's right panel on a 4:3 screen.
    ClickScene(1830, 640);
    for (int i = 0; i < 200 && Top() != "s_mill_workroom"; ++i)
        Frame();
    ASSERT_EQ(Top(), "s_mill_workroom");
    Frames(40);
    RunScripts();
    EXPECT_EQ(Said(), Text(1603));

    ASSERT_TRUE(ClickObject("loft_stairs"));
    for (int i = 0; i < 200 && Top() != kLoft; ++i)
        Frame();
    EXPECT_EQ(Top(), kLoft);
}

TEST_F(WorkroomTest, TheMapPageHasTheWorkroomAsAPlaceOfLevel2)
{
    const auto& map = *Window().GetMap();
    bool found = false;
    for (size_t i = 0; i < map.GetLocationCount(); ++i)
        if (map.GetLocation(i).sceneId.view() == "s_mill_workroom")
        {
            found = true;
            EXPECT_EQ(map.GetLocation(i).level.view(), "Level2");
            EXPECT_EQ(map.GetLocation(i).name, Text(1600));
            EXPECT_NE(map.GetLocation(i).scene, nullptr);
        }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace game::test
