/*
 * Owns the main window and drives the application from its messages. Init registers the window
 * class, which the first SetMode needs to create the window; later calls of SetMode restyle it,
 * and Shutdown undoes both. MessageLoop takes messages from the queue and runs the frames between
 * them. The system calls MainWindowProc, which finds the object through s_Instance; Handle then
 * records the message in m_Message, HandleMainWindowMessage answers it or passes it to the
 * application, and the result left in the record goes back to the system.
 */
#include "app/StandaloneApplicationWindows.h"

#include <string>
#include <utility>

#include "app/Application.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Input.h"
#include "platform/win32/Instance.h"
#include "platform/win32/Module.h"
#include "platform/win32/Session.h"

namespace mw::core
{
namespace
{

// Set by the constructor. A later object replaces an earlier one, whose destructor then leaves the
// pointer alone.
CStandaloneApplicationWindows* s_Instance = nullptr;

int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

} // namespace

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CStandaloneApplicationWindows* platform = CStandaloneApplicationWindows::GetInstance())
        return platform->WindowProc(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

CStandaloneApplicationWindows::CStandaloneApplicationWindows(bool resizable)
    : m_Instance(GetModuleHandleW(nullptr)), m_Resizable(resizable)
{
    // EnumDisplaySettingsW expects the structure's size to be filled in before the call.
    m_DesktopMode.dmSize = sizeof(m_DesktopMode);
    EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &m_DesktopMode);
    s_Instance = this;
}

CStandaloneApplicationWindows::~CStandaloneApplicationWindows()
{
    // Runs while s_Instance is still set, so messages sent during the destruction of the window
    // still find this object.
    Shutdown();
    if (s_Instance == this)
        s_Instance = nullptr;
}

CStandaloneApplicationWindows* CStandaloneApplicationWindows::GetInstance()
{
    return s_Instance;
}

bool CStandaloneApplicationWindows::Init()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // Without this style the window gets no double-click messages.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &MainWindowProc;
    windowClass.hInstance = m_Instance;
    windowClass.hIcon = LoadIconW(m_Instance, kIconName);
    windowClass.lpszClassName = kClassName;
    m_ClassRegistered = RegisterClassExW(&windowClass) != 0;
    return m_ClassRegistered;
}

void CStandaloneApplicationWindows::Shutdown()
{
    if (m_Window)
    {
        WTSUnRegisterSessionNotification(m_Window);
        // DestroyWindow sends WM_DESTROY before it returns. With m_Window already null, WindowProc
        // gives that message to default processing, and the application is not called during the
        // teardown.
        HWND window = std::exchange(m_Window, nullptr);
        DestroyWindow(window);
    }
    // The class and the lock are given back even when the window went first
    // (the default handling of WM_CLOSE destroys it).
    if (m_ClassRegistered)
    {
        // A class can be unregistered only when no window of it is left, hence after
        // DestroyWindow.
        UnregisterClassW(kClassName, m_Instance);
        m_ClassRegistered = false;
    }
    if (m_Mutex)
    {
        CloseHandle(m_Mutex);
        m_Mutex = nullptr;
    }
}

bool CStandaloneApplicationWindows::CheckSingleInstance()
{
    CApplication* application = GetApplication();
    const std::u16string product = application ? application->GetProductName() : std::u16string();
    if (product.empty())
        return true;
    // The same string gives the same message id in every process of the session, so two instances
    // of one product agree on it without further exchange.
    m_NotifyMessage = RegisterWindowMessageW((u"Notify" + product).c_str());
    // The name's existence is the lock: a second instance also gets a valid handle, and only
    // ERROR_ALREADY_EXISTS tells it apart. The error is read before another call can overwrite it.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, (product + u"MutexMW").c_str());
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS)
    {
        // This handle holds nothing; the first instance keeps the lock.
        CloseHandle(mutex);
        // Posted and not sent, so this does not wait for other programs. The first instance
        // recognises the id in HandleMainWindowMessage and calls BringToFront.
        if (m_NotifyMessage != 0)
            PostMessageW(HWND_BROADCAST, m_NotifyMessage, 0, 0);
        return false;
    }
    // Without a lock (it could not be made) the program runs as if alone.
    if (m_Mutex)
        CloseHandle(m_Mutex);
    m_Mutex = mutex;
    return true;
}

