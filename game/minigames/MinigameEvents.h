#pragma once

// The game events a puzzle sends of its own: the tutorial hears of them
// first, then the game window's listeners.

#include <cstdint>

namespace game
{

// A minigame was skipped by the player.
inline constexpr int32_t kMinigameSkippedEvent = 19;

// Puts the id into the dispatcher's shared event record, offers it to the
// tutorial (and, with `record`, lets the tutorial note it), then fires it.
void FireMinigameEvent(int32_t id, bool record);

} // namespace game
