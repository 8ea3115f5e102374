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
    ASSERT_TRUE(ClickObject("workroom_door"));
    ASSERT_TRUE(FramesUntilTop("s_mill_workroom"));
    Frames(40);
    RunScripts();
    EXPECT_EQ(Said(), Text(1603));

    ASSERT_TRUE(ClickObject("loft_stairs"));
    EXPECT_TRUE(FramesUntilTop(kLoft));
}

TEST_F(WorkroomTest, TheMapPageHasTheWorkroomAsAPlaceOfLevel2)
{
    ExpectMapPlace("s_mill_workroom", 1600);
}

} // namespace
} // namespace game::test
