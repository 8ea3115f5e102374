/*
 * Gives each window test two freshly registered classes with a recording procedure, and plays the
 * display's part by building SDL events. A pushed event waits in SDL's queue until the test next
 * reads messages, when the window layer turns it into Win32 ones. Messages sent straight to the
 * procedure land in the shared record at once; queued ones come back from draining and reach the
 * record only if a test dispatches them. The record and the optional handler are static and
 * outlive a test, so set-up resets both.
 */
#pragma once

// A window class whose procedure records every message it is given, windows
// of it, and SDL events pushed the way a display would send them.

#include <functional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindows.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace mw::test
{

// Holds plain copies of the arguments. Where lParam is a pointer, as with WM_GETMINMAXINFO, it may
// be followed only while the message is being handled, not later from the record.
struct SeenMessage
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CWindowFixture : public ::testing::Test
{
public:
    static constexpr const char16_t* kClassName = u"MwTestWindow";
    // Shares the procedure of the first class but has CS_DBLCLKS, without which a second quick
    // press arrives as an ordinary button-down.
    static constexpr const char16_t* kDoubleClickClassName = u"MwTestWindowDbl";
    // Has a caption but no WS_THICKFRAME, so the window is framed yet not resizable, and
    // WS_VISIBLE shows it on creation.
    static constexpr DWORD kWindowed = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

    // Gets a message first; returns true when it answered it (with result).
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

    // SDL's video must be up before any window exists. Zero insets make outer and client sizes
    // equal unless a test sets its own frame, and the last drain keeps start-up messages out of
    // the test.
    void SetUp() override
    {
        ASSERT_TRUE(platform::EnsureSdlVideo()) << SDL_GetError();
        platform::SetDecorationInsets(RECT{});
        Seen().clear();
        OnMessage() = nullptr;
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &Record;
        windowClass.lpszClassName = kClassName;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        windowClass.style = CS_DBLCLKS;
        windowClass.lpszClassName = kDoubleClickClassName;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        Drain();
    }

    // The handler goes first because destroying windows still calls the procedure. Windows go
    // before their classes, since a class with windows refuses to be unregistered. Those results
    // are not checked: a test may have unregistered a class itself.
    void TearDown() override
    {
        OnMessage() = nullptr;
        for (HWND window : platform::CWindowTable::Get().Windows())
            DestroyWindow(window);
        Drain();
        UnregisterClassW(kClassName, nullptr);
        UnregisterClassW(kDoubleClickClassName, nullptr);
    }

    // Takes the outer rectangle by its edges and passes width and height on: the default 100, 50,
    // 420, 290 becomes 320 by 240 at (100, 50).
    HWND Create(DWORD style = kWindowed, RECT outer = RECT{100, 50, 420, 290}, const char16_t* className = kClassName)
    {
        HWND window = CreateWindowExW(0, className, u"test", style, outer.left, outer.top, outer.right - outer.left,
                                      outer.bottom - outer.top, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(window, nullptr);
        return window;
    }

    // Static because the window procedure is a plain function with no fixture to reach.
    static std::vector<SeenMessage>& Seen()
    {
        static std::vector<SeenMessage> s_Seen;
        return s_Seen;
    }

    static Handler& OnMessage()
    {
        static Handler s_Handler;
        return s_Handler;
    }

    static LRESULT Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Recorded before the handler runs, so messages that the handler itself causes follow this
        // one in the record.
        Seen().push_back(SeenMessage{window, message, wParam, lParam});
        LRESULT result = 0;
        if (OnMessage() && OnMessage()(window, message, wParam, lParam, result))
            return result;
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // How many times the procedure saw the message.
    static size_t CountSeen(UINT message)
    {
        size_t count = 0;
        for (const SeenMessage& seen : Seen())
            count += seen.message == message;
        return count;
    }

    // Every message now in the queue, taken without dispatching; a window
    // that needs painting appears once with WM_PAINT and is then validated.
    static std::vector<MSG> Drain()
    {
        std::vector<MSG> taken;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            taken.push_back(msg);
            // A paint request stays pending until the window is validated, so without this the
            // loop would get WM_PAINT for ever.
            if (msg.message == WM_PAINT)
                ValidateRect(msg.hwnd, nullptr);
        }
        return taken;
    }

    // The taken messages without WM_PAINT.
    static std::vector<MSG> DrainWithoutPaint()
    {
        std::vector<MSG> taken;
        for (const MSG& msg : Drain())
            if (msg.message != WM_PAINT)
                taken.push_back(msg);
        return taken;
    }

    // A window handle carries the SDL window id as its value, which lets events be addressed from
    // the handle alone.
    static Uint32 Id(HWND window)
    {
        return static_cast<Uint32>(reinterpret_cast<uintptr_t>(window));
    }

    static void Push(SDL_Event event)
    {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // For size events data1 is the width and data2 the height.
    static SDL_Event WindowEvent(HWND window, SDL_WindowEventID id, int data1 = 0, int data2 = 0)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = Id(window);
        event.window.event = static_cast<Uint8>(id);
        event.window.data1 = data1;
        event.window.data2 = data2;
        return event;
    }

    static SDL_Event Key(HWND window, bool down, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = Id(window);
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        return event;
    }

    static SDL_Event Text(HWND window, const char* utf8)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = Id(window);
        // Text longer than the event's fixed array is cut to fit and still ends in a zero.
        SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
        return event;
    }

    static SDL_Event Button(HWND window, bool down, Uint8 button, int x, int y, Uint8 clicks = 1)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = Id(window);
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    static SDL_Event Motion(HWND window, int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = Id(window);
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }

    static SDL_Event Wheel(HWND window, float turn, int x, int y, bool flipped = false)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = Id(window);
        // The whole-number field drops the fraction: a turn of 0.5 gives y 0 and preciseY 0.5, as
        // a smooth wheel reports it.
        event.wheel.y = static_cast<Sint32>(turn);
        event.wheel.preciseY = turn;
        event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        event.wheel.mouseX = x;
        event.wheel.mouseY = y;
        return event;
    }

    static SDL_Event Quit()
    {
        SDL_Event event{};
        event.type = SDL_QUIT;
        return event;
    }
};

} // namespace mw::test
