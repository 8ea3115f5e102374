/*
 * Checks CStringTable from two sides: tables built in memory with BuildFromXml, and tables loaded
 * through CResourceFileSystem from files on disk. Expected images come from the separate writer in
 * StringTableImage.h, so the table's own builder is not compared with itself. File tests run
 * inside a temporary folder, because sources are found by relative path, and read the log back to
 * see what was reported; the last test reads the program's data folder instead. The current
 * directory, the log and the table behind CLocalizedString are shared by the whole process, so
 * these tests cannot run side by side in threads.
 */
#include "core/StringTable.h"

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/LocalizedString.h"
#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "core/TextHelpers.h"
#include "tests/core/StringTableImage.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::core;
using mw::test::CompiledStringTable;
using mw::test::StringTableEntries;
using mw::test::Utf16StringTable;

// Searched for as a part of the log text, both to prove that a bad file was reported and that good
// ones were not.
const char kCorrupted[] = "strings.bindump is corrupted or contains wrong encoding.";

std::string Xml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings>" + body + "</strings>\n";
}

// A null pointer becomes the visible text "(null)", since building a std::u16string from null is
// undefined; a wrong null then fails as an ordinary mismatch.
std::u16string Text(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string(u"(null)");
}

// Copies the raw image with its explicit size, because the bytes hold zeros (text terminators,
// high halves of small numbers) that would end a C string early.
std::string Image(const CStringTable& table)
{
    return std::string(reinterpret_cast<const char*>(table.GetImage()), table.GetImageSize());
}

// A program folder of its own with the log open in it; the test runs inside it.
class StringTableFiles : public testing::Test
{
protected:
    // The old directory is taken in the initializer list, before the body changes it; the
    // destructor needs it to go back.
    StringTableFiles() : m_Before(std::filesystem::current_path())
    {
        // Tests name their files by relative paths such as properties/strings.xml, which resolve
        // against this folder.
        std::filesystem::current_path(m_Dir.Path());
        CLog::GetInstance().Open(Utf8ToWide((m_Dir.Path() / "log.mwlog").string()));
    }
    // The body runs before the members are destroyed, so the process has already left the
    // temporary folder when m_Dir goes away.
    ~StringTableFiles() override { std::filesystem::current_path(m_Before); }

    void Write(const std::string& path, const std::string& bytes) { m_Dir.Write(path, bytes); }
    void Remove(const std::string& path) { std::filesystem::remove(m_Dir.Path() / path); }
    std::string Log()
    {
        // Pushes out what the log still buffers; otherwise the file read next could lack the
        // latest messages.
        CLog::GetInstance().Flush();
        return mw::test::ReadFileBytes(m_Dir.Path() / "log.mwlog");
    }

    mw::test::CTempDir m_Dir;
    std::filesystem::path m_Before;
};

// The XML gives the ids as 2, 1, -7, while the image must hold them as -7, 1, 2: ids are ordered
// as signed numbers, so a negative one comes first.
TEST(StringTable, XmlSourceBuildsSortedImageAndMissesShareOneBuffer)
{
    CStringTable table;
    const std::string xml = Xml("<s id='2'>two</s><s id='1'>one</s><s id='-7'>minus</s>");
    ASSERT_TRUE(table.BuildFromXml(xml.data(), xml.size()));
    EXPECT_TRUE(table.IsOwned());
    EXPECT_EQ(std::memcmp(table.GetImage(), "S16L", 4), 0);
    // The image is what a writer of the format makes from the same strings.
    EXPECT_EQ(Image(table), Utf16StringTable({{1, u"one"}, {2, u"two"}, {-7, u"minus"}}));

    EXPECT_EQ(Text(table.GetString(1)), u"one");
    EXPECT_EQ(Text(table.GetString(2)), u"two");
    EXPECT_EQ(Text(table.GetString(-7)), u"minus");

    // The pointer is kept on purpose. The second miss returns the same address, and the text
    // behind it changes from 3 to -12345, so a caller must copy a not-found text before the next
    // miss.
    const char16_t* miss = table.GetString(3);
    EXPECT_EQ(Text(miss), u"! string 3 is not found !");
    EXPECT_EQ(table.GetString(-12345), miss);
    EXPECT_EQ(Text(miss), u"! string -12345 is not found !");

    // The image taken as it is by another table; bytes of another kind are not.
    CStringTable copy;
    ASSERT_TRUE(copy.TakeImage(table.GetImage(), table.GetImageSize()));
    EXPECT_EQ(Text(copy.GetString(2)), u"two");
    std::string other = Image(table);
    // Turns the magic "S16L" into "S16X" and leaves the rest valid, so the refusal can only come
    // from the magic. The failed call also leaves the table unloaded, although it held a good
    // image before.
    other[3] = 'X';
    EXPECT_FALSE(copy.TakeImage(reinterpret_cast<const uint8_t*>(other.data()), other.size()));
    EXPECT_FALSE(copy.IsLoaded());
}

