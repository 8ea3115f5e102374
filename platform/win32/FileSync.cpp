#include "platform/win32/FileSync.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
        struct stat info;
        if (lstat(newName, &info) == 0)
            return FALSE;
    }
    if (rename(existing, newName) != 0)
        return FALSE;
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
