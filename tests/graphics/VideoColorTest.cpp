#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <vpx/vpx_image.h>

#include "graphics/VideoColor.h"

using namespace mw::graphics;

namespace
{

// A converted pixel (bytes B, G, R, A) as 0xRRGGBB.
uint32_t PixelRgb(const uint8_t* px)
{
    return uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0];
}

int Channel(uint32_t rgb, int shift)
{
    return int((rgb >> shift) & 0xFF);
}

// The BT.601 video-range rule in floating point.
int Reference(double value)
{
    return value < 0 ? 0 : value > 255 ? 255 : int(value);
}

uint32_t ReferenceRgb(int y, int cb, int cr)
{
    const double yy = 1.164 * (y - 16);
    const int r = Reference(yy + 1.596 * (cr - 128));
    const int g = Reference(yy - 0.391 * (cb - 128) - 0.813 * (cr - 128));
    const int b = Reference(yy + 2.018 * (cb - 128));
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// A picture with its own planes: luma (x, y) and chroma (x, y) follow the
// given rules; strides wider than the planes.
struct Planes
{
    unsigned Width, Height;
    std::vector<uint8_t> Y, Cb, Cr;
    int YStride, CStride;

    template <typename L, typename C>
    Planes(unsigned width, unsigned height, L luma, C chroma, int lumaPadding = 7, int chromaPadding = 3)
        : Width(width), Height(height), YStride(int(width) + lumaPadding),
          CStride(int((width + 1) / 2) + chromaPadding)
    {
        Y.assign(size_t(YStride) * height, 0);
        Cb.assign(size_t(CStride) * ((height + 1) / 2), 0);
        Cr.assign(Cb.size(), 0);
        for (unsigned r = 0; r < height; ++r)
            for (unsigned c = 0; c < width; ++c)
                Y[r * YStride + c] = luma(c, r);
        for (unsigned r = 0; r < (height + 1) / 2; ++r)
            for (unsigned c = 0; c < (width + 1) / 2; ++c)
            {
                Cb[r * CStride + c] = chroma(c, r, 0);
                Cr[r * CStride + c] = chroma(c, r, 1);
            }
    }

    // What the single-sample rule gives for the pixel at (x, y) of the planes.
    uint32_t SampleAt(unsigned x, unsigned y) const
    {
        return ConvertVideoSample(Y[y * YStride + x], Cb[(y / 2) * CStride + x / 2], Cr[(y / 2) * CStride + x / 2]);
    }

    VideoPicture Region(unsigned x, unsigned y, unsigned width, unsigned height) const
    {
        VideoPicture p;
        p.Luma = Y.data();
        p.Cb = Cb.data();
        p.Cr = Cr.data();
        p.LumaStride = YStride;
        p.CbStride = p.CrStride = CStride;
        p.X = x;
        p.Y = y;
        p.Width = width;
        p.Height = height;
        return p;
    }
};

} // namespace

TEST(VideoColor, FixedPointsOfTheRule)
{
    struct Case
    {
        uint8_t Y, Cb, Cr;
        uint32_t Rgb;
    };
    const Case cases[] = {
        {16, 128, 128, 0x000000}, {235, 128, 128, 0xFEFEFE}, {236, 128, 128, 0xFFFFFF},
        {0, 128, 128, 0x000000},  {255, 128, 128, 0xFFFFFF}, {16, 255, 128, 0x0000FF},
        {16, 128, 255, 0xCA0000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertVideoSample(c.Y, c.Cb, c.Cr), c.Rgb) << int(c.Y) << "/" << int(c.Cb) << "/" << int(c.Cr);
}

TEST(VideoColor, SamplesFollowTheFloatingPointRuleWithinOne)
{
    for (int y = 0; y < 256; y += 3)
        for (int cb = 0; cb < 256; cb += 5)
            for (int cr = 0; cr < 256; cr += 7)
            {
                const uint32_t got = ConvertVideoSample(uint8_t(y), uint8_t(cb), uint8_t(cr));
                const uint32_t want = ReferenceRgb(y, cb, cr);
                for (int shift : {0, 8, 16})
                    ASSERT_LE(std::abs(Channel(got, shift) - Channel(want, shift)), 1)
                        << "Y " << y << " Cb " << cb << " Cr " << cr << " channel " << shift;
            }
}

TEST(VideoColor, AlphaFromLuma)
{
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 0},     {16, 0},    {17, 1},    {125, 126},
                                                 {234, 253}, {235, 255}, {255, 255}};
    for (const auto& [luma, alpha] : cases)
        EXPECT_EQ(VideoLumaToAlpha(luma), alpha) << int(luma);
}

