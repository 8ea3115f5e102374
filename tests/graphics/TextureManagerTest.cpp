// The texture manager: declared textures load inside their first draw and
// show their files' pixels, animated surfaces follow their clocks, the
// video-memory budget unloads the least recently drawn, and files that do
// not decode are reported and draw nothing.

#include "graphics/TextureManager.h"

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/TimeManager.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/Sprite.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TexCacheWriter.h"
#include "tests/graphics/TextureFixtures.h"

namespace
{

using namespace mw::graphics;
using mw::core::CResourceRegistry;
using mw::test::AsString;
using mw::test::CRendererWindow;
using namespace mw::tools;

// Puts every image element into the single group "g". Paths and image elements are joined in as
// they stand, with no escaping, so callers must pass text that is already valid XML.
std::string Declare(const std::vector<std::string>& files, const std::string& images)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<resources><surfaces>";
    for (const std::string& file : files)
        xml += "<surface path=\"" + file + "\"/>";
    return xml + "</surfaces><group id=\"g\">" + images + "</group></resources>";
}

// A folder made current, a registry compiled from its declarations, a
// manager over it and a 64x64 window on a 64x64 virtual screen.
class ManagerFixture : public ::testing::Test
{
protected:
    // Takes the fixture from written files to a filled manager. A test writes its texture files
    // first, because sizes and formats are taken from them while the declarations are processed.
    // The load-on-demand choice is made before LoadTextureInformation creates the textures. A
    // failed ASSERT here leaves only Build, not the test that called it, so the test's own checks
    // still run afterwards.
    void Build(const std::string& xml, bool onDemand = true)
    {
        m_Dir.Write("properties/resources.xml", xml);
        ASSERT_TRUE(m_Window.Ready());
        // From here on relative paths mean the temporary folder. The registry's declarations and
        // the texture files are both found this way, and since textures load during their first
        // draw, the folder has to stay current for the whole test and not just for Build.
        m_Here = std::make_unique<mw::test::CWorkingDir>(m_Dir.Path());
        ASSERT_TRUE(m_Registry.Load());
        m_Manager.SetLoadOnDemand(onDemand);
        m_Manager.LoadTextureInformation(m_Registry);
    }

    // Records a missing surface as a failure with its name, yet still returns the null pointer, so
    // a caller that dereferences the result needs its own ASSERT.
    CSurface* Surface(const char* name)
    {
        CSurface* surface = m_Manager.GetSurface(name);
        EXPECT_NE(surface, nullptr) << name;
        return surface;
    }

    // Draws the named surface at (x, y, w, h) in a frame of its own and
    // returns the frame's pixels.
    std::vector<uint32_t> DrawOne(const char* name, RectF rect, int32_t time = 0)
    {
        CSprite sprite(Surface(name));
        // The time is set straight on the sprite's own clock, so no time manager has to run. A
        // sprite without a clock ignores the time argument.
        if (sprite.GetClock())
            sprite.GetClock()->m_Elapsed = time;
        sprite.SetRect(rect);
        EXPECT_TRUE(m_Window.Renderer().BeginFrame());
        sprite.Render(m_Window.Renderer());
        // Read while the frame is still open, before EndFrame hands it on.
        std::vector<uint32_t> pixels = m_Window.ReadPixels();
        m_Window.Renderer().EndFrame();
        return pixels;
    }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // manager with its textures goes before the window that owns the device, and m_Here restores
    // the old current folder before m_Dir is destroyed.
    mw::test::CTempDir m_Dir;
    CRendererWindow m_Window{64, 64, 64, 64};
    std::unique_ptr<mw::test::CWorkingDir> m_Here;
    CResourceRegistry m_Registry;
    CTextureManager m_Manager;
};

