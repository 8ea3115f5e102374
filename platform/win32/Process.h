#pragma once

// The calling process and thread as the Windows-shaped layer names them.

#include "platform/win32/Base.h"

// A pseudo handle meaning "this process"; it needs no closing.
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
// The system's id of the calling thread. Async-signal-safe.
DWORD GetCurrentThreadId();
