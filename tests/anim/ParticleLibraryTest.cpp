/*
 * Loads particle descriptions from files written into a temporary folder and checks the library's
 * record image, its lookups by name and its log. The fixture makes that folder the working
 * directory, since the library looks for its files by relative path. Most tests write an XML
 * document or a cache built from the same descriptions, call Load and compare bytes or single
 * fields. One library object is loaded repeatedly within a test, so the tests also show that a new
 * load replaces the old contents. Damaged caches must be refused and leave the library empty,
 * while damaged XML still yields what could be read.
 */
#include "anim/ParticleLibrary.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/anim/ParticleFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/TempDir.h"

using mw::misc::anim::CParticleLibrary;
using mw::misc::anim::ParticleDescription;
using mw::test::NamedParticle;
using mw::test::ParticleDesc;

namespace
{

// Copies by range and not as a C string, because a cache image is full of zero bytes that would
// end the text early.
std::string AsText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Takes a copy, so the result stays valid when the library is loaded again.
std::vector<uint8_t> ImageOf(const CParticleLibrary& library)
{
    return std::vector<uint8_t>(library.GetImage(), library.GetImage() + library.GetSize());
}

// Builds the fixed-string key the lookup needs from a plain literal. The result is null for an
// unknown name and otherwise points to the library's own record.
const ParticleDescription* Find(const CParticleLibrary& library, const char* name)
{
    mw::core::CFixedString88 key(name);
    return library.FindParticle(key);
}

// Emitters of each shape and with every kind of value set.
std::vector<ParticleDesc> DemoParticles()
{
    // The minimum and maximum of each pair differ, so a reader or writer that swaps the two shows
    // up in the byte comparison.
    ParticleDesc smoke = NamedParticle("smoke", 12.5f, 0x800 | 0x100000 | 0x200);
    smoke.TexId = "glow";
    smoke.Pos[0] = 3;
    smoke.Pos[1] = -4;
    smoke.Direction = 0.25f;
    smoke.Spread = 1.5f;
    smoke.SpeedMin = 10;
    smoke.SpeedMax = 40;
    smoke.RadialMin = -1;
    smoke.RadialMax = 2;
    smoke.TangentialMin = -3;
    smoke.TangentialMax = 4;
    smoke.GravityMin = -50;
    smoke.GravityMax = -20;
    smoke.WindMin = 5;
    smoke.WindMax = 6;
    smoke.WindDirection = 3.14159f;
    smoke.LifeMin = 800;
    smoke.LifeMax = 2400;
    smoke.MaxParticles = 64;
    smoke.EmitterType = 1;
    smoke.EmitterSize[0] = 30;
    smoke.EmitterSize[1] = 10;
    smoke.EmitterAngle = 0.5f;
    smoke.Spin[0] = 0.1f;
    smoke.Spin[1] = 0.2f;
    smoke.Spin[4] = 0.3f;
    smoke.Size[0] = 0.5f;
    smoke.Size[2] = 2;
    smoke.StartArgb = 0x80FF8000;
    smoke.MidArgb = 0x40808080;
    smoke.EndArgb = 0x00000000;
    smoke.VarArgb = 0x10203040;
    smoke.BaseVarArgb = 0;

    ParticleDesc sparks = NamedParticle("sparks", 40, 0x1000 | 0x1000000);
    sparks.TexId = "checker";
    sparks.EmitterSize[0] = sparks.EmitterSize[1] = 20;
    sparks.SystemLife = 500;

    ParticleDesc dust = NamedParticle("dust", 5);
    dust.EmitterType = 7; // a point
    dust.SystemLife = 10000;
    // The list is not in name order. Sorted it reads a_first, dust, smoke, sparks, z_last, which
    // is the order both load paths have to produce.
    return {smoke, sparks, dust, NamedParticle("a_first"), NamedParticle("z_last")};
}

// Gives each test an empty folder as its working directory, a log capture and a library of its
// own, so no state is carried from one test to the next.
class ParticleLibraryFiles : public testing::Test
{
protected:
    ParticleLibraryFiles() : m_Cwd(m_Dir.Path()) {}

