/*
 * Creates, resets and recovers the Direct3D device and fits the virtual screen into the window. A
 * frame enters through BeginFrame, whose device check leads to InitGraphics when the device is
 * missing or can be reset. InitGraphics also recomputes the aspect, which goes to the state stack
 * and the viewport listener. Screen-mode changes store the new size and mode, then take the same
 * path. Two flags carry the outcome between calls: m_DeviceLost asks for a new attempt, and
 * m_InitFailed delays it.
 */
#include "graphics/Renderer.h"

#include "core/Log.h"
#include "graphics/D3DDevice.h"
#include "platform/win32/Window.h"

namespace mw::graphics
{

void ComputeAspect(Vector2& k, Vector2& offset, int sourceWidth, int sourceHeight, unsigned width, unsigned height,
                   bool keep)
{
    offset = {0.0f, 0.0f};
    k = {1.0f, 1.0f};
    // A source without area has no proportions to keep (and would divide by zero).
    if (sourceWidth <= 0 || sourceHeight <= 0 || width == 0 || height == 0)
        return;
    if (static_cast<unsigned>(sourceWidth) == width && static_cast<unsigned>(sourceHeight) == height)
        return;
    const float sourceAspect = static_cast<float>(sourceWidth) / static_cast<float>(sourceHeight);
    const float windowAspect = static_cast<float>(width) / static_cast<float>(height);
    if (keep)
    {
        // A window wider than the source gets bars left and right: 800x600 in 1920x1080 uses 1080
        // * 4/3 = 1440 pixels, so offset.X is (1920 - 1440) / 2 = 240 and k is 1.8 on both axes.
        if (windowAspect - sourceAspect > 0.001f)
        {
            const auto used = static_cast<unsigned>(static_cast<float>(height) * sourceAspect);
            offset.X = static_cast<float>(width - used) * 0.5f;
            width = used;
        }
        else if (sourceAspect - windowAspect > 0.001f)
        {
            const auto used = static_cast<unsigned>(static_cast<float>(width) / sourceAspect);
            offset.Y = static_cast<float>(height - used) * 0.5f;
            height = used;
        }
    }
    k.X = static_cast<float>(width) / static_cast<float>(sourceWidth);
    k.Y = static_cast<float>(height) / static_cast<float>(sourceHeight);
}

CRenderer::CRenderer() : m_Stacks(std::make_unique<CRenderStateStack>()), m_Context(std::make_unique<CRenderContext>())
{
}

CRenderer::~CRenderer() = default;

void CRenderer::SetWindow(HWND window)
{
    m_Window = window;
    m_InitFailed = false;
}

void CRenderer::SetScreenModeHost(ScreenModeChange change, WindowSizeSource windowSize)
{
    m_ScreenModeChange = std::move(change);
    m_WindowSize = std::move(windowSize);
}

bool CRenderer::PrepareDevice()
{
    m_DisplayModes.clear();
    m_Context->EnumDisplayModes(m_DisplayModes);
    return true;
}

// The stack gets its new matrix before the listener runs, so a listener that reads the renderer
// back sees matching values. The device is not touched.
void CRenderer::Recompute()
{
    ComputeAspect(m_AspectK, m_AspectOffset, m_SourceWidth, m_SourceHeight, m_Width, m_Height, m_KeepAspectRatio);
    m_Stacks->SetAspect({m_AspectK.X, m_AspectK.Y}, {m_AspectOffset.X, m_AspectOffset.Y});
    if (m_ViewportListener)
        m_ViewportListener(GetViewportRect(), m_AspectK);
}

bool CRenderer::InitGraphics()
{
    // Direct3D 9 refuses to reset a device while resources in its default pool, such as render
    // targets, are still alive.
    if (m_Hooks.ReleaseRenderTargets)
        m_Hooks.ReleaseRenderTargets();
    CD3DDevice& holder = CD3DDevice::GetInstance();
    holder.Release(true);

    if (!m_IsFullscreen && m_Window)
    {
        // A window the platform layer does not list keeps the size it was given.
        RECT client{};
        if (GetClientRect(m_Window, &client))
        {
            m_Width = static_cast<unsigned>(client.right - client.left);
            m_Height = static_cast<unsigned>(client.bottom - client.top);
        }
    }

    // A failing device is tried again about once a second; the same attempt
    // is logged once, not at every try.
    const bool repeat = m_InitFailed && m_FailedWidth == m_Width && m_FailedHeight == m_Height &&
                        m_FailedFullscreen == m_IsFullscreen;
    core::CLog& log = core::CLog::GetInstance();
    if (!repeat)
        log.Print("renderer", 1,
                  "CRenderer::InitGraphics called with m_SourceWidth=%i m_SourceHeight=%i m_Width=%i m_Height=%i "
                  "m_IsFullscreen=%i",
                  m_SourceWidth, m_SourceHeight, static_cast<int>(m_Width), static_cast<int>(m_Height),
                  m_IsFullscreen ? 1 : 0);

    // Assumed lost until the default states have been sent, so a listener called by Recompute sees
    // IsDeviceLost() true. Recompute runs even after a failure, which keeps the mapping in step
    // with the new size.
    m_DeviceLost = true;
    bool ready = holder.CreateOrReset(m_Window, m_Width, m_Height, m_IsFullscreen);
    Recompute();
    if (!repeat)
        log.Print("renderer", 1,
                  "CRenderer::InitGraphics calculated aspect: m_AspectK.X=%f m_AspectK.Y=%f m_AspectOffset.Y=%f "
                  "m_AspectOffset.X=%f",
                  m_AspectK.X, m_AspectK.Y, m_AspectOffset.Y, m_AspectOffset.X);
    if (ready && holder.GetDevice())
        ready = m_Context->SetDefaultStates();
    else
        ready = false;

    m_DeviceLost = !ready;
    m_InitFailed = !ready;
    m_InitTick = GetTickCount();
    m_FailedWidth = m_Width;
    m_FailedHeight = m_Height;
    m_FailedFullscreen = m_IsFullscreen;
    // Matches what TestCooperativeLevel answers for a working device, so CheckDevice does not log
    // the recovery as a change.
    if (ready)
        m_CooperativeLevel = S_OK;
    return ready;
}

void CRenderer::ReleaseEverything()
{
    // Shaders and textures go before the device because Direct3D 9 resources hold references to
    // the device that made them.
    if (m_Hooks.ReleaseAllPixelShaders)
        m_Hooks.ReleaseAllPixelShaders();
    if (m_Hooks.ReleaseAllDeviceTextures)
        m_Hooks.ReleaseAllDeviceTextures();
    CD3DDevice::GetInstance().Release(false);
}

bool CRenderer::SetScreenMode(bool fullscreen, uint8_t is32BitDisplay, unsigned width, unsigned height)
{
    if (fullscreen == m_IsFullscreen && is32BitDisplay == m_Is32BitDisplay && width == m_Width &&
        height == m_Height)
        return !m_InitFailed;
    // Used up by a real switch between windowed and full screen; other changes leave the flag set
    // for a later switch.
    if (fullscreen != m_IsFullscreen && m_RecreateOnModeSwitch)
    {
        m_RecreateOnModeSwitch = false;
        ReleaseEverything();
    }
    m_IsFullscreen = fullscreen;
    m_Is32BitDisplay = is32BitDisplay;
    m_Width = width;
    m_Height = height;
    // A mode asked for anew is tried at once, whatever failed before.
    m_InitFailed = false;
    return InitGraphics();
}

void CRenderer::RequestScreenModeChange(uint8_t is32BitDisplay)
{
    m_ModeChangePending = true;
    m_PendingIs32BitDisplay = is32BitDisplay;
}

void CRenderer::ApplyPendingScreenMode()
{
    if (!m_ModeChangePending || m_IsFullscreen)
        return;
    // Cleared before the callback runs, so a request made during it stays pending for the next
    // call.
    m_ModeChangePending = false;
    m_RecreateOnModeSwitch = true;
    unsigned width = m_Width;
    unsigned height = m_Height;
    if (m_WindowSize)
        m_WindowSize(width, height);
    if (m_ScreenModeChange)
        m_ScreenModeChange(false, m_PendingIs32BitDisplay, width, height);
    else
        SetScreenMode(false, m_PendingIs32BitDisplay, width, height);
}

bool CRenderer::CheckDevice()
{
    CD3DDevice& holder = CD3DDevice::GetInstance();
    if (IDirect3DDevice9* device = holder.GetDevice())
    {
        const HRESULT level = device->TestCooperativeLevel();
        // Logged when the answer changes, not at every frame of a long loss.
        if (level != m_CooperativeLevel)
            CheckResult(level, "Test cooperative level", 0);
        m_CooperativeLevel = level;
        if (FAILED(level))
        {
            m_DeviceLost = true;
            // D3DERR_DEVICENOTRESET means a reset is possible now, so the check goes on. Other
            // failures, such as D3DERR_DEVICELOST, skip the frame, and the device is tested again
            // at the next check.
            if (level != D3DERR_DEVICENOTRESET)
                return false;
        }
    }
    if (!m_DeviceLost && holder.GetDevice())
        return true;
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFF00 to 0x00000100 it
    // gives 512 ms, still inside the 1000 ms delay.
    if (m_InitFailed && GetTickCount() - m_InitTick < kDeviceRetryMs)
        return false;
    // A full-screen request is served here only while the device is lost; until then it stays
    // pending.
    if (m_DeviceLost && m_ModeChangePending && m_IsFullscreen)
    {
        m_ModeChangePending = false;
        m_RecreateOnModeSwitch = true;
        ReleaseEverything();
        if (m_ScreenModeChange)
            m_ScreenModeChange(true, m_PendingIs32BitDisplay, 0, 0);
        else
            SetScreenMode(true, m_PendingIs32BitDisplay, m_Width, m_Height);
        // SetScreenMode returns without making a device when its values are unchanged, so the
        // device itself is tested. Without one this frame is skipped, and the next check goes to
        // InitGraphics.
        return holder.GetDevice() != nullptr && !m_DeviceLost;
    }
    return InitGraphics();
}

bool CRenderer::BeginFrame()
{
    if (!CheckDevice())
        return false;
    if (!CD3DDevice::GetInstance().GetDevice())
        return false;
    if (!m_Context->BeginFrame())
    {
        // Sends the next CheckDevice to InitGraphics even if the cooperative level reports no
        // error.
        m_DeviceLost = true;
        return false;
    }
    m_Stacks->Reset();
    return true;
}

bool CRenderer::EndFrame()
{
    return m_Context->EndFrame();
}

void CRenderer::SetKeepAspectRatio(bool keep)
{
    m_KeepAspectRatio = keep;
    Recompute();
}

void CRenderer::SetSourceSize(int width, int height)
{
    m_SourceWidth = width;
    m_SourceHeight = height;
    Recompute();
}

void CRenderer::ReleaseDeviceResources(bool keepDevice)
{
    if (!keepDevice)
    {
        ReleaseEverything();
        return;
    }
    if (m_Hooks.ReleaseRenderTargets)
        m_Hooks.ReleaseRenderTargets();
    CD3DDevice::GetInstance().Release(true);
}

void CRenderer::GetSourceSize(int& width, int& height) const
{
    width = m_SourceWidth;
    height = m_SourceHeight;
}

RectF CRenderer::GetViewportRect() const
{
    // The bars are equal on both sides, so twice the offset is taken off: 1920 - 2 * 240 = 1440.
    return {m_AspectOffset.X, m_AspectOffset.Y, static_cast<float>(m_Width) - 2.0f * m_AspectOffset.X,
            static_cast<float>(m_Height) - 2.0f * m_AspectOffset.Y};
}

void CRenderer::SetRenderTarget(IDirect3DTexture9* texture)
{
    if (texture)
    {
        D3DSURFACE_DESC desc{};
        // A refused texture leaves the previous target in place. Level 0 is the one examined
        // because it is the one drawn into.
        if (FAILED(texture->GetLevelDesc(0, &desc)) || !(desc.Usage & D3DUSAGE_RENDERTARGET))
            return;
    }
    m_Context->SetRenderTarget(texture);
}

} // namespace mw::graphics
