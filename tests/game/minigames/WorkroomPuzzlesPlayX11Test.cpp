// The three puzzles of the workroom's left half played in the real program:
// from the loft through the corner door into the workroom, then each
// close-up opened by a click on its picture, its buttons clicked along the
// shortest way to the win that a search over its data finds (aimed by the
// "minigame part" lines, each move awaited in the log), its reward and the
// way back to the workroom. The PNG dumps stay beside the test
// (workroom-puzzles-*.png). Runs where an X display is set and xdotool and
// xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "tests/game/minigames/Level2X11Fixture.h"
#include "tests/game/minigames/PermutationPuzzles.h"

namespace game::test
{
namespace
{

using namespace std::chrono_literals;
using WorkroomPuzzlesPlayX11 = Level2X11Test;

SPermutationPuzzle DemoPuzzle(const char* file, const std::function<SPermutationPuzzle(const mw::core::CSettingsGroup&)>& read)
{
    const std::string xml =
        ReadFileBytes(std::filesystem::path(MW_SOURCE_DIR) / "data/properties/minigames" / file);
    mw::core::CSettings doc;
    EXPECT_TRUE(doc.LoadXmlFromMemory(xml.data(), xml.size())) << file;
    return read(doc.GetFirstChild());
}

struct SPlay
{
    const char* picture;
    const char* scene;
    // The part a move clicks, by the move's index.
    std::function<std::string(size_t)> part;
    const char* moved;
    const char* rest;
    const char* won;
    const char* shot;
};

// Opens the close-up from the workroom, plays the moves and waits for the
// reward to bring the workroom back.
void Play(CGameRun& run, const SPlay& play, const std::vector<size_t>& moves)
{
    ASSERT_TRUE(run.ClickUntil(std::string("scene object ") + play.picture, std::string("top scene ") + play.scene))
        << run.Log();
    ASSERT_TRUE(run.Await("minigame part " + play.part(0) + " ")) << run.Log();
    const int rooms = run.Count("top scene s_mill_workroom");
    EXPECT_GT(run.Shoot(std::string("workroom-puzzles-") + play.shot + "-start.png").width, 0u);
    for (size_t i = 0; i < moves.size(); ++i)
    {
        const int rests = run.Count(play.rest);
        // A second click on a move that has begun would start another: each waits long for its line.
        ASSERT_TRUE(run.ClickUntil("minigame part " + play.part(moves[i]), play.moved, 3, 5000ms)) << i << run.Log();
        ASSERT_TRUE(run.AwaitMore(play.rest, rests, 5s)) << i << run.Log();
        if (i == 0)
        {
            EXPECT_GT(run.Shoot(std::string("workroom-puzzles-") + play.shot + "-mid.png").width, 0u);
        }
    }
    ASSERT_TRUE(run.Await(play.won)) << run.Log();
    EXPECT_GT(run.Shoot(std::string("workroom-puzzles-") + play.shot + "-won.png").width, 0u);
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_workroom", rooms, 20s)) << run.Log();
}

TEST_F(WorkroomPuzzlesPlayX11, TheToolBoardTheWitchHollowAndTheSluiceArePlayedToTheirWins)
{
    const SPermutationPuzzle board = DemoPuzzle("tool_board.xml", ChangePlacesPuzzle);
    const SPermutationPuzzle hollow = DemoPuzzle("witch_hollow_game.xml", WitchHollowPuzzle);
    std::vector<std::string> sluiceButtons;
    const SPermutationPuzzle sluice = DemoPuzzle("gates_snake.xml", [&sluiceButtons](const mw::core::CSettingsGroup& root) {
        return GatesSnakePuzzle(root, {3, 3, 3}, &sluiceButtons);
    });
    ASSERT_TRUE(board.m_Solution.m_Reached && hollow.m_Solution.m_Reached && sluice.m_Solution.m_Reached);

    CGameRun& run = Run();
    ASSERT_TRUE(run.Await("scene object workroom_door ")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object workroom_door", "top scene s_mill_workroom")) << run.Log();
    ASSERT_TRUE(run.Await("scene object gates_snake ")) << run.Log();
    EXPECT_GT(run.Shoot("workroom-puzzles-room.png").width, 0u);

    Play(run,
         {"tool_board", "ms_tool_board", [](size_t m) { return "knob_area_" + std::to_string(m + 1); },
          "minigame change places button", "minigame change places rest", "minigame won change_places_game tool_board",
          "tool-board"},
         board.m_Solution.m_Path);
    Play(run,
         {"witch_hollow", "ms_witch_hollow", [](size_t m) { return "hollow_btn" + std::to_string(m + 1); },
          "minigame witch hollow button", "minigame witch hollow rest", "minigame won witch_hollow_game witch_hollow",
          "hollow"},
         hollow.m_Solution.m_Path);
    Play(run,
         {"gates_snake", "ms_gates_snake", [&sluiceButtons](size_t m) { return sluiceButtons[m]; },
          "minigame gates snake push", "minigame gates snake rest", "minigame won gates_snake_game gates_snake",
          "sluice"},
         sluice.m_Solution.m_Path);
    EXPECT_EQ(run.Count("game ended"), 0) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
