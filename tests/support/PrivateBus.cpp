/*
 * Gives tests their own D-Bus daemons and connections that act as desktop services. CPrivateBus
 * starts a daemon on a socket in a temporary folder and reads its address from a pipe; CBusPeer
 * connects to such an address, owns names, sends signals and can answer login session calls on a
 * thread. CDesktopBuses joins them into a system and a session bus and points the environment
 * variables at them until it is destroyed. Constructors report failure through an error text or an
 * empty connection, so callers have to check before relying on the buses.
 */
#include "tests/support/PrivateBus.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this. The daemon is started with the environment of
// the test process.
extern char** environ;

namespace mw::test
{

namespace
{

// Applies to each byte of the address line, not to the line as a whole.
constexpr int kStartTimeoutMs = 10000;
constexpr int kCallTimeoutMs = 5000;

// A bus for one test: anyone may own any name and send anything.
std::string DaemonConfig(const std::string& socketPath)
{
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)" +
           socketPath + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

} // namespace

// On failure m_Address stays empty and m_Error says why. A daemon that started but printed no
// address keeps its m_Pid, so the destructor still ends it.
CPrivateBus::CPrivateBus()
{
    const std::string config = m_Dir.Write("bus.conf", DaemonConfig((m_Dir.Path() / "bus").string())).string();
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
    {
        m_Error = "no pipe";
        return;
    }
    // Keeps the read end out of the daemon. The write end has to be inherited, as the daemon is
    // told its number in --print-address.
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    const std::string configArg = "--config-file=" + config;
    const std::string printArg = "--print-address=" + std::to_string(pipeFds[1]);
    // The pointers lead into the strings above, which have to live until the spawn call returns.
    // --nofork keeps the daemon in the spawned process, so m_Pid is the process to signal later.
    char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(configArg.c_str()),
                    const_cast<char*>("--nofork"),    const_cast<char*>("--nopidfile"),
                    const_cast<char*>("--nosyslog"),  const_cast<char*>(printArg.c_str()),
                    nullptr};
    const int spawned = posix_spawnp(&m_Pid, "dbus-daemon", nullptr, nullptr, argv, environ);
    // With this copy open, a daemon that exits early would not end the pipe, and the read below
    // would wait for its full timeout.
    close(pipeFds[1]);
    // posix_spawnp returns the error number itself, so the text is made from the result and not
    // from errno.
    if (spawned != 0)
    {
        m_Pid = -1;
        m_Error = std::string("cannot start dbus-daemon: ") + std::strerror(spawned);
        close(pipeFds[0]);
        return;
    }
    std::string line;
    char c = 0;
    pollfd readable{pipeFds[0], POLLIN, 0};
    // Ends at the newline, at the end of the pipe, or when nothing arrives in time.
    while (poll(&readable, 1, kStartTimeoutMs) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(pipeFds[0]);
    // c still holds the last byte read, so anything but a newline means the address was cut off,
    // even if part of it arrived.
    if (c != '\n' || line.empty())
        m_Error = "dbus-daemon printed no address";
    else
        m_Address = line;
}

CPrivateBus::~CPrivateBus()
{
    // kill with 0 or -1 would signal a whole group of processes instead of one daemon.
    if (m_Pid <= 0)
        return;
    kill(m_Pid, SIGTERM);
    int status = 0;
    // Collects the exit status so no zombie remains, and makes sure the daemon has ended before
    // the members, its folder among them, are destroyed.
    waitpid(m_Pid, &status, 0);
}

CBusPeer::CBusPeer(const std::string& address)
{
    if (address.empty())
        return;
    // Lets libdbus lock its connections, which Serve needs when it uses one while the test's
    // thread sends on it.
    dbus_threads_init_default();
    DBusError error;
    dbus_error_init(&error);
    // A shared connection would give all peers on one address the same unique name. A private one
    // must be closed before its last reference is dropped.
    m_Connection = dbus_connection_open_private(address.c_str(), &error);
    // Registering gives the connection its unique name. If that fails the peer ends up with no
    // connection, which the other methods take as "not connected".
    if (m_Connection && !dbus_bus_register(m_Connection, &error))
    {
        dbus_connection_close(m_Connection);
        dbus_connection_unref(m_Connection);
        m_Connection = nullptr;
    }
    dbus_error_free(&error);
    // Keeps libdbus from ending the test process when the daemon goes away.
    if (m_Connection)
        dbus_connection_set_exit_on_disconnect(m_Connection, FALSE);
}

CBusPeer::~CBusPeer()
{
    // The thread works on the connection, so it has to be finished before the connection is
    // closed. It looks at m_Stop after waiting at most 20 ms for traffic.
    m_Stop = true;
    if (m_Server.joinable())
        m_Server.join();
    if (!m_Connection)
        return;
    dbus_connection_close(m_Connection);
    dbus_connection_unref(m_Connection);
}

std::string CBusPeer::UniqueName() const
{
    const char* name = m_Connection ? dbus_bus_get_unique_name(m_Connection) : nullptr;
    return name ? name : "";
}

bool CBusPeer::Own(const char* name)
{
    if (!m_Connection)
        return false;
    // Without queueing, a name held by another peer fails at once. Asking again for a name this
    // peer already owns also gives false, since that is a different reply.
    return dbus_bus_request_name(m_Connection, name, DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr) ==
           DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
}

bool CBusPeer::Release(const char* name)
{
    return m_Connection && dbus_bus_release_name(m_Connection, name, nullptr) == DBUS_RELEASE_NAME_REPLY_RELEASED;
}

// Returns the unique names of the other connections. An empty result can also mean that there is
// no connection or that the call failed or timed out.
std::vector<std::string> CBusPeer::OtherConnections()
{
    std::vector<std::string> names;
    if (!m_Connection)
        return names;
    DBusMessage* call =
        dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "ListNames");
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(m_Connection, call, kCallTimeoutMs, nullptr);
    dbus_message_unref(call);
    if (!reply)
        return names;
    char** list = nullptr;
    int count = 0;
    if (dbus_message_get_args(reply, nullptr, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &list, &count, DBUS_TYPE_INVALID))
    {
        const std::string own = UniqueName();
        for (int i = 0; i < count; ++i)
            if (list[i][0] == ':' && own != list[i])
                names.emplace_back(list[i]);
        dbus_free_string_array(list);
    }
    dbus_message_unref(reply);
    return names;
}