// An id stays pending until the next leaf text, whichever element holds that text. The id may sit
// on any element, and the attribute name is accepted as "ID" as well as "id".
TEST(StringTable, LeafTextsAfterAnIdAreTakenWhateverTheElement)
{
    CStringTable table;
    // The literal is split before the "e" because a hex escape takes as many hex digits as follow,
    // and "\x9Fe" would be read as one oversized escape. The four-byte UTF-8 character must come
    // out as a UTF-16 surrogate pair.
    const std::string xml = Xml("<group><title ID='10'>Gr\xC3\xBC\xC3\x9F" "e &amp; \xF0\x9F\x98\x80</title></group>"
                                "<s id='11'><b/>not a leaf</s><x>no id</x><s id='12'>twelve</s>"
                                "<s id='13'></s>");
    ASSERT_TRUE(table.BuildFromXml(xml.data(), xml.size()));
    EXPECT_EQ(Text(table.GetString(10)), u"Grüße & \U0001F600");
    // Id 11's own text is not a leaf's; the next leaf text (of <x>) takes it.
    EXPECT_EQ(Text(table.GetString(11)), u"no id");
    EXPECT_EQ(Text(table.GetString(12)), u"twelve");
    // An empty element still makes an entry: the lookup gives an empty text, not the not-found
    // text, and the entry counts among the four.
    EXPECT_EQ(Text(table.GetString(13)), u"");
    EXPECT_EQ(table.GetCount(), 4u);
}

// Id 5 occurs twice with id 4 in between, so the repeat is not next to the first in the source.
// The earlier text wins and the count is 2, not 3.
TEST(StringTable, RepeatedIdKeepsTheFirstTextAndOneEntry)
{
    CStringTable table;
    const std::string xml = Xml("<s id='5'>first</s><s id='4'>four</s><s id='5'>second</s>");
    ASSERT_TRUE(table.BuildFromXml(xml.data(), xml.size()));
    EXPECT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(Text(table.GetString(5)), u"first");
    EXPECT_EQ(Text(table.GetString(4)), u"four");
}

TEST(StringTable, TextLongerThanAnArenaBlockIsKeptWhole)
{
    // 20,000 UTF-16 units do not fit in a 32 KiB block of the builder's arena.
    const std::string longText(20000, 'x');
    CStringTable table;
    // The long text takes 40,000 bytes against the block's 32,768. The short strings on both sides
    // show that storing it neither damages earlier texts nor upsets those stored later.
    const std::string xml = Xml("<s id='1'>short</s><s id='2'>" + longText + "</s><s id='3'>after</s>");
    ASSERT_TRUE(table.BuildFromXml(xml.data(), xml.size()));
    EXPECT_EQ(Text(table.GetString(2)), std::u16string(20000, u'x'));
    EXPECT_EQ(Text(table.GetString(1)), u"short");
    EXPECT_EQ(Text(table.GetString(3)), u"after");
}

// The smallest tables are the edge cases of a search by id. Id 0 is used because it is an ordinary
// id: the empty table must miss it and the one-entry table must find it.
TEST(StringTable, SingleEntryAndEmptyTableAnswerByDirectTest)
{
    CStringTable empty;
    EXPECT_EQ(Text(empty.GetString(0)), u"! string 0 is not found !");

    CStringTable one;
    const std::string xml = Xml("<s id='0'>zero</s>");
    ASSERT_TRUE(one.BuildFromXml(xml.data(), xml.size()));
    EXPECT_EQ(Text(one.GetString(0)), u"zero");
    EXPECT_EQ(Text(one.GetString(1)), u"! string 1 is not found !");
}

