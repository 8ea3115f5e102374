#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game
{

// The family of puzzles where parts are pressed one after another and the
// order counts: the values pressed so far, each judged against the wanted
// value of its place, and whether every press so far came in order. A
// value already pressed cannot be pressed again until the list is cleared.
class CPressSequence
{
public:
    // The wanted values, one a place; clears the list.
    void SetWanted(std::vector<int32_t> wanted);
    // Forgets every press: nothing pressed, in order again.
    void Clear();
    // Stores the value at the next place and judges it; false (nothing
    // stored) when the list is full or the value was pressed already.
    bool Press(int32_t value);

    bool Contains(int32_t value) const;
    bool IsFull() const { return m_Count == m_Wanted.size(); }
    // Every press so far matched the wanted value of its place.
    bool IsInOrder() const { return m_InOrder; }
    // Full and in order.
    bool IsSolved() const { return IsFull() && m_InOrder && !m_Wanted.empty(); }
    size_t GetCount() const { return m_Count; }
    size_t GetLength() const { return m_Wanted.size(); }
    // The value pressed at the place, -1 when none yet.
    int32_t GetPressed(size_t place) const { return place < m_Count ? m_Pressed[place] : -1; }
    const std::vector<int32_t>& GetWanted() const { return m_Wanted; }

private:
    std::vector<int32_t> m_Wanted;
    // As long as m_Wanted; the first m_Count entries are pressed.
    std::vector<int32_t> m_Pressed;
    size_t m_Count = 0;
    bool m_InOrder = true;
};

// A one-shot timer in milliseconds: idle until started, then counting up
// until it reaches its length, when it goes idle again.
class CSequenceTimer
{
public:
    void Start() { m_Ms = 0; }
    void Stop() { m_Ms = -1; }
    bool IsRunning() const { return m_Ms >= 0; }
    // Adds the elapsed time while running; true once, when the length is
    // reached (the timer is then idle).
    bool Advance(int32_t ms, int32_t lengthMs);
    // -1 while idle.
    int32_t GetMs() const { return m_Ms; }

private:
    // -1 while idle.
    int32_t m_Ms = -1;
};

} // namespace game
