/*
 * Small movies are written in memory, loaded into the player and checked through rendered pixels,
 * timeline state, script variables and log lines. The movies put definitions before the placements
 * that use them, and ShowFrame closes each frame. A loaded player shows nothing until it is
 * played, and playing already runs the first frame's actions, so log captures, host variables and
 * command callbacks are set up before that. The control is driven through its COM interfaces with
 * a stub site and sink, and a replaceable clock stands in for real time.
 */
#include "platform/flash/SwfPlayer.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/flash/FlashControl.h"
#include "platform/flash/MovieLog.h"
#include "platform/flash/SwfPixels.h"
#include "platform/sdl/SdlWindows.h"
#include "tests/support/TempDir.h"
#include "tools/swfgen/SwfWriter.h"

namespace
{

using namespace mw::tools::swf;
using mw::platform::flash::CSwfPlayer;

// Collects the player's log lines while alive.
class CLogCapture
{
public:
    // The sink holds a pointer to this object, so a capture must stay where it was built. The
    // destructor clears the sink before the lines go away.
    CLogCapture()
    {
        mw::platform::flash::SetMovieLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~CLogCapture() { mw::platform::flash::SetMovieLogSink(nullptr); }
    // Matching a part of a line keeps the tests independent of the rest of its wording.
    bool Has(const std::string& part) const
    {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;
};

// Pixels are 32-bit values with alpha in the top byte, then red, green and blue, stored row by row
// without padding.
struct Picture
{
    int width, height;
    std::vector<uint32_t> pixels;
    // Coordinates are not checked, so they must lie inside the picture. In an 80 pixel wide
    // picture (16, 24) is element 24 * 80 + 16 = 1936.
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The buffer starts at zero, so a pixel the player does not touch has alpha 0 and differs from an
// opaque background. The last argument is the row length in bytes, four per pixel.
Picture Render(const CSwfPlayer& player, int width, int height)
{
    Picture p{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), 0)};
    player.Render(reinterpret_cast<uint8_t*>(p.pixels.data()), width, height, width * 4);
    return p;
}

// The bytes are compared one at a time, alpha included, since a difference of the packed values
// would weigh red far more than blue. With tolerance 1, 0xFF639600 passes for 0xFF649600 because
// red differs by one step.
void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, const char* what)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = int((actual >> shift) & 255), e = int((expected >> shift) & 255);
        EXPECT_LE(std::abs(a - e), tolerance) << what << ": got " << std::hex << actual << " wanted " << expected;
    }
}

// The encoded bytes are gone when this returns, so the player must be able to work without them.
// EXPECT is used because ASSERT cannot return from a function with a result, so after a failed
// load the caller still gets a player.
CSwfPlayer Loaded(const CSwfWriter& movie, bool compressed = false)
{
    CSwfPlayer player;
    const std::vector<uint8_t> bytes = movie.Finish(compressed);
    EXPECT_TRUE(player.LoadMemory(bytes.data(), bytes.size()));
    return player;
}

// The final 1 picks the shape's single fill. SWF counts fill styles from 1 and keeps 0 for no
// fill.
CShapeBuilder Box(double x, double y, double w, double h, Fill fill)
{
    CShapeBuilder shape({fill});
    shape.Rectangle(x, y, w, h, 1);
    return shape;
}

// The same movie is encoded both ways and must give identical pixels, so the compressed form is
// checked against the plain one's expectations.
TEST(SwfPlayer, DrawsBackgroundAndSolidShapeAtItsMatrixCompressedOrNot)
{
    CSwfWriter movie(40, 30, 12);
    movie.SetBackground(10, 20, 30);
    movie.DefineShape(1, Box(0, 0, 10, 5, SolidFill({200, 100, 50, 255})), 1);
    Matrix at;
    // Only the horizontal scale changes, so the 10 x 5 box covers stage x 8 to 28 and y 12 to 17.
    at.a = 2; // 20 x 5 pixels at (8, 12)
    at.tx = 8;
    at.ty = 12;
    movie.PlaceObject(1, 1, at);
    movie.ShowFrame();
    for (bool compressed : {false, true})
    {
        CSwfPlayer player = Loaded(movie, compressed);
        EXPECT_EQ(player.GetCurrentFrame(), -1) << "nothing is shown before playing";
        player.Play();
        // The render target is twice the stage: every stage pixel is 2 x 2.
        const Picture p = Render(player, 80, 60);
        // The background's 10, 20, 30 are 0A, 14, 1E in hexadecimal.
        ExpectNear(p.At(1, 1), 0xFF0A141E, 0, "background");
        ExpectNear(p.At(16, 24), 0xFFC86432, 0, "shape's top-left corner");
        // Doubling the stage puts the shape at columns 16 to 55 and rows 24 to 33. This is its
        // last pixel, and the next checks step just outside the right, bottom and left edges.
        ExpectNear(p.At(55, 33), 0xFFC86432, 0, "shape's bottom-right corner");
        ExpectNear(p.At(56, 24), 0xFF0A141E, 0, "right of the shape");
        ExpectNear(p.At(16, 34), 0xFF0A141E, 0, "below the shape");
        ExpectNear(p.At(15, 24), 0xFF0A141E, 0, "left of the shape");
    }
}

