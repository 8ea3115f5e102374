/*
 * Implements a small set of Windows timing and message calls over POSIX clocks and SDL. Both tick
 * functions cut the same monotonic millisecond count to 32 bits.
 */
#include "platform/win32/Base.h"

#include <cstdio>
#include <ctime>

#include <SDL2/SDL.h>

namespace
{

uint64_t MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

} // namespace

DWORD GetTickCount()
{
    // Elapsed time should be taken by unsigned DWORD subtraction, which stays right across the
    // wrap: 5 - 0xFFFFFFFB gives 10.
    return static_cast<DWORD>(MonotonicMilliseconds());
}

DWORD timeGetTime()
{
    return static_cast<DWORD>(MonotonicMilliseconds());
}

UINT timeBeginPeriod(UINT)
{
    return 0;
}

UINT timeEndPeriod(UINT)
{
    return 0;
}

void Sleep(DWORD milliseconds)
{
    timespec span{};
    span.tv_sec = static_cast<time_t>(milliseconds / 1000u);
    span.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
    // A signal ends nanosleep early and leaves the remaining time in span, so the loop sleeps just
    // the rest.
    while (nanosleep(&span, &span) != 0)
    {
    }
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    // The whole icon field is compared because MB_ICONWARNING (0x30) also contains the bit of
    // MB_ICONERROR (0x10).
    if ((type & 0xF0u) == MB_ICONERROR)
        flags = SDL_MESSAGEBOX_ERROR;
    else if ((type & 0xF0u) == MB_ICONWARNING)
        flags = SDL_MESSAGEBOX_WARNING;
    // Headless (no display or the offscreen driver): the box has nobody to
    // show it to, so the report goes to standard error instead.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    bool headless = (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0))
                    || (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"));
    if (headless || SDL_ShowSimpleMessageBox(flags, caption ? caption : "", text ? text : "", nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}