// "$" followed by digits is replaced by the string of that id, and "$$" gives one "$". The whole
// digit run counts, so "$12abc" asks for 12, not for 1; leading zeros do not matter. Without
// digits the id is 0, which is why "$-1" looks up 0 and leaves "-1" behind: a negative id cannot
// be referenced. "$$$1$$" reads from the left as "$$", "$1", "$$". The number 4294967297 is 2^32 +
// 1 and would wrap around to id 1, "one".
TEST(StringTable, ExpandReplacesReferences)
{
    CStringTable table;
    const std::string xml = Xml("<s id='1'>one</s><s id='2'>two</s><s id='12'>twelve</s><s id='3'>$1</s>");
    ASSERT_TRUE(table.BuildFromXml(xml.data(), xml.size()));
    const struct
    {
        const char16_t* Source;
        const char16_t* Expanded;
    } cases[] = {
        {u"a$1b", u"aoneb"},
        {u"$$1", u"$1"},
        {u"cost: $", u"cost: ! string 0 is not found !"},
        {u"$12abc", u"twelveabc"},
        {u"$1$2", u"onetwo"},
        {u"$01 $002", u"one two"},
        {u"$-1", u"! string 0 is not found !-1"},
        // Expansion is one pass: a table text holding "$1" stays as it is.
        {u"$3", u"$1"},
        {u"$$$1$$", u"$one$"},
        // A digit run beyond the 32-bit range saturates instead of wrapping
        // around to some other id.
        {u"$4294967297", u"! string 2147483647 is not found !"},
        {u"no references", u"no references"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.Expand(c.Source), c.Expanded) << mw::core::WideToUtf8(c.Source);
    // The narrow variant takes UTF-8 and returns UTF-16, so the two-byte sequences must each
    // become one unit while the reference is replaced as before.
    EXPECT_EQ(table.ExpandNarrow("Gr\xC3\xB6\xC3\x9F" "e: $2"), u"Größe: two");
}

TEST(StringTable, LocalizedStringExpandsWithTheProgramTableOnlyWhenAssigned)
{
    // CLocalizedString takes no table as an argument and expands with this shared instance, so a
    // local table would have no effect on it.
    CStringTable& table = CStringTable::GetInstance();
    const std::string first = Xml("<s id='1'>Play</s>");
    ASSERT_TRUE(table.BuildFromXml(first.data(), first.size()));
    CLocalizedString label(u"[$1]");
    EXPECT_EQ(label.GetSource(), u"[$1]");
    EXPECT_EQ(label.GetText(), u"[Play]");

    const std::string second = Xml("<s id='1'>Spielen</s>");
    // Building again replaces the earlier contents. The label keeps "[Play]" because its text was
    // fixed when it was assigned; after a language change, a label must be assigned again to show
    // the new strings.
    ASSERT_TRUE(table.BuildFromXml(second.data(), second.size()));
    EXPECT_EQ(label.GetText(), u"[Play]");
    label.Assign(u"$1!");
    EXPECT_EQ(label.GetText(), u"Spielen!");
    EXPECT_EQ(CLocalizedString().GetText(), u"");
}

// The same three strings go through each kind of source and must end as the same bytes after the
// magic. Only the XML makes the table own its image, since there the image has to be built.
TEST_F(StringTableFiles, EveryFileGivesTheSameImage)
{
    const StringTableEntries entries = {{1, u"one"}, {-3, u"minus three"}, {40, u"Grüße"}};
    const std::string xml = Xml("<s id='1'>one</s><s id='-3'>minus three</s><s id='40'>Gr\xC3\xBC\xC3\x9F" "e</s>");
    const struct
    {
        const char* Path;
        std::string Bytes;
        bool Owned;
    } sources[] = {
        {"properties/strings.bindump", CompiledStringTable(entries), false},
        {"properties/strings.xml.bin_utf16le", Utf16StringTable(entries), false},
        {"properties/strings.xml", xml, true},
    };
    const std::string expected = Utf16StringTable(entries);
    for (const auto& source : sources)
    {
        // One source exists at a time. It is removed at the end of the pass, as a file left behind
        // could be chosen in place of the next one.
        Write(source.Path, source.Bytes);
        CResourceFileSystem files(nullptr);
        CStringTable table;
        table.Load(files);
        ASSERT_TRUE(table.IsLoaded()) << source.Path;
        EXPECT_EQ(table.IsOwned(), source.Owned) << source.Path;
        // Compiled files differ from the others only in their magic.
        EXPECT_EQ(Image(table).substr(4), expected.substr(4)) << source.Path;
        EXPECT_EQ(Text(table.GetString(40)), u"Grüße") << source.Path;
        Remove(source.Path);
    }
    EXPECT_EQ(Log().find(kCorrupted), std::string::npos);
}

TEST_F(StringTableFiles, CompiledFileComesFirst)
{
    Write("properties/strings.bindump", CompiledStringTable({{1, u"compiled"}}));
    Write("properties/strings.xml.bin_utf16le", Utf16StringTable({{1, u"utf16"}}));
    Write("properties/strings.xml", Xml("<s id='1'>xml</s>"));
    CResourceFileSystem files(nullptr);
    CStringTable table;
    table.Load(files);
    EXPECT_EQ(Text(table.GetString(1)), u"compiled");
}

// With "de" the file under !langs/de is taken instead of the default one. "fr" has no folder here,
// so the default text is the fallback.
TEST_F(StringTableFiles, LanguageFolderStringOverridesTheDefault)
{
    Write("properties/strings.xml", Xml("<s id='1'>Play</s><s id='2'>Quit</s>"));
    Write("!langs/de/properties/strings.xml", Xml("<s id='1'>Spielen</s><s id='2'>Beenden</s>"));
    {
        CResourceFileSystem german("de");
        CStringTable table;
        table.Load(german);
        EXPECT_EQ(Text(table.GetString(1)), u"Spielen");
        EXPECT_EQ(table.Expand(u"$1 / $2"), u"Spielen / Beenden");
    }
    CResourceFileSystem french("fr");
    CStringTable table;
    table.Load(french);
    EXPECT_EQ(Text(table.GetString(1)), u"Play");
}

// The language is decided before the file format: a German XML beats both base files, even though
// a compiled file is preferred within one folder. Otherwise a translation shipped as XML would be
// hidden by the untranslated compiled strings.
TEST_F(StringTableFiles, TranslationGivenAsXmlWinsOverTheBaseCompiledFiles)
{
    Write("properties/strings.bindump", CompiledStringTable({{1, u"Play"}}));
    Write("properties/strings.xml.bin_utf16le", Utf16StringTable({{1, u"Play"}}));
    Write("!langs/de/properties/strings.xml", Xml("<s id='1'>Spielen</s>"));
    CResourceFileSystem german("de");
    CStringTable table;
    table.Load(german);
    EXPECT_EQ(Text(table.GetString(1)), u"Spielen");

    // A compiled file of the language itself is still preferred.
    Write("!langs/de/properties/strings.bindump", CompiledStringTable({{1, u"Spielen (compiled)"}}));
    CStringTable compiled;
    // The file system object was created before this compiled file was written, yet the load finds
    // it, so the choice of file is made at load time.
    compiled.Load(german);
    EXPECT_EQ(Text(compiled.GetString(1)), u"Spielen (compiled)");
    EXPECT_EQ(Log().find(kCorrupted), std::string::npos);
}

// Each case spoils one property of a valid file and expects three things: an error caption in the
// log, the corruption message, and the string from the XML that stands beside it.
TEST_F(StringTableFiles, MalformedCompiledFilesAreReportedAndTheXmlIsUsed)
{
    // Layout the patches rely on: magic at 0, count at 4, first id at 8, its text offset at 12,
    // second entry at 16, texts from 24. "one" and "two" take 8 bytes each with their terminators,
    // so the file is 40 bytes long.
    const std::string good = CompiledStringTable({{1, u"one"}, {2, u"two"}});
    // Works on a fresh copy, so cases do not add up. For example, patched(12, 25) moves the first
    // text offset from 24 to the odd 25, and patched(8, 7) puts id 7 before id 2.
    auto patched = [&good](size_t at, uint32_t value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    const struct
    {
        const char* What;
        const char* Path;
        std::string Bytes;
    } cases[] = {
        {"version 2", "properties/strings.bindump", std::string("S16\x02", 4) + good.substr(4)},
        {"shorter than its magic", "properties/strings.bindump", "S16"},
        {"header cut", "properties/strings.bindump", good.substr(0, 6)},
        {"count past the end", "properties/strings.bindump", patched(4, 1000)},
        {"offset past the end", "properties/strings.bindump", patched(12, 4000)},
        {"offset inside the entries", "properties/strings.bindump", patched(12, 8)},
        {"odd offset", "properties/strings.bindump", patched(12, 25)},
        {"ids out of order", "properties/strings.bindump", patched(8, 7)},
        {"text not terminated", "properties/strings.bindump", good.substr(0, good.size() - 2)},
        {"UTF-16 file with another magic", "properties/strings.xml.bin_utf16le", good},
    };
    Write("properties/strings.xml", Xml("<s id='1'>from xml</s>"));
    for (const auto& c : cases)
    {
        Write(c.Path, c.Bytes);
        // The log grows over the whole loop; only what is added after this point is searched, or
        // the message of an earlier case would satisfy a later one.
        const size_t logBefore = Log().size();
        CResourceFileSystem files(nullptr);
        CStringTable table;
        table.Load(files);
        EXPECT_EQ(Text(table.GetString(1)), u"from xml") << c.What;
        const std::string log = Log().substr(logBefore);
        EXPECT_NE(log.find("caption: Error"), std::string::npos) << c.What;
        EXPECT_NE(log.find(kCorrupted), std::string::npos) << c.What;
        Remove(c.Path);
    }
}

// A failed load leaves the table usable: lookups and expansion still return the not-found text, so
// callers need not check IsLoaded first.
TEST_F(StringTableFiles, WithoutAnySourceEveryLookupIsTheNotFoundText)
{
    CResourceFileSystem files(nullptr);
    CStringTable table;
    table.Load(files);
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_EQ(Text(table.GetString(1)), u"! string 1 is not found !");
    EXPECT_EQ(table.Expand(u"[$1]"), u"[! string 1 is not found !]");
    EXPECT_NE(Log().find("[StringTable][3]: Failed to load StringTable data"), std::string::npos);
}

TEST_F(StringTableFiles, DamagedXmlKeepsTheStringsBeforeTheDamage)
{
    // The text breaks off inside the third id attribute. The two finished strings survive, and the
    // cut one must not appear under id 3.
    Write("properties/strings.xml", "<?xml version='1.0'?><strings><s id='1'>one</s><s id='2'>two</s><s id='3");
    CResourceFileSystem files(nullptr);
    CStringTable table;
    table.Load(files);
    EXPECT_EQ(Text(table.GetString(1)), u"one");
    EXPECT_EQ(Text(table.GetString(2)), u"two");
    EXPECT_EQ(Text(table.GetString(3)), u"! string 3 is not found !");
    EXPECT_NE(Log().find("is damaged"), std::string::npos);

    // Nothing at all can be read here, so the table stays unloaded. The log still holds the first
    // damage message, which is why the check below looks for the longer wording with "no string
    // was read".
    Write("properties/strings.xml", "not xml at all");
    CStringTable none;
    none.Load(files);
    EXPECT_FALSE(none.IsLoaded());
    EXPECT_NE(Log().find("[StringTable][3]: properties/strings.xml is damaged; no string was read"), std::string::npos);
}

// Guards the shipped strings: each language must hold exactly the ids listed here, and their
// references must resolve.
TEST(DemoStrings, EveryLanguageHoldsEveryTextAndTheReferencesResolve)
{
    const std::filesystem::path before = std::filesystem::current_path();
    // This test has no fixture, so it changes the directory itself and restores it in its last
    // line. An ASSERT in between would return early and leave later tests in the data folder; the
    // checks are therefore EXPECT.
    std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
    // Each id must appear once, because the size of this list is compared with the table's count.
    // A string added to the data needs its id here too, and a doubled id would make the count
    // check fail.
    const int ids[] = {1,   2,   10,  20,  21,  22,  23,  24,  25,  26,  27,  30,  31,  32,  40,  41,
                       42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,
                       58,  59,  60,  61,  110, 111, 112, 120, 121, 122, 123, 130, 131, 132, 133, 134,
                       135, 136, 140, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210,
                       221, 224, 225, 226, 227, 228, 229, 230, 231, 300, 301, 302, 332, 398, 447, 448, 617, 694, 778, 818,
                       883, 254, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1000, 1001, 1002,
                       // The miller's bedroom.
                       1010, 1011, 1012, 1013, 1014, 1015, 1016,
                       // The notepad's tasks and reminders.
                       1100, 1101, 1102, 1110, 1111, 1112,
                       // Level2's loft: its lines, tasks, reminders and places.
                       1380, 1381, 1382, 1383, 1384, 1385, 1386, 1387, 1388,
                       // Level2's jigsaw.
                       1340, 1341, 1342,
                       // Level2's counting frame and reef picture.
                       1320, 1321, 1322, 1323, 1330, 1331, 1332, 1654, 1659, 1660,
                       // Level2's mill model and cellar.
                       1350, 1351, 1352, 1353, 1354, 1355, 1356, 1357, 1358, 1359, 1360, 1361,
                       // Level2's toggle locks.
                       1300, 1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308,
                       // The tutorial and the game's message boxes.
                       233, 234, 1510, 1511, 1512, 1513, 1514, 1515, 1520, 1521,
                       // The cut scene at the end of Level1.
                       1470, 1471, 1472, 1473, 1474, 1475,
                       // Level2's workroom.
                       1600, 1601, 1602, 1603,
                       // The puzzles of the workroom's left half.
                       1560, 1561, 1562, 1563, 1564, 1565, 1566, 1567, 1568,
                       // The miller's ghost in the bedroom: his dialogue and the replies.
                       1420, 1421, 1422, 1423, 1424, 1425, 1430, 1431, 1432, 1433, 1440, 1441, 1442,
                       // The puzzles of the workroom's right half.
                       1610, 1611, 1613, 1620, 1621, 1623, 1630, 1631, 1633,
                       // mg24a: Level2's mill pond.
                       1700, 1701, 1702, 1703, 1704,
                       // mg24b: Level2's gear room and its puzzles.
                       1750, 1751, 1752, 1753, 1754, 1755, 1756, 1757, 1758,
                       // mg24a: the pond's archive fountain and pixie stones.
                       1705, 1706, 1710, 1712, 1720, 1722,
                       // The options, the player list, the name window and the strategy guide.
                       63, 353, 2060, 2061, 2062, 2063, 2064, 2065, 2068, 2069, 2070, 2071, 2072, 2073, 2074,
                       2075, 2076, 2077, 2078, 2080, 2081, 2082, 2083, 2084, 2085, 2086, 2087, 2088, 2089,
                       2095, 2096, 2097,
                       // The brewing room.
                       819, 2171, 2172, 2173, 2174, 2175, 2176, 2177,
                       // The menus' own widgets.
                       2000,
                       // The menus' dialogs, the main menu, difficulty, in-game menu and credits.
                       73, 74, 1139, 1189, 1402, 1403, 1404, 1881, 1882, 2020, 2021, 2022, 2023, 2024, 2025, 2026,
                       2027, 2028, 2029, 2030, 2031, 2032, 2033, 2034, 2035, 2036, 2037, 2038,
                       // The potion stand's remarks and the brewed potion's panel.
                       418, 419, 421, 758,
                       // The extras' windows and books, the tutorial's and the brewing stations' further texts.
                       1517, 1911, 2100, 2101, 2102, 2103, 2104, 2105, 2106, 2107, 2110, 2111, 2112, 2113, 2120, 2121,
                       2122, 2123, 2124, 2125, 2126, 2285, 2570, 2605,
                       // The cooking stations of the brewing room.
                       779, 780, 793, 824, 825, 826, 827, 828, 2190, 2191, 2192, 2193, 2194, 2195, 2196,
                       // The ingredient bar, the potions and their ingredients, the rusted box.
                       2150, 2151, 2152, 2153, 2154, 2155, 2156, 2157, 2158, 2159, 2160, 2161,
                       // mg24f: the pond's altar crystals, stump rings and shells.
                       1950, 1951, 1952, 1970, 1971, 1972,
                       // The rusted box, looked at.
                       2200};
    for (const char* language : {"en", "de"})
    {
        CResourceFileSystem files(language);
        CStringTable table;
        table.Load(files);
        for (int id : ids)
        {
            // One expansion covers two faults: an absent id gives the not-found text itself, and a
            // bad reference brings it into the text. As expansion is a single pass, a "$" left
            // over can mean a reference to a text with its own reference, so these texts cannot
            // show a literal dollar sign either.
            const std::u16string text = table.Expand(table.GetString(id));
            EXPECT_EQ(text.find(u"not found"), std::u16string::npos) << language << " " << id;
            EXPECT_EQ(text.find(u'$'), std::u16string::npos) << language << " " << id;
        }
        // The loop finds absent ids; this finds extra ones that the list does not name.
        EXPECT_EQ(table.GetCount(), std::size(ids)) << language;
    }
    CResourceFileSystem german("de");
    CStringTable table;
    table.Load(german);
    // The loop would also pass for "de" if the default strings were used as a fallback; a known
    // German text shows that the translation was really read.
    EXPECT_EQ(Text(table.GetString(20)), u"Spielen");
    std::filesystem::current_path(before);
}

} // namespace
