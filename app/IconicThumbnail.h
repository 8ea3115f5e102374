#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/Gdi.h"
#include "platform/win32/Module.h"

namespace mw::core
{

// Hands the desktop window manager a picture of the program icon as the
// main window's taskbar thumbnail while the game runs full screen, in place
// of a live preview. The window manager's entry points are looked up at run
// time; where they are missing (as on this platform) every call does
// nothing. Log channel "iconbmpsetter".
class CIconicThumbnail
{
public:
    CIconicThumbnail();
    // Deletes the cached picture and frees the window manager's library.
    ~CIconicThumbnail();
    CIconicThumbnail(const CIconicThumbnail&) = delete;
    CIconicThumbnail& operator=(const CIconicThumbnail&) = delete;

    // The window to serve and the module's group icon to show.
    void Attach(HINSTANCE module, HWND window, const std::u16string& iconName);
    // Forces (or stops forcing) the iconic representation of the window.
    void SetIconic(bool on);
    // The window manager asks for a thumbnail of at most that size.
    void OnSendIconicThumbnail(int maxWidth, int maxHeight);

    // Whether the window manager's entry points were found.
    bool IsAvailable() const { return m_SetWindowAttribute && m_SetIconicThumbnail; }

private:
    // The icon drawn centred into a width x height picture; null on failure.
    HBITMAP Build(int width, int height);

    HMODULE m_DwmLibrary = nullptr;
    DwmSetWindowAttributeProc m_SetWindowAttribute = nullptr;
    DwmSetIconicThumbnailProc m_SetIconicThumbnail = nullptr;
    HWND m_Window = nullptr;
    std::u16string m_IconName;
    HINSTANCE m_Module = nullptr;
    // The module holds a group icon of that name.
    bool m_HasIcon = false;
    // The size the cached picture was built for.
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    HBITMAP m_Bitmap = nullptr;
};

} // namespace mw::core
