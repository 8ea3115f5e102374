#pragma once

// Window classes and top-level windows, Windows-shaped, each window an SDL
// window (created with OpenGL support, so the device layer can draw into it).
//
// Sizes and positions given to CreateWindowExW and SetWindowPos are the
// outer window's, as on Windows; the SDL window is the client area, and the
// frame between the two is the one the window manager reports for decorated
// windows (none for popups, and none where nothing is reported, as on a
// headless display). A popup without caption that covers a whole display
// becomes a desktop-sized full-screen window.
//
// Calls that change a window's state deliver the messages Windows would send
// for them straight to the window procedure, before they return: WM_SIZE
// from SetWindowPos and ShowWindow, WM_GETMINMAXINFO when maximising,
// WM_DESTROY from DestroyWindow, WM_ERASEBKGND from BeginPaint. Changes that
// come from outside (the user, the window manager) arrive through the
// message queue (Messages.h).

#include "platform/win32/UserTypes.h"

typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Class styles (only CS_DBLCLKS changes behaviour here: double clicks).
#define CS_VREDRAW 0x0001u
#define CS_HREDRAW 0x0002u
#define CS_DBLCLKS 0x0008u
#define CS_OWNDC 0x0020u

typedef struct tagWNDCLASSEXW
{
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXW;

// Window styles.
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_APPWINDOW 0x00040000u

#define CW_USEDEFAULT (static_cast<int>(0x80000000u))

#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

// SetWindowPos: the z-order argument and the flags.
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))
#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOREDRAW 0x0008u
#define SWP_NOACTIVATE 0x0010u
#define SWP_FRAMECHANGED 0x0020u
#define SWP_SHOWWINDOW 0x0040u
#define SWP_HIDEWINDOW 0x0080u
#define SWP_NOOWNERZORDER 0x0200u

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11

typedef struct tagMINMAXINFO
{
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO;

typedef struct tagPAINTSTRUCT
{
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT;

// Class names compare without regard to case. Fails (0) for a name
// already registered (ERROR_CLASS_ALREADY_EXISTS), or without a name or a
// procedure (ERROR_INVALID_PARAMETER).
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// Fails while windows of the class exist (ERROR_CLASS_HAS_WINDOWS).
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);

// Top-level windows only (no parent, no menu). The name or atom of a
// registered class; the title in UTF-16. Null on failure with the last error
// set. Hidden until shown unless the style has WS_VISIBLE.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Sends WM_DESTROY, drops the window's queued messages and closes the SDL
// window. A second call for the same handle fails with
// ERROR_INVALID_WINDOW_HANDLE and does nothing else.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// GWL_STYLE or GWL_EXSTYLE. SetWindowLongW returns the previous value; on
// failure it returns 0 and sets the last error, and it leaves the last error
// untouched on success (clear it first to tell a previous value of 0 from a
// failure). A new style takes effect at once: caption, resizable frame, and
// WS_EX_TOPMOST.
LONG GetWindowLongW(HWND window, int index);
LONG SetWindowLongW(HWND window, int index, LONG value);

// HWND_TOPMOST and HWND_NOTOPMOST set and clear "always on top"; other
// z-order arguments change nothing. Without SWP_NOACTIVATE a visible window
// is raised. A new size is reported with WM_SIZE before the call returns.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL SetWindowTextW(HWND window, LPCWSTR text);
// Returns whether the window was visible before. Minimising, maximising and
// restoring send WM_SIZE; maximising asks WM_GETMINMAXINFO for the size and
// position (by default the work area).
BOOL ShowWindow(HWND window, int command);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL IsWindowVisible(HWND window);

// (0, 0, width, height) of the client area; empty while minimised.
BOOL GetClientRect(HWND window, LPRECT rect);
// The outer window in screen pixels.
BOOL GetWindowRect(HWND window, LPRECT rect);
// Grows a client rectangle into the outer rectangle of a window of that style.
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL ClientToScreen(HWND window, LPPOINT point);

// The window that has the keyboard focus among this program's windows, or null.
HWND GetForegroundWindow();
// Raise the window above the others and ask for the focus.
BOOL SetForegroundWindow(HWND window);
BOOL BringWindowToTop(HWND window);
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);
// Input queues are never joined here: always succeeds and does nothing.
BOOL AttachThreadInput(DWORD attachThread, DWORD toThread, BOOL attach);

// Painting. WM_PAINT is queued for a window whose client area was exposed,
// shown, restored, resized or invalidated; BeginPaint validates it (sending
// WM_ERASEBKGND first when erasing was asked for) and EndPaint closes it.
BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
BOOL ValidateRect(HWND window, LPCRECT rect);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
