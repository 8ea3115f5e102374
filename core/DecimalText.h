#pragma once

#include <cstdint>
#include <string_view>

namespace mw::core
{

// Readers of the leading decimal integer of a text, as data files write
// numbers: ASCII white space skipped, an optional "+" or "-", then digits up
// to the first other character; 0 when there are no digits. Nothing past the
// text is read, and long digit runs saturate instead of overflowing.

// Saturates at the 32-bit signed range.
int32_t ReadLeadingInt32(std::string_view text);

// The integer as a 32-bit bit pattern: 0..4294967295 as they are, negatives
// down to -2147483648 as two's complement; values beyond saturate to
// 0xFFFFFFFF (too large) or 0x80000000 (too small). Colours written either
// signed or unsigned read the same.
uint32_t ReadLeadingBits32(std::string_view text);

} // namespace mw::core
