// Glyphs laid out and drawn per second: a paragraph of about 1,400
// characters in the demo's body font (24 pixels, 199 glyphs, 859 kerning
// pairs), word-wrapped and justified in a 900-unit box on a 1920x1080
// virtual screen.
//   TextLayout: the layout walk alone (the position of the last character).
//   TextDraw:   the walk with the glyph module, its vertices mapped, batched
//               and sent to the device (frames end every 20 texts).
//   TextFrame:  one text per frame, from the frame's start until the device
//               has finished it.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/HiddenDevice.h"
#include "core/TextHelpers.h"
#include "graphics/D3DDevice.h"
#include "graphics/FontImage.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/TextRender.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

namespace
{

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr uint32_t kFlags = mw::graphics::TextWordWrap | mw::graphics::TextJustify;
const mw::graphics::TextBox kBox{100, 100, 900, 900};

std::u16string Paragraph()
{
    const std::u16string sentence =
        u"The mill on the river has stood silent for forty years. Tonight a lantern burns in its highest "
        u"window, and the ferryman swears he heard the great wheel turn. ";
    std::u16string text;
    while (text.size() < 1400)
        text += sentence;
    return text;
}

// The demo's body font, built from its description for a 256 x 256 texture.
struct BodyFont
{
    BodyFont()
    {
        std::ifstream file(std::string(MW_SOURCE_DIR) + "/data/fonts/body.xml", std::ios::binary);
        const std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        mw::graphics::FontXmlContent content;
        mw::graphics::ReadFontXml(xml.data(), xml.size(), content);
        Image = mw::graphics::BuildFontImage(content, 256, 256);
        if (mw::graphics::ValidateFontImage(Image.data(), Image.size()))
            Font.SetImage(Image.data());
    }
    std::vector<uint8_t> Image;
    mw::graphics::CFont Font;
};

void TextLayout(benchmark::State& state)
{
    BodyFont body;
    if (!body.Font.GetImage())
    {
        state.SkipWithError("no font");
        return;
    }
    const std::u16string text = Paragraph();
    mw::graphics::CTextRender render;
    int rect[4] = {};
    for (auto _ : state)
    {
        render.GetCharPosition(&body.Font, text.c_str(), kBox, kFlags, static_cast<unsigned>(text.size()),
                               static_cast<unsigned>(text.size() - 1), rect);
        benchmark::DoNotOptimize(rect);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["last_line_top"] = rect[1] - kBox.y;
}

// A renderer on a hidden 1920x1080 window and the body font on a white texture.
struct DrawSetup
{
    DrawSetup()
    {
        if (!Device.ready || !Body.Font.GetImage())
            return;
        const std::vector<uint32_t> white(256 * 256, 0xFFFFFFFFu);
        mw::graphics::CTexture* texture = Textures.CreateTexture(256, 256);
        if (!texture || !texture->UploadPixels(white.data()))
            return;
        Surface = mw::graphics::CSurface(texture);
        Body.Font.SetSurface(&Surface);
        Ready = true;
    }
    ~DrawSetup()
    {
        Surface = mw::graphics::CSurface();
        Textures.ReleaseAllDeviceTextures();
    }

    // The paragraph in dark ink through the renderer's stacks.
    void Draw()
    {
        Render.RenderText(Renderer, Renderer.GetStateStack(), &Body.Font, Text.c_str(), kBox, kFlags,
                          static_cast<unsigned>(Text.size()), &Ink);
    }

    // First, so that it outlives the textures.
    mw::bench::CHiddenDevice Device{"text", kWidth, kHeight};
    mw::graphics::CRenderer& Renderer = Device.renderer;
    mw::graphics::CTextureManager Textures;
    mw::graphics::CSurface Surface;
    BodyFont Body;
    mw::graphics::CTextRender Render;
    const std::u16string Text = Paragraph();
    const mw::graphics::CColor Ink{40, 30, 20, 255};
    bool Ready = false;
};

void TextDraw(benchmark::State& state)
{
    DrawSetup setup;
    if (!setup.Ready)
    {
        state.SkipWithError("no device");
        return;
    }
    mw::graphics::CRenderer& renderer = setup.Renderer;
    IDirect3DDevice9* device = mw::graphics::CD3DDevice::GetInstance().GetDevice();
    renderer.BeginFrame();
    const mw::platform::d3d9::DeviceStats before = mw::platform::d3d9::GetDeviceStats(device);
    int texts = 0;
    for (auto _ : state)
    {
        setup.Draw();
        renderer.GetRenderContext().Flush();
        if (++texts % 20 == 0)
        {
            state.PauseTiming();
            renderer.EndFrame();
            renderer.BeginFrame();
            state.ResumeTiming();
        }
    }
    const mw::platform::d3d9::DeviceStats after = mw::platform::d3d9::GetDeviceStats(device);
    renderer.EndFrame();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(setup.Text.size()));
    state.counters["gl_draws_per_text"] =
        static_cast<double>(after.Draws - before.Draws) / static_cast<double>(state.iterations());
}

void TextFrame(benchmark::State& state)
{
    DrawSetup setup;
    if (!setup.Ready)
    {
        state.SkipWithError("no device");
        return;
    }
    const bool drawText = state.range(0) != 0;
    for (auto _ : state)
    {
        setup.Renderer.BeginFrame();
        if (drawText)
            setup.Draw();
        setup.Renderer.EndFrame();
    }
    if (drawText)
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(setup.Text.size()));
}

BENCHMARK(TextLayout)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(TextDraw)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
// 0: an empty frame, the cost of the frame itself.
BENCHMARK(TextFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
