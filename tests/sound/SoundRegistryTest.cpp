/*
 * Tests how the sound registry gets its declarations, from an XML file or from a binary cache, and
 * how it treats damaged input. The file-based tests write into a temporary folder and call Load,
 * which finds its files relative to the current folder. The others hand bytes straight to
 * TakeImage. A cache is refused as a whole when its size and count disagree, while a bad name
 * inside a record costs that record alone. CSoundCacheWriter supplies the expected bytes, so both
 * paths are held to one layout: an 8-byte header, then records of 352 bytes.
 */
#include "sound/SoundRegistry.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/sound/SoundCacheWriter.h"
#include "tests/support/TempDir.h"

using mw::sound::CSoundRegistry;
using mw::sound::SSoundDeclaration;
using mw::test::CSoundCacheWriter;
using mw::test::SSoundCacheEntry;
using Entry = mw::test::SSoundCacheEntry;

namespace
{

// Runs a test inside a fresh folder, as the program runs inside its data folder.
class SoundRegistryFiles : public testing::Test
{
protected:
    // The current folder belongs to the whole process, so the old one is kept and put back for the
    // tests that follow.
    void SetUp() override
    {
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
    }
    // Runs before m_Dir is destroyed, so the process has left the temporary folder by the time
    // that folder object goes away.
    void TearDown() override { std::filesystem::current_path(m_Previous); }

    mw::test::CTempDir m_Dir;
    std::filesystem::path m_Previous;
};

// Collects the readable records in index order. A record that GetDeclaration refuses is left out,
// so positions in the result match registry indices only when none was refused.
std::vector<SSoundDeclaration> AllDeclarations(const CSoundRegistry& registry)
{
    std::vector<SSoundDeclaration> all;
    for (uint32_t i = 0; i < registry.GetCount(); ++i)
    {
        SSoundDeclaration d;
        if (registry.GetDeclaration(i, d))
            all.push_back(d);
    }
    return all;
}

// Covers the cases the tests below rely on: a sound outside any group, a group inside a group, a
// sound after the inner group has closed, and a sound under an unknown element with an unknown
// attribute. Changing a value here also means changing the entries in the cache comparison.
const char kDemoXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<sounds>
  <sound id="loose" file="Sounds\Loose.OGG" group_template="sound" volume="80" balance="-0.5"
         priority="3" repeat="2" max_concurrent_sound_play="4" concurrent_sound_play_delay="100.5" speed="1.25"/>
  <sound_group flags="stream load_on_demand">
    <sound id="music" file="sounds/music.ogg" group_template="music" volume="100" repeat="-1"
           max_concurrent_sound_play="1"/>
    <sound_group flags="none">
      <sound id="inner" file="sounds/inner.ogg"/>
    </sound_group>
    <sound id="after_inner" file="sounds/after.ogg"/>
  </sound_group>
  <other><sound id="nested" file="a/b.ogg" unknown="7"/></other>
</sounds>
)";

TEST_F(SoundRegistryFiles, XmlRecordsKeepDocumentOrderValuesAndGroupFlags)
{
    m_Dir.Write("properties/sounds.xml", kDemoXml);
    CSoundRegistry registry;
    ASSERT_TRUE(registry.Load());
    const std::vector<SSoundDeclaration> all = AllDeclarations(registry);
    ASSERT_EQ(all.size(), 5u);

    // File names are lower-cased with forward slashes; numbers as written.
    EXPECT_STREQ(all[0].m_Id.c_str(), "loose");
    EXPECT_STREQ(all[0].m_File.c_str(), "sounds/loose.ogg");
    EXPECT_STREQ(all[0].m_GroupTemplate.c_str(), "sound");
    EXPECT_FLOAT_EQ(all[0].m_Volume, 80);
    EXPECT_FLOAT_EQ(all[0].m_Balance, -0.5f);
    EXPECT_EQ(all[0].m_Priority, 3);
    EXPECT_EQ(all[0].m_Repeat, 2);
    EXPECT_EQ(all[0].m_MaxConcurrent, 4);
    EXPECT_FLOAT_EQ(all[0].m_ConcurrentDelay, 100.5f);
    EXPECT_FLOAT_EQ(all[0].m_Speed, 1.25f);

    // Flags come from the innermost group: "load_on_demand" among other words
    // sets bit 0, outside any group or in a group without it they are 0.
    const struct
    {
        const char* m_Id;
        uint32_t m_Flags;
    } flags[] = {{"loose", 0}, {"music", 1}, {"inner", 0}, {"after_inner", 1}, {"nested", 0}};
    // "after_inner" is the telling row: closing the inner group must bring back the outer group's
    // flags, so it has 1 again after "inner" had 0.
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_STREQ(all[i].m_Id.c_str(), flags[i].m_Id);
        EXPECT_EQ(all[i].m_Flags, flags[i].m_Flags) << flags[i].m_Id;
    }

    // Attributes not given stay 0 (a type that can never start: max 0).
    EXPECT_FLOAT_EQ(all[2].m_Volume, 0);
    EXPECT_EQ(all[2].m_Repeat, 0);
    EXPECT_EQ(all[2].m_MaxConcurrent, 0);
    EXPECT_TRUE(all[2].m_GroupTemplate.IsEmpty());
    EXPECT_EQ(all[1].m_Repeat, -1);
}

