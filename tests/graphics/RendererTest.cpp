/*
 * Runs the renderer in small test windows and checks how a virtual screen is fitted to the window,
 * when the device is reset or made anew, and which pixels the drawing calls change. Device work is
 * observed from outside, through release hooks that count calls and through lines in a temporary
 * log file. Tests that draw follow one order: BeginFrame, drawing, reading the pixels back, then
 * EndFrame. Where a fixture makes the device, the hooks are installed after it, so the counts
 * start at zero and cover only what the test itself causes.
 */
#include "graphics/Renderer.h"

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/TextHelpers.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/support/TempDir.h"

namespace
{

using mw::core::CPointF;
using mw::graphics::CColor;
using mw::graphics::ComputeAspect;
using mw::graphics::CRenderer;
using mw::graphics::RectF;
using mw::graphics::Vector2;
using mw::test::CRendererWindow;

constexpr CColor kWhite{255, 255, 255, 255};

// The log of the test program, in a folder of its own.
struct LogFile
{
    // Members are initialised in the order they are declared, so dir has to stay above path, which
    // is built from it; the constructor body then opens the log on the finished path.
    mw::test::CTempDir dir;
    std::filesystem::path path = dir.Path() / "log.mwlog";
    LogFile() { mw::core::CLog::GetInstance().Open(mw::core::Utf8ToWide(path.string())); }
    std::string Read() const
    {
        mw::core::CLog::GetInstance().Flush();
        return mw::test::ReadFileBytes(path);
    }
    size_t Count(const std::string& needle) const
    {
        const std::string text = Read();
        size_t n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    }
};

// Counts the device-resource releases the renderer asks for: every device
// creation or reset attempt releases the render targets first.
struct ReleaseCounter
{
    int renderTargets = 0;
    int allTextures = 0;
    int shaders = 0;
    void Install(CRenderer& renderer)
    {
        CRenderer::DeviceResourceHooks hooks;
        hooks.ReleaseRenderTargets = [this] { ++renderTargets; };
        hooks.ReleaseAllDeviceTextures = [this] { ++allTextures; };
        hooks.ReleaseAllPixelShaders = [this] { ++shaders; };
        renderer.SetDeviceResourceHooks(hooks);
    }
};

// With keep set, one scale serves both axes and the spare room is halved into an offset: 1920x1080
// on 1024x768 gives 1024/1920 = 0.5333, a picture 576 high and bars of (768 - 576) / 2 = 96.
// Without it each axis gets its own scale and the offset stays 0. An empty window or source gives
// scale 1 and offset 0.
TEST(Renderer, ComputeAspectLetterboxesStretchesOrLeavesAlone)
{
    struct Case
    {
        int sourceWidth, sourceHeight;
        unsigned width, height;
        bool keep;
        Vector2 k, offset;
    } cases[] = {
        {1920, 1080, 1024, 768, true, {0.5333333f, 0.5333333f}, {0, 96}},
        {1920, 1080, 1680, 1050, true, {0.875f, 0.875f}, {0, 52.5f}},
        {1920, 1080, 1366, 768, true, {0.7114583f, 0.7111111f}, {0, 0}}, // within 0.001 of 16:9: no bars
        {1440, 1080, 1920, 1080, true, {1, 1}, {240, 0}},
        {1920, 1080, 1920, 1080, false, {1, 1}, {0, 0}},
        {1920, 1080, 1024, 768, false, {0.5333333f, 0.7111111f}, {0, 0}}, // stretched
        {1920, 1080, 0, 768, true, {1, 1}, {0, 0}},                       // minimised
        {1920, 1080, 1024, 0, true, {1, 1}, {0, 0}},
        {0, 0, 1024, 768, true, {1, 1}, {0, 0}},
        {1920, 0, 1024, 768, true, {1, 1}, {0, 0}}, // no source area: no division by zero
    };
    for (const Case& c : cases)
    {
        // Starting from 7, which no case expects, shows up a ComputeAspect that returns early
        // without writing its results.
        Vector2 k{7, 7};
        Vector2 offset{7, 7};
        ComputeAspect(k, offset, c.sourceWidth, c.sourceHeight, c.width, c.height, c.keep);
        SCOPED_TRACE(::testing::Message() << c.sourceWidth << "x" << c.sourceHeight << " on " << c.width << "x"
                                          << c.height << " keep " << c.keep);
        EXPECT_NEAR(k.X, c.k.X, 1e-6);
        EXPECT_NEAR(k.Y, c.k.Y, 1e-6);
        EXPECT_FLOAT_EQ(offset.X, c.offset.X);
        EXPECT_FLOAT_EQ(offset.Y, c.offset.Y);
    }
}

// A 1920x1080 virtual screen on windows of other proportions: scaled,
// centred between black bars, and a virtual point lands on the pixel the
// mapping gives.
TEST(Renderer, LetterboxedVirtualScreenLandsOnExpectedPixels)
{
    // The viewport is in window pixels: 320x240 scales by 320/1920 = 1/6, so the picture is 1080/6
    // = 180 high and each bar is (240 - 180) / 2 = 30.
    struct Case
    {
        int width, height;
        RectF viewport;
    } cases[] = {
        {320, 240, {0, 30, 320, 180}},   // 4:3, bars top and bottom
        {400, 180, {40, 0, 320, 180}},   // wider than 16:9, bars left and right
        {192, 108, {0, 0, 192, 108}},    // same proportions, no bars
        {320, 241, {0, 30.5f, 320, 180}}, // odd difference: a fractional bar
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        CRendererWindow fixture(c.width, c.height, 1920, 1080);
        ASSERT_TRUE(fixture.Ready());
        CRenderer& renderer = fixture.Renderer();
        RectF reported{};
        renderer.SetViewportListener([&](const RectF& viewport, const Vector2&) { reported = viewport; });
        renderer.SetSourceSize(1920, 1080);
        EXPECT_FLOAT_EQ(reported.X, c.viewport.X);
        EXPECT_FLOAT_EQ(reported.Y, c.viewport.Y);
        EXPECT_FLOAT_EQ(reported.Width, c.viewport.Width);
        EXPECT_FLOAT_EQ(reported.Height, c.viewport.Height);

        ASSERT_TRUE(renderer.BeginFrame());
        const CPointF screen[4] = {{0, 0}, {1920, 0}, {1920, 1080}, {0, 1080}};
        renderer.FillQuad(screen, {0, 0, 255, 255});
        // A 200x200 virtual square at (600, 400).
        const CPointF square[4] = {{600, 400}, {800, 400}, {800, 600}, {600, 600}};
        renderer.FillQuad(square, kWhite);
        const auto pixels = fixture.ReadPixels();
        const Vector2 k = renderer.GetAspectK();
        const Vector2 off = renderer.GetAspectOffset();
        // Virtual position times scale plus offset, cut down to a whole pixel. On 320x240, x 600
        // becomes 100 and y 500 becomes 83.3 + 30, so 113.
        auto px = [&](float vx) { return static_cast<unsigned>(vx * k.X + off.X); };
        auto py = [&](float vy) { return static_cast<unsigned>(vy * k.Y + off.Y); };
        EXPECT_EQ(fixture.At(pixels, px(700), py(500)), 0xFFFFFFu);
        EXPECT_EQ(fixture.At(pixels, px(601) + 1, py(401) + 1), 0xFFFFFFu);
        EXPECT_EQ(fixture.At(pixels, px(600) - 1, py(500)), 0x0000FFu);
        EXPECT_EQ(fixture.At(pixels, px(800) + 1, py(500)), 0x0000FFu);
        EXPECT_EQ(fixture.At(pixels, px(700), py(600) + 1), 0x0000FFu);
        // The bars stay black; inside the viewport the virtual screen is blue.
        if (c.viewport.X >= 1)
        {
            EXPECT_EQ(fixture.At(pixels, static_cast<unsigned>(c.viewport.X) - 1, c.height / 2), 0u);
        }
        if (c.viewport.Y >= 1)
        {
            EXPECT_EQ(fixture.At(pixels, c.width / 2, static_cast<unsigned>(c.viewport.Y) - 1), 0u);
        }
        // With the 30.5 bar this reads row 31, past row 30, which the bar and the viewport share.
        EXPECT_EQ(fixture.At(pixels, static_cast<unsigned>(c.viewport.X) + 1,
                             static_cast<unsigned>(c.viewport.Y) + 1),
                  0x0000FFu);
        renderer.EndFrame();
    }
}

TEST(Renderer, UnchangedScreenModeDoesNotResetAndChangedOneDoes)
{
    CRendererWindow fixture(160, 90, 1920, 1080);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    ReleaseCounter releases;
    releases.Install(renderer);

    // The fixture's window is already at 160x90, so this asks for the mode in force: success is
    // reported and nothing is released.
    EXPECT_TRUE(renderer.SetScreenMode(false, 1, 160, 90));
    EXPECT_EQ(releases.renderTargets, 0);

    SDL_SetWindowSize(fixture.Window().Sdl(), 240, 90);
    EXPECT_TRUE(renderer.SetScreenMode(false, 1, 240, 90));
    EXPECT_EQ(releases.renderTargets, 1);
    EXPECT_EQ(releases.allTextures, 0); // a reset keeps ordinary textures
    EXPECT_EQ(renderer.GetWidth(), 240u);
    // The height allows a scale of 90/1080 = 1/12, so the picture is 160 wide and (240 - 160) / 2
    // = 40 pixels are left at each side.
    EXPECT_FLOAT_EQ(renderer.GetAspectOffset().X, 40.0f);
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.EndFrame();
}

TEST(Renderer, LostDeviceSkipsFramesUntilItCanBeResetThenDrawsAgain)
{
    LogFile log;
    CRendererWindow fixture(64, 36, 64, 36);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    ReleaseCounter releases;
    releases.Install(renderer);

    // The 3 matches the loop below: three BeginFrame calls find the device still lost, and the
    // fourth finds it ready to be reset.
    mw::platform::d3d9::SimulateDeviceLost(CRendererWindow::Device(), 3);
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_FALSE(renderer.BeginFrame()) << "frame " << frame;
        EXPECT_TRUE(renderer.IsDeviceLost());
    }
    EXPECT_EQ(releases.renderTargets, 0) << "no reset while the device is still lost";

