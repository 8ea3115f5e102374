/*
 * Checks the Win32-style file calls on a POSIX file system: opening, mapping, searching, copying,
 * creating folders and looking up known folders. Tests that touch the disk work in their own
 * CTempDir, build paths there and convert them to UTF-16 with W. Many spell a name in a different
 * case than on disk, since the calls must find the existing entry anyway. Failures are checked
 * through GetLastError straight after the call, before another call can replace the code.
 */
#include "platform/win32/Files.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/posix/PathNames.h"
#include "tests/support/TempDir.h"

namespace
{

using mw::platform::Utf16ToUtf8;
using mw::platform::Utf8ToUtf16;

std::u16string W(const std::filesystem::path& path)
{
    return Utf8ToUtf16(path.string());
}

// Does a single read and trims the string to the count returned, so content beyond 4096 bytes
// would be cut off. The files read with it hold a few bytes.
std::string ReadAll(HANDLE file)
{
    std::string bytes(4096, '\0');
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(file, bytes.data(), DWORD(bytes.size()), &got, nullptr));
    bytes.resize(got);
    return bytes;
}

TEST(PlatformFiles, PathsThatDifferInCaseOrSeparatorsFindTheExistingFile)
{
    mw::test::CTempDir dir;
    dir.Write("Data/Sub/File.txt", "plain");
    dir.Write("Ünïcode/Файл.txt", "wide");
    const std::string root = dir.Path().string();
    struct Case
    {
        std::string path;
        std::string bytes;
    };
    // Covers other letter case, backslashes, a doubled slash and case folding beyond ASCII. The
    // root in front keeps its spelling on disk, so only the part below it has to be matched
    // loosely.
    const Case cases[] = {
        {"/Data/Sub/File.txt", "plain"},     {"/data/sub/file.TXT", "plain"}, {"\\DATA\\sub\\FILE.txt", "plain"},
        {"/üNÏCODE/фАЙЛ.TXT", "wide"},       {"/Data//Sub/File.txt", "plain"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::u16string path = Utf8ToUtf16(root + c.path);
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_EQ(ReadAll(file), c.bytes);
        EXPECT_TRUE(CloseHandle(file));
        EXPECT_EQ(GetFileAttributesW(path.c_str()), FILE_ATTRIBUTE_NORMAL);
        // Mode 4 asks for read permission; mode 0 on the next line asks only whether the file
        // exists.
        EXPECT_EQ(_waccess(path.c_str(), 4), 0);
        EXPECT_EQ(_access((root + c.path).c_str(), 0), 0);
        std::FILE* stream = _wfopen(path.c_str(), u"rb");
        ASSERT_NE(stream, nullptr);
        std::fclose(stream);
    }
    // The folders exist under another case but the file does not, so the error must name the file
    // and not the path.
    const std::u16string missing = Utf8ToUtf16(root + "/data/sub/other.txt");
    EXPECT_EQ(CreateFileW(missing.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(PathFileExistsW(missing.c_str()));
}

TEST(PlatformFiles, NewFilesGoIntoTheExistingFolderAndReplaceTheExistingName)
{
    mw::test::CTempDir dir;
    dir.Write("saves/Player.prf", "old");
    const std::u16string path = W(dir.Path() / "SAVES" / "player.PRF");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // CREATE_ALWAYS sets this code even though the call succeeded; it tells the caller that an
    // existing file was replaced. The handle decides success, not the last error.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "new", 3, &written, nullptr));
    EXPECT_EQ(written, 3u);
    CloseHandle(file);
    EXPECT_EQ(mw::test::ReadFileBytes(dir.Path() / "saves" / "Player.prf"), "new");
    // On a case-sensitive file system, a missed match would have created a second folder next to
    // saves.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "SAVES"));

    // The file is new but its folder is not: the folder part still has to resolve to saves while
    // fresh.txt keeps the spelling given.
    std::FILE* stream = _wfopen(W(dir.Path() / "Saves" / "fresh.txt").c_str(), u"wt");
    ASSERT_NE(stream, nullptr);
    std::fputs("x", stream);
    std::fclose(stream);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "saves" / "fresh.txt"));
}

TEST(PlatformFiles, FoldersCannotBeOpenedAsFiles)
{
    mw::test::CTempDir dir;
    const std::u16string path = W(dir.Path());
    EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(_wfopen(path.c_str(), u"rb"), nullptr);
    EXPECT_EQ(GetFileAttributesW(path.c_str()), FILE_ATTRIBUTE_DIRECTORY);
    // Deleting a folder through the file call must fail and leave it in place.
    EXPECT_FALSE(DeleteFileW(path.c_str()));
    EXPECT_TRUE(std::filesystem::exists(dir.Path()));
}

TEST(PlatformFiles, ReadOnlyViewOutlivesItsHandlesUntilUnmapped)
{
    mw::test::CTempDir dir;
    const std::string bytes(10000, 'q');
    const std::u16string path = W(dir.Write("big.bin", bytes));
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // A non-zero start value shows that the call really writes the high half of the size.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 10000u);
    EXPECT_EQ(high, 0u);
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    // Offset 0 and length 0 map the whole file. Its 10000 bytes span more than one 4096-byte page,
    // so the later comparison also reads past the first page.
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));
    // Both handles are closed by now, so the view must keep the mapped data available by itself
    // until it is unmapped.
    EXPECT_EQ(std::string(static_cast<const char*>(view), bytes.size()), bytes);
    EXPECT_TRUE(UnmapViewOfFile(view));
    // The address has to be forgotten after the first unmap; a second attempt is an error and must
    // not reach memory mapped there later.
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
}

