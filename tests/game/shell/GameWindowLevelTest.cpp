// The game window's level flow on the demo's data: a new game, levels and
// scenes that are missing, the end of the game, and the brewing level.

#include <gtest/gtest.h>

#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

TEST_F(GameWindowTest, ANewGameOpensTheStartSceneOfTheFirstLevelAndLogsIt)
{
    CGameWindow& window = NewWindow();
    window.Start();
    EXPECT_EQ(Main(), "s_mill_yard");
    ASSERT_NE(window.GetLevelQuest(), nullptr);
    EXPECT_EQ(window.GetCurrentQuest(), window.GetLevelQuest());
    ASSERT_NE(window.GetProgressQuest(), nullptr);
    const std::string log = Log();
    EXPECT_NE(log.find("level started Level1 scene s_mill_yard"), std::string::npos) << log;
    EXPECT_NE(log.find("top scene s_mill_yard"), std::string::npos);
    EXPECT_NE(log.find("scene object toolbox "), std::string::npos);
}

} // namespace
} // namespace game::test
