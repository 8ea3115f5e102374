// The cost of one whole frame of the demo's kind on the 1920x1080 virtual
// screen, shown in a hidden window of 1024x768 (letterboxed) or 1920x1080:
// the opaque backdrop over the whole screen in the no-blend mode, as the
// demo draws it, three dozen sprites of the
// demo's surfaces, the demo's title and paragraph, its candle clip with
// particles, and its menu window (every framework widget kind and a playing
// movie) through the GUI manager. Device work is timed with the rest: the
// frame's begin, every draw, and its end, which presents and waits until the
// device has finished the frame.
// The CPU time is the whole process's, the software renderer's drawing
// threads included; "draws" counts the GL draw calls of a frame, "blended"
// those drawn with GL blending. The third argument picks how the backdrop
// is drawn: 0 in the normal blend mode (the demo's earlier frame), 1 in the
// no-blend mode with the device blending all the same, 2 in the no-blend
// mode with the device skipping blending that keeps the source (the demo's
// frame now). A fourth argument 1 then stretches the window to 1920x1080
// without a device reset, as a player resizing the demo's window does: the
// back buffer keeps its size and Present scales it into the window
// ("copies" counts those Presents a frame).

#include <string>

#include <benchmark/benchmark.h>

#include "anim/Clip.h"
#include "bench/support/DemoData.h"
#include "bench/support/HiddenDevice.h"
#include "core/StringTable.h"
#include "graphics/Color.h"
#include "graphics/D3DDevice.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextDraw.h"
#include "graphics/TextureManager.h"
#include "gui/FlashWidget.h"
#include "gui/GUIManager.h"
#include "gui/Window.h"

namespace
{

using mw::core::CFixedString88;

constexpr float kVirtualWidth = 1920.0f;
constexpr float kVirtualHeight = 1080.0f;
// Sprites in rows of twelve, each 140x100 virtual pixels.
constexpr int kSprites = 36;
constexpr int kSpritesPerRow = 12;

std::u16string DemoText(int id)
{
    const mw::core::CStringTable& strings = mw::core::CStringTable::GetInstance();
    const char16_t* text = strings.GetString(id);
    return text ? strings.Expand(text) : std::u16string();
}

mw::platform::d3d9::DeviceStats DeviceStats()
{
    return mw::platform::d3d9::GetDeviceStats(mw::graphics::CD3DDevice::GetInstance().GetDevice());
}

// What the frame draws besides the GUI, loaded once.
struct CScene
{
    CScene()
    {
        using mw::graphics::CTextureManager;
        const char* names[] = {"sky", "checker", "tiles", "glow", "panel", "flame_anim"};
        for (const char* name : names)
        {
            if (mw::graphics::CSurface* surface = CTextureManager::GetInstance().GetSurface(name))
                surfaces.push_back(surface);
        }
        // The demo's title and paragraph strings.
        title = DemoText(2);
        paragraph = DemoText(10);
        ready = !surfaces.empty() && clip.Load(CFixedString88("candle_scene"), true);
        clip.SetPosition({1620.0f, 600.0f});
    }

    void Render(mw::graphics::CRenderer& renderer)
    {
        using namespace mw::graphics;
        // The demo's backdrop colour.
        constexpr CColor kBackdrop{38, 52, 92, 255};
        constexpr CColor kWhite{255, 255, 255, 255};
        const mw::core::CPointF screen[4] = {
            {0.0f, 0.0f}, {kVirtualWidth, 0.0f}, {kVirtualWidth, kVirtualHeight}, {0.0f, kVirtualHeight}};
        renderer.PushBlendMode();
        renderer.SetBlendMode(backdropBlend);
        renderer.FillQuad(screen, kBackdrop);
        renderer.PopBlendMode();
        for (int i = 0; i < kSprites; ++i)
        {
            const float x = 20.0f + float(i % kSpritesPerRow) * 156.0f;
            const float y = 560.0f + float(i / kSpritesPerRow) * 116.0f;
            DrawSurfaceFrame(renderer, surfaces[size_t(i) % surfaces.size()], RectF{x, y, 140.0f, 100.0f}, 0, kWhite);
        }
        mw::core::CFontManager& fonts = mw::core::CFontManager::GetInstance();
        DrawTextString(renderer, fonts.FindFont("title"), title, TextBox{80, 40, 1760, 110},
                       TextAlignCenter | TextAlignMiddle);
        DrawTextString(renderer, fonts.FindFont("body"), paragraph, TextBox{800, 170, 1040, 360},
                       TextWordWrap | TextJustify | TextAlignTop);
        clip.Update();
        clip.Render(renderer);
    }

