#pragma once

#include <cstdint>
#include <string_view>

namespace mw::graphics
{

// The colour of every tint, text colour and colour attribute: four signed
// 16-bit components, nominally 0..255, in the order red, green, blue, alpha.
// A plain 8-byte value with no constructor of its own (ranges of colours are
// stored contiguously and copied as bytes); white is the neutral tint.
struct CColor
{
    int16_t r;
    int16_t g;
    int16_t b;
    int16_t a;

    // red = bits 16..23, green = 8..15, blue = 0..7, alpha = 24..31.
    void SetArgb(uint32_t argb);
    // The device form 0xAARRGGBB; components outside 0..255 are clamped first.
    uint32_t ToArgb() const;
    // Every component into 0..255.
    void Clamp();
    // Each component becomes trunc(c * other.c / 255) in single precision, then Clamp.
    void Modulate(const CColor& other);

    friend bool operator==(const CColor&, const CColor&) = default;
};

static_assert(sizeof(CColor) == 8);

inline constexpr CColor kColorWhite{255, 255, 255, 255};

// SetArgb on every colour of [first, last).
void FillColorsFromArgb(CColor* first, CColor* last, uint32_t argb);

// Reads a colour attribute:
// - empty: (0, 0, 0, 0);
// - "#" then up to four integers (as "%hi": sign, decimal, 0x hex or 0 octal)
//   for alpha, red, green and blue, starting from white; components not given
//   keep 255, and values are not clamped (they saturate to 16 bits);
// - anything else: the leading decimal integer (white space skipped, optional
//   sign, 0 without digits) taken as the bits 0xAARRGGBB. Values up to
//   4294967295 keep their bit pattern, negatives are two's complement; beyond
//   that range they saturate (to 0xFFFFFFFF and 0x80000000).
CColor ParseColor(std::string_view text);

// Blend modes as the renderer keeps them on its stack.
enum BlendMode : int
{
    BlendNone = 1,     // source one, destination zero
    BlendNormal = 2,   // source alpha, inverse source alpha; the default
    BlendAdditive = 3, // source alpha, one
};

enum class BlendFactor
{
    Zero,
    One,
    SrcAlpha,
    InvSrcAlpha,
};

// The source and destination factors of a blend mode; false for any other
// value, which leaves the device's factors as they were.
bool GetBlendFactors(int mode, BlendFactor& source, BlendFactor& destination);

} // namespace mw::graphics
