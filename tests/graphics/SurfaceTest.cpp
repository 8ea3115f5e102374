// Surfaces and sprites: frame selection over time, information records that
// are copied or shared, pixel addressing in the pixel copy, and what sprites
// draw for their rectangle, scale and flags.

#include "graphics/Surface.h"

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "graphics/Sprite.h"
#include "graphics/TextureManager.h"
#include "tests/graphics/RendererFixture.h"

namespace
{

using namespace mw::graphics;

// An information record with the frame map and delays given.
struct Info
{
    // Both counts come from the vectors' sizes, so a case cannot state a length that disagrees
    // with its data. The copies are not bounded: the map may have at most 32 entries. rects is the
    // number of frame rectangles the record has room for; they are not filled in here.
    explicit Info(uint32_t mode, std::vector<int8_t> map, std::vector<int16_t> delays, unsigned rects = 1)
        : Record(SurfaceInfo::Allocate(rects))
    {
        Record->AnimMode = mode;
        Record->FrameCount = uint8_t(delays.size());
        Record->FrameMapLength = uint8_t(map.size());
        std::copy(map.begin(), map.end(), Record->FrameMap);
        std::copy(delays.begin(), delays.end(), Record->FrameDelays);
    }
    // The record is freed here, so surfaces take it through SetInfo(..., false), which leaves the
    // ownership with this object.
    ~Info() { SurfaceInfo::Free(Record); }
    SurfaceInfo* Record;
};

// A time is placed within the map's total length, and the entry whose span holds it names the
// frame. In "loop" the total is 300, so 450 becomes 150, which lies in the second span and gives
// frame 1, while 300 is back at the start. AnimOnce stays on the last entry from 300 on.
TEST(SurfaceInfo, FrameAtTimeFollowsTheMapAndMode)
{
    struct Case
    {
        const char* name;
        uint32_t mode;
        std::vector<int8_t> map;
        std::vector<int16_t> delays;
        std::vector<std::pair<int32_t, int>> times; // t -> frame
    };
    // The backward case lists its map already reversed: at 60 the second entry is due and names
    // frame 2, so the mode does not turn the order round again. A map of one entry gives its frame
    // even with a delay of 0, whereas several entries with a total of 0 give -1, as do an empty
    // map and a record without frames. In the long case 85000 - 60000 = 25000 falls in the second
    // span of 20000.
    const Case cases[] = {
        {"loop", AnimLoop, {0, 1, 2}, {100, 100, 100}, {{0, 0}, {150, 1}, {299, 2}, {300, 0}, {450, 1}, {-5, 0}}},
        {"once holds the last", AnimOnce, {0, 1, 2}, {100, 100, 100}, {{299, 2}, {300, 2}, {5000, 2}}},
        {"backward loop", AnimBackwardLoop, {3, 2, 1, 0}, {50, 50, 50, 50}, {{0, 3}, {60, 2}, {199, 0}, {200, 3}}},
        {"all delays 0", AnimLoop, {0, 1, 2}, {0, 0, 0}, {{0, -1}, {100, -1}}},
        {"one entry", AnimLoop, {2}, {10, 10, 10}, {{0, 2}, {1000, 2}}},
        {"no map", AnimLoop, {}, {10, 10}, {{0, -1}}},
        {"still", AnimNone, {0}, {0}, {{0, 0}, {999, 0}}},
        {"no frames", AnimLoop, {0}, {}, {{0, -1}}},
        // The stored 16-bit total would wrap; the true total still loops right.
        {"longer than 32767 ms", AnimLoop, {0, 1, 2}, {20000, 20000, 20000}, {{45000, 2}, {61000, 0}, {85000, 1}}},
        // Entries naming no frame stand for frame 0.
        {"entries out of range", AnimLoop, {0, 9, -3}, {10, 20}, {{5, 0}, {15, 0}, {25, 0}}},
    };
    for (const Case& c : cases)
    {
        Info info(c.mode, c.map, c.delays);
        for (auto [t, frame] : c.times)
            EXPECT_EQ(info.Record->GetFrameAtTime(t), frame) << c.name << " at " << t;
    }
    // A damaged map length is never read past the 32 entries.
    Info damaged(AnimLoop, {0, 1}, {10, 10});
    damaged.Record->FrameMapLength = 200;
    std::fill(damaged.Record->FrameMap, damaged.Record->FrameMap + 32, int8_t(1));
    // With 32 entries of frame 1, whose delay is 10, the total is 320, and 325 wraps to 5, inside
    // the first entry.
    EXPECT_EQ(damaged.Record->GetTotalLength(), 320);
    EXPECT_EQ(damaged.Record->GetFrameAtTime(325), 1);
}

TEST(Surface, CopiesOwnTheirRecordsUnlessSharedAndMoveTextureReferences)
{
    CTextureManager manager;
    CTexture& a = manager.AddTexture(64, 32, 0);
    CTexture& b = manager.AddTexture(8, 8, 0);
    {
        CSurface whole(&a);
        EXPECT_EQ(a.GetRefCount(), 1);
        EXPECT_EQ(whole.GetWidth(), 64);
        EXPECT_EQ(whole.GetHeight(), 32);
        EXPECT_EQ(whole.GetFrameCount(), 1u);

        // Copying adds a reference to the texture but duplicates the record.
        CSurface copy(whole);
        EXPECT_EQ(a.GetRefCount(), 2);
        EXPECT_NE(copy.GetInfo(), whole.GetInfo()); // its own copy

        Info shared(AnimNone, {0}, {0});
        shared.Record->Flags = SurfaceInfo::kFlagShared;
        CSurface onShared;
        onShared.SetTexture(&b);
        // false leaves the record with the caller; kFlagShared is what makes the assignment below
        // keep the pointer instead of duplicating.
        onShared.SetInfo(shared.Record, false);
        // The assignment gives up one reference to a, 2 to 1, and takes one to b, which onShared
        // and copy then both hold.
        copy = onShared;
        EXPECT_EQ(a.GetRefCount(), 1);
        EXPECT_EQ(b.GetRefCount(), 2);
        EXPECT_EQ(copy.GetInfo(), shared.Record); // shared, not copied

        // A record borrowed from elsewhere (the declaration image) is copied
        // into surfaces made from it, and never freed by its holder.
        Info borrowed(AnimLoop, {0, 1}, {10, 10}, 2);
        CSurface declared;
        declared.SetInfo(borrowed.Record, false);
        CSurface fromDeclared(declared);
        EXPECT_NE(fromDeclared.GetInfo(), borrowed.Record);
        EXPECT_EQ(fromDeclared.GetInfo()->RectCount, 2);
        EXPECT_TRUE(fromDeclared.IsAnimated());
    }
    // The inner scope has ended and its surfaces have returned their references, so
    // ReleaseUnusedTextures can drop both textures.
    EXPECT_EQ(a.GetRefCount(), 0);
    EXPECT_EQ(b.GetRefCount(), 0);
    manager.ReleaseUnusedTextures();
    EXPECT_EQ(manager.GetTextureCount(), 0u);
}

TEST(Surface, PixelsAreAddressedInsideTheFrameAndTheTexture)
{
    CTextureManager manager;
    CTexture& texture = manager.AddTexture(128, 16, 0);
    CSurface surface(&texture);
    EXPECT_EQ(surface.GetPixel(0, 0, -1), nullptr); // no pixel copy yet
    texture.CreatePixelBuffer();                    // no device here: the copy is made all the same
    ASSERT_NE(texture.GetPixelCopy(), nullptr);
    // As a pointer to 32-bit values, base counts in pixels: column x of row y is base + y * 128 +
    // x.
    const auto* base = reinterpret_cast<const uint32_t*>(texture.GetPixelCopy());

    SurfaceInfo* info = SurfaceInfo::Allocate(2);
    info->Width = 64;
    info->Height = 16;
    info->FrameCount = 1;
    // Rectangles are fractions of the texture: 0.5 * 128 starts frame 0 at column 64, so its pixel
    // (5, 5) is column 69 of row 5.
    info->Rects()[0] = {0.5f, 0.0f, 1.0f, 1.0f};
    info->Rects()[1] = {0.75f, 0.0f, 1.0f, 1.0f};
    // true hands the record over to the surface, so the test does not free it.
    surface.SetInfo(info, true);
    EXPECT_EQ(surface.GetPixel(5, 5, -1), base + 5 * 128 + 69);
    EXPECT_EQ(surface.GetPixel(5, 5, 7), base + 5 * 128 + 69); // unknown frame: the first
    EXPECT_EQ(surface.GetPixel(63, 15, 0), base + 15 * 128 + 127);
    EXPECT_EQ(surface.GetPixel(64, 0, 0), nullptr);
    EXPECT_EQ(surface.GetPixel(-1, 0, 0), nullptr);
    // Frame 1 starts at column 96: the shown width reaches past the texture.
    EXPECT_EQ(surface.GetPixel(31, 0, 1), base + 127);
    // 96 + 32 = 128 is one past the last column, although 32 is still below the width of 64.
    EXPECT_EQ(surface.GetPixel(32, 0, 1), nullptr);
}

TEST(Sprite, RectangleSourceAndClockFollowTheSurface)
{
    CTextureManager manager;
    CTexture& texture = manager.AddTexture(64, 32, 0);
    CSurface still(&texture);
    CSprite sprite(&still);
    EXPECT_EQ(sprite.GetClock(), nullptr);
    // A rectangle without width and height takes the surface's own size.
    sprite.SetRect({0, 0, 0, 0});
    EXPECT_EQ(sprite.GetRect().Width, 64.0f);
    EXPECT_EQ(sprite.GetRect().Height, 32.0f);
    const CSprite::SourceRect* whole = sprite.GetSourceRect();
    EXPECT_EQ(*whole, (CSprite::SourceRect{0, 0, 64, 32}));
    sprite.SetSourceRect(4, 5, 6, 7);
    EXPECT_EQ(*sprite.GetSourceRect(), (CSprite::SourceRect{4, 5, 6, 7}));
    // A size without area removes the source rectangle again.
    sprite.SetSourceRect(0, 0, -1, 0);
    EXPECT_FALSE(sprite.HasSourceRect());

    Info frames(AnimLoop, {0, 1}, {100, 100}, 2);
    CSurface animated;
    animated.SetTexture(&texture);
    animated.SetInfo(frames.Record, false);
    sprite.SetSurface(&animated);
    ASSERT_NE(sprite.GetClock(), nullptr);
    sprite.SetSourceRect(1, 2, 3, 4); // ignored while animated
    EXPECT_FALSE(sprite.HasSourceRect());

    sprite.GetClock()->m_Elapsed = 700;
    // The copy gets a clock of its own that starts at the copied time, so setting the source to
    // 900 later must leave it at 700.
    CSprite copy(sprite);
    ASSERT_NE(copy.GetClock(), nullptr);
    EXPECT_NE(copy.GetClock(), sprite.GetClock());
    EXPECT_EQ(copy.GetClock()->m_Elapsed, 700);
    sprite.GetClock()->m_Elapsed = 900;
    EXPECT_EQ(copy.GetClock()->m_Elapsed, 700);
    // This sprite starts on a still surface and has no clock, so the assignment has to provide
    // one.
    CSprite assigned(&still);
    assigned = copy;
    EXPECT_EQ(assigned.GetClock()->m_Elapsed, 700);

    // Back to a still surface: the clock goes.
    sprite.SetSurface(&still);
    EXPECT_EQ(sprite.GetClock(), nullptr);
    CSprite none(static_cast<CSurface*>(nullptr));
    // Starting at 1 shows that GetSize writes zeros when there is no surface.
    uint16_t w = 1, h = 1;
    none.GetSize(w, h);
    EXPECT_EQ(w + h, 0);
}

TEST(Sprite, DrawsItsRectangleScaledAndSnapped)
{
    mw::test::CRendererWindow window(128, 64, 128, 64);
    ASSERT_TRUE(window.Ready());
    CRenderer& renderer = window.Renderer();
    CTextureManager manager;
    CTexture* texture = manager.CreateTexture(8, 8);
    ASSERT_NE(texture, nullptr);
    const std::vector<uint32_t> white(64, 0xFFFFFFFFu);
    ASSERT_TRUE(texture->UploadPixels(white.data()));
    CSurface surface(texture);
    CSprite sprite(&surface);

    struct Case
    {
        const char* name;
        RectF rect;
        float scale;
        uint32_t flags;
        // Lit pixel columns [x0, x1) and rows [y0, y1), or none.
        int x0, x1, y0, y1;
    };
    // Scaling keeps the top-left corner: 100 * 0.5 = 50 columns from 10. Unsnapped, a pixel is lit
    // when its centre is covered: 10.7 to 110.6 leaves out centre 10.5 and takes in 110.5, hence
    // 11 to 111. Snapping cuts position and size to whole numbers first: 10 + 99 = 109 and 3 + 40
    // = 43.
    const Case cases[] = {
        {"half scale", {10, 10, 100, 50}, 0.5f, 0, 10, 60, 10, 35},
        {"scale 0", {10, 10, 100, 50}, 0.0f, 0, 0, 0, 0, 0},
        {"unsnapped", {10.7f, 3.2f, 99.9f, 40.5f}, 1.0f, 0, 11, 111, 3, 44},
        {"snapped", {10.7f, 3.2f, 99.9f, 40.5f}, 1.0f, CSprite::kSnap, 10, 109, 3, 43},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(renderer.BeginFrame());
        sprite.SetScale(c.scale);
        sprite.SetFlags(c.flags);
        sprite.SetRect(c.rect);
        sprite.Render(renderer);
        const std::vector<uint32_t> pixels = window.ReadPixels();
        renderer.EndFrame();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
            {
                // The ranges are half-open, so 0 to 0 in the "scale 0" case expects no lit pixel.
                const bool lit = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                // ASSERT stops at the first wrong pixel instead of reporting up to 8192 of them.
                ASSERT_EQ(window.At(pixels, unsigned(x), unsigned(y)), lit ? 0xFFFFFFu : 0u) << x << "," << y;
            }
    }
}

} // namespace
