#pragma once

// The permutation puzzles of the demo read from their settings files the way
// the minigames read them, and solved by a search over their arrangements:
// the tool board (change places), the witch hollow and the sluice (gates
// snake). The data test checks that each can be won and is not won from the
// start; the real-window test plays the shortest way found.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/FixedString.h"
#include "core/SettingsGroup.h"
#include "game/minigames/MinigameKit.h"
#include "game/minigames/WitchHollowGame.h"
#include "tests/game/minigames/ArrangementRules.h"

namespace game::test
{

struct SPermutationPuzzle
{
    // The board at the start: the part on each place, -1 for an empty one.
    std::vector<int32_t> m_Start;
    int32_t m_Parts = 0;
    std::vector<ArrangementMove> m_Moves;
    // The shortest way to the win, as indexes into the moves.
    Reachability m_Solution;
    bool m_AlreadyWon = false;
    std::string m_Why;
};

inline bool NamedLike(const mw::core::CSettingsGroup& group, const char* name)
{
    return mw::core::CFixedString88(name).Equals(group.GetName());
}

inline const mw::core::CSettingsGroup& ChildNamed(const mw::core::CSettingsGroup& group, const char* name)
{
    return group.GetChild(mw::core::CFixedString88(name));
}

// The tool board: each `Part` a place, each button's `num` list a cycle, the
// `StartField` the start; won when every place holds its part or one of its
// `similar` group (the first group holding the part decides).
inline SPermutationPuzzle ChangePlacesPuzzle(const mw::core::CSettingsGroup& root)
{
    SPermutationPuzzle puzzle;
    std::vector<std::vector<int32_t>> similar;
    for (const auto& child : ChildNamed(root, "Parts").GetChildren())
    {
        if (NamedLike(*child, "Part"))
            ++puzzle.m_Parts;
        else if (NamedLike(*child, "similar"))
        {
            similar.emplace_back();
            for (const auto& member : child->GetChildren())
                similar.back().push_back(ReadInt(ValueOf(*member, "num")));
        }
    }
    for (const auto& button : ChildNamed(root, "Buttons").GetChildren())
    {
        std::vector<int32_t> places;
        for (const auto& entry : button->GetChildren())
            places.push_back(ReadInt(ValueOf(*entry, "num")));
        puzzle.m_Moves.push_back({places});
    }
    std::vector<int32_t> placeOfPart;
    for (const auto& child : ChildNamed(root, "StartField").GetChildren())
        placeOfPart.push_back(ReadInt(ValueOf(*child, "place")));
    CArrangement board;
    if (placeOfPart.size() != size_t(puzzle.m_Parts) || !board.ResetByPlaces(puzzle.m_Parts, placeOfPart))
    {
        puzzle.m_Why = "the start field is no arrangement of the parts";
        return puzzle;
    }
    puzzle.m_Start.assign(board.GetPartOnPlace().begin(), board.GetPartOnPlace().end());
    const auto solved = [similar](const std::vector<int32_t>& partOnPlace) {
        for (int32_t place = 0; place < int32_t(partOnPlace.size()); ++place)
        {
            const int32_t part = partOnPlace[size_t(place)];
            if (part == place)
                continue;
            const std::vector<int32_t>* group = nullptr;
            for (const auto& g : similar)
                if (!group && std::find(g.begin(), g.end(), part) != g.end())
                    group = &g;
            if (!group || std::find(group->begin(), group->end(), place) == group->end())
                return false;
        }
        return true;
    };
    puzzle.m_AlreadyWon = solved(puzzle.m_Start);
    puzzle.m_Solution = SearchArrangements(puzzle.m_Parts, puzzle.m_Start, puzzle.m_Moves, solved);
    return puzzle;
}

// The witch hollow: the built-in rows, replaced by the root's first child's
// entries; the start places from its second child; won when every tile is home.
inline SPermutationPuzzle WitchHollowPuzzle(const mw::core::CSettingsGroup& root)
{
    SPermutationPuzzle puzzle;
    puzzle.m_Parts = CWitchHollowGame::kTiles;
    auto table = CWitchHollowGame::kMoveTable;
    const auto& sections = root.GetChildren();
    if (sections.size() < 2)
    {
        puzzle.m_Why = "the file has no start";
        return puzzle;
    }
    for (const auto& entry : sections[0]->GetChildren())
    {
        const int32_t id = ReadInt(ValueOf(*entry, "id"));
        if (id >= 0 && id < CWitchHollowGame::kButtons)
            table[size_t(id)] = {ReadInt(ValueOf(*entry, "A")), ReadInt(ValueOf(*entry, "B")),
                                 ReadInt(ValueOf(*entry, "C"))};
    }
    for (const auto& row : table)
        puzzle.m_Moves.push_back({{row[1], row[0], row[2]}});
    std::vector<int32_t> placeOfTile;
    for (const auto& entry : sections[1]->GetChildren())
        placeOfTile.push_back(ReadInt(ValueOf(*entry, "pos")));
    CArrangement board;
    if (placeOfTile.size() != 6 || !board.ResetByPlaces(6, placeOfTile))
    {
        puzzle.m_Why = "the start is no arrangement of the six tiles";
        return puzzle;
    }
    if (!board.IsEven())
        puzzle.m_Why = "the start is an odd arrangement, which 3-cycles never bring home";
    puzzle.m_Start.assign(board.GetPartOnPlace().begin(), board.GetPartOnPlace().end());
    puzzle.m_AlreadyWon = IsIdentity(puzzle.m_Start);
    puzzle.m_Solution = SearchArrangements(6, puzzle.m_Start, puzzle.m_Moves, IsIdentity);
    return puzzle;
}

// The sluice: a field of `Settings/field_size` chips inside an empty border,
// row n holding chipsPerRow[n - 1] chips from its first column; the n-th
// button of `ButtonsUp` (and so on) pushes column (row) n where the line test
// allows; won when every `WinChips` target holds a marked chip. The moves are
// the buttons in the order up, down, left, right.
inline SPermutationPuzzle GatesSnakePuzzle(const mw::core::CSettingsGroup& root, const std::vector<int>& chipsPerRow,
                                           std::vector<std::string>* buttonNames = nullptr)
{
    SPermutationPuzzle puzzle;
    const CPointI size = ReadIntPair(ValueOf(ChildNamed(root, "Settings"), "field_size"));
    const int32_t rows = size.x, columns = size.y;
    if (rows < 1 || columns < 1 || rows > 5 || columns > 5 || chipsPerRow.size() != size_t(rows))
    {
        puzzle.m_Why = "the field is not 1..5 x 1..5 chips with a row group per row";
        return puzzle;
    }
    const auto cell = [columns](int32_t r, int32_t c) { return r * (columns + 2) + c; };
    puzzle.m_Start.assign(size_t((rows + 2) * (columns + 2)), -1);
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= std::min<int32_t>(chipsPerRow[size_t(r - 1)], columns); ++c)
            puzzle.m_Start[size_t(cell(r, c))] = puzzle.m_Parts++;
    std::vector<bool> marked(size_t(puzzle.m_Parts), false);
    std::vector<int32_t> targets;
    for (const auto& mark : ChildNamed(root, "WinChips").GetChildren())
    {
        const CPointI from = ReadIntPair(ValueOf(*mark, "start_pos"));
        const CPointI to = ReadIntPair(ValueOf(*mark, "end_pos"));
        const int32_t chip = puzzle.m_Start[size_t(cell(from.x, from.y))];
        if (chip >= 0)
            marked[size_t(chip)] = true;
        targets.push_back(cell(to.x, to.y));
    }
    std::vector<std::vector<int32_t>> lines;
    const char* sides[] = {"ButtonsUp", "ButtonsDown", "ButtonsLeft", "ButtonsRight"};
    for (int side = 0; side < 4; ++side)
    {
        int32_t n = 0;
        for (const auto& button : ChildNamed(root, sides[side]).GetChildren())
        {
            ++n;
            const bool across = side >= 2;
            const int32_t length = across ? columns + 2 : rows + 2;
            std::vector<int32_t> line;
            for (int32_t i = 0; i < length; ++i)
            {
                const int32_t at = side == 1 || side == 3 ? i : length - 1 - i;
                line.push_back(across ? cell(n, at) : cell(at, n));
            }
            lines.push_back(line);
            puzzle.m_Moves.push_back({line});
            if (buttonNames)
                buttonNames->push_back(std::string(ValueOf(*button, "name")));
        }
    }
    const auto allowed = [lines](const std::vector<int32_t>& board, size_t move) {
        const auto& line = lines[move];
        const auto empty = std::count_if(line.begin(), line.end(), [&board](int32_t c) { return board[size_t(c)] < 0; });
        return empty == 2 && board[size_t(line.back())] < 0;
    };
    const auto won = [targets, marked](const std::vector<int32_t>& board) {
        for (int32_t target : targets)
            if (board[size_t(target)] < 0 || !marked[size_t(board[size_t(target)])])
                return false;
        return true;
    };
    puzzle.m_AlreadyWon = won(puzzle.m_Start);
    puzzle.m_Solution = SearchArrangements(puzzle.m_Parts, puzzle.m_Start, puzzle.m_Moves, won, 2000000, allowed);
    return puzzle;
}

} // namespace game::test
