#pragma once

// D-Bus for tests: message bus daemons of the test's own and connections to
// them that own names, stand in for the login manager and send signals.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <variant>
#include <vector>

#include "tests/support/TempDir.h"

struct DBusConnection;

namespace mw::test
{

// A dbus-daemon on a socket in a temporary folder, stopped on destruction.
class CPrivateBus
{
public:
    CPrivateBus();
    ~CPrivateBus();
    CPrivateBus(const CPrivateBus&) = delete;
    CPrivateBus& operator=(const CPrivateBus&) = delete;

    // Empty when the daemon did not start (Error() tells why).
    const std::string& Address() const { return m_Address; }
    const std::string& Error() const { return m_Error; }

private:
    CTempDir m_Dir;
    pid_t m_Pid = -1;
    std::string m_Address;
    std::string m_Error;
};

// One argument of a signal.
using BusArg = std::variant<bool, int32_t, std::string>;

// A connection to a bus.
class CBusPeer
{
public:
    explicit CBusPeer(const std::string& address);
    ~CBusPeer();
    CBusPeer(const CBusPeer&) = delete;
    CBusPeer& operator=(const CBusPeer&) = delete;

    bool IsConnected() const { return m_Connection != nullptr; }
    std::string UniqueName() const;
    // Takes the name (true when this connection is its owner now) or gives it back.
    bool Own(const char* name);
    bool Release(const char* name);
    // Unique names of the bus's other connections.
    std::vector<std::string> OtherConnections();

    // Sends a signal to whoever listens, or only to the connection
    // `destination`; flushed before it returns unless a thread serves the
    // login session (that thread sends it within 20 ms).
    bool Emit(const char* path, const char* interface, const char* member, const std::vector<BusArg>& args = {},
              const char* destination = nullptr);

    // From now on a thread answers the login manager's GetSession (for the
    // session id) and GetSessionByPID with the session's object path. Take
    // every name before.
    void ServeLoginSession(std::string sessionId, std::string sessionPath);
    // The unique name of the last connection that asked for the session.
    std::string LastSessionCaller();

private:
    void Serve();

    DBusConnection* m_Connection = nullptr;
    std::string m_SessionId;
    std::string m_SessionPath;
    std::thread m_Server;
    std::atomic<bool> m_Stop{false};
    std::mutex m_Mutex;
    std::string m_LastCaller;
};

// A desktop's buses made up for a test: a private system bus with the login
// manager and a private session bus with both screen savers, each owned by
// a connection of the test, a stranger on each bus that owns nothing, and
// the environment pointing this process at them (restored on destruction).
class CDesktopBuses
{
public:
    static constexpr const char* kSessionId = "c7";
    static constexpr const char* kSessionPath = "/org/freedesktop/login1/session/c7";
    static constexpr const char* kLoginService = "org.freedesktop.login1";
    static constexpr const char* kLoginSession = "org.freedesktop.login1.Session";
    static constexpr const char* kSaverService = "org.freedesktop.ScreenSaver";
    static constexpr const char* kGnomeSaverService = "org.gnome.ScreenSaver";
    static constexpr const char* kSaverPath = "/org/freedesktop/ScreenSaver";
    static constexpr const char* kGnomeSaverPath = "/org/gnome/ScreenSaver";

    CDesktopBuses();
    ~CDesktopBuses();
    CDesktopBuses(const CDesktopBuses&) = delete;
    CDesktopBuses& operator=(const CDesktopBuses&) = delete;

    // Empty when everything is in place, else what is not.
    const std::string& Error() const { return m_Error; }

    // The login manager's Lock or Unlock of this session.
    bool LockSession(bool lock);
    // A screen saver's ActiveChanged from its owner (the freedesktop or the
    // GNOME one).
    bool SaverActive(bool gnome, bool active);

    CPrivateBus systemBus;
    CPrivateBus sessionBus;
    std::optional<CBusPeer> login;
    std::optional<CBusPeer> saver;
    std::optional<CBusPeer> gnomeSaver;
    std::optional<CBusPeer> systemStranger;
    std::optional<CBusPeer> sessionStranger;

private:
    std::string m_Error;
    // The variables as they were: name, value, whether it was set.
    struct SavedVariable
    {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<SavedVariable> m_Saved;
};

} // namespace mw::test
