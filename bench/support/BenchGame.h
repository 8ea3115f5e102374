#pragma once

// A running game window on the demo's data for the game's benchmarks: a
// hidden 1080p device, a profile of its own in a saves folder beside the
// run (on the build's disk, as a player's is on a real disk), Level1
// started, and a clock moved by hand. "Draws" counts the device's GL draw
// calls so far.

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "anim/ClipLibrary.h"
#include "bench/support/DemoData.h"
#include "bench/support/HiddenDevice.h"
#include "core/TextHelpers.h"
#include "core/TimeManager.h"
#include "game/hud/Hud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/ScriptCommands.h"
#include "graphics/D3DDevice.h"
#include "gui/CountedRef.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/scripts/ScriptDatabase.h"

namespace mw::bench
{

inline platform::d3d9::DeviceStats Stats()
{
    return platform::d3d9::GetDeviceStats(graphics::CD3DDevice::GetInstance().GetDevice());
}
inline uint64_t Draws() { return Stats().Draws; }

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

    // Up to count objects of the main view's scene, to stand in as items.
    std::vector<qe::CSceneObject*> MainSceneObjects(size_t count)
    {
        std::vector<qe::CSceneObject*> objects;
        if (qe::CScene* scene = window->GetSceneViewManager().GetMainView().GetScene())
            for (const auto& object : scene->GetObjects())
                if (objects.size() < count)
                    objects.push_back(object.get());
        return objects;
    }
    // The inventory shown with the first 6 of the items, the hint button unlocked.
    void ShowInventoryAndHint(const std::vector<qe::CSceneObject*>& items)
    {
        game::CHud& hud = window->GetHud();
        for (size_t i = 0; i < 6 && i < items.size(); ++i)
            hud.GetInventory().AddItem(*items[i], false);
        hud.GetInventory().Show(true);
        hud.GetHintButton().Unlock();
    }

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

// Keeps an item flying into the HUD's inventory (the item is taken out and
// flown in again whenever no flight is left) and a speech bubble shown.
inline void KeepFlightAndBubble(game::CHud& hud, qe::CSceneObject& flier)
{
    game::CInventory& inventory = hud.GetInventory();
    bool flying = false;
    for (int i = 0; i < game::CInventory::kFlightCount; ++i)
        flying = flying || inventory.GetFlight(i).picture;
    if (!flying)
    {
        inventory.RemoveItem(flier);
        inventory.AddItem(flier, true);
    }
    game::CTextLine& line = hud.GetDescriptionLine();
    if (!line.IsBubbleMode() || !line.GetBubble().IsShown())
        line.ShowVoiceoverText(u"Someone has been here before me. The dust on the shelf is disturbed.", 700, 600, 0,
                               3000);
}

// Runs the benchmark's iterations, one frame each, and counts the GL draw
// calls per frame as "draws", those drawn blended as "blended" and the
// texture binds as "binds".
template <class FrameFn>
void RunFramesCountingDraws(benchmark::State& state, FrameFn frame)
{
    const platform::d3d9::DeviceStats before = Stats();
    int64_t frames = 0;
    for (auto _ : state)
    {
        ++frames;
        frame();
    }
    const platform::d3d9::DeviceStats after = Stats();
    const double n = frames ? double(frames) : 1.0;
    state.counters["draws"] = double(after.Draws - before.Draws) / n;
    state.counters["blended"] = double(after.BlendedDraws - before.BlendedDraws) / n;
    state.counters["binds"] = double(after.TextureBinds - before.TextureBinds) / n;
}

} // namespace mw::bench
