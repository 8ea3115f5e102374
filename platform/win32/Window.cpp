/*
 * Implements top-level windows with the Windows calls over SDL windows. Each call finds the
 * WindowRecord of its handle in CWindowTable, changes the SDL window and keeps the record's style
 * and show state in step. Rectangles cross between outer (with frame) and client form on the way,
 * since callers mostly give outer ones and SDL places the client area. Sending a message runs the
 * window procedure, which may destroy the window, so a record must be looked up again after a send
 * before it is used.
 */
#include "platform/win32/Window.h"

#include <algorithm>

#include <unistd.h>

#include "platform/posix/PathNames.h"
#include "platform/posix/SessionLockWatch.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlMessageQueue.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindows.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Messages.h"

using namespace mw::platform;

namespace
{

// Class names are at most this long on Windows.
constexpr size_t kMaxClassName = 256;
// The client size of a window created with CW_USEDEFAULT.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// The lookup for calls that must report a bad handle. Code that only asks, or that looks again
// after a message, uses Find directly and so leaves the last error alone.
WindowRecord* LiveWindow(HWND window)
{
    WindowRecord* record = CWindowTable::Get().Find(window);
    if (!record)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return record;
}

// WS_CAPTION is a combination of two bits on Windows, so both have to be present; a plain non-zero
// test would take a window with only a border for one with a caption.
bool HasCaption(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}

// Right and bottom lie just outside the rectangle: left 10 and right 650 make a width of 640.
int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// A popup without caption that covers the display it is on is a full-screen
// window; the window manager then keeps panels and docks off it.
bool CoversDisplay(const WindowRecord& record, const RECT& client)
{
    if (HasCaption(record.style) || !(record.style & WS_POPUP))
        return false;
    // SDL gives a negative index when it cannot tell the display; the window then counts as an
    // ordinary one.
    int display = SDL_GetWindowDisplayIndex(record.sdl);
    SDL_Rect bounds{};
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0)
        return false;
    return client.left == bounds.x && client.top == bounds.y && Width(client) == bounds.w &&
           Height(client) == bounds.h;
}

bool IsFullScreen(const WindowRecord& record)
{
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test also recognises the desktop
    // full-screen mode that this code enters.
    return (SDL_GetWindowFlags(record.sdl) & SDL_WINDOW_FULLSCREEN) != 0;
}

