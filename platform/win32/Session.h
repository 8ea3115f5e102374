#pragma once

// The user session and power requests, Windows-shaped. A window registered
// for session notifications is posted WM_WTSSESSION_CHANGE (Messages.h) with
// WTS_SESSION_LOCK when the screen of this user's session locks and
// WTS_SESSION_UNLOCK when it unlocks, as the desktop reports them on D-Bus
// (posix/SessionLockWatch.h); without a bus nothing is ever posted.
// Registering fails only for an unknown window, unregistering for a window
// that is not registered; destroying a window unregisters it.

#include "platform/win32/UserTypes.h"

#define NOTIFY_FOR_THIS_SESSION 0u
#define NOTIFY_FOR_ALL_SESSIONS 1u
// WM_WTSSESSION_CHANGE wParam.
#define WTS_SESSION_LOCK 0x7u
#define WTS_SESSION_UNLOCK 0x8u

BOOL WTSRegisterSessionNotification(HWND window, DWORD flags);
BOOL WTSUnRegisterSessionNotification(HWND window);

typedef DWORD EXECUTION_STATE;
#define ES_SYSTEM_REQUIRED 0x00000001u
#define ES_DISPLAY_REQUIRED 0x00000002u
#define ES_CONTINUOUS 0x80000000u

// ES_CONTINUOUS | ES_DISPLAY_REQUIRED keeps the display on (the screen saver
// off) until a call without ES_DISPLAY_REQUIRED; a call without
// ES_CONTINUOUS only resets the idle timer. Returns the previous continuous
// state.
EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE flags);
