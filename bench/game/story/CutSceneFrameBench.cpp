// One frame of the running game window at 1080p while the demo's cut scene
// plays (the game's scenes and HUD are not drawn then): the window's update,
// the video decoded and stretched over the screen, its subtitles clip and
// the skip text, through the real device on a hidden window. One benchmark
// holds the Theora story video (played again from its start whenever it has
// moved on), the other the looping WebM video of the choice with its three
// text boxes. "draws" counts the GL draw calls of a frame.

#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"
#include "game/shell/GameWindow.h"
#include "game/story/CutScenePlayer.h"
#include "graphics/Video.h"

namespace
{

using mw::core::CFixedString88;

struct SCutSceneGame : mw::bench::CBenchGame
{
    SCutSceneGame() : CBenchGame("cut-scene-frame")
    {
        if (!started)
            return;
        mw::graphics::SetVideoTimeManager(&time);
        window->PlayCutScene(CFixedString88("cs_lantern_lit"));
        // A first frame loads the textures.
        Frame(16);
        ready = window->IsCutScenePlaying();
    }
    int32_t Vid()
    {
        game::CCutScenePlayer& player = window->GetCutScenePlayer();
        return player.GetCurrentIndex() < 0 ? -1 : player.GetEntry(player.GetCurrentIndex()).vidId;
    }

    bool ready = false;
};

SCutSceneGame& Game()
{
    static SCutSceneGame* game = new SCutSceneGame();
    return *game;
}

void BM_CutSceneStoryVideoFrame(benchmark::State& state)
{
    SCutSceneGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    mw::bench::RunFramesCountingDraws(state, [&] {
        if (game.Vid() != 1)
        {
            state.PauseTiming();
            game.window->PlayCutScene(CFixedString88("cs_lantern_lit"));
            state.ResumeTiming();
        }
        game.Frame(16);
    });
}
BENCHMARK(BM_CutSceneStoryVideoFrame)->Unit(benchmark::kMillisecond);

void BM_CutSceneChoiceVideoFrame(benchmark::State& state)
{
    SCutSceneGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    game::CCutScenePlayer& player = game.window->GetCutScenePlayer();
    if (game.Vid() != 2)
    {
        game.window->PlayCutScene(CFixedString88("cs_lantern_lit"));
        const game::CCutScenePlayer::SRect& skip = player.GetSkipRect();
        player.OnMouseClick({skip.x + skip.width / 2, skip.y + skip.height / 2});
    }
    if (game.Vid() != 2)
    {
        state.SkipWithError("the choice's video did not come");
        return;
    }
    mw::bench::RunFramesCountingDraws(state, [&] { game.Frame(16); });
}
BENCHMARK(BM_CutSceneChoiceVideoFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
