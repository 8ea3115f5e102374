/*
 * Listens on the system and session buses for screen lock signals and turns them into window
 * messages on the main thread. The first registered window creates the watch, whose thread opens a
 * link per bus, subscribes and sleeps in poll until a bus or the wake descriptor has something.
 * Messages are judged against the link's rule table, and a verdict that changes the lock state
 * goes into a mutex-guarded list. The pump takes that list and posts it to the registered windows.
 * Removing the last window sets the stop flag, wakes the thread and joins it.
 */
#include "platform/posix/SessionLockWatch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <dbus/dbus.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sdl/SdlMessageQueue.h"
#include "platform/sdl/SdlWindows.h"
#include "platform/win32/Session.h"

namespace mw::platform
{

namespace
{

// Every call the watch makes waits this long at most for its answer, which
// also bounds how long stopping the watch can take.
constexpr int kCallTimeoutMs = 2000;
constexpr const char* kSystemBusSocket = "/var/run/dbus/system_bus_socket";
constexpr const char* kLoginService = "org.freedesktop.login1";
constexpr const char* kLoginPath = "/org/freedesktop/login1";
constexpr const char* kLoginManager = "org.freedesktop.login1.Manager";
constexpr const char* kLoginSession = "org.freedesktop.login1.Session";

enum class EEffect
{
    kLock,
    kUnlock,
    // The signal's one boolean: true locks.
    kFromArgument,
};

// A signal that counts when the owner of `service` sends it.
struct SignalRule
{
    const char* service;
    const char* interface;
    const char* member;
    // The D-Bus type string the arguments must match exactly: empty for none, "b" for one boolean.
    const char* signature;
    EEffect effect;
    // Only on the object of this process's login session.
    bool onSessionPath;
};

// These signals carry no argument, so the member alone decides. The login manager has an object
// per session, hence the tie to our own path.
constexpr SignalRule kSystemRules[] = {
    {kLoginService, kLoginSession, "Lock", "", EEffect::kLock, true},
    {kLoginService, kLoginSession, "Unlock", "", EEffect::kUnlock, true},
};
// Both names are followed side by side. When both report the same change, Report drops the second.
constexpr SignalRule kSessionRules[] = {
    {"org.freedesktop.ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", "b", EEffect::kFromArgument,
     false},
    {"org.gnome.ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged", "b", EEffect::kFromArgument, false},
};

struct MessageUnref
{
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using MessagePtr = std::unique_ptr<DBusMessage, MessageUnref>;

// A well-known name and the unique name of the connection that owns it
// (empty while nobody does).
struct NameOwner
{
    std::string service;
    std::string unique;
};

// One bus connection of the watch thread and what it follows there.
class CBusLink
{
public:
    // The rules are viewed, not copied, so the table must outlive the link; the constant tables
    // above do.
    explicit CBusLink(std::span<const SignalRule> rules) : m_Rules(rules) {}
    ~CBusLink() { Close(); }
    // A copy would close and release the same connection twice.
    CBusLink(const CBusLink&) = delete;
    CBusLink& operator=(const CBusLink&) = delete;

    // Connects and registers with the bus; false with the reason.
    bool Open(const std::string& address, std::string& error);
    void Close();
    bool IsOpen() const { return m_Connection != nullptr; }
    int Fd() const;

    // Asks the system bus's login manager for the object of the session
    // (by id, else by this process).
    bool FindLoginSession(const std::string& sessionId, std::string& error);
    // Follows the owners of the rules' services and subscribes to their signals.
    bool Subscribe(std::string& error);
    // What Subscribe and FindLoginSession would have found, without a bus.
    void Assume(const std::string& owner, const std::string& sessionPath);

    // Reads what arrived; false once the bus is gone.
    bool Read();
    // The next message that arrived, or null.
    MessagePtr Next();
    // 1 lock, 0 unlock, -1 for a message that does not count (it may update
    // the owners).
    int Judge(DBusMessage* message);

private:
    // The reply of a call (which it takes), or null with the reason.
    MessagePtr Call(DBusMessage* call, std::string& error);
    MessagePtr CallDriver(const char* method, const char* argument, std::string& error);
    bool AddMatch(const std::string& rule, std::string& error);
    void FollowOwnerChange(DBusMessage* message);
    const std::string* OwnerOf(const char* service) const;