// Every pixel takes the luma at its own place and the chroma pair of its
// 2x2 block in the whole planes, also for a region starting on odd
// coordinates and of odd width; nothing is written outside the buffer.
TEST(VideoColor, PictureRegionsTakeTheirOwnSamples)
{
    const Planes planes(11, 9, [](unsigned x, unsigned y) { return uint8_t(20 + x * 17 + y * 5); },
                        [](unsigned x, unsigned y, int which) { return uint8_t(which ? 40 + x * 30 + y : 200 - y * 20 - x); });
    struct Case
    {
        unsigned X, Y, Width, Height;
    };
    for (const Case& region : {Case{0, 0, 11, 9}, Case{1, 1, 5, 3}, Case{2, 3, 8, 6}, Case{3, 0, 1, 1}})
    {
        const size_t bytes = size_t(region.Width) * region.Height * 4;
        std::vector<uint8_t> out(bytes + 16, 0x77);
        ConvertVideoPicture(planes.Region(region.X, region.Y, region.Width, region.Height), nullptr, out.data());
        for (unsigned r = 0; r < region.Height; ++r)
            for (unsigned c = 0; c < region.Width; ++c)
            {
                const unsigned x = region.X + c, y = region.Y + r;
                const uint32_t want = planes.SampleAt(x, y);
                const uint8_t* px = &out[(size_t(r) * region.Width + c) * 4];
                ASSERT_EQ(PixelRgb(px), want)
                    << "region at " << region.X << "," << region.Y << " pixel " << c << "," << r;
                ASSERT_EQ(px[3], 255) << "opaque pixels stay opaque";
            }
        for (size_t i = bytes; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0x77) << "written past the picture";
    }
}

// Wide rows go eight pixels at a time: every luma value against every
// chroma value there must give what the single-sample rule gives.
TEST(VideoColor, WideRowsMatchTheSampleRuleForEveryValue)
{
    const Planes planes(263, 64, [](unsigned x, unsigned y) { return uint8_t(x + 37 * y); },
                        [](unsigned x, unsigned y, int which) { return uint8_t(which ? x * 3 + y * 11 : x * 5 + y * 7 + 1); });
    const Planes alpha(263, 64, [](unsigned x, unsigned y) { return uint8_t(x * 3 + y); },
                       [](unsigned, unsigned, int) { return uint8_t(0); });
    for (unsigned origin : {0u, 1u})
    {
        const unsigned width = 262 - origin, height = 63;
        std::vector<uint8_t> out(size_t(width) * height * 4);
        const VideoPicture alphaRegion = alpha.Region(origin, 1, width, height);
        ConvertVideoPicture(planes.Region(origin, 1, width, height), &alphaRegion, out.data());
        for (unsigned r = 0; r < height; ++r)
            for (unsigned c = 0; c < width; ++c)
            {
                const unsigned x = origin + c, y = 1 + r;
                const uint32_t want = planes.SampleAt(x, y);
                const uint8_t* px = &out[(size_t(r) * width + c) * 4];
                ASSERT_EQ(PixelRgb(px), want) << c << "," << r;
                ASSERT_EQ(px[3], VideoLumaToAlpha(alpha.Y[y * alpha.YStride + x])) << c << "," << r;
            }
    }
}

TEST(VideoColor, TranslucentTakesAlphaFromTheAlphaPictureLuma)
{
    const Planes colour(6, 4, [](unsigned, unsigned) { return uint8_t(235); },
                        [](unsigned, unsigned, int) { return uint8_t(128); });
    const uint8_t lumas[] = {0, 16, 17, 125, 235, 255};
    const Planes alpha(7, 5, [&](unsigned x, unsigned) { return lumas[x % 6]; },
                       [](unsigned, unsigned, int) { return uint8_t(0); });
    std::vector<uint8_t> out(6 * 4 * 4, 0x11);
    const VideoPicture alphaRegion = alpha.Region(0, 1, 6, 4);
    ConvertTheoraTranslucent(colour.Region(0, 0, 6, 4), alphaRegion, out.data());
    for (unsigned i = 0; i < 24; ++i)
    {
        EXPECT_EQ(out[i * 4], 0xFE);
        EXPECT_EQ(out[i * 4 + 3], VideoLumaToAlpha(lumas[i % 6])) << i;
    }

    // An alpha picture smaller than the colour one converts nothing.
    std::vector<uint8_t> untouched(6 * 4 * 4, 0x11);
    ConvertTheoraTranslucent(colour.Region(0, 0, 6, 4), alpha.Region(0, 0, 5, 4), untouched.data());
    EXPECT_EQ(untouched, std::vector<uint8_t>(6 * 4 * 4, 0x11));
}

