// The PNG and JPEG decoders: every PNG kind to B, G, R, A, the JPEG source
// manager's end-of-file handling, the choice of decoder by extension, and
// malformed files refused without harm.

#include "graphics/ImageDecoder.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tools/texgen/TextureWriters.h"

namespace
{

using mw::misc::imagelib::CImage;
using mw::misc::imagelib::CJPEGDecoder;
using mw::misc::imagelib::CPNGDecoder;
using mw::tools::Picture;
using mw::tools::PngOptions;

// Copying by iterator range keeps zero bytes, which image files contain; building the string from
// a plain char pointer would stop at the first one.
std::string Bytes(const std::vector<uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

// Seven by five (odd, so that interlace passes are uneven) with varied colour and alpha.
Picture Sample()
{
    Picture p = mw::tools::SolidPicture(7, 5, 0);
    // The factors keep each channel within one byte, so nothing carries into its neighbour. The
    // last pixel (x 6, y 4) has alpha 175, red 180, green 200 and blue 80, which packs to
    // 0xAFB4C850. The 35 pixels all differ, so a swapped row or column shows, and they still fit a
    // 256-entry palette.
    for (unsigned y = 0; y < 5; ++y)
        for (unsigned x = 0; x < 7; ++x)
            p.Pixels[y * 7 + x] =
                uint32_t(40 * y + 15) << 24 | uint32_t(30 * x) << 16 | uint32_t(50 * y) << 8 | uint32_t(200 - 20 * x);
    return p;
}

// Plain mean of the three colours, rounded down, with alpha ignored. For 0xAFB4C850 it is (180 +
// 200 + 80) / 3 = 153, or 0x99. PNG results are compared exactly, so this must round as the
// encoder's own grey conversion does.
uint32_t Grey(uint32_t c)
{
    return (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
}

TEST(PngDecoder, EveryKindArrivesAsBgraWithItsAlpha)
{
    const Picture source = Sample();
    struct Case
    {
        const char* name;
        PngOptions options;
        // The pixel expected from a source pixel.
        uint32_t (*expect)(uint32_t);
    };
    // The options are PNG colour type, bit depth and interlacing. Kinds without alpha must come
    // back opaque, hence the forced 0xFF. Multiplying a grey by 0x010101 copies it into red, green
    // and blue: 0x99 becomes 0x999999. The 16-bit greys are expected as the same 8-bit values.
    const Case cases[] = {
        {"rgba8", {6, 8, false}, [](uint32_t c) { return c; }},
        {"rgba8 interlaced", {6, 8, true}, [](uint32_t c) { return c; }},
        {"rgb8", {2, 8, false}, [](uint32_t c) { return c | 0xFF000000u; }},
        {"grey8", {0, 8, false}, [](uint32_t c) { return 0xFF000000u | Grey(c) * 0x010101u; }},
        {"grey+alpha8", {4, 8, false}, [](uint32_t c) { return (c & 0xFF000000u) | Grey(c) * 0x010101u; }},
        {"grey16", {0, 16, false}, [](uint32_t c) { return 0xFF000000u | Grey(c) * 0x010101u; }},
        {"grey+alpha16", {4, 16, false}, [](uint32_t c) { return (c & 0xFF000000u) | Grey(c) * 0x010101u; }},
        {"palette with transparency", {3, 8, false}, [](uint32_t c) { return c; }},
    };
    for (const Case& c : cases)
    {
        // The ASSERT macros leave the whole test at the first failure, so the trace has to say
        // which kind was being decoded.
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = mw::tools::EncodePng(source, c.options);
        ASSERT_FALSE(file.empty());
        CImage image;
        CPNGDecoder decoder;
        ASSERT_TRUE(decoder.DecodeFromMemory(file.data(), file.size(), image)) << decoder.GetError();
        // The size is settled before the pixel loop, which indexes the image by the source's pixel
        // count and would overrun a smaller picture.
        ASSERT_EQ(image.GetWidth(), 7u);
        ASSERT_EQ(image.GetHeight(), 5u);
        for (size_t i = 0; i < source.Pixels.size(); ++i)
            ASSERT_EQ(image.GetPixels()[i], c.expect(source.Pixels[i])) << "pixel " << i;
    }
}

TEST(PngDecoder, LowBitDepthGreyIsExpandedToFullRange)
{
    // Nine pixels at one bit each need two bytes per row, with seven bits of padding, so a decoder
    // that mishandles the row end fails here. A set bit must become 0xFF; left unscaled, white
    // would arrive as 0xFF010101.
    const Picture source = mw::tools::CheckerPicture(9, 3, 1, 0xFF000000u, 0xFFFFFFFFu);
    const std::vector<uint8_t> file = mw::tools::EncodePng(source, {0, 1, false});
    CImage image;
    CPNGDecoder decoder;
    ASSERT_TRUE(decoder.DecodeFromMemory(file.data(), file.size(), image));
    for (size_t i = 0; i < source.Pixels.size(); ++i)
        ASSERT_EQ(image.GetPixels()[i], source.Pixels[i]) << "pixel " << i;
}

TEST(PngDecoder, SixteenBitColourIsRefused)
{
    // Sixteen bits are refused for colour types 2 and 6, while the 16-bit greys in the first test
    // are accepted.
    for (const PngOptions options : {PngOptions{2, 16, false}, PngOptions{6, 16, false}})
    {
        const std::vector<uint8_t> file = mw::tools::EncodePng(Sample(), options);
        CImage image;
        CPNGDecoder decoder;
        EXPECT_FALSE(decoder.DecodeFromMemory(file.data(), file.size(), image)) << options.ColorType;
        EXPECT_TRUE(image.IsEmpty());
        // The size is still readable.
        uint32_t w = 0, h = 0;
        // The same decoder object is asked again after its failed decode, so a failure must not
        // spoil later calls.
        EXPECT_TRUE(decoder.ReadSizeFromMemory(file.data(), file.size(), w, h));
        EXPECT_EQ(w, 7u);
    }
}

TEST(PngDecoder, SizeComesFromTheHeaderAlone)
{
    const std::vector<uint8_t> file = mw::tools::EncodePng(mw::tools::GradientPicture(300, 200));
    // Signature (8), the header chunk (25) and the next chunk's length and
    // type (8): none of the image data itself.
    const std::vector<uint8_t> headerOnly(file.begin(), file.begin() + 41);
    CPNGDecoder decoder;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(decoder.ReadSizeFromMemory(headerOnly.data(), headerOnly.size(), w, h));
    EXPECT_EQ(w, 300u);
    EXPECT_EQ(h, 200u);
    CImage image;
    // The bytes that sufficed for the size must fail once pixels are needed, and the reason must
    // stay readable from the decoder after the call.
    EXPECT_FALSE(decoder.DecodeFromMemory(headerOnly.data(), headerOnly.size(), image));
    EXPECT_STREQ(decoder.GetError(), "Read Error");
}

TEST(PngDecoder, TruncatedAndCorruptFilesFail)
{
    const std::vector<uint8_t> file = mw::tools::EncodePng(mw::tools::GradientPicture(40, 30));
    // The cuts fall at nothing at all, inside the signature, right after it, inside the header
    // chunk, one byte before the next chunk's type ends, and halfway. The last one drops the
    // 12-byte end chunk and one byte more, so even a nearly whole file must fail.
    for (size_t cut : {size_t(0), size_t(4), size_t(8), size_t(20), size_t(40), file.size() / 2, file.size() - 13})
    {
        CImage image;
        CPNGDecoder decoder;
        EXPECT_FALSE(decoder.DecodeFromMemory(file.data(), cut, image)) << "cut at " << cut;
        EXPECT_TRUE(image.IsEmpty());
    }
    std::vector<uint8_t> corrupt = file;
    corrupt[40] ^= 0x5A; // inside the image data: its checksum no longer matches
    CImage image;
    CPNGDecoder decoder;
    EXPECT_FALSE(decoder.DecodeFromMemory(corrupt.data(), corrupt.size(), image));
    // A header that claims a picture too large to hold is refused before any pixel memory.
    std::vector<uint8_t> huge = mw::tools::EncodePng(mw::tools::SolidPicture(1, 1, 0xFF000000u));
    // The width is stored high byte first at offsets 16 to 19, after the signature (8), the chunk
    // length (4) and its type (4). Width 1 is 00 00 00 01, and this turns it into 7F 00 00 01.
    huge[16] = 0x7F; // width 0x7F000001
    EXPECT_FALSE(decoder.DecodeFromMemory(huge.data(), huge.size(), image));
}

TEST(JpegDecoder, ColourAndGreyDecodeToOpaqueRgb)
{
    const Picture source = mw::tools::GradientPicture(32, 16);
    for (bool grey : {false, true})
    {
        SCOPED_TRACE(grey ? "grey" : "colour");
        const std::vector<uint8_t> file =
            mw::tools::EncodeJpeg(source, 100, grey ? mw::tools::JpegChannels::Grey : mw::tools::JpegChannels::Rgb);
        CImage image;
        CJPEGDecoder decoder;
        ASSERT_TRUE(decoder.DecodeFromMemory(file.data(), file.size(), image));
        ASSERT_EQ(image.GetWidth(), 32u);
        ASSERT_EQ(image.GetHeight(), 16u);
        for (size_t i = 0; i < source.Pixels.size(); ++i)
        {
            const uint32_t got = image.GetPixels()[i];
            ASSERT_EQ(got >> 24, 0xFFu);
            // A grey file is compared with the mean of the source colours, a colour file with the
            // source itself. The alpha put in here is not compared, because the loop below stops
            // before bit 24; the check above covers it exactly.
            const uint32_t want = grey ? 0xFF000000u | Grey(source.Pixels[i]) * 0x010101u : source.Pixels[i];
            // JPEG is lossy even at quality 100, so blue, green and red may each be off by up to 8
            // levels.
            for (int shift = 0; shift < 24; shift += 8)
                ASSERT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 8) << "pixel " << i;
        }
    }
}

TEST(JpegDecoder, CutOffFileDecodesWithTheRestFilledButEmptyOrForeignFilesFail)
{
    const std::vector<uint8_t> file = mw::tools::EncodeJpeg(mw::tools::GradientPicture(64, 64), 90);
    CJPEGDecoder decoder;
    CImage image;
    // Losing the last third still counts as success, unlike a cut PNG. What fills the missing part
    // is left open: the checks cover the size and the end of the first row.
    ASSERT_TRUE(decoder.DecodeFromMemory(file.data(), file.size() * 2 / 3, image));
    EXPECT_EQ(image.GetWidth(), 64u);
    EXPECT_EQ(image.GetHeight(), 64u);
    // The first row came from the file: red grows to the right.
    EXPECT_GT((image.GetPixels()[63] >> 16) & 0xFF, 200u);

    CImage none;
    EXPECT_FALSE(decoder.DecodeFromMemory(file.data(), 0, none));
    const std::vector<uint8_t> png = mw::tools::EncodePng(mw::tools::GradientPicture(8, 8));
    EXPECT_FALSE(decoder.DecodeFromMemory(png.data(), png.size(), none));
    // A hundred bytes are too few to decode, where two thirds of the file were enough. One image
    // serves all three failing calls and must still be empty after them.
    EXPECT_FALSE(decoder.DecodeFromMemory(file.data(), 100, none));
    EXPECT_TRUE(none.IsEmpty());

    uint32_t w = 0, h = 0;
    // The decoder has just failed three times and must still read a good file's size.
    EXPECT_TRUE(decoder.ReadSizeFromMemory(file.data(), file.size(), w, h));
    EXPECT_EQ(w, 64u);
    EXPECT_EQ(h, 64u);
}

TEST(JpegDecoder, FourChannelFilesAreRefused)
{
    const std::vector<uint8_t> file =
        mw::tools::EncodeJpeg(mw::tools::GradientPicture(16, 8), 90, mw::tools::JpegChannels::Cmyk);
    CJPEGDecoder decoder;
    uint32_t w = 0, h = 0;
    // The header of a four-channel file is readable, so the size query succeeds; the refusal
    // belongs to decoding.
    EXPECT_TRUE(decoder.ReadSizeFromMemory(file.data(), file.size(), w, h));
    EXPECT_EQ(w, 16u);
    CImage image;
    EXPECT_FALSE(decoder.DecodeFromMemory(file.data(), file.size(), image));
    EXPECT_TRUE(image.IsEmpty());
}

TEST(ImageLib, DecoderFollowsTheLastExtensionWhateverItsCase)
{
    mw::test::CTempDir dir;
    const std::string jpeg = Bytes(mw::tools::EncodeJpeg(mw::tools::GradientPicture(12, 10)));
    const std::string png = Bytes(mw::tools::EncodePng(mw::tools::GradientPicture(12, 10)));
    // The bytes are held by pointer, so the two strings above must outlive the table.
    struct Case
    {
        const char* name;
        const std::string* bytes;
        bool decodes;
    };
    // The name alone picks the decoder. In "archive.png.jpg" the last extension wins, "photo.jpeg"
    // is refused despite valid content, and the dot in "dir.png/file" belongs to the folder.
    // "wrong.jpg" holds PNG data and fails, so there is no fallback to looking at the content.
    const Case cases[] = {
        {"photo.jpg", &jpeg, true},       {"PHOTO.JPG", &jpeg, true},    {"picture.PnG", &png, true},
        {"archive.png.jpg", &jpeg, true}, {"photo.jpeg", &jpeg, false},  {"photo.bmp", &png, false},
        {"noextension", &png, false},     {"dir.png/file", &png, false}, {"wrong.jpg", &png, false},
    };
    for (const Case& c : cases)
    {
        const std::string path = dir.Write(c.name, *c.bytes).string();
        CImage image;
        uint32_t w = 0, h = 0;
        EXPECT_EQ(mw::misc::imagelib::LoadImage(path, image), c.decodes) << c.name;
        // Both entry points must give the same verdict for each name, so a file that cannot be
        // loaded does not report a size either.
        EXPECT_EQ(mw::misc::imagelib::GetImageSize(path, w, h), c.decodes) << c.name;
        if (c.decodes)
        {
            EXPECT_EQ(image.GetWidth(), 12u) << c.name;
        }
    }
    CImage image;
    uint32_t w = 0, h = 0;
    // These names carry accepted extensions, so it is the absent file that causes the refusal.
    EXPECT_FALSE(mw::misc::imagelib::LoadImage((dir.Path() / "missing.png").string(), image));
    EXPECT_FALSE(mw::misc::imagelib::GetImageSize((dir.Path() / "missing.jpg").string(), w, h));
}

} // namespace
