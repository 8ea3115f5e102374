// A frame of the running game on the demo's data at 1080p with the HUD's
// notepad open, through the real device on a hidden window: on the map page
// (page 3), the task page with the level's tasks, one of them struck (page
// 2), and a note (page 0); page -1 keeps the notepad closed, for the frame
// without it. "draws" counts the GL draw calls of a frame.
//
// NotepadMapFrame opens the notepad on the map page as Level1 leaves it
// before its first place is seen (visited = 0: no places on the page), and
// with every place visited and the pointer over the mill (visited = 1); it
// fails unless the places add draw calls. With page_only set the frame
// draws the notepad alone; with framed set the map is open over the
// lantern niche in its frame.

#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"
#include "core/FixedString.h"
#include "game/hud/Hud.h"
#include "game/hud/Map.h"
#include "game/shell/SceneViewManager.h"

namespace
{

mw::core::CFixedString88 Name(const char* text)
{
    mw::core::CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

struct SNotepadGame : mw::bench::CBenchGame
{
    SNotepadGame() : CBenchGame("notepad-frame")
    {
        if (!started)
            return;
        window->Layout();
        game::CNotepad& notepad = window->GetHud().GetNotepad();
        notepad.AddNote(Name("notepad_note_mill_letter"), Name("vo_note_mill_letter"));
        notepad.AddMemorial(Name("memorial_miller"));
        for (const char* task : {"t_open_toolbox", "t_fill_the_lamp"})
            notepad.AddTask(Name(task), false, -1);
        notepad.CompleteTask(Name("t_open_toolbox"), false);
        for (int i = 0; i < 30; ++i)
            Frame(16);
        ready = notepad.GetTasks().size() == 3 && !window->GetHud().IsHidden();
    }

    bool ready = false;
};

SNotepadGame& Game()
{
    static SNotepadGame* game = new SNotepadGame();
    return *game;
}

void NotepadFrame(benchmark::State& state)
{
    SNotepadGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    game::CNotepad& notepad = game.window->GetHud().GetNotepad();
    const int32_t page = int32_t(state.range(0));
    notepad.Open(page);
    if (page >= 0 && !notepad.IsOpen())
    {
        state.SkipWithError("the notepad did not open");
        return;
    }
    mw::bench::RunFramesCountingDraws(state, [&game] { game.Frame(16); });
    notepad.Close();
}
BENCHMARK(NotepadFrame)->Arg(3)->Arg(2)->Arg(0)->Arg(-1)->ArgName("page")->Unit(benchmark::kMillisecond);

// The draws of one frame of the running game.
uint64_t CountFrameDraws(SNotepadGame& game)
{
    const uint64_t before = mw::bench::Draws();
    game.Frame(16);
    return mw::bench::Draws() - before;
}

void NotepadMapFrame(benchmark::State& state)
{
    SNotepadGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    game::CNotepad& notepad = game.window->GetHud().GetNotepad();
    game::CMap& map = notepad.GetMap();
    const bool visited = state.range(0) != 0;
    const bool framed = state.range(2) != 0;
    game::CSceneViewManager& views = game.window->GetSceneViewManager();
    if (framed)
    {
        views.OpenSceneByName(mw::core::CFixedString88("ms_lantern_niche"), false);
        for (int i = 0; i < 200 && game.window->IsBusy(); ++i)
            game.Frame(16);
        qe::CScene* top = game.window->GetTopScene();
        if (!top || top->GetId().CompareText(1, "ms_lantern_niche") != 0)
        {
            state.SkipWithError("the lantern niche did not open");
            return;
        }
    }
    notepad.Open(game::CNotepad::PageMap);
    if (!notepad.IsMapOpen())
    {
        state.SkipWithError("the map page did not open");
        return;
    }
    if (!visited && !map.IsNotYet())
    {
        state.SkipWithError("the map's places were revealed before");
        return;
    }
    if (visited && map.IsNotYet())
    {
        const uint64_t empty = CountFrameDraws(game);
        map.RevealAllScenes();
        map.Refresh();
        if (map.GetLocationCount() < 2)
        {
            state.SkipWithError("the map has no places");
            return;
        }
        map.OnMouseMove({float(map.GetLocation(1).posX), float(map.GetLocation(1).posY)});
        // The places' pictures load.
        for (int i = 0; i < 30; ++i)
            game.Frame(16);
        if (CountFrameDraws(game) <= empty || map.GetHovered() != 1)
        {
            state.SkipWithError("the map's places were not drawn");
            return;
        }
    }
    const bool pageOnly = state.range(1) != 0;
    mw::bench::RunFramesCountingDraws(state,
                                      [&game, &notepad, pageOnly]
                                      {
                                          if (!pageOnly)
                                          {
                                              game.Frame(16);
                                              return;
                                          }
                                          game.Step(16);
                                          game.device.renderer.BeginFrame();
                                          notepad.Render(game.device.renderer);
                                          game.device.renderer.EndFrame();
                                      });
    notepad.Close();
    if (framed)
        views.CloseMinisceneByName(mw::core::CFixedString88("ms_lantern_niche"));
}
BENCHMARK(NotepadMapFrame)
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1})
    ->ArgNames({"visited", "page_only", "framed"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
