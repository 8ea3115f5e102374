// Feeds arbitrary bytes to the screen-lock watch as one message from each bus,
// the way the watch judges what arrives there.
#include <cstddef>
#include <cstdint>

#include "platform/posix/SessionLockWatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* owner = ":1.1";
    const char* sessionPath = "/org/freedesktop/login1/session/c7";
    mw::platform::JudgeSessionLockMessage(data, size, true, owner, sessionPath);
    mw::platform::JudgeSessionLockMessage(data, size, false, owner, sessionPath);
    return 0;
}
