// 10,000 blended 32x32 sprites per frame (and empty frames) on a 1920x1080 target, drawn by the
// renderer through the device layer and, for comparison, by SDL's own
// renderer (OpenGL back end, batching on) on the same machine in the same run.
// A frame is timed from its start until the device has finished it.

#include <cstdlib>
#include <random>
#include <vector>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "platform/sdl/SdlHandles.h"

namespace
{

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSprites = 10000;
constexpr int kSpriteSize = 32;

struct Sprite
{
    float x;
    float y;
};

// The same sprite positions for both renderers, sub-pixel included.
const std::vector<Sprite>& Sprites()
{
    static const std::vector<Sprite> sprites = [] {
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> x(0.0f, kWidth - kSpriteSize);
        std::uniform_real_distribution<float> y(0.0f, kHeight - kSpriteSize);
        std::vector<Sprite> out(kSprites);
        for (Sprite& s : out)
            s = {x(random), y(random)};
        return out;
    }();
    return sprites;
}

// A round sprite: opaque centre, soft transparent edge (bytes B, G, R, A).
uint32_t SpriteTexel(int x, int y)
{
    const float dx = static_cast<float>(x) - 15.5f;
    const float dy = static_cast<float>(y) - 15.5f;
    const float d = dx * dx + dy * dy;
    const uint32_t alpha = d < 196.0f ? 255u : d < 256.0f ? 128u : 0u;
    return (alpha << 24) | (static_cast<uint32_t>(x * 8) << 16) | (static_cast<uint32_t>(y * 8) << 8) | 0x80u;
}

void RendererSprites(benchmark::State& state)
{
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    // As the program starts: the display modes (and with them the Direct3D
    // object, which asks for the window's GL format) before the window.
    mw::graphics::CRenderer renderer;
    renderer.PrepareDevice();
    SDL_Window* window =
        SDL_CreateWindow("sprites", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    renderer.SetWindow(HwndFromSdl(window));
    renderer.SetSourceSize(kWidth, kHeight);
    if (!window || !renderer.SetScreenMode(false, 1, kWidth, kHeight))
    {
        state.SkipWithError("no device");
        return;
    }
    IDirect3DDevice9* device = mw::graphics::CD3DDevice::GetInstance().GetDevice();
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(kSpriteSize, kSpriteSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x)
            static_cast<uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x] = SpriteTexel(x, y);
    texture->UnlockRect(0);

    const std::vector<Sprite> sprites(Sprites().begin(), Sprites().begin() + state.range(0));
    const mw::graphics::CColor white{255, 255, 255, 255};
    auto frame = [&] {
        renderer.BeginFrame();
        for (const Sprite& s : sprites)
            renderer.DrawTexture(texture, {s.x, s.y, kSpriteSize, kSpriteSize}, {}, white);
        renderer.EndFrame();
    };
    for (int i = 0; i < 5; ++i)
        frame();
    const mw::platform::d3d9::DeviceStats before = mw::platform::d3d9::GetDeviceStats(device);
    for (auto _ : state)
        frame();
    const mw::platform::d3d9::DeviceStats after = mw::platform::d3d9::GetDeviceStats(device);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["gl_draws_per_frame"] = static_cast<double>(after.Draws - before.Draws) / frames;
    // 0 while the back buffer is the window's own framebuffer.
    state.counters["present_copies_per_frame"] =
        static_cast<double>(after.PresentCopies - before.PresentCopies) / frames;
    state.counters["sprites"] = static_cast<double>(state.range(0));

    texture->Release();
    renderer.ReleaseDeviceResources(false);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRendererSprites(benchmark::State& state)
{
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // An explicit driver switches batching off unless it is asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1"); // bilinear, as the renderer samples
    SDL_Window* window =
        SDL_CreateWindow("sdl sprites", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    using FinishFunction = void (*)();
    auto finish = reinterpret_cast<FinishFunction>(SDL_GL_GetProcAddress("glFinish"));
    if (!sdl || !finish)
    {
        state.SkipWithError("no SDL renderer");
        return;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSpriteSize, kSpriteSize);
    std::vector<uint32_t> pixels(kSpriteSize * kSpriteSize);
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x)
            pixels[y * kSpriteSize + x] = SpriteTexel(x, y);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kSpriteSize * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    const std::vector<Sprite> sprites(Sprites().begin(), Sprites().begin() + state.range(0));
    auto frame = [&] {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const Sprite& s : sprites)
        {
            const SDL_FRect destination{s.x, s.y, kSpriteSize, kSpriteSize};
            SDL_RenderCopyF(sdl, texture, nullptr, &destination);
        }
        SDL_RenderPresent(sdl);
        finish();
    };
    for (int i = 0; i < 5; ++i)
        frame();
    for (auto _ : state)
        frame();
    state.counters["sprites"] = static_cast<double>(state.range(0));

    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// 0 sprites: the cost of a frame itself (clear, present, wait).
BENCHMARK(RendererSprites)->Arg(kSprites)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(SdlRendererSprites)->Arg(kSprites)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