    std::vector<mw::graphics::CSurface*> surfaces;
    std::u16string title;
    std::u16string paragraph;
    mw::misc::anim::CClip clip;
    int backdropBlend = mw::graphics::BlendNone;
    bool ready = false;
};

// Arguments: the window's width and height, the backdrop's way and whether
// the window is stretched (above).
void DemoFrame(benchmark::State& state)
{
    mw::bench::CDemoData& data = mw::bench::DemoData();
    const mw::core::CSettingsGroup* menuElement = data.ready ? data.Menu() : nullptr;
    if (!menuElement)
    {
        state.SkipWithError("the demo data did not load");
        return;
    }
    mw::bench::CHiddenDevice device("frame", int(state.range(0)), int(state.range(1)));
    if (!device.ready)
    {
        state.SkipWithError("no device");
        return;
    }
    mw::graphics::CRenderer& renderer = device.renderer;
    renderer.SetSourceSize(int(kVirtualWidth), int(kVirtualHeight));
    if (state.range(3) != 0)
        SDL_SetWindowSize(device.window, int(kVirtualWidth), int(kVirtualHeight));
    mw::platform::d3d9::SetBlendShortcut(mw::graphics::CD3DDevice::GetInstance().GetDevice(), state.range(2) == 2);
    CScene scene;
    scene.backdropBlend = state.range(2) == 0 ? mw::graphics::BlendNormal : mw::graphics::BlendNone;
    if (!scene.ready)
    {
        state.SkipWithError("the demo's surfaces or clip did not load");
        return;
    }
    {
        auto menu = mw::misc::CCountedRef<mw::gui::CWindow>(new mw::gui::CWindow());
        menu->LoadFromXml(*menuElement, data.Templates());
        menu->UpdateLayout();
        const auto widget = menu->FindChild(CFixedString88("menu_movie"), true);
        if (auto* movie = dynamic_cast<mw::gui::CFlashWidget*>(widget.Get()))
            movie->LoadMovie(u"movies/demo.swf", int(movie->GetWidth()), int(movie->GetHeight()), "");
        mw::gui::CGUIManager manager;
        manager.SetRenderer(&renderer);
        manager.SetSettingsRoot(&data.settings);
        manager.SetViewport(renderer.GetViewportRect(), renderer.GetAspectK());
        manager.SetRootWindow(menu);
        auto frame = [&] {
            renderer.BeginFrame();
            scene.Render(renderer);
            manager.Update();
            manager.GetRootWindow()->RenderChild(renderer);
            renderer.EndFrame();
        };
        // A first frame loads the textures, builds the programs and lays out the texts.
        frame();
        const mw::platform::d3d9::DeviceStats before = DeviceStats();
        for (auto _ : state)
            frame();
        const mw::platform::d3d9::DeviceStats after = DeviceStats();
        const double frames = double(state.iterations());
        state.counters["draws"] = frames > 0 ? double(after.Draws - before.Draws) / frames : 0.0;
        state.counters["blended"] = frames > 0 ? double(after.BlendedDraws - before.BlendedDraws) / frames : 0.0;
        state.counters["copies"] = frames > 0 ? double(after.PresentCopies - before.PresentCopies) / frames : 0.0;
        manager.Clear();
    }
}
BENCHMARK(DemoFrame)
    ->ArgsProduct({{1024}, {768}, {0, 1, 2}, {0}})
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2}, {0}})
    ->Args({1024, 768, 2, 1})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
