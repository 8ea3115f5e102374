// The PVR container reader and the LZO unpacking of ".pvrlzo" files, without
// a device: header checks, bounded unpacking, the static buffer.

#include "graphics/PvrReader.h"

#include <memory>

#include <gtest/gtest.h>

#include "graphics/Texture.h"
#include "tests/graphics/TextureFixtures.h"

namespace
{

using namespace mw::graphics;
using mw::tools::MakePvr;
using mw::tools::PackLzo;

// The payload is four bytes per pixel whatever the type, so a 16-bit type such as 0 gets twice the
// bytes its pixels need.
std::vector<uint8_t> Pvr(unsigned w, unsigned h, uint8_t type)
{
    return MakePvr(w, h, type, std::vector<uint8_t>(size_t(w) * h * 4, 0x5A));
}

TEST(Pvr, PixelTypesMapToFormatCodes)
{
    // The last three pairs are types without a mapping: they must give 0. The mapping is not one
    // to one, since types 2 and 19 both give 5.
    const std::pair<uint8_t, uint8_t> table[] = {{0, 3},   {1, 6},   {2, 5},  {5, 1},  {16, 4},  {17, 7},
                                                 {18, 2},  {19, 5},  {24, 9}, {25, 8}, {32, 11}, {34, 13},
                                                 {36, 15}, {54, 10}, {3, 0},  {33, 0}, {255, 0}};
    for (auto [type, format] : table)
        EXPECT_EQ(PvrPixelTypeToFormat(type), format) << int(type);
}

TEST(Pvr, HeaderIsParsedAndBadHeadersRefused)
{
    PvrHeader header;
    const std::vector<uint8_t> good = Pvr(16, 8, 5);
    ASSERT_TRUE(ParsePvrHeader(good.data(), good.size(), header));
    EXPECT_EQ(header.Width, 16u);
    EXPECT_EQ(header.Height, 8u);
    EXPECT_EQ(header.Format, FormatArgb8888);
    // Pixels points into the caller's buffer just past the 52-byte header, with no copy made, so
    // the bytes must outlive the header that describes them.
    EXPECT_EQ(header.Pixels, good.data() + 52);
    EXPECT_EQ(header.PixelBytes, 16u * 8 * 4);

    struct Case
    {
        const char* name;
        size_t offset;
        uint8_t value;
        size_t size;
    };
    // Each row overwrites one byte of a good file and passes a size. 51 is one byte short of a
    // header. The width is little-endian at offset 8: clearing that byte turns 16 into 0, and a 1
    // at offset 10 adds 65536, giving 65552.
    const Case cases[] = {
        {"shorter than the header", 0, 0, 51},       {"no tag", 47, '?', good.size()},
        {"unmapped pixel type", 16, 7, good.size()}, {"zero width", 8, 0, good.size()},
        {"width above 65535", 10, 1, good.size()},
    };
    for (const Case& c : cases)
    {
        // A fresh copy per case keeps the previous damage out, so a refusal can come only from
        // this row's byte or size.
        std::vector<uint8_t> bad = good;
        bad[c.offset] = c.value;
        EXPECT_FALSE(ParsePvrHeader(bad.data(), c.size, header)) << c.name;
    }
}

TEST(PvrLzo, SmallFilesUseTheStaticBufferAndLargerOnesTheirOwn)
{
    // The two sizes sit on either side of the limit: exactly kPvrLzoStaticBytes still fits the
    // static buffer, one byte more needs an allocation.
    for (uint32_t size : {kPvrLzoStaticBytes, kPvrLzoStaticBytes + 1})
    {
        std::vector<uint8_t> bytes(size);
        // The i / 1000 term breaks the 256-byte period of i * 7, so a block unpacked to the wrong
        // place shows up in the comparison.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i * 7 + i / 1000);
        const std::vector<uint8_t> packed = PackLzo(bytes);
        // The length goes both ways: packed size in, unpacked size out.
        uint32_t length = uint32_t(packed.size());
        uint8_t* out = nullptr;
        bool owned = true;
        ASSERT_TRUE(UnpackPvrLzo(packed.data(), length, out, owned)) << size;
        // Only an allocated buffer may be deleted. The static one leaves the holder null, and the
        // holder also frees the memory if the ASSERT below returns early.
        std::unique_ptr<uint8_t[]> hold(owned ? out : nullptr);
        EXPECT_EQ(owned, size > kPvrLzoStaticBytes);
        ASSERT_EQ(length, size);
        EXPECT_EQ(std::vector<uint8_t>(out, out + length), bytes);
    }
}

TEST(PvrLzo, DamagedStreamsAndTrailersAreRefusedWithoutOverrun)
{
    const std::vector<uint8_t> pvr = Pvr(64, 64, 5);
    const std::vector<uint8_t> packed = PackLzo(pvr);
    auto unpack = [](std::vector<uint8_t> file) {
        uint32_t length = uint32_t(file.size());
        uint8_t* out = nullptr;
        bool owned = false;
        const bool ok = UnpackPvrLzo(file.data(), length, out, owned);
        if (owned)
            delete[] out;
        return ok;
    };
    // The last four bytes hold the unpacked size, low byte first: 0xFFFFFFF0 is written as F0 FF
    // FF FF.
    auto withTrailer = [&](uint32_t unpacked) {
        std::vector<uint8_t> file = packed;
        for (int i = 0; i < 4; ++i)
            file[file.size() - 4 + size_t(i)] = uint8_t(unpacked >> (8 * i));
        return file;
    };
    EXPECT_TRUE(unpack(packed));
    // The trailer names a smaller buffer than the stream fills: bounded, refused.
    EXPECT_FALSE(unpack(withTrailer(uint32_t(pvr.size() / 2))));
    // Too large a size is refused as well: the stream must produce exactly what the trailer names.
    EXPECT_FALSE(unpack(withTrailer(uint32_t(pvr.size() + 100))));
    EXPECT_FALSE(unpack(withTrailer(0)));
    EXPECT_FALSE(unpack(withTrailer(0xFFFFFFF0u)));
    EXPECT_FALSE(unpack(std::vector<uint8_t>(packed.begin(), packed.begin() + 7)));
    // Cut in the middle of the stream, keeping a trailer.
    std::vector<uint8_t> cut(packed.begin(), packed.begin() + long(packed.size() / 2));
    // These eight bytes are the trailer and the four stream bytes before it, so the named size is
    // still right and only the middle is missing.
    cut.insert(cut.end(), packed.end() - 8, packed.end());
    EXPECT_FALSE(unpack(cut));
    std::vector<uint8_t> garbage = packed;
    // The loop stops before the last eight bytes. The trailer stays intact, and the refusal has to
    // come from the stream itself.
    for (size_t i = 0; i + 8 < garbage.size(); i += 3)
        garbage[i] ^= 0xA5;
    EXPECT_FALSE(unpack(garbage));
}

TEST(Pvr, InfoIsReadFromPlainAndPackedFiles)
{
    mw::test::CTempDir dir;
    const std::vector<uint8_t> pvr = Pvr(32, 16, 0);
    const std::string plain = dir.Write("a.pvr", mw::test::AsString(pvr)).string();
    const std::string packed = dir.Write("b.pvrlzo", mw::test::AsString(PackLzo(pvr))).string();
    // A packed file read as plain, and a plain one read as packed, fail.
    const std::string packedAsPlain = dir.Write("c.pvr", mw::test::AsString(PackLzo(pvr))).string();
    const std::string plainAsPacked = dir.Write("d.pvrlzo", mw::test::AsString(pvr)).string();

    for (const std::string& path : {plain, packed})
    {
        uint32_t w = 0, h = 0;
        uint8_t format = 0;
        ASSERT_TRUE(ReadPvrInfo(path, &w, &h, &format)) << path;
        EXPECT_EQ(w, 32u);
        EXPECT_EQ(h, 16u);
        EXPECT_EQ(format, FormatArgb4444);
        // Each output is optional; a caller may ask only whether the file can be read.
        EXPECT_TRUE(ReadPvrInfo(path, nullptr, nullptr, nullptr));
    }
    EXPECT_FALSE(ReadPvrInfo(packedAsPlain, nullptr, nullptr, nullptr));
    EXPECT_FALSE(ReadPvrInfo(plainAsPacked, nullptr, nullptr, nullptr));
    EXPECT_FALSE(ReadPvrInfo((dir.Path() / "missing.pvr").string(), nullptr, nullptr, nullptr));
    EXPECT_FALSE(LoadPvrData("", nullptr));
    // This file was read successfully above, so the null destination alone causes the refusal.
    EXPECT_FALSE(LoadPvrData(plain, nullptr));
}

} // namespace
