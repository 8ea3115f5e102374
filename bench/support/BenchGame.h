#pragma once

// A running game window on the demo's data for the game's benchmarks: a
// hidden 1080p device, a profile of its own in a saves folder beside the
// run (on the build's disk, as a player's is on a real disk), Level1
// started, and a clock moved by hand. "Draws" counts the device's GL draw
// calls so far.

#include <filesystem>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "anim/ClipLibrary.h"
#include "bench/support/DemoData.h"
#include "bench/support/HiddenDevice.h"
#include "core/TextHelpers.h"
#include "core/TimeManager.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/ScriptCommands.h"
#include "graphics/D3DDevice.h"
#include "gui/CountedRef.h"
#include "qe/QuestDatabase.h"
#include "qe/scripts/ScriptDatabase.h"

namespace mw::bench
{

inline uint64_t Draws()
{
    return platform::d3d9::GetDeviceStats(graphics::CD3DDevice::GetInstance().GetDevice()).Draws;
}

struct CBenchGame
{
    explicit CBenchGame(const char* title) : device(title, 1920, 1080), time([this] { return clockMs; })
    {
        folder = std::filesystem::current_path() / (std::string(title) + "-" + std::to_string(getpid()));
        static CDemoData data;
        if (!device.ready || !data.ready)
            return;
        database.Load();
        qe::scripts::CScriptDatabase::GetInstance().Load();
        // The game's own keywords, as its start-up registers them.
        game::RegisterScriptCommands();
        std::filesystem::create_directories(folder);
        game::CProfileManager::CreateInstance(core::Utf8ToWide(folder.string()));
        game::CProfileManager& profiles = *game::CProfileManager::GetInstance();
        profiles.SetCurrentProfile(profiles.CreateProfile(core::CFixedStringW<16>(u"Bench")));
        time.Update();
        misc::anim::SetClipTimeManager(&time);
        window = misc::CCountedRef<game::CGameWindow>(
            new game::CGameWindow(false, time, sound::CAudioManager::GetInstance(), database));
        window->SetLevels({{core::CFixedString88("Level1"), core::CFixedString88("")}});
        started = window->StartNewGame();
    }
    ~CBenchGame()
    {
        window = nullptr;
        misc::anim::SetClipTimeManager(nullptr);
        std::filesystem::remove_all(folder);
    }
    CBenchGame(const CBenchGame&) = delete;
    CBenchGame& operator=(const CBenchGame&) = delete;

    // Moves the clock on, updates the window and draws it.
    void Frame(int ms)
    {
        Step(ms);
        device.renderer.BeginFrame();
        window->Render(device.renderer);
        device.renderer.EndFrame();
    }
    void Step(int ms)
    {
        clockMs += ms;
        time.Update();
        window->Update();
    }

    CHiddenDevice device;
    double clockMs = 1000;
    core::CTimeManager time;
    qe::CQuestDatabase database;
    std::filesystem::path folder;
    misc::CCountedRef<game::CGameWindow> window;
    bool started = false;
};

// Runs the benchmark's iterations, one frame each, and counts the GL draw
// calls per frame as "draws".
template <class FrameFn>
void RunFramesCountingDraws(benchmark::State& state, FrameFn frame)
{
    const uint64_t before = Draws();
    int64_t frames = 0;
    for (auto _ : state)
    {
        ++frames;
        frame();
    }
    state.counters["draws"] = frames ? double(Draws() - before) / double(frames) : 0.0;
}

} // namespace mw::bench