    DBusConnection* m_Connection = nullptr;
    std::span<const SignalRule> m_Rules;
    std::vector<NameOwner> m_Owners;
    // The login session's object path; empty when no rule needs it.
    std::string m_SessionPath;
};

// The connection is private, so closing it disturbs no other user of libdbus in the process. A bus
// wants Hello before any other call, and a connection opened this way has to send it itself.
bool CBusLink::Open(const std::string& address, std::string& error)
{
    DBusError failure;
    dbus_error_init(&failure);
    m_Connection = dbus_connection_open_private(address.c_str(), &failure);
    if (!m_Connection)
    {
        error = failure.message ? failure.message : "cannot connect";
        dbus_error_free(&failure);
        return false;
    }
    // With this off, a lost bus shows up as a false result of Read instead of ending the process.
    dbus_connection_set_exit_on_disconnect(m_Connection, FALSE);
    MessagePtr reply = CallDriver("Hello", nullptr, error);
    const char* unique = nullptr;
    if (!reply || !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &unique, DBUS_TYPE_INVALID))
    {
        // Without a reply, Call has already written the reason; only a reply of the wrong shape
        // needs one here.
        if (reply)
            error = "the bus gave no name";
        Close();
        return false;
    }
    // Since Hello was sent by hand, libdbus has to be told the name. The string lies inside the
    // reply, which is still held here.
    dbus_bus_set_unique_name(m_Connection, unique);
    return true;
}

// Does nothing on a closed link, so the destructor may follow an explicit Close. libdbus requires
// a private connection to be closed before its last reference is dropped.
void CBusLink::Close()
{
    if (!m_Connection)
        return;
    dbus_connection_close(m_Connection);
    dbus_connection_unref(m_Connection);
    m_Connection = nullptr;
}

// Needs an open link. The -1 for a connection without a socket suits poll, which skips negative
// descriptors.
int CBusLink::Fd() const
{
    int fd = -1;
    return dbus_connection_get_socket(m_Connection, &fd) ? fd : -1;
}

// A null call stands for a failed allocation, so callers can pass on what they built without
// checking it. Signals that arrive during the wait stay in libdbus's queue until Next takes them.
MessagePtr CBusLink::Call(DBusMessage* call, std::string& error)
{
    if (!call)
    {
        error = "out of memory";
        return nullptr;
    }
    MessagePtr request(call);
    DBusError failure;
    dbus_error_init(&failure);
    MessagePtr reply(dbus_connection_send_with_reply_and_block(m_Connection, call, kCallTimeoutMs, &failure));
    if (!reply)
    {
        error = failure.message ? failure.message : "no reply";
        dbus_error_free(&failure);
    }
    return reply;
}

// Calls a method of the bus itself, with one string argument, or none when argument is null. A
// call whose argument cannot be added is released here, and Call then reports it as out of memory.
MessagePtr CBusLink::CallDriver(const char* method, const char* argument, std::string& error)
{
    DBusMessage* call = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, method);
    if (call && argument && !dbus_message_append_args(call, DBUS_TYPE_STRING, &argument, DBUS_TYPE_INVALID))
    {
        dbus_message_unref(call);
        call = nullptr;
    }
    return Call(call, error);
}

// Waits for the bus to confirm, so the rule is in force once this returns true. Subscribe relies
// on that for its order of steps.
bool CBusLink::AddMatch(const std::string& rule, std::string& error)
{
    return CallDriver("AddMatch", rule.c_str(), error) != nullptr;
}

// Has to run before Subscribe, which writes the path found here into the match rules. Either
// method answers with a single object path; only the argument differs, a string id or a 32-bit
// process id.
bool CBusLink::FindLoginSession(const std::string& sessionId, std::string& error)
{
    const bool byId = !sessionId.empty();
    DBusMessage* call =
        dbus_message_new_method_call(kLoginService, kLoginPath, kLoginManager, byId ? "GetSession" : "GetSessionByPID");
    const char* id = sessionId.c_str();
    const dbus_uint32_t pid = static_cast<dbus_uint32_t>(getpid());
    const bool appended = call && (byId ? dbus_message_append_args(call, DBUS_TYPE_STRING, &id, DBUS_TYPE_INVALID)
                                        : dbus_message_append_args(call, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID));
    if (call && !appended)
    {
        dbus_message_unref(call);
        call = nullptr;
    }
    // The game never starts the login manager.
    if (call)
        dbus_message_set_auto_start(call, FALSE);
    MessagePtr reply = Call(call, error);
    const char* path = nullptr;
    if (!reply)
        return false;
    if (!dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID))
    {
        error = "the login manager named no session";
        return false;
    }
    // Copied because path points into the reply, which is released on return.
    m_SessionPath = path;
    return true;
}

