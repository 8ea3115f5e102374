// The demo's ingredients in the real program under Xvfb, played with
// xdotool: a new player takes the glowing herb in the mill yard before the
// pot is unlocked, so it lands in the inventory like any item, and the
// inventory shows it (game-ingredients-herb.png beside the test). Aimed by
// the program's log; skipped without an X display, xdotool and xwd.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/shell/GamePlayerX11.h"
#include "tests/game/shell/GameRunX11.h"

namespace game::test
{
namespace
{

TEST(IngredientsX11, TheGlowingHerbTakenBeforeThePotGoesIntoTheInventory)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    mw::test::CProgramFolders folders;
    CGameRun run(folders);
    ASSERT_TRUE(run.Started()) << ReadFileBytes(run.Output()) << folders.Log();
    const CPlayer player(run);
    ASSERT_TRUE(player.PlayAsNewPlayer("Ida")) << run.Log();
    ASSERT_TRUE(run.Await("scene object glow_herb")) << run.Log();
    ASSERT_TRUE(player.Take("glow_herb")) << run.Log();
    ASSERT_TRUE(player.ShowInventory()) << run.Log();
    EXPECT_NE(run.Log().find("inventory cell s_mill_yard/glow_herb"), std::string::npos) << run.Log();
    run.Shoot("game-ingredients-herb.png");
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
