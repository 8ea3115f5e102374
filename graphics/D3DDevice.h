#pragma once

#include <cstdint>

#include "platform/d3d9/D3D9.h"

namespace mw::graphics
{

// Logs a failed Direct3D result as "%s failed, result: %x" on the channel
// "graphics" at the level; true when the result is a failure.
bool CheckResult(HRESULT result, const char* what, int level);

// The process-wide holder of the Direct3D object, the device, its
// capabilities and the back-buffer surface (render target 0, kept to return
// to the back buffer after drawing into a texture).
class CD3DDevice
{
public:
    // Created on first use with the Direct3D object; lives until the process ends.
    static CD3DDevice& GetInstance();

    // Creates the device on the window, or resets the existing one, for the
    // size and mode (windowed, the back buffer follows the client area).
    // Failures are logged at level 3; a failure repeated with the same step
    // and result is logged only the first time.
    bool CreateOrReset(HWND window, unsigned width, unsigned height, bool fullscreen);
    // Releases the back-buffer surface and, unless keepDevice, the device and
    // the Direct3D object.
    void Release(bool keepDevice);

    // Null until created (or after Release).
    IDirect3D9* GetDirect3D() const { return m_Direct3D; }
    IDirect3DDevice9* GetDevice() const { return m_Device; }
    IDirect3DSurface9* GetBackBuffer() const { return m_BackBuffer; }
    const D3DCAPS9& GetCaps() const { return m_Caps; }
    // Creates the Direct3D object when there is none; false when that fails.
    bool EnsureDirect3D();

    CD3DDevice(const CD3DDevice&) = delete;
    CD3DDevice& operator=(const CD3DDevice&) = delete;

private:
    CD3DDevice();
    ~CD3DDevice();
    // CheckResult for the creation steps, quiet for a repeat of the last failure.
    bool Failed(HRESULT result, const char* what);

    IDirect3D9* m_Direct3D = nullptr;
    IDirect3DDevice9* m_Device = nullptr;
    D3DCAPS9 m_Caps{};
    IDirect3DSurface9* m_BackBuffer = nullptr;
    // The last failed step (a literal) and its result; null after a success.
    const char* m_LastFailure = nullptr;
    HRESULT m_LastFailureResult = 0;
};

} // namespace mw::graphics
