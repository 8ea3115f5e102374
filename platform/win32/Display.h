#pragma once

// The desktop's display mode, its work area and its logical resolution,
// Windows-shaped, from SDL's first display.

#include "platform/win32/UserTypes.h"

#define CCHDEVICENAME 32

// The fields of the display-settings record this platform fills.
typedef struct _devicemodeW
{
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
} DEVMODEW, *LPDEVMODEW;

#define DM_BITSPERPEL 0x00040000u
#define DM_PELSWIDTH 0x00080000u
#define DM_PELSHEIGHT 0x00100000u
#define DM_DISPLAYFREQUENCY 0x00400000u

#define ENUM_CURRENT_SETTINGS (static_cast<DWORD>(-1))
#define ENUM_REGISTRY_SETTINGS (static_cast<DWORD>(-2))

// The desktop's current mode (ENUM_CURRENT_SETTINGS or
// ENUM_REGISTRY_SETTINGS), or the display's modes one by one from index 0
// until FALSE. Only the primary display (device null) exists. Bits per pixel
// count the bytes a pixel takes (a 24-bit colour desktop is 32).
BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNum, LPDEVMODEW devMode);

#define SPI_GETWORKAREA 0x0030u
#define SPI_SETWORKAREA 0x002Fu
#define SPI_SETDESKWALLPAPER 0x0014u
#define SPIF_UPDATEINIFILE 0x01u
#define SPIF_SENDCHANGE 0x02u

// SPI_GETWORKAREA: the primary display's usable bounds (without panels and
// docks) as a RECT. SPI_SETDESKWALLPAPER: pvParam is the wide path of an
// existing picture, handed to the desktop's settings tool, which keeps the
// wallpaper whatever the flags say; FALSE with ERROR_INVALID_PARAMETER for
// an empty path (it never clears the wallpaper), ERROR_FILE_NOT_FOUND for
// a missing file, ERROR_NOT_SUPPORTED without a settings tool and
// ERROR_GEN_FAILURE when the tool refused. Other actions fail with
// ERROR_INVALID_PARAMETER.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* pvParam, UINT winIni);

// Device contexts exist only to be asked about the display.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define VREFRESH 116

// LOGPIXELSX and LOGPIXELSY: the logical resolution in Windows' steps of 24
// (96 is 100 %): the nearest step to the resolution SDL reports, never below
// 96, and 96 when it reports none. HORZRES, VERTRES, BITSPIXEL, VREFRESH:
// the desktop mode; PLANES: 1; others 0.
int GetDeviceCaps(HDC dc, int index);
