// Clips and image objects drawn on a headless device and read back.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/Clip.h"
#include "anim/ImageObject.h"
#include "core/Log.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/graphics/RendererFixture.h"

namespace
{

using mw::core::CFixedString88;
using mw::core::CPointF;
using mw::graphics::CColor;
using mw::misc::anim::CClip;
using mw::misc::anim::CImageObject;

constexpr unsigned kSize = 128;

// Each test gets a headless window and two small textures: one with four distinct colours, which
// shows orientation, and a solid white one, which shows coverage and tint without any pattern of
// its own. Tests draw through Draw and judge the pixels with ExpectOnly or by probing single
// points.
class ClipRender : public testing::Test
{
protected:
    void SetUp() override
    {
        // The assertions in SetUp are fatal, so a window or texture that fails to come up ends the
        // setup here, and the test body is not run with null pointers.
        ASSERT_TRUE(m_Window.Ready());
        // Texels: top left red, top right green, bottom left blue, bottom right white.
        m_Texture = m_Textures.CreateTexture(2, 2);
        ASSERT_NE(m_Texture, nullptr);
        // Texels are 0xAARRGGBB in rows from the top, so the top byte makes each one opaque. The
        // expected colours in the tests leave the alpha out: 0xFFFF0000 here is 0xFF0000 there.
        const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
        ASSERT_TRUE(m_Texture->UploadPixels(texels));
        m_Quarters = mw::graphics::CSurface(m_Texture);
        m_White = m_Textures.CreateTexture(2, 2);
        ASSERT_NE(m_White, nullptr);
        const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        ASSERT_TRUE(m_White->UploadPixels(white));
        m_Plain = mw::graphics::CSurface(m_White);
    }

    // Draws into a cleared frame and returns the pixels.
    template <typename F>
    std::vector<uint32_t> Draw(F&& draw)
    {
        mw::graphics::CRenderer& renderer = m_Window.Renderer();
        EXPECT_TRUE(renderer.BeginFrame());
        draw(renderer);
        // The pixels are read while the frame is still open; EndFrame comes only after the copy is
        // made.
        std::vector<uint32_t> pixels = m_Window.ReadPixels();
        renderer.EndFrame();
        return pixels;
    }
    // Every pixel in [x0, x1) x [y0, y1) is the colour, every other one black
    // (a pixel of margin around the edges is not judged).
    void ExpectOnly(const std::vector<uint32_t>& pixels, int x0, int x1, int y0, int y1, uint32_t colour)
    {
        int wrong = 0;
        for (int y = 0; y < int(kSize); ++y)
            for (int x = 0; x < int(kSize); ++x)
            {
                // The margin is two pixels wide at each border and runs across the whole window,
                // not just along the rectangle. With x0 = 44 and x1 = 84, columns 43, 44, 83 and
                // 84 are skipped at every height, so rounding at an edge cannot fail a test.
                const bool edge = (x >= x0 - 1 && x <= x0) || (x >= x1 - 1 && x <= x1) || (y >= y0 - 1 && y <= y0) ||
                                  (y >= y1 - 1 && y <= y1);
                if (edge)
                    continue;
                const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                // The count goes up for each wrong pixel, but only the first three are printed, so
                // a misplaced shape does not flood the log with thousands of lines.
                if (m_Window.At(pixels, unsigned(x), unsigned(y)) != (inside ? colour : 0u) && ++wrong <= 3)
                    ADD_FAILURE() << x << "," << y << ": " << std::hex << m_Window.At(pixels, unsigned(x), unsigned(y));
            }
        EXPECT_EQ(wrong, 0);
    }

