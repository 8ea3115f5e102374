#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/minigames/CellBoard.h"
#include "qe/StateBuffer.h"

namespace game::test
{
namespace
{

std::vector<int32_t> States(const CCellBoard& board)
{
    std::vector<int32_t> states;
    for (size_t i = 0; i < board.GetCellCount(); ++i)
        states.push_back(board.GetState(int32_t(i)));
    return states;
}

// Three cells of three states: start 0 1 2, target 1 1 0.
CCellBoard ThreeCells()
{
    CCellBoard board;
    const int32_t start[] = {0, 1, 2};
    const int32_t target[] = {1, 1, 0};
    EXPECT_TRUE(board.Reset(3, start, target));
    return board;
}

TEST(CellBoard, ResetRefusesBoardsThatCannotBePlayed)
{
    const std::vector<int32_t> two = {0, 1};
    const std::vector<int32_t> three = {0, 1, 0};
    const std::vector<int32_t> tooHigh = {0, 2};
    const std::vector<int32_t> negative = {-1, 0};
    const std::vector<int32_t> tooMany(CCellBoard::kMaxCells + 1, 0);
    const struct
    {
        const char* what;
        int32_t states;
        const std::vector<int32_t>& start;
        const std::vector<int32_t>& target;
    } cases[] = {
        {"one state", 1, two, two},
        {"no states", 0, two, two},
        {"too many states", CCellBoard::kMaxStates + 1, two, two},
        {"lengths differ", 2, two, three},
        {"start out of range", 2, tooHigh, two},
        {"target out of range", 2, two, tooHigh},
        {"negative state", 2, negative, two},
        {"too many cells", 2, tooMany, tooMany},
    };
    for (const auto& c : cases)
    {
        CCellBoard board = ThreeCells();
        EXPECT_FALSE(board.Reset(c.states, c.start, c.target)) << c.what;
        EXPECT_EQ(board.GetCellCount(), 0u) << c.what;
        EXPECT_FALSE(board.IsAtTarget()) << c.what;
        const int32_t cell[] = {0};
        EXPECT_FALSE(board.Apply(cell)) << c.what;
    }
    const std::vector<int32_t> most(CCellBoard::kMaxCells, 1);
    CCellBoard board;
    EXPECT_TRUE(board.Reset(CCellBoard::kMaxStates, most, most));
    EXPECT_TRUE(board.IsAtTarget());
}

TEST(CellBoard, TogglesStepTheirCellsRoundAndReachTheTarget)
{
    CCellBoard board = ThreeCells();
    EXPECT_FALSE(board.IsAtTarget());
    const int32_t first[] = {0, 2};
    ASSERT_TRUE(board.Apply(first));
    EXPECT_EQ(States(board), (std::vector<int32_t>{1, 1, 0}));
    EXPECT_TRUE(board.IsAtTarget());

    // A cell named twice steps twice; a bad cell anywhere changes nothing.
    const int32_t twice[] = {1, 1};
    ASSERT_TRUE(board.Apply(twice));
    EXPECT_EQ(States(board), (std::vector<int32_t>{1, 0, 0}));
    const int32_t bad[] = {0, 3};
    const int32_t negative[] = {-1};
    EXPECT_FALSE(board.Apply(bad));
    EXPECT_FALSE(board.Apply(negative));
    EXPECT_EQ(States(board), (std::vector<int32_t>{1, 0, 0}));

    EXPECT_FALSE(board.SetState(0, 3));
    EXPECT_FALSE(board.SetState(3, 0));
    EXPECT_TRUE(board.SetState(1, 1));
    EXPECT_TRUE(board.IsAtTarget());

    board.Restart();
    EXPECT_EQ(States(board), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(board.GetStart(2), 2);
    EXPECT_EQ(board.GetTarget(0), 1);
    EXPECT_EQ(board.GetState(3), -1);
    EXPECT_EQ(board.GetTarget(-1), -1);
}

TEST(CellBoard, StatesSaveAndLoadBack)
{
    CCellBoard board = ThreeCells();
    const int32_t move[] = {1, 2};
    board.Apply(move);
    qe::CStateWriter writer;
    writer.Allocate(64);
    board.SaveState(writer);
    ASSERT_FALSE(writer.Failed());
    EXPECT_EQ(writer.GetLength(), board.GetStateSize());

    CCellBoard again = ThreeCells();
    qe::CStateReader reader(writer.GetData(), writer.GetLength());
    ASSERT_TRUE(again.LoadState(reader));
    EXPECT_EQ(reader.GetRemaining(), 0u);
    EXPECT_EQ(States(again), (std::vector<int32_t>{0, 2, 0}));
    again.Restart();
    EXPECT_EQ(States(again), (std::vector<int32_t>{0, 1, 2}));
}

TEST(CellBoard, LoadRefusesBytesThatAreNotThisBoardsState)
{
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"cut count", {3, 0}},
        {"fewer cells", {2, 0, 0, 0, 1, 1}},
        {"more cells", {4, 0, 0, 0, 1, 1, 1, 1}},
        {"negative count", {0xff, 0xff, 0xff, 0xff}},
        {"cut states", {3, 0, 0, 0, 1, 1}},
        {"state out of range", {3, 0, 0, 0, 1, 3, 1}},
        {"state far out of range", {3, 0, 0, 0, 0xff, 0, 0}},
    };
    for (const auto& c : cases)
    {
        CCellBoard board = ThreeCells();
        qe::CStateReader reader(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(board.LoadState(reader)) << c.what;
        EXPECT_EQ(States(board), (std::vector<int32_t>{0, 1, 2})) << c.what;
    }
}

} // namespace
} // namespace game::test
