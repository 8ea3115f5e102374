#include "platform/win32/Session.h"

#include <SDL2/SDL.h>

#include "platform/sdl/SdlVideo.h"

namespace
{

EXECUTION_STATE s_Continuous = ES_CONTINUOUS;

} // namespace

BOOL WTSRegisterSessionNotification(HWND, DWORD)
{
    return TRUE;
}

BOOL WTSUnRegisterSessionNotification(HWND)
{
    return TRUE;
}

EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE flags)
{
    EXECUTION_STATE previous = s_Continuous;
    if (!(flags & ES_CONTINUOUS))
        return previous;
    if (!mw::platform::EnsureSdlVideo())
        return 0;
    s_Continuous = flags;
    if (flags & ES_DISPLAY_REQUIRED)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    return previous;
}
