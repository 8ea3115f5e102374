#pragma once

// The message queue and window procedures, Windows-shaped, fed by SDL's
// events.
//
// PeekMessageW first moves every pending SDL event into the queue as the
// messages Windows would post for it (see below), then hands out one message
// in Windows' order: posted messages, then input, then WM_QUIT once
// PostQuitMessage was called, then WM_PAINT for a window that needs
// painting. Each message carries its time stamp (MSG.time, GetTickCount
// milliseconds of the event) and the cursor's screen position.
//
// What SDL's events become:
// - focus gained / lost by the program: WM_ACTIVATEAPP TRUE / FALSE to every
//   window;
// - minimised / maximised / restored / resized: WM_SIZE with SIZE_MINIMIZED,
//   SIZE_MAXIMIZED, SIZE_RESTORED and the client size, once per change;
//   exposed, shown, restored and resized windows get a WM_PAINT;
// - close request: WM_CLOSE; SDL_QUIT (a termination signal): WM_CLOSE to
//   every window, or WM_QUIT when there is none;
// - a new desktop mode or work area: WM_DISPLAYCHANGE (bits per pixel, width
//   and height) and WM_SETTINGCHANGE (SPI_SETWORKAREA) to every window;
// - keys: WM_KEYDOWN / WM_KEYUP with Windows virtual-key codes (Input.h) and
//   key data in lParam (repeat count 1, scan code, extended-key bit, Alt
//   context bit, previous-state and transition bits); with Alt held and Ctrl
//   not, and for F10, WM_SYSKEYDOWN / WM_SYSKEYUP instead, so Ctrl+Alt+key
//   is a WM_KEYDOWN;
// - text: one WM_CHAR per UTF-16 unit (a character outside the basic plane
//   gives two, high surrogate first);
// - mouse: WM_MOUSEMOVE (one pending move at most: a newer move replaces an
//   unread one), WM_[LRM]BUTTONDOWN / UP, and WM_[LRM]BUTTONDBLCLK in place
//   of the second press of a double click for classes with CS_DBLCLKS (so a
//   double click reads down, up, double click, up); lParam holds the client
//   point as signed 16-bit halves, wParam the MK_* flags. WM_MOUSEWHEEL
//   carries the turn in multiples of WHEEL_DELTA in the high word of wParam
//   and the point in screen pixels. Mouse messages go to the window that has
//   the capture, if any. When a move or press is taken from the queue for a
//   window without capture, WM_SETCURSOR is sent to it first.
// Key and button state (GetKeyState, Input.h) is that of the last input
// message taken from the queue.

#include "platform/win32/UserTypes.h"

typedef struct tagMSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

#define WM_NULL 0x0000u
#define WM_CREATE 0x0001u
#define WM_DESTROY 0x0002u
#define WM_MOVE 0x0003u
#define WM_SIZE 0x0005u
#define WM_ACTIVATE 0x0006u
#define WM_SETFOCUS 0x0007u
#define WM_KILLFOCUS 0x0008u
#define WM_PAINT 0x000Fu
#define WM_CLOSE 0x0010u
#define WM_QUERYENDSESSION 0x0011u
#define WM_QUIT 0x0012u
#define WM_ERASEBKGND 0x0014u
#define WM_ENDSESSION 0x0016u
#define WM_SHOWWINDOW 0x0018u
#define WM_SETTINGCHANGE 0x001Au
#define WM_ACTIVATEAPP 0x001Cu
#define WM_SETCURSOR 0x0020u
#define WM_GETMINMAXINFO 0x0024u
#define WM_DISPLAYCHANGE 0x007Eu
#define WM_KEYDOWN 0x0100u
#define WM_KEYUP 0x0101u
#define WM_CHAR 0x0102u
#define WM_DEADCHAR 0x0103u
#define WM_SYSKEYDOWN 0x0104u
#define WM_SYSKEYUP 0x0105u
#define WM_SYSCHAR 0x0106u
#define WM_SYSCOMMAND 0x0112u
#define WM_MOUSEMOVE 0x0200u
#define WM_LBUTTONDOWN 0x0201u
#define WM_LBUTTONUP 0x0202u
#define WM_LBUTTONDBLCLK 0x0203u
#define WM_RBUTTONDOWN 0x0204u
#define WM_RBUTTONUP 0x0205u
#define WM_RBUTTONDBLCLK 0x0206u
#define WM_MBUTTONDOWN 0x0207u
#define WM_MBUTTONUP 0x0208u
#define WM_MBUTTONDBLCLK 0x0209u
#define WM_MOUSEWHEEL 0x020Au
#define WM_CAPTURECHANGED 0x0215u
#define WM_WTSSESSION_CHANGE 0x02B1u
#define WM_DWMNCRENDERINGCHANGED 0x031Fu
#define WM_DWMSENDICONICTHUMBNAIL 0x0323u
#define WM_USER 0x0400u
#define WM_APP 0x8000u

