#pragma once

// The bitmap, icon-resource and desktop-window-manager calls that a taskbar
// thumbnail would use. This platform has no taskbar thumbnails: the window
// manager's entry points are never found (Module.h), and these calls fail
// without doing anything, so code written for them compiles and takes its
// failure paths.

#include "platform/win32/UserTypes.h"

// The desktop window manager's window attributes and its entry points,
// looked up at run time.
#define DWMWA_FORCE_ICONIC_REPRESENTATION 7
#define DWMWA_HAS_ICONIC_BITMAP 10
#define DWMWA_DISALLOW_PEEK 11
typedef HRESULT (*DwmSetWindowAttributeProc)(HWND window, DWORD attribute, const void* value, DWORD size);
typedef HRESULT (*DwmSetIconicThumbnailProc)(HWND window, HBITMAP bitmap, DWORD flags);

typedef struct HRSRC__* HRSRC;
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define IMAGE_ICON 1u
#define DI_NORMAL 0x0003u
#define HALFTONE 4
#define SRCPAINT 0x00EE0086u
#define BI_RGB 0u
#define DIB_RGB_COLORS 0u

typedef struct tagBITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagRGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO;

// Null or FALSE, with ERROR_NOT_SUPPORTED (resources:
// ERROR_RESOURCE_NAME_NOT_FOUND).
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);
HDC CreateCompatibleDC(HDC dc);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker, UINT flags);
int SetStretchBltMode(HDC dc, int mode);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop);
BOOL DeleteDC(HDC dc);
BOOL DeleteObject(HGDIOBJ object);