    // Members are destroyed in reverse order, so the surfaces and the texture manager go before
    // the window whose renderer they were used with. Keep the window declared first.
    mw::test::CRendererWindow m_Window{int(kSize), int(kSize), int(kSize), int(kSize)};
    mw::graphics::CTextureManager m_Textures;
    mw::graphics::CTexture* m_Texture = nullptr;
    mw::graphics::CTexture* m_White = nullptr;
    mw::graphics::CSurface m_Quarters;
    mw::graphics::CSurface m_Plain;
    mw::test::CManualClipTime m_Time;
};

TEST_F(ClipRender, ClipIsTintedTurnedScaledAndCutToItsRectangle)
{
    mw::core::SetMessageBoxesSuppressed(true);
    mw::test::CClipLibraryFolder folder;
    // A 40 x 20 clip filled by one image; a second image reaches past the clip's right edge.
    ASSERT_TRUE(folder.LoadClips(
        "<Clip id=\"bar\" x=\"0\" y=\"0\" w=\"40\" h=\"20\">"
        "<image id=\"fill\" i_id=\"\" p=\"20 10\" py=\"-20 -10 20 -10 20 10 -20 10\" vis=\"true\">"
        "<kp t=\"0\" p=\"20 10\" py=\"-20 -10 20 -10 20 10 -20 10\" c=\"-1\"/></image>"
        "<image id=\"over\" i_id=\"\" p=\"40 10\" py=\"-10 -5 10 -5 10 5 -10 5\" vis=\"true\"/></Clip>"));
    CClip clip;
    CFixedString88 name("bar");
    name.UpdateHash();
    ASSERT_TRUE(clip.Load(name, true));
    auto* fill = dynamic_cast<CImageObject*>(clip.FindObject("fill"));
    auto* over = dynamic_cast<CImageObject*>(clip.FindObject("over"));
    // The cast gives null both when no object has the name and when it is not an image, so this
    // one check covers both.
    ASSERT_TRUE(fill && over);
    // Only "fill" gets a surface for now. "over" gets its own after the loop, so the cases below
    // measure the filled rectangle alone.
    fill->SetSurface(&m_Plain);

    // The rectangle is in window pixels, with x1 and y1 exclusive, and the rotation is in radians.
    struct Case
    {
        const char* name;
        float rotation;
        float scale;
        CColor tint;
        int x0, x1, y0, y1;
        uint32_t colour;
    };
    // Each rectangle is the clip's half extents around (64, 64). Unscaled, that is 64 ± 20 by 64 ±
    // 10, giving 44 to 84 and 54 to 74. A quarter turn swaps the two extents, and a scale of 1.5
    // makes them 30 and 15, giving 34 to 94 and 49 to 79.
    const Case cases[] = {
        {"placed at its centre", 0.0f, 1.0f, mw::graphics::kColorWhite, 44, 84, 54, 74, 0xFFFFFF},
        {"tinted red", 0.0f, 1.0f, {255, 0, 0, 255}, 44, 84, 54, 74, 0xFF0000},
        {"turned a quarter", float(M_PI / 2), 1.0f, {0, 255, 0, 255}, 54, 74, 44, 84, 0x00FF00},
        {"twice the size", 0.0f, 2.0f, {0, 0, 255, 255}, 24, 104, 44, 84, 0x0000FF},
        {"half a turn, scaled", float(M_PI), 1.5f, mw::graphics::kColorWhite, 34, 94, 49, 79, 0xFFFFFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        clip.SetPosition({64, 64});
        clip.SetRotation(c.rotation);
        clip.SetSize({40 * c.scale, 20 * c.scale});
        clip.SetColor(c.tint);
        clip.Update();
        ExpectOnly(Draw([&](mw::graphics::CRenderer& r) { clip.Render(r); }), c.x0, c.x1, c.y0, c.y1, c.colour);
    }

    // The object past the edge is cut at the clip's rectangle.
    clip.SetRotation(0);
    // The position is still (64, 64) from the loop, so the clip spans x 44 to 84 again. "over"
    // reaches from 30 to 50 in clip coordinates, which is 74 to 94 in the window, and the part
    // from 84 on must be missing.
    clip.SetSize({40, 20});
    clip.SetColor(mw::graphics::kColorWhite);
    fill->SetSurface(nullptr);
    over->SetSurface(&m_Plain);
    ExpectOnly(Draw([&](mw::graphics::CRenderer& r) { clip.Render(r); }), 74, 84, 59, 69, 0xFFFFFF);

    // An empty clip draws nothing and leaves the render states as they were.
    CClip empty;
    EXPECT_FALSE(empty.Load(CFixedString88("missing"), true));
    // The green is set on the renderer after the empty clip has drawn. The second clip is tinted
    // white, so green pixels in the same cut rectangle show that its colour combines with the
    // renderer's and that the empty clip disturbed neither colour nor cutting.
    ExpectOnly(Draw([&](mw::graphics::CRenderer& r) {
                   empty.Render(r);
                   r.SetColor({0, 255, 0, 255});
                   clip.Render(r);
               }),
               74, 84, 59, 69, 0x00FF00);
}

TEST_F(ClipRender, ImageFlipsMirrorTheSurfaceOnTheSameCorners)
{
    // The four texels differ, so the top left corner alone tells the cases apart. The other two
    // corners show that the picture was mirrored and not merely shifted.
    const struct
    {
        const char* name;
        uint32_t flips;
        uint32_t topLeft;
        uint32_t topRight;
        uint32_t bottomLeft;
    } cases[] = {
        {"no flip", 0, 0xFF0000, 0x00FF00, 0x0000FF},
        {"left to right", mw::misc::anim::kFlipHorizontal, 0x00FF00, 0xFF0000, 0xFFFFFF},
        {"top to bottom", mw::misc::anim::kFlipVertical, 0x0000FF, 0xFFFFFF, 0xFF0000},
        {"both: half a turn", mw::misc::anim::kFlipHorizontal | mw::misc::anim::kFlipVertical, 0xFFFFFF, 0x0000FF,
         0x00FF00},
    };
    // The image is drawn without a clip or template: surface, position and quad are all set by
    // hand. The same object serves all cases, so each SetFlipFlags has to replace the former flags
    // and not add to them.
    CImageObject image;
    image.SetSurface(&m_Quarters);
    image.SetPosition({64, 64});
    // Corners are offsets from the position, clockwise from the top left, so the image covers 24
    // to 104 both ways and each texel takes a 40-pixel quarter.
    const CPointF quad[4] = {{-40, -40}, {40, -40}, {40, 40}, {-40, 40}};
    image.SetQuad(quad);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        image.SetFlipFlags(c.flips);
        const std::vector<uint32_t> pixels = Draw([&](mw::graphics::CRenderer& r) { image.Render(r); });
        // The probes lie 10 pixels inside the corners, far from the borders between texels at 64.
        // The point (10, 10) lies outside the quad and must stay black whatever the flips.
        EXPECT_EQ(m_Window.At(pixels, 34, 34), c.topLeft);
        EXPECT_EQ(m_Window.At(pixels, 94, 34), c.topRight);
        EXPECT_EQ(m_Window.At(pixels, 34, 94), c.bottomLeft);
        EXPECT_EQ(m_Window.At(pixels, 10, 10), 0u) << "the same corners";
    }
}

} // namespace
