#pragma once

// The Direct3D object: the adapter (the first SDL display) and its display
// modes, and the factory of devices.

#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/RefCounted.h"

namespace mw::platform::d3d9
{

class CDirect3D9 final : public TRefCounted<IDirect3D9>
{
public:
    // Null when SDL's video subsystem cannot start.
    static CDirect3D9* Create();

    UINT GetAdapterCount() override { return 1; }
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) override;

private:
    CDirect3D9() = default;
    ~CDirect3D9() override;
    // The display modes of the adapter for a format (empty unless X8R8G8B8).
    std::vector<D3DDISPLAYMODE> Modes(UINT adapter, D3DFORMAT format) const;

};

} // namespace mw::platform::d3d9
