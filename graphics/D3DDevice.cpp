/*
 * Keeps one Direct3D object, device and back-buffer surface for the process. CreateOrReset makes
 * the device when there is none and resets it otherwise, then fetches the capabilities and the
 * back buffer again. Release lets go of the surface before the device, and of the device before
 * Direct3D. Failed stands between the creation steps and the log.
 */
#include "graphics/D3DDevice.h"

#include "core/Log.h"

namespace mw::graphics
{

bool CheckResult(HRESULT result, const char* what, int level)
{
    if (!FAILED(result))
        return false;
    core::CLog::GetInstance().Print("graphics", level, "%s failed, result: %x", what,
                                    static_cast<unsigned>(result));
    return true;
}

CD3DDevice& CD3DDevice::GetInstance()
{
    static CD3DDevice instance;
    return instance;
}

CD3DDevice::CD3DDevice()
{
    // The Direct3D SDK version the framework was written against.
    m_Direct3D = Direct3DCreate9(31);
}

CD3DDevice::~CD3DDevice()
{
    Release(false);
}

bool CD3DDevice::EnsureDirect3D()
{
    if (!m_Direct3D)
        m_Direct3D = Direct3DCreate9(31);
    return m_Direct3D != nullptr;
}

bool CD3DDevice::Failed(HRESULT result, const char* what)
{
    if (!FAILED(result))
        return false;
    // The step is compared by pointer, not by text, so callers pass literals that outlive the
    // call.
    if (m_LastFailure != what || m_LastFailureResult != result)
        CheckResult(result, what, 3);
    m_LastFailure = what;
    m_LastFailureResult = result;
    return true;
}

bool CD3DDevice::CreateOrReset(HWND window, unsigned width, unsigned height, bool fullscreen)
{
    // Failed logs the step and returns true for E_FAIL, so the result here is false.
    if (!EnsureDirect3D())
        return !Failed(E_FAIL, "Create Direct3D");

    D3DPRESENT_PARAMETERS params{};
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.Windowed = fullscreen ? FALSE : TRUE;
    params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    if (fullscreen)
    {
        params.BackBufferWidth = width;
        params.BackBufferHeight = height;
    }

    if (m_Device)
    {
        // Direct3D 9 refuses a reset while the back buffer is still referenced, so Release(true)
        // has to come before a call that resets.
        if (Failed(m_Device->Reset(&params), "Reset D3D device"))
            return false;
    }
    else
    {
        IDirect3DDevice9* device = nullptr;
        if (Failed(m_Direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                            D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device),
                   "Create D3D device"))
            return false;
        m_Device = device;
    }
    if (Failed(m_Device->GetDeviceCaps(&m_Caps), "Get device capabilities"))
        return false;
    if (m_BackBuffer)
        m_BackBuffer->Release();
    m_BackBuffer = nullptr;
    // GetRenderTarget adds a reference, which is why the old surface is released first.
    m_Device->GetRenderTarget(0, &m_BackBuffer);
    // A success clears the memory, so the same failure is logged again if it returns.
    m_LastFailure = nullptr;
    return true;
}

void CD3DDevice::Release(bool keepDevice)
{
    if (m_BackBuffer)
        m_BackBuffer->Release();
    m_BackBuffer = nullptr;
    if (keepDevice)
        return;
    if (m_Device)
        m_Device->Release();
    m_Device = nullptr;
    if (m_Direct3D)
        m_Direct3D->Release();
    m_Direct3D = nullptr;
}

} // namespace mw::graphics
