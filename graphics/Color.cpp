/*
 * Converts colours between packed 32-bit values, text and four signed components, and combines
 * them. Components may lie outside 0..255 between steps; ToArgb, Clamp and Modulate pull them
 * back, while ParseColor can hand out values beyond that range. ParseColor builds on ReadInteger,
 * which moves the caller's position forward so that several numbers can be read in a row.
 */
#include "graphics/Color.h"

#include <cstdint>

namespace mw::graphics
{
namespace
{

int16_t ClampComponent(int value)
{
    return int16_t(value < 0 ? 0 : (value > 255 ? 255 : value));
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // Larger than the bases used here, so a non-digit ends the number just like a digit too big
    // for the base.
    return 99;
}

// Reads an integer at pos as strtol would with the given base (0 = by prefix),
// saturating at +-limit. False, with pos unchanged, when there are no digits.
bool ReadInteger(std::string_view text, size_t& pos, int base, int64_t limit, int64_t& value)
{
    size_t i = pos;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (base == 0)
    {
        base = 10;
        if (i < text.size() && text[i] == '0')
        {
            base = 8;
            // The prefix counts only with a hex digit after it; "0x" alone reads as octal 0 and
            // stops at the x. In octal the leading 0 is not skipped, being a digit itself.
            if (i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') && DigitValue(text[i + 2]) < 16)
            {
                base = 16;
                i += 2;
            }
        }
    }
    const size_t start = i;
    int64_t magnitude = 0;
    while (i < text.size() && DigitValue(text[i]) < base)
    {
        magnitude = magnitude * base + DigitValue(text[i]);
        if (magnitude > limit)
            magnitude = limit + 1; // stays past the limit, no overflow
        ++i;
    }
    if (i == start)
        return false;
    if (magnitude > limit)
        magnitude = limit;
    value = negative ? -magnitude : magnitude;
    pos = i;
    return true;
}

} // namespace

void CColor::SetArgb(uint32_t argb)
{
    r = int16_t((argb >> 16) & 0xFF);
    g = int16_t((argb >> 8) & 0xFF);
    b = int16_t(argb & 0xFF);
    a = int16_t((argb >> 24) & 0xFF);
}

uint32_t CColor::ToArgb() const
{
    // Clamping has to come before the shifts: a negative red, green or blue would otherwise set
    // bits of its neighbours.
    return uint32_t(ClampComponent(a)) << 24 | uint32_t(ClampComponent(r)) << 16 | uint32_t(ClampComponent(g)) << 8 |
           uint32_t(ClampComponent(b));
}

void CColor::Clamp()
{
    r = ClampComponent(r);
    g = ClampComponent(g);
    b = ClampComponent(b);
    a = ClampComponent(a);
}

void CColor::Modulate(const CColor& o)
{
    // The product is cut to int, not int16_t, as it can exceed 16 bits before the clamp. 128 by
    // 128 gives 64.25, so 64.
    auto product = [](int16_t c, int16_t k) { return int(float(c) * float(k) / 255.0f); };
    r = ClampComponent(product(r, o.r));
    g = ClampComponent(product(g, o.g));
    b = ClampComponent(product(b, o.b));
    a = ClampComponent(product(a, o.a));
}

void FillColorsFromArgb(CColor* first, CColor* last, uint32_t argb)
{
    for (CColor* c = first; c && c < last; ++c)
        c->SetArgb(argb);
}

CColor ParseColor(std::string_view text)
{
    CColor color{0, 0, 0, 0};
    if (text.empty())
        return color;
    if (text[0] == '#')
    {
        color = kColorWhite;
        int16_t* order[4] = {&color.a, &color.r, &color.g, &color.b};
        size_t pos = 1;
        for (int16_t* component : order)
        {
            // Reading stops at the first piece without digits: "#128 255 0" sets alpha, red and
            // green and leaves blue at 255, and "#ff0000" stays white.
            int64_t value = 0;
            if (!ReadInteger(text, pos, 0, 32768, value))
                break;
            *component = int16_t(value > 32767 ? 32767 : value);
        }
        return color;
    }
    size_t pos = 0;
    int64_t value = 0;
    if (!ReadInteger(text, pos, 10, 4294967295LL, value))
        value = 0;
    // Without this floor the conversion below would wrap: -4294967295 would turn into 1 rather
    // than 0x80000000.
    if (value < INT32_MIN)
        value = INT32_MIN;
    color.SetArgb(uint32_t(value));
    return color;
}

bool GetBlendFactors(int mode, BlendFactor& source, BlendFactor& destination)
{
    switch (mode)
    {
    case BlendNone:
        source = BlendFactor::One;
        destination = BlendFactor::Zero;
        return true;
    case BlendNormal:
        source = BlendFactor::SrcAlpha;
        destination = BlendFactor::InvSrcAlpha;
        return true;
    case BlendAdditive:
        source = BlendFactor::SrcAlpha;
        destination = BlendFactor::One;
        return true;
    default:
        return false;
    }
}

} // namespace mw::graphics
