/*
 * Checks the Win32 window calls against the SDL windows behind them: classes, rectangles, styles,
 * full screen, sizing, painting and focus. Tests make a call and compare what it returned with
 * what the procedure recorded, what is left in the queue and what SDL reports. Where messages are
 * counted, the queue is drained and the record cleared first, so that creating the window does not
 * add to the count. Display and work area sizes are asked for at run time, since they depend on
 * the video driver.
 */
#include "platform/sdl/SdlHandles.h"
#include "platform/win32/Display.h"
#include "platform/win32/Input.h"
#include "tests/platform/WindowFixture.h"

namespace mw::test
{
namespace
{

using Window = CWindowFixture;

// Without WS_CAPTION the window gets no frame, and it becomes full screen only when its rectangle
// also covers the display.
constexpr DWORD kFullScreen = WS_POPUP | WS_VISIBLE | WS_SYSMENU;
// A handle value no test window is expected to have, for the paths that must fail with
// ERROR_INVALID_WINDOW_HANDLE.
const HWND kNoWindow = reinterpret_cast<HWND>(uintptr_t(999999));

RECT WorkArea()
{
    RECT work{};
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    return work;
}

// Compares edge by edge, so a failure names the side that is off.
void ExpectRect(const RECT& rect, LONG left, LONG top, LONG right, LONG bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

Uint32 SdlFlags(HWND window)
{
    return SDL_GetWindowFlags(SdlFromHwnd(window));
}

TEST_F(Window, ClassesRegisterOnceAndStayWhileTheyHaveWindows)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Record;
    windowClass.lpszClassName = u"mwtestwindow";
    // The fixture has already registered this name in mixed case; the lower-case spelling must
    // clash with it, as class names ignore case.
    EXPECT_EQ(RegisterClassExW(&windowClass), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    windowClass.lpszClassName = nullptr;
    EXPECT_EQ(RegisterClassExW(&windowClass), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    HWND window = Create();
    // The refusal must leave the class in place: the same call succeeds once the window is
    // destroyed.
    EXPECT_FALSE(UnregisterClassW(kClassName, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassW(kClassName, nullptr));
    // Creating from a missing class and unregistering it fail with two different error codes.
    EXPECT_EQ(CreateWindowExW(0, kClassName, u"", kWindowed, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_FALSE(UnregisterClassW(kClassName, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(Window, OuterRectangleIsClientPlusTheWindowManagersFrame)
{
    // A window manager that draws 4-pixel borders and a 26-pixel title bar.
    const RECT frame{4, 30, 4, 4};
    // Set before the window is created, because the outer rectangle given to it is split into
    // frame and client by these insets.
    platform::SetDecorationInsets(frame);
    HWND window = Create(kWindowed, RECT{100, 50, 508, 384});
    // Handle to SDL window and back must give the same handle.
    ASSERT_EQ(HwndFromSdl(SdlFromHwnd(window)), window);

    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    // The outer size is 408 by 334; less 4 + 4 across and 30 + 4 down that leaves 400 by 300.
    ExpectRect(client, 0, 0, 400, 300);
    RECT outer{};
    ASSERT_TRUE(GetWindowRect(window, &outer));
    ExpectRect(outer, 100, 50, 508, 384);

    RECT adjusted{0, 0, 400, 300};
    // The reverse sum: a 400 by 300 client grows to 408 by 334. Only the differences are compared,
    // not where the edges fall.
    ASSERT_TRUE(AdjustWindowRect(&adjusted, kWindowed, FALSE));
    EXPECT_EQ(adjusted.right - adjusted.left, 408);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 334);
    RECT popup{0, 0, 400, 300};
    // A style without a caption has no frame to add, so the rectangle comes back unchanged even
    // with insets set.
    ASSERT_TRUE(AdjustWindowRect(&popup, kFullScreen, FALSE));
    EXPECT_EQ(popup.right, 400);
    EXPECT_EQ(popup.top, 0);

    // The client origin lies at 100 + 4 and 50 + 30, so this point maps to (0, 0).
    POINT point{104, 80};
    ASSERT_TRUE(ScreenToClient(window, &point));
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
    // Points outside the client area convert too: 104 - 5 is 99 and 80 + 7 is 87.
    point = POINT{-5, 7};
    ASSERT_TRUE(ClientToScreen(window, &point));
    EXPECT_EQ(point.x, 99);
    EXPECT_EQ(point.y, 87);
    EXPECT_FALSE(ScreenToClient(kNoWindow, &point));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

    // Moving keeps the size; sizing keeps the position.
    ASSERT_TRUE(SetWindowPos(window, HWND_NOTOPMOST, 10, 20, 0, 0, SWP_NOSIZE));
    // The size given is the outer one, so 208 by 134 leaves a client area of 200 by 100.
    ASSERT_TRUE(SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 208, 134, SWP_NOMOVE));
    ASSERT_TRUE(GetWindowRect(window, &outer));
    ExpectRect(outer, 10, 20, 218, 154);
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
}

TEST_F(Window, StylesChooseTheKindOfSdlWindow)
{
    HWND hidden = Create(WS_POPUP | WS_CAPTION);
    EXPECT_TRUE(SdlFlags(hidden) & SDL_WINDOW_HIDDEN);
    EXPECT_TRUE(SdlFlags(hidden) & SDL_WINDOW_OPENGL);
    EXPECT_FALSE(IsWindowVisible(hidden));
    // ShowWindow returns whether the window was visible before the call, not whether it worked:
    // false here, true for the hide below.
    EXPECT_FALSE(ShowWindow(hidden, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(hidden));
    EXPECT_TRUE(GetWindowLongW(hidden, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(ShowWindow(hidden, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(hidden));

    HWND window = Create(kWindowed);
    EXPECT_FALSE(SdlFlags(window) & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(SdlFlags(window) & SDL_WINDOW_RESIZABLE);
    HWND resizable = Create(kWindowed | WS_THICKFRAME);
    EXPECT_TRUE(SdlFlags(resizable) & SDL_WINDOW_RESIZABLE);
    HWND popup = Create(kFullScreen);
    // No caption means no border in SDL.
    EXPECT_TRUE(SdlFlags(popup) & SDL_WINDOW_BORDERLESS);
    HWND topmost = CreateWindowExW(WS_EX_TOPMOST, kClassName, u"", kFullScreen, 0, 0, 50, 50, nullptr, nullptr,
                                   nullptr, nullptr);
    EXPECT_TRUE(SdlFlags(topmost) & SDL_WINDOW_ALWAYS_ON_TOP);

    // Restyling: the previous style comes back, the last error stays clear.
    SetLastError(0);
    // SetWindowLongW returns the old style, and 0 can be either an old value or a failure.
    // Clearing the last error beforehand is what tells the two apart.
    LONG previous = SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(kWindowed | WS_THICKFRAME | WS_MAXIMIZEBOX));
    EXPECT_EQ(static_cast<DWORD>(previous), kWindowed);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(kFullScreen))),
              kWindowed | WS_THICKFRAME | WS_MAXIMIZEBOX);
    // Visibility follows ShowWindow, not the style bits.
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(WS_POPUP));
    EXPECT_TRUE(IsWindowVisible(window));

    // The topmost state is changed through the insert-after handle, and the extended style must
    // follow it both ways.
    EXPECT_TRUE(SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_FALSE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);

    SetLastError(0);
    EXPECT_EQ(SetWindowLongW(kNoWindow, GWL_STYLE, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // The window is valid here, so the unknown index is what gets refused.
    EXPECT_EQ(SetWindowLongW(window, 12345, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_TRUE(SetWindowTextW(window, u"T\u00EFtle"));
    // The title is converted from UTF-16 to UTF-8: U+00EF becomes the two bytes C3 AF.
    EXPECT_STREQ(SDL_GetWindowTitle(SdlFromHwnd(window)), "T\xC3\xAFtle");
}

TEST_F(Window, PopupCoveringTheDisplayIsFullScreenUntilRestyled)
{
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    HWND window = Create(kFullScreen, RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h});
    // SDL_WINDOW_FULLSCREEN_DESKTOP is more than one bit and includes SDL_WINDOW_FULLSCREEN, so
    // the masked value is compared whole. For the absence of full screen, testing the single flag
    // is enough.
    EXPECT_EQ(SdlFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);

    // Back to a window, the way a switch from full screen does it.
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(kWindowed));
    // The new style alone is not checked; the state is read after SetWindowPos, which gives the
    // window its new rectangle.
    ASSERT_TRUE(SetWindowPos(window, HWND_NOTOPMOST, 30, 40, 640, 480, 0));
    EXPECT_FALSE(SdlFlags(window) & SDL_WINDOW_FULLSCREEN);
    RECT outer{};
    ASSERT_TRUE(GetWindowRect(window, &outer));
    EXPECT_EQ(outer.left, 30);
    EXPECT_EQ(outer.right - outer.left, 640);

    // And full screen again: restyle, then cover the display.
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(kFullScreen));
    ASSERT_TRUE(SetWindowPos(window, HWND_TOPMOST, bounds.x, bounds.y, bounds.w, bounds.h, 0));
    EXPECT_EQ(SdlFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // A popup smaller than the display stays a plain window.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOZORDER));
    EXPECT_FALSE(SdlFlags(window) & SDL_WINDOW_FULLSCREEN);
}

TEST_F(Window, SizeChangesAreReportedOnceWhicheverWayTheyCome)
{
    HWND window = Create();
    // Takes the messages of creation, and validates the window, so that the one paint expected
    // below comes from the resize.
    Drain();
    Seen().clear();
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER));
    // Sent before SetWindowPos returns, as Windows does.
    ASSERT_EQ(CountSeen(WM_SIZE), 1u);
    EXPECT_EQ(Seen().back().wParam, static_cast<WPARAM>(SIZE_RESTORED));
    // Width is in the low word and height in the high word. With zero insets the client area
    // equals the outer size.
    EXPECT_EQ(Seen().back().lParam, MAKELPARAM(500, 400));
    // The display's own notice of the same size adds nothing.
    Push(WindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED, 500, 400));
    std::vector<MSG> taken = Drain();
    EXPECT_EQ(CountSeen(WM_SIZE), 1u);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, WM_PAINT);
}

TEST_F(Window, MinimiseAndRestore)
{
    HWND window = Create();
    Drain();
    Seen().clear();
    EXPECT_TRUE(ShowWindow(window, SW_MINIMIZE));
    EXPECT_TRUE(IsIconic(window));
    ASSERT_EQ(CountSeen(WM_SIZE), 1u);
    EXPECT_EQ(Seen().back().wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    // Starts at non-zero values, so the zeros checked next prove that the call filled the
    // rectangle in.
    RECT client{1, 1, 1, 1};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 0);
    EXPECT_EQ(client.bottom, 0);
    // A minimised window asks for no painting; the paint comes with the restore.
    EXPECT_TRUE(Drain().empty());

    // A restore request, the way the framework answers a maximise.
    PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // With no handler set, the procedure passes the command to DefWindowProcW, which does the
    // restoring.
    DispatchMessageW(&msg);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(Seen().back().message, WM_SIZE);
    EXPECT_EQ(Seen().back().wParam, static_cast<WPARAM>(SIZE_RESTORED));
    EXPECT_EQ(Seen().back().lParam, MAKELPARAM(320, 240));
    std::vector<MSG> taken = Drain();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, WM_PAINT);
}

TEST_F(Window, MaximiseTakesItsRectangleFromMinMaxInfo)
{
    HWND window = Create(kWindowed | WS_THICKFRAME | WS_MAXIMIZEBOX);
    RECT before{};
    GetWindowRect(window, &before);
    // Without an answer the window fills the work area.
    ShowWindow(window, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(window));
    RECT work = WorkArea();
    RECT maximised{};
    GetWindowRect(window, &maximised);
    EXPECT_EQ(maximised.left, work.left);
    EXPECT_EQ(maximised.right, work.right);
    EXPECT_EQ(maximised.bottom, work.bottom);
    ShowWindow(window, SW_RESTORE);
    RECT restored{};
    GetWindowRect(window, &restored);
    // Maximising must have kept the earlier rectangle, or there would be nothing to go back to.
    EXPECT_EQ(restored.left, before.left);
    EXPECT_EQ(restored.right, before.right);

    // A window that answers with its own rectangle keeps its size and place.
    OnMessage() = [](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message != WM_GETMINMAXINFO)
            return false;
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        // From the window at (100, 50) this gives size 320 by 240 and position (100, 50), so
        // maximising leaves the rectangle as it was while the state still changes.
        limits->ptMaxSize = POINT{rect.right - rect.left, rect.bottom - rect.top};
        limits->ptMaxPosition = POINT{rect.left, rect.top};
        result = 1;
        return true;
    };
    Seen().clear();
    ShowWindow(window, SW_MAXIMIZE);
    GetWindowRect(window, &maximised);
    ExpectRect(maximised, before.left, before.top, before.right, before.bottom);
    ASSERT_EQ(CountSeen(WM_SIZE), 1u);
    EXPECT_EQ(Seen().back().wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
}

TEST_F(Window, DestroyingDropsQueuedMessagesAndTheCapture)
{
    HWND window = Create();
    // The second window shows that only messages of the destroyed one are dropped.
    HWND other = Create();
    Drain();
    PostMessageW(window, WM_USER, 0, 0);
    PostMessageW(other, WM_USER, 0, 0);
    SetCapture(window);
    Seen().clear();
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(CountSeen(WM_DESTROY), 1u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetCapture(), nullptr);
    // The surviving window may still need painting, which is not what is counted here.
    std::vector<MSG> taken = DrainWithoutPaint();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].hwnd, other);
    EXPECT_EQ(SdlFromHwnd(window), nullptr);
}

TEST_F(Window, PaintingValidatesAndErasesWhenAsked)
{
    HWND window = Create();
    Drain();
    MSG msg;
    // Draining has validated the window, so the queue must be empty before the test asks for a
    // repaint.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_TRUE(InvalidateRect(window, nullptr, TRUE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    Seen().clear();
    PAINTSTRUCT paint{};
    // BeginPaint sends WM_ERASEBKGND because the invalidation asked for erasing, and it validates
    // the window; taking WM_PAINT from the queue does not.
    HDC dc = BeginPaint(window, &paint);
    EXPECT_NE(dc, nullptr);
    // A null rectangle invalidates the whole client area, 320 wide here.
    EXPECT_EQ(paint.rcPaint.right, 320);
    EXPECT_EQ(CountSeen(WM_ERASEBKGND), 1u);
    // The class has no background brush, so nothing was erased.
    EXPECT_TRUE(paint.fErase);
    EXPECT_TRUE(EndPaint(window, &paint));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // Hidden windows are not painted.
    InvalidateRect(window, nullptr, FALSE);
    ShowWindow(window, SW_HIDE);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Window, ForegroundFollowsTheFocus)
{
    HWND window = Create();
    Push(WindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED));
    // The foreground window changes when the queue is read and the focus event handled, not when
    // it is pushed.
    DrainWithoutPaint();
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_TRUE(SetForegroundWindow(window));
    EXPECT_TRUE(BringWindowToTop(window));
    // The thread ids are made up: the call is expected to report success whatever they are.
    EXPECT_TRUE(AttachThreadInput(1, 2, TRUE));
    DWORD process = 0;
    EXPECT_NE(GetWindowThreadProcessId(window, &process), 0u);
    EXPECT_EQ(process, static_cast<DWORD>(getpid()));
    Push(WindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST));
    DrainWithoutPaint();
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_FALSE(SetForegroundWindow(kNoWindow));
}

} // namespace
} // namespace mw::test
