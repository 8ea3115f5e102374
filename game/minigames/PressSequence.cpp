/*
 * Keeps a list of distinct pressed values judged place by place against a wanted list, and a
 * one-shot millisecond timer.
 */
#include "game/minigames/PressSequence.h"

#include <algorithm>
#include <utility>

namespace game
{

void CPressSequence::SetWanted(std::vector<int32_t> wanted)
{
    m_Wanted = std::move(wanted);
    m_Pressed.assign(m_Wanted.size(), -1);
    Clear();
}

void CPressSequence::Clear()
{
    std::fill(m_Pressed.begin(), m_Pressed.end(), -1);
    m_Count = 0;
    m_InOrder = true;
}

bool CPressSequence::Press(int32_t value)
{
    if (IsFull() || Contains(value))
        return false;
    // One mismatch stays on record until Clear: with 3, 1, 2 wanted, pressing 3, 2, 1 fills the
    // list but leaves it out of order.
    if (m_Wanted[m_Count] != value)
        m_InOrder = false;
    m_Pressed[m_Count++] = value;
    return true;
}

bool CPressSequence::Contains(int32_t value) const
{
    return std::find(m_Pressed.begin(), m_Pressed.begin() + std::ptrdiff_t(m_Count), value) !=
           m_Pressed.begin() + std::ptrdiff_t(m_Count);
}

bool CSequenceTimer::Advance(int32_t ms, int32_t lengthMs)
{
    if (m_Ms < 0)
        return false;
    // Negative time counts as zero, so a running timer cannot fall back to idle.
    m_Ms += std::max(ms, 0);
    if (m_Ms < lengthMs)
        return false;
    m_Ms = -1;
    return true;
}

} // namespace game
