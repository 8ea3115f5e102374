// A frame of the running game on the demo's data at 1080p with the whole
// HUD on screen: the inventory shown with 6 items, the hint button, an item
// flying into the inventory (a new flight whenever one has arrived) and a
// speech bubble, over Level1's start scene, through the real device on a
// hidden window. "draws" counts the GL draw calls of a frame; with
// hud_only set the frame draws the HUD alone, so the difference is the
// scene's share.

#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"
#include "game/hud/Hud.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace
{

using mw::bench::Draws;

struct SHudGame : mw::bench::CBenchGame
{
    SHudGame() : CBenchGame("hud-frame")
    {
        if (!started)
            return;
        window->Layout();
        items = MainSceneObjects(7);
        if (items.size() < 7)
            return;
        game::CHud& hud = window->GetHud();
        ShowInventoryAndHint(items);
        // A second of frames: the textures load and the inventory has slid up.
        for (int i = 0; i < 60; ++i)
            Frame(16);
        ready = hud.GetInventory().GetItemCount() == 6;
    }

    // Keeps a flight and a bubble going.
    void Feed() { mw::bench::KeepFlightAndBubble(window->GetHud(), *items[6]); }
    void HudFrame(int ms)
    {
        Step(ms);
        device.renderer.BeginFrame();
        window->GetHud().Render(device.renderer);
        device.renderer.EndFrame();
    }

    std::vector<qe::CSceneObject*> items;
    bool ready = false;
};

SHudGame& Game()
{
    static SHudGame* game = new SHudGame();
    return *game;
}

void HudFrame(benchmark::State& state)
{
    SHudGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    const bool hudOnly = state.range(0) != 0;
    const uint64_t before = Draws();
    int64_t frames = 0;
    for (auto _ : state)
    {
        ++frames;
        game.Feed();
        if (hudOnly)
            game.HudFrame(16);
        else
            game.Frame(16);
    }
    state.counters["draws"] = frames ? double(Draws() - before) / double(frames) : 0.0;
}
BENCHMARK(HudFrame)->Arg(0)->Arg(1)->ArgName("hud_only")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
