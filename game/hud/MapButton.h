#pragma once

#include "game/hud/HudPiece.h"

namespace game
{

// The map button on the HUD's left panel.
class CMapButton : public CHudPiece
{
};

} // namespace game
