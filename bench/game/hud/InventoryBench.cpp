// A frame of the inventory at 1080p through the real device with the
// demo's art: shown and locked, with 6 items (the strip's view) or all 64
// (every cell is drawn, the strip's clip cuts what lies outside), and with
// four items flying in. "draws" counts the GL draw calls of a frame.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/HiddenDevice.h"
#include "game/hud/InventoryInterface.h"
#include "game/hud/ItemInHand.h"
#include "graphics/D3DDevice.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

uint64_t Draws()
{
    return mw::platform::d3d9::GetDeviceStats(mw::graphics::CD3DDevice::GetInstance().GetDevice()).Draws;
}

// The demo's surface declarations, read once from its data folder, which
// stays current while the benchmarks run (textures load from it when first drawn).
bool DemoSurfaces()
{
    static const bool ready = [] {
        std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
        mw::core::CResourceRegistry& registry = mw::core::CResourceRegistry::GetInstance();
        if (!registry.Load())
            return false;
        mw::graphics::CTextureManager::GetInstance().LoadTextureInformation(registry);
        return mw::graphics::CTextureManager::GetInstance().GetSurface("screens_hud_inventory_objects") != nullptr;
    }();
    return ready;
}

void InventoryFrame(benchmark::State& state)
{
    const int items = int(state.range(0));
    const bool flying = state.range(1) != 0;
    mw::bench::CHiddenDevice device("inventory", 1920, 1080);
    if (!device.ready || !DemoSurfaces())
    {
        state.SkipWithError("no device or no demo surfaces");
        return;
    }
    const char* pictures[3] = {"l1_crowbar_inv", "l1_matches_inv", "l1_oil_can_inv"};
    std::vector<mw::test::QuestObjectDesc> objects;
    for (int i = 0; i < 68; ++i)
        objects.push_back(mw::test::ImageDesc("i" + std::to_string(i), "g" + std::to_string(i), pictures[i % 3], 300,
                                              300, 128, 128));
    qe::CQuestDatabase database;
    auto quest = mw::test::BuildQuest(database, {mw::test::SceneOf("s", objects)});
    if (!quest)
    {
        state.SkipWithError("no quest");
        return;
    }
    auto object = [&](int i) -> qe::CSceneObject& {
        mw::core::CFixedString88 id(("i" + std::to_string(i)).c_str());
        id.UpdateHash();
        return *quest->GetScene(0)->FindObject(id);
    };
    game::CItemInHand hand;
    auto inventory = std::make_unique<game::CInventory>();
    inventory->Init(&hand, nullptr);
    inventory->Resize(1920, 1080, 1.0f);
    for (int i = 0; i < items; ++i)
        inventory->AddItem(object(i), false);
    inventory->Show(true);
    inventory->Update(1000);
    inventory->Update(1);
    mw::graphics::CRenderer& renderer = device.renderer;
    renderer.BeginFrame();
    inventory->Render(renderer);
    renderer.EndFrame();
    const uint64_t drawsBefore = Draws();
    int frames = 0;
    for (auto _ : state)
    {
        // Four items take off every 60 frames and land within them.
        if (flying && frames % 60 == 0)
        {
            state.PauseTiming();
            for (int i = 0; i < 4; ++i)
            {
                inventory->RemoveItem(object(items - 1 - i));
                inventory->Update(1);
            }
            for (int i = 0; i < 4; ++i)
                inventory->AddItem(object(items - 4 + i), true);
            state.ResumeTiming();
        }
        ++frames;
        renderer.BeginFrame();
        inventory->Update(16);
        inventory->Render(renderer);
        renderer.EndFrame();
    }
    state.counters["draws"] = frames ? double(Draws() - drawsBefore) / frames : 0.0;
}
BENCHMARK(InventoryFrame)
    ->Args({6, 0})
    ->Args({6, 1})
    ->Args({64, 0})
    ->ArgNames({"items", "flying"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
