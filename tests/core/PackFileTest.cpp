/*
 * Packs a few small files with the tool's writer and checks that CPackFile and the directory
 * searches give back the same names and bytes. The reading tests write the image to a temporary
 * folder and open it from there, so the CTempDir is declared before the packs and outlives them.
 * The refusal test damages copies of one good image and checks them both in memory and as a file.
 * The last two tests run FindPackEntry and FindPackRange straight over the directory inside the
 * image string, which has to stay alive and unchanged meanwhile.
 */
#include "core/PackFile.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/MappedFile.h"
#include "tests/core/PackFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::core;
using mw::test::BuildPack;
using mw::test::EntryAt;
using mw::test::PatchU16;
using mw::test::PatchU32;

// The size is needed because file data may hold zero bytes and has no terminator to stop at.
// Callers assert that data is not null first.
std::string Bytes(const uint8_t* data, uint32_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

TEST(PackFile, FindsEveryFileOfAPackWrittenByTheTool)
{
    mw::test::CTempDir dir;
    const mw::test::PackFiles files = {
        {"properties/game.xml", "<settings/>"}, {"a", "1"}, {"textures/menu/bg.jpg", std::string(3000, 'j')},
        {"empty.txt", ""},                      {"\xC3\xA9t\xC3\xA9.ogg", "utf8 name"},
    };
    const std::string packBytes = BuildPack(files);
    CPackFile pack(dir.Write("game.pack", packBytes).string(), nullptr);
    ASSERT_TRUE(pack.IsValid());
    EXPECT_EQ(pack.end() - pack.begin(), 5);
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        // None of the files is 99 bytes long, so a LoadFile that left size alone would fail the
        // comparison below.
        uint32_t size = 99;
        const uint8_t* data = pack.LoadFile(name, size);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(Bytes(data, size), bytes);
        EXPECT_TRUE(pack.Owns(data));
        // Data starts on a 16-byte boundary, so images used in place stay aligned.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
        EXPECT_TRUE(pack.Contains(name));
        // The offset counts from the start of the pack, so the same range of the written image
        // must hold the file. The signed 64-bit result leaves -1 free to mean a miss.
        const int64_t offset = pack.GetEntry(name, size);
        ASSERT_GE(offset, 0);
        EXPECT_EQ(packBytes.substr(size_t(offset), size), bytes);
    }
}

