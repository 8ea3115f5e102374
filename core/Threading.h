#pragma once

#include <cstdint>

namespace mw::mt
{

// Adds 1 atomically; returns the new value. Any thread may call it.
int32_t AtomicIncrement(int32_t* value);
// The number of processors the system reports for this process (at least 1).
int GetProcessorCount();
// printf to standard output, flushed (diagnostics of the task pool and the
// video decoder).
void PrintError(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace mw::mt

namespace mw::core
{

// Suspends the calling thread for the milliseconds (0 gives up the rest of
// its time slice).
void Sleep(uint32_t milliseconds);

} // namespace mw::core
