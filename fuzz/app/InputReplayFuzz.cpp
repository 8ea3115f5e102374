// Feeds arbitrary bytes to the developer input replay as its "replay" file:
// it is refused or read, and what is read is played through to the end on a
// hand-moved clock into a target that only counts the input it gets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/InputReplay.h"
#include "core/TimeManager.h"
#include "fuzz/support/DataFolder.h"

namespace
{

struct CCountingTarget final : mw::core::IReplayInputTarget
{
    void SendMouseDown(int32_t, int32_t, int, uint32_t) override { ++Calls; }
    void SendMouseUp(int32_t, int32_t, int, uint32_t) override { ++Calls; }
    void SendMouseMove(int32_t, int32_t, uint32_t) override { ++Calls; }
    void SendMouseDoubleClick(int32_t, int32_t, uint32_t) override { ++Calls; }
    void SendMouseWheel(int32_t, int32_t, int, uint32_t) override { ++Calls; }
    void SendKeyDown(uint32_t, uint32_t, uint32_t) override { ++Calls; }
    void SendKeyUp(uint32_t, uint32_t, uint32_t) override { ++Calls; }
    void SendChar(char16_t, uint32_t, uint32_t) override { ++Calls; }
    uint64_t Calls = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using mw::core::CInputReplay;
    static double now = 0.0;
    static mw::core::CTimeManager time([] { return now; });
    const std::filesystem::path file = mw::fuzz::FreshFuzzFolder() / "replay";
    mw::fuzz::WriteFuzzFile(file, data, size);

    CInputReplay replay;
    replay.SetTimeManager(&time);
    const bool loaded = replay.Load(file.string().c_str());
    // Only records the file holds: 8 header bytes, then 16 bytes a record.
    if (loaded ? size < 8 || 8 + uint64_t(replay.GetRecordCount()) * 16 > size : replay.GetRecordCount() != 0)
        std::abort();
    CCountingTarget target;
    replay.Start();
    for (double step : {0.0, 1.0, 50.0, 1000.0, 60000.0, 3600000.0})
    {
        now += step;
        time.Update();
        replay.Update(target);
    }
    // A record is dispatched once at the most.
    if (target.Calls > replay.GetRecordCount() || replay.GetNextIndex() > replay.GetRecordCount())
        std::abort();
    return 0;
}