TEST(SwfPlayer, CurvedOutlineAndHoleFollowTheFillSides)
{
    CSwfWriter movie(40, 40, 12);
    movie.SetBackground(0, 0, 0);
    // A square with a square hole: the hole's edges have the fill on their
    // other side, and a curved edge bulges the right side outwards.
    CShapeBuilder shape({SolidFill({255, 255, 255, 255})});
    // The fill is on the second side here and on the first side for the inner square. Both
    // outlines run in the same direction, so it is the swapped side that makes the inner one a
    // hole.
    shape.Style(0, 1).MoveTo(5, 5).LineTo(30, 5).CurveTo(40, 20, 30, 35).LineTo(5, 35).LineTo(5, 5);
    shape.Style(1, 0).MoveTo(12, 12).LineTo(22, 12).LineTo(22, 28).LineTo(12, 28).LineTo(12, 12);
    movie.DefineShape(1, shape);
    movie.PlaceObject2(1, 1, nullptr, nullptr, false);
    movie.ShowFrame();
    CSwfPlayer player = Loaded(movie);
    player.Play();
    const Picture p = Render(player, 40, 40);
    EXPECT_EQ(p.At(7, 7), 0xFFFFFFFFu);
    EXPECT_EQ(p.At(17, 20), 0xFF000000u) << "the hole";
    // The curve runs from (30, 5) to (30, 35) with its control point at (40, 20). Its middle lies
    // at x = 30 / 4 + 40 / 2 + 30 / 4 = 35, so 33 is inside and 38 is outside, although the
    // control point itself is further out.
    EXPECT_EQ(p.At(33, 20), 0xFFFFFFFFu) << "inside the bulge";
    EXPECT_EQ(p.At(38, 20), 0xFF000000u) << "beyond the bulge";
    EXPECT_EQ(p.At(2, 20), 0xFF000000u);
}

std::vector<uint32_t> Quadrants(int size)
{
    // Red, green / blue, white quarters.
    std::vector<uint32_t> pixels(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // The second half starts at size / 2, so for 16 pixels the quarters meet between 7 and
            // 8.
            const bool right = x >= size / 2, bottom = y >= size / 2;
            pixels[size_t(y) * size_t(size) + size_t(x)] =
                bottom ? (right ? 0xFFFFFFFFu : 0xFF0000FFu) : (right ? 0xFF00FF00u : 0xFFFF0000u);
        }
    return pixels;
}

TEST(SwfPlayer, BitmapFillsOfEveryKindShowTheirPixels)
{
    // One row per way of storing the same picture. The definer is a plain function pointer, which
    // works because the lambdas capture nothing. It must register the bitmap under id 1, the id
    // the shape's fill refers to.
    struct Case
    {
        const char* name;
        void (*define)(CSwfWriter&);
        // Lossless forms must match exactly. JPEG may move each channel by up to 24 because its
        // compression changes values.
        int tolerance;
    };
    const Case cases[] = {
        {"lossless", [](CSwfWriter& m) { m.DefineBitsLossless(1, 16, 16, Quadrants(16), false); }, 0},
        {"lossless with alpha", [](CSwfWriter& m) { m.DefineBitsLossless(1, 16, 16, Quadrants(16), true); }, 0},
        {"colour-mapped (rows padded)",
         [](CSwfWriter& m) {
             std::vector<uint8_t> indices;
             // Colours become palette positions: red 0, green 1, blue 2 and the remaining white 3.
             // The palette passed below must list them in the same order.
             for (uint32_t p : Quadrants(16))
                 indices.push_back(p == 0xFFFF0000u ? 0 : p == 0xFF00FF00u ? 1 : p == 0xFF0000FFu ? 2 : 3);
             m.DefineBitsLosslessIndexed(1, 16, 16, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}, indices,
                                         false);
         },
         0},
        {"JPEG", [](CSwfWriter& m) { m.DefineBitsJpeg2(1, 16, 16, Quadrants(16)); }, 24},
        {"JPEG with alpha", [](CSwfWriter& m) { m.DefineBitsJpeg3(1, 16, 16, Quadrants(16)); }, 24},
        {"JPEG with shared tables", [](CSwfWriter& m) { m.DefineBitsWithTables(1, 16, 16, Quadrants(16)); }, 24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSwfWriter movie(32, 32, 12);
        movie.SetBackground(0, 0, 0);
        // The bitmap is defined before the shape that uses it as a fill.
        c.define(movie);
        // The bitmap scaled by 2 over the whole stage.
        Matrix scale;
        // Scaling by 2 makes the 16 x 16 bitmap fill the 32 x 32 stage exactly, so no repeat or
        // clamped edge is needed.
        scale.a = scale.d = 2;
        movie.DefineShape(2, Box(0, 0, 32, 32, BitmapFill(1, scale, false)));
        movie.PlaceObject2(1, 2, nullptr, nullptr, false);
        movie.ShowFrame();
        CSwfPlayer player = Loaded(movie);
        player.Play();
        const Picture p = Render(player, 32, 32);
        // The samples lie well inside the quarters: 4 falls on bitmap pixel 2 and 27 on pixel 13,
        // away from the seam at 8, where smoothing or JPEG would mix colours.
        ExpectNear(p.At(4, 4), 0xFFFF0000u, c.tolerance, "top left");
        ExpectNear(p.At(27, 4), 0xFF00FF00u, c.tolerance, "top right");
        ExpectNear(p.At(4, 27), 0xFF0000FFu, c.tolerance, "bottom left");
        ExpectNear(p.At(27, 27), 0xFFFFFFFFu, c.tolerance, "bottom right");
    }
}

TEST(SwfPlayer, ColourTransformsAndTranslucencyBlendOverTheBackground)
{
    CSwfWriter movie(20, 10, 12);
    movie.SetBackground(0, 0, 200);
    movie.DefineShape(1, Box(0, 0, 10, 10, SolidFill({200, 100, 0, 255})));
    movie.DefineShape(2, Box(10, 0, 10, 10, SolidFill({255, 255, 255, 128})));
    // Channels left alone keep factor 1 and offset 0. Index 0 is red, 1 green, 2 blue and 3 alpha.
    ColorTransform redHalfGreenPlus;
    redHalfGreenPlus.mul[0] = 0.5;
    redHalfGreenPlus.add[1] = 50;
    movie.PlaceObject2(1, 1, nullptr, &redHalfGreenPlus, false);
    movie.PlaceObject(2, 2, Matrix{});
    movie.ShowFrame();
    CSwfPlayer player = Loaded(movie);
    player.Play();
    const Picture p = Render(player, 20, 10);
    // Red is 200 * 0.5 = 100 (0x64), green is 100 + 50 = 150 (0x96) and blue stays 0.
    ExpectNear(p.At(5, 5), 0xFF649600u, 1, "transformed colour");
    // Half white over blue.
    ExpectNear(p.At(15, 5), 0xFF8080E4u, 2, "translucent fill");
}

