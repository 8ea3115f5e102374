/*
 * Copies caller paths into the terminated strings that the platform's file calls take, and builds
 * file replacement, checksums and path text on top. The writing functions end in
 * WriteThroughTemporary, where the data reaches the disk under a temporary name before a rename
 * shows it under the real one. PathJoin, MakeAbsolutePath and FindFiles build their results with
 * AppendPath, which turns separators into "/" first and so has one kind to look for.
 */
#include "core/FileHelpers.h"

#include <array>

#include "core/MappedFile.h"
#include "core/TextHelpers.h"
#include "platform/win32/FileSync.h"
#include "platform/win32/Files.h"

namespace mw::core
{

namespace
{

// What ReplaceDiskFile writes before it renames the file into place.
constexpr std::u16string_view kTemporarySuffix = u".tmp";

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

// A zero-terminated copy with "\" turned into "/".
std::u16string WithSlashes(std::u16string_view path)
{
    std::u16string out(path);
    for (char16_t& c : out)
        if (c == u'\\')
            c = u'/';
    return out;
}

const std::array<uint32_t, 256>& CrcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i)
        {
            // Entry i is what byte i becomes after eight shift steps, low bit first. For i = 0x80,
            // seven shifts bring the bit down to 1 and the eighth step yields 0xEDB88320, which is
            // t[0x80].
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

} // namespace

int AccessDiskFileA(std::string_view path, int mode)
{
    // A view need not end in a zero, which the runtime call requires. The temporary string adds
    // one and lives until the call returns; the wide wrappers below copy for the same reason.
    return _access(std::string(path).c_str(), mode);
}

int AccessDiskFile(std::u16string_view path, int mode)
{
    return _waccess(std::u16string(path).c_str(), mode);
}

std::FILE* OpenDiskFileA(std::string_view path, const char* mode)
{
    if (!mode)
        return nullptr;
    return _wfopen(AnsiToWide(path).c_str(), AnsiToWide(mode).c_str());
}

std::FILE* OpenDiskFile(std::u16string_view path, std::u16string_view mode)
{
    return _wfopen(std::u16string(path).c_str(), std::u16string(mode).c_str());
}

bool DeleteDiskFile(std::u16string_view path)
{
    return DeleteFileW(std::u16string(path).c_str()) != FALSE;
}

bool DeleteReplacedFile(std::u16string_view path)
{
    DeleteDiskFile(std::u16string(path).append(kTemporarySuffix));
    return DeleteDiskFile(path);
}

// The pieces into "<path>.tmp" (opened as the mode says), flushed and
// synced, then renamed onto the path with the move flags.
static bool WriteThroughTemporary(std::u16string_view path, std::span<const std::string_view> pieces, const char* mode,
                                  DWORD moveFlags)
{
    const std::string target = WideToAnsi(path);
    // A path that converts to nothing would otherwise make the temporary plain ".tmp" in the
    // current folder.
    if (target.empty())
    {
        SetLastError(ERROR_BAD_PATHNAME);
        return false;
    }
    const std::string temporary = target + WideToAnsi(kTemporarySuffix);
    std::FILE* file = std::fopen(temporary.c_str(), mode);
    // Leaving here skips the removal further down, so a file that mode "x" refused to open is not
    // deleted.
    if (!file)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    bool written = true;
    for (size_t i = 0; i < pieces.size() && written; ++i)
        written = std::fwrite(pieces[i].data(), 1, pieces[i].size(), file) == pieces[i].size();
    // fflush hands the stream's buffer to the system and _commit then pushes it to the disk, so
    // the order matters. Both come before the rename, or a crash could leave the real name on
    // incomplete data.
    written = written && std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
    // fclose stands first in the condition so that the stream is closed even after a failed write,
    // and a failure reported only on closing still counts.
    written = std::fclose(file) == 0 && written;
    if (!written)
        SetLastError(ERROR_DISK_FULL);
    if (!written || !MoveFileExA(temporary.c_str(), target.c_str(), moveFlags | MOVEFILE_WRITE_THROUGH))
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool ReplaceDiskFile(std::u16string_view path, std::span<const std::string_view> pieces)
{
    // Binary mode: lines end in a single line feed, as files do on this platform.
    return WriteThroughTemporary(path, pieces, "wb", MOVEFILE_REPLACE_EXISTING);
}

bool WriteNewDiskFile(std::u16string_view path, std::string_view bytes)
{
    // "x": a temporary file of that name that is not ours is left alone.
    return WriteThroughTemporary(path, std::span<const std::string_view>(&bytes, 1), "wbx", 0);
}

bool ReplaceDiskFile(std::u16string_view path, std::string_view bytes)
{
    return ReplaceDiskFile(path, std::span<const std::string_view>(&bytes, 1));
}

bool MoveDiskFile(std::u16string_view from, std::u16string_view to)
{
    const std::string source = WideToAnsi(from);
    const std::string target = WideToAnsi(to);
    return !source.empty() && !target.empty() &&
           MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

uint32_t Crc32(const void* bytes, size_t count)
{
    const std::array<uint32_t, 256>& table = CrcTable();
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    // Starting from 0 means leading zero bytes leave h at 0: one zero byte and ten give the same
    // checksum.
    uint32_t h = 0;
    for (size_t i = 0; i < count; ++i)
        h = (h >> 8) ^ table[(h ^ p[i]) & 0xFF];
    return h;
}

uint32_t CalcFileCrc32(std::u16string_view path, bool* readable)
{
    uint32_t size = 0;
    const uint8_t* view = MapFile(path, size);
    if (readable)
        *readable = view != nullptr;
    if (!view)
        return 0xFFFFFFFFu;
    const uint32_t crc = Crc32(view, size);
    UnmapFile(view);
    return crc;
}

std::u16string PathJoin(std::u16string_view first, std::u16string_view second)
{
    std::u16string path(first);
    AppendPath(path, second);
    return path;
}

// For path "a\b" and more "//c" the separators before "c" are skipped and the result is "a/b/c".
// With an empty path nothing is put in front, so "/x" becomes the relative "x".
bool AppendPath(std::u16string& path, std::u16string_view more)
{
    size_t skip = 0;
    while (skip < more.size() && IsSeparator(more[skip]))
        ++skip;
    more.remove_prefix(skip);
    path = WithSlashes(path);
    if (!more.empty())
    {
        if (!path.empty() && path.back() != u'/')
            path += u'/';
        path += WithSlashes(more);
    }
    return true;
}

bool GetCurrentFolder(std::u16string& folder)
{
    folder.clear();
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const DWORD needed = GetCurrentDirectoryW(0, nullptr);
        if (needed == 0)
            return false;
        std::u16string buffer(needed, u'\0');
        const DWORD length = GetCurrentDirectoryW(needed, buffer.data());
        if (length == 0)
            return false;
        // On success the length leaves out the terminator that needed counts: "/home" gives needed
        // 6 and length 5. A result of needed or more means the folder no longer fitted and the
        // buffer holds no usable path.
        if (length < needed)
        {
            buffer.resize(length);
            folder = WithSlashes(buffer);
            return true;
        }
        // The folder changed between the two calls and grew: ask again.
    }
    return false;
}

std::u16string MakeAbsolutePath(std::u16string_view path)
{
    if (!IsRelativePath(path))
        return WithSlashes(path);
    std::u16string folder;
    if (!GetCurrentFolder(folder) || !AppendPath(folder, path))
        return std::u16string();
    return folder;
}

bool IsRelativePath(std::u16string_view path)
{
    // An empty path counts as relative, so MakeAbsolutePath turns it into the current folder.
    return path.empty() || !IsSeparator(path[0]);
}

bool PathExists(std::u16string_view path)
{
    return !path.empty() && PathFileExistsW(std::u16string(path).c_str()) != FALSE;
}

bool CreateFolder(std::u16string_view path)
{
    return SHCreateDirectoryExW(nullptr, std::u16string(path).c_str(), nullptr) == int(ERROR_SUCCESS);
}

void FindFiles(std::vector<std::u16string>& list, std::u16string_view pattern)
{
    const std::u16string text = WithSlashes(pattern);
    const size_t slash = text.rfind(u'/');
    std::u16string folder = slash == std::u16string::npos ? std::u16string() : text.substr(0, slash + 1);
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(text.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
    {
        std::u16string path = folder;
        AppendPath(path, data.cFileName);
        list.push_back(std::move(path));
    } while (FindNextFileW(search, &data));
    FindClose(search);
}

} // namespace mw::core
