/*
 * Steps small cell states round modulo a state count and compares them with a target. Reset has to
 * succeed first: until then the board has no cells, so every index is out of range. The other
 * changing calls check their whole input before writing, so a refused one leaves the states alone.
 */
#include "game/minigames/CellBoard.h"

#include <algorithm>

#include "qe/StateBuffer.h"

namespace game
{

bool CCellBoard::Reset(int32_t stateCount, std::span<const int32_t> start, std::span<const int32_t> target)
{
    // Cleared before the checks, so a refused setup does not leave the previous board in play.
    m_StateCount = 0;
    m_States.clear();
    m_Start.clear();
    m_Target.clear();
    if (stateCount < 2 || stateCount > kMaxStates || start.size() != target.size() || start.size() > kMaxCells)
        return false;
    const auto inRange = [stateCount](int32_t state) { return state >= 0 && state < stateCount; };
    if (!std::all_of(start.begin(), start.end(), inRange) || !std::all_of(target.begin(), target.end(), inRange))
        return false;
    m_StateCount = stateCount;
    // Narrowing to bytes loses nothing, as each state was checked to be below kMaxStates.
    m_Start.assign(start.begin(), start.end());
    m_Target.assign(target.begin(), target.end());
    m_States = m_Start;
    return true;
}

void CCellBoard::Restart()
{
    m_States = m_Start;
}

bool CCellBoard::Apply(std::span<const int32_t> cells)
{
    if (!std::all_of(cells.begin(), cells.end(), [this](int32_t cell) { return IsCell(cell); }))
        return false;
    // With 3 states a cell at 2 goes to (2 + 1) % 3 = 0.
    for (int32_t cell : cells)
        m_States[size_t(cell)] = uint8_t((m_States[size_t(cell)] + 1) % m_StateCount);
    return true;
}

bool CCellBoard::SetState(int32_t cell, int32_t state)
{
    if (!IsCell(cell) || state < 0 || state >= m_StateCount)
        return false;
    m_States[size_t(cell)] = uint8_t(state);
    return true;
}

int32_t CCellBoard::GetState(int32_t cell) const
{
    return IsCell(cell) ? m_States[size_t(cell)] : -1;
}

int32_t CCellBoard::GetStart(int32_t cell) const
{
    return IsCell(cell) ? m_Start[size_t(cell)] : -1;
}

int32_t CCellBoard::GetTarget(int32_t cell) const
{
    return IsCell(cell) ? m_Target[size_t(cell)] : -1;
}

bool CCellBoard::IsAtTarget() const
{
    // Two empty lists compare equal, so the first test keeps an empty board from counting as
    // solved.
    return !m_States.empty() && m_States == m_Target;
}

void CCellBoard::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(int32_t(m_States.size()));
    for (uint8_t state : m_States)
        writer.WriteByte(state);
}

bool CCellBoard::LoadState(qe::CStateReader& reader)
{
    const int32_t count = reader.ReadInt();
    // Checked before any state is read, so the byte count asked for is this board's own.
    if (reader.Failed() || count < 0 || size_t(count) != m_States.size())
        return false;
    const uint8_t* bytes = reader.ReadBytes(size_t(count));
    if (count > 0 && !bytes)
        return false;
    if (!std::all_of(bytes, bytes + count, [this](uint8_t state) { return state < m_StateCount; }))
        return false;
    m_States.assign(bytes, bytes + count);
    return true;
}

} // namespace game