// The fast blend may replace the general one only if both agree to the last bit, so all 256 * 256
// * 256 combinations of alpha, source and destination value are tried for red.
TEST(SwfPixels, IntegerBlendOverAnOpaqueDestinationIsTheGeneralBlendForEveryInput)
{
    using mw::platform::flash::BlendOver;
    using mw::platform::flash::BlendOverOpaque;
    // Red runs through every source and destination value at every alpha;
    // green and blue take other pairings on the way.
    int wrong = 0;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t s = 0; s < 256; ++s)
        {
            const mw::platform::flash::SwfRgba src{uint8_t(s), uint8_t(255 - s), uint8_t(s ^ 0x5A), uint8_t(a)};
            for (uint32_t d = 0; d < 256; ++d)
            {
                // The destination's alpha is fixed at 255, which the fast form relies on.
                // Multiplying by 7 modulo 256 still reaches every green value, because 7 is odd.
                const uint32_t dest = 0xFF000000u | d << 16 | ((d * 7) & 255) << 8 | (255 - d);
                const uint32_t general = BlendOver(dest, src), fast = BlendOverOpaque(dest, src);
                // The counter grows only on a mismatch, since the second operand is not evaluated
                // otherwise. The first three are printed, so a broken blend does not flood the
                // output with millions of lines.
                if (general != fast && ++wrong <= 3)
                    ADD_FAILURE() << "alpha " << a << ", source " << s << ", destination " << d << ": " << std::hex
                                  << fast << " instead of " << general;
            }
        }
    EXPECT_EQ(wrong, 0);
}

// Alpha, red, green and blue all vary from pixel to pixel.
std::vector<uint32_t> TranslucentPixels(int size)
{
    std::vector<uint32_t> pixels;
    // Each channel steps by its own odd factor and wraps at 256, so the channels do not move
    // together. Pixel 0 has alpha 0, red 0, green 255, blue 0; pixel 1 has alpha 41, red 13, green
    // 248, blue 97.
    for (uint32_t i = 0; i < uint32_t(size * size); ++i)
        pixels.push_back((i * 41 % 256) << 24 | (i * 13 % 256) << 16 | (255 - i * 7 % 256) << 8 | (i * 97 % 256));
    return pixels;
}

