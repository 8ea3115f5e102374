/*
 * Turns window messages into widget events for one root window and switches roots between frames.
 * A message is translated into the widgets' key codes, modifiers and coordinates, then sent to the
 * root unless input is blocked. Keys go out in one phase and pointer events in two. Points pass
 * from window pixels through the viewport and scale to virtual units, then into the root's own
 * space. A new root waits as pending until Update swaps it in, and button presses are counted to
 * hold the mouse capture.
 */
#include "gui/GUIManager.h"

#include <algorithm>
#include <cmath>

#include "core/SettingsGroup.h"
#include "gui/WidgetMath.h"
#include "gui/XmlValues.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace mw::gui
{

namespace
{

// The manager constructed last, not owned. It is null before the first one and after the current
// one is destroyed.
CGUIManager* s_Current = nullptr;

// A scale that can divide: a missing or broken one counts as 1.
double UsableScale(float scale)
{
    return (std::isfinite(scale) && scale > 0.0f) ? double(scale) : 1.0;
}

bool IsDown(int virtualKey)
{
    return (static_cast<uint16_t>(GetAsyncKeyState(virtualKey)) & 0x8000u) != 0;
}

// The modifiers of a mouse message: Shift and Ctrl from its MK_* flags,
// Alt from the keyboard.
uint32_t MouseModifiers(WPARAM keyFlags)
{
    uint32_t modifiers = 0;
    if (keyFlags & MK_SHIFT)
        modifiers |= kModShift;
    if (keyFlags & MK_CONTROL)
        modifiers |= kModCtrl;
    if (IsDown(VK_MENU))
        modifiers |= kModAlt;
    return modifiers;
}

} // namespace

CGUIManager* GetGUIManager()
{
    return s_Current;
}

CGUIManager::CGUIManager()
{
    s_Current = this;
}

CGUIManager::~CGUIManager()
{
    // An older manager destroyed after a newer one was made must not clear the newer one's
    // pointer.
    if (s_Current == this)
        s_Current = nullptr;
}

void CGUIManager::SetSettingsRoot(const core::CSettingsGroup* root)
{
    // The group is borrowed and must outlive its use here. Setting -1 marks the debug flag as
    // unread, so the next query looks it up in the new settings.
    m_SettingsRoot = root;
    m_DebugRender = -1;
}

void CGUIManager::SetCursorHooks(std::function<void(float, float)> onMouseMove, std::function<void()> update)
{
    m_CursorMove = std::move(onMouseMove);
    m_CursorUpdate = std::move(update);
}

bool CGUIManager::IsDebugRender() const
{
    // The setting is read once and kept as 0 or 1. Without a root the answer 0 is kept as well,
    // until SetSettingsRoot resets it. Nothing but the exact text "true" turns it on.
    if (m_DebugRender < 0)
    {
        m_DebugRender = 0;
        if (m_SettingsRoot)
        {
            const core::CSettingsGroup& settings = m_SettingsRoot->GetChild(XmlName("settings"));
            m_DebugRender = GetValueText(settings, "debug_render") == "true" ? 1 : 0;
        }
    }
    return m_DebugRender == 1;
}

void CGUIManager::Clear()
{
    // Both roots are dropped at once, without the OnClose call that a swap in Update makes.
    m_Root.Reset();
    m_PendingRoot.Reset();
}

void CGUIManager::Update()
{
    if (m_PendingRoot)
    {
        // The old root stays alive through its OnClose; a root set from
        // inside OnClose or OnOpen waits for the next frame.
        const misc::CCountedRef<CBaseWindow> old = m_Root;
        const misc::CCountedRef<CBaseWindow> next = m_PendingRoot;
        // Cleared before the callbacks run; clearing it afterwards would lose a root that one of
        // them had set.
        m_PendingRoot.Reset();
        if (old)
            old->OnClose();
        // During OnClose the old root is still the current one, and during OnOpen the new one
        // already is.
        m_Root = next;
        next->OnOpen();
    }
    // This reference keeps the root alive through the update even if a widget replaces or clears
    // it meanwhile.
    const misc::CCountedRef<CBaseWindow> root = m_Root;
    if (!root)
        return;
    // A root marked as closing is released here instead of being updated. A disabled one stays but
    // is not updated.
    if (root->HasFlags(kFlagClosing))
    {
        if (m_Root == root)
            m_Root.Reset();
        return;
    }
    if (!root->HasFlags(kFlagDisabled))
        root->UpdateTree();
}

void CGUIManager::SetViewport(const graphics::RectF& viewport, const graphics::Vector2& scale)
{
    m_Viewport = viewport;
    m_Scale = scale;
}

// Subtracts the viewport's origin and divides by the scale: with an origin of 100 and a scale of
// 2, window x 304 becomes (304 - 100) / 2 = 102.
CPoint CGUIManager::WindowToVirtual(CPoint point) const
{
    const double x = double(point.x) - TruncToInt32(m_Viewport.X);
    const double y = double(point.y) - TruncToInt32(m_Viewport.Y);
    return CPoint{TruncToInt32(x / UsableScale(m_Scale.X)), TruncToInt32(y / UsableScale(m_Scale.Y))};
}

CPoint CGUIManager::WindowToRoot(CPoint point) const
{
    const CPoint virtualPoint = WindowToVirtual(point);
    return m_Root ? m_Root->ParentToLocal(virtualPoint) : virtualPoint;
}

// The way back, in reverse order: root to virtual units, times the scale, plus the viewport's
// origin. The 102 above gives 102 * 2 + 100 = 304.
CPoint CGUIManager::RootToWindow(CPoint point) const
{
    const CPoint virtualPoint = m_Root ? m_Root->LocalToParent(point) : point;
    return CPoint{TruncToInt32(double(TruncToInt32(m_Viewport.X)) + TruncToInt32(virtualPoint.x * double(m_Scale.X))),
                  TruncToInt32(double(TruncToInt32(m_Viewport.Y)) + TruncToInt32(virtualPoint.y * double(m_Scale.Y)))};
}

// Gives null when there is no root or it blocks input, and the senders then drop the event. The
// counted reference keeps the root alive while its handler runs, even if that handler replaces it.
misc::CCountedRef<CBaseWindow> CGUIManager::InputRoot() const
{
    if (m_Root && !m_Root->IsInputBlocked())
        return m_Root;
    return nullptr;
}

void CGUIManager::SendChar(char16_t character, uint32_t modifiers, uint32_t keyData)
{
    if (const misc::CCountedRef<CBaseWindow> root = InputRoot())
        root->OnChar(character, modifiers, keyData, kPhaseHitTest);
}

void CGUIManager::SendKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData)
{
    if (const misc::CCountedRef<CBaseWindow> root = InputRoot())
        root->OnKeyDown(key, modifiers, keyData, kPhaseHitTest);
}

