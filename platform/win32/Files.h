#pragma once

// The Windows-shaped file, mapping, search and folder calls, implemented over
// POSIX. Wide paths are UTF-16 and narrow ones UTF-8; "\" is accepted as a
// separator and turned into "/". A path that does not exist as written is
// looked up again ignoring letter case, component by component, as data made
// on a case-insensitive file system expects. Share modes are accepted and not
// enforced. Failures set the thread's last-error code (Handle.h).
//
// Files.cpp holds the file and mapping calls, Folders.cpp the searches,
// folders, current folder, the program's path and the known folders.

#include <cstddef>
#include <cstdio>

#include "platform/win32/Base.h"
#include "platform/win32/Handle.h"

#define MAX_PATH 260

typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef size_t SIZE_T;
typedef void* LPVOID;
typedef const void* LPCVOID;
// Security descriptors do not exist here; the argument is ignored.
typedef struct SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Access rights, share modes, creation dispositions, attributes.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

// Mappings: only read-only views are supported.
#define PAGE_READONLY 0x02u
#define FILE_MAP_READ 0x0004u

// Known folders for SHGetFolderPathW.
#define CSIDL_PERSONAL 0x0005
#define CSIDL_APPDATA 0x001A
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00
#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))
#define HRESULT_FROM_WIN32(e) \
    (static_cast<HRESULT>((e) == 0 ? 0u : ((static_cast<DWORD>(e) & 0x0000FFFFu) | 0x80070000u)))

struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAW
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    // Short names do not exist here: always empty.
    WCHAR cAlternateFileName[14];
};

// --- Files and mappings (Files.cpp) ---

// Opens or creates a file. A directory cannot be opened (ERROR_ACCESS_DENIED).
// CREATE_ALWAYS and OPEN_ALWAYS set ERROR_ALREADY_EXISTS when the file was
// there. INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
// The low 32 bits of the size; the high ones go to *high when given.
// INVALID_FILE_SIZE (with an error) on failure.
DWORD GetFileSize(HANDLE file, DWORD* high);
// Reads or writes at the file's position; overlapped I/O is not supported (must be null).
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, DWORD* done, void* overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, DWORD* written, void* overlapped);

// A read-only mapping (PAGE_READONLY) of the first maxLow/maxHigh bytes of a
// file opened for reading, the whole file for 0. An empty file cannot be
// mapped (ERROR_FILE_INVALID), nor a size beyond the file's. Named mappings
// are not supported. Null on failure. The mapping stays usable after the
// file handle is closed.
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD maxHigh, DWORD maxLow,
                          LPCWSTR name);
// A read-only view (FILE_MAP_READ) of bytes (0 = up to the end) of a mapping
// from an offset that is a multiple of the page size. Null on failure. The
// view stays valid after the mapping handle is closed, until unmapped.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
// Unmaps a view by the address MapViewOfFile returned.
BOOL UnmapViewOfFile(LPCVOID view);

// Copies a file (its permission bits too). With failIfExists an existing
// target makes the call fail. A file cannot be copied onto itself.
BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists);
// Deletes a file (not a folder).
BOOL DeleteFileW(LPCWSTR name);
// FILE_ATTRIBUTE_DIRECTORY, or FILE_ATTRIBUTE_NORMAL (with READONLY when the
// file cannot be written), or INVALID_FILE_ATTRIBUTES.
DWORD GetFileAttributesW(LPCWSTR name);
BOOL PathFileExistsW(LPCWSTR name);

// The C runtime's calls with the same path rules. Access modes: 0 exists,
// 2 writable, 4 readable, 6 both; 0 when granted, else -1. Stream modes as
// fopen's ("r", "w", "a", "+", "b"; "t" is accepted and means nothing here).
int _access(const char* name, int mode);
int _waccess(const WCHAR* name, int mode);
std::FILE* _wfopen(const WCHAR* name, const WCHAR* mode);

// --- Searches, folders and known places (Folders.cpp) ---

// Starts listing the entries of a folder whose names match the pattern's
// last component ("*" and "?" wildcards, letter case ignored; "*.*" matches
// every name). "." and ".." come first, then the rest ordered by name
// ignoring case. INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing
// matches, ERROR_PATH_NOT_FOUND when the folder does not exist.
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* data);
BOOL FindClose(HANDLE search);

// Creates one folder (its parent must exist); ERROR_ALREADY_EXISTS when it is there.
BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES security);
// Creates a folder and every missing folder above it, with the system's
// default permissions. ERROR_SUCCESS when created now, ERROR_ALREADY_EXISTS
// when the folder was there, ERROR_FILE_EXISTS when a file of that name is,
// ERROR_BAD_PATHNAME for an empty path, else the failing step's error.
int SHCreateDirectoryExW(HWND window, LPCWSTR name, const SECURITY_ATTRIBUTES* security);

// Copies the current folder into the buffer and returns its length; when the
// buffer is too small, returns the size needed, terminator included. 0 on failure.
DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR name);

// The full path of the running program (any module handle names it: the
// program is the only module). Returns the length copied; a small buffer
// gets the cut, terminated path, the return value size and
// ERROR_INSUFFICIENT_BUFFER. 0 on failure.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// The path of a known folder into a MAX_PATH buffer:
//   CSIDL_APPDATA: $XDG_DATA_HOME when it is absolute, else ~/.local/share;
//                  created when missing (0700), as that folder always exists.
//   CSIDL_PERSONAL: XDG_DOCUMENTS_DIR from user-dirs.dirs in $XDG_CONFIG_HOME
//                  (else ~/.config), else ~/Documents; created only with
//                  CSIDL_FLAG_CREATE.
// S_OK when the folder exists; E_FAIL, with the path filled in, when it does
// not; E_INVALIDARG for another folder id; the error of a path longer than
// MAX_PATH - 1 characters.
HRESULT SHGetFolderPathW(HWND window, int folder, HANDLE token, DWORD flags, LPWSTR path);
