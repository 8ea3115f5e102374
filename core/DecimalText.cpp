/*
 * Reads a leading integer in 64 bits, then fits it into 32. Both public readers share that first
 * step and differ only in the range they clamp to.
 */
#include "core/DecimalText.h"

#include <limits>

namespace mw::core
{

namespace
{

bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The leading integer, saturated at +-2^40 (far beyond every 32-bit range, so
// the callers' own clamps decide).
int64_t ReadLeadingInteger(std::string_view text)
{
    constexpr int64_t kLimit = int64_t(1) << 40;
    size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        // Testing before the multiplication keeps the value below about 1.1e13, well within 64
        // bits. A run of twenty 9s stops growing at 9999999999999; the remaining digits are still
        // skipped.
        if (value < kLimit)
            value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

} // namespace

int32_t ReadLeadingInt32(std::string_view text)
{
    // "3000000000" gives 2147483647.
    const int64_t value = ReadLeadingInteger(text);
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

uint32_t ReadLeadingBits32(std::string_view text)
{
    const int64_t value = ReadLeadingInteger(text);
    if (value > int64_t(std::numeric_limits<uint32_t>::max()))
        return 0xFFFFFFFFu;
    if (value < int64_t(std::numeric_limits<int32_t>::min()))
        return 0x80000000u;
    // The conversion wraps modulo 2^32, so "-16777216" and "4278190080" both give 0xFF000000.
    return static_cast<uint32_t>(value);
}

} // namespace mw::core
