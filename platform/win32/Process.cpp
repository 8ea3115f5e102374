#include "platform/win32/Process.h"

#include <sys/syscall.h>
#include <unistd.h>

HANDLE GetCurrentProcess()
{
    // The same pseudo value the other system uses.
    return reinterpret_cast<HANDLE>(intptr_t(-1));
}

DWORD GetCurrentProcessId()
{
    return DWORD(getpid());
}

DWORD GetCurrentThreadId()
{
    return DWORD(syscall(SYS_gettid));
}
