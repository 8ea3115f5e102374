#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mw::core
{

// Disk files and paths. Wide paths are UTF-16, narrow ones UTF-8 (the "ANSI
// code page" here). Paths may use "/" or "\"; results always use "/". A path
// that does not exist as written is looked up again ignoring letter case.

// The runtime's access test: 0 when granted (mode 0 exists, 2 writable,
// 4 readable, 6 both), else -1.
int AccessDiskFileA(std::string_view path, int mode);
int AccessDiskFile(std::u16string_view path, int mode);
// An open stream ("rb", "wt", ... as fopen takes them), or null.
std::FILE* OpenDiskFileA(std::string_view path, const char* mode);
std::FILE* OpenDiskFile(std::u16string_view path, std::u16string_view mode);
// True when the file was deleted.
bool DeleteDiskFile(std::u16string_view path);
// Replaces a file so that it is either the old one or the new one whole,
// even after a crash or a full disk: writes the pieces in order to
// "<path>.tmp" in the same folder, flushes and syncs it, renames it over
// `path` and syncs the folder. On failure the temporary file is removed and
// the old file left as it was; false then. Logs nothing: callers report.
bool ReplaceDiskFile(std::u16string_view path, std::span<const std::string_view> pieces);
bool ReplaceDiskFile(std::u16string_view path, std::string_view bytes);
// Writes a new file the same way (temporary file, flushed, synced, renamed)
// but never over an existing file or folder: the rename itself refuses an
// existing name, so a file made meanwhile is kept. False on failure (the
// thread's last error tells why), the temporary file then removed.
bool WriteNewDiskFile(std::u16string_view path, std::string_view bytes);
// Deletes a file that ReplaceDiskFile writes together with the temporary
// file a crash in the middle of a replace may have left beside it. True
// when the file itself was deleted.
bool DeleteReplacedFile(std::u16string_view path);
// Renames a file over another in one step (readers see the old or the new
// file, never a mix) and returns once the rename is on the disk; false when
// it failed, the target then as it was.
bool MoveDiskFile(std::u16string_view from, std::u16string_view to);

// The CRC-32 used by checksum files: reflected, polynomial 0xEDB88320,
// initial value 0 and no final inversion ("123456789" gives 0x2DFD2D88).
uint32_t Crc32(const void* bytes, size_t count);
// Crc32 of the whole file (0 for an empty file), or 0xFFFFFFFF when it
// cannot be read. As 0xFFFFFFFF is also a possible checksum, readable (when
// given) tells the two apart.
uint32_t CalcFileCrc32(std::u16string_view path, bool* readable = nullptr);

// The first path with the second appended, exactly one "/" between them (a
// leading separator of the second is dropped). An empty side gives the other.
std::u16string PathJoin(std::u16string_view first, std::u16string_view second);
// Appends in place by the same rule; true on success.
bool AppendPath(std::u16string& path, std::u16string_view more);
// The current folder; false when it cannot be read.
bool GetCurrentFolder(std::u16string& folder);
// A relative path appended to the current folder, any other path unchanged;
// empty on failure.
std::u16string MakeAbsolutePath(std::u16string_view path);
// Whether the path does not start at the root ("/" or "\").
bool IsRelativePath(std::u16string_view path);
// Whether a file or folder of that path exists.
bool PathExists(std::u16string_view path);
// Creates the folder and every missing folder above it, with the system's
// default permissions. True only when it was created now: false when it
// already existed or could not be made.
bool CreateFolder(std::u16string_view path);
// Appends to the list, in the order the platform lists them, the path
// (folder part of the pattern + entry name) of every directory entry whose
// name matches the pattern's last component ("*" and "?", letter case
// ignored). "." and ".." and folders are listed too when they match.
void FindFiles(std::vector<std::u16string>& list, std::u16string_view pattern);

} // namespace mw::core
