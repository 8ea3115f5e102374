#pragma once

#include <cstdint>

namespace mw::gui
{

// Float-to-integer conversions of the toolkit that never leave the integer
// range, whatever the data holds: NaN gives 0, values beyond the range stop
// at its ends.

// Toward zero.
int32_t TruncToInt32(double value);
// To the nearest integer, halves away from zero (0.5 -> 1, -0.5 -> -1).
int32_t RoundToInt32(double value);

} // namespace mw::gui
