#pragma once

#include <cstdint>
#include <functional>

#include "graphics/Renderer.h"
#include "gui/BaseWindow.h"
#include "gui/CountedRef.h"
#include "gui/WidgetTypes.h"
#include "platform/win32/UserTypes.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace mw::gui
{

// The one object between the widget tree and the outside: it holds the root
// window (the screen shown) and switches to a new one at a frame boundary,
// keeps the mapping from window pixels to the virtual screen (the
// letterboxed viewport and its scale, given by the renderer), and turns the
// window messages of the platform layer into widget input in virtual-screen
// units: characters, key presses and releases with the toolkit's key codes,
// mouse moves, presses, releases, double clicks and wheel turns, each
// pointer event given to the root in phase 0 and then phase 1. It captures
// the mouse for the main window while buttons are held.
//
// The application owns the one instance and wires it: the main window, the
// renderer (full-screen state, virtual-screen size), the settings root, the
// viewport (from the renderer's viewport listener), the replay state and the
// cursor. Main thread only.
class CGUIManager
{
public:
    // Becomes the process-wide manager (GetGUIManager).
    CGUIManager();
    ~CGUIManager();
    CGUIManager(const CGUIManager&) = delete;
    CGUIManager& operator=(const CGUIManager&) = delete;

    // ---- wiring
    // The main window: mouse capture, cursor placement, wheel points.
    void SetWindow(HWND window) { m_Window = window; }
    HWND GetWindow() const { return m_Window; }
    // Not owned; asked whether it is full screen and for the virtual-screen size.
    void SetRenderer(const graphics::CRenderer* renderer) { m_Renderer = renderer; }
    const graphics::CRenderer* GetRenderer() const { return m_Renderer; }
    // The application's settings root; "debug_render" of its group
    // "settings" is read from it once, at the first question.
    void SetSettingsRoot(const core::CSettingsGroup* root);
    // Whether the developer input replay is playing back (then every window
    // message is ignored).
    void SetReplayCheck(std::function<bool()> isPlaying) { m_IsReplayPlaying = std::move(isPlaying); }
    // The cursor: told every mouse move's virtual-screen point before the
    // widgets see it, and asked to show its choice right after them.
    void SetCursorHooks(std::function<void(float x, float y)> onMouseMove, std::function<void()> update);

    // ---- root window
    misc::CCountedRef<CBaseWindow> GetRootWindow() const { return m_Root; }
    // Makes the window the pending root (a previous pending one is released
    // untold); it becomes the root at the next Update.
    void SetRootWindow(const misc::CCountedRef<CBaseWindow>& window) { m_PendingRoot = window; }
    misc::CCountedRef<CBaseWindow> GetPendingRootWindow() const { return m_PendingRoot; }
    // Releases the root and the pending root without telling them (shutdown).
    void Clear();
    // Once per frame: the switch to a pending root (the old root told
    // OnClose, the new one OnOpen), the drop of a root that closed itself,
    // else the root's subtree update unless it is disabled.
    void Update();

    // ---- mapping
    // The letterboxed viewport in window pixels and the scale in pixels per
    // virtual unit, as the renderer computed them.
    void SetViewport(const graphics::RectF& viewport, const graphics::Vector2& scale);
    const graphics::RectF& GetViewport() const { return m_Viewport; }
    const graphics::Vector2& GetScale() const { return m_Scale; }
    // A client-pixel point into the virtual screen (offset, scale, truncated).
    CPoint WindowToVirtual(CPoint point) const;
    // ... and on into the root window's space.
    CPoint WindowToRoot(CPoint point) const;
    CPoint RootToWindow(CPoint point) const;

    // ---- input
    // The dispatcher of window messages (the window handle is not used).
    void OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Keyboard input to an enabled root, phase 0.
    void SendChar(char16_t character, uint32_t modifiers, uint32_t keyData);
    void SendKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData);
    void SendKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData);
    // Pointer input in the root's space to an enabled root, phase 0 and
    // then, while it still is the enabled root, phase 1.
    void SendMouseMove(CPoint point, uint32_t modifiers);
    void SendMouseDown(CPoint point, int button, uint32_t modifiers);
    void SendMouseUp(CPoint point, int button, uint32_t modifiers);
    void SendMouseDoubleClick(CPoint point, uint32_t modifiers);
    void SendMouseWheel(CPoint point, int notches, uint32_t modifiers);
    // Shift, Ctrl and Alt as they are down now (Modifier bits).
    uint32_t GetModifiers() const;
    // A press (true) or release of a mouse button: the mouse is captured for
    // the main window while at least one is held. A release without a press
    // (the press happened outside the window) leaves the count at 0.
    void SetCapture(bool pressed);
    // Lets the capture go at once and forgets the held buttons.
    void ReleaseCapture();
    int32_t GetCaptureCount() const { return m_CaptureCount; }
    // The key code of a Windows virtual key (KeyCode; 0 for keys without one).
    static uint32_t MapKey(uint32_t virtualKey);

    // Whether widgets draw their debug outlines.
    bool IsDebugRender() const;

private:
    // The root when it takes input: present and neither disabled nor closing.
    misc::CCountedRef<CBaseWindow> InputRoot() const;
    template <class Call>
    void SendPointer(Call call);
    // WM_MOUSEMOVE at a client point.
    void OnMouseMoveMessage(CPoint client, uint32_t modifiers);
    // A button press or release at a client point: capture, then the widgets.
    void OnButtonMessage(bool pressed, CPoint client, int button, uint32_t modifiers);

    misc::CCountedRef<CBaseWindow> m_PendingRoot;
    misc::CCountedRef<CBaseWindow> m_Root;
    // Window pixels; all 0 until the renderer sets them.
    graphics::RectF m_Viewport;
    // Window pixels per virtual-screen unit.
    graphics::Vector2 m_Scale{1.0f, 1.0f};
    // Mouse buttons pressed and not yet released, never below 0.
    int32_t m_CaptureCount = 0;

    HWND m_Window = nullptr;
    const graphics::CRenderer* m_Renderer = nullptr;
    const core::CSettingsGroup* m_SettingsRoot = nullptr;
    // -1 not read yet, else 0 or 1.
    mutable int m_DebugRender = -1;
    std::function<bool()> m_IsReplayPlaying;
    std::function<void(float, float)> m_CursorMove;
    std::function<void()> m_CursorUpdate;
};

// The manager constructed last and not yet destroyed, or null.
CGUIManager* GetGUIManager();

} // namespace mw::gui
