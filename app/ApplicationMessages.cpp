// The application's window-message handling and its running state.

#include "app/Application.h"
#include "app/InputReplay.h"
#include "core/TimeManager.h"
#include "graphics/Flash.h"
#include "gui/CursorManager.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Session.h"
#include "sound/AudioManager.h"

namespace mw::core
{
namespace
{

bool IsDown(int virtualKey)
{
    // The high bit says the key is down at this moment; the mask drops the low bit, which can tell
    // of an earlier press.
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

} // namespace

// A case that breaks goes on to the GUI manager and then to default processing; a case that
// returns skips both, so its message ends here.
void CApplication::OnMessage()
{
    if (!m_SystemIntegration)
        return;
    CCurrentMessage& msg = m_SystemIntegration->GetCurrentMessage();
    // Tested before the switch, so that after shutdown a late size, activation or key message no
    // longer changes state or reaches the GUI.
    if (m_ShutDown)
    {
        m_SystemIntegration->DefaultProcessing();
        return;
    }
    switch (msg.message)
    {
    case WM_SIZE:
        if (msg.wParam == SIZE_MAXIMIZED)
        {
            // The window is not meant to be maximised: undo it.
            PostMessageW(msg.window, WM_SYSCOMMAND, SC_RESTORE, 0);
            return;
        }
        OnSize(msg.wParam == SIZE_MINIMIZED);
        break;
    case WM_SETCURSOR:
        gui::CCursorManager::GetInstance().OnSetCursor();
        break;
    case WM_CLOSE:
    case WM_QUIT:
        Quit();
        break;
    case WM_ENDSESSION:
        // wParam FALSE: the session goes on after all.
        if (msg.wParam != 0)
            Quit();
        break;
    case WM_ACTIVATEAPP:
        m_Active = msg.wParam != 0;
        UpdateActiveState();
        msg.result = 0;
        return;
    case WM_KEYDOWN:
        // Ctrl+Alt+P and Ctrl+Alt+F1 belong to the developer replay.
        if ((msg.wParam == 'P' || msg.wParam == VK_F1) && IsDown(VK_CONTROL) && IsDown(VK_MENU))
        {
            CInputReplay::GetInstance().Toggle();
            msg.result = 1;
            return;
        }
        break;
    case WM_SYSCOMMAND:
        // The Alt key never opens the system menu.
        if (msg.wParam == SC_KEYMENU)
            return;
        break;
    case WM_WTSSESSION_CHANGE:
        m_Locked = msg.wParam == WTS_SESSION_LOCK;
        UpdateActiveState();
        msg.result = 0;
        return;
    default:
        break;
    }
    // OnSize has already updated m_Minimized for this message, so the size message that minimises
    // the window is withheld from the GUI, while the one that restores it is delivered if the
    // application is active.
    if (!m_Minimized && m_Active)
        m_GUIManager.OnMessage(msg.window, msg.message, msg.wParam, msg.lParam);
    m_SystemIntegration->DefaultProcessing();
}

void CApplication::OnSize(bool minimized)
{
    const bool changed = minimized != m_Minimized;
    m_Minimized = minimized;
    if (changed && minimized && !m_MediaPaused)
        PauseMedia(true);
    else if (changed && !minimized)
    {
        m_RedrawRequested = true;
        if (m_MediaPaused)
            PauseMedia(false);
    }
    UpdateActiveState();
}

// Sound and Flash switch together and m_MediaPaused records the result; the callers here test that
// flag first, so neither is paused twice in a row.
void CApplication::PauseMedia(bool pause)
{
    sound::CAudioManager::GetInstance().PauseAll(pause);
    graphics::CFlash::PauseAll(pause);
    m_MediaPaused = pause;
}

void CApplication::UpdateActiveState()
{
    const bool running = m_Active && !m_Minimized && !m_Locked;
    // Only a change of the combined state goes further: locking the session while the window is
    // already minimised leaves running false, and OnActiveChanged is not called again.
    if (running == m_Running)
        return;
    m_Running = running;
    CTimeManager::GetInstance().Pause(!running);
    if (running)
    {
        if (m_MediaPaused)
            PauseMedia(false);
        OnActiveChanged(true);
        return;
    }
    // An inactive application must not hold on to the mouse: capture is dropped and the null
    // rectangle lets the cursor move over the whole screen.
    m_GUIManager.ReleaseCapture();
    ClipCursor(nullptr);
    if (m_SystemIntegration)
        m_SystemIntegration->ShowSystemCursor(true);
    if (!m_MediaPaused)
        PauseMedia(true);
    OnActiveChanged(false);
}

} // namespace mw::core
