#include "app/IconicThumbnail.h"

#include <algorithm>

#include "core/Log.h"
#include "core/TextHelpers.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Handle.h"

namespace mw::core
{
namespace
{

constexpr const char* kChannel = "iconbmpsetter";
// The icon is drawn at this size and then scaled to the asked size.
constexpr int kIconSide = 256;

// A top-down 32-bit picture of the size.
BITMAPINFO PictureInfo(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Logs a failed step with the system's error code; no picture results.
HBITMAP Failed(const char* format)
{
    CLog::GetInstance().Print(kChannel, 3, format, static_cast<int>(GetLastError()));
    return nullptr;
}

// A width x height picture selected into the context; null on failure.
HBITMAP MakePicture(HDC dc, int width, int height)
{
    void* bits = nullptr;
    const BITMAPINFO info = PictureInfo(width, height);
    HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (picture)
        SelectObject(dc, picture);
    return picture;
}

// The icon drawn at 256 x 256 and stretched into the largest square of a
// width x height picture, centred across; null on failure.
HBITMAP StretchIcon(HICON icon, int width, int height)
{
    HDC first = CreateCompatibleDC(nullptr);
    if (!first)
        return Failed("first compatible DC failed to create %d");
    HBITMAP square = MakePicture(first, kIconSide, kIconSide);
    if (!square)
    {
        DeleteDC(first);
        return Failed("first dib section failed to create %d");
    }
    DrawIconEx(first, 0, 0, icon, kIconSide, kIconSide, 0, nullptr, DI_NORMAL);

    HBITMAP result = nullptr;
    HDC second = CreateCompatibleDC(nullptr);
    if (!second)
        Failed("second compatible DC failed to create %d");
    else if (!(result = MakePicture(second, width, height)))
        Failed("second dib section failed to create %d");
    else
    {
        const int side = std::min(width, height);
        SetStretchBltMode(second, HALFTONE);
        StretchBlt(second, (width - side) / 2, 0, side, side, first, 0, 0, kIconSide, kIconSide, SRCPAINT);
    }
    if (second)
        DeleteDC(second);
    DeleteObject(square);
    DeleteDC(first);
    return result;
}

// An entry point looked up by name as the function type it has.
template <typename Proc>
Proc EntryPoint(HMODULE module, const char* name)
{
    // Through the generic function type, which converts to any other.
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

CIconicThumbnail::CIconicThumbnail()
{
    m_DwmLibrary = LoadLibraryW(u"dwmapi.dll");
    if (!m_DwmLibrary)
        return;
    m_SetWindowAttribute = EntryPoint<DwmSetWindowAttributeProc>(m_DwmLibrary, "DwmSetWindowAttribute");
    m_SetIconicThumbnail = EntryPoint<DwmSetIconicThumbnailProc>(m_DwmLibrary, "DwmSetIconicThumbnail");
}

CIconicThumbnail::~CIconicThumbnail()
{
    if (m_Bitmap)
        DeleteObject(m_Bitmap);
    if (m_DwmLibrary)
        FreeLibrary(m_DwmLibrary);
}

void CIconicThumbnail::Attach(HINSTANCE module, HWND window, const std::u16string& iconName)
{
    m_Module = module;
    m_Window = window;
    m_IconName = iconName;
    m_HasIcon = FindResourceW(module, m_IconName.c_str(), RT_GROUP_ICON) != nullptr;
}

void CIconicThumbnail::SetIconic(bool on)
{
    if (!IsAvailable())
        return;
    const BOOL value = on ? TRUE : FALSE;
    m_SetWindowAttribute(m_Window, DWMWA_FORCE_ICONIC_REPRESENTATION, &value, sizeof(value));
    m_SetWindowAttribute(m_Window, DWMWA_HAS_ICONIC_BITMAP, &value, sizeof(value));
    m_SetWindowAttribute(m_Window, DWMWA_DISALLOW_PEEK, &value, sizeof(value));
}

void CIconicThumbnail::OnSendIconicThumbnail(int maxWidth, int maxHeight)
{
    if (!IsAvailable())
        return;
    const auto width = static_cast<uint16_t>(maxWidth);
    const auto height = static_cast<uint16_t>(maxHeight);
    if (width != m_Width || height != m_Height)
    {
        m_Width = width;
        m_Height = height;
        if (m_Bitmap)
            DeleteObject(m_Bitmap);
        m_Bitmap = Build(width, height);
    }
    if (m_Bitmap)
        m_SetIconicThumbnail(m_Window, m_Bitmap, 0);
    else
        SetIconic(false);
}

HBITMAP CIconicThumbnail::Build(int width, int height)
{
    HICON icon = m_HasIcon ? static_cast<HICON>(LoadImageW(m_Module, m_IconName.c_str(), IMAGE_ICON, kIconSide,
                                                           kIconSide, 0))
                           : LoadIconW(nullptr, IDI_APPLICATION);
    if (!icon)
    {
        CLog::GetInstance().Print(kChannel, 3, "icon %s not found %d", WideToUtf8(m_IconName).c_str(),
                                  static_cast<int>(GetLastError()));
        return nullptr;
    }
    HBITMAP picture = StretchIcon(icon, width, height);
    // The system's default icon is shared and stays.
    if (m_HasIcon)
        DestroyIcon(icon);
    return picture;
}

} // namespace mw::core