bool CBusLink::Subscribe(std::string& error)
{
    // Ownership is followed before it is asked for, so that no change is missed.
    for (const SignalRule& rule : m_Rules)
    {
        // Rules may share a service: the second login rule finds the entry made for the first and
        // asks nothing again.
        if (OwnerOf(rule.service))
            continue;
        if (!AddMatch(std::string("type='signal',sender='") + DBUS_SERVICE_DBUS + "',path='" + DBUS_PATH_DBUS +
                          "',interface='" + DBUS_INTERFACE_DBUS + "',member='NameOwnerChanged',arg0='" +
                          rule.service + "'",
                      error))
            return false;
        // A name without an owner is normal, so this failure goes to a string of its own and
        // leaves the caller's reason untouched.
        std::string ownerError;
        MessagePtr reply = CallDriver("GetNameOwner", rule.service, ownerError);
        const char* unique = nullptr;
        NameOwner owner{rule.service, std::string()};
        // No reply here means nobody owns the name yet.
        if (reply && dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &unique, DBUS_TYPE_INVALID))
            owner.unique = unique;
        // The entry is added even without an owner, since FollowOwnerChange only updates entries
        // that exist. A service that starts later is picked up that way.
        m_Owners.push_back(std::move(owner));
    }
    for (const SignalRule& rule : m_Rules)
    {
        // Object paths hold only letters, digits, '_' and '/': they cannot
        // break out of the quotes.
        std::string match = std::string("type='signal',sender='") + rule.service + "',interface='" + rule.interface +
                            "',member='" + rule.member + "'";
        // This spares us the signals of other sessions. Judge still checks the path, because a
        // message addressed to this connection arrives without any match.
        if (rule.onSessionPath)
            match += ",path='" + m_SessionPath + "'";
        if (!AddMatch(match, error))
            return false;
    }
    return true;
}

// Gives each distinct service one entry, all with the same owner, so that Judge can run on a link
// that was never opened.
void CBusLink::Assume(const std::string& owner, const std::string& sessionPath)
{
    m_Owners.clear();
    for (const SignalRule& rule : m_Rules)
        if (!OwnerOf(rule.service))
            m_Owners.push_back(NameOwner{rule.service, owner});
    m_SessionPath = sessionPath;
}

// The zero timeout moves only the bytes that are ready, so the thread does not block here. The
// second test notices a disconnect met while reading.
bool CBusLink::Read()
{
    return dbus_connection_read_write(m_Connection, 0) && dbus_connection_get_is_connected(m_Connection);
}

// Pops straight from the incoming queue rather than dispatching through libdbus; the caller owns
// the message.
MessagePtr CBusLink::Next()
{
    return MessagePtr(dbus_connection_pop_message(m_Connection));
}

// Null means that the service has no entry, an empty string that nobody owns its name. The pointer
// is good only until m_Owners changes size.
const std::string* CBusLink::OwnerOf(const char* service) const
{
    for (const NameOwner& owner : m_Owners)
        if (owner.service == service)
            return &owner.unique;
    return nullptr;
}

