#pragma once

// Whether a permutation puzzle can be won from its start. Moves whose cycles
// all have odd length (the 3-cycles of the witch hollow) keep the parity of
// the arrangement, so an odd start is a dead end; in general the arrangements
// reachable from the start are searched, with a bound on how many are kept.
// Tests use it on the demo data and on random deals.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "game/minigames/Arrangement.h"

namespace game::test
{

// One move: a list of cycles over places, applied in order.
using ArrangementMove = std::vector<std::vector<int32_t>>;

struct Reachability
{
    // The search reached an arrangement the goal accepts.
    bool m_Reached = false;
    // The search stopped at its bound before it knew.
    bool m_Bounded = false;
    // Arrangements seen.
    size_t m_Seen = 0;
    // Moves on the shortest way found (-1 when none).
    int32_t m_Moves = -1;
    // That way, as indexes into the moves.
    std::vector<size_t> m_Path;
};

// Breadth-first over the arrangements from `start` (part on place, -1 empty)
// until `goal` accepts one. A move that the board refuses (or that
// `allowed` refuses for an arrangement) is not taken.
inline Reachability SearchArrangements(
    int32_t partCount, const std::vector<int32_t>& start, const std::vector<ArrangementMove>& moves,
    const std::function<bool(const std::vector<int32_t>&)>& goal, size_t bound = 2000000,
    const std::function<bool(const std::vector<int32_t>&, size_t)>& allowed = nullptr)
{
    Reachability r;
    // Each arrangement seen, with the one it came from and the move taken.
    std::map<std::vector<int32_t>, std::pair<std::vector<int32_t>, size_t>> seen;
    std::deque<std::pair<std::vector<int32_t>, int32_t>> queue;
    seen.emplace(start, std::make_pair(std::vector<int32_t>(), size_t(0)));
    queue.emplace_back(start, 0);
    while (!queue.empty())
    {
        auto [at, depth] = queue.front();
        queue.pop_front();
        if (goal(at))
        {
            r.m_Reached = true;
            r.m_Moves = depth;
            for (std::vector<int32_t> back = at; back != start; back = seen.at(back).first)
                r.m_Path.insert(r.m_Path.begin(), seen.at(back).second);
            break;
        }
        for (size_t m = 0; m < moves.size(); ++m)
        {
            if (allowed && !allowed(at, m))
                continue;
            CArrangement board;
            if (!board.Reset(partCount, at))
                continue;
            bool ok = true;
            for (const auto& cycle : moves[m])
                ok = ok && board.Cycle(cycle);
            if (!ok)
                continue;
            std::vector<int32_t> next(board.GetPartOnPlace().begin(), board.GetPartOnPlace().end());
            if (seen.emplace(next, std::make_pair(at, m)).second)
            {
                if (seen.size() > bound)
                {
                    r.m_Bounded = true;
                    r.m_Seen = seen.size();
                    return r;
                }
                queue.emplace_back(std::move(next), depth + 1);
            }
        }
    }
    r.m_Seen = seen.size();
    return r;
}

// Every part on the place of its own number.
inline bool IsIdentity(const std::vector<int32_t>& partOnPlace)
{
    for (size_t i = 0; i < partOnPlace.size(); ++i)
        if (partOnPlace[i] != int32_t(i))
            return false;
    return true;
}

// Whether every cycle of every move has odd length, so that no move changes
// the parity of the arrangement.
inline bool MovesKeepParity(const std::vector<ArrangementMove>& moves)
{
    for (const auto& move : moves)
        for (const auto& cycle : move)
            if (cycle.size() % 2 == 0)
                return false;
    return true;
}

} // namespace game::test
