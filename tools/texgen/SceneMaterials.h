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
// The outline of an axis-aligned rectangle, clockwise from its top-left corner.
std::vector<Vec2> Rect(float x0, float y0, float x1, float y1);

} // namespace mw::tools
