// A frame of the running game on the demo's data at 1080p with the panel
// buttons, the compass, the unlocked pot with an object flying into it and
// its news glow, and the notes counter popping up again and again; with
// minigame set the HUD is in minigame mode instead, with the skip button
// charging and the help panel over the scene. "draws" counts the GL draw
// calls of a frame.

#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"
#include "game/hud/Hud.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace
{

using mw::bench::Draws;

struct SButtonsGame : mw::bench::CBenchGame
{
    SButtonsGame() : CBenchGame("hud-buttons")
    {
        if (!started)
            return;
        window->Layout();
        qe::CScene* scene = window->GetSceneViewManager().GetMainView().GetScene();
        if (!scene || scene->GetObjects().empty())
            return;
        flown = scene->GetObjects().front().get();
        game::CHud& hud = window->GetHud();
        hud.GetPotButton().Unlock({960.0f, 540.0f}, 4000.0f);
        for (int i = 0; i < 60; ++i)
            Frame(16);
        ready = hud.GetPotButton().IsUnlocked();
    }

    // Keeps the pot's flight, its news and the counter going.
    void Feed(bool minigame)
    {
        game::CHud& hud = window->GetHud();
        if (hud.IsInMinigameMode() != minigame)
        {
            hud.SetMinigameMode(minigame);
            if (minigame)
                hud.GetHelpButton().ShowDescription(617);
        }
        if (minigame)
            return;
        game::CPotButton& pot = hud.GetPotButton();
        if (!pot.IsBusy())
        {
            pot.FlyObjectIn(flown);
            pot.ShowNews();
        }
        if (!hud.GetFloatWindow(game::CHud::FloatWindowNotes).IsShowing())
            hud.ShowFloatWindow(game::CHud::FloatWindowNotes);
    }

    qe::CSceneObject* flown = nullptr;
    bool ready = false;
};

SButtonsGame& Game()
{
    static SButtonsGame* game = new SButtonsGame();
    return *game;
}

void HudButtonsFrame(benchmark::State& state)
{
    SButtonsGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    const bool minigame = state.range(0) != 0;
    game.Feed(minigame);
    game.Frame(16);
    const uint64_t before = Draws();
    int64_t frames = 0;
    for (auto _ : state)
    {
        ++frames;
        game.Feed(minigame);
        game.Frame(16);
    }
    state.counters["draws"] = frames ? double(Draws() - before) / double(frames) : 0.0;
}
BENCHMARK(HudButtonsFrame)->Arg(0)->Arg(1)->ArgName("minigame")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
