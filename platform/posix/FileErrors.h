/*
 * Maps errno values of failed POSIX calls to Windows error codes and stores them as the calling
 * thread's last error, so callers can test failures with GetLastError.
 */
#pragma once

// Inside platform/ only: the Windows error code a failed system call stands for.

#include <cerrno>

#include "platform/win32/Handle.h"

namespace mw::platform
{

inline DWORD Win32ErrorFromErrno(int error)
{
    switch (error)
    {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    // Any errno not listed above, such as EIO, ends here, so a failure is never reported as
    // ERROR_SUCCESS.
    default: return ERROR_INVALID_DATA;
    }
}

// Pass errno as saved right after the failed call, since later calls may overwrite it.
inline void SetErrorFromErrno(int error)
{
    SetLastError(Win32ErrorFromErrno(error));
}

} // namespace mw::platform
