// Feeds arbitrary bytes to the movie reader as a whole file; a movie that
// loads is played through some frames and drawn into a small picture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/flash/MovieLog.h"
#include "platform/flash/SwfPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace mw::platform::flash;
    static const bool quiet = [] {
        SetMovieLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    CSwfPlayer player;
    if (!player.LoadMemory(data, size))
        return 0;
    player.SetVariable("pause_count", "1");
    player.onCommand = [](const std::string&, const std::string&) {};
    player.Play();
    std::vector<uint32_t> pixels(64 * 48);
    for (int step = 0; step < 4; ++step)
    {
        player.Render(reinterpret_cast<uint8_t*>(pixels.data()), 64, 48, 64 * 4);
        player.Advance(250);
    }
    player.GotoFrame(0);
    player.Render(reinterpret_cast<uint8_t*>(pixels.data()), 64, 48, 64 * 4);
    return 0;
}
