#include "graphics/Renderer.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/TextHelpers.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/support/TempDir.h"

namespace
{

using mw::core::CPointF;
using mw::graphics::CColor;
using mw::graphics::CRenderer;
using mw::graphics::CRenderStateScope;
using mw::graphics::NinePatchSource;
using mw::test::CRendererWindow;

constexpr CColor kWhite{255, 255, 255, 255};
constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kGreen{0, 255, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};

void Square(CPointF out[4], float x, float y, float size)
{
    out[0] = {x, y};
    out[1] = {x + size, y};
    out[2] = {x + size, y + size};
    out[3] = {x, y + size};
}

TEST(RendererDraw, TransformAndColourStacksApplyInOrderAndPopBack)
{
    CRendererWindow fixture(64, 64, 64, 64);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    IDirect3DTexture9* white = CRendererWindow::MakeTexture(2, 2, [](unsigned, unsigned) { return 0xFFFFFFFFu; });
    ASSERT_TRUE(renderer.BeginFrame());
    CPointF q[4];
    Square(q, 0, 0, 16);
    {
        renderer.PushState();
        CRenderStateScope scope(renderer);
        renderer.MultiplyTransform(mw::core::MakeTranslationMatrix(32, 0));
        // Acts before the translation: the square grows to 32 at the origin, then moves.
        renderer.MultiplyTransform(mw::core::MakeScaleMatrix(2, 2));
        renderer.SetColor(kRed);
        renderer.FillQuad(q, kWhite);
    }
    renderer.FillQuad(q, kGreen); // back at the origin, untinted
    // Textured draws: white takes the current colour, another colour is modulated by it.
    renderer.PushColor();
    renderer.SetColor(kBlue);
    renderer.DrawTexture(white, {0, 40, 8, 8}, {}, kWhite);
    renderer.DrawTexture(white, {16, 40, 8, 8}, {}, {255, 255, 0, 255}); // yellow x blue = black
    renderer.DrawTexture(white, {24, 40, 8, 8}, {}, {0, 255, 255, 255}); // cyan x blue = blue
    renderer.PopColor();
    // Alpha 0 in the draw's colour or in the current colour draws nothing.
    Square(q, 0, 56, 8);
    renderer.FillQuad(q, {255, 255, 255, 0});
    renderer.PushColor();
    renderer.SetColor({255, 255, 255, 0});
    Square(q, 8, 56, 8);
    renderer.FillQuad(q, kWhite);
    renderer.PopColor();

    const auto pixels = fixture.ReadPixels();
    EXPECT_EQ(fixture.At(pixels, 60, 30), 0xFF0000u);
    EXPECT_EQ(fixture.At(pixels, 30, 30), 0u);
    EXPECT_EQ(fixture.At(pixels, 8, 8), 0x00FF00u);
    EXPECT_EQ(fixture.At(pixels, 4, 44), 0x0000FFu);
    EXPECT_EQ(fixture.At(pixels, 20, 44), 0u);
    EXPECT_EQ(fixture.At(pixels, 28, 44), 0x0000FFu);
    EXPECT_EQ(fixture.At(pixels, 4, 60), 0u);
    EXPECT_EQ(fixture.At(pixels, 12, 60), 0u);
    renderer.EndFrame();
    white->Release();
}

TEST(RendererDraw, ClipRegionsCutHideAndIntersect)
{
    CRendererWindow fixture(64, 64, 64, 64);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    ASSERT_TRUE(renderer.BeginFrame());
    CPointF all[4];
    Square(all, -10, -10, 84);
    CPointF clip[4];
    Square(clip, 16, 16, 32);

    renderer.PushState();
    renderer.SetClipRect(clip);
    renderer.FillQuad(all, kRed);
    // A zero-width region inside hides everything until the state is popped.
    renderer.PushState();
    const CPointF thin[4] = {{20, 0}, {20, 0}, {20, 64}, {20, 64}};
    renderer.SetClipRect(thin);
    renderer.FillQuad(all, kBlue);
    renderer.PopState();
    renderer.PopState();
    EXPECT_EQ(renderer.GetStateStack().GetClip(), nullptr);
    CPointF corner[4];
    Square(corner, 0, 0, 8);
    renderer.FillQuad(corner, kGreen);

    const auto pixels = fixture.ReadPixels();
    EXPECT_EQ(fixture.At(pixels, 16, 16), 0xFF0000u);
    EXPECT_EQ(fixture.At(pixels, 47, 47), 0xFF0000u);
    EXPECT_EQ(fixture.At(pixels, 15, 30), 0u);
    EXPECT_EQ(fixture.At(pixels, 48, 30), 0u);
    EXPECT_EQ(fixture.At(pixels, 20, 30), 0xFF0000u) << "the hidden draw left no trace";
    EXPECT_EQ(fixture.At(pixels, 4, 4), 0x00FF00u);

    // The same rectangle twice keeps the region; a disjoint one empties it.
    renderer.PushState();
    renderer.SetClipRect(clip);
    renderer.SetClipRect(clip);
    const mw::graphics::ClipPolygon* region = renderer.GetStateStack().GetClip();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->Count(), 4);
    EXPECT_FLOAT_EQ(region->Points[2].x, 48.0f);
    CPointF away[4];
    Square(away, 50, 50, 5);
    renderer.SetClipRect(away);
    EXPECT_TRUE(renderer.GetStateStack().GetClip()->IsEmpty());
    renderer.PopState();
    renderer.EndFrame();
}

