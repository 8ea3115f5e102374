/*
 * Checks the mask lookup behind HitTest with images built in two ways: WriteCache lays out bytes
 * from runs written by hand, and BuildImage derives them from pixels. Both go through LoadImage,
 * after which the tests ask for single pixels inside and outside each shape. WriteCache takes only
 * the magic constant from the class, so a layout mistake in the class cannot hide by being made on
 * both sides. The last two tests damage a good image or change its magic and expect a failed load
 * that leaves nothing to hit.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FixedString.h"
#include "core/Log.h"
#include "gui/TexturesAlpha.h"
#include "tests/support/TempDir.h"

namespace mw::test
{
namespace
{

using gui::CTexturesAlpha;

// An independent writer of the cache format, entry by entry as the asset
// tools lay it out (runs given directly, not computed from pixels).
struct EntrySpec
{
    std::string name;
    uint16_t width;
    uint16_t height;
    // Each word holds a length in its low 15 bits and visibility in the top bit: 3, 5 | kVisible,
    // 2 covers ten pixels with the middle five visible.
    std::vector<uint16_t> runs;
    // When this is set, value answers for every pixel of the texture and runs stays empty.
    uint8_t uniform = 0;
    uint8_t value = 0;
    // 1 lays the runs out row by row, 0 column by column.
    uint8_t order = 1;
};

// Stores the low 16 bits, low byte first on any host. The buffer must already reach at + 1.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}

// Entries must be given in name order.
std::vector<uint8_t> WriteCache(const std::vector<EntrySpec>& entries, uint32_t magic = CTexturesAlpha::kMagic)
{
    // An 8-byte header and 112 bytes per entry, zeroed so that bytes not set below stay 0. The
    // runs of all entries follow this table.
    std::vector<uint8_t> out(8 + 112 * entries.size(), 0);
    Put32(out, 0, magic);
    Put32(out, 4, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const EntrySpec& e = entries[i];
        const size_t at = 8 + 112 * i;
        Put16(out, at, uint32_t(e.name.size()));
        Put16(out, at + 2, 88);
        // The name field has 88 bytes, from at + 8 up to the width at at + 96, so a spec's name
        // must not be longer.
        std::memcpy(out.data() + at + 8, e.name.data(), e.name.size());
        Put16(out, at + 96, e.width);
        Put16(out, at + 98, e.height);
        // The runs start at the current end of the buffer, so this must be stored before they are
        // appended. With a single entry it is 8 + 112 = 120.
        Put32(out, at + 100, uint32_t(out.size()));
        // Counted in bytes, two per run word: three runs give 6.
        Put32(out, at + 104, uint32_t(e.runs.size() * 2));
        out[at + 108] = e.uniform;
        out[at + 109] = e.value;
        out[at + 110] = e.order;
        for (uint16_t run : e.runs)
        {
            out.push_back(uint8_t(run));
            out.push_back(uint8_t(run >> 8));
        }
    }
    return out;
}

constexpr uint16_t kVisible = 0x8000;

CTexturesAlpha Loaded(const std::vector<uint8_t>& image)
{
    CTexturesAlpha alpha;
    // The ASSERT macros need a function returning void, so a failed load is noted here and the
    // caller still gets the object.
    EXPECT_TRUE(alpha.LoadImage(image.data(), image.size()));
    return alpha;
}

TEST(TexturesAlpha, RunsAnswerPixelByPixelInRowAndColumnOrder)
{
    // "bar": 10 x 1, 3 transparent, 5 visible, 2 transparent.
    // "col": 2 x 3 column order, runs 1 visible, 4 transparent, 1 visible:
    // pixels (0,0) and (1,2) visible.
    // "full": uniform visible without runs; "short": runs end early.
    const CTexturesAlpha alpha = Loaded(WriteCache({
        {"bar", 10, 1, {3, 5 | kVisible, 2}},
        {"col", 2, 3, {1 | kVisible, 4, 1 | kVisible}, 0, 0, 0},
        {"full", 4, 4, {}, 1, 1},
        {"short", 4, 1, {2 | kVisible}},
    }));
    // In "col" the pixel index is x * 3 + y: (1, 1) is index 4, the last of the transparent run,
    // and (1, 2) is index 5. "short" covers two of its four pixels, and the rest count as
    // transparent. "ba" must not match as a prefix of "bar".
    const struct
    {
        const char* name;
        int x, y;
        bool visible;
    } cases[] = {
        {"bar", 0, 0, false}, {"bar", 2, 0, false}, {"bar", 3, 0, true},   {"bar", 7, 0, true},
        {"bar", 8, 0, false}, {"bar", 9, 0, false}, {"bar", 10, 0, false}, {"bar", -1, 0, false},
        {"col", 0, 0, true},  {"col", 0, 1, false}, {"col", 1, 1, false},  {"col", 1, 2, true},
        {"full", 3, 3, true}, {"full", 4, 0, false},
        {"short", 1, 0, true}, {"short", 3, 0, false},
        {"missing", 0, 0, false}, {"ba", 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(alpha.HitTest(core::CFixedString88(c.name), c.x, c.y), c.visible)
            << c.name << " (" << c.x << ", " << c.y << ")";
}

TEST(TexturesAlpha, MasksComputedFromPixelsMatchTheCachedOnes)
{
    // The same shapes as pixels: computing and reading the cache agree.
    CTexturesAlpha::PixelSource bar{"bar", 10, 1, std::vector<uint32_t>(10, 0x00FFFFFF)};
    // An alpha of 1 already counts as visible, while white with alpha 0 does not.
    for (int x = 3; x < 8; ++x)
        bar.pixels[size_t(x)] = 0x01000000;
    CTexturesAlpha::PixelSource full{"full", 4, 4, std::vector<uint32_t>(16, 0xFF123456)};
    CTexturesAlpha::PixelSource clear{"clear", 3, 2, std::vector<uint32_t>(6, 0x00FFFFFF)};
    // Longer than one run word holds.
    CTexturesAlpha::PixelSource wide{"wide", 40000, 1, std::vector<uint32_t>(40000, 0xFF000000)};
    wide.pixels.back() = 0;

    // The sources come out of name order, unlike the specs below, and lookup by name must still
    // find each one.
    const CTexturesAlpha computed = Loaded(CTexturesAlpha::BuildImage({wide, bar, full, clear}));
    const CTexturesAlpha cached = Loaded(WriteCache({
        {"bar", 10, 1, {3, 5 | kVisible, 2}},
        {"clear", 3, 2, {}, 1, 0},
        {"full", 4, 4, {}, 1, 1},
        {"wide", 40000, 1, {0x7FFF | kVisible, (40000 - 1 - 0x7FFF) | kVisible, 1}},
    }));
    EXPECT_EQ(computed.GetEntryCount(), 4u);
    // The ranges step one past the largest shapes on each side: x = 10 is outside "bar", y = 4 is
    // outside "full".
    for (const char* name : {"bar", "full", "clear"})
        for (int y = -1; y <= 4; ++y)
            for (int x = -1; x <= 10; ++x)
                EXPECT_EQ(computed.HitTest(core::CFixedString88(name), x, y),
                          cached.HitTest(core::CFixedString88(name), x, y))
                    << name << " (" << x << ", " << y << ")";
    // The first run word ends at x = 32766 and the second starts at 32767, so a gap at the seam
    // would show here. 39999 is the one cleared pixel.
    for (int x : {0, 32766, 32767, 39998, 39999})
        EXPECT_EQ(computed.HitTest(core::CFixedString88("wide"), x, 0), x != 39999) << x;
    EXPECT_EQ(cached.HitTest(core::CFixedString88("wide"), 39998, 0), true);
}

TEST(TexturesAlpha, MalformedImagesAreRejectedAndLeaveNothingLoaded)
{
    // 126 bytes: 8 of header, 112 of table, 6 of runs. Each bad copy is cut or changed in one
    // place, so its rejection has one cause.
    const std::vector<uint8_t> good = WriteCache({{"bar", 10, 1, {3, 5 | kVisible, 2}}});
    std::vector<std::pair<const char*, std::vector<uint8_t>>> bad;
    bad.emplace_back("empty", std::vector<uint8_t>{});
    bad.emplace_back("magic only", std::vector<uint8_t>(good.begin(), good.begin() + 4));
    // Keeps the header but only 92 of the entry's 112 bytes.
    bad.emplace_back("table cut short", std::vector<uint8_t>(good.begin(), good.begin() + 100));
    auto huge = good;
    Put32(huge, 4, 0xFFFFFFFF);
    bad.emplace_back("count past the end", huge);
    auto runsOut = good;
    Put32(runsOut, 8 + 100, 0xFFFFFFF0);
    bad.emplace_back("runs past the end", runsOut);
    auto oddRuns = good;
    Put32(oddRuns, 8 + 104, 3);
    bad.emplace_back("odd run length", oddRuns);
    auto badName = good;
    Put16(badName, 8, 200);
    bad.emplace_back("name longer than its capacity", badName);

    for (const auto& [what, image] : bad)
    {
        CTexturesAlpha alpha;
        EXPECT_FALSE(alpha.LoadImage(image.data(), image.size())) << what;
        EXPECT_FALSE(alpha.IsLoaded()) << what;
        // (4, 0) is visible in the good image, so a miss shows that no part of the rejected one is
        // in use.
        EXPECT_FALSE(alpha.HitTest(core::CFixedString88("bar"), 4, 0)) << what;
    }
}

TEST(TexturesAlpha, AnotherRevisionIsReportedWithItsNumber)
{
    CTempDir dir;
    // Opened before the load, so that the message goes to a log this test can read.
    core::CLog::GetInstance().Open(dir.Path().u16string() + u"/log.mwlog");
    // The top byte of this magic is 2, the number the message must give as the image's revision.
    const std::vector<uint8_t> image = WriteCache({{"full", 1, 1, {}, 1, 1}}, 0x02485041);
    CTexturesAlpha alpha;
    EXPECT_FALSE(alpha.LoadImage(image.data(), image.size()));
    EXPECT_FALSE(alpha.IsLoaded());
    core::CLog::GetInstance().Flush();
    const std::string log = ReadFileBytes(dir.Path() / "log.mwlog");
    EXPECT_NE(log.find("Textures alpha bindump is corrupted or has another version. Current revision: 1, "
                       "bindump's revision2"),
              std::string::npos)
        << log;
}

} // namespace
} // namespace mw::test