// True means the signal was built and queued, not that anyone received it. Without a destination
// it is a broadcast.
bool CBusPeer::Emit(const char* path, const char* interface, const char* member, const std::vector<BusArg>& args,
                    const char* destination)
{
    if (!m_Connection)
        return false;
    DBusMessage* signal = dbus_message_new_signal(path, interface, member);
    if (!signal)
        return false;
    bool ok = !destination || dbus_message_set_destination(signal, destination);
    for (const BusArg& arg : args)
    {
        if (const bool* flag = std::get_if<bool>(&arg))
        {
            // A D-Bus boolean is read as 32 bits, so the address of a C++ bool cannot be passed.
            const dbus_bool_t value = *flag ? TRUE : FALSE;
            ok = ok && dbus_message_append_args(signal, DBUS_TYPE_BOOLEAN, &value, DBUS_TYPE_INVALID);
        }
        else if (const int32_t* number = std::get_if<int32_t>(&arg))
            ok = ok && dbus_message_append_args(signal, DBUS_TYPE_INT32, number, DBUS_TYPE_INVALID);
        else
        {
            // libdbus wants the address of a pointer to the text, and copies the text into the
            // message during the call.
            const char* text = std::get<std::string>(arg).c_str();
            ok = ok && dbus_message_append_args(signal, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
        }
    }
    ok = ok && dbus_connection_send(m_Connection, signal, nullptr);
    // The send queue holds its own reference to the message.
    dbus_message_unref(signal);
    // A serving thread writes it within its next turn; flushing here would
    // wait for that thread to let go of the connection, which it seldom does.
    if (!m_Server.joinable())
        dbus_connection_flush(m_Connection);
    return ok;
}

void CBusPeer::ServeLoginSession(std::string sessionId, std::string sessionPath)
{
    if (!m_Connection || m_Server.joinable())
        return;
    // Both texts are set before the thread starts and are not changed afterwards, as a second call
    // returns above; the thread can therefore read them without the mutex.
    m_SessionId = std::move(sessionId);
    m_SessionPath = std::move(sessionPath);
    m_Server = std::thread(&CBusPeer::Serve, this);
}

std::string CBusPeer::LastSessionCaller()
{
    // The serving thread may be writing the name, so a copy is made under the lock.
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_LastCaller;
}

void CBusPeer::Serve()
{
    const char* manager = "org.freedesktop.login1.Manager";
    // Waits up to 20 ms for traffic and also writes out queued messages. It gives false once the
    // connection is lost, which ends the thread too.
    while (!m_Stop && dbus_connection_read_write(m_Connection, 20))
    {
        while (DBusMessage* message = dbus_connection_pop_message(m_Connection))
        {
            DBusMessage* reply = nullptr;
            const char* id = nullptr;
            dbus_uint32_t pid = 0;
            // The id points into the message, so it may be used only until the message is released
            // at the end of the turn.
            if (dbus_message_is_method_call(message, manager, "GetSession") &&
                dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &id, DBUS_TYPE_INVALID))
            {
                if (m_SessionId == id)
                {
                    reply = dbus_message_new_method_return(message);
                    const char* path = m_SessionPath.c_str();
                    dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID);
                }
                else
                    reply = dbus_message_new_error(message, "org.freedesktop.login1.NoSuchSession", "no such session");
            }
            else if (dbus_message_is_method_call(message, manager, "GetSessionByPID") &&
                     dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID))
            {
                // Any process id gets the one session; the number is read just to check that the
                // call has the right argument.
                reply = dbus_message_new_method_return(message);
                const char* path = m_SessionPath.c_str();
                dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID);
            }
            else if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL)
                reply = dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD, "unknown method");
            // Messages that are not method calls, such as signals, are dropped without a reply.
            if (reply)
            {
                // Error replies do not count as a session caller. The name is stored before the
                // reply is sent, so a client that has its answer can rely on LastSessionCaller
                // showing it.
                if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN)
                {
                    std::lock_guard<std::mutex> guard(m_Mutex);
                    m_LastCaller = dbus_message_get_sender(message) ? dbus_message_get_sender(message) : "";
                }
                dbus_connection_send(m_Connection, reply, nullptr);
                dbus_message_unref(reply);
            }
            dbus_message_unref(message);
        }
    }
}

