#pragma once

// The processor's cycle counter, standing in for the compiler intrinsic that
// reads it on Windows. Where the processor has none that user code may read,
// it counts nanoseconds of the monotonic clock instead; callers calibrate it
// against timeGetTime either way.

#include <cstdint>

uint64_t MwReadCycleCounter();
