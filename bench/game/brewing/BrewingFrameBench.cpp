// One frame of the brewing room at 1080p through the real device on a
// hidden window (the software renderer where there is no GPU): the game
// window's update and drawing of the room with the cutting board's close-up
// open, and over it a gesture being dragged along the board's arrow, the
// arrow drawn with its particle trail following the pointer. "draws"
// counts the GL draw calls of a frame.

#include <benchmark/benchmark.h>

#include <cmath>

#include "anim/ParticleSystem.h"
#include "bench/support/BenchGame.h"
#include "core/Settings.h"
#include "game/brewing/CookingActions.h"
#include "game/shell/GameWindow.h"
#include "qe/Quest.h"

namespace
{

using mw::core::CFixedString88;
using mw::core::CPointF;

constexpr const char* kAction = "<?xml version=\"1.0\"?>\n<a arrow_id=\"slice\" win_clip=\"none\"/>";

struct SBrewingFrame : mw::bench::CBenchGame
{
    SBrewingFrame() : CBenchGame("brewing-frame")
    {
        if (!started)
            return;
        window->EnterProgressLevel();
        window->GetSceneViewManager().OpenSceneByName(CFixedString88("ms_witches_house_fireplace_cut"), false);
        qe::CScene* scene = window->GetSceneViewManager().GetTopView().GetScene();
        if (!scene || !action.LoadXmlFromMemory(kAction, std::char_traits<char>::length(kAction)))
            return;
        gesture = std::make_unique<game::CCookingMinigameAction>(nullptr, scene, action.GetFirstChild(),
                                                                 CFixedString88("cut"), nullptr);
        gesture->Resize(1920, 1080, 1.0f);
        gesture->Start();
        // The first frames load the textures and fade the arrow in.
        for (int i = 0; i < 60; ++i)
            Frame(16);
        start = gesture->GetArrow().GetStartOnScreen();
        finish = gesture->GetArrow().GetFinishOnScreen();
        gesture->OnMouseDown(start, start);
        ready = gesture->GetArrow().IsDragging();
    }

    // The pointer goes to and fro along the arrow, one step a frame.
    void Frame(int ms)
    {
        Step(ms);
        if (gesture)
        {
            const float t = 0.5f - 0.5f * std::cos(float(step++) * 0.05f);
            const CPointF at = start + (finish - start) * t;
            gesture->OnMouseMove(at, at);
            gesture->Update(uint32_t(ms));
        }
        device.renderer.BeginFrame();
        window->Render(device.renderer);
        if (gesture)
            gesture->GetArrow().Render(device.renderer);
        device.renderer.EndFrame();
    }

    mw::core::CSettings action;
    std::unique_ptr<game::CCookingMinigameAction> gesture;
    CPointF start, finish;
    int step = 0;
    bool ready = false;
};

SBrewingFrame& Game()
{
    static SBrewingFrame* game = new SBrewingFrame();
    return *game;
}

void BM_BrewingRoomFrameWithGestureTrail(benchmark::State& state)
{
    SBrewingFrame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device, no demo data or no brewing room");
        return;
    }
    mw::bench::RunFramesCountingDraws(state, [&game] { game.Frame(16); });
    const mw::misc::anim::CParticleSystem* sparks = game.gesture->GetArrow().GetTrail().GetSystem(0);
    state.counters["trail_particles"] = sparks ? double(sparks->GetParticleCount()) : 0.0;
}
BENCHMARK(BM_BrewingRoomFrameWithGestureTrail)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
