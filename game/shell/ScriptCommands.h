#pragma once

namespace game
{

// Registers the game's script command keywords with the process-wide command
// factory, one creator per keyword, in the game's fixed order. Called once at
// start-up, after the engine's own commands; registering again replaces the
// creators.
void RegisterScriptCommands();

} // namespace game
