// The window messages the application handles, driven through the message
// queue and the real message loop: activation, minimising, the workstation
// lock, close and quit, maximising, the system menu, display changes and
// messages that arrive while another is handled.

#include <algorithm>
#include <chrono>

#include "core/Clock.h"
#include "platform/win32/Input.h"
#include "platform/win32/Session.h"
#include "sound/Sound.h"
#include "tests/app/AppFixture.h"

namespace mw::test
{
namespace
{

using MessageLoop = CAppFixture;
using Clock = std::chrono::steady_clock;

bool Contains(const std::vector<UINT>& messages, UINT message)
{
    return std::find(messages.begin(), messages.end(), message) != messages.end();
}

// Deactivation must stop updates, drawing and clocks together, while the loop keeps taking
// messages so that the activation can arrive.
TEST_F(MessageLoop, DeactivationStopsClocksAndFramesUntilActivation)
{
    CTestApplication& app = Start();
    core::CClock* clock = core::CTimeManager::GetInstance().CreateClock();
    RunPasses({});
    const int renders = app.renders;
    const int updates = app.updates;
    const int32_t elapsed = clock->m_Elapsed;
    m_Platform->ShowSystemCursor(false);

    const Clock::time_point start = Clock::now();
    // The deactivation is first in the queue, so the passes for the five empty messages and the
    // stop run inactive as well.
    std::vector<MSG> messages(6, Message(WM_NULL));
    messages[0] = Message(WM_ACTIVATEAPP, FALSE);
    RunPasses(messages);
    const auto inactive = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // Seven passes (the six messages and the stop), each sleeping instead of a frame.
    EXPECT_GE(inactive.count(), 7 * int(core::CApplication::kInactiveSleepMs));
    EXPECT_EQ(app.renders, renders);
    EXPECT_EQ(app.updates, updates);
    EXPECT_EQ(clock->m_Elapsed, elapsed);
    EXPECT_TRUE(ClocksPaused());
    EXPECT_FALSE(app.IsRunning());
    EXPECT_FALSE(app.IsActive());
    EXPECT_TRUE(m_Platform->IsSystemCursorShown()) << "leaving the running state shows the system cursor";

    RunPasses({Message(WM_ACTIVATEAPP, TRUE)});
    EXPECT_FALSE(ClocksPaused());
    EXPECT_TRUE(app.IsRunning());
    // Two passes, the activation's and the stop's, both with a frame: the message is handled
    // before its pass chooses between frame and sleep.
    EXPECT_EQ(app.renders, renders + 2);
    EXPECT_EQ(app.updates, updates + 2);
    // The clocks move on from the resume; the time spent inactive is left out.
    EXPECT_LT(clock->m_Elapsed - elapsed, int32_t(inactive.count()));
    EXPECT_EQ(app.activeChanges, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Contains(m_Platform->defaulted, WM_ACTIVATEAPP));
    // The time manager is shared by the whole process, so the test gives its clock back.
    core::CTimeManager::GetInstance().DestroyClock(clock);
}

// Minimising and losing the focus are two reasons for one pause. The pause counts must stay at 1
// when both hold, or a single restore would leave sounds and clocks paused.
TEST_F(MessageLoop, MinimisingPausesSoundsOnceAndRestoringDrawsAgain)
{
    CTestApplication& app = Start();
    const int handle = PlayDemoMusic();
    ASSERT_NE(handle, 0);
    sound::CAudioManager& audio = sound::CAudioManager::GetInstance();
    auto pauses = [&] { return audio.FindSound(handle)->GetPauseCount(); };

    ShowWindow(Window(), SW_MINIMIZE);
    // No pass has run yet: the state changes within the ShowWindow call, whose messages go
    // straight to the window procedure.
    EXPECT_TRUE(app.IsMinimized());
    EXPECT_EQ(pauses(), 1);
    const int renders = app.renders;
    RunPasses({Message(WM_NULL)});
    EXPECT_EQ(app.renders, renders) << "no frames while minimised";

    // Losing the focus as well pauses nothing twice.
    RunPasses({Message(WM_ACTIVATEAPP, FALSE)});
    EXPECT_EQ(pauses(), 1);
    EXPECT_EQ(core::CTimeManager::GetInstance().GetRootGroup()->GetPauseCount(), 1);
    RunPasses({Message(WM_ACTIVATEAPP, TRUE)});
    EXPECT_EQ(pauses(), 1) << "still minimised";
    EXPECT_FALSE(app.IsRunning());

    ShowWindow(Window(), SW_RESTORE);
    EXPECT_FALSE(app.IsMinimized());
    EXPECT_TRUE(app.IsRunning());
    // One resume brings the count back to 0; had the focus loss added a second pause, 1 would be
    // left.
    EXPECT_EQ(pauses(), 0);
    EXPECT_FALSE(ClocksPaused());
    RunPasses({});
    EXPECT_GT(app.renders, renders);
    EXPECT_EQ(app.activeChanges, (std::vector<bool>{false, true}));
}

// Passes of an inactive application draw nothing, so the restore itself has to bring about one
// frame. The three passes here, for two empty messages and the stop, must not draw more than that.
TEST_F(MessageLoop, RestoringAnInactiveWindowDrawsOneFrame)
{
    CTestApplication& app = Start();
    RunPasses({Message(WM_ACTIVATEAPP, FALSE)});
    ShowWindow(Window(), SW_MINIMIZE);
    const int renders = app.renders;
    ShowWindow(Window(), SW_RESTORE);
    RunPasses({Message(WM_NULL), Message(WM_NULL)});
    EXPECT_EQ(app.renders, renders + 1);
    EXPECT_FALSE(app.IsRunning());
}

// Unlike deactivation, a lock leaves the application active: the clocks stand still, but updates
// and frames go on in both passes, the lock's and the stop's.
TEST_F(MessageLoop, WorkstationLockStopsClocksButNotFrames)
{
    CTestApplication& app = Start();
    const int renders = app.renders;
    const int updates = app.updates;
    RunPasses({Message(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK)});
    EXPECT_FALSE(app.IsRunning());
    EXPECT_TRUE(app.IsActive());
    EXPECT_TRUE(ClocksPaused());
    EXPECT_EQ(app.updates, updates + 2);
    EXPECT_EQ(app.renders, renders + 2);
    RunPasses({Message(WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK)});
    EXPECT_TRUE(app.IsRunning());
    EXPECT_FALSE(ClocksPaused());
}

TEST_F(MessageLoop, CloseEndsTheLoopAfterTheCurrentPassForGood)
{
    CTestApplication& app = Start();
    RunPasses({});
    const int updates = app.updates;
    // The empty message is queued behind the close, so its absence from app.messages shows that
    // the loop ended before taking it.
    RunPasses({Message(WM_CLOSE), Message(WM_NULL)});
    EXPECT_EQ(app.quits, 1);
    EXPECT_EQ(app.updates, updates) << "the pass that handled the close ran no frame";
    EXPECT_TRUE(m_Platform->IsQuitRequested());
    EXPECT_FALSE(Contains(app.messages, WM_NULL));
    // The default handling destroyed the window.
    EXPECT_EQ(Window(), nullptr);

    // The quit request stays set, so a second Run returns without an update.
    app.Run();
    EXPECT_EQ(app.updates, updates);
    app.Shutdown();
    EXPECT_TRUE(app.IsShutDown());
    EXPECT_NE(Log().find("[app][1]: shutdown complete..."), std::string::npos);
}

TEST_F(MessageLoop, EndSessionQuitsOnlyWhenTheSessionEnds)
{
    // Windows also sends WM_ENDSESSION with wParam FALSE, when the session does not end after all;
    // the application must then carry on.
    for (WPARAM ending : {WPARAM(FALSE), WPARAM(TRUE)})
    {
        CTestApplication& app = Start();
        RunPasses({Message(WM_ENDSESSION, ending)});
        EXPECT_EQ(app.quits, ending ? 1 : 0) << "wParam " << ending;
        EXPECT_EQ(m_Platform->IsQuitRequested(), ending != 0);
    }
}

// WM_QUIT belongs to the thread and not to a window, so it never reaches the window procedure; the
// loop itself has to turn it into the quit sequence.
TEST_F(MessageLoop, QuitPostedToTheThreadRunsTheQuitSequence)
{
    CTestApplication& app = Start();
    PostQuitMessage(0);
    app.Run();
    EXPECT_EQ(app.quits, 1);
    EXPECT_TRUE(m_Platform->IsQuitRequested());
}

TEST_F(MessageLoop, ExitLoopEndsOnlyTheRunningLoop)
{
    CTestApplication& app = Start();
    const int updates = app.updates;
    // Asked for before the loop starts: the next loop returns at once.
    m_Platform->ExitLoop();
    // The early request is used up by this Run: no update happens here, while the next loop runs
    // its two passes as usual.
    app.Run();
    EXPECT_EQ(app.updates, updates);
    RunPasses({Message(WM_NULL)});
    EXPECT_EQ(app.updates, updates + 2);
    EXPECT_FALSE(m_Platform->IsQuitRequested());
}

TEST_F(MessageLoop, MessagesTheApplicationStopsGetNoDefaultProcessing)
{
    CTestApplication& app = Start();
    struct Case
    {
        const char* what;
        UINT message;
        WPARAM wParam;
        bool defaulted;
        LRESULT result;
    };
    // Windows uses the low four bits of a system command's wParam itself. SC_KEYMENU | 2 therefore
    // fails an exact comparison and goes to the default handling.
    const Case cases[] = {
        {"Alt opens no system menu", WM_SYSCOMMAND, SC_KEYMENU, false, 0},
        {"other system commands", WM_SYSCOMMAND, SC_SCREENSAVE, true, 0},
        {"only exactly SC_KEYMENU", WM_SYSCOMMAND, SC_KEYMENU | 2u, true, 0},
        {"activation", WM_ACTIVATEAPP, TRUE, false, 0},
        {"session change", WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, false, 0},
        {"background never erased", WM_ERASEBKGND, 0, false, 1},
        {"a key without Ctrl and Alt", WM_KEYDOWN, 'P', true, 0},
        {"cursor", WM_SETCURSOR, 0, true, 0},
    };
    for (const Case& c : cases)
    {
        // The list would otherwise still hold messages from start-up and earlier cases, and a
        // check could match one of those.
        m_Platform->defaulted.clear();
        EXPECT_EQ(SendMessageW(Window(), c.message, c.wParam, 0), c.result) << c.what;
        EXPECT_EQ(Contains(m_Platform->defaulted, c.message), c.defaulted) << c.what;
    }

    // An Alt+key character asks for the system menu through the default
    // handling; the menu request itself is swallowed.
    m_Platform->defaulted.clear();
    app.messages.clear();
    SendMessageW(Window(), WM_SYSCHAR, 'x', 0);
    EXPECT_TRUE(Contains(app.messages, WM_SYSCOMMAND));
    EXPECT_EQ(m_Platform->defaulted, (std::vector<UINT>{WM_SYSCHAR}));
}

TEST_F(MessageLoop, NestedMessageLeavesTheOuterRecordIntact)
{
    CTestApplication& app = Start();
    constexpr UINT kOuter = WM_APP + 2;
    constexpr UINT kInner = WM_APP + 3;
    // Sends the second message from inside the first one's handling. Returning false lets both go
    // on to the default processing.
    app.intercept = [&](core::CCurrentMessage& msg) {
        if (msg.message == kOuter)
            SendMessageW(Window(), kInner, 0, 0);
        return false;
    };
    m_Platform->defaulted.clear();
    // The inner message finishes first, since it is sent before the outer one reaches its default
    // processing. If the inner one overwrote the outer's record, the outer would go on with the
    // wrong message and the list would not end in kOuter.
    SendMessageW(Window(), kOuter, 0, 0);
    // The outer message's own default processing ran on the outer message.
    EXPECT_EQ(m_Platform->defaulted, (std::vector<UINT>{kInner, kOuter}));
    EXPECT_FALSE(m_Platform->GetCurrentMessage().busy);
}

TEST_F(MessageLoop, MaximiseIsUndone)
{
    CTestApplication& app = Start(320, 180, true);
    RECT before{};
    GetWindowRect(Window(), &before);
    ShowWindow(Window(), SW_MAXIMIZE);
    // The undo is a queued system command and not part of ShowWindow, so the loop has to run
    // before the window is checked.
    RunPasses({});
    EXPECT_FALSE(IsZoomed(Window()));
    RECT after{};
    GetWindowRect(Window(), &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_TRUE(Contains(app.messages, WM_SYSCOMMAND)) << "the restore request went through the queue";
    EXPECT_EQ(app.m_Renderer.GetWidth(), 320u);
}

TEST_F(MessageLoop, DisplayChangeToTheCurrentModeDoesNothing)
{
    CTestApplication& app = Start(320, 180);
    struct Case
    {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool reapplied;
    };
    // WM_DISPLAYCHANGE carries the colour depth in wParam and the size in lParam. The first case
    // equals the renderer's 320 by 180 at 32 bits, so nothing is applied; a difference in either
    // value is enough to apply the mode again.
    const Case cases[] = {
        {"the renderer's own mode", WM_DISPLAYCHANGE, 32, MAKELPARAM(320, 180), false},
        {"another size", WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600), true},
        {"another depth", WM_DISPLAYCHANGE, 16, MAKELPARAM(320, 180), true},
        {"work area", WM_SETTINGCHANGE, SPI_SETWORKAREA, 0, true},
    };
    for (const Case& c : cases)
    {
        app.changing.clear();
        EXPECT_EQ(SendMessageW(Window(), c.message, c.wParam, c.lParam), 1) << c.what;
        // A frame is rendered before the check, so that a mode change carried out by the render
        // step counts as well.
        app.RenderFrame();
        EXPECT_EQ(!app.changing.empty(), c.reapplied) << c.what;
        // A failed EXPECT does not end the test, so the list is tested again before its first
        // entry is read.
        if (c.reapplied && !app.changing.empty())
        {
            EXPECT_FALSE(app.changing[0].fullscreen) << c.what;
            EXPECT_EQ(app.changing[0].width, 320) << "the window keeps its size: " << c.what;
        }
    }
}

TEST_F(MessageLoop, PaintRunsTheRenderStep)
{
    CTestApplication& app = Start();
    const int renders = app.renders;
    // Drawn from the window procedure, with no pass of the loop. The application answers the
    // message itself, so it must not show up in the default processing.
    EXPECT_EQ(SendMessageW(Window(), WM_PAINT, 0, 0), 0);
    EXPECT_EQ(app.renders, renders + 1);
    EXPECT_FALSE(Contains(m_Platform->defaulted, WM_PAINT));
}

} // namespace
} // namespace mw::test