bool CStandaloneApplicationWindows::SetMode(bool fullscreen, bool, int width, int height)
{
    const DWORD style = fullscreen ? kFullScreenStyle : WindowedStyle();
    int x = 0;
    int y = 0;
    // The full-screen style has neither caption nor sizing frame, so there the outer size equals
    // the client size.
    int outerWidth = width;
    int outerHeight = height;
    if (!fullscreen)
    {
        CRectI outer{0, 0, width, height};
        AdjustSize(outer);
        outerWidth = outer.width;
        outerHeight = outer.height;
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // Centres the outer window in the work area, which need not start at 0: from 60 to 1920
        // with an outer width of 1000, x is 930 - 500 + 60 = 490.
        x = Width(work) / 2 - outerWidth / 2 + work.left;
        y = Height(work) / 2 - outerHeight / 2 + work.top;
    }

    if (m_Window)
    {
        // SetWindowLongW returns the previous value, which may itself be 0, so failure shows only
        // in the last error, and that must be cleared first.
        SetLastError(ERROR_SUCCESS);
        SetWindowLongW(m_Window, GWL_STYLE, static_cast<LONG>(style));
        if (GetLastError() != ERROR_SUCCESS)
            return false;
        // Leaving full screen places the window anew; otherwise it keeps its place.
        const bool move = m_IsFullscreen && !fullscreen;
        if (!SetWindowPos(m_Window, fullscreen ? HWND_TOPMOST : HWND_NOTOPMOST, x, y, outerWidth, outerHeight,
                          move ? 0u : SWP_NOMOVE))
            return false;
    }
    else
    {
        HWND window = CreateWindowExW(0, kClassName, u"", style, x, y, outerWidth, outerHeight, nullptr, nullptr,
                                      m_Instance, nullptr);
        if (!window)
            return false;
        m_Thumbnail.Attach(m_Instance, window, kIconName);
        // Makes the system send this window WM_WTSSESSION_CHANGE when the session is locked,
        // unlocked or switched; Shutdown cancels it before destroying the window.
        WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION);
        if (fullscreen)
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (CApplication* application = GetApplication())
            SetWindowTextW(window, application->GetWindowTitle().c_str());
        // Until this assignment WindowProc treats the new window as a foreign one, so the messages
        // sent during its creation get default processing and do not reach the application.
        m_Window = window;
        ShowWindow(window, SW_SHOW);
    }
    m_IsFullscreen = fullscreen;
    m_Thumbnail.SetIconic(fullscreen);
    // ES_CONTINUOUS makes the setting last until the next such call: full screen keeps the display
    // on, and ES_CONTINUOUS alone lifts that again.
    SetThreadExecutionState(fullscreen ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED : ES_CONTINUOUS);
    return true;
}

bool CStandaloneApplicationWindows::GetDesktopResolution(int& width, int& height)
{
    width = static_cast<int>(m_DesktopMode.dmPelsWidth);
    height = static_cast<int>(m_DesktopMode.dmPelsHeight);
    return true;
}

void CStandaloneApplicationWindows::DefaultProcessing()
{
    // The arguments come from the record, so changes a handler made through GetCurrentMessage take
    // effect here.
    m_Message.result = DefWindowProcW(m_Message.window, m_Message.message, m_Message.wParam, m_Message.lParam);
}

void CStandaloneApplicationWindows::GetClientRect(CRectI& rect)
{
    // Stays all zero without a window, which gives a size of 0 x 0.
    RECT client{};
    if (m_Window)
        ::GetClientRect(m_Window, &client);
    rect = CRectI{0, 0, Width(client), Height(client)};
}

void CStandaloneApplicationWindows::AdjustSize(CRectI& rect)
{
    // Only the size is taken over; the frame's negative left and top offsets are dropped, and
    // rect.x and rect.y stay as they are.
    RECT outer{0, 0, rect.width, rect.height};
    AdjustWindowRect(&outer, WindowedStyle(), FALSE);
    rect.width = Width(outer);
    rect.height = Height(outer);
}

