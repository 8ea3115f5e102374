#pragma once

// The pixel maths of the player's picture: straight-alpha source-over
// blending and colour transforms. Each has its general form in doubles and
// a fast form that gives the same result bit for bit where it applies.

#include <cstdint>

#include "platform/flash/SwfMovie.h"

namespace mw::platform::flash
{

// 0xAARRGGBB of the colour with alpha 255.
inline uint32_t PackOpaque(SwfRgba color)
{
    return 0xFF000000u | uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b;
}

// Source over destination (0xAARRGGBB), both straight alpha, in doubles:
// the general form, for any destination.
uint32_t BlendOver(uint32_t dest, SwfRgba src);

// BlendOver for an opaque destination, in integers. Over an opaque
// destination every channel is (s a + d (255 - a)) / 255 and the result is
// opaque; that ratio is never half-way between two integers (twice its
// numerator would have to be an odd multiple of 255), so rounding it in
// integers gives what the doubles give.
inline uint32_t BlendOverOpaque(uint32_t dest, SwfRgba src)
{
    const uint32_t a = src.a, keep = 255 - a;
    auto mix = [&](uint32_t s, uint32_t d) { return (2 * (s * a + d * keep) + 255) / 510; };
    return 0xFF000000u | mix(src.r, (dest >> 16) & 255) << 16 | mix(src.g, (dest >> 8) & 255) << 8 |
           mix(src.b, dest & 255);
}

// BlendOver through the integer form wherever the destination is opaque.
inline uint32_t Blend(uint32_t dest, SwfRgba src)
{
    if (src.a == 255)
        return PackOpaque(src);
    if (src.a == 0)
        return dest;
    return dest >= 0xFF000000u ? BlendOverOpaque(dest, src) : BlendOver(dest, src);
}

// A colour transform as a table of its result for every value of every
// channel, made with SwfColorTransform::Apply and so equal to it; the
// identity transform needs no table.
class CSwfColorTable
{
public:
    explicit CSwfColorTable(const SwfColorTransform& transform);

    SwfRgba Apply(SwfRgba color) const
    {
        if (m_Identity)
            return color;
        return {m_Channels[0][color.r], m_Channels[1][color.g], m_Channels[2][color.b], m_Channels[3][color.a]};
    }
    bool IsIdentity() const { return m_Identity; }

private:
    bool m_Identity;
    // Channels r, g, b, a; filled only for a transform other than the identity.
    uint8_t m_Channels[4][256];
};

} // namespace mw::platform::flash
