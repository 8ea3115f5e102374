// Level2's own flow in a game window on the demo: the loft's first block
// lists the level's task under its parent and says the loft's first line;
// the miller's chest, once its star lock is won, strikes the task, says the
// closing line and ends the level, the last one of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "core/StringTable.h"
#include "tests/game/minigames/DemoMinigameWindow.h"

namespace game::test
{
namespace
{

// Whether the notepad lists the task, and with that parent and state.
testing::AssertionResult Lists(const CNotepad& notepad, std::string_view id, std::string_view parent, bool completed)
{
    const auto& tasks = notepad.GetTasks();
    const auto task = std::find_if(tasks.begin(), tasks.end(), [&](const CNotepadTask& t) { return t.id.c_str() == id; });
    if (task == tasks.end())
        return testing::AssertionFailure() << "no task " << id;
    if (task->parent.c_str() != parent || task->completed != completed || task->removed)
        return testing::AssertionFailure() << id << ": parent \"" << task->parent.c_str() << "\", "
                                           << (task->completed ? "struck" : "open") << (task->removed ? ", removed" : "");
    return testing::AssertionSuccess();
}

using Level2Flow = DemoMinigameWindowTest;

TEST_F(Level2Flow, TheLoftOpensWithItsLineAndTheLevelsTask)
{
    EXPECT_EQ(Main(), kLoft);
    CHud& hud = Window().GetHud();
    EXPECT_EQ(hud.GetDescriptionLine().GetText(), std::u16string(mw::core::CStringTable::GetInstance().GetString(1380)));
    const CNotepad& notepad = hud.GetNotepad();
    EXPECT_TRUE(Lists(notepad, "t_miller_secret", "", false));
    EXPECT_TRUE(Lists(notepad, "t_open_star_chest", "t_miller_secret", false));
    EXPECT_EQ(notepad.GetTasks().size(), 2u);
    EXPECT_EQ(Log().find("is not in properties/tasks.xml"), std::string::npos) << Log();
}

TEST_F(Level2Flow, TheStarChestWonStrikesTheTaskSaysTheClosingLineAndEndsTheGame)
{
    ASSERT_TRUE(Open("ms_star_chest"));
    Frames(5);
    EXPECT_EQ(Log().find("game ended"), std::string::npos);
    Window().GetMinigamesManager().SkipActiveMinigame();
    CHud& hud = Window().GetHud();
    const std::u16string closing = mw::core::CStringTable::GetInstance().GetString(1381);
    bool said = false;
    for (int t = 0; t < 10000 && Log().find("game ended") == std::string::npos && !HasFatalFailure(); t += 20)
    {
        Frame();
        said |= hud.GetDescriptionLine().GetText() == closing;
    }
    EXPECT_TRUE(said);
    EXPECT_NE(Log().find("game ended Level2"), std::string::npos) << Log();
    EXPECT_TRUE(Lists(hud.GetNotepad(), "t_open_star_chest", "t_miller_secret", true));
    EXPECT_TRUE(Lists(hud.GetNotepad(), "t_miller_secret", "", true));
}

} // namespace
} // namespace game::test
