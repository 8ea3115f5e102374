/*
 * Forwards session-lock registration to the lock watcher and maps execution-state requests onto
 * SDL's screen saver switch.
 */
#include "platform/win32/Session.h"

#include <SDL2/SDL.h>

#include "platform/posix/SessionLockWatch.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/win32/Handle.h"

namespace
{

EXECUTION_STATE s_Continuous = ES_CONTINUOUS;

} // namespace

BOOL WTSRegisterSessionNotification(HWND window, DWORD)
{
    if (mw::platform::WatchSessionLock(window))
        return TRUE;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

BOOL WTSUnRegisterSessionNotification(HWND window)
{
    if (mw::platform::UnwatchSessionLock(window))
        return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE flags)
{
    EXECUTION_STATE previous = s_Continuous;
    // Without ES_CONTINUOUS nothing changes; the call just reports the stored state.
    if (!(flags & ES_CONTINUOUS))
        return previous;
    // Checked before storing, so a failure returns 0 and keeps the earlier state.
    if (!mw::platform::EnsureSdlVideo())
        return 0;
    s_Continuous = flags;
    if (flags & ES_DISPLAY_REQUIRED)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    return previous;
}
