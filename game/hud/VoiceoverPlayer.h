#pragma once

#include "core/FixedString.h"
#include "game/hud/HudPiece.h"

namespace game
{

// Plays the voice-over lines of remarks and dialogues.
class CVoiceoverPlayer : public CHudPiece
{
public:
    // Plays the voice-over line of the sound type.
    virtual void Play(const mw::core::CFixedString& sound) { (void)sound; }
};

} // namespace game