void CGUIManager::SendKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData)
{
    if (const misc::CCountedRef<CBaseWindow> root = InputRoot())
        root->OnKeyUp(key, modifiers, keyData, kPhaseHitTest);
}

template <class Call>
void CGUIManager::SendPointer(Call call)
{
    // What the first phase returns is ignored, so a handled event is still broadcast. Handlers
    // must check the phase to avoid acting twice, as CEditWidget::OnMouseDown does.
    if (const misc::CCountedRef<CBaseWindow> root = InputRoot())
        call(*root, kPhaseHitTest);
    // The first phase may have closed, disabled or replaced the root.
    if (const misc::CCountedRef<CBaseWindow> root = InputRoot())
        call(*root, kPhaseBroadcast);
}

void CGUIManager::SendMouseMove(CPoint point, uint32_t modifiers)
{
    // The point must already be in the root's coordinates here and in the other mouse senders;
    // OnMessage and its helpers convert it with WindowToRoot.
    SendPointer([&](CBaseWindow& root, int phase) { root.OnMouseMove(point, modifiers, phase); });
}

void CGUIManager::SendMouseDown(CPoint point, int button, uint32_t modifiers)
{
    SendPointer([&](CBaseWindow& root, int phase) { root.OnMouseDown(point, button, modifiers, phase); });
}

void CGUIManager::SendMouseUp(CPoint point, int button, uint32_t modifiers)
{
    SendPointer([&](CBaseWindow& root, int phase) { root.OnMouseUp(point, button, modifiers, phase); });
}