CDesktopBuses::CDesktopBuses()
{
    // Saved before anything can fail, because the destructor restores the variables after an early
    // return as well. The flag tells a variable that was not set from one that was empty.
    for (const char* name : {"DBUS_SYSTEM_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_ID"})
    {
        const char* value = std::getenv(name);
        m_Saved.push_back(SavedVariable{name, value ? value : "", value != nullptr});
    }
    if (systemBus.Address().empty() || sessionBus.Address().empty())
    {
        m_Error = systemBus.Address().empty() ? systemBus.Error() : sessionBus.Error();
        return;
    }
    // The peers are created only when both buses run; until then they are empty, and LockSession
    // and SaverActive return false. The two strangers own no service name, so their signals come
    // from a connection that is not the owner.
    login.emplace(systemBus.Address());
    systemStranger.emplace(systemBus.Address());
    saver.emplace(sessionBus.Address());
    gnomeSaver.emplace(sessionBus.Address());
    sessionStranger.emplace(sessionBus.Address());
    if (!login->Own(kLoginService) || !saver->Own(kSaverService) || !gnomeSaver->Own(kGnomeSaverService) ||
        !systemStranger->IsConnected() || !sessionStranger->IsConnected())
    {
        m_Error = "the peers could not connect or own their names";
        return;
    }
    // The login service answers before the variables lead anyone to its bus.
    login->ServeLoginSession(kSessionId, kSessionPath);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", systemBus.Address().c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", sessionBus.Address().c_str(), 1);
    setenv("XDG_SESSION_ID", kSessionId, 1);
}

CDesktopBuses::~CDesktopBuses()
{
    for (const SavedVariable& variable : m_Saved)
    {
        if (variable.set)
            setenv(variable.name, variable.value.c_str(), 1);
        else
            unsetenv(variable.name);
    }
}

// Sent by the peer that owns the login service name, on the path that its session replies give
// out.
bool CDesktopBuses::LockSession(bool lock)
{
    return login && login->Emit(kSessionPath, kLoginSession, lock ? "Lock" : "Unlock");
}

bool CDesktopBuses::SaverActive(bool gnome, bool active)
{
    std::optional<CBusPeer>& owner = gnome ? gnomeSaver : saver;
    // The service name also serves as the interface name of the signal, and its one argument is
    // the new state.
    return owner && owner->Emit(gnome ? kGnomeSaverPath : kSaverPath, gnome ? kGnomeSaverService : kSaverService,
                                "ActiveChanged", {active});
}

} // namespace mw::test
