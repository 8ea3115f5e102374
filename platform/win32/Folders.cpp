/*
 * Lists and creates folders and reports the current folder, the program's path and the known
 * folders, by turning UTF-16 paths into UTF-8, calling POSIX and converting the answers back.
 * Paths given by the caller go through OsPath and ResolveCase before the file system sees them. A
 * search reads its whole folder at the start into a SearchObject, and later calls only step
 * through that list, so the handle from FindFirstFileW is needed first and keeps the list in
 * memory until it is closed. Known folders are worked out anew on each call from the environment,
 * the user's configuration file and the password database.
 */
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/posix/FileErrors.h"
#include "platform/posix/PathNames.h"
#include "platform/win32/Files.h"

using mw::platform::FoldCase;
using mw::platform::MatchesWildcard;
using mw::platform::OsPath;
using mw::platform::ResolveCase;
using mw::platform::SetErrorFromErrno;
using mw::platform::Utf16ToUtf8;
using mw::platform::Utf8ToUtf16;

namespace
{

// One search: every matching entry, read and ordered when the search starts.
struct SearchObject : MwHandleObject
{
    // Fixed once FindFirstFileW returns, so later changes to the folder do not show. A search that
    // gets a handle has at least one entry.
    std::vector<WIN32_FIND_DATAW> entries;
    // Index of the entry to hand out next; 1 when FindFirstFileW returns, as that call hands out
    // entry 0.
    size_t next = 0;
};

// Adds the 11644473600 seconds between 1601 and 1970, then scales: Unix second 0 gives
// 116444736000000000 ticks. A negative tv_sec, before 1970, wraps as unsigned and comes back into
// range once the offset is added.
FILETIME FileTimeFrom(const timespec& t)
{
    // 100 ns intervals since 1601-01-01.
    const uint64_t ticks = (uint64_t(t.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(t.tv_nsec) / 100u;
    return FILETIME{DWORD(ticks), DWORD(ticks >> 32)};
}

// Builds the record of one folder entry. False only for a name of 260 or more UTF-16 units, which
// would leave no room for the terminator; the search then skips it.
bool FillEntry(const std::string& folder, const std::string& name, WIN32_FIND_DATAW& data)
{
    const std::u16string wide = Utf8ToUtf16(name);
    if (wide.size() >= MAX_PATH)
        return false;
    // The zeroing also supplies the terminator of cFileName, the empty short name, and the sizes
    // and times of an entry that cannot be examined.
    std::memset(&data, 0, sizeof(data));
    std::copy(wide.begin(), wide.end(), data.cFileName);
    struct stat info;
    const std::string full = folder.empty() ? name : folder.back() == '/' ? folder + name : folder + "/" + name;
    // stat follows a link to its target; lstat is the fallback for a link whose target is missing.
    // If both fail, as when the entry was deleted after it was read, it is still listed, as a
    // normal file.
    if (stat(full.c_str(), &info) != 0 && lstat(full.c_str(), &info) != 0)
    {
        data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
        return true;
    }
    data.dwFileAttributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    data.nFileSizeHigh = S_ISDIR(info.st_mode) ? 0 : DWORD(uint64_t(info.st_size) >> 32);
    data.nFileSizeLow = S_ISDIR(info.st_mode) ? 0 : DWORD(uint64_t(info.st_size));
    data.ftCreationTime = FileTimeFrom(info.st_ctim);
    data.ftLastAccessTime = FileTimeFrom(info.st_atim);
    data.ftLastWriteTime = FileTimeFrom(info.st_mtim);
    return true;
}

// "." and ".." first, then by name ignoring case, then by the exact units.
bool ListedBefore(const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b)
{
    const std::u16string_view x(a.cFileName), y(b.cFileName);
    const int rankX = x == u"." ? 0 : x == u".." ? 1 : 2, rankY = y == u"." ? 0 : y == u".." ? 1 : 2;
    if (rankX != rankY)
        return rankX < rankY;
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i)
        if (FoldCase(x[i]) != FoldCase(y[i]))
            return FoldCase(x[i]) < FoldCase(y[i]);
    // All shared units are equal here, so the shorter name goes first: "ab" before "abc".
    if (x.size() != y.size())
        return x.size() < y.size();
    // Names that differ only in case, such as "Save" and "save", can share a folder here; the
    // exact units give them a fixed order.
    return x < y;
}

// An absolute $HOME wins, else the user's entry in the password database. Empty when neither gives
// a folder, which callers must check before appending to it.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    // pw_dir points into buffer, so it must be copied into the returned string before buffer goes
    // away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::string();
}

// An absolute folder from an environment variable, else home + fallback.
std::string XdgFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/" + fallback;
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: a line XDG_DOCUMENTS_DIR="$HOME/..."
// or ="/absolute/...". Empty when the file or the line is missing.
std::string UserDocumentsFolder()
{
    const std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
    if (config.empty())
        return std::string();
    std::FILE* file = std::fopen((config + "/user-dirs.dirs").c_str(), "re");
    if (!file)
        return std::string();
    std::string result;
    char line[4096];
    // The loop runs to the end of the file, so a later valid line overrides an earlier one.
    while (std::fgets(line, sizeof(line), file))
    {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        const size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text.compare(start, key.size(), key) != 0)
            continue;
        const size_t end = text.rfind('"');
        // With the closing quote missing, rfind lands on the quote that ends the key, just before
        // start + key.size(), and the line is skipped.
        if (end == std::string::npos || end < start + key.size())
            continue;
        std::string value = text.substr(start + key.size(), end - start - key.size());
        // $HOME is expanded only as a whole component: with home /home/u, "$HOME/Docs" becomes
        // /home/u/Docs, while "$HOMES/Docs" stays as it is and fails the leading slash test below.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
        {
            const std::string home = HomeFolder();
            if (home.empty())
                continue;
            value = home + value.substr(5);
        }
        if (!value.empty() && value[0] == '/')
            result = value;
    }
    std::fclose(file);
    return result;
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates every missing folder of an absolute or relative path.
DWORD MakeFolders(const std::string& path, mode_t mode)
{
    size_t at = 0;
    while (at < path.size())
    {
        // Each round takes a longer prefix: "/a/b" gives "/a", then "/a/b". An absolute path is
        // searched from 1 to get past the root slash.
        size_t slash = path.find('/', at == 0 && path[0] == '/' ? 1 : at);
        const std::string step = path.substr(0, slash == std::string::npos ? path.size() : slash);
        at = slash == std::string::npos ? path.size() : slash + 1;
        // Doubled slashes give a prefix that ends in one: "a//b" yields "a", "a/" and "a//b", and
        // the middle one names a folder already handled.
        if (step.empty() || step == "/" || step.back() == '/')
            continue;
        if (mkdir(step.c_str(), mode) != 0)
        {
            // A folder that exists, even one another process has just made, counts as done.
            // Folders made before a failure are left in place.
            if (errno == EEXIST && IsFolder(step))
                continue;
            return errno == EEXIST || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                       : mw::platform::Win32ErrorFromErrno(errno);
        }
    }
    return ERROR_SUCCESS;
}

} // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data)
{
    std::string text = OsPath(pattern);
    if (text.empty() || !data)
    {
        SetLastError(text.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const size_t slash = text.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
    const std::u16string namePattern = Utf8ToUtf16(slash == std::string::npos ? text : text.substr(slash + 1));
    if (!folder.empty())
        folder = ResolveCase(folder);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
    {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : mw::platform::Win32ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto* search = new SearchObject;
    while (dirent* entry = readdir(dir))
    {
        WIN32_FIND_DATAW found;
        const std::string name = entry->d_name;
        // FillEntry comes last because it examines the file on disk, which only matching names
        // need. An empty pattern, left when the text ends in a slash, matches nothing and leads to
        // ERROR_FILE_NOT_FOUND.
        if (!namePattern.empty() && MatchesWildcard(namePattern, Utf8ToUtf16(name)) && FillEntry(folder, name, found))
            search->entries.push_back(found);
    }
    closedir(dir);
    if (search->entries.empty())
    {
        delete search;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // readdir returns entries in no defined order, so the list is sorted before the first one is
    // handed out.
    std::sort(search->entries.begin(), search->entries.end(), ListedBefore);
    *data = search->entries[search->next++];
    SetLastError(ERROR_SUCCESS);
    return MwToHandle(search);
}

BOOL FindNextFileW(HANDLE handle, WIN32_FIND_DATAW* data)
{
    SearchObject* search = MwHandleCast<SearchObject>(handle);
    if (!search || !data)
    {
        SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // next stays at the end, so further calls fail the same way and leave the caller's data
    // untouched.
    if (search->next >= search->entries.size())
    {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    // Checks the kind first, as CloseHandle would also accept a live handle of another kind.
    if (!MwHandleCast<SearchObject>(handle))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(handle);
}

BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES)
{
    const std::string path = ResolveCase(OsPath(name));
    if (path.empty())
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (mkdir(path.c_str(), 0777) != 0)
    {
        SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS
                     : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                       : mw::platform::Win32ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

int SHCreateDirectoryExW(HWND, LPCWSTR name, const SECURITY_ATTRIBUTES*)
{
    const std::string path = ResolveCase(OsPath(name));
    if (path.empty())
        return int(ERROR_BAD_PATHNAME);
    // MakeFolders counts an existing folder as success, so a folder or file already there has to
    // be told apart beforehand.
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        return int(S_ISDIR(info.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS);
    return int(MakeFolders(path, 0777));
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer)
{
    std::vector<char> path(256);
    while (!getcwd(path.data(), path.size()))
    {
        // ERANGE means the buffer was too small: it is doubled from 256 bytes until it is past 1
        // MiB.
        if (errno != ERANGE || path.size() > (1u << 20))
        {
            SetErrorFromErrno(errno);
            return 0;
        }
        path.resize(path.size() * 2);
    }
    const std::u16string wide = Utf8ToUtf16(path.data());
    // For "/home/u", 7 units long, a size of 7 returns 8 and copies nothing; a size of 8 copies it
    // and returns 7. With a buffer given, a result above size therefore means it was too small.
    if (!buffer || size < wide.size() + 1)
        return DWORD(wide.size() + 1);
    std::copy(wide.begin(), wide.end(), buffer);
    buffer[wide.size()] = 0;
    return DWORD(wide.size());
}

BOOL SetCurrentDirectoryW(LPCWSTR name)
{
    const std::string path = ResolveCase(OsPath(name));
    if (path.empty() || chdir(path.c_str()) != 0)
    {
        // An empty path never reaches chdir, so errno would be stale and ENOENT is used instead.
        SetErrorFromErrno(path.empty() ? ENOENT : errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size)
{
    std::vector<char> path(PATH_MAX + 1);
    // readlink adds no terminator, so only length tells where the path ends.
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0 || !buffer || size == 0)
    {
        SetLastError(length <= 0 ? ERROR_FILE_NOT_FOUND : ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u16string wide = Utf8ToUtf16(std::string_view(path.data(), size_t(length)));
    // A path of 10 units needs a size of 11; with 10, 9 units and the terminator are written and
    // 10 is returned. size is at least 1 here, so size - 1 cannot wrap.
    if (wide.size() >= size)
    {
        std::copy(wide.begin(), wide.begin() + (size - 1), buffer);
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(wide.begin(), wide.end(), buffer);
    buffer[wide.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return DWORD(wide.size());
}

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path)
{
    // Splits the flags from the folder id: 0x801A gives id 0x001A with create set.
    const int which = folder & ~CSIDL_FLAG_MASK;
    const bool create = folder & CSIDL_FLAG_CREATE;
    std::string place;
    mode_t mode = 0777;
    if (which == CSIDL_APPDATA)
    {
        place = XdgFolder("XDG_DATA_HOME", ".local/share");
        // Applies to each folder MakeFolders has to make on the way, not just the last.
        mode = 0700;
    }
    else if (which == CSIDL_PERSONAL)
    {
        place = UserDocumentsFolder();
        if (place.empty())
        {
            const std::string home = HomeFolder();
            place = home.empty() ? std::string() : home + "/Documents";
        }
    }
    else
        return E_INVALIDARG;
    if (!path)
        return E_INVALIDARG;
    path[0] = 0;
    if (place.empty())
        return E_FAIL;
    const std::u16string wide = Utf8ToUtf16(place);
    if (wide.size() >= MAX_PATH)
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    // Written before the folder is checked, so that the caller has the path with E_FAIL too. The
    // result of MakeFolders is not needed, as the final IsFolder decides.
    std::copy(wide.begin(), wide.end(), path);
    path[wide.size()] = 0;
    if (!IsFolder(place) && (which == CSIDL_APPDATA || create))
        MakeFolders(place, mode);
    return IsFolder(place) ? S_OK : E_FAIL;
}
