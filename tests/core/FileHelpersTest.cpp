/*
 * Tries the path and disk helpers against real files in a temporary folder that each disk test
 * makes for itself. W turns a standard path into the UTF-16 text the helpers take, and ReadText
 * reads results back without going through the helpers. Tests that depend on the current folder
 * enter it through InFolder, which restores the old one when it goes out of scope.
 */
#include "core/FileHelpers.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TextHelpers.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::core;

std::u16string W(const std::filesystem::path& path)
{
    return Utf8ToWide(path.string());
}

// A file that cannot be opened reads as empty text, so a comparison with the expected content
// fails without an exception.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a test body in a folder of its own and goes back afterwards.
class InFolder
{
public:
    // The old folder is remembered before the switch. Declare this object after the CTempDir: it
    // is then destroyed first, and the process has left the folder before the folder is removed.
    explicit InFolder(const std::filesystem::path& folder) : m_Before(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(m_Before); }

private:
    std::filesystem::path m_Before;
};

TEST(FileHelpers, Crc32HasNoInitialOrFinalInversion)
{
    // The usual CRC-32 of these nine digits is 0xCBF43926. Starting from 0 and leaving out the
    // final inversion gives this value instead, and it keeps the checksum of empty input at 0.
    EXPECT_EQ(Crc32("123456789", 9), 0x2DFD2D88u);
    EXPECT_EQ(Crc32("", 0), 0u);
    // One bit flipped anywhere changes the checksum.
    EXPECT_NE(Crc32("123456788", 9), 0x2DFD2D88u);
}

TEST(FileHelpers, FileCrcTellsEmptyFromUnreadable)
{
    mw::test::CTempDir dir;
    bool readable = false;
    EXPECT_EQ(CalcFileCrc32(W(dir.Write("save.sav", "123456789")), &readable), 0x2DFD2D88u);
    EXPECT_TRUE(readable);
    // An empty file has the checksum 0 and is readable. A missing one gives 0xFFFFFFFF, which a
    // real file could also have, so the flag is what tells them apart.
    EXPECT_EQ(CalcFileCrc32(W(dir.Write("empty.sav", "")), &readable), 0u);
    EXPECT_TRUE(readable);
    EXPECT_EQ(CalcFileCrc32(W(dir.Path() / "missing.sav"), &readable), 0xFFFFFFFFu);
    EXPECT_FALSE(readable);
    EXPECT_EQ(CalcFileCrc32(W(dir.Path() / "missing.sav")), 0xFFFFFFFFu);
}

TEST(FileHelpers, PathJoinPutsExactlyOneSlashBetween)
{
    struct Case
    {
        const char16_t* first;
        const char16_t* second;
        const char16_t* joined;
    };
    // Backslashes become slashes on both sides, and slashes on either side of the joint merge into
    // one. An empty part adds no slash, so "/data" joined with nothing stays "/data".
    const Case cases[] = {
        {u"/data", u"saves", u"/data/saves"},     {u"/data/", u"saves", u"/data/saves"},
        {u"/data", u"/saves", u"/data/saves"},    {u"/data\\", u"\\saves\\a.prf", u"/data/saves/a.prf"},
        {u"C:\\data", u"saves", u"C:/data/saves"}, {u"", u"saves", u"saves"},
        {u"/data", u"", u"/data"},                {u"", u"", u""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PathJoin(c.first, c.second), c.joined) << WideToUtf8(c.first) << " + " << WideToUtf8(c.second);
        std::u16string path = c.first;
        // AppendPath must give the same result in place, and it also reports success when there is
        // nothing to add.
        EXPECT_TRUE(AppendPath(path, c.second));
        EXPECT_EQ(path, c.joined);
    }
}