    void Write(const std::string& path, const std::string& bytes) { m_Dir.Write(path, bytes); }
    void WriteCache(const std::vector<uint8_t>& image) { Write("properties/particles.bindump", AsText(image)); }

    // The folder is declared before the working directory because m_Cwd is initialised from its
    // path. Members are destroyed in reverse order, so m_Cwd also goes first.
    mw::test::CTempDir m_Dir;
    mw::test::CWorkingDir m_Cwd;
    mw::test::CLogCapture m_Log;
    CParticleLibrary m_Library;
};

TEST_F(ParticleLibraryFiles, CacheAndXmlGiveTheSameImage)
{
    const std::vector<ParticleDesc> particles = DemoParticles();
    const std::vector<uint8_t> expected = mw::test::WriteParticleCache(particles);

    // Only the XML exists for this first load, so the image it yields was built by the library
    // itself and is compared with one written independently.
    Write("properties/particle.xml", mw::test::XmlParticles(particles));
    ASSERT_TRUE(m_Library.Load());
    EXPECT_EQ(ImageOf(m_Library), expected);
    EXPECT_TRUE(CParticleLibrary::ValidateImage(m_Library.GetImage(), m_Library.GetSize()));

    // With the XML gone the second load can only get its data from the cache.
    std::filesystem::remove(m_Dir.Path() / "properties/particle.xml");
    WriteCache(expected);
    ASSERT_TRUE(m_Library.Load());
    EXPECT_EQ(ImageOf(m_Library), expected);
    ASSERT_EQ(m_Library.GetCount(), particles.size());
    for (const ParticleDesc& p : particles)
    {
        const ParticleDescription* d = Find(m_Library, p.Id.c_str());
        ASSERT_NE(d, nullptr) << p.Id;
        EXPECT_STREQ(d->Name.c_str(), p.Id.c_str());
        EXPECT_STREQ(d->TexId.c_str(), p.TexId.c_str());
        EXPECT_EQ(d->Flags, p.Flags);
        EXPECT_FLOAT_EQ(d->Emission, p.Emission);
    }
    const ParticleDescription& smoke = *Find(m_Library, "smoke");
    // 0x80FF8000 splits into alpha 0x80, red 0xFF, green 0x80 and blue 0x00, and CColor lists them
    // as red, green, blue, alpha.
    EXPECT_EQ(smoke.StartColor, (mw::graphics::CColor{255, 128, 0, 128}));
    EXPECT_FLOAT_EQ(smoke.EmitterHeight, 10);
    EXPECT_FLOAT_EQ(smoke.Spin[4], 0.3f);
    EXPECT_EQ(Find(m_Library, "missing"), nullptr);
}

TEST_F(ParticleLibraryFiles, DefaultsOfAnAttributeFreeDescription)
{
    Write("properties/particle.xml", "<?xml version=\"1.0\"?>\n<particles><particle id=\"bare\"/></particles>");
    ASSERT_TRUE(m_Library.Load());
    const ParticleDescription* d = Find(m_Library, "bare");
    ASSERT_NE(d, nullptr);
    // The comparison below starts at byte 96 to skip the name, the one part in which the two
    // records differ. It runs to the end of the record, so it covers the texture name as well.
    const ParticleDescription defaults = mw::misc::anim::MakeDefaultParticleDescription();
    // Everything after the name as a new record has it: colours white, the unused 0.0001, the rest 0.
    EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(d) + 96, reinterpret_cast<const uint8_t*>(&defaults) + 96,
                          sizeof(ParticleDescription) - 96),
              0);
    EXPECT_EQ(d->EndColor, (mw::graphics::CColor{255, 255, 255, 255}));
    EXPECT_FLOAT_EQ(d->Unused, 0.0001f);
    EXPECT_EQ(d->MaxLifeParticles, 0);
}

