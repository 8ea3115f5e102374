#pragma once

#include <memory>

#include "core/FixedString.h"
#include "qe/MinigameBase.h"

namespace qe
{
class CMinigameFactory;
}

namespace game
{

// Registers the puzzles and interactive blocks the minigames manager runs,
// one type name each, in the order of the minigame base's table.
void RegisterMinigameTypes(qe::CMinigameFactory& factory);

// The factory's creator of a minigame class.
template <typename Minigame>
std::unique_ptr<qe::CMinigameBase> CreateMinigame(const mw::core::CFixedString&)
{
    return std::make_unique<Minigame>();
}

} // namespace game