    ASSERT_TRUE(renderer.BeginFrame()); // the device can be reset now
    EXPECT_EQ(releases.renderTargets, 1);
    EXPECT_EQ(releases.allTextures, 0);
    EXPECT_FALSE(renderer.IsDeviceLost());
    const CPointF quad[4] = {{0, 0}, {64, 0}, {64, 36}, {0, 36}};
    renderer.FillQuad(quad, {0, 255, 0, 255});
    const auto pixels = fixture.ReadPixels();
    EXPECT_EQ(fixture.At(pixels, 32, 18), 0x00FF00u);
    renderer.EndFrame();
    // The loss is logged when it is found, not at every lost frame.
    EXPECT_EQ(log.Count("Test cooperative level failed"), 2u) << log.Read(); // lost, then not reset
}

// A screen mode whose device cannot be made is reported as failed; the
// frames that follow do not retry it at once nor flood the log.
TEST(Renderer, FailedModeChangeIsReportedAndRetriedAboutOncePerSecond)
{
    LogFile log;
    // Creating a window and destroying it gives a handle that no longer belongs to a window, so
    // making a device for it fails.
    mw::test::CGlWindow dead(64, 36);
    const HWND deadHandle = dead.Handle();
    dead.Destroy();

    CRenderer renderer;
    ReleaseCounter attempts;
    attempts.Install(renderer);
    renderer.SetWindow(deadHandle);
    renderer.SetSourceSize(64, 36);
    EXPECT_FALSE(renderer.SetScreenMode(false, 1, 64, 36));
    // The targets are released before the device is tried, so a failed attempt is counted too;
    // that makes this counter the number of attempts.
    EXPECT_EQ(attempts.renderTargets, 1);

    // These frames have to finish within kDeviceRetryMs of the failed attempt; each returns false
    // without trying the device again.
    for (int frame = 0; frame < 50; ++frame)
        EXPECT_FALSE(renderer.BeginFrame());
    EXPECT_EQ(attempts.renderTargets, 1) << "retried within the second";
    // An unchanged mode counts as success only when a device exists. The call makes no attempt of
    // its own either, as the count is just 2 after the wait.
    EXPECT_FALSE(renderer.SetScreenMode(false, 1, 64, 36)) << "the unchanged mode still has no device";

    std::this_thread::sleep_for(std::chrono::milliseconds(CRenderer::kDeviceRetryMs + 50));
    EXPECT_FALSE(renderer.BeginFrame());
    EXPECT_EQ(attempts.renderTargets, 2);
    EXPECT_EQ(log.Count("Create D3D device failed"), 1u) << log.Read();
    EXPECT_EQ(log.Count("InitGraphics called"), 1u);

    // A usable window: the device comes at the next frame.
    mw::test::CGlWindow window(64, 36);
    // No wait comes before the next BeginFrame: a new window handle is tried at once instead of
    // sitting out the retry interval.
    renderer.SetWindow(window.Handle());
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.EndFrame();
    // Locals are destroyed in reverse order, so window goes before renderer; the device resources
    // are released here while their window still exists.
    renderer.ReleaseDeviceResources(false);
}

