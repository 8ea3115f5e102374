// The screen lock as the desktop reports it on D-Bus, heard through private
// buses that stand in for the system and session buses: which signals lock
// and unlock, which are ignored (strangers, wrong paths, wrong arguments),
// that trust follows the owner of a name, and what happens without a bus.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

#include "platform/win32/Session.h"
#include "tests/platform/WindowFixture.h"
#include "tests/support/PrivateBus.h"

namespace mw::test
{
namespace
{

using Clock = std::chrono::steady_clock;
using Buses = CDesktopBuses;

// Each test starts from a registered window, an unlocked screen and a watch known to be listening.
// The buses are a member, so they are up before SetUp runs and outlast TearDown.
class SessionLock : public CWindowFixture
{
protected:
    void SetUp() override
    {
        CWindowFixture::SetUp();
        // A bus that failed to start is reported here, before a registration that would have
        // nothing to listen to.
        ASSERT_EQ(m_Buses.Error(), "");
        m_Window = Create();
        ASSERT_TRUE(WTSRegisterSessionNotification(m_Window, NOTIFY_FOR_THIS_SESSION));
        // This comes last because it needs the registered window. Without it a test's first signal
        // could be sent before the watch subscribes and be lost.
        WaitUntilHeard();
    }

    void TearDown() override
    {
        // The window is still null when SetUp stopped before creating it. Unregistering comes
        // before the base class's teardown, while the handle is still the fixture's.
        if (m_Window)
            WTSUnRegisterSessionNotification(m_Window);
        CWindowFixture::TearDown();
    }

