#pragma once

#include "core/FixedString.h"

namespace qe
{
class CMinigameBase;
class CMinigameFactory;
} // namespace qe

namespace game
{

// Registers the game's custom-block types with their creators in the
// factory (once per process, at start-up).
void RegisterCustomBlocks(qe::CMinigameFactory& factory);
// The same with the process-wide factory.
void RegisterCustomBlocks();

// The factory's created callback: gives a new custom block to the member of
// the game window that owns and drives its type. userData is the game window
// as a CCustomBlockHost. True when a member took the object (it destroys it
// from then on); an object that nobody takes, or that is offered without a
// game window, stays with its block.
//
// "dialogue": the dialogue manager while it holds fewer than 50;
// "event_listener": the listener list; "morph_object": the morph-object
// list; brewing's types: brewing; the custom-block list's types: that list;
// any other name: the minigames manager.
bool OnCustomBlockCreated(const mw::core::CFixedString& name, qe::CMinigameBase& object, void* userData);

} // namespace game
