#pragma once

#include "game/hud/HudPiece.h"

namespace game
{

// Plays the voice-over lines of remarks and dialogues.
class CVoiceoverPlayer : public CHudPiece
{
};

} // namespace game
