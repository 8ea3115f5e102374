#pragma once

// Inside platform/ only: named mutexes as per-user lock files, and the
// broadcast of registered window messages between this user's programs.
//
// Both live in a folder only this user can enter: "mw" in $XDG_RUNTIME_DIR,
// else "mw-<uid>" in the temporary folder. A name never forms a path itself:
// files are named by a hash of it. The process that holds a named mutex
// listens on a local socket beside the lock file; a broadcast connects to
// every such socket of other processes and sends the message's name and
// parameters; the receiver accepts only peers of its own user and posts the
// message to its windows when it registered that name too.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/Base.h"

namespace mw::platform
{

class CInstanceLock
{
public:
    // Takes the lock of the name, or finds it held (also by another handle
    // of this process): then heldElsewhere is set and the result holds
    // nothing. Null when the folder or the lock file cannot be used, with a
    // last-error code in error.
    static std::unique_ptr<CInstanceLock> Acquire(std::u16string_view name, bool& heldElsewhere, DWORD& error);
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

private:
    CInstanceLock() = default;

    // The locked file (-1 when the lock is held elsewhere).
    int m_LockFd = -1;
    // The listening socket of the lock holder (-1 when none) and its path.
    int m_ListenFd = -1;
    std::string m_SocketPath;
};

// One broadcast as it travels between processes.
struct BroadcastRecord
{
    std::u16string messageName;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
std::vector<uint8_t> EncodeBroadcast(const BroadcastRecord& record);
// The bytes another process sent: 1 when they start with a whole record
// (read into record), 0 when they are the beginning of one, -1 when they
// cannot be one.
int DecodeBroadcast(const uint8_t* bytes, size_t size, BroadcastRecord& record);

// Sends a registered message, by name, to the other processes that listen.
void BroadcastToOtherInstances(std::u16string_view messageName, WPARAM wParam, LPARAM lParam);
// Takes what other processes sent and posts it (main thread, never waits).
void PumpInstanceBus();

} // namespace mw::platform
