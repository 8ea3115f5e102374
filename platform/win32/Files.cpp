/*
 * Implements the Windows file calls on POSIX descriptors: opening, sized reads and writes,
 * read-only mappings, copying, deleting and existence checks, plus the C runtime's wide open and
 * access functions. A name first becomes a system path through OsPath or OsPathA and then
 * ResolveCase, and an empty result counts as not found. CreateFileW wraps the descriptor in a
 * handle object that the transfer, size and mapping calls cast back. A view goes from file to
 * mapping to address, and the address table shared by MapViewOfFile and UnmapViewOfFile is guarded
 * by its own mutex. Win32 calls report failure through the last error, the runtime functions
 * through errno.
 */
#include "platform/win32/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/FileErrors.h"
#include "platform/posix/PathNames.h"

using mw::platform::OsPath;
using mw::platform::OsPathA;
using mw::platform::ResolveCase;
using mw::platform::SetErrorFromErrno;

namespace
{

// Owns its descriptor: destroying the object closes it, so nothing else may close fd.
struct FileObject : MwHandleObject
{
    explicit FileObject(int descriptor) : fd(descriptor) {}
    ~FileObject() override { close(fd); }
    int fd;
};

// The file's own descriptor (duplicated) and the mapped size.
struct MappingObject : MwHandleObject
{
    MappingObject(int descriptor, uint64_t bytes) : fd(descriptor), size(bytes) {}
    ~MappingObject() override { close(fd); }
    int fd;
    uint64_t size;
};

// Live views by address, with their lengths for munmap.
struct Views
{
    // Held for every access to lengths, since views may be made and dropped on different threads.
    std::mutex lock;
    std::map<const void*, size_t> lengths;
};

Views& LiveViews()
{
    // Allocated once and never freed, so destructors of other statics can still unmap views while
    // the process exits.
    static Views* views = new Views;
    return *views;
}

} // namespace

