// One frame of the running game window on the demo's data at 1080p: the
// window's update and its drawing of Level1's start scene with the lantern
// niche open over it (the most objects shown at once), through the real
// device on a hidden window. "draws" counts the GL draw calls of a frame.
// Then one save as the game makes it (the image serialised and written with
// its checksum file, each synced), and a frame whose autosave falls due.
// The HUD, minigames, brewing and story members are their narrow forms
// here, which draw nothing yet.

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "anim/ClipLibrary.h"
#include "anim/ClipObject.h"
#include "anim/ParticleLibrary.h"
#include "bench/support/HiddenDevice.h"
#include "core/TextHelpers.h"
#include "core/TimeManager.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/D3DDevice.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "gui/CountedRef.h"
#include "qe/QuestDatabase.h"
#include "qe/scripts/ScriptDatabase.h"
#include "sound/AudioManager.h"

namespace
{

using mw::core::CFixedString88;

// The demo's data, a device, a profile of its own and a game window in
// Level1 with the niche open; the clock moves by hand.
struct SBenchGame
{
    SBenchGame() : device("game frame", 1920, 1080), time([this] { return clockMs; })
    {
        // The saves folder beside the run, on the build's disk, as a player's is on a real disk.
        folder = std::filesystem::current_path() / ("game-frame-" + std::to_string(getpid()));
        std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
        mw::core::CResourceRegistry& surfaces = mw::core::CResourceRegistry::GetInstance();
        if (!device.ready || !surfaces.Load())
            return;
        mw::graphics::CTextureManager::GetInstance().LoadTextureInformation(surfaces);
        mw::misc::anim::CParticleLibrary::GetInstance().Load();
        mw::misc::anim::CClipLibrary::GetInstance().Load();
        database.Load();
        qe::scripts::CScriptDatabase::GetInstance().Load();
        std::filesystem::create_directories(folder);
        game::CProfileManager::CreateInstance(mw::core::Utf8ToWide(folder.string()));
        game::CProfileManager& profiles = *game::CProfileManager::GetInstance();
        profiles.SetCurrentProfile(profiles.CreateProfile(mw::core::CFixedStringW<16>(u"Bench")));
        time.Update();
        mw::misc::anim::SetClipTimeManager(&time);
        window = mw::misc::CCountedRef<game::CGameWindow>(
            new game::CGameWindow(false, time, mw::sound::CAudioManager::GetInstance(), database));
        window->SetLevels({{CFixedString88("Level1"), CFixedString88("")}});
        if (!window->StartNewGame())
            return;
        window->GetSceneViewManager().OpenSceneByName(CFixedString88("ms_lantern_niche"), false);
        // A first frame loads the textures.
        Frame(16);
        ready = window->GetSceneViewManager().GetOpenCount() == 1;
    }
    ~SBenchGame()
    {
        window = nullptr;
        mw::misc::anim::SetClipTimeManager(nullptr);
        std::filesystem::remove_all(folder);
    }

    void Frame(int ms)
    {
        clockMs += ms;
        time.Update();
        window->Update();
        device.renderer.BeginFrame();
        window->Render(device.renderer);
        device.renderer.EndFrame();
    }

    mw::bench::CHiddenDevice device;
    double clockMs = 1000;
    mw::core::CTimeManager time;
    qe::CQuestDatabase database;
    std::filesystem::path folder;
    mw::misc::CCountedRef<game::CGameWindow> window;
    bool ready = false;
};

SBenchGame& Game()
{
    static SBenchGame* game = new SBenchGame();
    return *game;
}

uint64_t Draws()
{
    return mw::platform::d3d9::GetDeviceStats(mw::graphics::CD3DDevice::GetInstance().GetDevice()).Draws;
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
