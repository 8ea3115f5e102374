// The surface declarations: the XML compiler against an independently
// written cache, the cache used in place, and caches or declarations that do
// not hold together refused or cut with a logged line.

#include "graphics/ResourceRegistry.h"

#include <cstring>

#include <gtest/gtest.h>

#include "graphics/ResourceCompiler.h"
#include "tests/graphics/TexCacheWriter.h"
#include "tests/graphics/TextureFixtures.h"

namespace
{

using mw::core::CFixedString88;
using mw::core::CResourceRegistry;
using mw::graphics::SurfaceInfo;
using mw::test::AsString;
using mw::test::TexGroup;
using mw::test::TexImage;
using mw::test::TexSurface;

// The declarations mix the cases the compiler has to handle: sheet.png gives no size and is
// measured from its file, atlas.png gives 64x64 and has no file in the folder, a group is nested
// in another, anim_type comes in lower and upper case, and the name dup is declared twice.
constexpr const char* kDeclarations = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <surfaces>
    <surface path="textures/sheet.png"/>
    <surface path="textures/atlas.png" width="64" height="64"/>
    <surface path="textures/a!nearest.png"/>
    <surface path="textures/strip.pvrlzo"/>
  </surfaces>
  <group id="ui" flags="load_on_demand">
    <image id="walk" path="textures/sheet.png" cols="4" rows="2" anim_type="loop" frame_delay="100"/>
    <group id="inner">
      <image id="bounce" path="textures/strip.pvrlzo" cols="4" rows="1" anim_type="pingpong" frame_delay="100 200"/>
      <image id="rewind" path="textures/strip.pvrlzo" cols="4" rows="1" anim_type="BACKWARD PINGPONG" frame_delay="50"/>
    </group>
    <image id="parts" path="textures/atlas.png">
      <part rect_x="0" rect_y="0" rect_w="32" rect_h="32"/>
      <part rect_x="32" rect_y="0" rect_w="16" rect_h="16"/>
    </image>
  </group>
  <group id="misc">
    <image id="pixel" path="textures/a!nearest.png" cols="1" rows="1"/>
    <image id="dup" path="textures/sheet.png" cols="2" rows="2"/>
    <image id="dup" path="textures/a!nearest.png"/>
  </group>
</resources>
)";

// Cells of a grid as frame rectangles, row by row.
std::vector<mw::graphics::FrameRect> Grid(int columns, int rows)
{
    // Each cell is left, top, right and bottom as fractions of the texture; in Grid(4, 2) the
    // second cell is {0.25, 0, 0.5, 0.5}. A count of 0 gives no cells and so no division.
    std::vector<mw::graphics::FrameRect> rects;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            rects.push_back({float(c) / float(columns), float(r) / float(rows), float(c + 1) / float(columns),
                             float(r + 1) / float(rows)});
    return rects;
}

