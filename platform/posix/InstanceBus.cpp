/*
 * Keeps one lock file per named mutex and carries registered window messages between processes of
 * the same user over local sockets. CInstanceLock::Acquire takes the file lock, then opens a
 * listening socket beside it and adds it to the shared BusState. BroadcastToOtherInstances scans
 * the folder for such sockets and writes one encoded record to each that is not its own. On the
 * receiving side PumpInstanceBus has to be called repeatedly: it accepts connections, collects
 * their bytes and posts a completed record to the program's windows.
 */
#include "platform/posix/InstanceBus.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/sdl/SdlMessageQueue.h"
#include "platform/sdl/SdlWindows.h"
#include "platform/win32/Handle.h"

namespace mw::platform
{

namespace
{

// One broadcast: magic, name length in UTF-16 units, the units, wParam and
// lParam, all little-endian.
constexpr char kMagic[4] = {'M', 'W', 'N', '1'};
constexpr size_t kMaxNameUnits = 255;
constexpr size_t kHeaderSize = 6;
constexpr size_t kParamsSize = 16;
// The longest record is 6 + 2 * 255 + 16 = 532 bytes, which also bounds what is buffered for one
// connection.
constexpr size_t kMaxRecordSize = kHeaderSize + 2 * kMaxNameUnits + kParamsSize;
// A connection that sent nothing complete for this long is dropped.
constexpr Uint32 kConnectionTimeoutMs = 1000;
// Applies to each single wait for a peer, not to a whole broadcast.
constexpr int kConnectTimeoutMs = 100;
constexpr size_t kMaxPendingConnections = 8;

// An accepted connection whose record is still incomplete. It has no destructor that closes fd, so
// whoever removes an entry must close it first.
struct PendingConnection
{
    int fd = -1;
    Uint32 openedAt = 0;
    std::vector<uint8_t> bytes;
};

struct Listener
{
    int fd = -1;
    std::string path;
    // The process that listens (a forked child inherits the list, not the role).
    pid_t owner = 0;
};

// Nothing locks these lists, so taking or releasing a lock must not overlap with pumping on
// another thread.
struct BusState
{
    std::vector<Listener> listeners;
    std::vector<PendingConnection> pending;
};

BusState& Bus()
{
    // Allocated once and never destroyed, so a CInstanceLock released during static destruction
    // still finds its list.
    static BusState* s_Bus = new BusState;
    return *s_Bus;
}

// The folder must be a real folder of this user that nobody else can enter.
bool IsPrivateFolder(const std::string& path)
{
    struct stat info{};
    // lstat does not follow a symbolic link, so a link fails the folder test. The mask rejects any
    // group or other permission: 0700 passes, 0750 leaves 050 and fails.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

std::string PrivateFolder(const std::string& path, bool create)
{
    // An existing entry is no error here, because the check below decides whether it can be used.
    // Without create, a missing folder fails that check and gives an empty string.
    if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    return IsPrivateFolder(path) ? path : std::string();
}

// The folder of the locks and sockets; empty when there is none usable (or,
// without create, none yet).
std::string InstanceFolder(bool create)
{
    // Processes find each other only when they arrive at the same folder, so the order of these
    // candidates must be the same for taking locks and for broadcasting.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime))
    {
        std::string folder = PrivateFolder(std::string(runtime) + "/mw", create);
        if (!folder.empty())
            return folder;
    }
    const char* temp = std::getenv("TMPDIR");
    std::string base = temp && temp[0] == '/' ? temp : "/tmp";
    // The temporary folder is normally shared by all users, so the user id in the name keeps their
    // folders apart.
    std::string folder = PrivateFolder(base + "/mw-" + std::to_string(geteuid()), create);
    if (folder.empty() && base != "/tmp")
        folder = PrivateFolder("/tmp/mw-" + std::to_string(geteuid()), create);
    return folder;
}

// FNV-1a over the UTF-16 units, as 16 hex digits.
std::string NameHash(std::u16string_view name)
{
    uint64_t hash = 14695981039346656037ull;
    for (char16_t unit : name)
    {
        // Each unit is fed as its low byte, then its high byte, so the result does not depend on
        // the machine's byte order. Programs must agree on this hash, or they would use different
        // files for the same name.
        hash = (hash ^ (unit & 0xFFu)) * 1099511628211ull;
        hash = (hash ^ (unit >> 8)) * 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool SocketAddress(const std::string& path, sockaddr_un& address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit as well, so a path exactly as long as sun_path is refused
    // instead of being cut short.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Returns a non-blocking listening socket bound to the path, or -1. The caller must already hold
// the matching file lock, because an existing socket file is removed first.
int Listen(const std::string& path)
{
    sockaddr_un address;
    if (!SocketAddress(path, address))
        return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Only the lock holder binds, so a file left here is a crashed holder's.
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || chmod(path.c_str(), 0600) != 0 ||
        listen(fd, static_cast<int>(kMaxPendingConnections)) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// The path is compared as text, so callers must build it just as Acquire does: folder, slash,
// hash, ".sock". The process id check makes a forked child treat its parent's socket as foreign.
bool IsOwnSocket(const std::string& path)
{
    for (const Listener& listener : Bus().listeners)
        if (listener.path == path && listener.owner == getpid())
            return true;
    return false;
}

uint64_t ReadLittle(const uint8_t* bytes, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return value;
}

// 1: a whole record was read and posted; 0: more bytes are needed; -1: the
// bytes are not a record.
int DeliverRecord(const std::vector<uint8_t>& bytes)
{
    BroadcastRecord record;
    // Decoding starts from the first byte every time, so the caller passes all bytes gathered so
    // far, not just the newest ones.
    int state = DecodeBroadcast(bytes.data(), bytes.size(), record);
    // A name this program never registered means nothing to it.
    if (state == 1)
        if (UINT message = FindRegisteredMessage(record.messageName))
            for (HWND window : CWindowTable::Get().Windows())
                CMessageQueue::Get().Post(window, message, record.wParam, record.lParam);
    return state;
}

void AcceptConnections(int listenFd)
{
    BusState& bus = Bus();
    // The listening socket is non-blocking, so the loop empties the queue and ends when accept4
    // fails with nothing left to take.
    for (;;)
    {
        int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        ucred peer{};
        socklen_t size = sizeof(peer);
        bool sameUser = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
        // Connections over the limit are accepted and closed at once, so they do not stay in the
        // listen queue.
        if (!sameUser || bus.pending.size() >= kMaxPendingConnections)
        {
            close(fd);
            continue;
        }
        bus.pending.push_back(PendingConnection{fd, SDL_GetTicks(), {}});
    }
}

// False once the connection is finished with.
bool ReadConnection(PendingConnection& connection)
{
    uint8_t buffer[kMaxRecordSize];
    for (;;)
    {
        // Never zero here, because a full buffer ends the connection below. With a zero length,
        // recv would return 0 and look like a closed peer.
        size_t room = kMaxRecordSize - connection.bytes.size();
        ssize_t got = recv(connection.fd, buffer, room, MSG_DONTWAIT);
        if (got > 0)
        {
            connection.bytes.insert(connection.bytes.end(), buffer, buffer + got);
            int state = DeliverRecord(connection.bytes);
            // One connection carries one record: a delivered or malformed one ends it, and bytes
            // after the record are ignored.
            if (state != 0 || connection.bytes.size() >= kMaxRecordSize)
                return false;
            continue;
        }
        // Nothing more to read for now. The age counts from the accept, so a slow trickle of bytes
        // does not extend it, and the unsigned subtraction stays right when the tick counter
        // wraps.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return SDL_GetTicks() - connection.openedAt < kConnectionTimeoutMs;
        if (got < 0 && errno == EINTR)
            continue;
        return false;
    }
}

// Loops because a non-blocking send may take only part of the bytes. A full socket buffer is
// waited out with poll, and false means the record may have gone out in part.
bool SendAll(int fd, const std::vector<uint8_t>& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // MSG_NOSIGNAL turns a peer that has closed into an error return; otherwise SIGPIPE could
        // end the process.
        ssize_t wrote = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote > 0)
        {
            sent += static_cast<size_t>(wrote);
            continue;
        }
        if (wrote < 0 && errno == EINTR)
            continue;
        pollfd ready{fd, POLLOUT, 0};
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && poll(&ready, 1, kConnectTimeoutMs) > 0)
            continue;
        return false;
    }
    return true;
}

void SendTo(const std::string& path, const std::vector<uint8_t>& record)
{
    sockaddr_un address;
    if (!SocketAddress(path, address))
        return;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    int result = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    if (result != 0 && (errno == EINPROGRESS || errno == EAGAIN))
    {
        pollfd ready{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof(error);
        if (poll(&ready, 1, kConnectTimeoutMs) > 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
            error == 0)
            result = 0;
    }
    // A socket file without a listener makes connect fail, so that target is skipped without an
    // error to the caller.
    if (result == 0)
        SendAll(fd, record);
    close(fd);
}

// Accepts just the names NameHash can lead to: 16 lowercase hex digits and ".sock", 21 characters
// in all. Lock files and other entries are passed over.
bool IsSocketName(const char* name)
{
    size_t length = std::strlen(name);
    return length == 16 + 5 && std::strcmp(name + 16, ".sock") == 0 &&
           std::all_of(name, name + 16, [](char c) { return std::strchr("0123456789abcdef", c) != nullptr; });
}

} // namespace

// Must stay in step with DecodeBroadcast. The name "AB" gives 4 + 2 + 4 + 16 = 26 bytes. The
// length field has two bytes and the decoder takes 1 to 255 units, a range the caller checks.
std::vector<uint8_t> EncodeBroadcast(const BroadcastRecord& record)
{
    std::vector<uint8_t> bytes(kMagic, kMagic + 4);
    auto put = [&bytes](uint64_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put(record.messageName.size(), 2);
    for (char16_t unit : record.messageName)
        put(unit, 2);
    put(static_cast<uint64_t>(record.wParam), 8);
    put(static_cast<uint64_t>(record.lParam), 8);
    return bytes;
}

int DecodeBroadcast(const uint8_t* bytes, size_t size, BroadcastRecord& record)
{
    // Compares as many magic bytes as have arrived, so a wrong start is rejected at once while a
    // correct partial one waits for more.
    size_t magic = size < 4 ? size : 4;
    if (magic > 0 && std::memcmp(bytes, kMagic, magic) != 0)
        return -1;
    if (size < kHeaderSize)
        return 0;
    size_t units = static_cast<size_t>(ReadLittle(bytes + 4, 2));
    // Checked before waiting for the rest, so an impossible length cannot keep the connection
    // waiting for bytes.
    if (units == 0 || units > kMaxNameUnits)
        return -1;
    size_t total = kHeaderSize + 2 * units + kParamsSize;
    if (size < total)
        return 0;
    record.messageName.assign(units, u'\0');
    for (size_t i = 0; i < units; ++i)
        record.messageName[i] = static_cast<char16_t>(ReadLittle(bytes + kHeaderSize + 2 * i, 2));
    const uint8_t* params = bytes + kHeaderSize + 2 * units;
    record.wParam = static_cast<WPARAM>(ReadLittle(params, 8));
    record.lParam = static_cast<LPARAM>(ReadLittle(params + 8, 8));
    return 1;
}

std::unique_ptr<CInstanceLock> CInstanceLock::Acquire(std::u16string_view name, bool& heldElsewhere, DWORD& error)
{
    heldElsewhere = false;
    error = ERROR_SUCCESS;
    std::string folder = InstanceFolder(true);
    if (folder.empty())
    {
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    std::string stem = folder + "/" + NameHash(name);
    // The lock file is left in place on release. If it were deleted, one process could lock the
    // old file while another locked a new one of the same name.
    int fd = open((stem + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    std::unique_ptr<CInstanceLock> lock(new CInstanceLock);
    // flock belongs to the open file, not the process, so a second Acquire of the same name
    // conflicts even within one process. LOCK_NB makes it return instead of waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        close(fd);
        if (errno != EWOULDBLOCK)
        {
            error = ERROR_ACCESS_DENIED;
            return nullptr;
        }
        heldElsewhere = true;
        return lock;
    }
    lock->m_LockFd = fd;
    lock->m_SocketPath = stem + ".sock";
    // Done only after the lock is taken, as Listen requires. If listening fails the lock is still
    // valid; this process just receives no broadcasts for the name.
    lock->m_ListenFd = Listen(lock->m_SocketPath);
    if (lock->m_ListenFd >= 0)
        Bus().listeners.push_back(Listener{lock->m_ListenFd, lock->m_SocketPath, getpid()});
    return lock;
}

CInstanceLock::~CInstanceLock()
{
    if (m_ListenFd >= 0)
    {
        auto& listeners = Bus().listeners;
        // Leaves the list before the descriptor is closed, so the pump cannot accept on a closed
        // or reused number.
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                       [this](const Listener& listener) { return listener.fd == m_ListenFd; }),
                        listeners.end());
        // Unlinked while the lock is still held, so it is never another holder's.
        unlink(m_SocketPath.c_str());
        close(m_ListenFd);
    }
    if (m_LockFd >= 0)
        close(m_LockFd);
}

void BroadcastToOtherInstances(std::u16string_view messageName, WPARAM wParam, LPARAM lParam)
{
    if (messageName.empty() || messageName.size() > kMaxNameUnits)
        return;
    std::string folder = InstanceFolder(false);
    DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (!dir)
        return;
    // The targets are gathered first, so the folder is no longer open during sends that may wait.
    std::vector<std::string> targets;
    while (dirent* entry = readdir(dir))
        if (IsSocketName(entry->d_name) && !IsOwnSocket(folder + "/" + entry->d_name))
            targets.push_back(folder + "/" + entry->d_name);
    closedir(dir);
    std::vector<uint8_t> record = EncodeBroadcast(BroadcastRecord{std::u16string(messageName), wParam, lParam});
    for (const std::string& target : targets)
        SendTo(target, record);
}

void PumpInstanceBus()
{
    BusState& bus = Bus();
    // Accepting comes before reading, so a record that is already waiting on a new connection is
    // delivered in this same call.
    for (const Listener& listener : bus.listeners)
        if (listener.owner == getpid())
            AcceptConnections(listener.fd);
    for (auto it = bus.pending.begin(); it != bus.pending.end();)
    {
        if (ReadConnection(*it))
        {
            ++it;
            continue;
        }
        close(it->fd);
        it = bus.pending.erase(it);
    }
}

} // namespace mw::platform
