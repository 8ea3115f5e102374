// A frame of Level1 at 1080p with every member of the HUD on screen at
// once, through the real device on a hidden window: inside the mill, the
// inventory shown with 6 items and one more flying in, the hint button
// unlocked, a speech bubble, the pot unlocked (idle: a flight into it or its
// news keep the game busy, which hides the arrows and the highlight), the
// panel buttons and the notepad's button, the notes window popped
// up, the navigation arrow and the highlight round the exit under the
// pointer, the markers in their turn, and with framed set the lantern niche
// open in its frame over it (the pointer then on the lantern).
//
// member 0 is the whole frame. Every other member draws one piece alone in
// a frame of its own, so that its "draws" are its own batches (each texture
// change ends one) and its time, less that of member 1 (a frame that draws
// nothing), is roughly its own cost. On the software renderer that cost is
// mostly the pixels a piece covers, not its draw calls: run with
// LP_NUM_THREADS=0 to see all of it as CPU time of this thread.

#include <array>
#include <functional>

#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"
#include "game/hud/ActiveAreaHighlight.h"
#include "game/hud/Hud.h"
#include "game/shell/SceneViewManager.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace
{

using mw::core::CFixedString88;
using mw::graphics::CRenderer;

struct SMembersGame : mw::bench::CBenchGame
{
    SMembersGame() : CBenchGame("hud-members")
    {
        if (!started)
            return;
        window->Layout();
        // The yard's objects stand in as items.
        items = MainSceneObjects(7);
        window->GetSceneViewManager().OpenSceneByName(CFixedString88("s_mill_interior"), false);
        WaitWhileBusy();
        if (!IsTop("s_mill_interior") || items.size() < 7)
            return;
        game::CHud& hud = window->GetHud();
        ShowInventoryAndHint(items);
        hud.GetPotButton().Unlock({960.0f, 540.0f}, 4000.0f);
        // The pot's unlock flight keeps the game busy, and a busy game drops the highlight.
        WaitWhileBusy();
        PointAt("exit");
        // The markers' quiet 15 seconds, the fades, and the textures loaded.
        for (int i = 0; i < 1000; ++i)
        {
            Feed();
            Frame(16);
        }
        ready = hud.GetInventory().GetItemCount() >= 6 && hud.GetNavigationArrows().GetAlpha() == 255 &&
                window->GetActiveAreaHighlight().IsOn() && hud.GetActiveAreaMarkers().GetMarkerCount() > 0 &&
                hud.GetPotButton().IsUnlocked() && hud.GetHintButton().IsUnlocked() && !hud.IsHidden();
    }

    bool IsTop(const char* id)
    {
        qe::CScene* top = window->GetSceneViewManager().GetTopView().GetScene();
        return top && top->GetId().CompareText(1, id) == 0;
    }
    void WaitWhileBusy()
    {
        for (int i = 0; i < 200 && window->IsBusy(); ++i)
            Frame(16);
    }
    // The pointer over the object of the scene on top: the scene's hover,
    // then the pieces that follow it.
    void PointAt(const char* object)
    {
        qe::CScene* top = window->GetTopScene();
        qe::CSceneObject* target = top ? top->FindObject(CFixedString88(object)) : nullptr;
        if (!target)
            return;
        const mw::core::CPointF at = target->GetPosition();
        top->UpdateHover(int(at.x), int(at.y), CFixedString88());
        window->GetHud().GetNavigationArrows().OnMouseMove(at);
        window->GetActiveAreaHighlight().OnMouseMove(at);
    }
    // Opens or closes the lantern niche; false when the scene on top is not
    // the one wanted.
    bool SetFramed(bool framed)
    {
        game::CSceneViewManager& views = window->GetSceneViewManager();
        if (framed && !IsTop("ms_lantern_niche"))
        {
            views.OpenSceneByName(CFixedString88("ms_lantern_niche"), false);
            WaitWhileBusy();
            PointAt("lantern");
        }
        else if (!framed && IsTop("ms_lantern_niche"))
        {
            views.CloseMiniscene(*views.GetTopView().GetScene());
            WaitWhileBusy();
            PointAt("exit");
        }
        for (int i = 0; i < 60; ++i)
        {
            Feed();
            Frame(16);
        }
        return IsTop(framed ? "ms_lantern_niche" : "s_mill_interior");
    }

    // Keeps the inventory's flight, the bubble and the notes window going.
    void Feed()
    {
        game::CHud& hud = window->GetHud();
        mw::bench::KeepFlightAndBubble(hud, *items[6]);
        if (!hud.GetFloatWindow(game::CHud::FloatWindowNotes).IsShowing())
            hud.ShowFloatWindow(game::CHud::FloatWindowNotes);
    }

    std::vector<qe::CSceneObject*> items;
    bool ready = false;
};

SMembersGame& Game()
{
    static SMembersGame* game = new SMembersGame();
    return *game;
}

struct SMember
{
    const char* name;
    std::function<void(SMembersGame&, CRenderer&)> render;
};

// The pieces in the order the frame draws them.
const std::array<SMember, 19> kMembers{{
    {"whole frame", [](SMembersGame& g, CRenderer& r) { g.window->Render(r); }},
    {"empty frame", [](SMembersGame&, CRenderer&) {}},
    {"scene views (with the HUD's scene overlays)",
     [](SMembersGame& g, CRenderer& r) { g.window->GetSceneViewManager().Render(r); }},
    {"scene frame",
     [](SMembersGame& g, CRenderer& r)
     { g.window->GetHud().GetFrameSet().RenderSceneOverlay(g.window->GetTopScene(), r); }},
    {"active-area highlight", [](SMembersGame& g, CRenderer& r) { g.window->GetActiveAreaHighlight().Render(r); }},
    {"HUD", [](SMembersGame& g, CRenderer& r) { g.window->GetHud().Render(r); }},
    {"inventory with its flights", [](SMembersGame& g, CRenderer& r) { g.window->GetHud().GetInventory().Render(r); }},
    {"hint button", [](SMembersGame& g, CRenderer& r) { g.window->GetHud().GetHintButton().Render(r); }},
    {"compass button", [](SMembersGame& g, CRenderer& r) { g.window->GetHud().GetCompassButton().Render(r); }},
    {"pot button", [](SMembersGame& g, CRenderer& r) { g.window->GetHud().GetPotButton().Render(r); }},
    {"left panel and border art",
     [](SMembersGame& g, CRenderer& r)
     {
         game::CHud& hud = g.window->GetHud();
         hud.GetBorderTexture().Render(r);
         hud.GetLeftPanel().Render(r);
         hud.GetBorderClip().Render(r);
     }},
    {"scroll and map buttons",
     [](SMembersGame& g, CRenderer& r)
     {
         g.window->GetHud().GetScrollButton().Render(r);
         g.window->GetHud().GetMapButton().Render(r);
     }},
    {"menu button", [](SMembersGame& g, CRenderer& r) { g.window->GetHud().GetMenuButton().Render(r); }},
    {"notepad button", [](SMembersGame& g, CRenderer& r) { g.window->GetHud().GetNotepad().Render(r); }},
    {"navigation arrows", [](SMembersGame& g, CRenderer& r) { g.window->GetHud().GetNavigationArrows().Render(r); }},
    {"active-area markers", [](SMembersGame& g, CRenderer& r) { g.window->GetHud().GetActiveAreaMarkers().Render(r); }},
    {"hint mana", [](SMembersGame& g, CRenderer& r) { g.window->GetHud().GetHintMana().Render(r); }},
    {"description line and bubble",
     [](SMembersGame& g, CRenderer& r) { g.window->GetHud().GetDescriptionLine().Render(r); }},
    {"floating windows",
     [](SMembersGame& g, CRenderer& r)
     {
         game::CHud& hud = g.window->GetHud();
         hud.GetFloatWindow(game::CHud::FloatWindowNotes).Render(r);
         hud.GetFloatWindow(game::CHud::FloatWindowMorphs).Render(r);
     }},
}};

void HudMembersFrame(benchmark::State& state)
{
    SMembersGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data, or the HUD is not all on screen");
        return;
    }
    if (!game.SetFramed(state.range(0) != 0))
    {
        state.SkipWithError("the lantern niche did not open or close");
        return;
    }
    const SMember& member = kMembers[size_t(state.range(1))];
    state.SetLabel(member.name);
    mw::bench::RunFramesCountingDraws(state,
                                      [&game, &member]
                                      {
                                          game.Feed();
                                          game.Step(16);
                                          CRenderer& renderer = game.device.renderer;
                                          renderer.BeginFrame();
                                          member.render(game, renderer);
                                          renderer.EndFrame();
                                      });
}
BENCHMARK(HudMembersFrame)
    ->Apply(
        [](benchmark::internal::Benchmark* b)
        {
            for (int framed = 0; framed < 2; ++framed)
                for (int member = 0; member < int(kMembers.size()); ++member)
                    b->Args({framed, member});
        })
    ->ArgNames({"framed", "member"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
