#pragma once

#include "app/IconicThumbnail.h"
#include "app/SystemIntegration.h"
#include "platform/win32/Display.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace mw::core
{

// The platform layer over the Windows-shaped window layer: the main window
// of the class "MWMainWindow" (no window until the first SetMode), its
// window procedure, the message loop that runs one application frame per
// pass, the single-instance lock with its "Notify" hand-over, and the
// system cursor. One instance per process: the window procedure forwards to
// it. Main thread only.
class CStandaloneApplicationWindows : public CSystemIntegration
{
public:
    static constexpr const char16_t* kClassName = u"MWMainWindow";
    static constexpr const char16_t* kIconName = u"IDI_MAIN_ICON";
    static constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE | WS_SYSMENU;
    static constexpr DWORD kWindowedStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // Added to the windowed style when the window may be resized.
    static constexpr DWORD kResizableStyle = WS_THICKFRAME | WS_MAXIMIZEBOX;

    // Reads the desktop's display mode and becomes the process-wide
    // instance. The game passes resizable false.
    explicit CStandaloneApplicationWindows(bool resizable);
    // Shuts down what is still open.
    ~CStandaloneApplicationWindows() override;
    CStandaloneApplicationWindows(const CStandaloneApplicationWindows&) = delete;
    CStandaloneApplicationWindows& operator=(const CStandaloneApplicationWindows&) = delete;

    // The instance the window procedure forwards to; null when none exists.
    static CStandaloneApplicationWindows* GetInstance();

    bool Init() override;
    void Run() override { MessageLoop(); }
    void Quit() override { m_Quit = true; }
    void Shutdown() override;
    bool CheckSingleInstance() override;
    void RunLoop() override { MessageLoop(); }
    void ExitLoop() override { m_ExitLoop = true; }
    bool SetMode(bool fullscreen, bool is32BitColor, int width, int height) override;
    bool GetDesktopResolution(int& width, int& height) override;
    CCurrentMessage& GetCurrentMessage() override { return m_Message; }
    void DefaultProcessing() override;
    void GetClientRect(CRectI& rect) override;
    void AdjustSize(CRectI& rect) override;
    void GetWorkArea(CRectI& rect) override;
    void ScreenToClient(CPointI& point) override;
    void ClientToScreen(CPointI& point) override;
    void SetCursorPos(const CPointI& point) override;
    void GetCursorPos(CPointI& point) override;
    void SetCursorShape(const CCursorShape& shape, bool apply) override;
    const CCursorShape& GetCursorShape() const override { return m_CursorShape; }
    void ShowSystemCursor(bool show) override;
    bool IsSystemCursorShown() const override { return m_SystemCursorShown; }

    // Until the quit flag is set: at most one message from the queue, then
    // the application's update step and render step; returns early after
    // the pass in which ExitLoop was called.
    void MessageLoop();
    // The main window; null before the first SetMode and after it is destroyed.
    HWND GetWindowHandle() const { return m_Window; }
    // Time stamp (GetTickCount milliseconds) of the last message taken from the queue.
    DWORD GetLastMessageTime() const { return m_LastMessageTime; }
    bool IsQuitRequested() const { return m_Quit; }
    // The id of the registered "Notify" message; 0 before CheckSingleInstance.
    UINT GetNotifyMessage() const { return m_NotifyMessage; }

    // The main window's procedure; MainWindowProc forwards here.
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Fills the current-message record for one message, runs the handler and
    // gives the record back to the message it interrupted, if any.
    template <typename F>
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, F&& handler);
    // The message as the main window handles it; the record is filled.
    void HandleMainWindowMessage();
    // The application's message handler, or default processing without one.
    void PassToApplication();
    // Restores, raises and focuses the window for another instance.
    void BringToFront();
    DWORD WindowedStyle() const { return m_Resizable ? kWindowedStyle | kResizableStyle : kWindowedStyle; }

    HWND m_Window = nullptr;
    HINSTANCE m_Instance = nullptr;
    bool m_Quit = false;
    bool m_ExitLoop = false;
    bool m_ClassRegistered = false;
    // The registered "Notify<product>" message (0: none).
    UINT m_NotifyMessage = 0;
    // The single-instance lock (null: none held).
    HANDLE m_Mutex = nullptr;
    // The desktop's current display settings.
    DEVMODEW m_DesktopMode{};
    CCursorShape m_CursorShape;
    bool m_SystemCursorShown = true;
    bool m_Resizable = false;
    // The style of the last successful SetMode: windowed or full screen.
    bool m_IsFullscreen = false;
    CCurrentMessage m_Message;
    CIconicThumbnail m_Thumbnail;
    DWORD m_LastMessageTime = 0;
};

// The window procedure of the class "MWMainWindow".
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace mw::core
