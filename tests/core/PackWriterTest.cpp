/*
 * Checks the writing side of packs: AddFile and AddFolder collect names and bytes, Build turns
 * them into one sorted image, and Write stores it on disk. The results are judged by the raw
 * header and directory bytes, by opening them with CPackFile, and by running the command line tool
 * as a process of its own.
 */
#include "tools/pack/PackWriter.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "core/FixedString.h"
#include "core/PackFile.h"
#include "tests/core/PackFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using mw::core::CPackFile;
using mw::core::PackEntry;
using mw::tools::CPackWriter;

// Points into the image, so the string must outlive the result and not be changed while it is
// used.
const PackEntry* Directory(const std::string& image)
{
    return reinterpret_cast<const PackEntry*>(image.data() + mw::core::kPackHeaderBytes);
}

TEST(PackWriter, WritesASortedDirectoryWithTrueHashesAndAlignedData)
{
    CPackWriter writer;
    // Added out of order, with a high byte that must sort after ASCII.
    for (const char* name : {"b.xml", "\xC3\xA4.xml", "!langs/de/b.xml", "a/z.xml", "a.xml"})
        ASSERT_TRUE(writer.AddFile(name, std::string(name) + " data"));
    std::string image;
    ASSERT_TRUE(writer.Build(image));
    ASSERT_TRUE(CPackFile::IsValidImage(reinterpret_cast<const uint8_t*>(image.data()), image.size()));
    // The length 4 is given so that the version byte is compared along with the three letters.
    EXPECT_EQ(image.substr(0, 4), std::string("MWP\x01", 4));
    EXPECT_EQ(mw::test::ReadU32(image, 4), 5u);
    EXPECT_EQ(mw::test::ReadU32(image, 8), image.size());
    const char* order[] = {"!langs/de/b.xml", "a.xml", "a/z.xml", "b.xml", "\xC3\xA4.xml"};
    for (int i = 0; i < 5; ++i)
    {
        const PackEntry& entry = Directory(image)[i];
        EXPECT_EQ(entry.NameView(), order[i]);
        EXPECT_EQ(entry.capacity, 112);
        EXPECT_EQ(entry.hash, mw::core::CFixedString::CalcHash(order[i], entry.length));
        EXPECT_EQ(entry.offset % 16, 0u);
        // The data repeats the name, so an entry that points at another file's data fails here.
        EXPECT_EQ(image.substr(entry.offset, entry.size), std::string(order[i]) + " data");
    }
}

TEST(PackWriter, RefusesNamesThatCannotBeLookedUp)
{
    CPackWriter writer;
    EXPECT_TRUE(writer.AddFile(std::string(111, 'n'), ""));
    // A name with a backslash could not be found again, as lookups turn backslashes into slashes.
    // The length 3 keeps the zero byte inside the last name; without it the string would end at
    // "a", a valid name.
    for (const std::string& bad : {std::string(112, 'n'), std::string(""), std::string("a\\b.xml"), std::string("a\0b", 3)})
    {
        EXPECT_FALSE(writer.AddFile(bad, "x"));
        EXPECT_FALSE(writer.GetError().empty());
    }
    // AddFile takes the second "twice" too; the clash comes out in Build, whose error names the
    // file.
    EXPECT_TRUE(writer.AddFile("twice", "1"));
    EXPECT_TRUE(writer.AddFile("twice", "2"));
    std::string image;
    EXPECT_FALSE(writer.Build(image));
    EXPECT_NE(writer.GetError().find("twice"), std::string::npos);
}

TEST(PackWriter, PacksAFolderUnderRelativeSlashNamesAndLeavesTheOutputOut)
{
    mw::test::CTempDir dir;
    dir.Write("data/properties/game.xml", "<settings/>");
    dir.Write("data/!langs/de/properties/game.xml", "<de/>");
    dir.Write("data/empty.txt", "");
    // An old pack at the output path must not be packed into the new one, which leaves three
    // files.
    dir.Write("data/game.pack", "stale pack inside the folder");
    CPackWriter writer;
    ASSERT_TRUE(writer.AddFolder(dir.Path() / "data", dir.Path() / "data/game.pack")) << writer.GetError();
    EXPECT_EQ(writer.GetCount(), 3u);
    std::string image;
    ASSERT_TRUE(writer.Build(image));
    ASSERT_TRUE(writer.Write(dir.Path() / "data/game.pack")) << writer.GetError();
    EXPECT_EQ(mw::test::ReadFileBytes(dir.Path() / "data/game.pack"), image);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data/game.pack.tmp"));

    CPackFile pack((dir.Path() / "data/game.pack").string(), "de");
    ASSERT_TRUE(pack.IsValid());
    uint32_t size = 0;
    const uint8_t* data = pack.LoadFile("properties/game.xml", size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "<de/>");
    EXPECT_TRUE(pack.Contains("empty.txt"));
    EXPECT_FALSE(pack.Contains("game.pack"));
    EXPECT_FALSE(writer.AddFolder(dir.Path() / "missing"));
}

TEST(PackWriter, ToolPacksAFolderAndReportsMisuse)
{
    mw::test::CTempDir dir;
    dir.Write("in/a.xml", "a");
    const std::string tool = MWPACK_PATH;
    const std::string out = (dir.Path() / "out.pack").string();
    // The paths are quoted for the shell, and an exit status of zero stands for success.
    EXPECT_EQ(std::system((tool + " '" + (dir.Path() / "in").string() + "' '" + out + "' > /dev/null").c_str()), 0);
    CPackFile pack(out, nullptr);
    EXPECT_TRUE(pack.Contains("a.xml"));
    EXPECT_NE(std::system((tool + " 2> /dev/null").c_str()), 0);
    EXPECT_NE(std::system((tool + " '" + (dir.Path() / "none").string() + "' '" + out + "' 2> /dev/null").c_str()), 0);
}

} // namespace
