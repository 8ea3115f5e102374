/*
 * Answers each bitmap, icon and resource call with a fixed failure: it sets the last-error code
 * and returns null, 0 or FALSE, keeping no state.
 */
#include "platform/win32/Gdi.h"

#include "platform/win32/Handle.h"

namespace
{

// Sets the error and passes the given result through, so each caller chooses the failure value of
// its own return type.
template <class T>
T Unsupported(T result)
{
    SetLastError(ERROR_NOT_SUPPORTED);
    return result;
}

} // namespace

HRSRC FindResourceW(HMODULE, LPCWSTR, LPCWSTR)
{
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HANDLE LoadImageW(HINSTANCE, LPCWSTR, UINT, int, int, UINT)
{
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HDC CreateCompatibleDC(HDC)
{
    return Unsupported<HDC>(nullptr);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO*, UINT, void** bits, HANDLE, DWORD)
{
    // Clears the caller's pointer, so that it does not keep a stale address after the failure.
    if (bits)
        *bits = nullptr;
    return Unsupported<HBITMAP>(nullptr);
}

HGDIOBJ SelectObject(HDC, HGDIOBJ)
{
    return Unsupported<HGDIOBJ>(nullptr);
}

BOOL DrawIconEx(HDC, int, int, HICON, int, int, UINT, HBRUSH, UINT)
{
    return Unsupported<BOOL>(FALSE);
}

int SetStretchBltMode(HDC, int)
{
    return Unsupported(0);
}

BOOL StretchBlt(HDC, int, int, int, int, HDC, int, int, int, int, DWORD)
{
    return Unsupported<BOOL>(FALSE);
}

BOOL DeleteDC(HDC)
{
    return Unsupported<BOOL>(FALSE);
}

BOOL DeleteObject(HGDIOBJ)
{
    return Unsupported<BOOL>(FALSE);
}
