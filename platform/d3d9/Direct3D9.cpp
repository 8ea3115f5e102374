/*
 * Presents the first SDL display as the single Direct3D adapter and starts device creation.
 * Direct3DCreate9 calls Create, which brings up SDL video and requests the OpenGL attributes
 * before handing out the object. Mode count and enumeration both go through Modes, which asks SDL
 * afresh at each call and keeps nothing. CreateDevice checks its arguments and leaves the rest to
 * CDevice::Create.
 */
#include "platform/d3d9/Direct3D9.h"
#include "platform/d3d9/Warn.h"

#include <algorithm>
#include <tuple>

#include <SDL2/SDL.h>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/GlApi.h"

namespace mw::platform::d3d9
{

CDirect3D9* CDirect3D9::Create()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Warn("Direct3DCreate9: SDL video does not start: %s", SDL_GetError());
        return nullptr;
    }
    // Before the program makes the window the device will draw on.
    gl::RequestAttributes();
    return new CDirect3D9();
}

// Balances the successful SDL_InitSubSystem in Create; SDL counts these calls, so other users of
// video keep it running.
CDirect3D9::~CDirect3D9()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<D3DDISPLAYMODE> CDirect3D9::Modes(UINT adapter, D3DFORMAT format) const
{
    std::vector<D3DDISPLAYMODE> modes;
    if (adapter != D3DADAPTER_DEFAULT || format != D3DFMT_X8R8G8B8)
        return modes;
    // SDL returns a negative number on failure, which skips the loop and leaves the desktop mode
    // as the fallback.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || SDL_BITSPERPIXEL(mode.format) < 24 || mode.w <= 0 || mode.h <= 0)
            continue;
        // SDL reports a refresh rate of 0 when it is unspecified, and that 0 is passed on.
        modes.push_back({static_cast<UINT>(mode.w), static_cast<UINT>(mode.h),
                         static_cast<UINT>(std::max(mode.refresh_rate, 0)), D3DFMT_X8R8G8B8});
    }
    // A display driver that lists no modes (the offscreen one) still has the
    // desktop's.
    SDL_DisplayMode desktop;
    if (modes.empty() && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0)
        modes.push_back({static_cast<UINT>(desktop.w), static_cast<UINT>(desktop.h),
                         static_cast<UINT>(std::max(desktop.refresh_rate, 0)), D3DFMT_X8R8G8B8});
    auto key = [](const D3DDISPLAYMODE& m) { return std::tie(m.Width, m.Height, m.RefreshRate); };
    // Sorting is required before the unique call, which only drops neighbours that are equal. The
    // order is width, height, then rate: 800x600 at 60, 800x600 at 75, 1024x768 at 60.
    std::sort(modes.begin(), modes.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    // SDL lists a size once per pixel layout; Direct3D lists it once per refresh rate.
    modes.erase(std::unique(modes.begin(), modes.end(), [&](const auto& a, const auto& b) { return key(a) == key(b); }),
                modes.end());
    return modes;
}

UINT CDirect3D9::GetAdapterModeCount(UINT adapter, D3DFORMAT format)
{
    return static_cast<UINT>(Modes(adapter, format).size());
}

HRESULT CDirect3D9::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    const std::vector<D3DDISPLAYMODE> modes = Modes(adapter, format);
    // The index refers to the sorted list without duplicates, so valid values run from 0 to
    // GetAdapterModeCount minus 1 while the display's modes stay the same.
    if (mode >= modes.size())
        return D3DERR_INVALIDCALL;
    *out = modes[mode];
    return D3D_OK;
}

HRESULT CDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out)
{
    SDL_DisplayMode mode;
    if (!out || adapter != D3DADAPTER_DEFAULT || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return D3DERR_INVALIDCALL;
    *out = {static_cast<UINT>(mode.w), static_cast<UINT>(mode.h), static_cast<UINT>(std::max(mode.refresh_rate, 0)),
            D3DFMT_X8R8G8B8};
    return D3D_OK;
}

HRESULT CDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD, D3DPRESENT_PARAMETERS* params,
                                 IDirect3DDevice9** device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != D3DADAPTER_DEFAULT || !params)
        return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL)
        return D3DERR_NOTAVAILABLE;
    CDevice* created = nullptr;
    // The window named in the parameters wins; the focus window is used only when that one is
    // null.
    const HRESULT result = CDevice::Create(this, params->hDeviceWindow ? params->hDeviceWindow : focusWindow, params,
                                           &created);
    *device = created;
    return result;
}

} // namespace mw::platform::d3d9

// The version argument is ignored. Callers must handle null, returned when SDL video does not
// start.
IDirect3D9* Direct3DCreate9(UINT)
{
    return mw::platform::d3d9::CDirect3D9::Create();
}
