#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/FixedString.h"
#include "graphics/Color.h"

namespace mw::misc::anim
{

// How the clip and particle description compilers read attribute values.

// The value cut to fewer than limit bytes (never inside a UTF-8 sequence);
// a cut is logged on the channel at level 2 with the attribute's name.
std::string_view BoundAttributeValue(std::string_view name, std::string_view value, size_t limit,
                                     const char* channel);

// The leading decimal number of the text (white space skipped, optional
// sign, digits, fraction, exponent); 0 when there is none or it is not a
// finite single-precision number.
float ReadNumber(std::string_view text);
// Up to count numbers separated by white space, as "%f %f ..." reads them:
// reading stops at the first text that is no number, and the values not
// read keep what out held. Returns how many were read.
int ReadNumbers(std::string_view text, float* out, int count);
// The leading decimal integer, saturated at the 32-bit signed range; 0 when none.
int32_t ReadInteger(std::string_view text);
// True only for exactly "true".
bool ReadFlag(std::string_view text);
// A decimal integer taken as 0xAARRGGBB; the unsigned form reads the same.
graphics::CColor ReadArgbColor(std::string_view text);
// Assigns a narrow name to a fixed string (cut to its capacity with a
// logged warning) and stores its true hash.
void AssignName(core::CFixedString& name, std::string_view text);
// Makes the bytes an empty narrow fixed string of the capacity with its true
// hash: the form every name not given takes in an image.
void InitImageName(void* bytes, uint16_t capacity = 88);

} // namespace mw::misc::anim