// The general pixel code serves as the reference: each movie is drawn twice from one player and
// the pictures must be equal bit for bit.
TEST(SwfPlayer, FastPixelFormsDrawThePicturesOfTheGeneralForms)
{
    // The transforms push values out of the 0 to 255 range as well as within it. With the
    // translucent fill below, tinted green is 250 + 50 = 300, and lifted alpha is 77 - 90 = -13,
    // so the limiting at both ends is compared too.
    ColorTransform tinted;
    tinted.mul[0] = 0.5;
    tinted.mul[2] = 1.75;
    tinted.add[1] = 50;
    tinted.add[2] = -30;
    ColorTransform faded;
    faded.mul[3] = 0.6;
    faded.add[0] = -20;
    // Only offsets: every factor is 1.
    ColorTransform lifted;
    lifted.add[0] = 40;
    lifted.add[3] = -90;
    // The matrix turns and skews, so edges and bitmap rows do not line up with the pixel grid.
    Matrix turned;
    turned.a = turned.d = 1.3;
    turned.b = 0.4;
    turned.c = -0.35;
    turned.tx = 6;
    turned.ty = -3;
    struct Case
    {
        const char* name;
        const ColorTransform* transform;
        bool bitmap;
    };
    const Case cases[] = {
        {"solid fills, no transform", nullptr, false},  {"solid fills, tinted", &tinted, false},
        {"solid fills, faded", &faded, false},          {"translucent bitmap, no transform", nullptr, true},
        {"translucent bitmap, tinted", &tinted, true},  {"translucent bitmap, faded", &faded, true},
        {"solid fills, lifted", &lifted, false},        {"translucent bitmap, lifted", &lifted, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSwfWriter movie(40, 30, 12);
        movie.SetBackground(30, 60, 90);
        // The bitmap is defined in the solid cases too, where no fill refers to it.
        movie.DefineBitsLossless(1, 8, 8, TranslucentPixels(8), true);
        Matrix stretch;
        // The uneven factors make bitmap steps fall between target pixels, where the two forms
        // could round differently.
        stretch.a = 2.5;
        stretch.d = 1.7;
        // The bitmap's origin inside the shape: the repeats left of and
        // above it have negative coordinates.
        stretch.tx = 11.3;
        stretch.ty = 7.6;
        // Opaque, translucent and invisible fills, or the bitmap, overlapping.
        movie.DefineShape(2, c.bitmap ? Box(2, 2, 30, 20, BitmapFill(1, stretch, true))
                                      : Box(2, 2, 30, 20, SolidFill({200, 100, 10, 255})));
        movie.DefineShape(3, Box(8, 6, 24, 20, SolidFill({90, 250, 140, 77})));
        movie.DefineShape(4, Box(0, 0, 40, 30, SolidFill({255, 0, 0, 0})));
        // This fill covers the whole stage with alpha 0, so a form that wrote red here in spite of
        // it would change the picture.
        movie.PlaceObject2(1, 2, &turned, c.transform, false);
        movie.PlaceObject2(2, 3, nullptr, c.transform, false);
        movie.PlaceObject2(3, 4, nullptr, c.transform, false);
        // The first shape is placed once more, unturned and above the others, so it blends over
        // pixels that already hold several layers.
        movie.PlaceObject2(4, 2, nullptr, c.transform, false);
        movie.ShowFrame();
        CSwfPlayer player = Loaded(movie);
        player.Play();
        // Nothing advances between the two renderings, so they differ only in the pixel code used.
        const Picture fast = Render(player, 80, 60);
        player.UseGeneralPixels(true);
        const Picture general = Render(player, 80, 60);
        EXPECT_EQ(fast.pixels, general.pixels);
    }
    // The demo movie through its loop, at its two sizes in the demo.
    CSwfPlayer demo;
    ASSERT_TRUE(demo.Load(MW_SOURCE_DIR "/data/movies/demo.swf"));
    demo.Play();
    // Every fifth frame is enough of a sample: with the demo's 24 frames these are 0, 5, 10, 15
    // and 20.
    for (int frame = 0; frame < demo.GetTotalFrames(); frame += 5)
    {
        demo.GotoFrame(frame);
        for (const auto& [width, height] : {std::pair{320, 180}, std::pair{160, 90}})
        {
            // The previous round left the general form switched on, so the fast one has to be
            // chosen again.
            demo.UseGeneralPixels(false);
            const Picture fast = Render(demo, width, height);
            demo.UseGeneralPixels(true);
            EXPECT_EQ(fast.pixels, Render(demo, width, height).pixels) << "demo frame " << frame << " at " << width;
        }
    }
}

// Frame f shows a box at x = 2 f; frames given by count.
CSwfWriter Walker(int frames, double rate)
{
    CSwfWriter movie(64, 8, rate);
    movie.SetBackground(0, 0, 0);
    movie.DefineShape(1, Box(0, 0, 2, 8, SolidFill({255, 255, 255, 255})));
    for (int f = 0; f < frames; ++f)
    {
        Matrix at;
        at.tx = 2 * f;
        // The first frame places the box and the later ones move what is already at that depth, so
        // frames after the first depend on the display list built before them.
        movie.PlaceObject2(1, 1, &at, nullptr, f != 0);
        movie.ShowFrame();
    }
    return movie;
}

// The first white column in the middle row gives the box's left edge, which is twice the number of
// the frame drawn. It is -1 when no box is visible.
int BoxX(const CSwfPlayer& player)
{
    const Picture p = Render(player, 64, 8);
    for (int x = 0; x < 64; ++x)
        if (p.At(x, 4) == 0xFFFFFFFFu)
            return x;
    return -1;
}

// At 10 frames a second each frame lasts 100 ms, so the four frames end at 400 ms. The calls below
// add up to times just before and exactly on the boundaries.
TEST(SwfPlayer, TimelineAdvancesAtTheFrameRateAndEndsAfterTheLastFrame)
{
    CSwfPlayer player = Loaded(Walker(4, 10));
    EXPECT_EQ(player.GetTotalFrames(), 4);
    // Time passed while stopped is dropped and not saved up, otherwise Play would start in the
    // middle of the movie.
    player.Advance(1000);
    EXPECT_EQ(player.GetCurrentFrame(), -1) << "a stopped movie keeps its time";
    player.Play();
    EXPECT_EQ(player.GetCurrentFrame(), 0);
    player.Advance(99);
    EXPECT_EQ(player.GetCurrentFrame(), 0);
    // 99 + 1 reaches exactly 100 ms, so the leftover of a short step must be carried over to the
    // next one.
    player.Advance(1);
    EXPECT_EQ(player.GetCurrentFrame(), 1);
    EXPECT_EQ(BoxX(player), 2) << "the moved object";
    // The total is now 350 ms, which skips frame 2 in a single call and lands halfway through
    // frame 3.
    player.Advance(250);
    EXPECT_EQ(player.GetCurrentFrame(), 3);
    EXPECT_TRUE(player.IsPlaying());
    player.Advance(49);
    EXPECT_TRUE(player.IsPlaying()) << "the last frame is shown for a whole frame time";
    // The total reaches 400 ms and play stops, but the last frame stays the current one.
    player.Advance(1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetCurrentFrame(), 3);
    // Going back rebuilds the display list from the start.
    player.GotoFrame(1);
    EXPECT_EQ(BoxX(player), 2);
    player.GotoFrame(0);
    EXPECT_EQ(BoxX(player), 0);
}

TEST(SwfPlayer, FrameActionsStopPlayAndGoToFramesAndLabels)
{
    // 0: set; 1: stop; 2: label "two", go to frame 4 (0-based) and play;
    // 3: never shown; 4: go to label "two" via the stack... with stop.
    CSwfWriter movie(16, 16, 10);
    // An action belongs to the frame closed by the next ShowFrame, so this one runs when frame 0
    // is shown.
    movie.DoAction(CActionBuilder().Set("seen0", "yes"));
    movie.ShowFrame();
    movie.DoAction(CActionBuilder().Stop());
    movie.ShowFrame();
    movie.FrameLabel("two");
    movie.DoAction(CActionBuilder().GotoFrame(4).Play());
    movie.ShowFrame();
    movie.DoAction(CActionBuilder().Set("seen3", "yes"));
    movie.ShowFrame();
    // The jump target is taken from the stack and is the label "end", on frame 5. The false
    // argument means no play is requested.
    movie.DoAction(CActionBuilder().Set("seen4", "yes").PushString("end").GotoFrame2(false));
    movie.ShowFrame();
    movie.FrameLabel("end");
    // A number taken from the stack counts frames from 1, unlike GotoFrame, so 1 is frame 0. The
    // true argument starts play again.
    movie.DoAction(CActionBuilder().PushInt(1).GotoFrame2(true));
    movie.ShowFrame();
    CSwfPlayer player = Loaded(movie);
    player.Play();
    // Play runs the first frame's actions before it returns, so no time has to pass.
    EXPECT_EQ(player.GetVariable("seen0"), "yes");
    // A full second would carry a 10 frames a second movie past its six frames, so standing on
    // frame 1 shows that the rest of the time was dropped at the stop.
    player.Advance(1000);
    EXPECT_EQ(player.GetCurrentFrame(), 1) << "stopped by the frame's action";
    EXPECT_FALSE(player.IsPlaying());
    // The whole chain of jumps, 2 to 4 to 5 to 0, is run inside this one call.
    player.GotoFrame(2);
    // Frame 2 jumps to 4, which jumps to label "end", which goes to frame
    // number 1 (frame 0) and plays.
    EXPECT_EQ(player.GetVariable("seen4"), "yes");
    // A variable that was never set reads as an empty text, which shows that frame 3's action did
    // not run.
    EXPECT_EQ(player.GetVariable("seen3"), "");
    EXPECT_EQ(player.GetCurrentFrame(), 0);
    EXPECT_TRUE(player.IsPlaying());
}

// Frames 0 and 1 send play to each other without any time passing, so without a limit Play would
// never return. Reaching the check is half of the test and the logged line is the other half.
TEST(SwfPlayer, ActionsThatKeepJumpingAreCutNotLooped)
{
    CSwfWriter movie(16, 16, 10);
    movie.DoAction(CActionBuilder().GotoFrame(1));
    movie.ShowFrame();
    movie.DoAction(CActionBuilder().GotoFrame(0));
    movie.ShowFrame();
    CLogCapture log;
    CSwfPlayer player = Loaded(movie);
    player.Play();
    EXPECT_TRUE(log.Has("chain is cut"));
}

TEST(SwfPlayer, VariablesFromActionsAndHostAgree)
{
    CSwfWriter movie(16, 16, 10);
    // Setting a variable takes the value from the top of the stack and the name from below it, so
    // names are pushed first. PushConstant pushes an entry of the pool by position: 0 is "count"
    // and 1 is "_root.label". For "copy", the read replaces the name "fromHost" with its value
    // before the assignment.
    movie.DoAction(CActionBuilder()
                       .ConstantPool({"count", "_root.label"})
                       .PushConstant(0)
                       .PushInt(42)
                       .SetVariable()
                       .PushConstant(1)
                       .PushDouble(2.5)
                       .SetVariable()
                       .PushString("copy")
                       .PushString("fromHost")
                       .GetVariable()
                       .SetVariable()
                       .PushString("flag")
                       .PushBool(true)
                       .SetVariable());
    movie.ShowFrame();
    CSwfPlayer player = Loaded(movie);
    // The host's value must be there before Play, because the first frame's action reads it.
    player.SetVariable("fromHost", "hello");
    player.Play();
    EXPECT_EQ(player.GetVariable("count"), "42");
    EXPECT_EQ(player.GetVariable("label"), "2.5") << "_root. names the main timeline";
    // The older slash notation for the main timeline has to reach the same variable.
    EXPECT_EQ(player.GetVariable("/:label"), "2.5");
    EXPECT_EQ(player.GetVariable("copy"), "hello");
    EXPECT_EQ(player.GetVariable("flag"), "true");
    EXPECT_EQ(player.GetVariable("unset"), "");
}

TEST(SwfPlayer, HostCommandsArriveAndOtherUrlsAreNeverOpened)
{
    CSwfWriter movie(16, 16, 10);
    // Commands come in two forms: one with fixed texts and one whose address and argument are
    // taken from the stack, told apart from ordinary addresses by the FSCommand: prefix. The
    // ordinary address between them must leave a log line and no command.
    movie.DoAction(CActionBuilder()
                       .Command("quit", "now")
                       .GetUrl("http://example.invalid/x", "_blank")
                       .PushString("FSCommand:show")
                       .PushString("menu")
                       .GetUrl2());
    movie.ShowFrame();
    CLogCapture log;
    CSwfPlayer player = Loaded(movie);
    std::vector<std::pair<std::string, std::string>> commands;
    // The callback is set before Play because the commands are sent while Play shows the first
    // frame.
    player.onCommand = [&](const std::string& c, const std::string& a) { commands.emplace_back(c, a); };
    player.Play();
    // The exact count also shows that the web address was not handed over as a command. It stops
    // the test here because the entries are indexed below.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], std::make_pair(std::string("quit"), std::string("now")));
    EXPECT_EQ(commands[1], std::make_pair(std::string("show"), std::string("menu")));
    EXPECT_TRUE(log.Has("http://example.invalid/x"));
}

TEST(SwfPlayer, RemoveAndReplaceChangeTheDisplayList)
{
    CSwfWriter movie(20, 10, 10);
    movie.SetBackground(0, 0, 0);
    movie.DefineShape(1, Box(0, 0, 10, 10, SolidFill({255, 0, 0, 255})));
    movie.DefineShape(2, Box(10, 0, 10, 10, SolidFill({0, 255, 0, 255})));
    movie.PlaceObject2(1, 1, nullptr, nullptr, false);
    movie.PlaceObject2(2, 2, nullptr, nullptr, false);
    movie.ShowFrame();
    movie.RemoveObject(1, 1);
    // The move flag together with a character swaps what the depth shows and keeps the depth
    // occupied.
    movie.PlaceObject2(2, 1, nullptr, nullptr, true); // depth 2 now shows shape 1
    movie.ShowFrame();
    CSwfPlayer player = Loaded(movie);
    player.Play();
    Picture p = Render(player, 20, 10);
    EXPECT_EQ(p.At(5, 5), 0xFFFF0000u);
    EXPECT_EQ(p.At(15, 5), 0xFF00FF00u);
    player.GotoFrame(1);
    p = Render(player, 20, 10);
    // Depth 1 was emptied, so the red at the left can come only from depth 2. Shape 2 is gone from
    // the list, so the right half falls back to the black background.
    EXPECT_EQ(p.At(5, 5), 0xFFFF0000u) << "depth 2 shows shape 1 at its place";
    EXPECT_EQ(p.At(15, 5), 0xFF000000u);
}

TEST(SwfPlayer, TruncatedOrCorruptFilesAreRefusedWithALine)
{
    CSwfWriter movie(16, 16, 10);
    movie.DefineBitsLossless(1, 4, 4, std::vector<uint32_t>(16, 0xFF102030u), false);
    movie.DefineShape(2, Box(0, 0, 4, 4, SolidFill({1, 2, 3, 255})));
    movie.ShowFrame();
    const std::vector<uint8_t> good = movie.Finish(false);
    const std::vector<uint8_t> goodCompressed = movie.Finish(true);

    // Both helpers take their bytes by value and change the copy, so one good movie serves several
    // rows.
    auto cut = [](std::vector<uint8_t> b, size_t n) {
        b.resize(n);
        return b;
    };
    auto patch = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    // Each of these movies carries a single malformed tag, so a refusal can be traced to that tag.
    CSwfWriter hugeBitmap(16, 16, 10);
    hugeBitmap.Tag(20, {1, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x9C, 0x03, 0x00});
    CSwfWriter badZlib(16, 16, 10);
    badZlib.Tag(20, {1, 0, 5, 2, 0, 2, 0, 0x78, 0x9C, 0xFF, 0xFF, 0xFF});
    CSwfWriter badJpeg(16, 16, 10);
    badJpeg.Tag(21, {1, 0, 0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x03, 0x01, 0x02, 0x03, 0x04});
    CSwfWriter badFill(16, 16, 10);
    badFill.Tag(2, {1, 0, 0x00, 1, 0x77, 0, 0});
    CSwfWriter longTag(16, 16, 10);
    longTag.Tag(12, {0x96, 0xFF, 0x7F, 0});
    longTag.ShowFrame();
    // The first tag follows the stage rectangle, frame rate and count; its
    // long form's 32-bit length is made to pass the end of the file.
    CSwfWriter overlong(16, 16, 10);
    // The last argument asks for the long form of the tag header even for a short body, so that a
    // 32-bit length is there to be altered.
    overlong.Tag(12, {0}, true);
    std::vector<uint8_t> overlongBytes = overlong.Finish(false);
    // The rectangle starts at byte 8 with a 5-bit field width followed by four fields of that
    // width, rounded up to whole bytes. Frame rate and frame count add 4 bytes. With a width of 10
    // bits the rectangle takes (5 + 40 + 7) / 8 = 6 bytes, and the tag starts at 8 + 6 + 4 = 18.
    const size_t firstTag = 8 + (5 + (overlongBytes[8] >> 3) * 4 + 7) / 8 + 4;
    // The length follows the two-byte tag header, low byte first, so this raises it from 1 to 64.
    overlongBytes[firstTag + 2] = 0x40;

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        // A part of the log line that names the reason, so a file refused for some other reason
        // does not pass.
        const char* line;
    };
    const Case cases[] = {
        {"empty", {}, "truncated"},
        {"unknown signature", patch(good, 0, 'X'), "signature"},
        {"LZMA signature", patch(good, 0, 'Z'), "signature"},
        {"cut file", cut(good, good.size() - 5), "truncated"},
        {"cut compressed file", cut(goodCompressed, goodCompressed.size() - 6), "truncated or corrupt"},
        {"absurd declared length", patch(good, 7, 0x7F), "declares"},
        {"tag longer than the file", overlongBytes, "truncated inside tag 12"},
        {"huge bitmap", hugeBitmap.Finish(false), "refused"},
        {"corrupt bitmap data", badZlib.Finish(false), "truncated or corrupt"},
        {"corrupt JPEG", badJpeg.Finish(false), "cannot be decoded"},
        {"unknown fill style", badFill.Finish(false), "fill style"},
    };
    // Log and player are new for each row, so neither a line nor a movie from an earlier row can
    // satisfy the checks. A refused player must also stay stopped when told to play.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CLogCapture log;
        CSwfPlayer player;
        EXPECT_FALSE(player.LoadMemory(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(player.IsLoaded());
        EXPECT_TRUE(log.Has(c.line)) << (log.lines.empty() ? "(no line)" : log.lines.front());
        player.Play();
        EXPECT_FALSE(player.IsPlaying());
    }
    // An action block whose action is longer than the block is cut, not read past.
    CLogCapture log;
    // Unlike the rows above, this movie loads. Its action block is examined only when the frame
    // runs, so the line appears on Play.
    CSwfPlayer player = Loaded(longTag);
    player.Play();
    EXPECT_TRUE(log.Has("truncated"));
}

// The control as its host sees it: created by class id, activated on a
// windowless site, connected to a sink, drawing into a memory context.
class CTestSite final : public IOleInPlaceSiteWindowless, public IOleClientSite
{
public:
    // The result is cleared first so that a refused interface leaves null behind. Both bases
    // derive from IUnknown, so the cast has to name one, and IUnknown goes through the same base
    // each time because COM compares that pointer to tell objects apart.
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (IsEqualGUID(iid, IID_IOleInPlaceSiteWindowless) || IsEqualGUID(iid, IID_IUnknown))
            *object = static_cast<IOleInPlaceSiteWindowless*>(this);
        else if (IsEqualGUID(iid, IID_IOleClientSite))
            *object = static_cast<IOleClientSite*>(this);
        else
            return E_NOINTERFACE;
        ++refs;
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    // Only the count changes and nothing is deleted, since the site lives on the test's stack. The
    // count lets the test see whether the control let go.
    ULONG Release() override { return --refs; }
    // The site has no window to offer, which fits a control that is activated windowless.
    HRESULT GetWindow(HWND*) override { return E_FAIL; }
    HRESULT ContextSensitiveHelp(BOOL) override { return S_OK; }
    HRESULT CanInPlaceActivate() override { return S_OK; }
    HRESULT OnInPlaceActivate() override
    {
        ++activations;
        return S_OK;
    }
    HRESULT OnUIActivate() override { return S_OK; }
    HRESULT GetWindowContext(IOleInPlaceFrame**, IOleInPlaceUIWindow**, LPRECT, LPRECT, LPOLEINPLACEFRAMEINFO) override
    {
        return S_OK;
    }
    HRESULT Scroll(SIZE) override { return S_OK; }
    HRESULT OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT OnInPlaceDeactivate() override { return S_OK; }
    HRESULT DiscardUndoState() override { return S_OK; }
    HRESULT DeactivateAndUndo() override { return S_OK; }
    HRESULT OnPosRectChange(LPCRECT) override { return S_OK; }
    HRESULT OnInPlaceActivateEx(BOOL*, DWORD) override { return S_OK; }
    HRESULT OnInPlaceDeactivateEx(BOOL) override { return S_OK; }
    HRESULT RequestUIActivate() override { return S_FALSE; }
    // Agreeing here is what permits the control to run without a window of its own.
    HRESULT CanWindowlessActivate() override { return S_OK; }
    HRESULT GetCapture() override { return S_FALSE; }
    HRESULT SetCapture(BOOL) override { return S_FALSE; }
    HRESULT GetFocus() override { return S_OK; }
    HRESULT SetFocus(BOOL) override { return S_OK; }
    // The site lends no device context, so the control's picture has to go through the one passed
    // to Draw.
    HRESULT GetDC(LPCRECT, DWORD, HDC*) override { return E_INVALIDARG; }
    HRESULT ReleaseDC(HDC) override { return E_INVALIDARG; }
    HRESULT InvalidateRect(LPCRECT, BOOL) override { return S_OK; }
    HRESULT InvalidateRgn(HRGN, BOOL) override { return S_OK; }
    HRESULT ScrollRect(INT, INT, LPCRECT, LPCRECT) override { return S_OK; }
    HRESULT AdjustRect(LPRECT) override { return S_OK; }
    HRESULT OnDefWindowMessage(UINT, WPARAM, LPARAM, LRESULT*) override { return S_FALSE; }
    HRESULT SaveObject() override { return S_OK; }
    HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT GetContainer(IOleContainer**) override { return E_NOINTERFACE; }
    HRESULT ShowObject() override { return E_NOTIMPL; }
    HRESULT OnShowWindow(BOOL) override { return E_NOTIMPL; }
    HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

    // The count starts at 1 for the test's own hold and must be back at 1 once the control is
    // closed.
    ULONG refs = 1;
    int activations = 0;
};

class CTestSink final : public IDispatch
{
public:
    // The event interface is a dispatch interface without methods of its own, so asking for it,
    // for IDispatch or for IUnknown gives the same pointer.
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (!IsEqualGUID(iid, DIID__IShockwaveFlashEvents) && !IsEqualGUID(iid, IID_IDispatch) &&
            !IsEqualGUID(iid, IID_IUnknown))
            return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        ++refs;
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        ids.push_back(id);
        // Automation passes arguments in reverse, so element 1 is the command and element 0 its
        // argument. Command "done" with argument "1" is recorded as "done|1". The count is checked
        // first because both elements are read.
        if (id == DISPID_FSCOMMAND && params->cArgs == 2)
            commands.push_back(std::u16string(params->rgvarg[1].bstrVal) + u"|" + params->rgvarg[0].bstrVal);
        return S_OK;
    }
    ULONG refs = 1;
    std::vector<DISPID> ids;
    std::vector<std::u16string> commands;
};