TEST(PackFile, LookupsAreExactAndBoundedByTheKeyRoom)
{
    mw::test::CTempDir dir;
    // 111 characters is the longest name that fits: the room is 112 bytes and the terminator takes
    // one.
    const std::string longest(111, 'n');
    CPackFile pack(dir.Write("game.pack", BuildPack({{"a/b.xml", "b"}, {longest, "long"}})).string(), nullptr);
    ASSERT_TRUE(pack.IsValid());
    struct Case
    {
        std::string path;
        bool found;
    };
    // A backslash in the path asked for matches the stored slash, but letter case and a character
    // more or less do not. The paths of 112 and 5000 characters must miss; if they were cut to the
    // key's room they would wrongly match the stored name of 111.
    const Case cases[] = {
        {"a/b.xml", true},        {"a\\b.xml", true}, {"A/b.xml", false}, {"a/B.XML", false}, {"a/b.xm", false},
        {"a/b.xml2", false},      {"", false},        {longest, true},    {longest + "n", false},
        {std::string(5000, 'n'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pack.Contains(c.path), c.found) << c.path.substr(0, 40);
    // Starts at 7 to show that a miss sets the size to zero and doesn't just leave it as it was.
    uint32_t size = 7;
    EXPECT_EQ(pack.LoadFile("A/b.xml", size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(pack.GetEntry("A/b.xml", size), -1);
}

TEST(PackFile, OnePackOfOneEntryAndOneOfNone)
{
    mw::test::CTempDir dir;
    CPackFile one(dir.Write("one.pack", BuildPack({{"only.xml", "x"}})).string(), nullptr);
    ASSERT_TRUE(one.IsValid());
    EXPECT_TRUE(one.Contains("only.xml"));
    // "a.xml" sorts before the one entry and "z.xml" after it, so the search has to stop at both
    // ends of the directory.
    EXPECT_FALSE(one.Contains("a.xml"));
    EXPECT_FALSE(one.Contains("z.xml"));
    // A pack without entries is still valid. The language is set so that HasLocalized has to cope
    // with the empty directory as well.
    CPackFile none(dir.Write("none.pack", BuildPack({})).string(), "de");
    ASSERT_TRUE(none.IsValid());
    EXPECT_FALSE(none.Contains("only.xml"));
    EXPECT_FALSE(none.Contains(""));
    EXPECT_FALSE(none.HasLocalized("only.xml"));
}

TEST(PackFile, LanguageVersionComesFirstForTheUsersLanguageOnly)
{
    mw::test::CTempDir dir;
    const std::string path =
        dir.Write("game.pack", BuildPack({{"a/b.xml", "plain"}, {"!langs/de/a/b.xml", "deutsch"}, {"c.xml", "c"}}))
            .string();
    struct Case
    {
        const char* language;
        const char* expected;
        bool localized;
    };
    // "d" is the start of "de" but names another folder, so it must not pick up the German
    // version. With "fr" and with no language the plain file answers.
    const Case cases[] = {{"de", "deutsch", true}, {"fr", "plain", false}, {nullptr, "plain", false}, {"d", "plain", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language ? c.language : "(none)");
        CPackFile pack(path, c.language);
        uint32_t size = 0;
        const uint8_t* data = pack.LoadFile("a/b.xml", size);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(Bytes(data, size), c.expected);
        EXPECT_EQ(pack.HasLocalized("a/b.xml"), c.localized);
        EXPECT_FALSE(pack.HasLocalized("c.xml"));
        EXPECT_TRUE(pack.Contains("c.xml"));
    }
}

TEST(PackFile, StreamsAndEmptyEntriesAtThePacksEnd)
{
    mw::test::CTempDir dir;
    const std::string image = BuildPack({{"movie.webm", "0123456789"}, {"zzz.empty", ""}});
    const std::string path = dir.Write("game.pack", image).string();
    CPackFile pack(path, nullptr);
    ASSERT_TRUE(pack.IsValid());
    uint32_t offset = 0, size = 0;
    // The stream is open on the pack as a whole: the reader has to seek to offset, stop after size
    // bytes by itself, and close the stream when done.
    std::FILE* stream = pack.OpenStream("movie.webm", offset, size);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(size, 10u);
    std::string read(size, '\0');
    ASSERT_EQ(std::fseek(stream, long(offset), SEEK_SET), 0);
    ASSERT_EQ(std::fread(read.data(), 1, size, stream), size);
    EXPECT_EQ(read, "0123456789");
    std::fclose(stream);
    EXPECT_EQ(pack.OpenStream("none", offset, size), nullptr);

    // The empty last entry's offset is the pack's end: its data is not a
    // pointer to the end of the mapping, and it is not owned by the pack.
    const uint8_t* empty = pack.LoadFile("zzz.empty", size);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(pack.GetEntry("zzz.empty", size), int64_t(image.size()));
    EXPECT_FALSE(pack.Owns(empty));
    // The pack does not own this pointer, so it is released on its own. The lookup after it shows
    // that the pack's mapping is still in place.
    UnmapFile(empty);
    EXPECT_TRUE(pack.Contains("movie.webm"));
}

TEST(PackFile, MalformedPacksAreRefusedAndUnmapped)
{
    // The names are already in sorted order, so entries 0, 1 and 2 of the directory are a.xml,
    // b.xml and c/d.xml, which the patches below rely on.
    const std::string good = BuildPack({{"a.xml", "aaaa"}, {"b.xml", "bbbb"}, {"c/d.xml", "dddd"}});
    const uint32_t size = uint32_t(good.size());
    struct Case
    {
        const char* what;
        std::function<void(std::string&)> damage;
        // A phrase of the reason the pack is refused for.
        const char* fault;
    };
    // The patches use these places: version at byte 3, count at 4 and file size at 8 of the
    // header; in an entry, name length at 0, hash at 4, text at 8, data size at 120 and data
    // offset at 124. A count of 0x02000000 times 128 bytes for an entry is 2^32, which is 0 in 32
    // bits, so the directory would seem to fit. The unterminated name overwrites the zero behind
    // the five characters of "a.xml". The duplicate copies length, hash and text but leaves entry
    // 1 its own data range.
    const Case cases[] = {
        {"truncated", [](std::string& p) { p.pop_back(); }, "size in its header"},
        {"longer than its header says", [](std::string& p) { p += '\0'; }, "size in its header"},
        {"shorter than a header", [](std::string& p) { p.resize(8); }, "shorter than"},
        {"wrong magic", [](std::string& p) { p[0] = 'X'; }, "does not begin"},
        {"wrong version", [](std::string& p) { p[3] = 2; }, "does not begin"},
        {"directory beyond the file", [](std::string& p) { PatchU32(p, 4, 4); }, "directory runs past"},
        {"count overflowing 32-bit math", [](std::string& p) { PatchU32(p, 4, 0x02000000u); }, "directory runs past"},
        {"data past the end", [size](std::string& p) { PatchU32(p, EntryAt(2) + 120, size); }, "data lies outside"},
        {"offset plus size wrapping", [](std::string& p) {
             // 0xFFFFFFF0 plus 0x20 is 0x10 in 32 bits, so a check on the wrapped sum would take
             // the data to end near the start of the file.
             PatchU32(p, EntryAt(1) + 124, 0xFFFFFFF0u);
             PatchU32(p, EntryAt(1) + 120, 0x20u);
         },
         "data lies outside"},
        {"data inside the directory", [](std::string& p) { PatchU32(p, EntryAt(0) + 124, 0); }, "data lies outside"},
        {"name length beyond the room", [](std::string& p) { PatchU16(p, EntryAt(0), 112); }, "name does not end"},
        {"unterminated name", [](std::string& p) { p[EntryAt(0) + 8 + 5] = 'x'; }, "name does not end"},
        {"wrong hash", [](std::string& p) { p[EntryAt(1) + 4] ^= 1; }, "stored hash"},
        {"hash never computed", [](std::string& p) { PatchU16(p, EntryAt(1) + 4, 0); }, "stored hash"},
        {"unsorted", [](std::string& p) {
             // Whole entries change places, so name, hash and data range still belong together and
             // the order is the one thing wrong.
             std::swap_ranges(p.begin() + long(EntryAt(0)), p.begin() + long(EntryAt(1)), p.begin() + long(EntryAt(1)));
         },
         "not sorted"},
        {"duplicate names",
         [](std::string& p) { std::copy_n(p.begin() + long(EntryAt(0)), 8 + 112, p.begin() + long(EntryAt(1))); },
         "not sorted"},
    };
    mw::test::CTempDir dir;
    // The undamaged image has to pass first; otherwise the refusals below could come from the
    // fixture and not from the damage.
    ASSERT_TRUE(CPackFile::IsValidImage(reinterpret_cast<const uint8_t*>(good.data()), good.size()));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        c.damage(bad);
        EXPECT_FALSE(CPackFile::IsValidImage(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()));
        CPackFile pack(dir.Write("bad.pack", bad).string(), nullptr);
        EXPECT_FALSE(pack.IsValid());
        ASSERT_NE(pack.GetFault(), nullptr);
        EXPECT_NE(std::string(pack.GetFault()).find(c.fault), std::string::npos) << pack.GetFault();
        EXPECT_FALSE(pack.Contains("a.xml"));
        // Counted while the refused pack object is still alive, so the mapping has to be gone
        // without waiting for its destructor.
        EXPECT_EQ(CountMappedFiles(), 0);
    }
    CPackFile missing((dir.Path() / "missing.pack").string(), nullptr);
    EXPECT_FALSE(missing.IsValid());
    CPackFile empty(dir.Write("empty.pack", "").string(), nullptr);
    EXPECT_FALSE(empty.IsValid());
}

TEST(PackFile, BinarySearchFindsEveryNameAndNothingBetween)
{
    // Names with high bytes and shared prefixes, to check the unsigned order.
    std::vector<std::string> names;
    // Gives 900 names, many of them the beginning of others: "f1", "f1/x" and "f10" sort in that
    // order because '/' comes just before '0'.
    for (int i = 0; i < 300; ++i)
    {
        names.push_back("f" + std::to_string(i));
        names.push_back("f" + std::to_string(i) + "/x");
        names.push_back(std::string("\xD0\x96") + std::to_string(i));
    }
    mw::test::PackFiles files;
    for (const std::string& name : names)
        files.push_back({name, name});
    const std::string image = BuildPack(files);
    const auto* first = reinterpret_cast<const PackEntry*>(image.data() + kPackHeaderBytes);
    const PackEntry* end = first + names.size();
    for (const std::string& name : names)
    {
        CFixedString112 key(name.c_str());
        key.UpdateHash();
        const PackEntry* hit = FindPackEntry(key, first, end);
        ASSERT_NE(hit, nullptr) << name;
        EXPECT_EQ(hit->NameView(), name);
        // The near misses fall on both sides of a stored name. '!' sorts before '/' and the
        // digits, so "f1!" lands between "f1" and "f1/x", while "f1\xFF" lands behind all names
        // that begin with "f1".
        for (const std::string& near : {name + "!", name.substr(0, name.size() - 1), "0" + name, name + "\xFF"})
        {
            // Cutting the last character can give another stored name, as "f12" gives "f1", and
            // that one is rightly found.
            if (std::find(names.begin(), names.end(), near) != names.end())
                continue;
            CFixedString112 miss(near.c_str());
            miss.UpdateHash();
            EXPECT_EQ(FindPackEntry(miss, first, end), nullptr) << near;
        }
    }
    CFixedString112 key("f1");
    key.UpdateHash();
    // The image does hold "f1", but the range searched is empty, so the answer must be null
    // without an entry being read.
    EXPECT_EQ(FindPackEntry(key, first, first), nullptr);
}

TEST(PackFile, LanguageRangeIsTheRunOfNamesWithThePrefix)
{
    // "!langs/dea.xml" shares all of the prefix but the last slash and sorts right behind the
    // German files, so the range must end just before it.
    const std::string image = BuildPack({{"!langs/de/a.xml", ""}, {"!langs/de/b/c.xml", ""}, {"!langs/en/a.xml", ""},
                                         {"!langs/dea.xml", ""}, {"a.xml", ""}});
    const auto* first = reinterpret_cast<const PackEntry*>(image.data() + kPackHeaderBytes);
    const PackEntry* end = first + 5;
    auto [from, to] = FindPackRange(first, end, "!langs/de/");
    ASSERT_NE(from, nullptr);
    ASSERT_EQ(to - from, 2);
    EXPECT_EQ(from[0].NameView(), "!langs/de/a.xml");
    EXPECT_EQ(from[1].NameView(), "!langs/de/b/c.xml");
    // Without a match both pointers are null; the caller doesn't get an empty range at the place
    // where the names would have been.
    EXPECT_EQ(FindPackRange(first, end, "!langs/fr/"), std::make_pair(static_cast<const PackEntry*>(nullptr),
                                                                    static_cast<const PackEntry*>(nullptr)));
    EXPECT_EQ(FindPackRange(first, end, "!langs/en/").second - FindPackRange(first, end, "!langs/en/").first, 1);
}

} // namespace