// Only the bus itself may announce owners, so the sender is checked first. When a name loses its
// owner, next is empty and Judge then accepts no sender for that service.
void CBusLink::FollowOwnerChange(DBusMessage* message)
{
    const char* name = nullptr;
    const char* previous = nullptr;
    const char* next = nullptr;
    if (!dbus_message_has_sender(message, DBUS_SERVICE_DBUS) ||
        !dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &previous,
                               DBUS_TYPE_STRING, &next, DBUS_TYPE_INVALID))
        return;
    for (NameOwner& owner : m_Owners)
        if (owner.service == name)
            owner.unique = next;
}

// Owner changes are applied in the same stream as the signals, so each signal is held against the
// owner at its place in the order. For example, ActiveChanged(true) from ":1.7" gives 1 while
// ":1.7" owns the screen saver name; once NameOwnerChanged has moved the name to ":1.9", the same
// message gives -1.
int CBusLink::Judge(DBusMessage* message)
{
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_SIGNAL)
        return -1;
    if (dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged"))
    {
        FollowOwnerChange(message);
        return -1;
    }
    const char* sender = dbus_message_get_sender(message);
    if (!sender)
        return -1;
    for (const SignalRule& rule : m_Rules)
    {
        if (!dbus_message_is_signal(message, rule.interface, rule.member))
            continue;
        const std::string* owner = OwnerOf(rule.service);
        // The bus stamps messages with the sender's unique name, so that is compared, not the
        // well-known one. An empty owner is ruled out explicitly.
        if (!owner || owner->empty() || *owner != sender)
            continue;
        if (rule.onSessionPath && !dbus_message_has_path(message, m_SessionPath.c_str()))
            continue;
        if (!dbus_message_has_signature(message, rule.signature))
            continue;
        if (rule.effect != EEffect::kFromArgument)
            return rule.effect == EEffect::kLock ? 1 : 0;
        // libdbus stores a boolean as a 32-bit dbus_bool_t; a C++ bool here would be written past
        // its end.
        dbus_bool_t active = FALSE;
        if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_BOOLEAN, &active, DBUS_TYPE_INVALID))
            return -1;
        return active ? 1 : 0;
    }
    return -1;
}

// Where the buses are, read on the main thread when the watch starts.
struct BusAddresses
{
    std::string system;
    // Empty when no session bus is known.
    std::string session;
    std::string sessionId;
};

// Escapes the bytes that an address may not hold as they are: a space in the path becomes "%20".
// The result is empty when memory runs out; dbus_free accepts the null of that case.
std::string UnixAddress(const std::string& path)
{
    char* escaped = dbus_address_escape_value(path.c_str());
    std::string address = escaped ? "unix:path=" + std::string(escaped) : std::string();
    dbus_free(escaped);
    return address;
}

BusAddresses ReadBusAddresses()
{
    BusAddresses addresses;
    // A variable that is set but empty counts as unset here and for the session bus below. An
    // empty session id likewise makes FindLoginSession ask by process id.
    const char* system = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    addresses.system = system && *system ? system : UnixAddress(kSystemBusSocket);
    const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info{};
    // The fallback is taken only if a socket really exists there. Otherwise the address stays
    // empty, which OpenSession reports as "no address".
    if (session && *session)
        addresses.session = session;
    else if (runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &info) == 0 &&
             S_ISSOCK(info.st_mode))
        addresses.session = UnixAddress(std::string(runtime) + "/bus");
    const char* id = std::getenv("XDG_SESSION_ID");
    addresses.sessionId = id ? id : "";
    return addresses;
}

// The watch thread and the lock changes it hands to the main thread.
class CSessionLockWatch
{
public:
    CSessionLockWatch();
    ~CSessionLockWatch();
    CSessionLockWatch(const CSessionLockWatch&) = delete;
    CSessionLockWatch& operator=(const CSessionLockWatch&) = delete;

    // Main thread: the changes since the last call, oldest first (true: locked).
    std::vector<bool> TakeChanges();

private:
    void Run(BusAddresses addresses);
    bool OpenSystem(CBusLink& link, const BusAddresses& addresses, std::string& error);
    bool OpenSession(CBusLink& link, const BusAddresses& addresses, std::string& error);
    void Report(bool locked);

    // Written by the main thread to end the watch.
    int m_WakeFd = -1;
    // Checked between the setup steps as well as in the loop, so a stop during setup skips the
    // steps that remain.
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;