TEST(VideoColor, WebMImagesConvertAtTheirDisplaySize)
{
    // A decoder image of 8x4 (display 6x3) over one buffer, chroma 16/240.
    std::vector<uint8_t> buffer(8 * 4 + 2 * 4 * 2, 0);
    vpx_image_t image;
    ASSERT_NE(vpx_img_wrap(&image, VPX_IMG_FMT_I420, 8, 4, 1, buffer.data()), nullptr);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            image.planes[0][r * image.stride[0] + c] = uint8_t(c < 6 ? 100 : 250);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
        {
            image.planes[1][r * image.stride[1] + c] = 16;
            image.planes[2][r * image.stride[2] + c] = 240;
        }
    image.d_w = 6;
    image.d_h = 3;
    std::vector<uint8_t> out(6 * 3 * 4 + 4, 0xFF);
    ConvertWebMOpaque(&image, out.data());
    const uint32_t want = ConvertVideoSample(100, 16, 240);
    for (unsigned i = 0; i < 18; ++i)
        EXPECT_EQ(PixelRgb(&out[i * 4]), want) << i;
    EXPECT_EQ(out[72], 0xFF);

    // The alpha image's luma becomes A.
    ConvertWebMTranslucent(&image, &image, out.data());
    EXPECT_EQ(out[3], VideoLumaToAlpha(100));

    // No image, no change.
    std::vector<uint8_t> before = out;
    ConvertWebMOpaque(nullptr, out.data());
    ConvertWebMTranslucent(&image, nullptr, out.data());
    EXPECT_EQ(out, before);
}

// Large pictures go in stripes over several threads: every pixel must still
// be what the single-sample rule gives, stripes starting on odd rows of the
// planes included, and no stripe may write past the buffer. Consecutive
// pictures of different sizes check that no stripe of an earlier job is
// converted with a later one's data or the other way round.
TEST(VideoColor, LargePicturesInStripesMatchTheSampleRule)
{
    struct Case
    {
        unsigned PlaneWidth, PlaneHeight;
        int LumaPadding, ChromaPadding;
        unsigned X, Y, Width, Height;
        bool WithAlpha;
    };
    const Case cases[] = {
        {1920, 1080, 0, 0, 0, 0, 1920, 1080, false},  // the common frame, strides as tight as they go
        {1920, 1088, 64, 32, 0, 0, 1920, 1080, true}, // a coded frame cropped to its display rows
        {1027, 519, 13, 5, 1, 1, 1023, 515, true},    // odd origin, odd width and height
        {1027, 519, 13, 5, 1, 1, 1023, 515, false},
        {650, 415, 3, 1, 3, 2, 640, 410, false},      // just over the size that goes in stripes
        {512, 515, 0, 7, 0, 1, 512, 513, true},       // odd first row: the first stripe is one row shorter
        {3001, 90, 1, 1, 1, 3, 3000, 87, false},      // few rows: fewer stripes than asked for
    };
    std::mt19937 random(1234);
    auto noise = [&](unsigned, unsigned) { return uint8_t(random()); };
    auto chromaNoise = [&](unsigned, unsigned, int) { return uint8_t(random()); };
    for (const Case& k : cases)
    {
        const Planes colour(k.PlaneWidth, k.PlaneHeight, noise, chromaNoise, k.LumaPadding, k.ChromaPadding);
        const Planes alpha(k.PlaneWidth, k.PlaneHeight, noise, chromaNoise, k.ChromaPadding, k.LumaPadding);
        const size_t bytes = size_t(k.Width) * k.Height * 4;
        std::vector<uint8_t> out(bytes + 64, 0x5A);
        const VideoPicture alphaRegion = alpha.Region(k.X, k.Y, k.Width, k.Height);
        ConvertVideoPicture(colour.Region(k.X, k.Y, k.Width, k.Height), k.WithAlpha ? &alphaRegion : nullptr,
                            out.data());
        for (unsigned r = 0; r < k.Height; ++r)
            for (unsigned c = 0; c < k.Width; ++c)
            {
                const unsigned x = k.X + c, y = k.Y + r;
                const uint32_t want = colour.SampleAt(x, y);
                const uint8_t wantAlpha = k.WithAlpha ? VideoLumaToAlpha(alpha.Y[y * alpha.YStride + x]) : 255;
                const uint8_t* px = &out[(size_t(r) * k.Width + c) * 4];
                ASSERT_EQ(PixelRgb(px), want)
                    << k.Width << "x" << k.Height << " at " << k.X << "," << k.Y << " pixel " << c << "," << r;
                ASSERT_EQ(px[3], wantAlpha) << k.Width << "x" << k.Height << " pixel " << c << "," << r;
            }
        for (size_t i = bytes; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0x5A) << k.Width << "x" << k.Height << " written past the picture";
    }
}
