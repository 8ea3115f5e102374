/*
 * Answers Windows display queries from SDL's display 0. EnumDisplaySettingsW reads a mode and
 * FillMode converts it; GetDeviceCaps uses the same path for size, depth and refresh rate, and
 * LogicalDpi for resolution. SystemParametersInfoW gives the work area or passes a wallpaper
 * request on. Device contexts serve as handles here: a shared one for the screen and one inside
 * each window's record.
 */
#include "platform/win32/Display.h"

#include <cmath>

#include <SDL2/SDL.h>

#include "platform/posix/Wallpaper.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindows.h"
#include "platform/win32/Handle.h"

namespace
{

// Windows' logical resolution comes in steps of 24 pixels per inch.
constexpr int kBaseDpi = 96;
constexpr int kDpiStep = 24;

void FillMode(const SDL_DisplayMode& mode, DEVMODEW& out)
{
    static const char16_t kName[] = u"\\\\.\\DISPLAY1";
    // The count includes the ending null, so the name is terminated without a separate step.
    for (size_t i = 0; i < sizeof(kName) / sizeof(kName[0]); ++i)
        out.dmDeviceName[i] = kName[i];
    out.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    // Counts the bytes a pixel occupies, so a format with 24 colour bits stored in 4 bytes reports
    // 32.
    out.dmBitsPerPel = static_cast<DWORD>(SDL_BYTESPERPIXEL(mode.format) * 8);
    out.dmPelsWidth = static_cast<DWORD>(mode.w);
    out.dmPelsHeight = static_cast<DWORD>(mode.h);
    out.dmDisplayFlags = 0;
    out.dmDisplayFrequency = static_cast<DWORD>(mode.refresh_rate);
}

int LogicalDpi(bool vertical)
{
    float diagonal = 0, horizontal = 0, verticalDpi = 0;
    if (!mw::platform::EnsureSdlVideo() || SDL_GetDisplayDPI(0, &diagonal, &horizontal, &verticalDpi) != 0)
        return kBaseDpi;
    float reported = vertical ? verticalDpi : horizontal;
    // Written as a negation so that NaN is rejected along with zero and negative values.
    if (!(reported > 0))
        return kBaseDpi;
    // Rounds to the nearest step, with 96 as the floor: 109 / 24 is about 4.5, giving 5 steps or
    // 120, while 70 gives 72 and is raised to 96.
    int steps = static_cast<int>(std::lround(reported / kDpiStep));
    return steps * kDpiStep < kBaseDpi ? kBaseDpi : steps * kDpiStep;
}

HDC ScreenDc()
{
    // One static object, so each call returns the same handle and there is nothing to free on
    // release.
    static HDC__ s_Screen;
    return &s_Screen;
}

} // namespace

BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNum, LPDEVMODEW devMode)
{
    if (deviceName != nullptr || devMode == nullptr || !mw::platform::EnsureSdlVideo())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SDL_DisplayMode mode{};
    bool found = false;
    if (modeNum == ENUM_CURRENT_SETTINGS || modeNum == ENUM_REGISTRY_SETTINGS)
        found = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    else if (modeNum < static_cast<DWORD>(SDL_GetNumDisplayModes(0)))
        found = SDL_GetDisplayMode(0, static_cast<int>(modeNum), &mode) == 0;
    if (!found)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FillMode(mode, *devMode);
    return TRUE;
}

BOOL SystemParametersInfoW(UINT action, UINT, void* pvParam, UINT)
{
    // Handled before the null check below, so a null path also reaches SetDesktopWallpaper, whose
    // result is returned unchanged.
    if (action == SPI_SETDESKWALLPAPER)
        return mw::platform::SetDesktopWallpaper(static_cast<const WCHAR*>(pvParam));
    if (action != SPI_GETWORKAREA || pvParam == nullptr || !mw::platform::EnsureSdlVideo())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SDL_Rect work{};
    // Falls back to the full display bounds when the usable area is unknown. RECT wants edges
    // rather than sizes: a 1920 by 1050 area at (0, 30) becomes 0, 30, 1920, 1080.
    if (SDL_GetDisplayUsableBounds(0, &work) != 0 && SDL_GetDisplayBounds(0, &work) != 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<RECT*>(pvParam) = RECT{work.x, work.y, work.x + work.w, work.y + work.h};
    return TRUE;
}

HDC GetDC(HWND window)
{
    if (window == nullptr)
        return ScreenDc();
    mw::platform::WindowRecord* record = mw::platform::CWindowTable::Get().Find(window);
    if (!record)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Points into the window's record, so it is valid no longer than that record.
    return &record->dc;
}

int ReleaseDC(HWND, HDC dc)
{
    // Nothing is released, since both kinds of context belong to longer-lived objects.
    return dc ? 1 : 0;
}

int GetDeviceCaps(HDC dc, int index)
{
    // Beyond this check the context is not looked at, so a window's context reports the same
    // display values as the screen's.
    if (dc == nullptr)
        return 0;
    DEVMODEW mode{};
    switch (index)
    {
    case LOGPIXELSX:
        return LogicalDpi(false);
    case LOGPIXELSY:
        return LogicalDpi(true);
    case PLANES:
        return 1;
    case HORZRES:
    case VERTRES:
    case BITSPIXEL:
    case VREFRESH:
        // On failure the result is 0 and the last error is the one EnumDisplaySettingsW set.
        if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode))
            return 0;
        if (index == HORZRES)
            return static_cast<int>(mode.dmPelsWidth);
        if (index == VERTRES)
            return static_cast<int>(mode.dmPelsHeight);
        if (index == BITSPIXEL)
            return static_cast<int>(mode.dmBitsPerPel);
        return static_cast<int>(mode.dmDisplayFrequency);
    default:
        return 0;
    }
}
