/*
 * Computes the general source-over blend in doubles, and fills the lookup table that stands in for
 * a colour transform when many pixels share one.
 */
#include "platform/flash/SwfPixels.h"

#include <algorithm>
#include <cmath>

namespace mw::platform::flash
{

uint32_t BlendOver(uint32_t dest, SwfRgba src)
{
    if (src.a == 255)
        return PackOpaque(src);
    if (src.a == 0)
        return dest;
    const double sa = src.a / 255.0;
    const double da = (dest >> 24) / 255.0;
    // Never zero here, as a clear source has returned, so mix can divide by it. White at alpha 51
    // over opaque black: sa 0.2, oa 1, each channel 51.
    const double oa = sa + da * (1 - sa);
    auto mix = [&](unsigned s, unsigned d) {
        const double v = (s * sa + d * da * (1 - sa)) / oa;
        return uint32_t(std::clamp(std::lround(v), 0l, 255l));
    };
    const uint32_t r = mix(src.r, (dest >> 16) & 255);
    const uint32_t g = mix(src.g, (dest >> 8) & 255);
    const uint32_t b = mix(src.b, dest & 255);
    const uint32_t a = uint32_t(std::clamp(std::lround(oa * 255), 0l, 255l));
    return a << 24 | r << 16 | g << 8 | b;
}

CSwfColorTable::CSwfColorTable(const SwfColorTransform& transform)
    : m_Identity(std::all_of(std::begin(transform.mul), std::end(transform.mul), [](double m) { return m == 1; }) &&
                 std::all_of(std::begin(transform.add), std::end(transform.add), [](double a) { return a == 0; }))
{
    if (m_Identity)
        return;
    for (int value = 0; value < 256; ++value)
    {
        const auto v = uint8_t(value);
        // Each channel has its own factor and offset, so one call with the same value in all four
        // yields one entry for each channel.
        const SwfRgba out = transform.Apply({v, v, v, v});
        m_Channels[0][value] = out.r;
        m_Channels[1][value] = out.g;
        m_Channels[2][value] = out.b;
        m_Channels[3][value] = out.a;
    }
}

} // namespace mw::platform::flash
