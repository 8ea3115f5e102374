#pragma once

// Modules, Windows-shaped. The program is its only module: no library is
// ever loaded at run time here, so callers take the path they have for a
// missing library or entry point.

#include "platform/win32/UserTypes.h"

typedef intptr_t (*FARPROC)();

// Null name: the program's own module (a fixed non-null handle). Any other
// name: null, ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// Always null, ERROR_MOD_NOT_FOUND.
HMODULE LoadLibraryW(LPCWSTR fileName);
HMODULE LoadLibraryA(LPCSTR fileName);
// Always null, ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// FALSE, ERROR_INVALID_HANDLE: no handle from LoadLibrary can exist.
BOOL FreeLibrary(HMODULE module);
