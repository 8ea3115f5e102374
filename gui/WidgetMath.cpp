/*
 * Converts floating-point values to integers within range, compares event names and tests points
 * against transformed corners; rounding goes through truncation and so shares its handling of NaN
 * and the limits.
 */
#include "gui/WidgetMath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>

#include "core/OrientedRect.h"
#include "gui/BaseWidget.h"

namespace mw::gui
{

int32_t TruncToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits are tested before the cast, because converting an out-of-range double is
    // undefined behaviour.
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

int32_t RoundToInt32(double value)
{
    // 2.4 becomes 2.9 and gives 2; -2.5 becomes -3.0 and gives -3.
    return TruncToInt32(value < 0.0 ? value - 0.5 : value + 0.5);
}

bool IsGuiEvent(std::string_view name, std::string_view expected)
{
    return std::equal(name.begin(), name.end(), expected.begin(), expected.end(), [](char a, char b) {
        // tolower is undefined for negative values other than EOF, hence the unsigned char casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool QuadContainsPoint(const CBaseWidget& widget, CPoint point)
{
    const std::array<core::CPointF, 4> corners = widget.GetCorners();
    core::COrientedRect quad;
    std::copy(corners.begin(), corners.end(), quad.m_Corners);
    return quad.Contains(core::CPointF{float(point.x), float(point.y)});
}

} // namespace mw::gui
