/*
 * Answers module calls for a program that loads no libraries: only a null name yields a handle,
 * and the other calls fail with a last error.
 */
#include "platform/win32/Module.h"

#include "platform/win32/Handle.h"

namespace
{

// Any non-null value serves: the handle is only compared and passed back.
HMODULE ProgramModule()
{
    // A static's address stays fixed for the whole run, so handles from separate calls compare
    // equal.
    static char s_Module;
    return reinterpret_cast<HMODULE>(&s_Module);
}

} // namespace

HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    if (moduleName == nullptr)
        return ProgramModule();
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE LoadLibraryW(LPCWSTR)
{
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE LoadLibraryA(LPCSTR)
{
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE, LPCSTR)
{
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