    // Guards m_Locked and m_Changes. m_HasChanges is written under it too, but TakeChanges reads
    // it first without the lock.
    std::mutex m_Mutex;
    // The state last reported and the changes the main thread has not taken.
    bool m_Locked = false;
    std::vector<bool> m_Changes;
    std::atomic<bool> m_HasChanges{false};
};

// A failure leaves the object without a thread: TakeChanges then returns nothing and the
// destructor has nothing to join.
CSessionLockWatch::CSessionLockWatch()
{
    // Comes before the thread exists, so libdbus has its locks ready when a second thread uses it.
    dbus_threads_init_default();
    m_WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_WakeFd < 0)
    {
        std::fprintf(stderr, "session: the screen lock is not watched (no event descriptor)\n");
        return;
    }
    try
    {
        // Started in the body, not in the initialiser list: Run uses m_WakeFd, the mutex and the
        // list, which must all be ready by then.
        m_Thread = std::thread(&CSessionLockWatch::Run, this, ReadBusAddresses());
    }
    catch (const std::system_error&)
    {
        std::fprintf(stderr, "session: the screen lock is not watched (no thread)\n");
    }
}

// The order matters: the flag is set before the wake-up so that the thread finds it, and the
// descriptor is closed only after the join because the thread polls it until then.
CSessionLockWatch::~CSessionLockWatch()
{
    m_Stop = true;
    if (m_WakeFd >= 0)
    {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(m_WakeFd, &one, sizeof one);
    }
    if (m_Thread.joinable())
        m_Thread.join();
    if (m_WakeFd >= 0)
        close(m_WakeFd);
}

// The early test keeps a pump with nothing to fetch from taking the lock. Flag and list are
// cleared under one lock, so a report that follows sets the flag again and is not lost.
std::vector<bool> CSessionLockWatch::TakeChanges()
{
    if (!m_HasChanges.load())
        return {};
    std::lock_guard<std::mutex> guard(m_Mutex);
    m_HasChanges = false;
    return std::exchange(m_Changes, {});
}

// Keeps only real changes, starting from unlocked. The verdicts unlock, lock, lock, unlock
// therefore leave just true and false in the list.
void CSessionLockWatch::Report(bool locked)
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    if (locked == m_Locked)
        return;
    m_Locked = locked;
    m_Changes.push_back(locked);
    m_HasChanges = true;
}

bool CSessionLockWatch::OpenSystem(CBusLink& link, const BusAddresses& addresses, std::string& error)
{
    if (!link.Open(addresses.system, error))
        return false;
    // The session path has to be known before Subscribe uses it. A stop seen between the steps
    // also ends here, with the link closed.
    if (m_Stop || !link.FindLoginSession(addresses.sessionId, error) || m_Stop || !link.Subscribe(error))
    {
        link.Close();
        return false;
    }
    return true;
}

bool CSessionLockWatch::OpenSession(CBusLink& link, const BusAddresses& addresses, std::string& error)
{
    if (addresses.session.empty())
    {
        error = "no address";
        return false;
    }
    if (!link.Open(addresses.session, error) || m_Stop || !link.Subscribe(error))
    {
        // Also reached when Open failed; Close then finds no connection and does nothing.
        link.Close();
        return false;
    }
    return true;
}

