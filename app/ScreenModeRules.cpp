/*
 * Two calculations behind a change of screen mode: one picks a full-screen mode from a list, the
 * other bounds a window's client size by the work area. Neither keeps state or touches a window,
 * so the results follow from the arguments and the margin constant alone.
 */
#include "app/ScreenModeRules.h"

#include <algorithm>

#include "app/Application.h"

namespace mw::core
{

CScreenMode ChooseFullScreenMode(const std::vector<graphics::DisplayMode>& modes, const CScreenMode& wanted)
{
    // No list to choose from: the request is the best there is.
    if (modes.empty())
        return wanted;
    const graphics::DisplayMode* otherColor = nullptr;
    for (const graphics::DisplayMode& mode : modes)
    {
        const auto w = static_cast<int>(mode.Width);
        const auto h = static_cast<int>(mode.Height);
        const bool sameSize = (w == wanted.width && h == wanted.height) || (w == wanted.height && h == wanted.width);
        if (!sameSize)
            continue;
        // A mode matched with its sides swapped still gives the wanted orientation: 1920 x 1080
        // against a listed 1080 x 1920 returns 1920 x 1080.
        if ((mode.Is32BitDisplay != 0) == wanted.is32BitColor)
            return CScreenMode{wanted.width, wanted.height, wanted.is32BitColor};
        if (!otherColor)
            otherColor = &mode;
    }
    if (otherColor)
        return CScreenMode{wanted.width, wanted.height, !wanted.is32BitColor};
    const graphics::DisplayMode& last = modes.back();
    return CScreenMode{static_cast<int>(last.Width), static_cast<int>(last.Height), last.Is32BitDisplay != 0};
}

void FitClientSize(const CWindowFit& fit, int& width, int& height)
{
    int clientWidth = static_cast<int>(fit.clientWidth * fit.scaleX);
    int clientHeight = static_cast<int>(fit.clientHeight * fit.scaleY);
    const int outerWidth = static_cast<int>(fit.outerWidth * fit.scaleX);
    const int outerHeight = static_cast<int>(fit.outerHeight * fit.scaleY);
    if (outerWidth > fit.workWidth || outerHeight > fit.workHeight)
    {
        const double margin = CApplication::kWorkAreaMargin;
        // Work area less the frame and the margin: a client width of 1000 in an outer width of
        // 1016, with 800 to fit into, leaves 784 before the margin goes off.
        clientWidth = static_cast<int>(clientWidth - outerWidth + fit.workWidth - margin * fit.scaleX);
        clientHeight = static_cast<int>(clientHeight - outerHeight + fit.workHeight - margin * fit.scaleY);
        // The ratio below divides by the height, so both sides are at least 1 first.
        clientWidth = std::max(clientWidth, 1);
        clientHeight = std::max(clientHeight, 1);
        if (fit.sourceWidth > 0 && fit.sourceHeight > 0)
        {
            const double aspect = static_cast<double>(fit.sourceWidth) / fit.sourceHeight;
            // The side that is too long gives way: 784 x 500 with a 4:3 source is too wide and
            // becomes 666 x 500.
            if (static_cast<double>(clientWidth) / clientHeight > aspect)
                clientWidth = std::max(static_cast<int>(clientHeight * aspect), 1);
            else
                clientHeight = std::max(static_cast<int>(clientWidth / aspect), 1);
        }
    }
    width = std::max(clientWidth, 1);
    height = std::max(clientHeight, 1);
}

} // namespace mw::core
