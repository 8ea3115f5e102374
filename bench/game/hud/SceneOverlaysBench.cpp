// A frame of the running game on the demo's data at 1080p with the scene
// overlays of the HUD on screen, through the real device on a hidden window:
// inside the mill with the navigation arrow shown, the highlight round the
// exit and a marker in its turn (framed = 0), and the same with the lantern
// niche open in its frame over it (framed = 1). "draws" counts the GL draw
// calls of a frame.

#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"
#include "game/hud/ActiveAreaHighlight.h"
#include "game/hud/Hud.h"
#include "game/shell/SceneViewManager.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace
{

using mw::bench::Draws;
using mw::core::CFixedString88;

struct SOverlayGame : mw::bench::CBenchGame
{
    SOverlayGame() : CBenchGame("scene-overlays")
    {
        if (!started)
            return;
        window->Layout();
        game::CSceneViewManager& views = window->GetSceneViewManager();
        views.OpenSceneByName(CFixedString88("s_mill_interior"), false);
        for (int i = 0; i < 200 && window->IsBusy(); ++i)
            Frame(16);
        qe::CScene* interior = views.GetMainView().GetScene();
        if (!interior || interior->GetId().CompareText(1, "s_mill_interior") != 0)
            return;
        qe::CSceneObject* exit = interior->FindObject(CFixedString88("exit"));
        if (!exit)
            return;
        const mw::core::CPointF at = exit->GetPosition();
        interior->UpdateHover(int(at.x), int(at.y), CFixedString88());
        window->GetHud().GetNavigationArrows().OnMouseMove(at);
        window->GetActiveAreaHighlight().OnMouseMove(at);
        // The markers' quiet 15 seconds, the fades, and the textures loaded.
        for (int i = 0; i < 1000; ++i)
            Frame(16);
        ready = window->GetHud().GetNavigationArrows().GetAlpha() == 255;
    }

    bool ready = false;
};

SOverlayGame& Game()
{
    static SOverlayGame* game = new SOverlayGame();
    return *game;
}

void SceneOverlaysFrame(benchmark::State& state)
{
    SOverlayGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    game::CSceneViewManager& views = game.window->GetSceneViewManager();
    const bool framed = state.range(0) != 0;
    if (framed)
        views.OpenSceneByName(CFixedString88("ms_lantern_niche"), false);
    for (int i = 0; i < 30; ++i)
        game.Frame(16);
    const uint64_t before = Draws();
    int64_t frames = 0;
    for (auto _ : state)
    {
        ++frames;
        game.Frame(16);
    }
    state.counters["draws"] = frames ? double(Draws() - before) / double(frames) : 0.0;
    if (framed && views.GetTopView().GetScene())
        views.CloseMiniscene(*views.GetTopView().GetScene());
}
BENCHMARK(SceneOverlaysFrame)->Arg(0)->Arg(1)->ArgName("framed")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
