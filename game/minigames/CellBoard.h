#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qe
{
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

// The board of the toggle-and-cycle puzzles: cells with a state 0..k-1, a
// start and a target each. A move is a toggle set that steps each of its
// cells on by one (mod k; a cell named twice steps twice); the board is
// solved when every cell is at its target. A puzzle keeps its own looks and
// timers and reads the states from here.
class CCellBoard
{
public:
    // The most cells a board holds (its saved state stays small).
    static constexpr size_t kMaxCells = 64;
    // The most states a cell cycles through.
    static constexpr int32_t kMaxStates = 16;

    // Sets the board up at its start. False, leaving an empty board, when
    // stateCount is not 2..kMaxStates, the two lists differ in length or hold
    // more than kMaxCells, or a state is outside 0..stateCount-1.
    bool Reset(int32_t stateCount, std::span<const int32_t> start, std::span<const int32_t> target);
    // Every cell back at its start.
    void Restart();

    // Steps every cell of the set on by one. False, changing nothing, when a
    // cell is out of range.
    bool Apply(std::span<const int32_t> cells);
    // Puts one cell in a state; false, changing nothing, when either is out of range.
    bool SetState(int32_t cell, int32_t state);

    size_t GetCellCount() const { return m_States.size(); }
    int32_t GetStateCount() const { return m_StateCount; }
    // -1 for a cell out of range.
    int32_t GetState(int32_t cell) const;
    int32_t GetStart(int32_t cell) const;
    int32_t GetTarget(int32_t cell) const;
    // True for a board with cells, all of them at their targets.
    bool IsAtTarget() const;

    // The cell count (i32), then each state as one byte.
    void SaveState(qe::CStateWriter& writer) const;
    // Reads what SaveState wrote. False, changing nothing, when the count is
    // not this board's or a state is out of range.
    bool LoadState(qe::CStateReader& reader);
    // Bytes SaveState writes.
    size_t GetStateSize() const { return 4 + m_States.size(); }

private:
    bool IsCell(int32_t cell) const { return cell >= 0 && size_t(cell) < m_States.size(); }

    // 0 for a board that was never set up.
    int32_t m_StateCount = 0;
    std::vector<uint8_t> m_States;
    std::vector<uint8_t> m_Start;
    std::vector<uint8_t> m_Target;
};

} // namespace game
