#include "gui/WidgetMath.h"

#include <cmath>
#include <limits>

namespace mw::gui
{

int32_t TruncToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

int32_t RoundToInt32(double value)
{
    return TruncToInt32(value < 0.0 ? value - 0.5 : value + 0.5);
}

} // namespace mw::gui
