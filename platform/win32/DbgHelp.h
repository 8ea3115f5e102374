#pragma once

// The debugging help of the Windows-shaped layer: walking the crashing
// thread's stack from an exception context, naming the module and symbol of
// an address, and writing a dump of the process. Everything here may run in
// the crash signal handler and keeps to async-signal-safe calls (open, read,
// write, close), except that symbol names come from the dynamic linker's
// tables. One stack walk at a time: the walk keeps its frames in static
// storage.
//
// A dump here is text, since nothing on this system reads the other
// system's binary dump format: the process and thread, the signal and the
// exception, the caller's comment streams (the crash report), the registers,
// the stack walk with each frame's module and offset inside it (offsets feed
// addr2line), and a copy of the process's memory map.

#include "platform/win32/Exceptions.h"

// ---- modules and symbols

// Loads the unwinder the stack walk uses, so that a crash does not have to.
// The search path is ignored: symbols come from the loaded modules only and
// nothing is ever fetched. Always TRUE.
BOOL SymInitialize(HANDLE process, LPCSTR searchPath, BOOL invadeProcess);

struct IMAGEHLP_MODULE64
{
    // Where the module's first mapping starts; offsets in the module count from here.
    DWORD64 BaseOfImage = 0;
    DWORD ImageSize = 0;
    // The file name without its folder, cut to fit.
    char ModuleName[64] = {};
    // The full path, cut to fit.
    char ImageName[256] = {};
};

// The loaded module that holds the address, from the process's memory map.
BOOL SymGetModuleInfo64(HANDLE process, DWORD64 address, IMAGEHLP_MODULE64* module);

constexpr size_t MAX_SYM_NAME = 512;

struct SYMBOL_INFO
{
    DWORD64 Address = 0;
    DWORD NameLen = 0;
    // The symbol's linker name (undecorating would allocate), cut to fit.
    char Name[MAX_SYM_NAME] = {};
};

// The exported symbol at or below the address; FALSE when the dynamic
// linker knows none (functions of an executable need -rdynamic to be known).
BOOL SymFromAddr(HANDLE process, DWORD64 address, DWORD64* displacement, SYMBOL_INFO* symbol);

struct IMAGEHLP_LINE64
{
    const char* FileName = nullptr;
    DWORD LineNumber = 0;
};

// Source lines need debug information, which is not read here: always
// FALSE. Module offsets resolve offline instead.
BOOL SymGetLineFromAddr64(HANDLE process, DWORD64 address, DWORD* displacement, IMAGEHLP_LINE64* line);

// ---- stack walk

constexpr DWORD IMAGE_FILE_MACHINE_AMD64 = 0x8664;

struct ADDRESS64
{
    DWORD64 Offset = 0;
};

struct STACKFRAME64
{
    // The instruction of this frame: the fault in the first frame, return
    // addresses after it.
    ADDRESS64 AddrPC;
    ADDRESS64 AddrFrame;
    ADDRESS64 AddrStack;
    // Kept by the walk between calls.
    DWORD64 Reserved[2] = {};
};

// The first call, with AddrPC (and AddrFrame, AddrStack) set from the
// context as the caller found them and Reserved zero, captures the calling
// thread's stack and returns the frame of the context's instruction (the
// first captured frame when it is not among them); each later call returns
// the next frame. FALSE when no frame is left. At most 1000 frames.
BOOL StackWalk64(DWORD machineType, HANDLE process, HANDLE thread, STACKFRAME64* frame, void* contextRecord);

// ---- dumps

enum MINIDUMP_TYPE
{
    MiniDumpNormal = 0,
};

struct MINIDUMP_EXCEPTION_INFORMATION
{
    DWORD ThreadId = 0;
    EXCEPTION_POINTERS* ExceptionPointers = nullptr;
    // The pointers belong to the dumped process (FALSE) or to a client (not supported).
    BOOL ClientPointers = 0;
};

// A comment stream of text; the dump writes it as it is.
constexpr DWORD CommentStreamA = 10;

struct MINIDUMP_USER_STREAM
{
    DWORD Type = 0;
    DWORD BufferSize = 0;
    const void* Buffer = nullptr;
};

struct MINIDUMP_USER_STREAM_INFORMATION
{
    DWORD UserStreamCount = 0;
    const MINIDUMP_USER_STREAM* UserStreamArray = nullptr;
};

// Creates (or empties) a dump file for writing, readable by its owner only,
// without allocating: the file handle for MiniDumpWriteDump.
// INVALID_HANDLE_VALUE when it cannot be created.
HANDLE CreateDumpFileW(LPCWSTR name);
// Closes a handle of CreateDumpFileW; FALSE for any other handle.
BOOL CloseDumpFile(HANDLE file);

// Writes the dump of the current process into a file of CreateDumpFileW.
// Only the calling process can be dumped, with ClientPointers FALSE; the
// exception information may be null (no exception, registers or walk).
// FALSE when the arguments are not usable or a write fails.
BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE dumpType,
                       const MINIDUMP_EXCEPTION_INFORMATION* exception,
                       const MINIDUMP_USER_STREAM_INFORMATION* userStreams, const void* callback);