#define WM_KEYFIRST 0x0100u
#define WM_KEYLAST 0x0109u
#define WM_MOUSEFIRST 0x0200u
#define WM_MOUSELAST 0x020Eu

// WM_SIZE wParam.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_SYSCOMMAND wParam (the low four bits are the system's own).
#define SC_SIZE 0xF000u
#define SC_MOVE 0xF010u
#define SC_MINIMIZE 0xF020u
#define SC_MAXIMIZE 0xF030u
#define SC_CLOSE 0xF060u
#define SC_KEYMENU 0xF100u
#define SC_RESTORE 0xF120u
#define SC_SCREENSAVE 0xF140u
#define SC_MONITORPOWER 0xF170u

// Mouse message wParam flags.
#define MK_LBUTTON 0x0001u
#define MK_RBUTTON 0x0002u
#define MK_SHIFT 0x0004u
#define MK_CONTROL 0x0008u
#define MK_MBUTTON 0x0010u

#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(wp) (static_cast<SHORT>(HIWORD(wp)))
#define GET_KEYSTATE_WPARAM(wp) (LOWORD(wp))

// WM_SETCURSOR lParam low word: the pointer is over the client area.
#define HTCLIENT 1

// PeekMessageW flags.
#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

// A message to every top-level window. Registered messages (from
// RegisterWindowMessageW) broadcast with PostMessageW or SendMessageW also
// reach the windows of this user's other programs on this machine that
// registered the same name and hold a named mutex (Instance.h).
#define HWND_BROADCAST (reinterpret_cast<HWND>(static_cast<intptr_t>(0xFFFF)))

// One message for the window (null: any window, and messages posted to no
// window; (HWND)-1: only those) within [filterMin, filterMax] (0, 0: any);
// FALSE when there is none. Never waits.
BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Queues a message (for a null window: to the thread, returned with a null
// hwnd). Like every call of the window layer, for the main thread only.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure at once and returns its result; 0 for a
// window that does not exist.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_QUIT with the exit code in wParam comes once the queue holds no posted
// messages and no input, whatever the filter.
void PostQuitMessage(int exitCode);

// Queues the characters of a key press that SDL's text events do not carry:
// WM_CHAR for Backspace (8), Tab (9), Enter (13), Escape (27), Ctrl+letter
// (1 to 26) and Ctrl+Backspace (127); WM_SYSCHAR for Alt+letter, digit or
// space. Returns TRUE for key messages, FALSE for others.
BOOL TranslateMessage(const MSG* message);
// Calls the window procedure of the message's window (it may dispatch
// further messages from inside) and returns its result; 0 for messages to
// no window or to a destroyed one.
LRESULT DispatchMessageW(const MSG* message);

// The default behaviour, as far as it exists here:
// - WM_CLOSE destroys the window;
// - WM_SYSCOMMAND: SC_RESTORE, SC_MINIMIZE and SC_MAXIMIZE show the window
//   so, SC_CLOSE sends WM_CLOSE; SC_KEYMENU does nothing (there is no system
//   menu);
// - WM_SYSKEYDOWN with Alt+F4 sends WM_SYSCOMMAND SC_CLOSE; WM_SYSKEYUP of
//   Alt or F10 pressed alone sends WM_SYSCOMMAND SC_KEYMENU 0; WM_SYSCHAR
//   sends WM_SYSCOMMAND SC_KEYMENU with the character;
// - WM_PAINT validates the window; WM_SETCURSOR over the client area shows
//   the class cursor when the class has one (TRUE), else returns FALSE;
// - everything else returns 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A message id in 0xC000..0xFFFF, the same for the same name (compared
// without regard to case); 0 for an empty name or a full table.
UINT RegisterWindowMessageW(LPCWSTR name);
