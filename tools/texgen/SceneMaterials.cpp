#include "tools/texgen/SceneMaterials.h"

#include <algorithm>
#include <cmath>

namespace mw::tools
{

// Planks running along x (or along y when `vertical`), `plank` units wide,
// with a grain, seams and a colour that varies from plank to plank.
Shader Wood(Rgba base, float plank, bool vertical, uint32_t seed)
{
    return [=](float x, float y) {
        const float across = vertical ? x : y, along = vertical ? y : x;
        const int index = int(std::floor(across / plank));
        const float within = across / plank - float(index);
        const float tint = 0.82f + 0.3f * Hash01(index, 0, seed);
        const float grain = 0.8f + 0.4f * Fbm(along * 0.006f, across * 0.12f, 3, seed + 3u);
        const float seam = within < 0.06f || within > 0.96f ? 0.45f : 1.0f;
        return Scale(base, tint * grain * seam);
    };
}

// Stone blocks in courses `course` high, each block about twice as long.
Shader Stone(Rgba base, Rgba mortar, float course, uint32_t seed)
{
    return [=](float x, float y) {
        const int row = int(std::floor(y / course));
        const float shifted = x / (course * 2.1f) + (row % 2) * 0.5f;
        const int column = int(std::floor(shifted));
        const float u = shifted - float(column), v = y / course - float(row);
        const float edge = std::min({u, 1.0f - u, v * 2.1f, (1.0f - v) * 2.1f});
        if (edge < 0.05f)
            return mortar;
        const float tint = 0.75f + 0.4f * Hash01(column, row, seed);
        const float pits = 0.85f + 0.3f * Fbm(x * 0.05f, y * 0.05f, 3, seed + 1u);
        return Scale(base, tint * pits * (edge < 0.12f ? 0.85f : 1.0f));
    };
}

// Mottled paint or plaster: the colour varied by slow noise.
Shader Mottled(Rgba base, float amount, float frequency, uint32_t seed)
{
    return [=](float x, float y) {
        return Scale(base, 1.0f + amount * (2.0f * Fbm(x * frequency, y * frequency, 4, seed) - 1.0f));
    };
}

Shader PlankFloor(Rgba base, float floorY, float bottom, float plank, uint32_t seed)
{
    return [=](float x, float y) {
        const float depth = (y - floorY) / (bottom - floorY);
        const float u = (x - 960.0f) / (0.6f + 0.4f * depth) / plank;
        const int index = int(std::floor(u));
        const float seam = u - float(index) < 0.05f ? 0.5f : 1.0f;
        const float grain = 0.8f + 0.4f * Fbm(u * 3.0f, y * 0.01f, 3, seed);
        return Scale(base, seam * grain * (0.8f + 0.3f * Hash01(index, 0, seed + 1)) * (0.6f + 0.4f * depth));
    };
}

// A vertical gradient through colour stops (y positions ascending).
Shader Gradient(std::vector<std::pair<float, Rgba>> stops)
{
    return [stops = std::move(stops)](float, float y) {
        if (y <= stops.front().first)
            return stops.front().second;
        for (size_t i = 1; i < stops.size(); ++i)
            if (y <= stops[i].first)
                return Mix(stops[i - 1].second, stops[i].second,
                           (y - stops[i - 1].first) / (stops[i].first - stops[i - 1].first));
        return stops.back().second;
    };
}

std::vector<Vec2> Rect(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

} // namespace mw::tools
