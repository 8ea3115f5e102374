/*
 * Reads the x86 time-stamp counter where available, otherwise turns CLOCK_MONOTONIC_RAW into
 * nanoseconds.
 */
#include "platform/win32/CycleCounter.h"

#include <ctime>

uint64_t MwReadCycleCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_ia32_rdtsc();
#else
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
#endif
}