    // The lock changes posted to the window, until `count` came or the time is up.
    std::vector<WPARAM> Changes(size_t count, int timeoutMs)
    {
        // The result may hold fewer than `count` entries, or none, when the time runs out. Callers
        // compare the whole vector, so a missing change shows as a failed comparison and not as a
        // hang.
        std::vector<WPARAM> changes;
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (changes.size() < count && Clock::now() < end)
        {
            MSG msg{};
            // The same message is the lower and upper bound of the filter, so other messages stay
            // queued and cannot be mistaken for a lock change.
            if (PeekMessageW(&msg, m_Window, WM_WTSSESSION_CHANGE, WM_WTSSESSION_CHANGE, PM_REMOVE))
                changes.push_back(msg.wParam);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return changes;
    }
    // It returns as soon as one change arrives, so the five seconds are spent only when the change
    // is missing.
    std::vector<WPARAM> NextChange() { return Changes(1, 5000); }
    // Nothing is posted for a while (a signal that counted arrives within milliseconds).
    std::vector<WPARAM> Quiet() { return Changes(1, 150); }

    // The watch thread subscribes in the background: the login manager locks
    // until the window hears it, then unlocks.
    void WaitUntilHeard()
    {
        // D-Bus does not keep signals for later subscribers, so the Lock is repeated until one
        // gets through. The screen is left unlocked, which is the state the tests build on.
        std::vector<WPARAM> heard;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
        while (heard.empty() && Clock::now() < end)
        {
            ASSERT_TRUE(m_Buses.LockSession(true));
            // The short wait sets the pace of the retries: about one Lock every 50 ms until the
            // first change is seen.
            heard = Changes(1, 50);
        }
        // The loop also ends on timeout, leaving `heard` empty, and this comparison then fails
        // with the message.
        ASSERT_EQ(heard, std::vector<WPARAM>{WTS_SESSION_LOCK}) << "the watch never heard the login manager";
        ASSERT_TRUE(m_Buses.LockSession(false));
        ASSERT_EQ(NextChange(), std::vector<WPARAM>{WTS_SESSION_UNLOCK});
    }

    // The watch's own connection on the session bus.
    std::string WatchOnSessionBus()
    {
        // The watch is found by elimination: it is the connection that neither saver owns and that
        // the stranger lists as other than itself. Another peer added to the session bus would
        // have to be excluded here too, or its name could be returned instead.
        const std::string saver = m_Buses.saver->UniqueName();
        const std::string gnome = m_Buses.gnomeSaver->UniqueName();
        for (const std::string& name : m_Buses.sessionStranger->OtherConnections())
            if (name != saver && name != gnome)
                return name;
        // An empty name means no such connection was found. The caller asserts against it before
        // using it as a destination.
        return std::string();
    }

    Buses m_Buses;
    HWND m_Window = nullptr;
};

// One row of the sequence below. Zero can stand for silence because WTS_SESSION_LOCK is 7 and
// WTS_SESSION_UNLOCK is 8.
struct Step
{
    const char* what;
    std::function<bool(Buses&)> send;
    // 0: nothing is posted.
    WPARAM change;
};

// The steps share one window and one watch, so their order matters: each row's expectation depends
// on the state the rows before it left. For example, the saver starting in the second row is
// silent because the first row already locked the screen, while the same signal in the fifth row
// locks it.
TEST_F(SessionLock, TheLastSignalOfAnOwnerDecidesAndEachChangeIsPostedOnce)
{
    const Step steps[] = {
        {"the login manager locks", [](Buses& b) { return b.LockSession(true); }, WTS_SESSION_LOCK},
        {"a screen saver starting on a locked screen", [](Buses& b) { return b.SaverActive(false, true); }, 0},
        {"the login manager unlocks", [](Buses& b) { return b.LockSession(false); }, WTS_SESSION_UNLOCK},
        {"a second unlock", [](Buses& b) { return b.LockSession(false); }, 0},
        {"the freedesktop screen saver starts", [](Buses& b) { return b.SaverActive(false, true); },
         WTS_SESSION_LOCK},
        {"the GNOME screen saver ends", [](Buses& b) { return b.SaverActive(true, false); }, WTS_SESSION_UNLOCK},
        {"the GNOME screen saver starts", [](Buses& b) { return b.SaverActive(true, true); }, WTS_SESSION_LOCK},
        {"the login manager unlocks a screen saver's lock", [](Buses& b) { return b.LockSession(false); },
         WTS_SESSION_UNLOCK},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.send(m_Buses));
        // Silence has to be waited out for the full quiet period, whereas an expected change ends
        // the wait at once.
        if (step.change)
            EXPECT_EQ(NextChange(), std::vector<WPARAM>{step.change});
        else
            EXPECT_EQ(Quiet(), std::vector<WPARAM>{});
    }
}

TEST_F(SessionLock, SignalsFromStrangersOtherSessionsAndOfTheWrongShapeAreIgnored)
{
    // Signals addressed to one connection reach it without matching its subscriptions. The unique
    // names are needed to send such signals, so that the watch's own checks are tried and not just
    // the bus's filtering.
    const std::string watchOnSystem = m_Buses.login->LastSessionCaller();
    const std::string watchOnSession = WatchOnSessionBus();
    ASSERT_FALSE(watchOnSystem.empty());
    ASSERT_FALSE(watchOnSession.empty());
    // The pointers stay valid because the strings they come from are const and live to the end of
    // the test, beyond the lambdas that capture them.
    const char* toSystem = watchOnSystem.c_str();
    const char* toSession = watchOnSession.c_str();

    // Each of these would lock the screen if it counted.
    const std::vector<std::pair<const char*, std::function<bool()>>> locks = {
        {"a stranger's Lock of this session",
         [&] { return m_Buses.systemStranger->Emit(Buses::kSessionPath, Buses::kLoginSession, "Lock"); }},
        {"a stranger's Lock sent to the watch alone",
         [&] { return m_Buses.systemStranger->Emit(Buses::kSessionPath, Buses::kLoginSession, "Lock", {}, toSystem); }},
        {"the login manager's Lock of another session",
         [&] {
             // The sender is the right one and only the object path differs. Addressing the watch
             // makes sure the signal arrives despite the foreign path.
             return m_Buses.login->Emit("/org/freedesktop/login1/session/c8", Buses::kLoginSession, "Lock", {},
                                        toSystem);
         }},
        {"the login manager's Lock with an argument",
         [&] { return m_Buses.login->Emit(Buses::kSessionPath, Buses::kLoginSession, "Lock", {true}); }},
        {"a stranger's screen saver signal",
         [&] { return m_Buses.sessionStranger->Emit(Buses::kSaverPath, Buses::kSaverService, "ActiveChanged", {true}); }},
        {"a stranger's screen saver signal sent to the watch alone",
         [&] {
             return m_Buses.sessionStranger->Emit(Buses::kGnomeSaverPath, Buses::kGnomeSaverService, "ActiveChanged",
                                                  {true}, toSession);
         }},
        {"the GNOME saver's owner speaking for the freedesktop saver",
         [&] {
             // This peer owns a trusted name, but not the one whose interface it uses here, so
             // owning some saver name must not be enough.
             return m_Buses.gnomeSaver->Emit(Buses::kSaverPath, Buses::kSaverService, "ActiveChanged", {true},
                                             toSession);
         }},
        {"ActiveChanged with a string",
         [&] { return m_Buses.saver->Emit(Buses::kSaverPath, Buses::kSaverService, "ActiveChanged", {"true"}); }},
        {"ActiveChanged without its argument",
         [&] { return m_Buses.saver->Emit(Buses::kSaverPath, Buses::kSaverService, "ActiveChanged"); }},
        {"ActiveChanged with one argument too many",
         [&] {
             // The first argument alone would be valid, so the signal has to be turned down for
             // its argument count.
             return m_Buses.saver->Emit(Buses::kSaverPath, Buses::kSaverService, "ActiveChanged", {true, int32_t(1)});
         }},
    };
    // The screen is unlocked throughout this loop, so a signal that wrongly counted would be
    // posted as a lock and break the silence.
    for (const auto& [what, send] : locks)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(send());
        EXPECT_EQ(Quiet(), std::vector<WPARAM>{});
    }

