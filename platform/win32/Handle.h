#pragma once

// The kernel-object handles of the Windows-shaped layer. Every object handed
// out as a HANDLE (files, file mappings, find searches, threads, events,
// mutexes) derives from MwHandleObject, so the one CloseHandle serves them
// all. The thread-local last-error code lives here too.

#include "platform/win32/Base.h"

// Base of every object behind a HANDLE. Constructing one registers it as a
// live handle; CloseHandle unregisters and deletes it.
struct MwHandleObject
{
    MwHandleObject();
    virtual ~MwHandleObject();
    MwHandleObject(const MwHandleObject&) = delete;
    MwHandleObject& operator=(const MwHandleObject&) = delete;
};

// The HANDLE of an object (always pass the object through this, so that the
// void pointer is the base-class pointer MwHandleCast expects).
inline HANDLE MwToHandle(MwHandleObject* object)
{
    return static_cast<HANDLE>(object);
}

// The live object of the given kind behind a handle, or null for a null,
// INVALID_HANDLE_VALUE, closed or unknown handle or one of another kind.
MwHandleObject* MwFindHandle(HANDLE handle);
template <class T>
T* MwHandleCast(HANDLE handle)
{
    return dynamic_cast<T*>(MwFindHandle(handle));
}

// Deletes the object behind the handle. FALSE (last error
// ERROR_INVALID_HANDLE) for a handle that is not live.
BOOL CloseHandle(HANDLE handle);

// The calling thread's last-error code.
DWORD GetLastError();
void SetLastError(DWORD error);

#define ERROR_SUCCESS 0u
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_TOO_MANY_OPEN_FILES 4u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_INVALID_HANDLE 6u
#define ERROR_NOT_ENOUGH_MEMORY 8u
#define ERROR_INVALID_DATA 13u
#define ERROR_NO_MORE_FILES 18u
#define ERROR_GEN_FAILURE 31u
#define ERROR_SHARING_VIOLATION 32u
#define ERROR_HANDLE_EOF 38u
#define ERROR_NOT_SUPPORTED 50u
#define ERROR_DISK_FULL 112u
#define ERROR_FILE_EXISTS 80u
#define ERROR_INVALID_PARAMETER 87u
#define ERROR_INSUFFICIENT_BUFFER 122u
#define ERROR_INVALID_NAME 123u
#define ERROR_DIR_NOT_EMPTY 145u
#define ERROR_BAD_PATHNAME 161u
#define ERROR_ALREADY_EXISTS 183u
#define ERROR_FILENAME_EXCED_RANGE 206u
#define ERROR_DIRECTORY 267u
#define ERROR_INVALID_ADDRESS 487u
#define ERROR_FILE_INVALID 1006u
#define ERROR_MAPPED_ALIGNMENT 1132u
#define ERROR_CANCELLED 1223u
