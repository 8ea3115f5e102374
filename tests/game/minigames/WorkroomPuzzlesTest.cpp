// The three puzzles of the workroom's left half on the demo's data: each
// starts unsolved and can be won (searched over its arrangements), and each
// is played to its win through the game window's mouse handlers, from the
// workroom into its close-up and back out after its reward.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "game/minigames/ChangePlacesGame.h"
#include "game/minigames/GatesSnakeGame.h"
#include "game/minigames/WitchHollowGame.h"
#include "tests/game/minigames/DemoMinigameWindow.h"
#include "tests/game/minigames/PermutationPuzzles.h"
#include "tests/support/TempDir.h"

namespace game::test
{
namespace
{

std::string DemoFile(const std::string& path)
{
    return mw::test::ReadFileBytes(std::filesystem::path(MW_SOURCE_DIR) / "data" / path);
}

// The number of chips in each row group of the demo's sluice.
std::vector<int> SluiceRows()
{
    const std::string quest = DemoFile("properties/quest.xml");
    std::vector<int> rows;
    for (int r = 1;; ++r)
    {
        const size_t at = quest.find("<group id=\"gs_row" + std::to_string(r) + "\"");
        if (at == std::string::npos)
            return rows;
        const size_t end = quest.find("</group>", at);
        int chips = 0;
        for (size_t i = quest.find("<image ", at); i < end; i = quest.find("<image ", i + 1))
            ++chips;
        rows.push_back(chips);
    }
}

struct SDemoPuzzle
{
    mw::core::CSettings m_Document;
    SPermutationPuzzle m_Puzzle;
    std::vector<std::string> m_ButtonNames;
};

void Load(SDemoPuzzle& demo, const char* file)
{
    const std::string xml = DemoFile(std::string("properties/minigames/") + file);
    ASSERT_TRUE(demo.m_Document.LoadXmlFromMemory(xml.data(), xml.size())) << file;
}

TEST(WorkroomPuzzlesData, EachPuzzleStartsUnsolvedAndCanBeWon)
{
    SDemoPuzzle board, hollow, sluice;
    Load(board, "tool_board.xml");
    Load(hollow, "witch_hollow_game.xml");
    Load(sluice, "gates_snake.xml");
    board.m_Puzzle = ChangePlacesPuzzle(board.m_Document.GetFirstChild());
    hollow.m_Puzzle = WitchHollowPuzzle(hollow.m_Document.GetFirstChild());
    sluice.m_Puzzle = GatesSnakePuzzle(sluice.m_Document.GetFirstChild(), SluiceRows());
    const struct
    {
        const char* what;
        const SPermutationPuzzle& puzzle;
        size_t moves;
    } cases[] = {{"the tool board", board.m_Puzzle, 3}, {"the witch hollow", hollow.m_Puzzle, 4},
                 {"the sluice", sluice.m_Puzzle, 12}};
    for (const auto& c : cases)
    {
        EXPECT_TRUE(c.puzzle.m_Why.empty()) << c.what << ": " << c.puzzle.m_Why;
        EXPECT_EQ(c.puzzle.m_Moves.size(), c.moves) << c.what;
        EXPECT_FALSE(c.puzzle.m_AlreadyWon) << c.what;
        EXPECT_TRUE(c.puzzle.m_Solution.m_Reached) << c.what;
        EXPECT_FALSE(c.puzzle.m_Solution.m_Bounded) << c.what;
        // Not won in a move or two by chance.
        EXPECT_GE(c.puzzle.m_Solution.m_Moves, 3) << c.what;
    }
    EXPECT_EQ(SluiceRows(), (std::vector<int>{3, 3, 3}));
    // The hollow's start is even: its wheels' 3-cycles keep the parity.
    ASSERT_TRUE(MovesKeepParity(hollow.m_Puzzle.m_Moves));
    EXPECT_TRUE(CArrangement::IsEvenPermutation(hollow.m_Puzzle.m_Start));
}

class WorkroomPuzzlesPlay : public DemoMinigameWindowTest
{
protected:
    // From the workroom into the close-up through its picture.
    void Enter(const char* object, const char* scene)
    {
        // The door's upper part: its foot lies under the HUD's right panel on a 4:3 screen.
        ClickScene(1830, 640);
        for (int i = 0; i < 200 && Top() != "s_mill_workroom"; ++i)
            Frames(1);
        ASSERT_EQ(Top(), "s_mill_workroom");
        Frames(40);
        ClickPart(object);
        for (int i = 0; i < 150 && Top() != scene; ++i)
            Frames(1);
        ASSERT_EQ(Top(), scene);
    }
    struct SPlay
    {
        const char* picture;
        const char* scene;
        const char* guid;
        const char* glow;
        std::string won;
        // Frames of 20 ms a move takes, and one more.
        int frames;
    };
    // Into the close-up, the puzzle's moves along the shortest way found
    // (each a click on its part, then the move's time), its reward and back.
    void PlayTo(const SPermutationPuzzle& puzzle, const SPlay& play, const std::function<std::string(size_t)>& part)
    {
        ASSERT_TRUE(puzzle.m_Solution.m_Reached);
        Enter(play.picture, play.scene);
        CMinigame* game = MinigameOf<CMinigame>(play.guid);
        ASSERT_NE(game, nullptr);
        // The minigame starts where the data says.
        if (auto* hollow = dynamic_cast<CWitchHollowGame*>(game))
        {
            EXPECT_EQ(std::vector<int32_t>(hollow->GetBoard().GetPartOnPlace().begin(),
                                           hollow->GetBoard().GetPartOnPlace().end()),
                      puzzle.m_Start);
        }
        for (size_t move : puzzle.m_Solution.m_Path)
        {
            ASSERT_FALSE(game->IsWon());
            ASSERT_TRUE(ClickPart(part(move))) << part(move);
            Frames(play.frames);
        }
        ExpectRewardAndBack(play.guid, play.glow, play.won);
    }
    // After the win: the block is done, its reward runs and the close-up closes.
    void ExpectRewardAndBack(const char* guid, const char* glow, const std::string& won)
    {
        Frames(5);
        EXPECT_EQ(MinigameOf<CMinigame>(guid), nullptr) << guid;
        EXPECT_NE(Log().find(won), std::string::npos) << won;
        const qe::CSceneObject* light = Part(glow);
        ASSERT_NE(light, nullptr) << glow;
        EXPECT_FALSE(light->HasStateFlag(qe::StateHidden)) << glow;
        for (int i = 0; i < 400 && Top() != "s_mill_workroom"; ++i)
            Frames(1);
        EXPECT_EQ(Top(), "s_mill_workroom");
    }
};

TEST_F(WorkroomPuzzlesPlay, TheToolBoardIsTurnedToItsWin)
{
    SDemoPuzzle demo;
    Load(demo, "tool_board.xml");
    const SPermutationPuzzle puzzle = ChangePlacesPuzzle(demo.m_Document.GetFirstChild());
    PlayTo(puzzle, {"tool_board", "ms_tool_board", "BToolBoard", "tool_glow",
                    "minigame won change_places_game tool_board", 52},
           [](size_t move) { return "knob_area_" + std::to_string(move + 1); });
}

TEST_F(WorkroomPuzzlesPlay, TheWitchHollowsTilesAreTurnedHome)
{
    SDemoPuzzle demo;
    Load(demo, "witch_hollow_game.xml");
    const SPermutationPuzzle puzzle = WitchHollowPuzzle(demo.m_Document.GetFirstChild());
    PlayTo(puzzle, {"witch_hollow", "ms_witch_hollow", "BHollow", "hollow_glow",
                    "minigame won witch_hollow_game witch_hollow", 78},
           [](size_t move) { return "hollow_btn" + std::to_string(move + 1); });
}

TEST_F(WorkroomPuzzlesPlay, TheSluicesMarkedChipsArePushedOntoTheTargets)
{
    SDemoPuzzle demo;
    Load(demo, "gates_snake.xml");
    const SPermutationPuzzle puzzle = GatesSnakePuzzle(demo.m_Document.GetFirstChild(), SluiceRows(), &demo.m_ButtonNames);
    PlayTo(puzzle, {"gates_snake", "ms_gates_snake", "BSluice", "sluice_glow",
                    "minigame won gates_snake_game gates_snake", 27},
           [&demo](size_t move) { return demo.m_ButtonNames[move] + "/normal"; });
}

} // namespace
} // namespace game::test
