// The window on Level2 that the minigames' tests play in: it starts at the
// loft, reaches the level's scenes, aims at scene points of the top scene
// and finds the level's blocks by their guids.

#include <gtest/gtest.h>

#include "tests/game/minigames/DemoMinigameWindow.h"

namespace game::test
{
namespace
{

TEST_F(DemoMinigameWindowTest, ReachesTheLevelsScenesAndFindsItsBlocks)
{
    EXPECT_EQ(Main(), kLoft);
    EXPECT_NE(Log().find("level started Level2 scene s_mill_loft"), std::string::npos);

    // The ring lock's passage is the workroom's: it is opened directly, over the loft.
    ASSERT_TRUE(Open("ms_chest_lock"));
    EXPECT_EQ(Main(), kLoft);
    // Scene points map onto the screen and back through the top view.
    const qe::CSceneView& top = Window().GetSceneViewManager().GetTopView();
    const qe::CSceneObject* slot = Part("slot_4");
    ASSERT_NE(slot, nullptr);
    const mw::core::CPointF screen = ScreenOf(slot->GetPosition().x, slot->GetPosition().y);
    const mw::core::CPointF back = top.ScreenToScene(screen.x, screen.y);
    EXPECT_NEAR(back.x, 840.0f, 0.5f);
    EXPECT_NEAR(back.y, 400.0f, 0.5f);
    EXPECT_EQ(Part("no_such_part"), nullptr);

    // The lock's block is there, and its minigame with it.
    ASSERT_NE(dynamic_cast<qe::scripts::CMinigameBlock*>(Block("BLock")), nullptr);
    EXPECT_NE(MinigameOf<qe::CMinigameBase>("BLock"), nullptr);
    EXPECT_EQ(Block("BNoSuchBlock"), nullptr);

    // Back up to the loft: the miniscene closes.
    ASSERT_TRUE(Open(kLoft));
    EXPECT_EQ(Window().GetSceneViewManager().GetOpenCount(), 0);
    Frames(5);
    EXPECT_EQ(Log().find("is not registered"), std::string::npos) << Log();
}

} // namespace
} // namespace game::test
