// The broadcast records other processes send to the single-instance listener.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/posix/InstanceBus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::platform::BroadcastRecord record;
    if (mw::platform::DecodeBroadcast(data, size, record) != 1)
        return 0;
    // What decodes encodes back to the bytes it came from.
    std::vector<uint8_t> again = mw::platform::EncodeBroadcast(record);
    if (again.size() > size || !std::equal(again.begin(), again.end(), data))
        std::abort();
    return 0;
}