TEST(PlatformFiles, MappingRefusesEmptyFilesAndSizesBeyondTheFile)
{
    mw::test::CTempDir dir;
    struct Case
    {
        const char* name;
        std::string bytes;
        DWORD maxLow;
        DWORD error;
    };
    // A maximum of 0 means the current file size, which cannot work for an empty file. In the
    // second row 4 bytes are asked of a 3-byte file, and a read-only mapping can't grow it.
    const Case cases[] = {
        {"empty.bin", "", 0, ERROR_FILE_INVALID},
        {"short.bin", "abc", 4, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::u16string path = W(dir.Write(c.name, c.bytes));
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, c.maxLow, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
        CloseHandle(file);
    }
}

TEST(PlatformFiles, ClosingAHandleTwiceOrAStrayValueFailsCleanly)
{
    mw::test::CTempDir dir;
    const std::u16string path = W(dir.Write("a.txt", "a"));
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(file));
    // The old value must be recognised as closed, here and in GetFileSize below, instead of being
    // used as if it still led to an open file.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The address of a plain variable is non-null and readable but was never handed out as a
    // handle, so it must be refused.
    int notAHandle = 0;
    EXPECT_FALSE(CloseHandle(&notAHandle));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
    // A file handle is not a search handle.
    HANDLE other = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The refused call must also leave the file open, which the successful CloseHandle after it
    // proves.
    EXPECT_FALSE(FindClose(other));
    EXPECT_TRUE(CloseHandle(other));
}