TEST(FileHelpers, RelativePathsAreMadeAbsoluteFromTheCurrentFolder)
{
    mw::test::CTempDir dir;
    InFolder in(dir.Path());
    std::u16string current;
    ASSERT_TRUE(GetCurrentFolder(current));
    // The expected path is made canonical because the temporary folder may be reached through a
    // symbolic link, while the system reports the resolved path.
    EXPECT_EQ(current, W(std::filesystem::canonical(dir.Path())));
    EXPECT_EQ(MakeAbsolutePath(u"saves/settings.xml"), current + u"/saves/settings.xml");
    EXPECT_EQ(MakeAbsolutePath(u"/etc/x"), u"/etc/x");
    // A leading backslash counts as a root, so nothing is put in front and just the slashes
    // change.
    EXPECT_EQ(MakeAbsolutePath(u"\\etc\\x"), u"/etc/x");
    EXPECT_TRUE(IsRelativePath(u"a/b"));
    EXPECT_TRUE(IsRelativePath(u""));
    EXPECT_FALSE(IsRelativePath(u"/a"));
    EXPECT_FALSE(IsRelativePath(u"\\a"));
}

TEST(FileHelpers, PathsLongerThanTheOldBuffersWork)
{
    mw::test::CTempDir dir;
    std::filesystem::path deep = dir.Path();
    // Twelve names of 40 characters, each with its slash, come to 492 characters, and the
    // temporary folder's own path takes the total past 500.
    for (int i = 0; i < 12; ++i)
        deep /= std::string(40, char('a' + i));
    ASSERT_GT(deep.string().size(), 500u);
    // One call has to make all twelve levels.
    EXPECT_TRUE(CreateFolder(W(deep)));
    EXPECT_TRUE(PathExists(W(deep)));
    const std::u16string file = PathJoin(W(deep), u"profile.prf");
    std::FILE* stream = OpenDiskFile(file, u"wb");
    ASSERT_NE(stream, nullptr);
    std::fputs("long", stream);
    std::fclose(stream);
    EXPECT_EQ(CalcFileCrc32(file), Crc32("long", 4));

    InFolder in(deep);
    std::u16string current;
    ASSERT_TRUE(GetCurrentFolder(current));
    EXPECT_EQ(current, W(std::filesystem::canonical(deep)));
    EXPECT_EQ(MakeAbsolutePath(u"profile.prf"), current + u"/profile.prf");
}

TEST(FileHelpers, CreateFolderIsTrueOnlyWhenItMadeTheFolder)
{
    mw::test::CTempDir dir;
    // None of the three levels exists yet. The later calls return false for a folder that is
    // already there, for a file of that name and for a path that leads through a file.
    const std::u16string saves = W(dir.Path() / "Company" / "Product" / "saves");
    EXPECT_TRUE(CreateFolder(saves));
    dir.Write("Company/Product/saves/keep.prf", "kept");
    EXPECT_FALSE(CreateFolder(saves));
    EXPECT_EQ(mw::test::ReadFileBytes(dir.Path() / "Company/Product/saves/keep.prf"), "kept");
    EXPECT_FALSE(CreateFolder(W(dir.Path() / "Company/Product/saves/keep.prf")));
    EXPECT_FALSE(CreateFolder(W(dir.Path() / "Company/Product/saves/keep.prf/below")));
}

TEST(FileHelpers, FindFilesAppendsFolderAndNameAfterTheExistingEntries)
{
    mw::test::CTempDir dir;
    dir.Write("clips/b.xml", "");
    dir.Write("clips/a.xml", "");
    dir.Write("clips/readme.txt", "");
    dir.Write("clips/groups/x.xml", "");
    InFolder in(dir.Path());
    std::vector<std::u16string> list = {u"first"};
    // The earlier entry stays in front and the matches follow in sorted order, although "b.xml"
    // was written first. The file in the subfolder is not found.
    FindFiles(list, u"clips/*.xml");
    EXPECT_EQ(list, (std::vector<std::u16string>{u"first", u"clips/a.xml", u"clips/b.xml"}));
    list.clear();
    // Folder and pattern match in any case. The result keeps the folder as it was typed, with its
    // slash turned, but the file names as they are on disk.
    FindFiles(list, u"CLIPS\\*.XML");
    EXPECT_EQ(list, (std::vector<std::u16string>{u"CLIPS/a.xml", u"CLIPS/b.xml"}));
    list.clear();
    FindFiles(list, u"clips/*");
    // A bare star also returns "." and ".." and the subfolder's name, so a caller that wants files
    // must filter these out.
    EXPECT_EQ(list, (std::vector<std::u16string>{u"clips/.", u"clips/..", u"clips/a.xml", u"clips/b.xml",
                                                 u"clips/groups", u"clips/readme.txt"}));
    list.clear();
    FindFiles(list, u"*.none");
    // A path that ends in a slash has no pattern and finds nothing, just like a pattern without
    // matches or a missing folder.
    FindFiles(list, u"clips/");
    FindFiles(list, u"missing/*.xml");
    EXPECT_TRUE(list.empty());
}

