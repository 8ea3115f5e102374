/*
 * Checks how ids for a profile are made and judged, how a profile slot is filled from XML text,
 * and how strictly attribute texts become numbers and truth values. The loading tests send a text
 * through LoadText and a temporary file, then compare the slot with values listed per case or with
 * a profile built by hand. The two flags of a profile travel in one integer that depends on its
 * ids, so a test sets ids and flags before it asks EncodeIntegrity for the value. The attribute
 * readers are also tried directly on a parsed document, with no profile around them.
 */
#include "game/shell/Profile.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "game/shell/AttributeReaders.h"
#include "tests/game/shell/ProfileFixtures.h"

namespace game::test
{
namespace
{

// Loads the text as a profile file into a fresh slot.
bool LoadText(CProfile& profile, const std::string& text)
{
    // The folder is a local, so it outlives the LoadXml call in the return expression and the file
    // is there to be read.
    mw::test::CTempDir dir;
    return profile.LoadXml(Wide(dir.Write("p.prf", text)).c_str());
}

TEST(ProfileId, FreshIdsHaveTheFormatAndDiffer)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
    {
        const ProfileId id = MakeProfileId();
        EXPECT_TRUE(IsValidProfileId(id.text)) << id.text;
        // The terminator must stand right behind the last character, because the text is used as a
        // C string here.
        EXPECT_EQ(id.text[kProfileIdLength], 0);
        seen.insert(id.text);
    }
    // A set drops duplicates, so one repeated id among the 200 would leave it smaller.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(ProfileId, OnlyEightLowerCaseLettersAndDigitsAreIds)
{
    for (const char* good : {"abcd1234", "00000000", "zzzzzzzz"})
        EXPECT_TRUE(IsValidProfileId(good)) << good;
    // Lengths 7 and 9 sit on either side of the valid 8. The path-like texts, such as "../../x1",
    // are exactly 8 characters long, so only the character check can turn them down.
    for (const char* bad : {"", "abcd123", "abcd12345", "ABCD1234", "../../x1", "ab/d1234", "ab\\d1234", "abc 1234",
                            "ab.d1234"})
        EXPECT_FALSE(IsValidProfileId(bad)) << bad;
}

TEST(Profile, IntegrityValueCarriesBothFlagsAndBelongsToTheIds)
{
    // Bit 0 stands for the completed flag and bit 1 for the pending unlock: 2 means not completed
    // but pending. The four values cover each combination.
    for (int flags = 0; flags < 4; ++flags)
    {
        CProfile written;
        written.m_Uid = MakeProfileId();
        written.m_CeUid = MakeProfileId();
        written.m_GameCompleted = (flags & 1) != 0;
        written.m_UnlockPending = (flags & 2) != 0;
        CProfile read = written;
        // Both flags start as the opposite of what is expected, so a decode that wrote nothing
        // would fail. The ids stay as copied, since the value is only good under them.
        read.m_GameCompleted = !written.m_GameCompleted;
        read.m_UnlockPending = !written.m_UnlockPending;
        read.DecodeIntegrity(written.EncodeIntegrity());
        EXPECT_EQ(read.m_GameCompleted, written.m_GameCompleted) << flags;
        EXPECT_EQ(read.m_UnlockPending, written.m_UnlockPending) << flags;
    }
    // The same value under other ids clears both flags.
    CProfile a;
    // Nine characters are copied so that the terminator comes along with the eight of the id.
    std::copy_n("abc0defg", 9, a.m_Uid.text);
    std::copy_n("hijklm0n", 9, a.m_CeUid.text);
    a.m_GameCompleted = a.m_UnlockPending = true;
    CProfile b = a;
    // One character is enough: "abc0defg" becomes "abc1defg", still a well-formed id but no longer
    // the one the value was made for.
    b.m_Uid.text[3] = '1';
    b.DecodeIntegrity(a.EncodeIntegrity());
    EXPECT_FALSE(b.m_GameCompleted);
    EXPECT_FALSE(b.m_UnlockPending);
}

TEST(Profile, LoadsEveryFieldOfAProfileFile)
{
    CProfile source;
    std::copy_n("k2m4p6r8", 9, source.m_Uid.text);
    std::copy_n("a1b2c3d4", 9, source.m_CeUid.text);
    source.m_GameCompleted = source.m_UnlockPending = true;
    CProfile profile;
    // The name goes in as UTF-8 bytes with an XML entity and must come out as the UTF-16 text
    // assigned below.
    ASSERT_TRUE(LoadText(profile, ProfileXml(ProfileAttributes("k2m4p6r8", "a1b2c3d4", "J\xC3\xB6rg &amp; Co") +
                                             " d=\"" + std::to_string(source.EncodeIntegrity()) + "\"")));
    source.m_Name.Assign(u"J\u00f6rg & Co");
    source.GetSettings() = CProfile::Settings{10, 20, 30, false, 1};
    ExpectSameProfile(profile, source);
}

TEST(Profile, LoadEdgeCases)
{
    const std::string ids = "uid=\"abcd1234\" ce_uid=\"efgh5678\"";
    struct Case
    {
        const char* what;
        std::string text;
        bool loads;
        // What the slot holds afterwards; the slot starts with the defaults.
        std::string name;
        uint16_t soundVolume;
        uint16_t difficulty;
        bool customCursors;
    };
    // The refused rows show the order of loading: "Ann" is kept although the ids are bad, while
    // sound_vol 5 is not taken and the default 70 stays. Text that does not parse leaves even the
    // name empty. A 20-character name is cut to its first 15. An empty number gives 0, but a
    // malformed one keeps the default.
    const Case cases[] = {
        {"7-character uid", ProfileXml("name=\"Ann\" uid=\"abcd123\" ce_uid=\"efgh5678\" sound_vol=\"5\""), false,
         "Ann", 70, 2, true},
        {"9-character ce_uid", ProfileXml("name=\"Ann\" uid=\"abcd1234\" ce_uid=\"efgh56789\""), false, "Ann", 70, 2,
         true},
        {"uid that leaves the folder", ProfileXml("name=\"Ann\" uid=\"../../x1\" ce_uid=\"efgh5678\""), false, "Ann",
         70, 2, true},
        {"upper-case uid", ProfileXml("name=\"Ann\" uid=\"ABCD1234\" ce_uid=\"efgh5678\""), false, "Ann", 70, 2, true},
        {"missing ids", ProfileXml("name=\"Ann\""), false, "Ann", 70, 2, true},
        {"20-character name", ProfileXml("name=\"abcdefghijklmnopqrst\" " + ids), true, "abcdefghijklmno", 70, 2,
         true},
        {"missing values keep the defaults", ProfileXml(ids), true, "", 70, 2, true},
        {"empty values read as 0", ProfileXml(ids + " sound_vol=\"\" difficulty=\"\" custom_cursors=\"\""), true, "",
         0, 0, false},
        {"volumes are not clamped here", ProfileXml(ids + " sound_vol=\"250\""), true, "", 250, 2, true},
        {"a number with more text is ignored", ProfileXml(ids + " sound_vol=\"12abc\" difficulty=\"1 \""), true, "",
         70, 2, true},
        {"a number out of range is ignored", ProfileXml(ids + " sound_vol=\"65536\" difficulty=\"-1\""), true, "", 70,
         2, true},
        {"custom cursors only for \"true\"", ProfileXml(ids + " custom_cursors=\"True\""), true, "", 70, 2, false},
        {"any element name", "<?xml version=\"1.0\"?>\n<Other name=\"Bo\" " + ids + " />", true, "Bo", 70, 2, true},
        {"damaged file", "<Profile name=\"Ann\" " + ids, false, "", 70, 2, true},
        {"empty file", "", false, "", 70, 2, true},
    };
    for (const Case& c : cases)
    {
        CProfile profile;
        EXPECT_EQ(LoadText(profile, c.text), c.loads) << c.what;
        EXPECT_EQ(Narrow(profile.m_Name.view()), c.name) << c.what;
        EXPECT_EQ(profile.GetSettings().soundVolume, c.soundVolume) << c.what;
        EXPECT_EQ(profile.GetSettings().difficulty, c.difficulty) << c.what;
        EXPECT_EQ(profile.GetSettings().customCursors, c.customCursors) << c.what;
        if (!c.loads)
        {
            EXPECT_STREQ(profile.m_Uid.text, "") << c.what << ": no id is taken from a refused file";
            EXPECT_STREQ(profile.m_CeUid.text, "") << c.what;
        }
    }

    CProfile missing;
    EXPECT_FALSE(missing.LoadXml(u"/nonexistent-folder/abcd1234.prf"));
}

TEST(Profile, FlagsAreClearedByAMissingWrongOrUnreadableIntegrityValue)
{
    CProfile owner;
    std::copy_n("abcd1234", 9, owner.m_Uid.text);
    std::copy_n("efgh5678", 9, owner.m_CeUid.text);
    owner.m_GameCompleted = owner.m_UnlockPending = true;
    const int good = owner.EncodeIntegrity();
    const std::string attributes = ProfileAttributes("abcd1234", "efgh5678");
    // In turn: no value, a value off by one, text that is no number, and 40000, which is more than
    // a signed 16-bit number holds.
    for (const std::string& d : {std::string(), " d=\"" + std::to_string(good + 1) + "\"", std::string(" d=\"x\""),
                                 std::string(" d=\"40000\"")})
    {
        CProfile profile;
        // The flags start set, so the load itself has to clear them. It still succeeds, because a
        // bad integrity value costs the flags and not the profile.
        profile.m_GameCompleted = profile.m_UnlockPending = true;
        ASSERT_TRUE(LoadText(profile, ProfileXml(attributes + d))) << d;
        EXPECT_FALSE(profile.m_GameCompleted) << d;
        EXPECT_FALSE(profile.m_UnlockPending) << d;
    }
}

TEST(AttributeReaders, StrictNumbersAndTruthValues)
{
    mw::core::CSettings document;
    const std::string xml = "<?xml version=\"1.0\"?>\n<a e=\"\" n=\"-12\" p=\"+7\" big=\"32768\" neg=\"-1\" "
                            "hex=\"0x10\" sp=\" 5\" t=\"true\" T=\"TRUE\" />";
    ASSERT_TRUE(document.LoadXmlFromMemory(xml.data(), xml.size()));
    const mw::core::CSettingsGroup& a = document.GetFirstChild();
    struct Case
    {
        // The result tells whether the text was acceptable, not whether a value was stored:
        // "absent" returns true and leaves 99, while "e" returns true and stores 0. "big" holds
        // 32768, one more than int16_t takes, so only the unsigned reader accepts it.
        const char* key;
        bool shortRead;
        int16_t shortValue;
        bool ushortRead;
        uint16_t ushortValue;
    };
    // The outputs start at 99; a refused text leaves them there.
    const Case cases[] = {
        {"absent", true, 99, true, 99}, {"e", true, 0, true, 0},        {"n", true, -12, false, 99},
        {"p", true, 7, true, 7},        {"big", false, 99, true, 32768}, {"neg", true, -1, false, 99},
        {"hex", false, 99, false, 99},  {"sp", false, 99, false, 99},
    };
    for (const Case& c : cases)
    {
        int16_t s = 99;
        uint16_t u = 99;
        EXPECT_EQ(ReadShortAttribute(a, c.key, s), c.shortRead) << c.key;
        EXPECT_EQ(s, c.shortValue) << c.key;
        EXPECT_EQ(ReadUShortAttribute(a, c.key, u), c.ushortRead) << c.key;
        EXPECT_EQ(u, c.ushortValue) << c.key;
    }
    bool flag = true;
    ReadBoolAttribute(a, "absent", flag);
    EXPECT_TRUE(flag) << "an absent key keeps the value";
    // From here each call starts with the opposite of its expected result, so a reader that left
    // the flag alone would be noticed.
    ReadBoolAttribute(a, "T", flag);
    EXPECT_FALSE(flag);
    ReadBoolAttribute(a, "t", flag);
    EXPECT_TRUE(flag);
}

} // namespace
} // namespace game::test
