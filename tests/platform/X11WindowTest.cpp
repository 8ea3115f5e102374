// A real X window driven by xdotool, to check what a display server sends
// (not events made up by the test). Runs where an X display is set, as under
// xvfb-run, and xdotool is installed; skipped elsewhere.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/win32/Input.h"
#include "tests/platform/WindowFixture.h"

namespace mw::test
{
namespace
{

class X11Window : public CWindowFixture
{
public:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs an X display and xdotool";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        CWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_Window = CreateWindowExW(0, kDoubleClickClassName, u"mwx11test", kWindowed, 100, 50, 320, 240, nullptr,
                                   nullptr, nullptr, nullptr);
        ASSERT_NE(m_Window, nullptr);
        FILE* search = popen("xdotool search --sync --name '^mwx11test$' 2>/dev/null | head -n 1", "r");
        ASSERT_NE(search, nullptr);
        char line[64] = {};
        if (!std::fgets(line, sizeof(line), search))
            line[0] = '\0';
        pclose(search);
        m_XWindow = std::strtoul(line, nullptr, 10);
        ASSERT_NE(m_XWindow, 0ul);
        Xdotool("windowfocus --sync %w");
        Pump(300);
        Seen().clear();
    }

    // Runs xdotool with %w standing for the window.
    void Xdotool(const std::string& arguments)
    {
        std::string command = "xdotool " + arguments;
        for (size_t at = command.find("%w"); at != std::string::npos; at = command.find("%w"))
            command.replace(at, 2, std::to_string(m_XWindow));
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Handles the queue as a message loop does for a while; returns what
    // was taken, each with the Ctrl state seen while it was handled.
    struct Taken
    {
        MSG msg;
        bool ctrlDown;
    };
    std::vector<Taken> Pump(int milliseconds)
    {
        std::vector<Taken> taken;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < deadline)
        {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            {
                taken.push_back(Taken{msg, (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0});
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return taken;
    }

    static std::vector<UINT> Only(const std::vector<Taken>& taken, UINT first, UINT last)
    {
        std::vector<UINT> messages;
        for (const Taken& each : taken)
            if (each.msg.message >= first && each.msg.message <= last)
                messages.push_back(each.msg.message);
        return messages;
    }

    HWND m_Window = nullptr;
    unsigned long m_XWindow = 0;
};

TEST_F(X11Window, ClicksKeysAndTextFromTheServer)
{
    Xdotool("mousemove --sync --window %w 30 40 click --repeat 2 --delay 60 1");
    std::vector<Taken> taken = Pump(300);
    EXPECT_EQ(Only(taken, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    ScreenToClient(m_Window, &cursor);
    EXPECT_EQ(cursor.x, 30);
    EXPECT_EQ(cursor.y, 40);

    Xdotool("click 4");
    taken = Pump(200);
    ASSERT_EQ(Only(taken, WM_MOUSEWHEEL, WM_MOUSEWHEEL).size(), 1u);
    for (const Taken& each : taken)
    {
        if (each.msg.message == WM_MOUSEWHEEL)
        {
            EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(each.msg.wParam), WHEEL_DELTA);
        }
    }

    // A typed letter: its key, then its character, then its release.
    Xdotool("key a");
    taken = Pump(200);
    EXPECT_EQ(Only(taken, WM_KEYDOWN, WM_CHAR), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));

    // Ctrl+Alt+P: ordinary key messages, Ctrl seen down with the P, no character.
    Xdotool("key ctrl+alt+p");
    taken = Pump(200);
    bool sawP = false;
    for (const Taken& each : taken)
    {
        EXPECT_NE(each.msg.message, WM_SYSKEYDOWN);
        EXPECT_NE(each.msg.message, WM_CHAR);
        if (each.msg.message == WM_KEYDOWN && each.msg.wParam == 'P')
        {
            sawP = true;
            EXPECT_TRUE(each.ctrlDown);
        }
    }
    EXPECT_TRUE(sawP);
}

TEST_F(X11Window, RestylingChangesTheRealWindow)
{
    SDL_Window* sdl = platform::CWindowTable::Get().Find(m_Window)->sdl;
    EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_RESIZABLE);
    SetWindowLongW(m_Window, GWL_STYLE, static_cast<LONG>(kWindowed | WS_THICKFRAME));
    EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_RESIZABLE);
    SetWindowLongW(m_Window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
    EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS);
    ASSERT_TRUE(SetWindowPos(m_Window, HWND_TOPMOST, 0, 0, 200, 100, SWP_NOACTIVATE));
    EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_ALWAYS_ON_TOP);
    Pump(300);
    RECT client{};
    GetClientRect(m_Window, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
}

} // namespace
} // namespace mw::test