TEST(Renderer, DrawsIntoRenderTargetTextureAndBackIntoBackBuffer)
{
    CRendererWindow fixture(32, 32, 32, 32);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    // Both textures belong to the test, which releases them at the end. Only the first has the
    // render-target usage, so it alone can be drawn into.
    IDirect3DTexture9* target = CRendererWindow::MakeTexture(32, 32, nullptr, D3DUSAGE_RENDERTARGET);
    IDirect3DTexture9* plain = CRendererWindow::MakeTexture(4, 4, [](unsigned, unsigned) { return 0xFFFFFFFFu; });
    ASSERT_TRUE(target && plain);
    ReleaseCounter releases;
    releases.Install(renderer);

    ASSERT_TRUE(renderer.BeginFrame());
    const CPointF left[4] = {{0, 0}, {16, 0}, {16, 32}, {0, 32}};
    renderer.SetRenderTarget(target);
    renderer.GetRenderContext().Clear({0, 0, 0, 255});
    renderer.FillQuad(left, {255, 0, 0, 255});
    renderer.SetRenderTarget(plain); // not a render target: ignored
    // Yellow over the red, still in target: the ignored call has to leave the current target in
    // place, not fall back to the back buffer, where the yellow would show at (8, 16).
    renderer.FillQuad(left, {255, 255, 0, 255});
    // A strip along the top, in the texture and in the back buffer: both keep
    // row 0 at the top, however each is stored.
    const CPointF top[4] = {{0, 0}, {32, 0}, {32, 4}, {0, 4}};
    renderer.FillQuad(top, {0, 0, 255, 255});
    renderer.SetRenderTarget(nullptr);
    const CPointF topLeft[4] = {{0, 0}, {16, 0}, {16, 4}, {0, 4}};
    renderer.FillQuad(topLeft, {0, 255, 0, 255});
    // The render target's picture onto the right half of the back buffer.
    renderer.DrawTexture(target, {16, 0, 16, 32}, {0, 0, 1, 1}, {255, 255, 255, 255});
    const auto pixels = fixture.ReadPixels();
    EXPECT_EQ(fixture.At(pixels, 8, 16), 0u) << "the back buffer was not drawn into";
    // The 32 texture columns are squeezed into 16 on screen, so x 20 shows about texture column 9,
    // in the yellow half, and x 30 about column 29, which was only cleared.
    EXPECT_EQ(fixture.At(pixels, 20, 16), 0xFFFF00u) << "drawn into the texture, stretched 2x";
    EXPECT_EQ(fixture.At(pixels, 30, 16), 0u);
    EXPECT_EQ(fixture.At(pixels, 8, 1), 0x00FF00u) << "the back buffer's top row";
    EXPECT_EQ(fixture.At(pixels, 8, 30), 0u);
    EXPECT_EQ(fixture.At(pixels, 20, 1), 0x0000FFu) << "the texture's top row at the top";
    EXPECT_EQ(fixture.At(pixels, 30, 2), 0x0000FFu);
    EXPECT_EQ(fixture.At(pixels, 30, 30), 0u);
    renderer.EndFrame();
    target->Release();
    plain->Release();
}

} // namespace

