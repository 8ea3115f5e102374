#include "platform/sdl/SdlVideo.h"

namespace mw::platform
{

bool EnsureSdlVideo()
{
    static const bool s_Started = [] {
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }();
    return s_Started;
}

DWORD TickCountFromSdl(Uint32 sdlTicks)
{
    Uint32 age = SDL_GetTicks() - sdlTicks;
    // Events stamped after this call (another thread) count as new.
    if (age > 0x7FFFFFFFu)
        age = 0;
    return GetTickCount() - age;
}

} // namespace mw::platform
