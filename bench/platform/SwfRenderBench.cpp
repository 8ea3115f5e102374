// The movie player's picture: the demo movie drawn at the sizes the demo
// shows it (160x90 in the menu, 320x180 in the media window) and over a
// whole 1920x1080 screen, one frame of its loop after the other. The third
// argument 1 draws every pixel through the general colour transform and
// blend in doubles, 0 through the fast forms the player uses.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/flash/SwfPlayer.h"

namespace
{

void RenderDemoMovie(benchmark::State& state)
{
    mw::platform::flash::CSwfPlayer player;
    if (!player.Load(MW_SOURCE_DIR "/data/movies/demo.swf"))
    {
        state.SkipWithError("the demo movie did not load");
        return;
    }
    player.Play();
    player.UseGeneralPixels(state.range(2) != 0);
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    int frame = 0;
    for (auto _ : state)
    {
        player.GotoFrame(frame++ % player.GetTotalFrames());
        player.Render(reinterpret_cast<uint8_t*>(pixels.data()), width, height, width * 4);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * width * height);
}
BENCHMARK(RenderDemoMovie)
    ->ArgsProduct({{160}, {90}, {0, 1}})
    ->Args({320, 180, 0})
    ->Args({320, 180, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
