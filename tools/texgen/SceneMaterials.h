#pragma once

// The materials the painted backdrops and objects are made of: shaders for
// wood, stone, mottled paint and gradients, and the rectangle outline.

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/texgen/Painter.h"

namespace mw::tools
{

// Planks running along x (or along y when `vertical`), `plank` units wide,
// with a grain, seams and a colour that varies from plank to plank.
Shader Wood(Rgba base, float plank, bool vertical, uint32_t seed);
// Stone blocks in courses `course` high, each block about twice as long.
Shader Stone(Rgba base, Rgba mortar, float course, uint32_t seed);
// Mottled paint or plaster: the colour varied by slow noise.
Shader Mottled(Rgba base, float amount, float frequency, uint32_t seed);
// A vertical gradient through colour stops (y positions ascending).
Shader Gradient(std::vector<std::pair<float, Rgba>> stops);
// A plank floor seen in perspective from `floorY` down to `bottom`: planks
// `plank` units wide at the front, narrowing toward the back wall round
// x 960, with seams, grain and a colour that varies from plank to plank;
// darker toward the back. `seed` and `seed + 1` drive the noise.
Shader PlankFloor(Rgba base, float floorY, float bottom, float plank, uint32_t seed);
// The outline of an axis-aligned rectangle, clockwise from its top-left corner.
std::vector<Vec2> Rect(float x0, float y0, float x1, float y1);

} // namespace mw::tools
