/*
 * Compares the Win32-style display, device context and execution state calls with what SDL reports
 * for display 0, so the expected values follow the machine the tests run on. Other checks pin down
 * the calls that must fail here, such as loading a DLL or creating a bitmap, together with the
 * results callers see.
 */
#include "platform/win32/Display.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Module.h"
#include "platform/win32/Session.h"
#include "tests/platform/WindowFixture.h"

namespace mw::test
{
namespace
{

using Display = CWindowFixture;

TEST_F(Display, CurrentModeWorkAreaAndModeList)
{
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_EQ(mode.dmPelsWidth, static_cast<DWORD>(desktop.w));
    EXPECT_EQ(mode.dmPelsHeight, static_cast<DWORD>(desktop.h));
    // A desktop of 24-bit colour in 4-byte pixels counts as 32 bits, as on Windows.
    EXPECT_EQ(mode.dmBitsPerPel, static_cast<DWORD>(SDL_BYTESPERPIXEL(desktop.format) * 8));
    EXPECT_EQ(mode.dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL),
              DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL);

    // Mode numbers start at 0 and have no gaps, so the first refused number equals the count of
    // modes.
    DWORD count = 0;
    while (EnumDisplaySettingsW(nullptr, count, &mode))
        ++count;
    EXPECT_EQ(count, static_cast<DWORD>(SDL_GetNumDisplayModes(0)));
    EXPECT_GE(count, 1u);
    EXPECT_FALSE(EnumDisplaySettingsW(u"\\\\.\\DISPLAY9", ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_FALSE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, nullptr));

    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.left, usable.x);
    EXPECT_EQ(work.top, usable.y);
    // RECT holds edges where SDL_Rect holds a size: x = 100 with w = 1800 gives right = 1900.
    EXPECT_EQ(work.right, usable.x + usable.w);
    EXPECT_EQ(work.bottom, usable.y + usable.h);
    EXPECT_FALSE(SystemParametersInfoW(0x1234, 0, &work, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Display, LogicalResolutionIsInWindowsSteps)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    float diagonal = 0, horizontal = 0, vertical = 0;
    // 96 is both the value used when SDL knows no resolution and the lower limit.
    int expected = 96;
    // Rounds to the nearest multiple of 24, a quarter of 96. For example, 109 / 24 is 4.54, rounds
    // to 5 and gives 120; 82 rounds to 72 and is raised to 96.
    if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) == 0 && horizontal > 0)
        expected = std::max(96, static_cast<int>(std::lround(horizontal / 24)) * 24);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    EXPECT_EQ(dpi, expected);
    EXPECT_EQ(dpi % 24, 0);
    EXPECT_GE(GetDeviceCaps(screen, LOGPIXELSY), 96);
    DEVMODEW mode{};
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), static_cast<int>(mode.dmPelsWidth));
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), static_cast<int>(mode.dmBitsPerPel));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    // A null device context yields 0 and not the 96 fallback, so callers that divide by the result
    // need a valid one.
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
}

TEST_F(Display, NoModulesNoThumbnailsAndTheScreenSaverFollowsTheExecutionState)
{
    // A null name stands for the program itself, the one module that is found here.
    EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandleW(u"user32.dll"), nullptr);
    EXPECT_EQ(LoadLibraryW(u"dwmapi.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibraryA("User32.dll"), nullptr);
    EXPECT_EQ(GetProcAddress(GetModuleHandleW(nullptr), "SetProcessDPIAware"), nullptr);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    // Starts as a non-null value so that the check below proves the failing call cleared it.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(FindResourceW(GetModuleHandleW(nullptr), u"IDI_MAIN_ICON", RT_GROUP_ICON), nullptr);

    HWND window = Create();
    EXPECT_TRUE(WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION));
    EXPECT_TRUE(WTSUnRegisterSessionNotification(window));

    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // The call returns the state that was in force before it, so this line confirms the previous
    // request while ending it.
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    // Without ES_CONTINUOUS nothing lasting changes.
    EXPECT_EQ(SetThreadExecutionState(ES_DISPLAY_REQUIRED), ES_CONTINUOUS);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

} // namespace
} // namespace mw::test
