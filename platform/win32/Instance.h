#pragma once

// Named mutexes, Windows-shaped, for telling whether another instance of the
// program runs: a named mutex is held by at most one process of this user at
// a time (a lock file in a folder only this user can enter; a name never
// forms a path by itself). The holder also receives the registered messages
// that other processes of this user broadcast (Messages.h, HWND_BROADCAST).

#include "platform/win32/Handle.h"
#include "platform/win32/UserTypes.h"

struct SECURITY_ATTRIBUTES;
typedef struct SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Without a name (null or empty): a private mutex, nothing is locked. With a
// name: a handle whose last error is 0 when this call took the name, or
// ERROR_ALREADY_EXISTS when another process or another handle of this
// process holds it (that handle holds nothing). CloseHandle gives the name
// back. Null when the lock cannot be made (ERROR_ACCESS_DENIED). The
// initial-owner flag makes no difference here.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