TEST(PlatformFiles, WildcardsMatchLikeACaseInsensitiveFileSystem)
{
    struct Case
    {
        const char16_t* pattern;
        const char16_t* name;
        bool matches;
    };
    // Rows worth noting: *.* also matches a name without a dot, and a star may cover nothing, as
    // in *.xml against .xml. For *a against aaaa the star has to cover the first three letters;
    // stopping at the first a that fits would leave the rest unmatched.
    const Case cases[] = {
        {u"*.xml", u"clip.xml", true},   {u"*.xml", u"CLIP.XML", true},   {u"*.xml", u"clip.xml2", false},
        {u"*.xml", u".xml", true},       {u"?.txt", u"a.txt", true},      {u"?.txt", u"ab.txt", false},
        {u"a*b*c", u"aXbYbZc", true},    {u"a*b*c", u"aXbYbZ", false},    {u"*", u"", true},
        {u"*.*", u"noext", true},        {u"*.*", u"a.b", true},          {u"file", u"FILE", true},
        {u"f?le*", u"fIle", true},       {u"Ärger*", u"äRGER.txt", true}, {u"ж*", u"Жук", true},
        {u"*a", u"aaaa", true},          {u"**x", u"yx", true},           {u"", u"a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mw::platform::MatchesWildcard(c.pattern, c.name), c.matches)
            << Utf16ToUtf8(c.pattern) << " vs " << Utf16ToUtf8(c.name);
}

// Returns the names in the order found, with a slash after folders. The error is written only when
// the search can't start, so a caller's variable keeps its old value otherwise.
std::vector<std::string> ListAll(const std::u16string& pattern, DWORD* error = nullptr)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
    {
        if (error)
            *error = GetLastError();
        return names;
    }
    // FindFirstFileW has already filled in the first entry, so it must be stored before the search
    // moves on.
    do
        names.push_back(Utf16ToUtf8(data.cFileName) + (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? "/" : ""));
    while (FindNextFileW(search, &data));
    // Read before FindClose, which could change the last error. This code tells a normal end from
    // a search that broke off.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return names;
}

TEST(PlatformFiles, SearchListsDotEntriesFirstThenNamesIgnoringCase)
{
    mw::test::CTempDir dir;
    dir.Write("Clips/b.XML", "1");
    dir.Write("Clips/a.xml", "22");
    dir.Write("Clips/C.xml", "");
    dir.Write("Clips/notes.txt", "");
    dir.Write("Clips/sub.xml/inner", "");
    const std::u16string folder = W(dir.Path() / "clips");
    // Plain byte order would put C.xml first, because capitals sort before small letters. The
    // folder sub.xml is listed too, as the pattern looks at names and not at kinds.
    EXPECT_EQ(ListAll(folder + u"/*.xml"), (std::vector<std::string>{"a.xml", "b.XML", "C.xml", "sub.xml/"}));
    EXPECT_EQ(ListAll(folder + u"\\*"),
              (std::vector<std::string>{"./", "../", "a.xml", "b.XML", "C.xml", "notes.txt", "sub.xml/"}));

    WIN32_FIND_DATAW data;
    // A pattern without wildcards finds at most one entry and returns its spelling on disk, not
    // the one asked for.
    HANDLE search = FindFirstFileW((folder + u"/A.XML").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::u16string(data.cFileName), u"a.xml");
    EXPECT_EQ(data.nFileSizeLow, 2u);
    EXPECT_FALSE(FindNextFileW(search, &data));
    FindClose(search);

    DWORD error = 0;
    // Three ways to find nothing: no name matches in an existing folder, the folder itself is
    // missing, or the pattern ends in a slash and names nothing. Only the missing folder gives the
    // path error.
    EXPECT_TRUE(ListAll(folder + u"/*.png", &error).empty());
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(ListAll(W(dir.Path() / "missing" / "*.xml"), &error).empty());
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(ListAll(folder + u"/", &error).empty());
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
}

TEST(PlatformFiles, CopyKeepsTheSourceAndRespectsFailIfExists)
{
    mw::test::CTempDir dir;
    const std::u16string source = W(dir.Write("wall.jpg", std::string(100000, 'w')));
    const std::u16string target = W(dir.Write("out/wall.jpg", "old"));
    // TRUE means fail if the target exists; the old content must survive the refused copy.
    EXPECT_FALSE(CopyFileW(source.c_str(), target.c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(mw::test::ReadFileBytes(dir.Path() / "out/wall.jpg"), "old");
    EXPECT_TRUE(CopyFileW(source.c_str(), target.c_str(), FALSE));
    EXPECT_EQ(mw::test::ReadFileBytes(dir.Path() / "out/wall.jpg"), std::string(100000, 'w'));
    // Onto itself (spelled differently) it must not truncate the file.
    const std::u16string self = W(dir.Path() / "WALL.jpg");
    // Overwriting is allowed here, so the refusal must come from noticing that both spellings lead
    // to the same file.
    EXPECT_FALSE(CopyFileW(source.c_str(), self.c_str(), FALSE));
    EXPECT_EQ(mw::test::ReadFileBytes(dir.Path() / "wall.jpg"), std::string(100000, 'w'));
    EXPECT_FALSE(CopyFileW(W(dir.Path() / "none").c_str(), target.c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(DeleteFileW(target.c_str()));
    EXPECT_FALSE(DeleteFileW(target.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(PlatformFiles, NestedFolderCreationReportsWhatWasThere)
{
    mw::test::CTempDir dir;
    dir.Write("file", "x");
    const std::u16string nested = W(dir.Path() / "a" / "b" / "c");
    // This call returns its error code directly instead of through GetLastError, hence the casts
    // to int in the comparisons.
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, nested.c_str(), nullptr), int(ERROR_SUCCESS));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "a/b/c"));
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, nested.c_str(), nullptr), int(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, W(dir.Path() / "A" / "B").c_str(), nullptr), int(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, W(dir.Path() / "file").c_str(), nullptr), int(ERROR_FILE_EXISTS));
    // A file stands where a parent folder is needed, which differs from the line above, where the
    // file is the target itself.
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, W(dir.Path() / "file" / "below").c_str(), nullptr),
              int(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, u"", nullptr), int(ERROR_BAD_PATHNAME));
    EXPECT_TRUE(CreateDirectoryW(W(dir.Path() / "single").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW(W(dir.Path() / "single").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Unlike the nested call above, this one creates a single level and needs an existing parent.
    EXPECT_FALSE(CreateDirectoryW(W(dir.Path() / "no" / "parent").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(PlatformFiles, CurrentFolderAndProgramPathHonourTheBufferSize)
{
    mw::test::CTempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    ASSERT_TRUE(SetCurrentDirectoryW(W(dir.Path()).c_str()));
    // The system reports the current folder with symbolic links resolved, so the expected path has
    // to be resolved as well.
    const std::u16string expected = W(std::filesystem::canonical(dir.Path()));
    // A size of 0 asks for the units needed including the terminator: 7 for a path of 6 units.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    EXPECT_EQ(needed, expected.size() + 1);
    std::u16string buffer(needed, u'#');
    // One unit too few: the needed size comes back and the buffer stays untouched, as the # fill
    // shows. On success the return value leaves the terminator out, so a result below the buffer
    // size means it fitted.
    EXPECT_EQ(GetCurrentDirectoryW(needed - 1, buffer.data()), needed);
    EXPECT_EQ(buffer, std::u16string(needed, u'#'));
    EXPECT_EQ(GetCurrentDirectoryW(needed, buffer.data()), needed - 1);
    // Compared through c_str() because the buffer also holds the terminator as its last unit.
    EXPECT_EQ(buffer.c_str(), expected);
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(before);

    WCHAR path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    ASSERT_GT(length, 0u);
    // The expected name is that of the test program itself and must follow if the build target is
    // renamed.
    EXPECT_EQ(std::filesystem::path(Utf16ToUtf8(path)).filename(), "test_platform_FilesTest");
    WCHAR small[5];
    // This call cuts the path instead of refusing: 5 units hold 4 characters and the terminator,
    // and the return value equals the buffer size.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(small), std::u16string(path, 4));
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment
{
public:
    ~ScopedEnvironment()
    {
        // A variable that was not set before is removed again, since an empty value is not the
        // same as none.
        for (auto& [name, value] : m_Saved)
            value.first ? setenv(name.c_str(), value.second.c_str(), 1) : unsetenv(name.c_str());
    }
    void Set(const std::string& name, const char* value)
    {
        // Only the first change of a name is saved, so setting it twice still restores the value
        // from before the test.
        if (!m_Saved.count(name))
        {
            // Copied into a string right away, because the pointer from getenv may become invalid
            // once setenv changes the variable.
            const char* old = std::getenv(name.c_str());
            m_Saved[name] = {old != nullptr, old ? old : ""};
        }
        // A null value removes the variable.
        value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }

private:
    // Maps a name to whether it was set before and its old value, which is empty if it was not.
    std::map<std::string, std::pair<bool, std::string>> m_Saved;
};

TEST(PlatformFiles, KnownFoldersFollowTheUserDirectorySettings)
{
    mw::test::CTempDir dir;
    const std::string home = dir.Path().string();
    struct Case
    {
        const char* what;
        const char* dataHome;
        const char* userDirs;
        int folder;
        // Empty means that the data home built in the loop is expected.
        std::string expected;
        HRESULT result;
    };
    // The documents rows without the create flag expect E_FAIL, yet the path is still filled in.
    // The row with the flag stands last because the rows share one home, and a Documents folder
    // made earlier would still be there for the fallback row.
    const Case cases[] = {
        {"data home set", "/DATA", nullptr, CSIDL_APPDATA, "", S_OK},
        {"relative data home ignored", "relative/x", nullptr, CSIDL_APPDATA, home + "/.local/share", S_OK},
        {"documents from user dirs", nullptr, "# c\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", CSIDL_PERSONAL,
         home + "/Docs", E_FAIL},
        {"absolute documents", nullptr, "XDG_DOCUMENTS_DIR=\"/somewhere/docs\"\n", CSIDL_PERSONAL,
         "/somewhere/docs", E_FAIL},
        {"documents fallback", nullptr, "XDG_MUSIC_DIR=\"$HOME/Music\"\n", CSIDL_PERSONAL, home + "/Documents", E_FAIL},
        {"documents created on request", nullptr, nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, home + "/Documents",
         S_OK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Lives for one round, so each row starts from the original environment.
        ScopedEnvironment environment;
        environment.Set("HOME", home.c_str());
        environment.Set("XDG_CONFIG_HOME", nullptr);
        // An absolute value is moved below the temporary home, so /DATA becomes home + /DATA. A
        // relative one is passed on unchanged, to show that it is ignored.
        const std::string dataHome = c.dataHome && c.dataHome[0] == '/' ? home + c.dataHome : "";
        environment.Set("XDG_DATA_HOME", c.dataHome ? (dataHome.empty() ? c.dataHome : dataHome.c_str()) : nullptr);
        // Drops the settings file of the previous row; a missing file is no error here.
        std::filesystem::remove(dir.Path() / ".config/user-dirs.dirs");
        if (c.userDirs)
            dir.Write(".config/user-dirs.dirs", c.userDirs);
        // Zeroed so that a call that writes nothing leaves an empty string to compare, not random
        // content.
        WCHAR path[MAX_PATH] = {};
        EXPECT_EQ(SHGetFolderPathW(nullptr, c.folder, nullptr, SHGFP_TYPE_CURRENT, path), c.result);
        EXPECT_EQ(Utf16ToUtf8(path), c.expected.empty() ? dataHome : c.expected);
    }
    WCHAR path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathW(nullptr, 0x0028, nullptr, 0, path), E_INVALIDARG);
}

} // namespace
