// The way into Level2 that the puzzles' real-window tests take: the real
// program on the demo with the developer keys on, a new player, Play, and
// Ctrl+L from the yard into the loft, which is then shown. The PNG dump
// stays beside the test (level2-loft.png). Runs where an X display is set
// and xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include "tests/game/minigames/Level2RunX11.h"

namespace game::test
{
namespace
{

TEST(Level2RunX11, Ctrl_L_LeadsFromTheYardIntoTheLoft)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
    CLevel2Run level;
    ASSERT_TRUE(level.Ready()) << level.Failure();
    CGameRun& run = level.Run();
    EXPECT_EQ(run.Count("level started Level2 scene s_mill_loft"), 1) << run.Log();
    EXPECT_EQ(run.Count("game ended"), 0) << run.Log();
    EXPECT_TRUE(run.Await("game saved Level2 scene s_mill_loft")) << run.Log();
    const Screenshot loft = run.Shoot("level2-loft.png");
    EXPECT_GT(loft.width, 0u);
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
