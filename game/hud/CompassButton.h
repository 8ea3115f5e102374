#pragma once

#include "game/hud/HudPiece.h"

namespace game
{

// The compass button at the screen's edge.
class CCompassButton : public CHudPiece
{
};

} // namespace game
