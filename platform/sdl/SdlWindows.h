#pragma once

// Inside platform/ only: the records behind window classes and window
// handles, keyed by HWND (the SDL window id), and the window-state changes
// that both the Windows-shaped calls and SDL's events make.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/win32/Window.h"

struct HDC__
{
    // The window the context draws in; null for the screen's.
    HWND window = nullptr;
    // A memory context over locked pixels instead (32-bit words, bytes
    // B, G, R, A; rows pitch bytes apart); null bits for a window's context.
    void* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

namespace mw::platform
{

struct WindowClass
{
    std::u16string name;
    ATOM atom = 0;
    // The registered fields; the name and menu pointers are not kept.
    WNDCLASSEXW info{};
    int windowCount = 0;
};

enum class EShowState
{
    Normal,
    Minimized,
    Maximized
};

struct WindowRecord
{
    HWND hwnd = nullptr;
    SDL_Window* sdl = nullptr;
    ATOM classAtom = 0;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    EShowState state = EShowState::Normal;
    // Minimised from the maximised state: restoring maximises again.
    bool restoreToMaximized = false;
    // Maximised by ShowWindow, which sized the window itself and kept the
    // client rectangle (screen pixels) to return to in normalRect.
    bool maximizedHere = false;
    RECT normalRect{};
    // The client size last reported with WM_SIZE.
    int reportedWidth = 0;
    int reportedHeight = 0;
    bool needsPaint = false;
    bool needsErase = false;
    // DestroyWindow is under way (WM_DESTROY is being handled).
    bool destroying = false;
    // The thread that created the window.
    DWORD threadId = 0;
    HDC__ dc;
};

class CWindowTable
{
public:
    static CWindowTable& Get();

    // Classes by name (in any letter case) or by atom (MAKEINTATOM).
    WindowClass* FindClass(LPCWSTR nameOrAtom);
    WindowClass* FindClass(ATOM atom);
    ATOM AddClass(const WNDCLASSEXW& info, std::u16string name);
    void RemoveClass(ATOM atom);

    WindowRecord* Find(HWND window);
    WindowRecord* Add(std::unique_ptr<WindowRecord> record);
    void Remove(HWND window);
    // Every live window, oldest first (a copy: procedures may destroy windows).
    std::vector<HWND> Windows() const;

private:
    std::vector<std::unique_ptr<WindowClass>> m_Classes;
    std::map<HWND, std::unique_ptr<WindowRecord>> m_Windows;
    // The atom the next class gets (registered classes take 0xC000 and up).
    ATOM m_NextAtom = 0xC000;
};

// The frame the window manager draws around a window of the style (left,
// top, right, bottom thicknesses); none for styles without a caption. Taken
// from SDL's report for a decorated window once one exists.
RECT DecorationInsets(DWORD style);
// Tests stand in for a window manager with a fixed frame.
void SetDecorationInsets(const RECT& insets);

// The client rectangle in screen pixels.
RECT ClientScreenRect(const WindowRecord& record);

// Marks the client area for a WM_PAINT.
void Invalidate(WindowRecord& record, bool erase);

// The show state changed (from a call or from SDL). Reports it with WM_SIZE
// when it differs from the last report: sent to the procedure at once, or
// queued for messages that come from SDL's events.
enum class EDelivery
{
    Send,
    Queue
};
void ReportShowState(HWND window, EShowState state, EDelivery delivery);
// The client size changed: WM_SIZE once per new size (not while minimised).
void ReportClientSize(HWND window, int width, int height, EDelivery delivery);

} // namespace mw::platform