void CStandaloneApplicationWindows::GetWorkArea(CRectI& rect)
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    rect = CRectI{0, 0, Width(work), Height(work)};
}

void CStandaloneApplicationWindows::ScreenToClient(CPointI& point)
{
    POINT p{point.x, point.y};
    ::ScreenToClient(m_Window, &p);
    point = CPointI{p.x, p.y};
}

void CStandaloneApplicationWindows::ClientToScreen(CPointI& point)
{
    POINT p{point.x, point.y};
    ::ClientToScreen(m_Window, &p);
    point = CPointI{p.x, p.y};
}

void CStandaloneApplicationWindows::SetCursorPos(const CPointI& point)
{
    ::SetCursorPos(point.x, point.y);
}

void CStandaloneApplicationWindows::GetCursorPos(CPointI& point)
{
    POINT p{};
    ::GetCursorPos(&p);
    point = CPointI{p.x, p.y};
}

void CStandaloneApplicationWindows::SetCursorShape(const CCursorShape& shape, bool apply)
{
    m_CursorShape = shape;
    // Applying also turns a hidden system cursor on. Without it the new shape waits for the next
    // ShowSystemCursor(true).
    if (apply)
        ShowSystemCursor(true);
}

void CStandaloneApplicationWindows::ShowSystemCursor(bool show)
{
    if (!show)
        SetCursor(nullptr);
    else if (!m_CursorShape.name.IsEmpty())
        SetCursor(LoadCursorW(m_Instance, m_CursorShape.name.c_str()));
    else
        SetCursor(LoadCursorW(nullptr, m_CursorShape.resourceId));
    m_SystemCursorShown = show;
}

template <typename F>
LRESULT CStandaloneApplicationWindows::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, F&& handler)
{
    // A message sent while another is handled gets a record of its own, and
    // the interrupted one finds its own again afterwards.
    const CCurrentMessage outer = m_Message;
    m_Message = CCurrentMessage{window, message, wParam, lParam, true, 0};
    handler();
    // Read before the record is restored, since afterwards it holds the interrupted message's
    // result.
    const LRESULT result = m_Message.result;
    m_Message = outer;
    return result;
}

void CStandaloneApplicationWindows::MessageLoop()
{
    // An ExitLoop called before the loop starts is used up here: this call returns without running
    // a pass.
    if (m_ExitLoop)
    {
        m_ExitLoop = false;
        return;
    }
    while (!m_Quit)
    {
        MSG msg;
        // Peeking does not block, so frames keep running while the queue is empty.
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            m_LastMessageTime = msg.time;
            if (msg.message == WM_QUIT && msg.hwnd == nullptr)
            {
                // A quit posted to the thread reaches no window procedure;
                // the application's handler runs its quit sequence for it.
                Handle(m_Window, msg.message, msg.wParam, msg.lParam, [this] { PassToApplication(); });
            }
            else
            {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            // A quit raised by the message just handled skips this pass's frame.
            if (m_Quit)
                break;
        }
        if (CApplication* application = GetApplication())
        {
            application->UpdateFrame();
            application->RenderFrame();
        }
        if (m_ExitLoop)
            break;
    }
    // Cleared so that the next call runs normally. In nested loops ExitLoop therefore ends only
    // the innermost one, whereas m_Quit stays set and ends them all.
    m_ExitLoop = false;
}

LRESULT CStandaloneApplicationWindows::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Handle(window, message, wParam, lParam, [&] {
        // The null test keeps a message without a window from matching while m_Window is null too.
        if (window == nullptr || window != m_Window)
            DefaultProcessing();
        else
            HandleMainWindowMessage();
    });
}

