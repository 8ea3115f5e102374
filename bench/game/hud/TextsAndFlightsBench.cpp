// A frame of the HUD's texts and flights at 1080p through the real device,
// on the demo's data: the description panel with a two-line remark, a
// speech bubble, and 1 or 4 item flights carrying a picture with the two
// item trails (a new flight starts whenever one has arrived). "draws"
// counts the GL draw calls of a frame, "particles" the live trail particles.

#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "anim/ParticleLibrary.h"
#include "anim/ParticleSystem.h"
#include "bench/support/HiddenDevice.h"
#include "core/DeclarationRegistry.h"
#include "game/hud/ItemFlight.h"
#include "game/hud/TextLine.h"
#include "game/shell/SceneViewManager.h"
#include "graphics/D3DDevice.h"
#include "graphics/FontManager.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "sound/AudioManager.h"
#include "tests/anim/AnimFixtures.h"

namespace
{

uint64_t Draws()
{
    return mw::platform::d3d9::GetDeviceStats(mw::graphics::CD3DDevice::GetInstance().GetDevice()).Draws;
}

// The demo's surfaces, fonts and particles, loaded once; the data folder
// stays current while the benchmarks run (textures load when first drawn).
struct CDemoData
{
    CDemoData() : before(std::filesystem::current_path())
    {
        std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
        mw::core::CResourceRegistry& surfaces = mw::core::CResourceRegistry::GetInstance();
        ready = surfaces.Load();
        mw::graphics::CTextureManager::GetInstance().LoadTextureInformation(surfaces);
        fonts.Load("properties/fonts.xml", nullptr);
        mw::core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
        ready = ready && mw::misc::anim::CParticleLibrary::GetInstance().Load();
    }
    ~CDemoData() { std::filesystem::current_path(before); }

    std::filesystem::path before;
    mw::core::CDeclarationRegistry fonts;
    bool ready = false;
};

void TextsAndFlightsFrame(benchmark::State& state)
{
    static CDemoData data;
    mw::test::CManualClipTime time;
    mw::bench::CHiddenDevice device("hud texts", 1920, 1080);
    if (!device.ready || !data.ready)
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    game::CSceneViewManager views(time.Manager(), mw::sound::CAudioManager::GetInstance());
    game::CTextLine line;
    line.Init(&views);
    line.Resize(1920, 1080, 1.0f);
    line.SetWideText(u"An old brass key, green with age. It might open the cellar door behind the mill wheel.");
    game::CSpeechBubble bubble;
    bubble.Init(&views);
    bubble.SetSurfaces("windows_bubblehelp", "windows_bubblehelp_arrow");
    bubble.SetFont("font20_replica", 40, 40, 7, 7);
    bubble.Resize(1920, 1080, 1.0f);

    std::vector<std::unique_ptr<game::CItemFlight>> flights;
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        auto flight = std::make_unique<game::CItemFlight>();
        flight->AddTrail("z83_item_trail01");
        flight->AddTrail("z83_item_trail02");
        mw::core::CFixedString88 picture("glow");
        picture.UpdateHash();
        flight->SetPayloadSurface(picture);
        flight->Resize(1920, 1080, 1.0f);
        flights.push_back(std::move(flight));
    }
    const auto startIdle = [&] {
        for (size_t i = 0; i < flights.size(); ++i)
            if (!flights[i]->IsFlying())
                flights[i]->Start({-600.0f + 100.0f * float(i), -200.0f}, game::CFlightPoint::ModeGUI,
                                  {700.0f, 450.0f}, game::CFlightPoint::ModeGUI);
    };
    mw::graphics::CRenderer& renderer = device.renderer;
    const auto frame = [&] {
        time.Advance(16);
        startIdle();
        if (!bubble.IsShown())
            bubble.Show(u"Someone has been here before me. The dust on the shelf is disturbed.", 700, 800, 0, 3000);
        line.Update(16);
        bubble.Update(16);
        for (auto& flight : flights)
            flight->Update(16);
        renderer.BeginFrame();
        line.Render(renderer);
        bubble.Render(renderer);
        for (auto& flight : flights)
            flight->Render(renderer);
        renderer.EndFrame();
    };
    // A second of frames first: the textures load, the trails fill and the panel has slid in.
    for (int i = 0; i < 60; ++i)
        frame();
    const uint64_t drawsBefore = Draws();
    int frames = 0;
    for (auto _ : state)
    {
        ++frames;
        frame();
    }
    unsigned particles = 0;
    for (auto& flight : flights)
        for (size_t t = 0; t < flight->GetTrailCount(); ++t)
            particles += flight->GetTrail(t).GetParticleCount();
    state.counters["draws"] = frames ? double(Draws() - drawsBefore) / frames : 0.0;
    state.counters["particles"] = particles;
}
BENCHMARK(TextsAndFlightsFrame)->Arg(1)->Arg(4)->ArgName("flights")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