TEST(FileHelpers, DiskFileCallsReportMissingFiles)
{
    mw::test::CTempDir dir;
    const auto path = dir.Write("Config.TXT", "cfg");
    // The modes are those of access: 0 asks whether the file exists and 4 whether it can be read.
    // Success is 0 and failure is -1.
    EXPECT_EQ(AccessDiskFileA(path.string(), 0), 0);
    EXPECT_EQ(AccessDiskFile(W(dir.Path() / "config.txt"), 4), 0);
    EXPECT_EQ(AccessDiskFileA((dir.Path() / "none").string(), 0), -1);
    std::FILE* stream = OpenDiskFileA((dir.Path() / "config.txt").string(), "rb");
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);
    EXPECT_EQ(OpenDiskFileA((dir.Path() / "none").string(), "rb"), nullptr);
    EXPECT_EQ(OpenDiskFile(W(dir.Path() / "none"), u"rb"), nullptr);
    // The file on disk is "Config.TXT", so deleting also ignores case, and the next check finds it
    // gone under its original name.
    EXPECT_TRUE(DeleteDiskFile(W(dir.Path() / "config.txt")));
    EXPECT_FALSE(PathExists(W(path)));
    EXPECT_FALSE(DeleteDiskFile(W(path)));
    EXPECT_FALSE(PathExists(u""));
}

TEST(FileHelpers, MoveDiskFileReplacesTheTargetOrLeavesIt)
{
    mw::test::CTempDir dir;
    const auto from = dir.Write("a.crc.new", "new");
    const auto to = dir.Write("a.crc", "old");
    // The target already exists and must be replaced, as when a finished ".new" file takes the
    // place of the old one.
    ASSERT_TRUE(MoveDiskFile(W(from), W(to)));
    EXPECT_FALSE(PathExists(W(from)));
    EXPECT_EQ(ReadText(to), "new");
    // Without a source the target stays as it was.
    EXPECT_FALSE(MoveDiskFile(W(from), W(to)));
    EXPECT_EQ(ReadText(to), "new");
}

TEST(FileHelpers, WriteNewDiskFileNeverReplacesAFileOrFolder)
{
    mw::test::CTempDir dir;
    const auto fresh = dir.Path() / "picture.png";
    ASSERT_TRUE(WriteNewDiskFile(W(fresh), "first"));
    EXPECT_EQ(ReadText(fresh), "first");
    // The bytes go through a file with ".tmp" added to the name, and that file must be gone after
    // a success as well as after a refusal.
    EXPECT_FALSE(PathExists(W(dir.Path() / "picture.png.tmp")));

    // A second write of the same name fails and keeps the first file whole.
    EXPECT_FALSE(WriteNewDiskFile(W(fresh), "second"));
    EXPECT_EQ(ReadText(fresh), "first");
    EXPECT_FALSE(PathExists(W(dir.Path() / "picture.png.tmp")));

    // Nor does it write into or over a folder of that name.
    std::filesystem::create_directory(dir.Path() / "taken.png");
    EXPECT_FALSE(WriteNewDiskFile(W(dir.Path() / "taken.png"), "bytes"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "taken.png"));

    // A stray temporary file of that name is not ours to overwrite.
    const auto stray = dir.Write("other.png.tmp", "someone's");
    // The temporary name is already taken, so the whole write is refused and the final name does
    // not appear either.
    EXPECT_FALSE(WriteNewDiskFile(W(dir.Path() / "other.png"), "bytes"));
    EXPECT_EQ(ReadText(stray), "someone's");
    EXPECT_FALSE(PathExists(W(dir.Path() / "other.png")));
}

} // namespace
