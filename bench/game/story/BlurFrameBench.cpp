// A whole game frame at 1080p on the software renderer with the demo's
// lantern niche open over the yard, once the yard behind it is fully
// blurred: the blurred picture was captured once, so each frame draws it
// stretched, then the niche and the HUD. "draws" counts the GL draw calls of
// a frame.

#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"
#include "game/shell/SceneViewManager.h"

namespace
{

using mw::core::CFixedString88;

// The game with the niche open and the yard's blur at full strength.
bool OpenNicheOverBlur(mw::bench::CBenchGame& game, benchmark::State& state)
{
    if (!game.started)
    {
        state.SkipWithError("no device, no demo data or no game");
        return false;
    }
    game.Frame(20);
    game::CSceneViewManager& views = game.window->GetSceneViewManager();
    views.OpenSceneByName(CFixedString88("ms_lantern_niche"), false);
    for (int t = 0; t < 600; t += 20)
        game.Frame(20);
    if (views.GetMainBlur() != 255 || views.GetOpenCount() != 1)
    {
        state.SkipWithError("the niche did not open over a full blur");
        return false;
    }
    return true;
}

void FrameWithMinisceneOverBlurredScene(benchmark::State& state)
{
    mw::bench::CBenchGame game("blur-frame");
    if (!OpenNicheOverBlur(game, state))
        return;
    mw::bench::RunFramesCountingDraws(state, [&] { game.Frame(16); });
}
BENCHMARK(FrameWithMinisceneOverBlurredScene)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