void CStandaloneApplicationWindows::HandleMainWindowMessage()
{
    CApplication* application = GetApplication();
    graphics::CRenderer* renderer = application ? &application->m_Renderer : nullptr;
    CCurrentMessage& msg = m_Message;
    // Cases that return have answered the message themselves; those that break let it go on to the
    // application below.
    switch (msg.message)
    {
    case WM_PAINT:
    {
        // BeginPaint marks the area as painted; without it the system would keep generating
        // WM_PAINT.
        PAINTSTRUCT paint{};
        BeginPaint(msg.window, &paint);
        if (application)
            application->RenderFrame();
        EndPaint(msg.window, &paint);
        msg.result = 0;
        return;
    }
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased, so the system does not fill it before the
        // frame is drawn.
        msg.result = 1;
        return;
    case WM_GETMINMAXINFO:
    {
        // Maximising keeps the window where and as large as it is.
        RECT rect{};
        GetWindowRect(msg.window, &rect);
        auto* limits = reinterpret_cast<MINMAXINFO*>(msg.lParam);
        if (limits)
        {
            limits->ptMaxSize = POINT{Width(rect), Height(rect)};
            limits->ptMaxPosition = POINT{rect.left, rect.top};
        }
        msg.result = 1;
        return;
    }
    case WM_SETTINGCHANGE:
    case WM_DWMNCRENDERINGCHANGED:
        if (renderer && !renderer->IsFullscreen())
        {
            // Asks for a mode change with the colour flag unchanged. In full screen, or without an
            // application, the message goes on instead.
            renderer->RequestScreenModeChange(renderer->GetIs32BitDisplay());
            msg.result = 1;
            return;
        }
        break;
    case WM_DISPLAYCHANGE:
    {
        const uint8_t is32Bit = msg.wParam == 32 ? 1 : 0;
        // A display that now matches the renderer needs no request, and m_DesktopMode keeps the
        // earlier settings: when a 1920 x 1080 desktop switches to the renderer's 800 x 600 and
        // colour flag, GetDesktopResolution still gives 1920 x 1080.
        if (renderer && LOWORD(msg.lParam) == renderer->GetWidth() && HIWORD(msg.lParam) == renderer->GetHeight() &&
            is32Bit == renderer->GetIs32BitDisplay())
        {
            msg.result = 1;
            return;
        }
        EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &m_DesktopMode);
        if (renderer)
            renderer->RequestScreenModeChange(is32Bit);
        msg.result = 1;
        return;
    }
    case WM_DWMSENDICONICTHUMBNAIL:
        // This message carries the width in the high word and the height in the low word, the
        // reverse of WM_DISPLAYCHANGE.
        m_Thumbnail.OnSendIconicThumbnail(HIWORD(msg.lParam), LOWORD(msg.lParam));
        break;
    case WM_DESTROY:
        // Destroyed by default processing (WM_CLOSE) or by Shutdown: gone for good.
        m_Window = nullptr;
        // The application still gets this message; later ones for the same window, such as
        // WM_NCDESTROY, take the default path.
        break;
    default:
        break;
    }
    // The id is known only at run time, so it cannot be a case label. The test for 0 keeps
    // WM_NULL, whose value is 0, from raising the window before an id is registered.
    if (m_NotifyMessage != 0 && msg.message == m_NotifyMessage)
        BringToFront();
    PassToApplication();
}

void CStandaloneApplicationWindows::PassToApplication()
{
    if (CApplication* application = GetApplication())
        application->OnMessage();
    else
        DefaultProcessing();
}

void CStandaloneApplicationWindows::BringToFront()
{
    if (IsIconic(m_Window))
        ShowWindow(m_Window, SW_RESTORE);
    // The input queues are joined only for the hand-over of the focus, so
    // that the two programs do not share key state and focus afterwards.
    const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const DWORD ownThread = GetWindowThreadProcessId(m_Window, nullptr);
    // There may be no foreground window, which gives thread 0, and a thread cannot be attached to
    // itself.
    const bool attach = foregroundThread != 0 && foregroundThread != ownThread;
    if (attach)
        AttachThreadInput(ownThread, foregroundThread, TRUE);
    SetForegroundWindow(m_Window);
    BringWindowToTop(m_Window);
    if (attach)
        AttachThreadInput(ownThread, foregroundThread, FALSE);
}

} // namespace mw::core