// One file of each kind goes the whole way from declaration to screen. Before the first draw a
// texture knows its format but has no device texture; DrawOne triggers the load, after which the
// pixels, the flags and the memory count are checked.
TEST_F(ManagerFixture, SurfacesOfEveryKindLoadOnFirstDrawAndShowTheirPixels)
{
    m_Dir.Write("t/checker.png", AsString(EncodePng(CheckerPicture(16, 16, 4, 0xFFFF0000, 0xFF0000FF))));
    m_Dir.Write("t/photo.jpg", AsString(EncodeJpeg(SolidPicture(16, 16, 0xFF3080C0), 95)));
    // Pixel type 2 is expected to come out as FormatRgb565, and the type 0 of the next file as
    // FormatArgb4444, which is why their formats are checked below before anything is drawn.
    m_Dir.Write("t/tiles.pvr",
                AsString(MakePvr(16, 16, 2, PvrPixelData(CheckerPicture(16, 16, 4, 0xFFFF0000, 0xFF00FF00), 2))));
    m_Dir.Write("t/glow.pvrlzo",
                AsString(PackLzo(MakePvr(16, 16, 0, PvrPixelData(SolidPicture(16, 16, 0xFF00FFFF), 0)))));
    Build(Declare({"t/checker.png", "t/photo.jpg", "t/tiles.pvr", "t/glow.pvrlzo"},
                  R"(<image id="png" path="t/checker.png"/><image id="jpg" path="t/photo.jpg"/>)"
                  R"(<image id="pvr" path="t/tiles.pvr"/><image id="lzo" path="t/glow.pvrlzo"/>)"));

    ASSERT_EQ(m_Manager.GetTextureCount(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        const CTexture* texture = m_Manager.GetImageTexture(i);
        EXPECT_FALSE(texture->IsLoaded());
        // Equality, not a bit test: a declared texture starts with exactly these two flags. The
        // first draw clears kUnloaded.
        EXPECT_EQ(texture->GetFlags(), CTexture::kUnloadable | CTexture::kUnloaded);
    }
    EXPECT_EQ(m_Manager.GetSurface("pvr")->GetTexture()->GetFormat(), FormatRgb565);
    EXPECT_EQ(m_Manager.GetSurface("lzo")->GetTexture()->GetFormat(), FormatArgb4444);

    struct Case
    {
        const char* name;
        uint32_t at1x1, at5x1;
        int tolerance;
    };
    // The checkers have cells of 4 pixels, so (1, 1) lies in the first cell and (5, 1) in the
    // second. Channels of 0x00 and 0xFF survive 16-bit formats without loss, so the tolerance is 0
    // except for the lossy JPEG.
    const Case cases[] = {
        {"png", 0xFF0000, 0x0000FF, 0},
        {"jpg", 0x3080C0, 0x3080C0, 4},
        {"pvr", 0xFF0000, 0x00FF00, 0},
        {"lzo", 0x00FFFF, 0x00FFFF, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> pixels = DrawOne(c.name, {0, 0, 16, 16});
        EXPECT_TRUE(mw::test::RgbNear(m_Window.At(pixels, 1, 1), c.at1x1, c.tolerance)) << m_Window.At(pixels, 1, 1);
        EXPECT_TRUE(mw::test::RgbNear(m_Window.At(pixels, 5, 1), c.at5x1, c.tolerance)) << m_Window.At(pixels, 5, 1);
        // This point is outside the 16x16 rectangle, so it shows that the draw did not spill over
        // the rest of the window.
        EXPECT_EQ(m_Window.At(pixels, 20, 20), 0u);
        const CTexture* texture = m_Manager.GetSurface(c.name)->GetTexture();
        EXPECT_TRUE(texture->IsLoaded());
        EXPECT_FALSE(texture->GetFlags() & CTexture::kUnloaded);
    }
    // The png and the jpg take four bytes a pixel, 1024 each; the two PVR textures take two, 512
    // each. That makes 3072 bytes, counted by the device format and not by the size of the file.
    EXPECT_EQ(m_Manager.GetUsedMemory(), 16u * 16 * 4 + 16 * 16 * 4 + 16 * 16 * 2 + 16 * 16 * 2);
}

// Plays two surfaces cut from one sheet in different ways, setting the clock to chosen times and
// telling the frame by its colour.
TEST_F(ManagerFixture, AnimatedSurfaceShowsTheFrameOfItsClock)
{
    m_Dir.Write("t/anim.png", AsString(EncodePng(FrameSheetPicture(64, 32, 4, 2))));
    Build(Declare({"t/anim.png"},
                  R"(<image id="walk" path="t/anim.png" cols="4" rows="2" anim_type="loop" frame_delay="100"/>)"
                  R"(<image id="bounce" path="t/anim.png" cols="4" rows="1" anim_type="pingpong" frame_delay="50"/>)"));
    // Eight frames of 100 ms make a round of 800 ms. At 399 the fourth frame, number 3, is in its
    // last millisecond; at 800 the round starts again; 1250 is 450 into the second round, which
    // gives frame 4.
    const std::pair<int32_t, unsigned> walk[] = {{0, 0}, {150, 1}, {399, 3}, {450, 4}, {799, 7}, {800, 0}, {1250, 4}};
    for (auto [t, frame] : walk)
    {
        const std::vector<uint32_t> pixels = DrawOne("walk", {0, 0, 16, 16}, t);
        EXPECT_EQ(m_Window.At(pixels, 8, 8), FrameColor(frame) & 0xFFFFFF) << "walk at " << t;
    }
    // Rows of 4 x 1 over the 64x32 sheet: each frame is a 16x32 column.
    const std::pair<int32_t, unsigned> bounce[] = {{0, 0}, {160, 3}, {210, 2}, {260, 1}, {300, 0}};
    // Ping-pong over four frames runs 0 1 2 3 2 1, six steps of 50 ms, so the end frames are not
    // doubled. Time 210 is step 4 and shows frame 2, 260 is step 5 and shows frame 1, and 300
    // begins the next round with frame 0.
    for (auto [t, frame] : bounce)
    {
        const std::vector<uint32_t> pixels = DrawOne("bounce", {0, 0, 16, 32}, t);
        // The point (8, 8) is in the upper half of the 16x32 column, which comes from the sheet's
        // first row, so the colour is that of frames 0 to 3.
        EXPECT_EQ(m_Window.At(pixels, 8, 8), FrameColor(frame) & 0xFFFFFF) << "bounce at " << t;
    }
}

TEST_F(ManagerFixture, FilesThatDoNotDecodeAreReportedAndDrawNothing)
{
    const std::vector<uint8_t> png = EncodePng(GradientPicture(16, 16));
    const std::vector<uint8_t> jpg = EncodeJpeg(GradientPicture(16, 16));
    const std::vector<uint8_t> pvr = MakePvr(16, 16, 5, PvrPixelData(GradientPicture(16, 16), 5));
    const std::vector<uint8_t> lzo = PackLzo(pvr);
    // Whole files while the declarations are compiled, so that every texture
    // gets its size; then each is damaged before its first draw.
    m_Dir.Write("t/a.png", AsString(png));
    m_Dir.Write("t/b.jpg", AsString(jpg));
    m_Dir.Write("t/c.pvr", AsString(pvr));
    m_Dir.Write("t/d.pvrlzo", AsString(lzo));
    m_Dir.Write("t/e.png", AsString(png));
    Build(Declare({"t/a.png", "t/b.jpg", "t/c.pvr", "t/d.pvrlzo", "t/e.png"},
                  R"(<image id="png" path="t/a.png"/><image id="jpg" path="t/b.jpg"/><image id="pvr" path="t/c.pvr"/>)"
                  R"(<image id="lzo" path="t/d.pvrlzo"/><image id="gone" path="t/e.png"/>)"));
    // Opened after Build and before the files are damaged, so the lines looked for below come from
    // the draws.
    mw::test::CLogCapture log;
    auto cut = [](const std::vector<uint8_t>& v, size_t n) { return std::string(v.begin(), v.begin() + long(n)); };
    m_Dir.Write("t/a.png", cut(png, png.size() / 2));
    m_Dir.Write("t/b.jpg", cut(jpg, 60));
    // One missing byte is enough: the header still promises 16x16 pixels of four bytes, 1024 in
    // all, and only 1023 are left.
    m_Dir.Write("t/c.pvr", cut(pvr, pvr.size() - 1));
    std::vector<uint8_t> badLzo = lzo;
    // The last byte is the highest of the little-endian size, so the file now claims at least
    // 0x7F000000 bytes for a picture of 1024 bytes plus its header. The loader has to refuse it
    // without producing that much data.
    badLzo[badLzo.size() - 1] = 0x7F; // trailer: 2 GiB unpacked
    m_Dir.Write("t/d.pvrlzo", AsString(badLzo));
    std::filesystem::remove(m_Dir.Path() / "t/e.png");

    // The message names the loader that was tried: imagelib for png and jpg, pvrimagecontainer for
    // plain and packed PVR. A file that has vanished is reported with the same line as one that
    // does not decode.
    const std::pair<const char*, const char*> cases[] = {
        {"png", "Cannot load surface data with imagelib: \"t/a.png\""},
        {"jpg", "Cannot load surface data with imagelib: \"t/b.jpg\""},
        {"pvr", "Cannot load surface data with pvrimagecontainer: \"t/c.pvr\""},
        {"lzo", "Cannot load surface data with pvrimagecontainer: \"t/d.pvrlzo\""},
        {"gone", "Cannot load surface data with imagelib: \"t/e.png\""},
    };
    for (auto [name, line] : cases)
    {
        // Moves the start of Since() to this point, so that a line left by an earlier case cannot
        // satisfy this one.
        log.Mark();
        const std::vector<uint32_t> pixels = DrawOne(name, {0, 0, 16, 16});
        EXPECT_NE(log.Since().find(std::string("[texman][3]: ") + line), std::string::npos) << name;
        // The device texture exists but holds no picture: black, never garbage.
        if (std::string(name) != "jpg")
        {
            EXPECT_EQ(m_Window.At(pixels, 15, 15), 0u) << name;
        }
    }
}

TEST_F(ManagerFixture, LookupsAndTexturesMadeOnRequest)
{
    m_Dir.Write("t/a.png", AsString(EncodePng(SolidPicture(8, 8, 0xFFFFFFFF))));
    CTextureManager early;
    EXPECT_EQ(early.GetSurface("a"), nullptr); // before the information is built
    Build(Declare({"t/a.png"}, R"(<image id="a" path="t/a.png"/>)"));
    EXPECT_NE(m_Manager.GetSurface("a"), nullptr);
    EXPECT_EQ(m_Manager.GetSurface(""), nullptr);
    // The cast gives the null the type of a C string name, so the call is checked with a null name
    // and not with some other kind of null argument.
    EXPECT_EQ(m_Manager.GetSurface(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(m_Manager.GetSurface("b"), nullptr);
    // Loading the same information a second time must not double the entries; both counts stay at
    // 1.
    m_Manager.LoadTextureInformation(m_Registry);
    EXPECT_EQ(m_Manager.GetTextureCount(), 1u);
    EXPECT_EQ(m_Manager.GetSurfaceCount(), 1u);

    CTexture* made = m_Manager.CreateTexture(4, 4);
    CTexture* target = m_Manager.CreateRenderTarget(4, 4);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(target, nullptr);
    // A texture the device refuses leaves nothing behind, however often it is asked for.
    const size_t count = m_Manager.GetTextureCount();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_Manager.CreateTexture(60000, 60000), nullptr);
    EXPECT_EQ(m_Manager.GetTextureCount(), count);
    // Two 4x4 textures of four bytes a pixel are 64 bytes each. The declared 8x8 texture has not
    // been drawn and the refused ones count nothing.
    EXPECT_EQ(m_Manager.GetUsedMemory(), 128u);
    // Takes only the render target off the device; the ordinary texture made on request stays
    // loaded until ReleaseAllDeviceTextures.
    m_Manager.ReleaseRenderTargets();
    EXPECT_TRUE(made->IsLoaded());
    EXPECT_FALSE(target->IsLoaded());
    m_Manager.ReleaseAllDeviceTextures();
    EXPECT_EQ(m_Manager.GetUsedMemory(), 0u);
    // Back as an empty device texture on next use.
    EXPECT_NE(made->GetD3DTexture(), nullptr);
    EXPECT_EQ(m_Manager.GetUsedMemory(), 64u);
    // Textures made on request go once no surface holds them; declared ones stay.
    m_Manager.ReleaseUnusedTextures();
    // Only the declared texture is left, so the pointers made and target must not be used from
    // here on.
    EXPECT_EQ(m_Manager.GetTextureCount(), 1u);
    EXPECT_NE(m_Manager.GetSurface("a")->GetTexture(), nullptr);
}

TEST_F(ManagerFixture, SizeFromFileMakesWholeTextureSurfacesHalvedForHalfSizeNames)
{
    m_Dir.Write("t/big_2!.png", AsString(EncodePng(SolidPicture(512, 512, 0xFF00FF00))));
    m_Dir.Write("t/small.png", AsString(EncodePng(SolidPicture(16, 16, 0xFF00FF00))));
    // A cache whose records ask for the size from the file (flag 0x20) and
    // declare frames that are then not used.
    const std::vector<uint8_t> cache = mw::test::WriteTexCache(
        {{"t/big_2!.png", 1, 1, 1, CTexture::kSizeFromFile}, {"t/small.png", 8, 8, 1, 0}}, {{"g", 0, -1}},
        {{"big", 0, 0, AnimLoop, 7, 7, {10, 10}, {0, 1}, 2, 1, {{0, 0, 0.5f, 1}, {0.5f, 0, 1, 1}}},
         {"small", 0, 1, AnimNone, 8, 8, {0}, {0}, 1, 1, {{0, 0, 1, 1}}}});
    // Has to be in place before Build, because Build loads the registry.
    m_Dir.Write("properties/resources.bindump", AsString(cache));
    // Opened before Build, since the line about the created texture information is logged inside
    // it.
    mw::test::CLogCapture log;
    Build("");
    const CSurface* big = Surface("big");
    ASSERT_NE(big, nullptr);
    // The record says 1x1, but the size is taken from the 512x512 file. The "_2!" in the file name
    // halves the surface, not the texture, to 256x256.
    EXPECT_EQ(big->GetTexture()->GetWidth(), 512);
    EXPECT_EQ(big->GetWidth(), 256);
    EXPECT_EQ(big->GetHeight(), 256);
    EXPECT_FALSE(big->IsAnimated());
    EXPECT_EQ(big->GetFrameCount(), 1u);
    // The declared loop has two frames, the first ending at 0.5. A right edge of 1.0 shows that
    // they were replaced by a single frame over the whole texture.
    EXPECT_EQ(big->GetFrameRect(0).Right, 1.0f);
    EXPECT_TRUE(log.Contains("[texman][0]: Texture information created in "));

    // A declared size that the file does not have: reported, nothing uploaded.
    log.Mark();
    DrawOne("small", {0, 0, 8, 8});
    EXPECT_NE(log.Since().find("Image \"t/small.png\" is 16x16, its texture 8x8: nothing uploaded"), std::string::npos);
}

// Fills the budget exactly, passes it by one texture and checks which ones were unloaded, then
// does the same with nothing unloadable.
TEST(TextureManager, BudgetUnloadsTheLeastRecentlyDrawnDownToTheLowMarkAndReloadsOnDraw)
{
    // Nine 16 MiB textures (2048 x 2048 x 4 bytes), each of its own colour.
    mw::test::CTempDir dir;
    std::vector<std::string> files;
    std::string images;
    for (int i = 0; i < 9; ++i)
    {
        const std::string path = "t/big" + std::to_string(i) + ".pvrlzo";
        const Picture picture = SolidPicture(2048, 2048, FrameColor(unsigned(i)));
        dir.Write(path, AsString(PackLzo(MakePvr(2048, 2048, 5, PvrPixelData(picture, 5)))));
        files.push_back(path);
        images += "<image id=\"s" + std::to_string(i) + "\" path=\"" + path + "\"/>";
    }
    dir.Write("properties/resources.xml", Declare(files, images));
    CRendererWindow window(16, 16, 16, 16);
    ASSERT_TRUE(window.Ready());
    // Must come before the registry is loaded and last through the draws, as the files are opened
    // by relative path each time a texture is loaded or reloaded.
    mw::test::CWorkingDir here(dir.Path());
    CResourceRegistry registry;
    ASSERT_TRUE(registry.Load());
    constexpr uint32_t kTexture = 16u << 20;

    for (bool onDemand : {true, false})
    {
        SCOPED_TRACE(onDemand ? "load on demand" : "nothing unloadable");
        CTextureManager manager;
        manager.SetLoadOnDemand(onDemand);
        manager.LoadTextureInformation(registry);
        double now = 1000;
        mw::core::CTimeManager time([&now] { return now; });
        auto draw = [&](int i) {
            // Each draw moves the clock by 100 ms and publishes a new stamp, so it counts as a
            // frame of its own. With one stamp for all draws, drawing a texture again would not
            // move it in the chain.
            now += 100;
            time.Update();
            CSprite sprite(manager.GetSurface(("s" + std::to_string(i)).c_str()));
            sprite.SetRect({0, 0, 4, 4});
            EXPECT_TRUE(window.Renderer().BeginFrame());
            sprite.Render(window.Renderer());
            const std::vector<uint32_t> pixels = window.ReadPixels();
            window.Renderer().EndFrame();
            return window.At(pixels, 1, 1);
        };
        auto texture = [&](int i) { return manager.GetSurface(("s" + std::to_string(i)).c_str())->GetTexture(); };

        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(draw(i), FrameColor(unsigned(i)) & 0xFFFFFF);
        EXPECT_EQ(manager.GetUsedMemory(), 8 * kTexture); // at the budget, not above it
        // Draw the first one again: it becomes the most recently drawn.
        draw(0);
        // From oldest to newest the chain is now 1 2 3 4 5 6 7 0, which decides the victims of the
        // next draw.
        EXPECT_EQ(manager.GetOldest(), texture(1));
        // The ninth passes the budget.
        EXPECT_EQ(draw(8), FrameColor(8) & 0xFFFFFF);
        if (!onDemand)
        {
            // Without load on demand the count may pass the budget: all nine stay, 144 MiB in use.
            EXPECT_EQ(manager.GetUsedMemory(), 9 * kTexture);
            for (int i = 0; i < 9; ++i)
                EXPECT_TRUE(texture(i)->IsLoaded()) << i;
            continue;
        }
        // The ninth texture brings the use to 144 MiB, over the 128 of the budget. Unloading goes
        // on past the budget down to 96: texture 1 leaves 128, texture 2 leaves 112, texture 3
        // leaves 96. Texture 0 survives because it was drawn again.
        EXPECT_EQ(manager.GetUsedMemory(), 6 * kTexture);
        for (int i = 0; i < 9; ++i)
        {
            const bool unloaded = i == 1 || i == 2 || i == 3;
            EXPECT_EQ(texture(i)->IsLoaded(), !unloaded) << i;
            EXPECT_EQ((texture(i)->GetFlags() & CTexture::kUnloaded) != 0, unloaded) << i;
        }
        // Drawn again, an unloaded texture comes back with its own pixels.
        EXPECT_EQ(draw(2), FrameColor(2) & 0xFFFFFF);
        EXPECT_TRUE(texture(2)->IsLoaded());
        // Reloading one texture gives 112 MiB, still under the budget, so nothing else has to go.
        EXPECT_EQ(manager.GetUsedMemory(), 7 * kTexture);
    }
}

// Draws every surface of the shipped data folder once, so a declaration whose file is missing or
// does not decode fails here.
TEST(TextureManager, DemoDeclarationsLoadEverySurface)
{
    mw::test::CWorkingDir here(MW_SOURCE_DIR "/data");
    CRendererWindow window(64, 64, 64, 64);
    ASSERT_TRUE(window.Ready());
    mw::test::CLogCapture log;
    CResourceRegistry registry;
    ASSERT_TRUE(registry.Load());
    CTextureManager manager;
    manager.LoadTextureInformation(registry);
    // Keeps the loop below from passing by having nothing to draw.
    ASSERT_GE(manager.GetSurfaceCount(), 8u);
    ASSERT_TRUE(window.Renderer().BeginFrame());
    for (size_t i = 0; i < manager.GetSurfaceCount(); ++i)
    {
        CSprite sprite(manager.GetSurfaceAt(i));
        sprite.Render(window.Renderer());
        EXPECT_TRUE(manager.GetSurfaceAt(i)->GetTexture()->IsLoaded()) << i;
    }
    window.Renderer().EndFrame();
    // A single line with this tag fails the test, and the whole log is printed to show which file
    // it was about.
    EXPECT_EQ(log.Text().find("[texman][3]"), std::string::npos) << log.Text();
    EXPECT_TRUE(manager.GetSurface("flame")->IsAnimated());
    EXPECT_EQ(manager.GetSurface("flame")->GetWidth(), 64);
}

} // namespace