TEST_F(ParticleLibraryFiles, FolderIsReadOnlyWithoutParticleXml)
{
    Write("properties/particles/fire.xml", mw::test::XmlParticles({NamedParticle("fire"), NamedParticle("ember")}));
    Write("properties/particles/water.xml", mw::test::XmlParticles({NamedParticle("drop")}));
    ASSERT_TRUE(m_Library.Load());
    // Two files with two and one descriptions are merged into one library of three.
    EXPECT_EQ(m_Library.GetCount(), 3u);
    for (const char* name : {"fire", "ember", "drop"})
        EXPECT_NE(Find(m_Library, name), nullptr) << name;
    // Sorted by name whatever the files' order.
    EXPECT_STREQ(m_Library.GetDescription(0)->Name.c_str(), "drop");

    // The folder's files are still there, yet the count drops to 1, because an existing
    // particle.xml is used in their place and not in addition to them.
    Write("properties/particle.xml", mw::test::XmlParticles({NamedParticle("single")}));
    ASSERT_TRUE(m_Library.Load());
    EXPECT_EQ(m_Library.GetCount(), 1u);
    EXPECT_EQ(Find(m_Library, "fire"), nullptr);
}

TEST_F(ParticleLibraryFiles, CacheOfAnotherFormatIsReportedAndXmlIsNotTried)
{
    std::vector<uint8_t> image = mw::test::WriteParticleCache(DemoParticles());
    // Byte 3 holds the format version, so the image stays intact apart from announcing format 2.
    image[3] = 2;
    WriteCache(image);
    Write("properties/particle.xml", mw::test::XmlParticles(DemoParticles()));
    // A valid XML file lies next to the cache, but a cache that is present and refused ends the
    // load without falling back to it.
    EXPECT_FALSE(m_Library.Load());
    EXPECT_TRUE(m_Log.Contains("'properties/particles.bindump' has wrong format version or is corrupted.\n"
                               "Supported format: 1, format in bindump: 2"));
    EXPECT_EQ(m_Library.GetCount(), 0u);
    EXPECT_EQ(Find(m_Library, "smoke"), nullptr);
}

// Overwrites four bytes in little-endian order, so Put32(image, 4, 6) stores 6, 0, 0, 0 in the
// record count. The image must reach at least to at + 4.
void Put32(std::vector<uint8_t>& image, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[at + i] = uint8_t(value >> (8 * i));
}

