#pragma once

// Whether a puzzle of the toggle-and-cycle kinds can be won from its start,
// read from its settings document the way the minigames read it. Tests use
// it to make sure that no puzzle the demo ships is a dead end.
//
// Toggle puzzles (cave chest, bell, archive plate) are linear over GF(2):
// each click XORs a fixed set of cells, so the target is reachable exactly
// when start XOR target lies in the span of the click sets. The abacus cycles
// each cell through three colours on its own. The picture's reef is not
// linear (the boat's cell is never flipped and the boat moves), so its few
// thousand states are searched.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/DecimalText.h"
#include "core/FixedString.h"
#include "core/SettingsGroup.h"

namespace game::test
{

// One click per move; each move flips the cells it lists (a cell listed twice
// flips back).
struct ToggleSystem
{
    size_t m_Cells = 0;
    std::vector<std::vector<size_t>> m_Moves;
    std::vector<bool> m_Start;
    std::vector<bool> m_Target;
};

// The verdict of one puzzle: whether it is well-formed and winnable, and why
// not when it is not.
struct Verdict
{
    bool m_Winnable = false;
    // Whether the start already shows the win (a puzzle that asks for no play).
    bool m_AlreadyWon = false;
    std::string m_Why;
};

inline Verdict Fail(std::string why)
{
    Verdict v;
    v.m_Why = std::move(why);
    return v;
}

// Gaussian elimination over GF(2) on the columns (the moves) for the right
// side start XOR target.
inline Verdict CheckToggles(const ToggleSystem& system)
{
    if (system.m_Start.size() != system.m_Cells || system.m_Target.size() != system.m_Cells)
        return Fail("start or target has the wrong number of cells");
    const size_t moves = system.m_Moves.size();
    // Row per cell: the moves that flip it, then the right side.
    std::vector<std::vector<uint8_t>> rows(system.m_Cells, std::vector<uint8_t>(moves + 1, 0));
    for (size_t m = 0; m < moves; ++m)
        for (size_t cell : system.m_Moves[m])
        {
            if (cell >= system.m_Cells)
                return Fail("a move flips cell " + std::to_string(cell) + " of " + std::to_string(system.m_Cells));
            rows[cell][m] ^= 1;
        }
    bool alreadyWon = true;
    for (size_t c = 0; c < system.m_Cells; ++c)
    {
        rows[c][moves] = system.m_Start[c] != system.m_Target[c] ? 1 : 0;
        alreadyWon = alreadyWon && rows[c][moves] == 0;
    }
    size_t pivotRow = 0;
    for (size_t m = 0; m < moves && pivotRow < rows.size(); ++m)
    {
        size_t found = pivotRow;
        while (found < rows.size() && rows[found][m] == 0)
            ++found;
        if (found == rows.size())
            continue;
        std::swap(rows[pivotRow], rows[found]);
        for (size_t r = 0; r < rows.size(); ++r)
            if (r != pivotRow && rows[r][m] != 0)
                for (size_t k = m; k <= moves; ++k)
                    rows[r][k] ^= rows[pivotRow][k];
        ++pivotRow;
    }
    // A row left with no move but a flip still owed cannot be satisfied.
    for (size_t r = pivotRow; r < rows.size(); ++r)
        if (rows[r][moves] != 0)
            return Fail("no set of clicks reaches the target (GF(2) system inconsistent)");
    Verdict v;
    v.m_Winnable = true;
    v.m_AlreadyWon = alreadyWon;
    return v;
}

inline bool IsTrue(const mw::core::CSettingsGroup& node, const char* key)
{
    return node.GetValue(mw::core::CFixedString88(key)) == "true";
}

inline const std::string& Text(const mw::core::CSettingsGroup& node, const char* key)
{
    return node.GetValue(mw::core::CFixedString88(key));
}

inline int32_t Int(const mw::core::CSettingsGroup& node, const char* key)
{
    return mw::core::ReadLeadingInt32(Text(node, key));
}

// The abacus: the first 42 children of `WinField` give each cell's colour
// 1..3 and target 1..3; a click turns a cell one colour on. A cell can be
// clicked only when its column (the first 7 `Column` children) names its
// first transition clip, `red_in_white`, by which clicks are found.
inline Verdict CheckAbacus(const mw::core::CSettingsGroup& root)
{
    constexpr size_t kColumns = 7;
    constexpr size_t kCells = 42;
    std::array<bool, kColumns> clickable{};
    size_t column = 0;
    for (const auto& child : root.GetChildren())
        if (mw::core::CFixedString88("Column").Equals(child->GetName()) && column < kColumns)
            clickable[column++] = !Text(*child, "red_in_white").empty();
    const auto& cells = root.GetChild(mw::core::CFixedString88("WinField")).GetChildren();
    if (cells.size() < kCells)
        return Fail("WinField holds " + std::to_string(cells.size()) + " cells, not 42");
    bool alreadyWon = true;
    for (size_t n = 0; n < kCells; ++n)
    {
        const int32_t value = Int(*cells[n], "value");
        const int32_t target = Int(*cells[n], "true_value");
        const std::string where = "cell " + std::to_string(n);
        if (value < 1 || value > 3)
            return Fail(where + " starts at colour " + std::to_string(value) + ", not 1..3");
        if (target < 1 || target > 3)
            return Fail(where + " wants colour " + std::to_string(target) + ", which no click shows");
        if (value != target && !clickable[n % kColumns])
            return Fail(where + " must turn, but its column names no clip to click");
        alreadyWon = alreadyWon && value == target;
    }
    Verdict v;
    v.m_Winnable = true;
    v.m_AlreadyWon = alreadyWon;
    return v;
}

// The cave chest: the stars are the first child `star` and every later
// sibling; a click switches one star. A star is counted clickable when its
// centre lies within the radius and is claimed by no earlier star (the game
// takes the first star under the pointer); positions are compared as on a
// 1920 x 1080 screen at scale 1.
inline Verdict CheckCaveChest(const mw::core::CSettingsGroup& root)
{
    const float radius = std::strtof(Text(root, "radius").c_str(), nullptr);
    const auto& children = root.GetChildren();
    size_t first = 0;
    while (first < children.size() && !mw::core::CFixedString88("star").Equals(children[first]->GetName()))
        ++first;
    ToggleSystem system;
    std::vector<mw::core::CPointF> centres;
    for (size_t i = first; i < children.size(); ++i)
    {
        const auto& star = *children[i];
        const mw::core::CPointF pos = star.GetPointF(mw::core::CFixedString88("pos"));
        bool claimed = !(radius > 0.0f);
        for (const auto& earlier : centres)
            claimed = claimed || static_cast<int>(std::hypot(pos.x - earlier.x, pos.y - earlier.y)) < radius;
        const size_t cell = system.m_Cells++;
        if (!claimed)
            system.m_Moves.push_back({cell});
        centres.push_back(pos);
        system.m_Start.push_back(IsTrue(star, "is_on"));
        system.m_Target.push_back(IsTrue(star, "needed_value"));
    }
    if (system.m_Cells == 0)
        return Fail("no star");
    return CheckToggles(system);
}

// The bell: every child of the root is a bell, numbered from 1; a click
// switches the bell and the bells named by the `id` of its first three
// children (empty or 0: no link). Every bell must end on.
inline Verdict CheckBell(const mw::core::CSettingsGroup& root)
{
    const auto& bells = root.GetChildren();
    ToggleSystem system;
    system.m_Cells = bells.size();
    if (system.m_Cells == 0)
        return Fail("no bell");
    for (size_t b = 0; b < bells.size(); ++b)
    {
        system.m_Start.push_back(IsTrue(*bells[b], "start_state"));
        system.m_Target.push_back(true);
        if (Text(*bells[b], "area_id").empty())
            continue;
        std::vector<size_t> move{b};
        const auto& links = bells[b]->GetChildren();
        for (size_t l = 0; l < links.size() && l < 3; ++l)
        {
            const int32_t id = Int(*links[l], "id");
            if (id == 0)
                continue;
            if (id < 0 || static_cast<size_t>(id) > bells.size())
                return Fail("bell " + std::to_string(b + 1) + " links bell " + std::to_string(id) + " of " +
                            std::to_string(bells.size()));
            move.push_back(static_cast<size_t>(id - 1));
        }
        system.m_Moves.push_back(std::move(move));
    }
    return CheckToggles(system);
}

// The archive plates: 16 plates, each turned on its own by its click area;
// every plate must end on its false face (state 0). The layout lives in the
// scene (which of each plate's clips is hidden), not in the settings file.
inline Verdict CheckArchivePlates(const std::array<bool, 16>& start, const std::array<bool, 16>& clickable)
{
    ToggleSystem system;
    system.m_Cells = 16;
    for (size_t p = 0; p < 16; ++p)
    {
        system.m_Start.push_back(start[p]);
        system.m_Target.push_back(false);
        if (clickable[p])
            system.m_Moves.push_back({p});
    }
    return CheckToggles(system);
}

// The picture's reef: 3 x 3 stones (bit c set = stone c up), the boat at
// cell 6. A click on a cell other than the boat's flips it and its grid
// neighbours except the boat's cell; the boat sails to any down cell that a
// chain of down cells joins to its own. Won once the boat stands in cell 2.
inline Verdict CheckReef(uint16_t upStones, size_t boatStart = 6, size_t boatTarget = 2)
{
    static constexpr std::array<std::array<int, 4>, 9> kNeighbours{{{1, 3, -1, -1},
                                                                    {0, 2, 4, -1},
                                                                    {1, 5, -1, -1},
                                                                    {0, 6, 4, -1},
                                                                    {1, 3, 5, 7},
                                                                    {2, 4, 8, -1},
                                                                    {3, 7, -1, -1},
                                                                    {4, 6, 8, -1},
                                                                    {5, 7, -1, -1}}};
    if (upStones >= 512 || boatStart >= 9 || boatTarget >= 9)
        return Fail("reef out of range");
    auto index = [](uint16_t stones, size_t boat) { return boat * 512 + stones; };
    std::vector<bool> seen(9 * 512, false);
    std::deque<std::pair<uint16_t, size_t>> queue{{upStones, boatStart}};
    seen[index(upStones, boatStart)] = true;
    while (!queue.empty())
    {
        const auto [stones, boat] = queue.front();
        queue.pop_front();
        if (boat == boatTarget)
        {
            Verdict v;
            v.m_Winnable = true;
            v.m_AlreadyWon = boatStart == boatTarget;
            return v;
        }
        auto visit = [&](uint16_t s, size_t b) {
            if (!seen[index(s, b)])
            {
                seen[index(s, b)] = true;
                queue.emplace_back(s, b);
            }
        };
        for (size_t c = 0; c < 9; ++c)
        {
            if (c == boat)
                continue;
            uint16_t flipped = static_cast<uint16_t>(stones ^ (1u << c));
            for (int n : kNeighbours[c])
                if (n >= 0 && static_cast<size_t>(n) != boat)
                    flipped = static_cast<uint16_t>(flipped ^ (1u << n));
            visit(flipped, boat);
        }
        // Every down cell joined to the boat by down cells is one sail away.
        std::vector<bool> reached(9, false);
        std::deque<size_t> sail{boat};
        reached[boat] = true;
        while (!sail.empty())
        {
            const size_t c = sail.front();
            sail.pop_front();
            for (int n : kNeighbours[c])
                if (n >= 0 && !reached[n] && (stones & (1u << n)) == 0)
                {
                    reached[n] = true;
                    sail.push_back(static_cast<size_t>(n));
                    visit(stones, static_cast<size_t>(n));
                }
        }
    }
    return Fail("no clicks and sails bring the boat to cell " + std::to_string(boatTarget));
}

} // namespace game::test