TEST_F(SoundRegistryFiles, CachePathAndXmlPathGiveTheSameImage)
{
    m_Dir.Write("properties/sounds.xml", kDemoXml);
    CSoundRegistry fromXml;
    ASSERT_TRUE(fromXml.Load());
    // The image is full of zero bytes, so the string is built from pointer and size; building it
    // from the pointer alone would stop at the first zero.
    const std::string xmlImage(static_cast<const char*>(fromXml.GetImage()), fromXml.GetSize());

    // The values follow the field order of SSoundCacheEntry, in which balance comes before volume:
    // -0.5 and 80 here, then priority 3, repeat 2, limit 4, flags 0, delay 100.5 and speed 1.25.
    SSoundCacheEntry loose{"sounds/loose.ogg", "loose", "sound", -0.5f, 80, 3, 2, 4, 0, 100.5f, 1.25f};
    SSoundCacheEntry music{"sounds/music.ogg", "music", "music", 0, 100, 0, -1, 1, 1, 0, 0};
    SSoundCacheEntry inner{"sounds/inner.ogg", "inner", "", 0, 0, 0, 0, 0, 0, 0, 0};
    SSoundCacheEntry after{"sounds/after.ogg", "after_inner", "", 0, 0, 0, 0, 0, 1, 0, 0};
    SSoundCacheEntry nested{"a/b.ogg", "nested", "", 0, 0, 0, 0, 0, 0, 0, 0};
    // Five records make 8 + 5 * 352 = 1768 bytes. The comparison takes in padding and stored
    // hashes too, so the XML path has to zero unused characters and hash the id but not the file
    // or group.
    const std::string cache = CSoundCacheWriter::Image({loose, music, inner, after, nested});
    EXPECT_EQ(xmlImage, cache);

    // With both files present the cache wins, and gives the same image.
    m_Dir.Write("properties/sounds.bindump", cache);
    CSoundRegistry fromCache;
    ASSERT_TRUE(fromCache.Load());
    EXPECT_EQ(std::string(static_cast<const char*>(fromCache.GetImage()), fromCache.GetSize()), cache);
    ASSERT_EQ(AllDeclarations(fromCache).size(), 5u);
    EXPECT_STREQ(AllDeclarations(fromCache)[3].m_Id.c_str(), "after_inner");
}