TEST(RendererDraw, RotatedClipCutsToTheRotatedOutline)
{
    CRendererWindow fixture(64, 64, 64, 64);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.PushState();
    renderer.PushTransform();
    renderer.MultiplyTransform(mw::core::MakeRotationMatrixAround(static_cast<float>(M_PI / 4), 32, 32));
    CPointF clip[4];
    Square(clip, 16, 16, 32); // a diamond of half-diagonal 22.6 around the centre
    renderer.SetClipRect(clip);
    renderer.PopTransform();
    CPointF all[4];
    Square(all, 0, 0, 64);
    renderer.FillQuad(all, kWhite);
    // Half a unit down: on the centres of row 40 once shifted.
    const CPointF line[2] = {{0, 40.5f}, {64, 40.5f}};
    renderer.DrawLine(line[0], line[1], kRed);
    renderer.PopState();

    const auto pixels = fixture.ReadPixels();
    EXPECT_EQ(fixture.At(pixels, 32, 32), 0xFFFFFFu);
    EXPECT_EQ(fixture.At(pixels, 32, 12), 0xFFFFFFu); // near the top point
    EXPECT_EQ(fixture.At(pixels, 18, 18), 0u);       // outside the diamond, inside the square
    EXPECT_EQ(fixture.At(pixels, 46, 46), 0u);
    // The line lies only inside the diamond: at y = 40 it spans x = 32 +- 14.6.
    EXPECT_EQ(fixture.At(pixels, 32, 40), 0xFF0000u);
    EXPECT_EQ(fixture.At(pixels, 20, 40), 0xFF0000u);
    EXPECT_EQ(fixture.At(pixels, 14, 40), 0u);
    EXPECT_EQ(fixture.At(pixels, 50, 40), 0u);
    renderer.EndFrame();
}

// Under a transform that puts it partly outside, a fill is cut at the
// window's edges; its visible part keeps its shape.
TEST(RendererDraw, FillQuadIsCutAtTheWindowWithoutChangingItsShape)
{
    CRendererWindow fixture(200, 200, 200, 200);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    ASSERT_TRUE(renderer.BeginFrame());
    // Its lower edge runs from (100, 100) to (-100, 200): y = 150 at x = 0, 125 at x = 50.
    const CPointF quad[4] = {{-100, 0}, {100, 0}, {100, 100}, {-100, 200}};
    renderer.FillQuad(quad, kWhite);
    const auto pixels = fixture.ReadPixels();
    EXPECT_EQ(fixture.At(pixels, 50, 120), 0xFFFFFFu);
    EXPECT_EQ(fixture.At(pixels, 50, 130), 0u);
    EXPECT_EQ(fixture.At(pixels, 2, 146), 0xFFFFFFu);
    EXPECT_EQ(fixture.At(pixels, 2, 155), 0u);
    renderer.EndFrame();
}

TEST(RendererDraw, UnbalancedPushesAndPopsLeaveTheStacksUsable)
{
    mw::test::CTempDir dir;
    const auto logPath = dir.Path() / "log.mwlog";
    mw::core::CLog::GetInstance().Open(mw::core::Utf8ToWide(logPath.string()));
    CRendererWindow fixture(16, 16, 16, 16);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    ASSERT_TRUE(renderer.BeginFrame());
    mw::graphics::CRenderStateStack& stacks = renderer.GetStateStack();

    for (int i = 1; i < mw::graphics::kRenderStateDepth; ++i)
        renderer.PushState();
    EXPECT_EQ(stacks.GetColorDepth(), mw::graphics::kRenderStateDepth);
    renderer.SetColor(kRed);
    for (int i = 0; i < 5; ++i)
        renderer.PushState(); // refused: the stacks are full
    EXPECT_EQ(stacks.GetTransformDepth(), mw::graphics::kRenderStateDepth);
    for (int i = 0; i < 5; ++i)
        renderer.PopState(); // the pops of the refused pushes
    EXPECT_EQ(renderer.GetColor(), kRed);
    renderer.PopState();
    EXPECT_EQ(renderer.GetColor(), kWhite);
    for (int i = 0; i < 100; ++i)
        renderer.PopState(); // far more pops than pushes
    EXPECT_EQ(stacks.GetColorDepth(), 1);
    EXPECT_EQ(stacks.GetBlendModeDepth(), 1);
    EXPECT_EQ(stacks.GetPixelShaderDepth(), 1);
    renderer.PopTransform();
    renderer.PopColor();
    renderer.PopBlendMode();
    EXPECT_EQ(renderer.GetColor(), kWhite);
    EXPECT_EQ(renderer.GetTransform().m00, 1.0f);

    CPointF q[4];
    Square(q, 0, 0, 16);
    renderer.FillQuad(q, kGreen);
    const auto pixels = fixture.ReadPixels();
    EXPECT_EQ(fixture.At(pixels, 8, 8), 0x00FF00u);
    renderer.EndFrame();

    mw::core::CLog::GetInstance().Flush();
    const std::string log = mw::test::ReadFileBytes(logPath);
    EXPECT_EQ(log.find("overflow"), log.rfind("overflow")) << log;
    EXPECT_NE(log.find("underflow"), std::string::npos);
    EXPECT_EQ(log.find("underflow"), log.rfind("underflow"));
}

