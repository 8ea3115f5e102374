// 64 emitters of 512 live particles each, as a busy scene would hold them:
// the per-frame update (simulation and the emission that replaces dying
// particles) on the CPU, and the drawing of all 32,768 particles into a
// 1920x1080 frame through the renderer, timed until the device has finished.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "anim/ParticleLibrary.h"
#include "anim/ParticleSystem.h"
#include "core/TimeManager.h"
#include "graphics/Renderer.h"
#include "platform/sdl/SdlHandles.h"
#include "tests/anim/ParticleFixtures.h"
#include "tests/anim/SurfaceFixtures.h"

namespace
{

constexpr int kEmitters = 64;
// Simulated time added per update. It is fixed, so the work of an iteration doesn't depend on how
// fast the machine runs.
constexpr int kFrameMs = 16;

// A data folder with the description and its surface, current for the run.
class CScene
{
public:
    CScene()
    {
        // mkdtemp replaces the trailing X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/mw-particlebench-XXXXXX";
        m_Dir = mkdtemp(pattern);
        std::filesystem::current_path(m_Dir);
        mw::test::ParticleDesc p = mw::test::NamedParticle("busy", 400, 0x800 | 0x100000 | 0x20000);
        p.TexId = "spark";
        p.EmitterSize[0] = 200;
        p.EmitterSize[1] = 100;
        p.LifeMin = 1500;
        p.LifeMax = 2500;
        // About two pi, a full turn in radians.
        p.Spread = 6.283f;
        p.SpeedMin = 20;
        p.SpeedMax = 80;
        p.GravityMin = 10;
        p.GravityMax = 40;
        p.WindMin = 5;
        p.WindMax = 10;
        p.RadialMin = -5;
        p.RadialMax = 5;
        p.Size[0] = 0.5f;
        p.Size[1] = 1.0f;
        p.Size[2] = 0.2f;
        p.Spin[1] = 3;
        // Alpha is the top byte and falls from FF through 80 to 00, so a particle fades out while
        // its colour goes from pale yellow through orange to red.
        p.StartArgb = 0xFFFFFF80;
        p.MidArgb = 0x80FF8040;
        p.EndArgb = 0x00FF0000;
        mw::test::WriteFileBelow(m_Dir, "properties/particle.xml", mw::test::XmlParticles({p}));
        mw::misc::anim::CParticleLibrary::GetInstance().Load();
    }
    // The working directory moves away before the folder is deleted, so the process is never left
    // standing in a removed directory.
    ~CScene()
    {
        m_Systems.clear();
        std::filesystem::current_path("/");
        std::filesystem::remove_all(m_Dir);
    }

    // The emitters, spread over the screen and run until each holds its 512 particles.
    void MakeEmitters()
    {
        for (int i = 0; i < kEmitters; ++i)
        {
            auto system = std::make_unique<mw::misc::anim::CParticleSystem>(m_Time.CreateClock());
            system->Load("busy");
            // An 8 by 8 grid: i = 0 lands at (120, 70) and i = 63 at (1800, 1015), so every
            // emitter's centre is inside the 1920x1080 frame.
            system->MoveEmitter(float(120 + (i % 8) * 240), float(70 + (i / 8) * 135));
            system->SetMoved(false);
            // The run of 3000 exceeds the LifeMax of 2500, so timing starts in the steady state,
            // with old particles already dying and being replaced.
            system->Advance(3000, 20);
            m_Systems.push_back(std::move(system));
        }
    }
    void Update()
    {
        // The time source has to move first: m_Time reads m_Now through its callback, and the
        // systems' clocks come from m_Time.
        m_Now += kFrameMs;
        m_Time.Update();
        for (auto& system : m_Systems)
            system->Update();
    }
    size_t LiveParticles() const
    {
        size_t live = 0;
        for (const auto& system : m_Systems)
            live += system->GetParticleCount();
        return live;
    }
    std::vector<std::unique_ptr<mw::misc::anim::CParticleSystem>>& Systems() { return m_Systems; }
    const std::filesystem::path& Dir() const { return m_Dir; }

private:
    std::filesystem::path m_Dir;
    double m_Now = 0;
    // The callback captures this, so it is valid only while the scene stays at its address. Being
    // declared before m_Systems, the manager also outlives the systems that use its clocks.
    mw::core::CTimeManager m_Time{[this] { return m_Now; }};
    std::vector<std::unique_ptr<mw::misc::anim::CParticleSystem>> m_Systems;
};

void Update64x512(benchmark::State& state)
{
    CScene scene;
    scene.MakeEmitters();
    for (auto _ : state)
        scene.Update();
    state.counters["particles"] = double(scene.LiveParticles());
    // The library multiplies this per-frame count by the iterations and divides by the elapsed
    // time: 32,768 particles at 1 ms a frame give about 32.8 million per second.
    state.counters["particles_per_s"] =
        benchmark::Counter(double(scene.LiveParticles()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Update64x512)->Unit(benchmark::kMillisecond);

void UpdateAndDraw64x512(benchmark::State& state)
{
    CScene scene;
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    mw::graphics::CRenderer renderer;
    renderer.PrepareDevice();
    SDL_Window* window = SDL_CreateWindow("particles", 0, 0, 1920, 1080, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    renderer.SetWindow(HwndFromSdl(window));
    renderer.SetSourceSize(1920, 1080);
    // Tested left to right, so no mode is set without a window. "spark" is the name that TexId in
    // the description refers to.
    if (!window || !renderer.SetScreenMode(false, 1, 1920, 1080) ||
        !mw::test::DeclareSurfaces(scene.Dir(), {{"spark", 16, 16, 0xFFFFFFFF}}))
    {
        state.SkipWithError("no device or surface");
        return;
    }
    scene.MakeEmitters();
    for (auto _ : state)
    {
        scene.Update();
        if (!renderer.BeginFrame())
        {
            state.SkipWithError("frame refused");
            break;
        }
        for (auto& system : scene.Systems())
            system->Render(renderer);
        renderer.EndFrame();
    }
    state.counters["particles"] = double(scene.LiveParticles());
    renderer.ReleaseDeviceResources(false);
    SDL_DestroyWindow(window);
}
// Wall time, because waiting for the device uses little CPU time and would otherwise be missing
// from the result.
BENCHMARK(UpdateAndDraw64x512)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a driver already chosen in the environment. This has to precede SDL's
    // video initialisation, which reads the variable.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
