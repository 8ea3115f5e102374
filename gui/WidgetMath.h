#pragma once

#include <cstdint>
#include <string_view>

#include "gui/WidgetTypes.h"

namespace mw::gui
{

class CBaseWidget;

// Float-to-integer conversions of the toolkit that never leave the integer
// range, whatever the data holds: NaN gives 0, values beyond the range stop
// at its ends.

// Toward zero.
int32_t TruncToInt32(double value);
// To the nearest integer, halves away from zero (0.5 -> 1, -0.5 -> -1).
int32_t RoundToInt32(double value);

// GUI event names compare without regard to case.
bool IsGuiEvent(std::string_view name, std::string_view expected);
// Strictly inside the widget's rectangle after its transform, in its
// parent's space; a point on an edge is outside.
bool QuadContainsPoint(const CBaseWidget& widget, CPoint point);

} // namespace mw::gui
