#pragma once

// Inside platform/ only: where WM_WTSSESSION_CHANGE comes from. While a
// window is registered for session notifications, a thread of its own
// listens on D-Bus for the screen lock of this user's session:
// - on the system bus, Lock and Unlock of org.freedesktop.login1.Session on
//   the object of this process's login session (the session named by
//   $XDG_SESSION_ID, else the session of the process id);
// - on the session bus, ActiveChanged(b) of org.freedesktop.ScreenSaver and
//   org.gnome.ScreenSaver.
// A signal counts only when it comes from the connection that owns the
// service's well-known name at that moment (ownership is followed through
// NameOwnerChanged), on the expected interface, path and argument types;
// anything else, sent to all or to this connection alone, is ignored. The
// last signal that counts decides: Lock or an active screen saver locks,
// Unlock or an inactive one unlocks. Each change of that state is posted,
// from the message pump on the main thread, to every registered window as
// WM_WTSSESSION_CHANGE with WTS_SESSION_LOCK or WTS_SESSION_UNLOCK.
//
// The buses are found through $DBUS_SYSTEM_BUS_ADDRESS (else the system's
// socket) and $DBUS_SESSION_BUS_ADDRESS (else the socket "bus" in
// $XDG_RUNTIME_DIR). A bus that is missing or refuses the watch is reported
// by one line on standard error per start of the watch and is not an error.

#include <cstddef>
#include <cstdint>

#include "platform/win32/UserTypes.h"

namespace mw::platform
{

// Main thread. The first registered window starts the watch thread; the
// last one leaving stops it (waiting for it: about one bus call's timeout,
// 2 s, at the most). False for a window that is not known (register)
// or not registered (unregister).
bool WatchSessionLock(HWND window);
bool UnwatchSessionLock(HWND window);
// Posts the lock changes the thread heard since the last call (main
// thread, never waits).
void PumpSessionLockWatch();

// What the watch makes of one message in D-Bus wire format as it arrives on
// the system bus (system) or the session bus, while the connection `owner`
// owns every service it follows and the login session's object is
// `sessionPath`: 1 lock, 0 unlock, -1 nothing (also for bytes that are no
// message).
int JudgeSessionLockMessage(const uint8_t* bytes, size_t size, bool system, const char* owner,
                            const char* sessionPath);

} // namespace mw::platform
