// A frame of the HUD's own drawables at 1080p through the real device: 64
// GUI-placed textures (the inventory's cells, buttons and panels are of
// this kind), updated and drawn, with their surfaces either all the same
// or alternating between two (each texture change ends a batch). "draws"
// counts the GL draw calls of a frame. And the per-frame step of 16
// flights along Catmull-Rom curves, the first frame's table build included.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench/support/HiddenDevice.h"
#include "game/hud/SelfScalingTexture.h"
#include "game/hud/TrajectoryMotion.h"
#include "graphics/D3DDevice.h"
#include "tests/anim/SurfaceFixtures.h"

namespace
{

uint64_t Draws()
{
    return mw::platform::d3d9::GetDeviceStats(mw::graphics::CD3DDevice::GetInstance().GetDevice()).Draws;
}

mw::core::CFixedString88 Hashed(const char* text)
{
    mw::core::CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

// Two cell surfaces declared once for the process, in a folder that stays
// current while the benchmarks run (textures load from it when first drawn).
struct CCellSurfaces
{
    CCellSurfaces()
        : dir(std::filesystem::temp_directory_path() / ("hud-bench-" + std::to_string(getpid()))),
          before(std::filesystem::current_path())
    {
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        ready = mw::test::DeclareSurfaces(dir, {{"cell_a", 124, 128, 0xFF806040}, {"cell_b", 124, 128, 0xFF406080}});
    }
    ~CCellSurfaces()
    {
        std::filesystem::current_path(before);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::filesystem::path before;
    bool ready = false;
};

void TexturesFrame(benchmark::State& state)
{
    const bool alternate = state.range(0) != 0;
    static CCellSurfaces surfaces;
    {
        mw::bench::CHiddenDevice device("hud", 1920, 1080);
        if (!device.ready || !surfaces.ready)
        {
            state.SkipWithError("no device or no surfaces");
            return;
        }
        std::vector<std::unique_ptr<game::CSelfScalingTexture>> pieces;
        for (int i = 0; i < 64; ++i)
        {
            auto piece = std::make_unique<game::CSelfScalingTexture>();
            piece->CreateRect(game::CSelfScalingRenderObject::PlacementGUI, nullptr);
            piece->Load(Hashed(alternate && i % 2 ? "cell_b" : "cell_a"));
            piece->GetRect()->SetScreen(1920, 1080, 1.0f);
            piece->SetPosition({float(100 + (i % 16) * 110), float(200 + (i / 16) * 150)});
            // A quarter of them fading, as pieces slide in and out.
            if (i % 4 == 0)
                piece->GetFader().FadeOut(100000);
            pieces.push_back(std::move(piece));
        }
        mw::graphics::CRenderer& renderer = device.renderer;
        // A first frame loads the textures.
        renderer.BeginFrame();
        for (auto& piece : pieces)
            piece->Render(renderer);
        renderer.EndFrame();
        const uint64_t drawsBefore = Draws();
        int frames = 0;
        for (auto _ : state)
        {
            ++frames;
            renderer.BeginFrame();
            for (auto& piece : pieces)
            {
                piece->Update(16);
                piece->Render(renderer);
            }
            renderer.EndFrame();
        }
        state.counters["draws"] = frames ? double(Draws() - drawsBefore) / frames : 0.0;
    }
}
BENCHMARK(TexturesFrame)->Arg(0)->Arg(1)->ArgName("alternating")->Unit(benchmark::kMicrosecond);

void CurveFlightsStep(benchmark::State& state)
{
    std::vector<game::CTrajectoryMotion> flights(16);
    const auto start = [&]
    {
        for (size_t i = 0; i < flights.size(); ++i)
        {
            const float x = float(i) * 40.0f;
            flights[i].Start(false, false, 700.0f, {{x, 900}, {x, 900}, {x + 300, 500}, {1680, 1000}, {1680, 1000}});
        }
    };
    start();
    int frames = 0;
    for (auto _ : state)
    {
        // A new flight every 200 frames: its table is built on its first step.
        if (++frames % 200 == 0)
            start();
        for (game::CTrajectoryMotion& flight : flights)
        {
            flight.Update(16);
            benchmark::DoNotOptimize(flight.GetPosition());
        }
    }
}
BENCHMARK(CurveFlightsStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
