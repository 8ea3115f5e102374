#pragma once

// A GUI manager fed with the messages of a test window: SDL events pushed
// the way a display sends them become window messages, which Pump hands to
// the manager as the application's handler does while the window is active.

#include "gui/GUIManager.h"
#include "platform/win32/Input.h"
#include "tests/platform/WindowFixture.h"

namespace mw::test
{

class CGuiMessageFixture : public CWindowFixture
{
protected:
    void TearDown() override
    {
        m_Manager.Clear();
        ReleaseCapture();
        CWindowFixture::TearDown();
    }

    // Hands every queued message to the GUI manager.
    void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_PAINT)
                ValidateRect(msg.hwnd, nullptr);
            else
                m_Manager.OnMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        }
    }

    gui::CGUIManager m_Manager;
};

} // namespace mw::test