// The unnamed parameters (share mode, security, flags, template) have no effect. Failure returns
// INVALID_HANDLE_VALUE, not null.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD, HANDLE)
{
    const std::string path = ResolveCase(OsPath(name));
    if (path.empty())
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    int flags = O_CLOEXEC;
    const bool reading = access & GENERIC_READ, writing = access & GENERIC_WRITE;
    flags |= reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
    struct stat before;
    // Looked up before the open because O_CREAT does not tell whether it created the file; the
    // last error set at the end depends on it.
    const bool existed = stat(path.c_str(), &before) == 0;
    switch (disposition)
    {
    // O_EXCL makes the kernel refuse an existing name in the same step as the creation.
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    if (existed && S_ISDIR(before.st_mode))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    int fd;
    do
        fd = open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        SetErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    struct stat info;
    // A read-only open of a directory succeeds on POSIX, so the type is checked again on the
    // descriptor in case the path changed after the first look.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))
    {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // An opened handle can still come with ERROR_ALREADY_EXISTS: callers test the handle first,
    // then the error to learn whether the file was new.
    SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                          : ERROR_SUCCESS);
    return MwToHandle(new FileObject(fd));
}

// Returns the low 32 bits and puts the rest in high: a file of 5368709120 bytes gives high 1 and
// returns 0x40000000.
DWORD GetFileSize(HANDLE file, DWORD* high)
{
    FileObject* object = MwHandleCast<FileObject>(file);
    struct stat info;
    if (!object)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    if (fstat(object->fd, &info) != 0)
    {
        SetErrorFromErrno(errno);
        return INVALID_FILE_SIZE;
    }
    const uint64_t size = uint64_t(info.st_size);
    if (high)
        *high = DWORD(size >> 32);
    // A valid low half can equal INVALID_FILE_SIZE, and the cleared error is what tells that size
    // from a failure.
    SetLastError(ERROR_SUCCESS);
    return DWORD(size);
}

namespace
{

// The open file behind a handle for a read or write call, or null (with the
// error set) when the call cannot go ahead.
FileObject* FileForTransfer(HANDLE file, const void* buffer, DWORD count, DWORD* done, void* overlapped)
{
    // Zeroed before any check, so a refused call also reports no bytes. A null buffer passes only
    // with a count of 0.
    if (done)
        *done = 0;
    FileObject* object = MwHandleCast<FileObject>(file);
    if (!object || overlapped || (!buffer && count))
    {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

// Writes all count bytes unless the system refuses; the bytes written go to
// done. False with errno set (ENOSPC for a write that made no progress).
bool WriteAll(int fd, const char* bytes, size_t count, size_t& done)
{
    done = 0;
    while (done < count)
    {
        // Continues after a short write: with count 10 and 4 bytes taken, the next call writes 6
        // bytes from offset 4.
        const ssize_t put = write(fd, bytes + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
        {
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        done += size_t(put);
    }
    return true;
}

} // namespace

// Loops until count bytes have arrived or the file ends. Reaching the end is a success with a
// smaller total, 0 when already there; on an error done keeps the 0 set by FileForTransfer.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, DWORD* done, void* overlapped)
{
    FileObject* object = FileForTransfer(file, buffer, count, done, overlapped);
    if (!object)
        return FALSE;
    DWORD total = 0;
    while (total < count)
    {
        const ssize_t got = read(object->fd, static_cast<char*>(buffer) + total, count - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            SetErrorFromErrno(errno);
            return FALSE;
        }
        if (got == 0)
            break;
        total += DWORD(got);
    }
    if (done)
        *done = total;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, DWORD* written, void* overlapped)
{
    FileObject* object = FileForTransfer(file, buffer, count, written, overlapped);
    if (!object)
        return FALSE;
    size_t done = 0;
    const bool ok = WriteAll(object->fd, static_cast<const char*>(buffer), count, done);
    // Set on failure too, so the caller learns how much went out before the error.
    if (written)
        *written = DWORD(done);
    if (!ok)
        SetErrorFromErrno(errno);
    return ok ? TRUE : FALSE;
}

// Supports unnamed read-only mappings. Failure returns null, unlike CreateFileW.
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maxHigh, DWORD maxLow,
                          LPCWSTR name)
{
    FileObject* object = MwHandleCast<FileObject>(file);
    if (!object)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (protect != PAGE_READONLY || name)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    struct stat info;
    if (fstat(object->fd, &info) != 0)
    {
        SetErrorFromErrno(errno);
        return nullptr;
    }
    const uint64_t fileSize = uint64_t(info.st_size);
    const uint64_t wanted = (uint64_t(maxHigh) << 32) | maxLow;
    // A requested size of 0 means the whole file, which is why an empty file ends in
    // ERROR_FILE_INVALID.
    const uint64_t size = wanted ? wanted : fileSize;
    if (size == 0)
    {
        SetLastError(ERROR_FILE_INVALID);
        return nullptr;
    }
    if (size > fileSize)
    {
        // A read-only mapping cannot grow its file.
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // The duplicate lets the mapping outlive the file handle it was made from.
    const int copy = fcntl(object->fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
    {
        SetErrorFromErrno(errno);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return MwToHandle(new MappingObject(copy, size));
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes)
{
    MappingObject* object = MwHandleCast<MappingObject>(mapping);
    if (!object)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (access != FILE_MAP_READ)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const uint64_t offset = (uint64_t(offsetHigh) << 32) | offsetLow;
    const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
    // mmap takes only page-aligned offsets: with 4096-byte pages 8192 passes and 6000 does not.
    if (offset % page != 0)
    {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    // The offset is tested first so the subtraction cannot wrap. With size 10000 and offset 8192,
    // 0 bytes maps the remaining 1808 and a request for 2000 is refused.
    if (offset >= object->size || (bytes && bytes > object->size - offset))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const uint64_t length = bytes ? bytes : object->size - offset;
    // Matters where size_t is narrower than 64 bits; the cast for mmap would otherwise cut the
    // length.
    if (length > SIZE_MAX)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* view = mmap(nullptr, size_t(length), PROT_READ, MAP_PRIVATE, object->fd, off_t(offset));
    if (view == MAP_FAILED)
    {
        SetErrorFromErrno(errno);
        return nullptr;
    }
    Views& views = LiveViews();
    std::lock_guard<std::mutex> guard(views.lock);
    // The view stays valid after the mapping handle is closed, so its length is kept here and not
    // in the mapping object.
    views.lengths[view] = size_t(length);
    SetLastError(ERROR_SUCCESS);
    return view;
}

// Takes exactly the address MapViewOfFile returned; one inside a view, or one already unmapped,
// gives ERROR_INVALID_ADDRESS.
BOOL UnmapViewOfFile(LPCVOID view)
{
    size_t length = 0;
    {
        Views& views = LiveViews();
        std::lock_guard<std::mutex> guard(views.lock);
        auto it = views.lengths.find(view);
        if (it == views.lengths.end())
        {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        length = it->second;
        // Erased before munmap: once the range is free, another thread's mmap may get the same
        // address, and a later erase would drop that new view's entry.
        views.lengths.erase(it);
    }
    munmap(const_cast<void*>(view), length);
    return TRUE;
}

BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists)
{
    const std::string from = ResolveCase(OsPath(existing));
    const std::string to = ResolveCase(OsPath(target));
    const int in = from.empty() ? -1 : open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
    {
        SetErrorFromErrno(from.empty() ? ENOENT : errno);
        return FALSE;
    }
    struct stat source, dest;
    if (fstat(in, &source) != 0 || S_ISDIR(source.st_mode))
    {
        close(in);
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const bool targetExists = !to.empty() && stat(to.c_str(), &dest) == 0;
    // Source and target are compared by device and inode, which also catches hard links. Opening
    // the same file with O_TRUNC would empty it before the first read.
    if (targetExists && (failIfExists || S_ISDIR(dest.st_mode) ||
                         (dest.st_dev == source.st_dev && dest.st_ino == source.st_ino)))
    {
        close(in);
        SetLastError(failIfExists ? ERROR_FILE_EXISTS
                                  : S_ISDIR(dest.st_mode) ? ERROR_ACCESS_DENIED : ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    // O_EXCL repeats the failIfExists test at the open, for a target created since the check. The
    // source's permission bits, less the umask, apply only to a newly created file.
    const int out = to.empty() ? -1
                               : open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC),
                                      source.st_mode & 0777);
    if (out < 0)
    {
        // Runs before close, which may change errno.
        SetErrorFromErrno(to.empty() ? ENOENT : errno);
        close(in);
        return FALSE;
    }
    char buffer[65536];
    bool ok = true;
    for (;;)
    {
        ssize_t got = read(in, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            ok = got == 0;
            break;
        }
        size_t done = 0;
        if (!WriteAll(out, buffer, size_t(got), done))
        {
            ok = false;
            break;
        }
    }
    // Saved because the closes and the unlink below can overwrite it.
    const int savedErrno = errno;
    close(in);
    // Some file systems report a failed write only at close, so its result counts towards success.
    if (close(out) != 0)
        ok = false;
    if (!ok)
    {
        // No partial copy stays behind under the target's name.
        unlink(to.c_str());
        SetErrorFromErrno(savedErrno ? savedErrno : EIO);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR name)
{
    const std::string path = ResolveCase(OsPath(name));
    struct stat info;
    // lstat examines a symbolic link itself, so a link to a directory is not taken for one and the
    // link is removed, not what it points to.
    if (path.empty() || lstat(path.c_str(), &info) != 0)
    {
        SetErrorFromErrno(ENOENT);
        return FALSE;
    }
    if (S_ISDIR(info.st_mode))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Removes the name; descriptors and views still open on the file keep its contents.
    if (unlink(path.c_str()) != 0)
    {
        SetErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR name)
{
    const std::string path = ResolveCase(OsPath(name));
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0)
    {
        SetErrorFromErrno(path.empty() ? ENOENT : errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    // Read-only means this process may not write the file, not that a stored attribute is set.
    // Directories return earlier without that test.
    return access(path.c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY;
}

BOOL PathFileExistsW(LPCWSTR name)
{
    return GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES;
}

namespace
{

// Mode 0 asks for existence, 2 for writing, 4 for reading and 6 for both; any other bit gives
// EINVAL. The result is 0 or -1 with errno, and the last error is not set here.
int AccessResolved(const std::string& written, int mode)
{
    const std::string path = ResolveCase(written);
    if (path.empty() || (mode & ~6) != 0)
    {
        errno = path.empty() ? ENOENT : EINVAL;
        return -1;
    }
    const int how = (mode & 2 ? W_OK : 0) | (mode & 4 ? R_OK : 0);
    return access(path.c_str(), how ? how : F_OK) == 0 ? 0 : -1;
}

} // namespace

int _access(const char* name, int mode)
{
    return AccessResolved(OsPathA(name), mode);
}

int _waccess(const WCHAR* name, int mode)
{
    return AccessResolved(OsPath(name), mode);
}

std::FILE* _wfopen(const WCHAR* name, const WCHAR* mode)
{
    const std::string path = ResolveCase(OsPath(name));
    if (path.empty() || !mode)
    {
        errno = ENOENT;
        return nullptr;
    }
    // fopen's letters; text mode is the only mode here. "e" closes on exec.
    std::string how;
    // Other characters are dropped, so "rt" becomes "r" and "w+b,ccs=UTF-8" becomes "w+b". What
    // remains must begin with r, w or a.
    for (const WCHAR* m = mode; *m; ++m)
        if (*m == u'r' || *m == u'w' || *m == u'a' || *m == u'+' || *m == u'b' || *m == u'x')
            how += char(*m);
    if (how.empty() || (how[0] != 'r' && how[0] != 'w' && how[0] != 'a'))
    {
        errno = EINVAL;
        return nullptr;
    }
    how += 'e';
    struct stat info;
    // fopen can open a directory for reading and fail only at the first read, so it is refused
    // here.
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    {
        errno = EISDIR;
        return nullptr;
    }
    return std::fopen(path.c_str(), how.c_str());
}