TEST_F(SoundRegistryFiles, CorruptedCacheFallsBackToXmlAndMissingBothFails)
{
    // One registry is used for all the loads, which also shows that a failed Load can be followed
    // by a successful one.
    CSoundRegistry registry;
    EXPECT_FALSE(registry.Load());
    EXPECT_EQ(registry.GetImage(), nullptr);
    EXPECT_EQ(registry.GetCount(), 0u);

    // A cache that claims more records than it holds is refused for the XML.
    std::string cache = CSoundCacheWriter::Image({Entry::Named("x.ogg", "from_cache")});
    // Byte 4 is the lowest byte of the little-endian count. With 2 there the cache claims 8 + 704
    // = 712 bytes but has 360.
    cache[4] = 2;
    m_Dir.Write("properties/sounds.bindump", cache);
    // There is no XML yet, so the refused cache leaves nothing to fall back to.
    EXPECT_FALSE(registry.Load());
    m_Dir.Write("properties/sounds.xml", R"(<?xml version="1.0"?><sounds><sound id="from_xml"/></sounds>)");
    ASSERT_TRUE(registry.Load());
    ASSERT_EQ(registry.GetCount(), 1u);
    SSoundDeclaration d;
    ASSERT_TRUE(registry.GetDeclaration(0, d));
    EXPECT_STREQ(d.m_Id.c_str(), "from_xml");
    // With a count of 1 the last valid index is 0.
    EXPECT_FALSE(registry.GetDeclaration(1, d));
}

TEST_F(SoundRegistryFiles, MalformedXmlKeepsTheRecordsReadBeforeTheError)
{
    // The text breaks off inside the second sound's volume value. Whether that second record is
    // kept is left open, so the test asks for at least one record and checks just the first.
    m_Dir.Write("properties/sounds.xml",
                R"(<?xml version="1.0"?><sounds><sound id="first" volume="10"/><sound id="second" volume="20)");
    CSoundRegistry registry;
    ASSERT_TRUE(registry.Load());
    const std::vector<SSoundDeclaration> all = AllDeclarations(registry);
    ASSERT_GE(all.size(), 1u);
    EXPECT_STREQ(all[0].m_Id.c_str(), "first");
    EXPECT_FLOAT_EQ(all[0].m_Volume, 10);
}

TEST_F(SoundRegistryFiles, OverlongValuesAreCutToTheirFields)
{
    // Both lengths are well past the capacities of 88 and 120. One character of each field goes to
    // the terminator, which leaves 87 and 119.
    const std::string longId(300, 'i');
    const std::string longFile(2000, 'F');
    m_Dir.Write("properties/sounds.xml", "<?xml version=\"1.0\"?><sounds><sound id=\"" + longId + "\" file=\"" +
                                             longFile + "\" group_template=\"" + longId + "\"/></sounds>");
    CSoundRegistry registry;
    ASSERT_TRUE(registry.Load());
    SSoundDeclaration d;
    ASSERT_TRUE(registry.GetDeclaration(0, d));
    EXPECT_EQ(d.m_Id.view(), std::string(87, 'i'));
    EXPECT_EQ(d.m_GroupTemplate.view(), std::string(87, 'i'));
    EXPECT_EQ(d.m_File.view(), std::string(119, 'f'));
    // The hash has to be that of the cut text; a hash taken over all 300 characters would not
    // match the stored name.
    EXPECT_EQ(d.m_Id.CachedHash(), mw::core::CFixedString::CalcHash(d.m_Id.c_str(), 87));
}

TEST(SoundRegistry, MalformedCacheHeadersAreRefused)
{
    // The valid image is 360 bytes, and the count sits in bytes 4 to 7. The variants below change
    // the count and leave the size alone.
    const std::string one = CSoundCacheWriter::Image({Entry::Named("a.ogg", "a")});
    std::string countTooLarge = one;
    countTooLarge[4] = 2;
    std::string countHuge = one;
    countHuge.replace(4, 4, "\xFF\xFF\xFF\xFF");
    // The product is 4294967424, which leaves 128 in 32 bits. Then 8 + 128 would fit in 360 bytes
    // and the count would pass, so the size check needs wider arithmetic. The replacement is given
    // a length because its last byte is zero.
    std::string countWraps = one;
    // 0x00BA2E8C * 352 wraps a 32-bit product to a small number.
    countWraps.replace(4, 4, std::string("\x8C\x2E\xBA\x00", 4));
    // The accepted rows set the limits of the check: no records is a valid image, bytes after the
    // last record are tolerated, and the magic is not compared. Texts with zero bytes in them
    // carry an explicit length.
    const struct
    {
        const char* m_Name;
        std::string m_Bytes;
        bool m_Accepted;
    } cases[] = {
        {"empty", "", false},
        {"magic only", "SNDS", false},
        {"seven bytes", std::string("SNDS\0\0\0", 7), false},
        {"no records", std::string("SNDS\0\0\0\0", 8), true},
        {"one record", one, true},
        {"one byte short", one.substr(0, one.size() - 1), false},
        {"count too large", countTooLarge, false},
        {"count huge", countHuge, false},
        {"count wraps in 32 bits", countWraps, false},
        {"trailing bytes", one + "xyz", true},
        {"other magic", "ABCD" + one.substr(4), true},
    };
    for (const auto& c : cases)
    {
        CSoundRegistry registry;
        EXPECT_EQ(registry.TakeImage(c.m_Bytes.data(), c.m_Bytes.size()), c.m_Accepted) << c.m_Name;
        // A non-null image tells an accepted cache without records from a refused one, as both
        // have a count of 0.
        EXPECT_EQ(registry.GetImage() != nullptr, c.m_Accepted) << c.m_Name;
        if (!c.m_Accepted)
        {
            EXPECT_EQ(registry.GetCount(), 0u) << c.m_Name;
        }
    }
}