// What kDeclarations compiles to, written by the test's own writer.
std::vector<uint8_t> ExpectedCache()
{
    // The images are sorted by path, not in the order of the XML. Their positions here matter,
    // because the surfaces below refer to them by index.
    const std::vector<TexImage> images = {
        {"textures/a!nearest.png", 16, 8, 1, 0x10},
        {"textures/atlas.png", 64, 64, 1, 0},
        {"textures/sheet.png", 256, 128, 1, 0},
        {"textures/strip.pvrlzo", 128, 32, 3, 0},
    };
    // Each group names its parent by index, -1 for none: inner lies in ui, which is 0. The 1 on ui
    // comes from load_on_demand.
    const std::vector<TexGroup> groups = {{"ui", 1, -1}, {"inner", 0, 0}, {"misc", 0, -1}};
    std::vector<TexSurface> surfaces;
    // After the name come the group index, the image index and the number for the animation type.
    // A cell is 256/4 by 128/2, so 64x64, and the single delay of 100 is spread over all eight
    // frames.
    TexSurface walk{"walk", 0, 2, 2, 64, 64, std::vector<int16_t>(8, 100), {0, 1, 2, 3, 4, 5, 6, 7}, 4, 2, Grid(4, 2)};
    surfaces.push_back(walk);
    // Two delays for four frames: the last one given, 200, fills the rest. The ping-pong map turns
    // without repeating either end, so 4 frames need 2 * 4 - 2 = 6 entries.
    surfaces.push_back({"bounce", 1, 3, 3, 32, 32, {100, 200, 200, 200}, {0, 1, 2, 3, 2, 1}, 4, 1, Grid(4, 1)});
    surfaces.push_back({"rewind", 1, 3, 5, 32, 32, {50, 50, 50, 50}, {3, 2, 1, 0, 1, 2}, 4, 1, Grid(4, 1)});
    // Parts become fractions of the declared 64x64: the second runs from 32/64 = 0.5 to 48/64 =
    // 0.75 across and from 0 to 16/64 = 0.25 down. The surface size of 32x32 matches the first
    // part.
    surfaces.push_back({"parts", 0, 1, 0, 32, 32, {0}, {0}, 0, 0, {{0, 0, 0.5f, 0.5f}, {0.5f, 0, 0.75f, 0.25f}}});
    surfaces.push_back({"pixel", 2, 0, 0, 16, 8, {0}, {0}, 1, 1, {{0, 0, 1, 1}}});
    // Of the two declarations of dup the later one counts: it names a!nearest.png, so the surface
    // is 16x8 and has no grid.
    surfaces.push_back({"dup", 2, 0, 0, 16, 8, {0}, {0}, 0, 0, {{0, 0, 1, 1}}});
    return mw::test::WriteTexCache(images, groups, surfaces);
}

// A data folder with the declared texture files and the XML.
class DeclarationFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace mw::tools;
        // The picture sizes have to match those in ExpectedCache, since the compiler measures
        // these files. atlas.png is not written, as its size stands in the XML.
        m_Dir.Write("textures/sheet.png", AsString(EncodePng(FrameSheetPicture(256, 128, 4, 2))));
        m_Dir.Write("textures/a!nearest.png", AsString(EncodePng(SolidPicture(16, 8, 0xFF102030))));
        m_Dir.Write("textures/strip.pvrlzo",
                    AsString(PackLzo(MakePvr(128, 32, 0, PvrPixelData(FrameSheetPicture(128, 32, 4, 1), 0)))));
        m_Dir.Write("properties/resources.xml", kDeclarations);
    }

    std::vector<uint8_t> Held(const CResourceRegistry& registry) const
    {
        return std::vector<uint8_t>(registry.GetImage(), registry.GetImage() + registry.GetSize());
    }

    mw::test::CTempDir m_Dir;
};

TEST_F(DeclarationFolder, XmlAndCacheGiveTheSameImage)
{
    // Load takes no path and looks for its files relative to the working directory, so the test
    // has to run inside the folder.
    mw::test::CWorkingDir here(m_Dir.Path());
    const std::vector<uint8_t> expected = ExpectedCache();

    CResourceRegistry fromXml;
    ASSERT_TRUE(fromXml.Load()); // no cache file: compiled from the XML
    ASSERT_EQ(fromXml.GetSize(), expected.size());
    EXPECT_TRUE(Held(fromXml) == expected);

    m_Dir.Write("properties/resources.bindump", AsString(expected));
    CResourceRegistry fromCache;
    ASSERT_TRUE(fromCache.Load());
    EXPECT_TRUE(Held(fromCache) == Held(fromXml));

    for (const CResourceRegistry* registry : {&fromXml, &fromCache})
    {
        for (const char* name : {"bounce", "dup", "parts", "pixel", "rewind", "walk"})
        {
            const auto* record = registry->FindSurface(CFixedString88(name));
            ASSERT_NE(record, nullptr) << name;
            EXPECT_STREQ(static_cast<const char*>(record->Name().RawChars()), name);
        }
        EXPECT_EQ(registry->FindSurface(CFixedString88("missing")), nullptr);
        EXPECT_EQ(registry->FindSurface(CFixedString88("")), nullptr);
    }
}