// Body of the watch thread. The links are locals, so every way out closes them on this thread.
void CSessionLockWatch::Run(BusAddresses addresses)
{
    CBusLink system(kSystemRules);
    CBusLink session(kSessionRules);
    std::string systemError;
    std::string sessionError;
    const bool systemOpen = OpenSystem(system, addresses, systemError);
    const bool sessionOpen = !m_Stop && OpenSession(session, addresses, sessionError);
    // After a stop the setup is incomplete by intention, so nothing is printed about it.
    if (m_Stop)
        return;
    if (!systemOpen || !sessionOpen)
    {
        std::string missing;
        if (!systemOpen)
            missing = "the system bus (" + systemError + ")";
        // With both buses missing the line reads "the system bus (...) nor on the session bus
        // (...)"; with one missing it names just that one.
        if (!sessionOpen)
            missing += (missing.empty() ? "" : " nor on ") + std::string("the session bus (") + sessionError + ")";
        std::fprintf(stderr, "session: the screen lock is not watched on %s\n", missing.c_str());
    }

    CBusLink* links[] = {&system, &session};
    while (!m_Stop)
    {
        // Slot 0 is the wake descriptor and slot i + 1 belongs to links[i]. A closed link keeps
        // -1, which poll ignores.
        pollfd fds[3] = {{m_WakeFd, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
        bool any = false;
        for (size_t i = 0; i < 2; ++i)
        {
            CBusLink& link = *links[i];
            if (!link.IsOpen())
                continue;
            // The queue is emptied before sleeping. Messages that came in during the setup calls
            // or the last Read are already inside libdbus, and the socket would not become
            // readable for them again.
            while (MessagePtr message = link.Next())
            {
                const int verdict = link.Judge(message.get());
                if (verdict >= 0)
                    Report(verdict == 1);
            }
            fds[i + 1].fd = link.Fd();
            any = true;
        }
        // With both buses gone nothing more can be heard, so the thread ends early; the destructor
        // still joins it.
        if (!any)
            return;
        if (poll(fds, 3, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        // The descriptor's count is not read back, so it stays readable: a wake-up written before
        // poll was entered still ends the wait.
        if (fds[0].revents)
            return;
        // poll reports hang-ups and errors unasked, so Read runs for those too. A lost bus closes
        // only its own link; the other goes on.
        for (size_t i = 0; i < 2; ++i)
            if (fds[i + 1].revents && !links[i]->Read())
                links[i]->Close();
    }
}

// Main-thread state of the registrations.
struct WatchState
{
    std::vector<HWND> windows;
    std::unique_ptr<CSessionLockWatch> watch;
};

WatchState& State()
{
    // Allocated once and not deleted, so static destruction at exit neither joins the watch thread
    // nor calls into libdbus.
    static WatchState* s_State = new WatchState;
    return *s_State;
}

} // namespace

bool WatchSessionLock(HWND window)
{
    if (!window || !CWindowTable::Get().Find(window))
        return false;
    WatchState& state = State();
    // Registering a window twice keeps one entry, so a single UnwatchSessionLock removes it.
    if (std::find(state.windows.begin(), state.windows.end(), window) == state.windows.end())
        state.windows.push_back(window);
    if (!state.watch)
        state.watch = std::make_unique<CSessionLockWatch>();
    return true;
}

bool UnwatchSessionLock(HWND window)
{
    WatchState& state = State();
    auto found = std::find(state.windows.begin(), state.windows.end(), window);
    if (found == state.windows.end())
        return false;
    state.windows.erase(found);
    // Destroying the watch waits for its thread and discards changes that were not pumped yet. A
    // later registration starts anew from unlocked.
    if (state.windows.empty())
        state.watch.reset();
    return true;
}

int JudgeSessionLockMessage(const uint8_t* bytes, size_t size, bool system, const char* owner,
                            const char* sessionPath)
{
    // libdbus takes the length as an int, so a larger size is refused before the cast could change
    // it.
    if (size > static_cast<size_t>(std::numeric_limits<int>::max()))
        return -1;
    MessagePtr message(dbus_message_demarshal(reinterpret_cast<const char*>(bytes), static_cast<int>(size), nullptr));
    if (!message)
        return -1;
    CBusLink link(system ? std::span<const SignalRule>(kSystemRules) : std::span<const SignalRule>(kSessionRules));
    link.Assume(owner, sessionPath);
    return link.Judge(message.get());
}

void PumpSessionLockWatch()
{
    WatchState& state = State();
    if (!state.watch)
        return;
    // The list is taken out before posting, so the thread can go on reporting meanwhile. Every
    // window gets one change before the next is posted, which keeps the order for each of them.
    for (bool locked : state.watch->TakeChanges())
        for (HWND window : state.windows)
            CMessageQueue::Get().Post(window, WM_WTSSESSION_CHANGE, locked ? WTS_SESSION_LOCK : WTS_SESSION_UNLOCK, 0);
}

} // namespace mw::platform
