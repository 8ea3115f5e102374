#pragma once

// The mouse pointer's shape and visibility, and icons, Windows-shaped. The
// system cursors are SDL's; a display without cursors (headless) still
// hands out and tracks the handles. The program has no cursor or icon
// resources of its own.

#include "platform/win32/UserTypes.h"

#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#define IDC_HELP MAKEINTRESOURCEW(32651)

#define IDI_APPLICATION MAKEINTRESOURCEW(32512)

// With a null instance and one of the IDC_* ids: the shared system cursor
// (the same handle every time). Anything else names a cursor resource,
// which does not exist here: null, ERROR_RESOURCE_NAME_NOT_FOUND.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// Makes the cursor the pointer's shape and returns the previous one; null
// hides the pointer until a cursor is set again.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Adds 1 (show) or -1 to the display count and returns the new count; the
// pointer is visible while the count is 0 or more. The count starts at 0.
int ShowCursor(BOOL show);

// No icon resources exist, not even the system's: always null with
// ERROR_RESOURCE_NAME_NOT_FOUND. DestroyIcon fails for every handle.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
BOOL DestroyIcon(HICON icon);
