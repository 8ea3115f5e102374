/*
 * Checks how the render context gathers triangles into draw calls and blends them, by drawing
 * through a real renderer and reading back both the pixels and the device's draw count. Vertices
 * collect while the states stay equal; a texture change, a full batch or ReadPixels sends them.
 * Each test therefore compares draw counts or pixels only after it knows what has been flushed.
 * Drawing needs a fixture that is Ready and an open frame.
 */
#include "graphics/RenderContext.h"

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "tests/graphics/RendererFixture.h"

namespace
{

using mw::core::CPointF;
using mw::graphics::BlendAdditive;
using mw::graphics::BlendNone;
using mw::graphics::BlendNormal;
using mw::graphics::CColor;
using mw::graphics::CRenderer;
using mw::graphics::RenderVertex;
using mw::test::CRendererWindow;

constexpr CColor kWhite{255, 255, 255, 255};

TEST(RenderContext, EqualStatesShareOneDrawCallAndATextureChangeFlushesFirst)
{
    CRendererWindow fixture(32, 16, 32, 16);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    // Textures come from the device that the fixture sets up, so they can be made only after Ready
    // has been checked.
    IDirect3DTexture9* red = CRendererWindow::MakeTexture(4, 4, [](unsigned, unsigned) { return 0xFFFF0000u; });
    IDirect3DTexture9* green = CRendererWindow::MakeTexture(4, 4, [](unsigned, unsigned) { return 0xFF00FF00u; });
    ASSERT_TRUE(red && green);

    ASSERT_TRUE(renderer.BeginFrame());
    // Taken after BeginFrame, so that nothing sent while opening the frame counts as a draw of
    // this test.
    const uint64_t before = CRendererWindow::DrawCalls();
    renderer.DrawTexture(red, {0, 0, 16, 16}, {}, kWhite);
    renderer.DrawTexture(red, {16, 0, 16, 16}, {}, kWhite);
    EXPECT_EQ(CRendererWindow::DrawCalls(), before) << "nothing is sent while states stay equal";
    // Drawn over the first square: the red batch must reach the device first.
    renderer.DrawTexture(green, {0, 0, 16, 16}, {}, kWhite);
    EXPECT_EQ(CRendererWindow::DrawCalls(), before + 1);
    const auto pixels = fixture.ReadPixels();
    // ReadPixels flushes first, which sends the waiting green square as the second call.
    EXPECT_EQ(CRendererWindow::DrawCalls(), before + 2);
    // This pixel was covered by both squares; green on top shows that the batches arrived in
    // drawing order.
    EXPECT_EQ(fixture.At(pixels, 8, 8), 0x00FF00u);
    EXPECT_EQ(fixture.At(pixels, 24, 8), 0xFF0000u);
    renderer.EndFrame();
    red->Release();
    green->Release();
}

TEST(RenderContext, MoreVerticesThanTheBatchHoldsAreSentAsWholeTriangles)
{
    CRendererWindow fixture(110, 10, 110, 10);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    ASSERT_TRUE(renderer.BeginFrame());

    // 1100 one-pixel squares: 6600 vertices with equal states.
    uint64_t before = CRendererWindow::DrawCalls();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 110; ++x)
        {
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            const CPointF square[4] = {{fx, fy}, {fx + 1, fy}, {fx + 1, fy + 1}, {fx, fy + 1}};
            renderer.FillQuad(square, kWhite);
        }
    auto pixels = fixture.ReadPixels();
    // The batch holds 6000 vertices, or 1000 squares. It goes out once when full, and ReadPixels
    // sends the remaining 600.
    EXPECT_EQ(CRendererWindow::DrawCalls() - before, 2u);
    int unlit = 0;
    // A triangle lost or torn where the batch was split would leave pixels that are not white.
    for (uint32_t p : pixels)
        unlit += (p & 0xFFFFFFu) != 0xFFFFFFu;
    EXPECT_EQ(unlit, 0);

    // A batch three vertices short of full takes one triangle of the next
    // two; the other goes into the next call.
    mw::graphics::CRenderContext& context = renderer.GetRenderContext();
    context.Clear({0, 0, 0, 255});
    // The vertices are all identical, so the triangles have no area: they use up room in the batch
    // without touching a pixel.
    std::vector<RenderVertex> filler(6000 - 3); // degenerate triangles
    context.AddVertices(4, filler.data(), static_cast<unsigned>(filler.size()));
    auto corner = [](float x, float y) {
        RenderVertex v;
        // These vertices go straight to the context. Direct3D 9 puts pixel centres at whole
        // coordinates, so the half-pixel shift makes a corner at 0 cover pixel 0 fully.
        v.x = x - 0.5f;
        v.y = y - 0.5f;
        v.diffuse = 0xFF00FF00u;
        return v;
    };
    const RenderVertex square[6] = {corner(0, 0), corner(10, 0), corner(0, 10),
                                    corner(0, 10), corner(10, 0), corner(10, 10)};
    before = CRendererWindow::DrawCalls();
    context.AddVertices(4, square, 6);
    // 5997 + 3 fills the batch to 6000 and sends it, leaving the second triangle's three vertices
    // for ReadPixels to flush.
    EXPECT_EQ(context.GetBatchedCount(), 3u);
    pixels = fixture.ReadPixels();
    EXPECT_EQ(CRendererWindow::DrawCalls() - before, 2u);
    // The triangles share the diagonal x + y = 10, so (2, 2) lies in the first and (8, 8) in the
    // second.
    EXPECT_EQ(fixture.At(pixels, 2, 2), 0x00FF00u); // first triangle
    EXPECT_EQ(fixture.At(pixels, 8, 8), 0x00FF00u); // second triangle
    renderer.EndFrame();
}

TEST(RenderContext, BlendModesCombineSourceAndDestinationAsDeclared)
{
    struct Case
    {
        int mode;
        uint32_t expected; // 0xRRGGBB over (200, 100, 0)
    } cases[] = {
        {BlendNone, 0x0000FF},
        {BlendNormal, 0x643280}, // 200 * 127/255, 100 * 127/255, 255 * 128/255
        {BlendAdditive, 0xC86480},
    };
    CRendererWindow fixture(8, 8, 8, 8);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    const CPointF all[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(renderer.BeginFrame());
        // An opaque fill sets a known destination and wipes out the previous case's result.
        renderer.FillQuad(all, {200, 100, 0, 255});
        renderer.PushBlendMode();
        renderer.SetBlendMode(c.mode);
        renderer.FillQuad(all, {0, 0, 255, 128});
        renderer.PopBlendMode();
        EXPECT_EQ(renderer.GetStateStack().GetBlendMode(), BlendNormal);
        const auto pixels = fixture.ReadPixels();
        const uint32_t got = fixture.At(pixels, 4, 4);
        // Channels are compared one by one, within 1, because rounding may differ: 200 * 127/255
        // is 99.6, so 99 and 100 both pass.
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_LE(std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((c.expected >> shift) & 0xFF)),
                      1)
                << std::hex << got;
        renderer.EndFrame();
    }
}

} // namespace
