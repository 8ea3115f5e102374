// The notepad's map page open at 1080p over Level1's start scene, on the
// demo's data through the real device on a hidden window: both places
// visited, the pointer over the mill (its big picture, glow and name plate).
// "draws" counts the GL draw calls of a frame; with page_only set the frame
// draws the page alone. A third run measures the page's Refresh, the
// reachability and task searches the notepad runs when it shows the map.

#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"
#include "game/hud/Hud.h"
#include "game/hud/Map.h"

namespace
{

using mw::bench::Draws;

struct SMapGame : mw::bench::CBenchGame
{
    SMapGame() : CBenchGame("map-page")
    {
        if (!started)
            return;
        window->Layout();
        game::CMap& map = Map();
        map.SetLevel(*window->GetLevelQuest(), &window->GetHud().GetInventory(), window.Get());
        map.Resize(1920, 1080, 1.0f);
        map.RevealAllScenes();
        map.Refresh();
        map.Open();
        if (map.GetLocationCount() < 2)
            return;
        map.OnMouseMove({float(map.GetLocation(1).posX), float(map.GetLocation(1).posY)});
        // A second of frames: the textures load.
        for (int i = 0; i < 60; ++i)
            PageFrame(16, false);
        ready = map.GetHovered() == 1;
    }
    game::CMap& Map() { return window->GetHud().GetMap(); }
    void PageFrame(int ms, bool pageOnly)
    {
        Step(ms);
        Map().Update(ms);
        device.renderer.BeginFrame();
        if (!pageOnly)
            window->Render(device.renderer);
        Map().Render(device.renderer);
        device.renderer.EndFrame();
    }

    bool ready = false;
};

SMapGame& Game()
{
    static SMapGame* game = new SMapGame();
    return *game;
}

void MapPageFrame(benchmark::State& state)
{
    SMapGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    const bool pageOnly = state.range(0) != 0;
    const uint64_t before = Draws();
    int64_t frames = 0;
    for (auto _ : state)
    {
        ++frames;
        game.PageFrame(16, pageOnly);
    }
    state.counters["draws"] = frames ? double(Draws() - before) / double(frames) : 0.0;
}
BENCHMARK(MapPageFrame)->Arg(0)->Arg(1)->ArgName("page_only")->Unit(benchmark::kMillisecond);

void MapPageRefresh(benchmark::State& state)
{
    SMapGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    for (auto _ : state)
        game.Map().Refresh();
}
BENCHMARK(MapPageRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