// The control's time in milliseconds, moved by hand so that frame changes do not depend on how
// fast the test runs.
uint32_t g_Now = 0;
uint32_t TestClock()
{
    return g_Now;
}

TEST(FlashControl, HostCreatesActivatesConnectsDrawsAndHearsCommands)
{
    // The clock is replaced before the control exists, so no real time gets into its timeline.
    mw::platform::flash::SetMovieClock(TestClock);
    mw::test::CTempDir dir;
    CSwfWriter movie(8, 8, 10);
    movie.SetBackground(255, 0, 0);
    // The first frame shows just the background. The command sits in the second, so it is sent
    // only after time has moved on.
    movie.ShowFrame();
    movie.DoAction(CActionBuilder().Command("done", "1"));
    movie.ShowFrame();
    const std::vector<uint8_t> bytes = movie.Finish(true);
    const std::string path = dir.Write("m.swf", std::string(bytes.begin(), bytes.end())).string();

    IOleObject* object = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_ShockwaveFlash, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    const IID unknownClass = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // The pointer starts out non-null, so finding null afterwards proves that the failed call
    // cleared it. The same is done for the refused interface below.
    void* none = &none;
    EXPECT_EQ(CoCreateInstance(unknownClass, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, &none),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(none, nullptr);
    void* noInterface = &noInterface;
    EXPECT_EQ(object->QueryInterface(unknownClass, &noInterface), E_NOINTERFACE);
    EXPECT_EQ(noInterface, nullptr);

    CTestSite site;
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(site.activations, 1);
    IShockwaveFlash* flash = nullptr;
    IViewObject* view = nullptr;
    IOleInPlaceObjectWindowless* inPlace = nullptr;
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IShockwaveFlash, reinterpret_cast<void**>(&flash)), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IOleInPlaceObjectWindowless, reinterpret_cast<void**>(&inPlace)), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(DIID__IShockwaveFlashEvents, &point), S_OK);
    CTestSink sink;
    DWORD cookie = 0;
    // The sink is connected before a movie is set, so that the loading events reach it.
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);

    std::u16string widePath(path.begin(), path.end());
    BSTR moviePath = SysAllocString(widePath.c_str());
    EXPECT_EQ(flash->put_Movie(moviePath), S_OK);
    SysFreeString(moviePath);
    // A missing file between two good loads shows that a failure is reported and that the control
    // can load again afterwards.
    BSTR missing = SysAllocString(u"/no/such/movie.swf");
    EXPECT_EQ(flash->put_Movie(missing), E_FAIL);
    SysFreeString(missing);
    moviePath = SysAllocString(widePath.c_str());
    ASSERT_EQ(flash->put_Movie(moviePath), S_OK);
    SysFreeString(moviePath);
    // Three loads were asked for but only two pairs of events came, so the failed one sent none.
    EXPECT_EQ(sink.ids, (std::vector<DISPID>{DISPID_ONPROGRESS, DISPID_READYSTATECHANGE, DISPID_ONPROGRESS,
                                             DISPID_READYSTATECHANGE}));

    // The right and bottom edges are exclusive, so the movie covers pixels 2 to 5 in both
    // directions of the 8 x 8 target.
    const RECT rect{2, 2, 6, 6};
    ASSERT_EQ(inPlace->SetObjectRects(&rect, &rect), S_OK);
    ASSERT_EQ(flash->Play(), S_OK);
    std::vector<uint32_t> pixels(64, 0);
    // The device context is filled in by hand to point at the vector. Its pitch is in bytes: 8
    // pixels of 4 bytes are 32.
    HDC__ dc;
    dc.bits = pixels.data();
    dc.width = dc.height = 8;
    dc.pitch = 32;
    ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, &dc, nullptr, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(pixels[0], 0u) << "outside the position rectangle";
    // The index is row * 8 + column. (2, 2) and (5, 5) are the first and last pixels inside the
    // rectangle, and (6, 6) is just outside.
    EXPECT_EQ(pixels[2 * 8 + 2], 0xFFFF0000u);
    EXPECT_EQ(pixels[5 * 8 + 5], 0xFFFF0000u);
    EXPECT_EQ(pixels[6 * 8 + 6], 0u);
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0),
              E_INVALIDARG);

    // Time moves the movie on: frame 1 sends its command, and after its
    // frame time the movie has ended.
    g_Now += 100;
    // -2 is a value the control would not give, as -1 already means that no frame is shown. Asking
    // for the frame is enough to bring the movie up to the clock.
    LONG frame = -2;
    flash->get_FrameNum(&frame);
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(sink.commands, std::vector<std::u16string>{u"done|1"});
    VARIANT_BOOL playing = VARIANT_FALSE;
    flash->IsPlaying(&playing);
    EXPECT_EQ(playing, VARIANT_TRUE);
    // Both frames have now had their 100 ms, so asking whether the movie plays also notices that
    // it ended.
    g_Now += 100;
    flash->IsPlaying(&playing);
    EXPECT_EQ(playing, VARIANT_FALSE);

    BSTR name = SysAllocString(u"v");
    // The accented letters check that text outside ASCII comes back unchanged.
    BSTR value = SysAllocString(u"\u00e9t\u00e9");
    EXPECT_EQ(flash->SetVariable(name, value), S_OK);
    BSTR read = nullptr;
    EXPECT_EQ(flash->GetVariable(name, &read), S_OK);
    EXPECT_EQ(std::u16string(read), u"\u00e9t\u00e9");
    // The text returned by GetVariable is a new string that the caller has to free.
    SysFreeString(read);
    SysFreeString(value);
    SysFreeString(name);

    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    // The cookie is used up by the first call, so repeating it must be refused and must not
    // release the sink twice.
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(sink.refs, 1u);
    // Each interface obtained above holds its own reference, and all of them have to go before the
    // live count can reach zero.
    point->Release();
    container->Release();
    inPlace->Release();
    view->Release();
    flash->Release();
    // Closing comes before the last release because it is what makes the control drop its site,
    // and the site's count is checked in between.
    object->Close(OLECLOSE_NOSAVE);
    EXPECT_EQ(site.refs, 1u) << "closing lets go of the site";
    object->Release();
    EXPECT_EQ(mw::platform::flash::GetLiveControlCount(), 0);
    // The real clock is put back so that later users do not stand still at the test's time.
    mw::platform::flash::SetMovieClock(nullptr);
}

} // namespace

namespace
{

TEST(SwfPlayer, TheDemoMovieLoadsDrawsAndLoops)
{
    CSwfPlayer player;
    ASSERT_TRUE(player.Load(MW_SOURCE_DIR "/data/movies/demo.swf"));
    EXPECT_EQ(player.GetTotalFrames(), 24);
    EXPECT_EQ(player.GetMovie().frameRate, 12.0);
    player.Play();
    // The title is set by the movie's own actions, which Play has already run for the first frame.
    EXPECT_EQ(player.GetVariable("title"), "demo");
    const Picture first = Render(player, 320, 180);
    ExpectNear(first.At(5, 5), 0xFF182040u, 0, "background");
    ExpectNear(first.At(30, 100), 0xFFDC3C32u, 0, "the box at its start");
    // At 12 frames a second the 24 frames take 2000 ms, so 3000 ms is past the end and a movie
    // that did not loop would have stopped.
    player.Advance(3000);
    EXPECT_TRUE(player.IsPlaying()) << "the last frame goes back to the first";
}

} // namespace
