/*
 * Turns SDL events into Win32 messages on the program's message queue. PumpSdlEvents drains SDL,
 * and TranslateSdlEvent hands each event to the function for its kind. Those functions keep the
 * queue's key states, cursor and focus current as they go, since the flags and targets of later
 * messages are built from them. Display changes are found by comparing snapshots, whatever the
 * event itself says.
 */
#include <cmath>

#include "platform/posix/PathNames.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/sdl/SdlMessageQueue.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindows.h"
#include "platform/win32/Display.h"
#include "platform/win32/Input.h"

namespace mw::platform
{

namespace
{

// The desktop as last seen, to tell a change of mode or work area.
struct DisplaySnapshot
{
    // Stays false until a first reading exists; CheckDisplay posts nothing without one to compare
    // with.
    bool known = false;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    SDL_Rect work{};
};
DisplaySnapshot s_Display;

CMessageQueue& Queue()
{
    return CMessageQueue::Get();
}

// The handle is the SDL window id itself, widened to pointer size. The result is null for id 0 and
// for a window that the table does not hold.
HWND KnownWindow(Uint32 windowId)
{
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(windowId));
    return windowId != 0 && CWindowTable::Get().Find(window) ? window : nullptr;
}

void PostToAll(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (HWND window : CWindowTable::Get().Windows())
        Queue().Post(window, message, wParam, lParam);
}

// Bit 0x80 means held, and bit 0x01 flips on each fresh press but not on auto-repeat. From 0x00, a
// press gives 0x81, a repeat leaves 0x81, the release gives 0x01 and the next press 0x80.
void SetKey(KeyStates& keys, int vk, bool down)
{
    uint8_t& state = keys[static_cast<size_t>(vk & 0xFF)];
    if (down && !(state & 0x80))
        state ^= 0x01;
    state = down ? static_cast<uint8_t>(state | 0x80) : static_cast<uint8_t>(state & ~0x80);
}

// A side-specific modifier key, and the generic one it is part of.
void SetModifierKey(KeyStates& keys, int sideVk, int vk, bool down)
{
    SetKey(keys, sideVk, down);
    static constexpr int kPairs[][2] = {{VK_LSHIFT, VK_RSHIFT}, {VK_LCONTROL, VK_RCONTROL}, {VK_LMENU, VK_RMENU}};
    // The generic key is down while either side is: with both Shift keys held, releasing the left
    // one leaves VK_SHIFT down.
    for (const auto& pair : kPairs)
        if (pair[0] == sideVk || pair[1] == sideVk)
            SetKey(keys, vk, IsDown(keys, pair[0]) || IsDown(keys, pair[1]));
}

WPARAM MouseKeyFlags(const KeyStates& keys)
{
    WPARAM flags = 0;
    if (IsDown(keys, VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (IsDown(keys, VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (IsDown(keys, VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (IsDown(keys, VK_SHIFT))
        flags |= MK_SHIFT;
    if (IsDown(keys, VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

// A point relative to an SDL window, in screen pixels.
POINT ScreenPoint(Uint32 windowId, int x, int y)
{
    POINT point{x, y};
    // SDL gives the point relative to the window, so the window's position is added. If the id
    // names no window, the point is returned as it came.
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
    {
        int left = 0, top = 0;
        SDL_GetWindowPosition(window, &left, &top);
        point.x += left;
        point.y += top;
    }
    return point;
}

LPARAM ClientPointParam(HWND window, POINT screen)
{
    WindowRecord* record = CWindowTable::Get().Find(window);
    RECT client = record ? ClientScreenRect(*record) : RECT{};
    // Each coordinate is packed into 16 bits. With the capture the pointer can be left of or above
    // the client area, so receivers have to read the halves as signed.
    return MAKELPARAM(screen.x - client.left, screen.y - client.top);
}

// Mouse messages go to the window with the capture, else to the one under
// the pointer.
HWND MouseTarget(Uint32 windowId)
{
    return Queue().capture ? Queue().capture : KnownWindow(windowId);
}

// An event that names no known window goes to the focused one; null when there is none either.
HWND KeyboardTarget(Uint32 windowId)
{
    HWND window = KnownWindow(windowId);
    return window ? window : Queue().focus;
}

// Activation is posted only when no window had the focus. If a second window gains it before the
// first reports its loss, nothing is posted, and LoseFocus then ignores the first.
void GainFocus(HWND window)
{
    bool wasActive = Queue().focus != nullptr;
    Queue().focus = window;
    if (!wasActive)
        PostToAll(WM_ACTIVATEAPP, TRUE, 0);
}

// Held keys are let go, but their toggle bits stay, so Caps Lock keeps its state across a change
// of program.
void LoseFocus(HWND window)
{
    if (Queue().focus != window)
        return;
    Queue().focus = nullptr;
    // Keys released while another program has the focus are never seen.
    for (uint8_t& state : Queue().eventKeys)
        state &= 0x01;
    PostToAll(WM_ACTIVATEAPP, FALSE, 0);
}

// Looks at display 0 only. A failed mode query leaves zeros, and without usable bounds the whole
// display counts as the work area.
DisplaySnapshot ReadDisplay()
{
    DisplaySnapshot now;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
    {
        now.width = mode.w;
        now.height = mode.h;
        now.bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) * 8;
    }
    if (SDL_GetDisplayUsableBounds(0, &now.work) != 0)
        now.work = SDL_Rect{0, 0, now.width, now.height};
    now.known = true;
    return now;
}

void CheckDisplay()
{
    DisplaySnapshot now = ReadDisplay();
    DisplaySnapshot before = s_Display;
    // Stored before comparing, so a change is posted once even if several events announce it.
    s_Display = now;
    if (!before.known)
        return;
    if (now.width != before.width || now.height != before.height || now.bitsPerPixel != before.bitsPerPixel)
        PostToAll(WM_DISPLAYCHANGE, static_cast<WPARAM>(now.bitsPerPixel), MAKELPARAM(now.width, now.height));
    if (!SDL_RectEquals(&now.work, &before.work))
        PostToAll(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
}

// Unlike key events, window events have no fallback target: those for unknown windows are dropped.
void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    HWND window = KnownWindow(event.windowID);
    WindowRecord* record = window ? CWindowTable::Get().Find(window) : nullptr;
    if (!record)
        return;
    switch (event.event)
    {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        Invalidate(*record, true);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        ReportClientSize(window, event.data1, event.data2, EDelivery::Queue);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        ReportShowState(window, EShowState::Minimized, EDelivery::Queue);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        record->maximizedHere = false;
        ReportShowState(window, EShowState::Maximized, EDelivery::Queue);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        // SDL has one event for both kinds of restore. A minimized window that was maximized
        // before returns to maximized, any other to normal.
        ReportShowState(window,
                        record->state == EShowState::Minimized && record->restoreToMaximized ? EShowState::Maximized
                                                                                             : EShowState::Normal,
                        EDelivery::Queue);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        GainFocus(window);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        LoseFocus(window);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Queue().Post(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_LEAVE:
    {
        // Moves outside the program's windows send no events; ask where
        // the pointer went (where SDL cannot tell, it keeps the last point).
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        Queue().cursor = POINT{x, y};
        break;
    }
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        CheckDisplay();
        break;
    default:
        break;
    }
}

void TranslateKey(const SDL_KeyboardEvent& event)
{
    WindowsKey key = WindowsKeyFromSdl(event.keysym);
    if (key.vk == 0)
        return;
    bool down = event.type == SDL_KEYDOWN;
    KeyStates& keys = Queue().eventKeys;
    int stateVk = key.sideVk ? key.sideVk : key.vk;
    // Read before the state changes below, as it supplies the "was already down" bit. The states
    // are updated even when no window takes the message, so they keep matching the keyboard.
    bool wasDown = IsDown(keys, stateVk);
    if (key.sideVk)
        SetModifierKey(keys, key.sideVk, key.vk, down);
    else
        SetKey(keys, key.vk, down);

    HWND window = KeyboardTarget(event.windowID);
    if (!window)
        return;
    // Read after the update, so pressing Alt already counts as Alt held. On its release alt may be
    // false, which is why the system test names VK_MENU as well.
    bool ctrl = IsDown(keys, VK_CONTROL);
    bool alt = IsDown(keys, VK_MENU);
    // Windows' system keys: Alt combinations without Ctrl, Alt itself, F10.
    bool system = !ctrl && (alt || key.vk == VK_MENU || key.vk == VK_F10);
    // Win32 key data: repeat count 1, scan code from bit 16, extended key in bit 24, Alt in bit
    // 29, previous state in bit 30, release in bit 31. A fresh press with scan code 0x1E gives
    // 0x001E0001, its release 0xC01E0001.
    LPARAM data = 1 | (LPARAM(key.scanCode & 0xFF) << 16) | (key.extended ? LPARAM(1) << 24 : 0) |
                  (alt ? LPARAM(1) << 29 : 0);
    if (down)
    {
        if (wasDown || event.repeat)
            data |= LPARAM(1) << 30;
        // SDL delivers text as a separate event without key details; TranslateText attaches this
        // value to its WM_CHAR messages.
        Queue().lastKeyData = data;
    }
    else
    {
        data |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    }
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Queue().PostInput(window, message, static_cast<WPARAM>(key.vk), data, TickCountFromSdl(event.timestamp));
}

void TranslateText(const SDL_TextInputEvent& event)
{
    HWND window = KeyboardTarget(event.windowID);
    if (!window)
        return;
    // Left Alt with a key picks a menu (TranslateMessage gives WM_SYSCHAR);
    // right Alt is AltGr on many layouts and types characters.
    const KeyStates& keys = Queue().eventKeys;
    if (IsDown(keys, VK_LMENU) && !IsDown(keys, VK_CONTROL))
        return;
    // One event can hold several characters, and each UTF-16 unit becomes its own message. A
    // character beyond 0xFFFF therefore arrives as two surrogates.
    for (char16_t unit : Utf8ToUtf16(event.text))
        Queue().PostInput(window, WM_CHAR, unit, Queue().lastKeyData, TickCountFromSdl(event.timestamp));
}

void TranslateMotion(const SDL_MouseMotionEvent& event)
{
    // Without a window the point has no frame of reference (a display that
    // cannot move the pointer itself reports its moves so); SetCursorPos
    // then queues the move.
    if (event.windowID == 0)
        return;
    QueuePointerMove(ScreenPoint(event.windowID, event.x, event.y), KnownWindow(event.windowID),
                     TickCountFromSdl(event.timestamp));
}

void TranslateButton(const SDL_MouseButtonEvent& event)
{
    int vk = 0;
    UINT downMessage = 0;
    switch (event.button)
    {
    case SDL_BUTTON_LEFT:
        vk = VK_LBUTTON;
        downMessage = WM_LBUTTONDOWN;
        break;
    case SDL_BUTTON_RIGHT:
        vk = VK_RBUTTON;
        downMessage = WM_RBUTTONDOWN;
        break;
    case SDL_BUTTON_MIDDLE:
        vk = VK_MBUTTON;
        downMessage = WM_MBUTTONDOWN;
        break;
    default:
        return;
    }
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    POINT screen = ScreenPoint(event.windowID, event.x, event.y);
    Queue().cursor = screen;
    // Set before the flags are read, so a press includes its own button in wParam and a release
    // does not.
    SetKey(Queue().eventKeys, vk, down);
    HWND window = MouseTarget(event.windowID);
    if (!window)
        return;
    // Message ids run down, up, double click for each button. Every second
    // click of a run is a double click: a third click is a press again.
    UINT message = down ? downMessage : downMessage + 1;
    // Clicks 1 to 4 give press, double, press, double. A window class without CS_DBLCLKS gets a
    // plain press each time.
    if (down && event.clicks >= 2 && event.clicks % 2 == 0)
    {
        WindowRecord* record = CWindowTable::Get().Find(window);
        WindowClass* windowClass = record ? CWindowTable::Get().FindClass(record->classAtom) : nullptr;
        if (windowClass && (windowClass->info.style & CS_DBLCLKS))
            message = downMessage + 2;
    }
    Queue().PostInput(window, message, MouseKeyFlags(Queue().eventKeys), ClientPointParam(window, screen),
                      TickCountFromSdl(event.timestamp));
}

void TranslateWheel(const SDL_MouseWheelEvent& event)
{
    // The precise value keeps fractions of a notch: 0.25 becomes 30 with a WHEEL_DELTA of 120. The
    // whole-notch count serves when it is zero.
    float turn = event.preciseY != 0.0f ? event.preciseY : static_cast<float>(event.y);
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED)
        turn = -turn;
    long delta = std::lround(static_cast<double>(turn) * WHEEL_DELTA);
    // The delta travels in 16 bits of wParam; without the limits a huge turn would wrap round and
    // scroll the other way.
    delta = delta < -32768 ? -32768 : (delta > 32767 ? 32767 : delta);
    POINT screen = ScreenPoint(event.windowID, event.mouseX, event.mouseY);
    Queue().cursor = screen;
    // The capture plays no part here: the wheel goes to the window under the pointer, else to the
    // focus.
    HWND window = KnownWindow(event.windowID);
    if (!window)
        window = Queue().focus;
    if (!window || delta == 0)
        return;
    WPARAM wParam = MAKEWPARAM(MouseKeyFlags(Queue().eventKeys), static_cast<SHORT>(delta));
    // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages, so the point is
    // not made relative to the window.
    Queue().PostInput(window, WM_MOUSEWHEEL, wParam, MAKELPARAM(screen.x, screen.y),
                      TickCountFromSdl(event.timestamp));
}

void TranslateQuit()
{
    std::vector<HWND> windows = CWindowTable::Get().Windows();
    // With no window left to answer WM_CLOSE, the quit is posted directly; otherwise each window
    // is asked to close.
    if (windows.empty())
        Queue().PostQuit(0);
    for (HWND window : windows)
        Queue().Post(window, WM_CLOSE, 0, 0);
}

// Caps Lock and Num Lock start as the keyboard's lights.
void ReadInitialState()
{
    SDL_Keymod mods = SDL_GetModState();
    KeyStates& keys = Queue().eventKeys;
    if (mods & KMOD_CAPS)
        keys[VK_CAPITAL] |= 0x01;
    if (mods & KMOD_NUM)
        keys[VK_NUMLOCK] |= 0x01;
    // Both sets of key states start alike, so the lights are also right for code that reads
    // messageKeys before any key arrives.
    Queue().messageKeys = keys;
    s_Display = ReadDisplay();
}

} // namespace

void QueuePointerMove(POINT screen, HWND under, DWORD time)
{
    // The cursor is recorded even if no window takes the move. A window with the capture is
    // preferred to the one under the pointer.
    Queue().cursor = screen;
    HWND window = Queue().capture ? Queue().capture : under;
    if (!window)
        return;
    Queue().PostInput(window, WM_MOUSEMOVE, MouseKeyFlags(Queue().eventKeys), ClientPointParam(window, screen),
                      time);
}

void TranslateSdlEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_DISPLAYEVENT:
        CheckDisplay();
        break;
    case SDL_QUIT:
        TranslateQuit();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    case SDL_MOUSEMOTION:
        TranslateMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel);
        break;
    default:
        break;
    }
}

void PumpSdlEvents()
{
    if (!EnsureSdlVideo())
        return;
    // Runs once, on the first pump that has video, and before any event is polled, so that the
    // first key presses flip the real toggle states.
    static const bool s_Initialised = (ReadInitialState(), true);
    (void)s_Initialised;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        TranslateSdlEvent(event);
}

// Leaves zeros marked as known, so the next CheckDisplay sees the actual mode as a change and
// posts it, instead of taking it as a silent first reading.
void ForgetDisplaySnapshot()
{
    s_Display = DisplaySnapshot{};
    s_Display.known = true;
}

} // namespace mw::platform