TEST_F(ParticleLibraryFiles, CorruptedCachesAreRefusedWithALoggedLine)
{
    // Five records make 8 + 5 * 384 = 1928 bytes. With 100 bytes more, 2020 / 384 still gives 5
    // and matches the count. With 10 bytes less, 1910 / 384 gives 4 and the cache is refused.
    const std::vector<uint8_t> good = mw::test::WriteParticleCache(DemoParticles());
    // The offsets in the table build on this. The first record starts at 8, behind the magic and
    // the count. A name begins with its length, has its capacity 2 bytes in, its hash 4 bytes in
    // and its characters 8 bytes in. The texture name starts 288 bytes into the record.
    constexpr size_t kRecord = 384;
    const struct
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> mutate;
        bool accepted;
    } cases[] = {
        {"unchanged", [](auto&) {}, true},
        // (size - 8) / 384 is what counts: a few trailing bytes are allowed.
        {"trailing bytes within a record", [](auto& b) { b.resize(b.size() + 100); }, true},
        {"shorter than the header", [](auto& b) { b.resize(5); }, false},
        {"magic only", [](auto& b) { b.resize(4); }, false},
        {"count above the records", [](auto& b) { Put32(b, 4, 6); }, false},
        {"count below the records", [](auto& b) { Put32(b, 4, 4); }, false},
        {"count far past the size", [](auto& b) { Put32(b, 4, 0xFFFFFFFF); }, false},
        {"one record cut off", [](auto& b) { b.resize(b.size() - 10); }, false},
        {"name length past its capacity", [](auto& b) { b[8] = 90; }, false},
        {"name capacity changed", [](auto& b) { b[10] = 87; }, false},
        {"name hash missing", [](auto& b) { b[12] = b[13] = 0; }, false},
        {"texture name hash wrong", [&](auto& b) { b[8 + kRecord + 288 + 4] ^= 0x10; }, false},
        {"texture name not terminated", [&](auto& b) { b[8 + kRecord + 288 + 8 + b[8 + kRecord + 288]] = 'x'; }, false},
        {"records out of order", [&](auto& b) {
             // Swaps the first two records whole. Each stays valid in itself, so the order of the
             // names is the only thing wrong with the image.
             std::vector<uint8_t> first(b.begin() + 8, b.begin() + 8 + kRecord);
             std::copy(b.begin() + 8 + kRecord, b.begin() + 8 + 2 * kRecord, b.begin() + 8);
             std::copy(first.begin(), first.end(), b.begin() + 8 + kRecord);
         }, false},
    };
    for (const auto& c : cases)
    {
        // Every case damages a fresh copy, so the changes do not add up from one case to the next.
        std::vector<uint8_t> image = good;
        c.mutate(image);
        // Sets the point from which Since() reports, so a message logged for an earlier case
        // cannot satisfy this one.
        m_Log.Mark();
        WriteCache(image);
        EXPECT_EQ(m_Library.Load(), c.accepted) << c.name;
        EXPECT_EQ(Find(m_Library, "smoke") != nullptr, c.accepted) << c.name;
        if (!c.accepted)
        {
            // The accepted cases come first and fill the library, so a count of 0 after a refusal
            // shows that the earlier contents were dropped too.
            EXPECT_EQ(m_Library.GetCount(), 0u) << c.name;
            EXPECT_NE(m_Log.Since().find("has wrong format version or is corrupted"), std::string::npos) << c.name;
        }
    }
}

TEST_F(ParticleLibraryFiles, MalformedDocumentsKeepWhatWasReadAndCutLongValues)
{
    const std::string longName(300, 'q');
    // Three problems share one document: a nested element with an attribute of the same name,
    // values far over the limits, and an end of file in the middle of an attribute.
    Write("properties/particle.xml",
          "<?xml version=\"1.0\"?>\n<particles>"
          "<particle id=\"first\" emission=\"3\"><child emission=\"99\"/></particle>"
          "<particle id=\"" + longName + "\" tex_id=\"" + std::string(1000, 't') + "\" emission=\"" +
              std::string(400, '5') + "\"/>"
          "<particle id=\"cut\" emission=\"7");
    // Malformed XML is logged but does not make the load fail, unlike a damaged cache.
    ASSERT_TRUE(m_Library.Load());
    // A child element ends the description: its attributes are not the description's.
    const ParticleDescription* first = Find(m_Library, "first");
    // Emission stays 3, so the 99 on the child element did not overwrite it.
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->Emission, 3);
    // Values are cut to 255 bytes and names to 87 characters, with logged lines.
    EXPECT_NE(Find(m_Library, std::string(87, 'q').c_str()), nullptr);
    // The 300-character id is cut twice, first to 255 bytes as an attribute value and then to the
    // 87 characters a name can hold, which is why the lookup above uses 87.
    EXPECT_TRUE(m_Log.Contains("Attribute 'id' is longer than 255 bytes"));
    EXPECT_TRUE(m_Log.Contains("Attribute 'emission' is longer than 255 bytes"));
    // The description cut off by the end of the file is kept as far as it was read.
    EXPECT_TRUE(m_Log.Contains("Particle file 'properties/particle.xml' is malformed"));
    // Even after the cuts the image built from this document passes the same check that a cache
    // image has to pass.
    EXPECT_TRUE(CParticleLibrary::ValidateImage(m_Library.GetImage(), m_Library.GetSize()));
}

} // namespace
