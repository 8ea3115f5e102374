#pragma once

// What the gear room's pictures share with its puzzles' close-ups: the
// toothed wheel drawn on the room's back wall and on the lizard machine.

#include "tools/texgen/Painter.h"

namespace mw::tools
{

// A toothed wheel round (cx, cy): `teeth` teeth on the rim, the body, six
// spokes and the hub; `turn` in radians.
void PaintGear(CPainter& p, float cx, float cy, float radius, int teeth, Rgba body, Rgba dark, float turn);

} // namespace mw::tools