TEST(SoundRegistry, MalformedRecordNamesSkipOnlyThatRecord)
{
    // Byte patches applied to the second of three records.
    const struct
    {
        const char* m_Name;
        // Counted from the start of the record: the file name is at 0, the id at 128 and the group
        // at 224. Each starts with an 8-byte header, length at +0 and capacity at +2, followed by
        // its characters. A length of 0x78 is 120, the whole file capacity, with no room for a
        // terminator. The "z" overwrites the zero after the one-character id.
        size_t m_Offset;
        std::string m_Bytes;
    } cases[] = {
        {"file length at capacity", 0, std::string("\x78\x00", 2)},
        {"file capacity wrong", 2, std::string("\x58\x00", 2)},
        {"id capacity huge", 128 + 2, std::string("\xFF\xFF", 2)},
        {"id not terminated", 128 + 8 + 1, "z"},
        {"group length past capacity", 224, std::string("\xFF\x00", 2)},
        {"group capacity zero", 224 + 2, std::string("\x00\x00", 2)},
    };
    for (const auto& c : cases)
    {
        std::string image = CSoundCacheWriter::Image({Entry::Named("a.ogg", "a"), Entry::Named("b.ogg", "b"), Entry::Named("c.ogg", "c")});
        // Skips the image header and the first record, so the patch lands in the record with id
        // "b".
        image.replace(8 + 352 + c.m_Offset, c.m_Bytes.size(), c.m_Bytes);
        CSoundRegistry registry;
        ASSERT_TRUE(registry.TakeImage(image.data(), image.size())) << c.m_Name;
        SSoundDeclaration d;
        EXPECT_TRUE(registry.GetDeclaration(0, d)) << c.m_Name;
        EXPECT_FALSE(registry.GetDeclaration(1, d)) << c.m_Name;
        // The record after the bad one keeps its index 2; records are not moved up to close the
        // gap.
        ASSERT_TRUE(registry.GetDeclaration(2, d)) << c.m_Name;
        EXPECT_STREQ(d.m_Id.c_str(), "c") << c.m_Name;
    }
}

TEST(SoundRegistry, CacheNamesAreCopiedOutWithTrueHashesFromAnyAddress)
{
    std::string image = CSoundCacheWriter::Image({Entry::Named("a.ogg", "clicky", "voice")});
    // Offset 140 is the hash in the id's header. The group's stored hash is 0, as the writer makes
    // it, so neither stored value is the true one.
    image.replace(8 + 128 + 4, 2, "\x01\x02"); // a wrong stored id hash
    // Pack data may start at an odd address.
    const std::string shifted = "x" + image;
    CSoundRegistry registry;
    // The size is that of the image without the extra leading byte.
    ASSERT_TRUE(registry.TakeImage(shifted.data() + 1, image.size()));
    SSoundDeclaration d;
    ASSERT_TRUE(registry.GetDeclaration(0, d));
    EXPECT_TRUE(d.m_Id.Equals(mw::core::CFixedString88("clicky")));
    EXPECT_TRUE(d.m_GroupTemplate.Equals(mw::core::CFixedString88("voice")));
    EXPECT_STREQ(d.m_File.c_str(), "a.ogg");
}

} // namespace
