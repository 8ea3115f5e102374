// A frame of the running game at 1080p with the developer overlay showing
// everything it has: the aspect readout, the four mouse readouts and a
// measured segment, through the real device on a hidden window; and the
// overlay drawn alone. "draws" counts the GL draw calls of a frame.

#include <memory>

#include <benchmark/benchmark.h>

#include "app/Application.h"
#include "bench/support/BenchGame.h"
#include "game/shell/DeveloperOverlay.h"
#include "gui/WidgetTypes.h"

namespace
{

using mw::bench::Draws;

struct SOverlayGame
{
    SOverlayGame()
    {
        app = std::make_unique<mw::core::CApplication>();
        app->m_DebugLevel = 1;
        app->m_Renderer.SetSourceSize(1920, 1080);
        game = std::make_unique<mw::bench::CBenchGame>("developer-overlay");
        if (!game->started)
            return;
        game::CDeveloperOverlay& overlay = game::CDeveloperOverlay::GetInstance();
        game->window->Layout();
        // The info readout stays while the frames run: the height goes up and back.
        overlay.HandleKey(mw::gui::kKeyPlus, mw::gui::kModShift);
        overlay.HandleKey(mw::gui::kKeyMinus, mw::gui::kModShift);
        overlay.HandleKey(mw::gui::kKeyPlus, 0);
        overlay.OnMouseMove({700, 400}, 0);
        overlay.OnClick({200, 30});
        overlay.OnClick({1000, 300});
        app->m_Renderer.SetSourceSize(1920, 1080);
        game->window->Layout();
        for (int i = 0; i < 30; ++i)
            game->Frame(16);
        ready = overlay.IsMouseDisplayOn();
    }

    // Keeps both countdowns running.
    void Feed()
    {
        game::CDeveloperOverlay& overlay = game::CDeveloperOverlay::GetInstance();
        if (overlay.GetInfoCountdown() < 100)
        {
            overlay.HandleKey(mw::gui::kKeyPlus, mw::gui::kModShift);
            overlay.HandleKey(mw::gui::kKeyMinus, mw::gui::kModShift);
        }
        if (overlay.GetSegmentCountdown() < 100)
        {
            overlay.OnClick({200, 30});
            overlay.OnClick({200, 30});
            overlay.OnClick({1000, 300});
        }
    }

    std::unique_ptr<mw::core::CApplication> app;
    std::unique_ptr<mw::bench::CBenchGame> game;
    bool ready = false;
};

SOverlayGame* g_Game = nullptr;

SOverlayGame& Game()
{
    if (!g_Game)
        g_Game = new SOverlayGame();
    return *g_Game;
}

void DeveloperOverlayFrame(benchmark::State& state)
{
    SOverlayGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    const bool overlayOnly = state.range(0) != 0;
    mw::graphics::CRenderer& renderer = game.game->device.renderer;
    const uint64_t before = Draws();
    int64_t frames = 0;
    for (auto _ : state)
    {
        ++frames;
        game.Feed();
        if (!overlayOnly)
        {
            game.game->Frame(16);
            continue;
        }
        game::CDeveloperOverlay::GetInstance().Update(16);
        renderer.BeginFrame();
        game::CDeveloperOverlay::GetInstance().Render(renderer);
        renderer.EndFrame();
    }
    state.counters["draws"] = frames ? double(Draws() - before) / double(frames) : 0.0;
}
BENCHMARK(DeveloperOverlayFrame)->Arg(0)->Arg(1)->ArgName("overlay_only")->Unit(benchmark::kMillisecond);

} // namespace

// The game goes before the process ends, and with it its saves folder.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_Game;
    return 0;
}