void CGUIManager::SendMouseDoubleClick(CPoint point, uint32_t modifiers)
{
    SendPointer([&](CBaseWindow& root, int phase) { root.OnMouseDoubleClick(point, modifiers, phase); });
}

void CGUIManager::SendMouseWheel(CPoint point, int notches, uint32_t modifiers)
{
    SendPointer([&](CBaseWindow& root, int phase) { root.OnMouseWheel(point, notches, modifiers, phase); });
}

uint32_t CGUIManager::GetModifiers() const
{
    // Key messages carry no Shift or Ctrl flags as mouse messages do, so all three modifiers are
    // read from the keyboard.
    uint32_t modifiers = 0;
    if (IsDown(VK_SHIFT))
        modifiers |= kModShift;
    if (IsDown(VK_CONTROL))
        modifiers |= kModCtrl;
    if (IsDown(VK_MENU))
        modifiers |= kModAlt;
    return modifiers;
}

// Counts the buttons held, so the capture lasts until the last one is up: left down 1, right down
// 2, left up 1, right up 0 and released. The count rises even without a window, which keeps
// presses and releases paired.
void CGUIManager::SetCapture(bool pressed)
{
    if (pressed)
    {
        if (++m_CaptureCount == 1 && m_Window)
            ::SetCapture(m_Window);
        return;
    }
    // A release whose press was not counted, or came before ReleaseCapture reset the count, is
    // ignored; the count cannot go below 0.
    if (m_CaptureCount == 0)
        return;
    if (--m_CaptureCount == 0)
        ::ReleaseCapture();
}

void CGUIManager::ReleaseCapture()
{
    m_CaptureCount = 0;
    ::ReleaseCapture();
}

uint32_t CGUIManager::MapKey(uint32_t virtualKey)
{
    switch (virtualKey)
    {
    case VK_LEFT: return kKeyLeft;
    case VK_RIGHT: return kKeyRight;
    case VK_UP: return kKeyUp;
    case VK_DOWN: return kKeyDown;
    case VK_HOME: return kKeyHome;
    case VK_END: return kKeyEnd;
    case VK_PRIOR: return kKeyPageUp;
    case VK_NEXT: return kKeyPageDown;
    case VK_INSERT: return kKeyInsert;
    case VK_DELETE: return kKeyDelete;
    case VK_SPACE: return kKeySpace;
    case VK_BACK: return kKeyBackspace;
    case VK_RETURN: return kKeyEnter;
    case VK_TAB: return kKeyTab;
    case VK_ESCAPE: return kKeyEscape;
    case VK_OEM_2: return kKeySlash;
    case VK_OEM_MINUS: return kKeyMinus;
    case VK_OEM_PLUS: return kKeyPlus;
    default: break;
    }
    // The function keys are consecutive on both sides, so the offset carries over: VK_F5 becomes
    // kKeyF1 + 4.
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
        return kKeyF1 + (virtualKey - VK_F1);
    // Windows uses the ASCII codes for these keys, so they pass unchanged and widgets can compare
    // them with 'A' or '0'.
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return virtualKey;
    return kKeyNone;
}

void CGUIManager::OnMouseMoveMessage(CPoint client, uint32_t modifiers)
{
    // A viewport with no area is not known yet; the point is then taken as it is.
    CPoint clamped = client;
    bool outside = false;
    if (m_Viewport.Width > 0.0f && m_Viewport.Height > 0.0f)
    {
        const int32_t left = TruncToInt32(m_Viewport.X);
        const int32_t top = TruncToInt32(m_Viewport.Y);
        // The far edges are summed before they are truncated, so the fractions of position and
        // size count together: 0.5 + 99.5 gives 100, not 99.
        const int32_t right = TruncToInt32(double(m_Viewport.X) + m_Viewport.Width);
        const int32_t bottom = TruncToInt32(double(m_Viewport.Y) + m_Viewport.Height);
        // std::clamp needs a lower bound no greater than the upper one, which std::max guarantees.
        clamped.x = std::clamp(client.x, left, std::max(left, right));
        clamped.y = std::clamp(client.y, top, std::max(top, bottom));
        outside = !(clamped == client);
    }
    if (outside && m_Renderer && m_Renderer->IsFullscreen())
    {
        // In full screen the pointer is kept on the picture, off the bars.
        POINT screen{clamped.x, clamped.y};
        // SetCursorPos expects screen coordinates, while the clamped point is relative to the
        // window. The widgets do not see this move.
        if (m_Window)
            ClientToScreen(m_Window, &screen);
        SetCursorPos(screen.x, screen.y);
        return;
    }
    if (m_CursorMove)
    {
        // The cursor hook gets virtual units, whereas the widgets below get the root's own
        // coordinates.
        const CPoint virtualPoint = WindowToVirtual(clamped);
        m_CursorMove(float(virtualPoint.x), float(virtualPoint.y));
    }
    SendMouseMove(WindowToRoot(clamped), modifiers);
    // Runs after the widgets have seen the move, when one of them may have chosen a cursor, as
    // CEditWidget::OnMouseMove does.
    if (m_CursorUpdate)
        m_CursorUpdate();
}