// Vertices the batch holds after one nine-patch: six per piece drawn.
unsigned NinePatchVertices(CRenderer& renderer, IDirect3DTexture9* texture, const mw::graphics::RectF& destination,
                           const NinePatchSource& source)
{
    mw::graphics::CRenderContext& context = renderer.GetRenderContext();
    context.Flush();
    renderer.DrawTextureNinePatch(texture, destination, {}, source, kWhite);
    const unsigned count = context.GetBatchedCount();
    context.Flush();
    return count;
}

TEST(RendererDraw, NinePatchTilesItsEdgesAndGuardsAgainstBadSizes)
{
    CRendererWindow fixture(120, 40, 120, 40);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    // Thirds of 30 texels: red, green, blue columns.
    IDirect3DTexture9* texture = CRendererWindow::MakeTexture(30, 30, [](unsigned x, unsigned) {
        return x < 10 ? 0xFFFF0000u : x < 20 ? 0xFF00FF00u : 0xFF0000FFu;
    });
    ASSERT_TRUE(renderer.BeginFrame());
    const NinePatchSource source{30, 30, 1, 1}; // corners of 10 units

    struct Case
    {
        const char* what;
        mw::graphics::RectF destination;
        NinePatchSource source;
        unsigned vertices;
    } cases[] = {
        // 10.5 corner widths: corner, 8 tiles, a half tile, corner; 3 rows.
        {"tiled", {0, 0, 105, 30}, source, 11 * 3 * 6},
        {"smaller than the source: stretched", {0, 0, 20, 40}, source, 6},
        {"equal to the source: plain", {0, 0, 30, 30}, source, 6},
        {"frame of no width", {0, 0, 105, 30}, {30, 30, 0, 1}, 0},
        {"source of no size", {0, 0, 105, 30}, {0, 30, 1, 1}, 0},
        {"destination of no number", {0, 0, std::nanf(""), 30}, source, 0},
        // A 3-unit source across a whole screen: the middles are stretched, not tiled by the thousand.
        {"too many tiles", {0, 0, 1920, 1080}, {3, 3, 1, 1}, 3 * 3 * 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NinePatchVertices(renderer, texture, c.destination, c.source), c.vertices) << c.what;

    renderer.GetRenderContext().Clear({0, 0, 0, 255});
    renderer.DrawTextureNinePatch(texture, {0, 0, 105, 30}, {}, source, kWhite);
    const auto pixels = fixture.ReadPixels();
    EXPECT_EQ(fixture.At(pixels, 4, 15), 0xFF0000u);
    EXPECT_EQ(fixture.At(pixels, 50, 15), 0x00FF00u);
    EXPECT_EQ(fixture.At(pixels, 92, 15), 0x00FF00u); // the half tile
    EXPECT_EQ(fixture.At(pixels, 98, 15), 0x0000FFu); // the right corner starts at 95
    EXPECT_EQ(fixture.At(pixels, 106, 15), 0u);
    renderer.EndFrame();
    texture->Release();
}

TEST(RendererDraw, PixelRectangleToTextureCoordinates)
{
    mw::graphics::TextureRect uv;
    ASSERT_TRUE(CRenderer::PixelRectToTextureRect(16, 8, 32, 8, 64, 32, uv));
    EXPECT_FLOAT_EQ(uv.UMin, 0.25f);
    EXPECT_FLOAT_EQ(uv.VMin, 0.25f);
    EXPECT_FLOAT_EQ(uv.UMax, 0.75f);
    EXPECT_FLOAT_EQ(uv.VMax, 0.5f);
    EXPECT_FALSE(CRenderer::PixelRectToTextureRect(0, 0, 8, 8, 0, 32, uv)) << "a texture without size";
    EXPECT_FALSE(CRenderer::PixelRectToTextureRect(0, 0, 0, 8, 64, 32, uv));
}

} // namespace