namespace
{

TEST(Renderer, PendingModeRequestGoesThroughTheApplicationAndRecreatesOnSwitch)
{
    CRendererWindow fixture(160, 90, 1920, 1080);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    ReleaseCounter releases;
    releases.Install(renderer);
    struct Call
    {
        bool fullscreen;
        unsigned width, height;
    };
    std::vector<Call> calls;
    // The renderer does not carry out a request by itself: it asks the second function for a size
    // and hands the mode to the first, which here records it and calls back into SetScreenMode.
    renderer.SetScreenModeHost(
        [&](bool fullscreen, uint8_t is32, unsigned w, unsigned h) {
            calls.push_back({fullscreen, w, h});
            return renderer.SetScreenMode(fullscreen, is32, w, h);
        },
        [](unsigned& w, unsigned& h) {
            w = 160;
            h = 90;
        });

    renderer.ApplyPendingScreenMode();
    EXPECT_TRUE(calls.empty()) << "nothing was requested";
    renderer.RequestScreenModeChange(1);
    renderer.ApplyPendingScreenMode();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].fullscreen);
    EXPECT_EQ(calls[0].width, 160u);
    renderer.ApplyPendingScreenMode();
    EXPECT_EQ(calls.size(), 1u) << "served once";

    // The switch after a platform request frees every texture and shader and makes a new device.
    EXPECT_TRUE(renderer.SetScreenMode(true, 1, 640, 480));
    // The counts add up over the whole test. One release here, and still one after the return to
    // 160x90, shows that the request is used up by a single switch.
    EXPECT_EQ(releases.allTextures, 1);
    EXPECT_EQ(releases.shaders, 1);
    EXPECT_TRUE(renderer.IsFullscreen());
    EXPECT_EQ(renderer.GetWidth(), 640u);
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.EndFrame();
    EXPECT_TRUE(renderer.SetScreenMode(false, 1, 160, 90));
    EXPECT_EQ(releases.allTextures, 1) << "a switch without a request resets the device";
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.EndFrame();
}

} // namespace
