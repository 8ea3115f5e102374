#pragma once

#include <cstdint>

namespace game
{

// A rectangle of whole units; it holds x <= px < x + width and y <= py < y + height.
struct CIntRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool Contains(int32_t px, int32_t py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

} // namespace game