    // And these would unlock it.
    ASSERT_TRUE(m_Buses.LockSession(true));
    // The screen must be locked before the next table runs. On an unlocked screen an Unlock posts
    // nothing even when it counts, and the checks would prove nothing.
    ASSERT_EQ(NextChange(), std::vector<WPARAM>{WTS_SESSION_LOCK});
    const std::vector<std::pair<const char*, std::function<bool()>>> unlocks = {
        {"a stranger's Unlock sent to the watch alone",
         [&] {
             return m_Buses.systemStranger->Emit(Buses::kSessionPath, Buses::kLoginSession, "Unlock", {}, toSystem);
         }},
        {"a stranger's inactive screen saver sent to the watch alone",
         [&] {
             return m_Buses.sessionStranger->Emit(Buses::kSaverPath, Buses::kSaverService, "ActiveChanged", {false},
                                                  toSession);
         }},
    };
    for (const auto& [what, send] : unlocks)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(send());
        EXPECT_EQ(Quiet(), std::vector<WPARAM>{});
    }
    // A genuine unlock ends the test, because a watch that had died would have passed all the
    // silent checks as well.
    ASSERT_TRUE(m_Buses.LockSession(false));
    EXPECT_EQ(NextChange(), std::vector<WPARAM>{WTS_SESSION_UNLOCK}) << "the watch still listens";
}

// Three stages share one unlocked screen: no owner, a new owner with the old one still talking,
// then the new owner talking. All send the same active signal, so the final lock can be posted
// only if the earlier ones left the state alone.
TEST_F(SessionLock, TrustMovesWithTheOwnershipOfTheName)
{
    CBusPeer& previous = *m_Buses.saver;
    CBusPeer& next = *m_Buses.sessionStranger;
    auto active = [](CBusPeer& peer, bool on) {
        return peer.Emit(Buses::kSaverPath, Buses::kSaverService, "ActiveChanged", {on});
    };
    // The name is given up before the stranger asks for it, so the two never compete for it. The
    // old peer stays connected and can still emit.
    ASSERT_TRUE(previous.Release(Buses::kSaverService));
    ASSERT_TRUE(active(previous, true));
    EXPECT_EQ(Quiet(), std::vector<WPARAM>{}) << "nobody owns the name";

    ASSERT_TRUE(next.Own(Buses::kSaverService));
    ASSERT_TRUE(active(previous, true));
    EXPECT_EQ(Quiet(), std::vector<WPARAM>{}) << "the previous owner";
    ASSERT_TRUE(active(next, true));
    EXPECT_EQ(NextChange(), std::vector<WPARAM>{WTS_SESSION_LOCK}) << "the new owner";
}

using SessionLockWithoutBus = CWindowFixture;

TEST_F(SessionLockWithoutBus, OneLineTellsWhyAndDestroyingTheWindowUnregistersIt)
{
    CTempDir dir;
    const char* names[] = {"DBUS_SYSTEM_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
    // The flag tells an unset variable from one set to an empty string, so each can be put back as
    // it was.
    std::vector<std::pair<std::string, bool>> saved;
    for (const char* name : names)
    {
        // The value is copied into a string because setenv and unsetenv may invalidate the pointer
        // getenv returned.
        const char* value = std::getenv(name);
        saved.emplace_back(value ? value : "", value != nullptr);
    }
    // The system address names a socket that does not exist in the fresh directory, so connecting
    // fails. The session bus instead gets no address at all, which gives the expected line two
    // different reasons.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (dir.Path() / "none").string()).c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);

    // Standard error goes to a file while the watch starts.
    const std::string errPath = (dir.Path() / "stderr").string();
    // Text already buffered must go to the real standard error, or it would be counted among the
    // watch's lines.
    std::fflush(stderr);
    // This duplicate keeps the real standard error open while descriptor 2 points to the file.
    const int previousErr = dup(2);
    const int file = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, 2);
    close(file);

    HWND window = Create();
    EXPECT_FALSE(WTSRegisterSessionNotification(nullptr, NOTIFY_FOR_THIS_SESSION));
    EXPECT_TRUE(WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION));
    // The watch starts in the background, so the file is polled for the end of a line, for at most
    // ten seconds.
    const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    while (ReadFileBytes(errPath).find('\n') == std::string::npos && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The window goes while standard error is still redirected, so a second line written by then
    // would be counted below.
    DestroyWindow(window);
    std::fflush(stderr);
    dup2(previousErr, 2);
    close(previousErr);
    for (size_t i = 0; i < saved.size(); ++i)
    {
        if (saved[i].second)
            setenv(names[i], saved[i].first.c_str(), 1);
        else
            unsetenv(names[i]);
    }

    const std::string err = ReadFileBytes(errPath);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(err.rfind("session: the screen lock is not watched on the system bus (", 0), 0u) << err;
    EXPECT_NE(err.find("nor on the session bus (no address)"), std::string::npos) << err;
    EXPECT_FALSE(WTSUnRegisterSessionNotification(window)) << "destroying the window unregistered it";
}

} // namespace
} // namespace mw::test
