#pragma once

// Inside platform/ only: the one message queue behind PeekMessageW, with the
// keyboard and mouse state that travels with its input messages.

#include <array>
#include <deque>
#include <string>
#include <string_view>

#include <SDL2/SDL.h>

#include "platform/win32/Messages.h"

namespace mw::platform
{

// Key and button state by virtual key: 0x80 down, 0x01 toggled.
using KeyStates = std::array<uint8_t, 256>;

struct QueuedMessage
{
    MSG msg{};
    // Keyboard and mouse messages carry the key state that holds once they
    // are taken from the queue.
    bool input = false;
    KeyStates keys{};
};

class CMessageQueue
{
public:
    static CMessageQueue& Get();

    // Main thread, like every call here.
    void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void PostQuit(int exitCode);

    // Input is stamped with the event's time and the key state
    // of the event keys below. A mouse move replaces an unread move for the
    // same window when nothing was queued after it.
    void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time);
    // Takes (or, without remove, copies) the first message in Windows'
    // order; see PeekMessageW.
    bool Take(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove);
    // Drops every queued message of a destroyed window.
    void Forget(HWND window);

    // The key state as of the last SDL event translated (it stamps queued
    // input) and as of the last input message taken (GetKeyState).
    KeyStates eventKeys{};
    KeyStates messageKeys{};
    // The cursor in screen pixels, as of the last mouse event or SetCursorPos.
    POINT cursor{};
    HWND capture = nullptr;
    // The window with the keyboard focus (null: the program is inactive).
    HWND focus = nullptr;
    // The key data of the last key press, which its characters repeat.
    LPARAM lastKeyData = 1;
    // Alt or F10 went down with no other key since (a release opens the menu).
    bool menuKeyAlone = false;

private:
    bool Matches(const MSG& msg, HWND filter, UINT filterMin, UINT filterMax) const;
    bool TakeFrom(std::deque<QueuedMessage>& queue, MSG* out, HWND filter, UINT filterMin, UINT filterMax,
                  bool remove);
    bool TakePaint(MSG* out, HWND filter, UINT filterMin, UINT filterMax);
    void Stamp(MSG& msg) const;

    std::deque<QueuedMessage> m_Posted;
    bool m_QuitPosted = false;
    int m_ExitCode = 0;
    std::deque<QueuedMessage> m_Input;
};

// Moves SDL's pending events into the queue (SdlEventTranslator.cpp).
void PumpSdlEvents();
void TranslateSdlEvent(const SDL_Event& event);
// The pointer moved to a screen point over a window of the program (or
// none): WM_MOUSEMOVE to it, or to the window with the capture.
void QueuePointerMove(POINT screen, HWND under, DWORD time);
// Tests: forget the desktop mode and work area last seen, so that the next
// display event reports both as changed.
void ForgetDisplaySnapshot();

// The registered message names (RegisterWindowMessageW): the name of an id
// (empty for an id that is not registered) and the id of a name (0 when not
// registered).
std::u16string RegisteredMessageName(UINT message);
UINT FindRegisteredMessage(std::u16string_view name);

// Main-thread key bookkeeping shared by the translator and TranslateMessage.
inline bool IsDown(const KeyStates& keys, int virtualKey)
{
    return (keys[static_cast<size_t>(virtualKey & 0xFF)] & 0x80) != 0;
}

} // namespace mw::platform