TEST_F(DeclarationFolder, CacheOfAnotherRevisionYieldsNothingEvenWithTheXml)
{
    mw::test::CWorkingDir here(m_Dir.Path());
    mw::test::CLogCapture log;
    std::vector<uint8_t> cache = ExpectedCache();
    // This byte is the revision that the logged line quotes. A valid XML is still in the folder,
    // yet Load gives up rather than compile it, so a cache that is present but refused is not
    // treated like a cache that is absent.
    cache[3] = 2;
    m_Dir.Write("properties/resources.bindump", AsString(cache));
    CResourceRegistry registry;
    EXPECT_FALSE(registry.Load());
    EXPECT_FALSE(registry.IsLoaded());
    EXPECT_EQ(registry.FindSurface(CFixedString88("walk")), nullptr);
    EXPECT_TRUE(log.Contains("[texman][3]: Textures bindump is corrupted or has another version. Current revision: 1, "
                             "bindump's revision2"));
}

TEST(ResourceRegistry, CachesThatDoNotHoldTogetherAreRefused)
{
    const std::vector<uint8_t> good = ExpectedCache();
    ASSERT_TRUE(CResourceRegistry::ValidateImage(good.data(), good.size()));
    // The image is a 16-byte header, then image records of 136 bytes, group records of 104,
    // surface records of 104, and last the information records. For this cache the groups start at
    // 560, the surfaces at 872 and the first information record at 1496.
    const size_t groupsAt = 16 + 4 * 136;
    const size_t surfacesAt = groupsAt + 3 * 104;
    const size_t firstInfo = surfacesAt + 6 * 104;
    auto put32 = [](std::vector<uint8_t>& v, size_t at, uint32_t value) { std::memcpy(v.data() + at, &value, 4); };
    struct Case
    {
        const char* name;
        // Lambdas without captures turn into this plain function pointer, so what they need is
        // passed in: the bytes, then groupsAt, surfacesAt, firstInfo and the put32 helper.
        void (*damage)(std::vector<uint8_t>&, size_t, size_t, size_t, decltype(put32)&);
    };
    // A surface record holds its name hash at 4, its information offset at 96 and its group offset
    // at 100; an information record holds its image offset at 208, its frame count at 214 and its
    // map length at 215. An offset must hit the start of a record, so 16 + 68, half way into the
    // first image, is refused.
    const Case cases[] = {
        {"cut inside the header", [](auto& v, size_t, size_t, size_t, auto&) { v.resize(12); }},
        {"cut inside the records", [](auto& v, size_t, size_t s, size_t, auto&) { v.resize(s + 50); }},
        {"cut inside an information record", [](auto& v, size_t, size_t, size_t, auto&) { v.resize(v.size() - 4); }},
        {"surface count beyond the file", [](auto& v, size_t, size_t, size_t, auto& p) { p(v, 12, 0x10000000); }},
        {"image count beyond the file", [](auto& v, size_t, size_t, size_t, auto& p) { p(v, 4, 0xFFFFFFFF); }},
        {"information offset past the end",
         [](auto& v, size_t, size_t s, size_t, auto& p) { p(v, s + 96, uint32_t(v.size())); }},
        {"information offset inside the records", [](auto& v, size_t, size_t s, size_t, auto& p) { p(v, s + 96, 16); }},
        {"information offset not aligned",
         [](auto& v, size_t, size_t s, size_t i, auto& p) { p(v, s + 96, uint32_t(i + 2)); }},
        {"image offset 0", [](auto& v, size_t, size_t, size_t i, auto& p) { p(v, i + 208, 0); }},
        {"image offset between records", [](auto& v, size_t, size_t, size_t i, auto& p) { p(v, i + 208, 16 + 68); }},
        {"group offset of no group", [](auto& v, size_t, size_t s, size_t, auto& p) { p(v, s + 100, 17); }},
        {"parent of no group", [](auto& v, size_t g, size_t, size_t, auto& p) { p(v, g + 104 + 100, 5); }},
        {"surface name hash 0", [](auto& v, size_t, size_t s, size_t, auto&) { v[s + 4] = 0, v[s + 5] = 0; }},
        {"surface name hash wrong", [](auto& v, size_t, size_t s, size_t, auto&) { v[s + 4] ^= 1; }},
        {"image path unterminated", [](auto& v, size_t, size_t, size_t, auto&) { v[16] = 200; }},
        {"surfaces out of order",
         [](auto& v, size_t, size_t s, size_t, auto&) {
             // The first two surface records change places as a whole, through a saved copy of the
             // first. Each keeps a valid hash and valid offsets, so only the order is wrong.
             std::vector<uint8_t> first(v.begin() + long(s), v.begin() + long(s + 104));
             std::copy(v.begin() + long(s + 104), v.begin() + long(s + 208), v.begin() + long(s));
             std::copy(first.begin(), first.end(), v.begin() + long(s + 104));
         }},
        {"33 frames", [](auto& v, size_t, size_t, size_t i, auto&) { v[i + 214] = 33; }},
        {"frame map of 40", [](auto& v, size_t, size_t, size_t i, auto&) { v[i + 215] = 40; }},
        {"frame map entry beyond the frames", [](auto& v, size_t, size_t, size_t i, auto&) { v[i + 172] = 9; }},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bad = good;
        c.damage(bad, groupsAt, surfacesAt, firstInfo, put32);
        EXPECT_FALSE(CResourceRegistry::ValidateImage(bad.data(), bad.size())) << c.name;
    }

    // Through the file: refused with the logged line, nothing held.
    mw::test::CTempDir dir;
    mw::test::CLogCapture log;
    std::vector<uint8_t> bad = good;
    // The revision byte is untouched, so the line logged below names revision 1 on both sides:
    // damage and a different revision share one message.
    bad[surfacesAt + 4] ^= 1;
    // The file goes to the top of the folder and not under properties, where Load looks, so the
    // last check finds no cache there.
    const std::string path = dir.Write("resources.bindump", AsString(bad)).string();
    CResourceRegistry registry;
    EXPECT_FALSE(registry.LoadBindump(path));
    EXPECT_FALSE(registry.IsLoaded());
    EXPECT_TRUE(log.Contains("Textures bindump is corrupted or has another version. Current revision: 1, "
                             "bindump's revision1"));
    // Nothing at all: no cache and no XML.
    mw::test::CWorkingDir here(dir.Path());
    EXPECT_FALSE(registry.Load());
    EXPECT_FALSE(registry.IsLoaded());
}