void CGUIManager::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    // While a replay plays, live input is dropped before it reaches the widgets or the capture
    // count.
    if (m_IsReplayPlaying && m_IsReplayPlaying())
        return;
    const uint32_t keyData = static_cast<uint32_t>(lParam);
    switch (message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Keys pressed with Alt arrive as the SYS variants and are treated alike. Keys that MapKey
        // does not know are still sent, as kKeyNone.
        SendKeyDown(MapKey(static_cast<uint32_t>(wParam)), GetModifiers(), keyData);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        SendKeyUp(MapKey(static_cast<uint32_t>(wParam)), GetModifiers(), keyData);
        return;
    case WM_CHAR:
        SendChar(static_cast<char16_t>(wParam), GetModifiers(), keyData);
        return;
    case WM_MOUSEWHEEL:
    {
        // The point is in screen pixels; monitors left of or above the main
        // one give negative halves.
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (m_Window)
            ScreenToClient(m_Window, &point);
        // One notch is 120 units, so a delta of 240 gives 2, -120 gives -1 and 60 gives 0.
        const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        SendMouseWheel(WindowToRoot(CPoint{point.x, point.y}), notches, MouseModifiers(GET_KEYSTATE_WPARAM(wParam)));
        return;
    }
    default:
        break;
    }
    // Everything outside this range is dropped before wParam is read as mouse flags. The wheel
    // message lies beyond it and was dealt with above.
    if (message < WM_MOUSEMOVE || message > WM_MBUTTONDBLCLK)
        return;
    const CPoint client{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const uint32_t modifiers = MouseModifiers(wParam);
    switch (message)
    {
    case WM_MOUSEMOVE: OnMouseMoveMessage(client, modifiers); return;
    case WM_LBUTTONDOWN: OnButtonMessage(true, client, kButtonLeft, modifiers); return;
    case WM_LBUTTONUP: OnButtonMessage(false, client, kButtonLeft, modifiers); return;
    // The button-up after a double click lowers the capture count, so this press has to raise it
    // like any other.
    case WM_LBUTTONDBLCLK:
        // The second press of a double click is sent as the double click only.
        SetCapture(true);
        SendMouseDoubleClick(WindowToRoot(client), modifiers);
        return;
    // A right double click is a second press.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: OnButtonMessage(true, client, kButtonRight, modifiers); return;
    case WM_RBUTTONUP: OnButtonMessage(false, client, kButtonRight, modifiers); return;
    case WM_MBUTTONDOWN: OnButtonMessage(true, client, kButtonMiddle, modifiers); return;
    case WM_MBUTTONUP: OnButtonMessage(false, client, kButtonMiddle, modifiers); return;
    default: return;
    }
}

// The capture count changes before the event is sent, so a handler that calls ReleaseCapture has
// the last word.
void CGUIManager::OnButtonMessage(bool pressed, CPoint client, int button, uint32_t modifiers)
{
    // The point is not clamped: with the capture, a release outside the
    // window still ends a drag.
    SetCapture(pressed);
    if (pressed)
        SendMouseDown(WindowToRoot(client), button, modifiers);
    else
        SendMouseUp(WindowToRoot(client), button, modifiers);
}

} // namespace mw::gui
