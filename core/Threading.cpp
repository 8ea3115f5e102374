/*
 * Thin wrappers over system calls for atomic counting, processor count, sleeping and printing,
 * holding no state of their own.
 */
#include "core/Threading.h"

#include <cstdarg>
#include <cstdio>

#include "platform/win32/Threads.h"

namespace mw::mt
{

int32_t AtomicIncrement(int32_t* value)
{
    return InterlockedIncrement(value);
}

int GetProcessorCount()
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return int(info.dwNumberOfProcessors);
}

void PrintError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fflush(stdout);
}

} // namespace mw::mt

namespace mw::core
{

// The leading :: below is needed: without it the call would find this function and recurse.
void Sleep(uint32_t milliseconds)
{
    ::Sleep(milliseconds);
}

} // namespace mw::core
