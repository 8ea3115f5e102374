#pragma once

#include <cstdint>

#include "game/hud/HudPiece.h"

namespace game
{

// The skip button of a full-screen minigame; it charges before it can be used.
class CMinigameSkipButton : public CHudPiece
{
public:
    // Starts charging again.
    virtual void Reset() {}
    // 0 easy, 1 hard (a longer charge).
    virtual void SetDifficulty(int32_t difficulty) { (void)difficulty; }

public:
    // Charged at once.
    virtual void MakeReady() {}
};

} // namespace game
