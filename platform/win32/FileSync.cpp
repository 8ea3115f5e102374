#include "platform/win32/FileSync.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/FileErrors.h"

int _fileno(std::FILE* stream)
{
    return stream ? fileno(stream) : -1;
}

int _commit(int fd)
{
    if (fd < 0)
        return -1;
    int result;
    do
        result = fsync(fd);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : -1;
}

BOOL MoveFileExA(LPCSTR existing, LPCSTR newName, DWORD flags)
{
    if (!existing || !newName)
        return FALSE;
    if (!(flags & MOVEFILE_REPLACE_EXISTING))
    {
        // A check before a plain rename would let a file made in between be
        // replaced: the kernel refuses an existing name in the same step,
        // or, on file systems without that, a hard link does.
        if (renameat2(AT_FDCWD, existing, AT_FDCWD, newName, RENAME_NOREPLACE) != 0)
        {
            if (errno != EINVAL && errno != ENOSYS)
            {
                SetLastError(mw::platform::Win32ErrorFromErrno(errno));
                return FALSE;
            }
            if (link(existing, newName) != 0)
            {
                SetLastError(mw::platform::Win32ErrorFromErrno(errno));
                return FALSE;
            }
            unlink(existing);
        }
    }
    else if (rename(existing, newName) != 0)
    {
        SetLastError(mw::platform::Win32ErrorFromErrno(errno));
        return FALSE;
    }
    if (flags & MOVEFILE_WRITE_THROUGH)
    {
        // The new directory entry is durable once its folder is synced.
        std::string folder(newName);
        size_t slash = folder.find_last_of('/');
        folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : folder.substr(0, slash);
        int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return FALSE;
        int synced = _commit(fd);
        close(fd);
        if (synced != 0)
            return FALSE;
    }
    return TRUE;
}