// Compiles a declaration body (inside <resources>) in the folder.
std::vector<uint8_t> Compile(const std::string& body)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n<resources>" + body + "</resources>";
    std::vector<uint8_t> image;
    EXPECT_TRUE(mw::graphics::CompileSurfaceDeclarations(xml.data(), xml.size(), image));
    EXPECT_TRUE(CResourceRegistry::ValidateImage(image.data(), image.size()));
    return image;
}

// The result points into image's own buffer, so it is valid only until that vector is assigned
// again; the test fetches it anew after each Compile.
const SurfaceInfo* InfoOf(const std::vector<uint8_t>& image, size_t surface)
{
    const auto* header = reinterpret_cast<const mw::core::ResourceImageHeader*>(image.data());
    // The counts in the header give the start of the surface records: with one image and one group
    // that is 16 + 136 + 104 = 256, and surface 0 has its information offset at 256 + 96 = 352.
    const size_t at = 16 + header->ImageCount * 136 + header->GroupCount * 104 + surface * 104;
    uint32_t offset;
    std::memcpy(&offset, image.data() + at + 96, 4);
    return reinterpret_cast<const SurfaceInfo*>(image.data() + offset);
}

TEST_F(DeclarationFolder, DeclarationsOutsideTheLimitsAreCutOrDroppedWithALine)
{
    mw::test::CWorkingDir here(m_Dir.Path());
    mw::test::CLogCapture log;
    const std::string images = R"(<surfaces><surface path="textures/sheet.png"/></surfaces>)";

    // No columns and rows, no parts: the whole texture, no division by zero.
    std::vector<uint8_t> image = Compile(images + R"(<group id="g"><image id="a" path="textures/sheet.png"/></group>)");
    EXPECT_EQ(InfoOf(image, 0)->Width, 256);
    EXPECT_EQ(InfoOf(image, 0)->Height, 128);

    // A ping-pong of 20 frames would need 38 map entries: 32 are kept.
    log.Mark();
    image = Compile(
        images +
        R"(<group id="g"><image id="a" path="textures/sheet.png" cols="5" rows="4" anim_type="pingpong" frame_delay="10"/></group>)");
    const SurfaceInfo* pingPong = InfoOf(image, 0);
    EXPECT_EQ(pingPong->FrameCount, 20);
    EXPECT_EQ(pingPong->FrameMapLength, 32);
    EXPECT_EQ(pingPong->FrameMap[31], 7); // 0..19, then 18 down to 7
    EXPECT_NE(log.Since().find("frame map cut to 32 entries"), std::string::npos);

    // 6 x 6 = 36 frames, and 40 delays: 32 of each.
    log.Mark();
    std::string delays;
    // The delays run from 1 to 40, so entry 31 holding 32 shows that the first 32 were kept, in
    // order. Here they are parted by commas, in kDeclarations by a space.
    for (int i = 0; i < 40; ++i)
        delays += std::to_string(i + 1) + ",";
    image = Compile(
        images +
        R"(<group id="g"><image id="a" path="textures/sheet.png" cols="6" rows="6" anim_type="loop" frame_delay=")" +
        delays + R"("/></group>)");
    EXPECT_EQ(InfoOf(image, 0)->FrameCount, 32);
    EXPECT_EQ(InfoOf(image, 0)->FrameDelays[31], 32);
    EXPECT_NE(log.Since().find("has 36 frames; only 32 are kept"), std::string::npos);
    EXPECT_NE(log.Since().find("more than 32 entries in frame_delay"), std::string::npos);

    // A surface naming no declared image is dropped; one outside any group is kept.
    log.Mark();
    image = Compile(
        images +
        R"(<group id="g"><image id="lost" path="textures/none.png"/></group><image id="free" path="textures/sheet.png"/>)");
    // With lost dropped, free is the only surface and sits at index 0; group offset 0 means it has
    // no group.
    EXPECT_EQ(reinterpret_cast<const mw::core::ResourceImageHeader*>(image.data())->SurfaceCount, 1u);
    EXPECT_EQ(InfoOf(image, 0)->GroupOffset, 0u);
    EXPECT_NE(log.Since().find("Surface \"lost\" names no declared image: \"textures/none.png\""), std::string::npos);

    // More than 512 parts: the first 512 are kept.
    log.Mark();
    std::string parts;
    for (int i = 0; i < 520; ++i)
        parts += R"(<part rect_x="0" rect_y="0" rect_w="4" rect_h="4"/>)";
    image = Compile(
        R"(<surfaces><surface path="x.png" width="64" height="64"/></surfaces><group id="g"><image id="many" path="x.png">)" +
        parts + "</image></group>");
    EXPECT_EQ(InfoOf(image, 0)->RectCount, 512);
    EXPECT_NE(log.Since().find("has more than 512 parts"), std::string::npos);

    // A missing image file: logged, size 0, still declared.
    log.Mark();
    image = Compile(
        R"(<surfaces><surface path="textures/gone.png"/></surfaces><group id="g"><image id="a" path="textures/gone.png"/></group>)");
    EXPECT_EQ(InfoOf(image, 0)->Width, 0);
    EXPECT_NE(log.Since().find("[texman][3]: Cannot load surface dimensions: \"textures/gone.png\""),
              std::string::npos);

    // Image records declared after a group do not disturb the group records.
    image = Compile(R"(<group id="first"/><surfaces><surface path="x.png" width="8" height="8"/></surfaces>)"
                    R"(<group id="g"><image id="a" path="x.png"><part rect_x="0" rect_y="0" rect_w="8" rect_h="8"/>)"
                    R"(</image></group>)");
    const auto* header = reinterpret_cast<const mw::core::ResourceImageHeader*>(image.data());
    EXPECT_EQ(header->ImageCount, 1u);
    EXPECT_EQ(header->GroupCount, 2u);
    // Image records come before group records whatever the order of the XML, so first starts right
    // after the header and the one image.
    const auto* firstGroup = reinterpret_cast<const mw::core::ResourceGroupRecord*>(image.data() + 16 + 136);
    EXPECT_STREQ(static_cast<const char*>(firstGroup->Id().RawChars()), "first");
    EXPECT_EQ(InfoOf(image, 0)->GroupOffset, 16u + 136 + 104);

    // Broken XML is refused.
    std::vector<uint8_t> none;
    EXPECT_FALSE(mw::graphics::CompileSurfaceDeclarations("<resources", 10, none));
}

} // namespace