// SDL does not change the border of a full-screen window, so callers leave full screen first and
// apply the frame afterwards.
void ApplyFrame(const WindowRecord& record)
{
    SDL_SetWindowBordered(record.sdl, HasCaption(record.style) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(record.sdl, (record.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
}

// Moves and sizes the client area, entering or leaving full screen as the
// style and the new rectangle ask.
void PlaceClient(WindowRecord& record, const RECT& client)
{
    // Full screen is left before the move and entered after it, so that position and size are set
    // on an ordinary window. The frame is applied again on leaving because the style may have
    // changed in the meantime.
    bool full = CoversDisplay(record, client);
    if (IsFullScreen(record) && !full)
    {
        SDL_SetWindowFullscreen(record.sdl, 0);
        ApplyFrame(record);
    }
    SDL_SetWindowPosition(record.sdl, client.left, client.top);
    // SDL refuses sizes below 1, which a small outer rectangle can produce once the frame is taken
    // off.
    SDL_SetWindowSize(record.sdl, std::max(1, Width(client)), std::max(1, Height(client)));
    if (full && !IsFullScreen(record))
        SDL_SetWindowFullscreen(record.sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The client rectangle for an outer rectangle of the window's style.
RECT ClientFromOuter(DWORD style, int x, int y, int width, int height)
{
    // With insets of 1 left, 30 top, 1 right and 1 bottom, an outer window at 100,50 of 802 by 631
    // has the client rectangle 101,80 to 901,680, which is 800 by 600.
    RECT insets = DecorationInsets(style);
    return RECT{x + insets.left, y + insets.top, x + width - insets.right, y + height - insets.bottom};
}

// The inverse of ClientFromOuter, provided both get the same style: 101,80 to 901,680 becomes
// 100,50 to 902,681 again with the insets of that example.
RECT OuterFromClient(DWORD style, const RECT& client)
{
    RECT insets = DecorationInsets(style);
    return RECT{client.left - insets.left, client.top - insets.top, client.right + insets.right,
                client.bottom + insets.bottom};
}

// Adds (sign 1) or takes off (sign -1) the client area's screen position.
BOOL MoveByClientOrigin(HWND window, LPPOINT point, int sign)
{
    // For a client area at 101,80, the screen point 111,100 becomes 10,20 with sign -1, and sign 1
    // leads back. A null point fails without setting an error code.
    WindowRecord* record = LiveWindow(window);
    if (!record || !point)
        return FALSE;
    RECT client = ClientScreenRect(*record);
    point->x += sign * client.left;
    point->y += sign * client.top;
    return TRUE;
}

void ShowIfHidden(WindowRecord& record)
{
    // The style bit decides, not SDL, so showing a visible window again causes no second repaint.
    if (record.style & WS_VISIBLE)
        return;
    SDL_ShowWindow(record.sdl);
    record.style |= WS_VISIBLE;
    Invalidate(record, true);
}

void ReportPlacedSize(HWND window)
{
    WindowRecord* record = CWindowTable::Get().Find(window);
    if (!record)
        return;
    int width = 0, height = 0;
    // Asks SDL for the size instead of using the requested one, which may have been raised to 1 or
    // altered by the window manager.
    SDL_GetWindowSize(record->sdl, &width, &height);
    ReportClientSize(window, width, height, EDelivery::Send);
}

void Maximize(HWND window)
{
    WindowRecord* record = CWindowTable::Get().Find(window);
    // Maximizing twice must not get further than this: the second pass would store the maximized
    // rectangle as normalRect and Restore would have nothing to go back to.
    if (!record || record->state == EShowState::Maximized)
        return;
    // From the minimized state the window is only brought back, and normalRect keeps the value it
    // had, since a minimized window's rectangle is not one to restore.
    if (record->state == EShowState::Minimized)
        SDL_RestoreWindow(record->sdl);
    else
        record->normalRect = ClientScreenRect(*record);

    // By default the window fills the work area of its display.
    SDL_Rect work{};
    int display = std::max(0, SDL_GetWindowDisplayIndex(record->sdl));
    // Without a known work area the whole display is used, panels included.
    if (SDL_GetDisplayUsableBounds(display, &work) != 0)
        SDL_GetDisplayBounds(display, &work);
    MINMAXINFO limits{};
    limits.ptMaxSize = POINT{work.w, work.h};
    limits.ptMaxPosition = POINT{work.x, work.y};
    limits.ptMinTrackSize = POINT{1, 1};
    limits.ptMaxTrackSize = POINT{0x7FFF, 0x7FFF};
    // The window procedure may change the proposed position and size in place. Only ptMaxPosition
    // and ptMaxSize are read back.
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));

    // The handler may have destroyed the window, which would leave the old pointer dangling.
    record = CWindowTable::Get().Find(window);
    if (!record)
        return;
    // The limits describe the outer window, so the frame is taken off before placing.
    PlaceClient(*record, ClientFromOuter(record->style, limits.ptMaxPosition.x, limits.ptMaxPosition.y,
                                         limits.ptMaxSize.x, limits.ptMaxSize.y));
    // Tells Restore that this was done by placing the window and not by SDL, so that it must put
    // normalRect back itself. Set before the report, which sends messages and after which the
    // record may be gone.
    record->maximizedHere = true;
    ReportShowState(window, EShowState::Maximized, EDelivery::Send);
}

void Restore(HWND window)
{
    WindowRecord* record = CWindowTable::Get().Find(window);
    if (!record)
        return;
    if (record->state == EShowState::Minimized)
    {
        SDL_RestoreWindow(record->sdl);
        // Returns to the state before minimizing: a window minimized while maximized comes back
        // maximized, and it takes a second Restore to make it normal.
        ReportShowState(window, record->restoreToMaximized ? EShowState::Maximized : EShowState::Normal,
                        EDelivery::Send);
        return;
    }
    if (record->state != EShowState::Maximized)
        return;
    // SDL can only undo a maximize it knows about. One made by Maximize is undone by placing the
    // client area at normalRect, which is already a client rectangle and needs no conversion.
    if (record->maximizedHere)
        PlaceClient(*record, record->normalRect);
    else
        SDL_RestoreWindow(record->sdl);
    record->maximizedHere = false;
    ReportShowState(window, EShowState::Normal, EDelivery::Send);
}

} // namespace

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass)
{
    // The IS_INTRESOURCE test has to come before the string is built: a value below 65536 is an
    // atom and not an address that can be read.
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
        IS_INTRESOURCE(windowClass->lpszClassName))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string name(windowClass->lpszClassName);
    // A name of 256 characters is still accepted, one of 257 is refused.
    if (name.empty() || name.size() > kMaxClassName)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CWindowTable& table = CWindowTable::Get();
    if (table.FindClass(name.c_str()))
    {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    ATOM atom = table.AddClass(*windowClass, std::move(name));
    if (atom == 0)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    CWindowTable& table = CWindowTable::Get();
    WindowClass* windowClass = table.FindClass(className);
    if (!windowClass)
    {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Live windows refer to their class by atom, and DestroyWindow looks it up to lower this
    // count, so the class has to stay until the count is 0.
    if (windowClass->windowCount > 0)
    {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    table.RemoveClass(windowClass->atom);
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU menu, HINSTANCE, void*)
{
    // Only top-level windows without a menu exist here. The parent, instance and creation
    // parameter are accepted but have no effect.
    if ((style & WS_CHILD) || menu)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CWindowTable& table = CWindowTable::Get();
    WindowClass* windowClass = table.FindClass(className);
    if (!windowClass)
    {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (!EnsureSdlVideo())
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }

    RECT insets = DecorationInsets(style);
    // As on Windows, a default x or width makes y or height meaningless.
    bool defaultSize = width == CW_USEDEFAULT;
    bool defaultPlace = x == CW_USEDEFAULT;
    // A given size is the outer one: width 802 with side insets of 1 each leaves a client area of
    // 800. The default size already is a client size.
    int clientWidth = defaultSize ? kDefaultWidth : width - insets.left - insets.right;
    int clientHeight = defaultSize ? kDefaultHeight : height - insets.top - insets.bottom;
    int clientX = defaultPlace ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x + insets.left;
    int clientY = defaultPlace ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y + insets.top;
    // SDL makes a GL context only for a window created with SDL_WINDOW_OPENGL, so the flag cannot
    // wait until a context is wanted.
    Uint32 flags = SDL_WINDOW_OPENGL | ((style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (!HasCaption(style))
        flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    if (exStyle & WS_EX_TOPMOST)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    std::string title = windowName ? Utf16ToUtf8(windowName) : std::string();
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), clientX, clientY, std::max(1, clientWidth),
                                       std::max(1, clientHeight), flags);
    // Nothing has been entered in the table or counted yet, so a failure has nothing to undo.
    if (!sdl)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    auto record = std::make_unique<WindowRecord>();
    record->hwnd = HwndFromSdl(sdl);
    record->sdl = sdl;
    record->classAtom = windowClass->atom;
    record->proc = windowClass->info.lpfnWndProc;
    // The minimize and maximize bits are left out because the show state is kept in the record's
    // state field, where IsIconic and IsZoomed read it.
    record->style = style & ~(WS_MINIMIZE | WS_MAXIMIZE);
    record->exStyle = exStyle;
    record->threadId = static_cast<DWORD>(gettid());
    // Starts from the size SDL really gave the window, which may differ from the one requested.
    SDL_GetWindowSize(sdl, &record->reportedWidth, &record->reportedHeight);
    // The device context is part of the record; BeginPaint hands out its address, so an HDC is
    // valid no longer than its window.
    record->dc.window = record->hwnd;
    if (style & WS_VISIBLE)
        Invalidate(*record, true);
    // The table takes over the record and the local pointer is empty from here on; only the
    // returned pointer may be used. The count goes up once the window is in the table and comes
    // down in DestroyWindow.
    WindowRecord* added = table.Add(std::move(record));
    ++windowClass->windowCount;
    // A captionless popup created over the whole display starts in full screen, by the same rule
    // that PlaceClient applies later.
    if (CoversDisplay(*added, ClientScreenRect(*added)))
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return added->hwnd;
}

BOOL DestroyWindow(HWND window)
{
    WindowRecord* record = LiveWindow(window);
    // A handler of WM_DESTROY that calls DestroyWindow again ends here with FALSE, so the message
    // is not sent endlessly.
    if (!record || record->destroying)
        return FALSE;
    record->destroying = true;
    // Sent while the record and the SDL window still exist, so the handler can go on using the
    // handle.
    SendMessageW(window, WM_DESTROY, 0, 0);

    CWindowTable& table = CWindowTable::Get();
    record = table.Find(window);
    if (!record)
        return TRUE;
    CMessageQueue& queue = CMessageQueue::Get();
    // Capture, focus, the queue and the session watch refer to the window by handle. They are
    // cleared before the record goes, so that GetForegroundWindow, for one, does not return a
    // destroyed window.
    if (queue.capture == window)
    {
        queue.capture = nullptr;
        SDL_CaptureMouse(SDL_FALSE);
    }
    if (queue.focus == window)
        queue.focus = nullptr;
    queue.Forget(window);
    UnwatchSessionLock(window);
    if (WindowClass* windowClass = table.FindClass(record->classAtom))
        --windowClass->windowCount;
    // Saved first because the record is not to be used after its removal. The SDL window goes
    // last, when no record points to it.
    SDL_Window* sdl = record->sdl;
    table.Remove(window);
    SDL_DestroyWindow(sdl);
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    return CWindowTable::Get().Find(window) ? TRUE : FALSE;
}

// A result of 0 can be a style without bits as well as a failure; only a failure sets the last
// error.
LONG GetWindowLongW(HWND window, int index)
{
    WindowRecord* record = LiveWindow(window);
    if (!record)
        return 0;
    if (index == GWL_STYLE)
        return static_cast<LONG>(record->style);
    if (index == GWL_EXSTYLE)
        return static_cast<LONG>(record->exStyle);
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

LONG SetWindowLongW(HWND window, int index, LONG value)
{
    WindowRecord* record = LiveWindow(window);
    if (!record)
        return 0;
    DWORD newValue = static_cast<DWORD>(value);
    if (index == GWL_EXSTYLE)
    {
        // WS_EX_TOPMOST is the one extended bit with an effect here; the others are merely stored
        // and given back.
        DWORD previous = record->exStyle;
        record->exStyle = newValue;
        SDL_SetWindowAlwaysOnTop(record->sdl, (newValue & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
        return static_cast<LONG>(previous);
    }
    if (index != GWL_STYLE)
    {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    DWORD previous = record->style;
    // Visibility and the show state follow ShowWindow, not the style bits.
    constexpr DWORD kKept = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;
    // Setting a visible window to plain WS_POPUP therefore leaves it visible, although the new
    // value lacks WS_VISIBLE.
    record->style = (newValue & ~kKept) | (previous & kKept);
    RECT client = ClientScreenRect(*record);
    // A new caption, for instance, ends full screen. The opposite does not happen here: a style
    // that now qualifies takes effect at the next placement, through PlaceClient.
    if (IsFullScreen(*record) && !CoversDisplay(*record, client))
        SDL_SetWindowFullscreen(record->sdl, 0);
    if (!IsFullScreen(*record))
        ApplyFrame(*record);
    return static_cast<LONG>(previous);
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    WindowRecord* record = LiveWindow(window);
    if (!record)
        return FALSE;
    // Only the two topmost markers are acted on; placing a window behind another one is ignored.
    if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST))
    {
        bool topmost = insertAfter == HWND_TOPMOST;
        record->exStyle = topmost ? (record->exStyle | WS_EX_TOPMOST) : (record->exStyle & ~WS_EX_TOPMOST);
        SDL_SetWindowAlwaysOnTop(record->sdl, topmost ? SDL_TRUE : SDL_FALSE);
    }
    // With both flags set the rectangle is left alone. With one, the missing half comes from the
    // current outer rectangle: moving an 802 by 631 window to 10,20 gives 10,20 to 812,651.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
    {
        RECT outer = OuterFromClient(record->style, ClientScreenRect(*record));
        if (!(flags & SWP_NOMOVE))
            outer = RECT{x, y, x + Width(outer), y + Height(outer)};
        if (!(flags & SWP_NOSIZE))
            outer = RECT{outer.left, outer.top, outer.left + width, outer.top + height};
        // An explicit placement replaces the one made by Maximize, so a later Restore does not put
        // normalRect back over it.
        record->maximizedHere = false;
        PlaceClient(*record, ClientFromOuter(record->style, outer.left, outer.top, Width(outer), Height(outer)));
    }
    if (flags & SWP_SHOWWINDOW)
        ShowIfHidden(*record);
    // Hiding clears WS_VISIBLE, so the raise below is skipped.
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    if (!(flags & SWP_NOACTIVATE) && (record->style & WS_VISIBLE))
        SDL_RaiseWindow(record->sdl);
    // Comes last because it sends messages: the window procedure may destroy the window, and the
    // record is not touched afterwards.
    if (!(flags & SWP_NOSIZE))
        ReportPlacedSize(window);
    return TRUE;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    WindowRecord* record = LiveWindow(window);
    if (!record)
        return FALSE;
    // SDL wants the title in UTF-8; a null text clears it.
    std::string title = text ? Utf16ToUtf8(text) : std::string();
    SDL_SetWindowTitle(record->sdl, title.c_str());
    return TRUE;
}

BOOL ShowWindow(HWND window, int command)
{
    WindowRecord* record = LiveWindow(window);
    if (!record)
        return FALSE;
    // The result is the visibility before the call and does not tell success. An unknown command
    // sets the last error but still returns it.
    BOOL wasVisible = (record->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (command)
    {
    case SW_HIDE:
        SDL_HideWindow(record->sdl);
        record->style &= ~WS_VISIBLE;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        // A hidden window is shown before it is minimized, so WS_VISIBLE is set and
        // IsWindowVisible stays true for a minimized window.
        ShowIfHidden(*record);
        SDL_MinimizeWindow(record->sdl);
        ReportShowState(window, EShowState::Minimized, EDelivery::Send);
        break;
    case SW_MAXIMIZE:
        ShowIfHidden(*record);
        Maximize(window);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        ShowIfHidden(*record);
        Restore(window);
        break;
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        ShowIfHidden(*record);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        break;
    }
    return wasVisible;
}

// Answers FALSE for an unknown window without setting an error, as do IsZoomed and
// IsWindowVisible.
BOOL IsIconic(HWND window)
{
    WindowRecord* record = CWindowTable::Get().Find(window);
    return record && record->state == EShowState::Minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window)
{
    WindowRecord* record = CWindowTable::Get().Find(window);
    return record && record->state == EShowState::Maximized ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window)
{
    WindowRecord* record = CWindowTable::Get().Find(window);
    return record && (record->style & WS_VISIBLE) ? TRUE : FALSE;
}

BOOL GetClientRect(HWND window, LPRECT rect)
{
    WindowRecord* record = LiveWindow(window);
    if (!record || !rect)
        return FALSE;
    *rect = RECT{};
    // The rectangle starts at 0,0, so right and bottom are the size. A minimized window has an
    // empty client area.
    if (record->state != EShowState::Minimized)
    {
        RECT client = ClientScreenRect(*record);
        rect->right = Width(client);
        rect->bottom = Height(client);
    }
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    WindowRecord* record = LiveWindow(window);
    if (!record || !rect)
        return FALSE;
    *rect = OuterFromClient(record->style, ClientScreenRect(*record));
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL)
{
    if (!rect)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = OuterFromClient(style, *rect);
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point)
{
    return MoveByClientOrigin(window, point, -1);
}

BOOL ClientToScreen(HWND window, LPPOINT point)
{
    return MoveByClientOrigin(window, point, 1);
}

HWND GetForegroundWindow()
{
    return CMessageQueue::Get().focus;
}

BOOL SetForegroundWindow(HWND window)
{
    WindowRecord* record = LiveWindow(window);
    if (!record)
        return FALSE;
    // This is a request to the window manager, so TRUE means only that the window exists. The
    // foreground window changes when the queue's focus does.
    SDL_RaiseWindow(record->sdl);
    return TRUE;
}

BOOL BringWindowToTop(HWND window)
{
    return SetForegroundWindow(window);
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId)
{
    WindowRecord* record = LiveWindow(window);
    if (!record)
        return 0;
    if (processId)
        *processId = static_cast<DWORD>(getpid());
    return record->threadId;
}

// Attaches nothing and reports success, so callers that do this before changing the foreground
// window can go on.
BOOL AttachThreadInput(DWORD, DWORD, BOOL)
{
    return TRUE;
}

BOOL InvalidateRect(HWND window, LPCRECT, BOOL erase)
{
    CWindowTable& table = CWindowTable::Get();
    // A null window marks every window in the table. The rectangle is ignored in both cases: the
    // whole client area is always repainted.
    if (window == nullptr)
    {
        for (HWND each : table.Windows())
            Invalidate(*table.Find(each), erase != FALSE);
        return TRUE;
    }
    WindowRecord* record = LiveWindow(window);
    if (!record)
        return FALSE;
    Invalidate(*record, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND window, LPCRECT)
{
    WindowRecord* record = LiveWindow(window);
    if (!record)
        return FALSE;
    // Clears both marks for the whole window, whatever rectangle was given.
    record->needsPaint = false;
    record->needsErase = false;
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    WindowRecord* record = LiveWindow(window);
    if (!record || !paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    HDC dc = &record->dc;
    // The marks are cleared before WM_ERASEBKGND is sent, so an invalidation made by the handler
    // stays pending for the next paint.
    bool erase = record->needsErase;
    record->needsPaint = false;
    record->needsErase = false;
    GetClientRect(window, &paint->rcPaint);
    paint->hdc = dc;
    // A reply of 0 means the procedure did not erase the background, and fErase passes that task
    // on to the painting code.
    if (erase)
        paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
    return dc;
}

// Has nothing to finish: BeginPaint has already cleared the marks, and the device context stays
// with the window.
BOOL EndPaint(HWND, const PAINTSTRUCT*)
{
    return TRUE;
}
