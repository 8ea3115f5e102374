/*
 * Answers key, capture and cursor calls from the state held in CMessageQueue, and passes capture,
 * pointer moves and confinement on to SDL. Screen coordinates are turned into window ones through
 * the client rectangles of the windows in CWindowTable.
 */
#include "platform/win32/Input.h"

#include "platform/sdl/SdlMessageQueue.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindows.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Messages.h"

using namespace mw::platform;

namespace
{

// Moves the down bit 0x80 to 0x8000 and keeps the toggle bit 0x01: a state of 0x81 gives 0x8001,
// negative as a SHORT. The mask limits the index to 0 to 255.
SHORT KeyState(int virtualKey)
{
    uint8_t state = CMessageQueue::Get().messageKeys[static_cast<size_t>(virtualKey & 0xFF)];
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

bool Contains(const RECT& rect, int x, int y)
{
    // The right and bottom edges are outside, so adjoining rectangles never share a point.
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// The window whose client area holds the screen point; else the focused
// window; else any window of the program (null without windows).
WindowRecord* WindowForPoint(int x, int y)
{
    CWindowTable& table = CWindowTable::Get();
    for (HWND window : table.Windows())
    {
        WindowRecord* record = table.Find(window);
        if ((record->style & WS_VISIBLE) && Contains(ClientScreenRect(*record), x, y))
            return record;
    }
    if (WindowRecord* focused = table.Find(CMessageQueue::Get().focus))
        return focused;
    std::vector<HWND> windows = table.Windows();
    return windows.empty() ? nullptr : table.Find(windows.front());
}

} // namespace

SHORT GetKeyState(int virtualKey)
{
    return KeyState(virtualKey);
}

SHORT GetAsyncKeyState(int virtualKey)
{
    return static_cast<SHORT>(KeyState(virtualKey) & 0x8000);
}

HWND SetCapture(HWND window)
{
    CMessageQueue& queue = CMessageQueue::Get();
    HWND previous = queue.capture;
    // An unknown window, null included, leaves the capture as it was.
    if (!CWindowTable::Get().Find(window))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return previous;
    }
    queue.capture = window;
    // Without support (headless) the capture still routes the messages.
    SDL_CaptureMouse(SDL_TRUE);
    // Sent after the new capture is stored, so the old owner's handler already sees the new one.
    // Capturing the same window again sends nothing.
    if (previous && previous != window)
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

BOOL ReleaseCapture()
{
    CMessageQueue& queue = CMessageQueue::Get();
    HWND previous = queue.capture;
    if (!previous)
        return TRUE;
    // Cleared before the message goes out, so a handler that calls ReleaseCapture again returns at
    // once instead of recursing.
    queue.capture = nullptr;
    SDL_CaptureMouse(SDL_FALSE);
    SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return CMessageQueue::Get().capture;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *point = CMessageQueue::Get().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // Stored first, so GetCursorPos reports the new position at once, even when SDL cannot move
    // the pointer.
    CMessageQueue::Get().cursor = POINT{x, y};
    if (!EnsureSdlVideo() || SDL_WarpMouseGlobal(x, y) == 0)
        return TRUE;
    // Displays without a global pointer (headless) move it within a window,
    // and the move is queued here.
    if (WindowRecord* record = WindowForPoint(x, y))
    {
        RECT client = ClientScreenRect(*record);
        SDL_WarpMouseInWindow(record->sdl, x - client.left, y - client.top);
        // WindowForPoint may have fallen back to a window that does not hold the point; the move
        // is then queued without a window.
        bool over = x >= client.left && x < client.right && y >= client.top && y < client.bottom;
        QueuePointerMove(POINT{x, y}, over ? record->hwnd : nullptr, GetTickCount());
    }
    return TRUE;
}

BOOL ClipCursor(LPCRECT rect)
{
    CWindowTable& table = CWindowTable::Get();
    // The centre of the rectangle picks the window: 0,0 to 640,480 looks at 320,240. A null
    // rectangle picks none, so the loop lifts the limit from every window.
    WindowRecord* confined = rect ? WindowForPoint((rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2)
                                  : nullptr;
    for (HWND window : table.Windows())
    {
        WindowRecord* record = table.Find(window);
        SDL_Rect area{};
        bool confine = false;
        if (record == confined)
        {
            RECT client = ClientScreenRect(*record);
            SDL_Rect wanted{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
            SDL_Rect inside{client.left, client.top, client.right - client.left, client.bottom - client.top};
            // Clips to the client area, then makes it window-relative: for a client area from
            // 100,50 to 900,650, a rectangle from 0,0 to 500,400 becomes 400 by 350 at 0,0.
            // Without overlap the window is left unconfined.
            confine = SDL_IntersectRect(&wanted, &inside, &area) == SDL_TRUE;
            area.x -= client.left;
            area.y -= client.top;
        }
        SDL_SetWindowMouseRect(record->sdl, confine ? &area : nullptr);
    }
    return TRUE;
}
