#pragma once

#include "game/hud/HudPiece.h"

namespace game
{

// The notebook scroll button on the HUD's left panel.
class CScrollButton : public CHudPiece
{
};

} // namespace game
