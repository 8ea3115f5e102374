// One frame of the running game window on the demo's data at 1080p: the
// window's update and its drawing of Level1's start scene with the lantern
// niche open over it (the most objects shown at once), through the real
// device on a hidden window. "draws" counts the GL draw calls of a frame.
// Then one save as the game makes it (the image serialised and written with
// its checksum file, each synced), and a frame whose autosave falls due.
// The minigames, brewing and story members are their narrow forms here,
// which draw nothing yet.

#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"

namespace
{

using mw::bench::Draws;
using mw::core::CFixedString88;

// Level1 with the niche open.
struct SBenchGame : mw::bench::CBenchGame
{
    SBenchGame() : CBenchGame("game-frame")
    {
        if (!started)
            return;
        window->GetSceneViewManager().OpenSceneByName(CFixedString88("ms_lantern_niche"), false);
        // A first frame loads the textures.
        Frame(16);
        ready = window->GetSceneViewManager().GetOpenCount() == 1;
    }

    bool ready = false;
};

SBenchGame& Game()
{
    static SBenchGame* game = new SBenchGame();
    return *game;
}

// A frame of play in 16 ms steps; one frame in 188 falls on the autosave.
void BM_GameFrameWithMiniscene(benchmark::State& state)
{
    SBenchGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    const uint64_t before = Draws();
    int64_t frames = 0;
    for (auto _ : state)
    {
        ++frames;
        game.Frame(16);
    }
    state.counters["draws"] = frames ? double(Draws() - before) / double(frames) : 0.0;
}
BENCHMARK(BM_GameFrameWithMiniscene)->Unit(benchmark::kMillisecond);

// One save: the image made from the running game and written with its
// checksum file, each file synced and renamed into place.
void BM_GameSave(benchmark::State& state)
{
    SBenchGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    for (auto _ : state)
        if (!game.window->Serialize())
            state.SkipWithError("the game refused to save");
    state.counters["image_bytes"] = double(game.window->GetSaveImage().GetSize());
}
BENCHMARK(BM_GameSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame whose autosave falls due: every frame steps the clock by the
// whole countdown, so each one serialises and writes the save.
void BM_GameFrameThatAutosaves(benchmark::State& state)
{
    SBenchGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    for (auto _ : state)
        game.Frame(game::CGameWindow::kAutosaveMs);
}
BENCHMARK(BM_GameFrameThatAutosaves)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frames without a profile: the image is still made, but nothing
// is written, so the difference to the frame above is the write's share.
void BM_GameFrameThatAutosavesWithoutWriting(benchmark::State& state)
{
    SBenchGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    game::CProfileManager& profiles = *game::CProfileManager::GetInstance();
    game::CProfile* profile = profiles.GetCurrentProfile();
    profiles.SetCurrentProfile(nullptr);
    for (auto _ : state)
        game.Frame(game::CGameWindow::kAutosaveMs);
    profiles.SetCurrentProfile(profile);
}
BENCHMARK(BM_GameFrameThatAutosavesWithoutWriting)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
