/*
 * Runs a Direct3D 9 device on an OpenGL 3.3 context that belongs to an SDL window. Creation and
 * Reset resolve the present parameters, apply the window mode and then settle the back buffer,
 * which is either the window's own framebuffer or a separate store that Present copies across.
 * Target and viewport changes are recorded with dirty bits, and small caches of what is bound skip
 * repeated GL calls. A lost state, entered by simulation, a failed Reset or the window going away,
 * holds back work that needs the context. The device's lifetime depends on its own reference count
 * and on its children.
 */
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Warn.h"

#include <algorithm>

#include "platform/d3d9/D3D9Gl.h"
#include "platform/d3d9/Direct3D9.h"
#include "platform/d3d9/PixelShader.h"
#include "platform/d3d9/Query.h"
#include "platform/d3d9/RefCounted.h"
#include "platform/d3d9/Surface.h"
#include "platform/d3d9/Texture.h"
#include "platform/sdl/SdlHandles.h"

namespace mw::platform::d3d9
{

using namespace gl;

namespace
{

// Vertices stream through a 4 MiB buffer (grown for larger single draws).
constexpr size_t kStreamCapacity = 4u << 20;

// The downcast is unchecked, so the pointer must really be a CDevice. Null passes through, which
// lets the hooks at the end answer for a missing device.
CDevice* FromInterface(IDirect3DDevice9* device)
{
    return device ? static_cast<CDevice*>(device) : nullptr;
}

} // namespace

// ------------------------------------------------------------------ lifetime

CDevice::CDevice(CDirect3D9* direct3d, Uint32 windowId) : m_Direct3D(direct3d), m_WindowId(windowId)
{
    // Keeps the parent alive until the last line of the destructor gives the reference back.
    m_Direct3D->AddRef();
}

CDevice::~CDevice()
{
    // As a released Direct3D device gives the display its mode back.
    if (m_MadeFullscreen && GetWindow())
        SDL_SetWindowFullscreen(GetWindow(), 0);
    // Deleting GL objects needs both loaded entry points and this context being current; otherwise
    // the calls could hit nothing or another context's objects.
    if (m_Context && m_GlLoaded && MakeCurrent())
        DestroyGlObjects();
    else
    {
        // The window went first (or GL never came up): the context is
        // deleted below with everything in it, so the names are only forgotten.
        if (m_BackBuffer)
            m_BackBuffer->DestroyBackBuffer();
        m_Programs.Abandon();
        m_Stream.Abandon();
    }
    m_BackBuffer = nullptr;
    if (m_Context)
        SDL_GL_DeleteContext(m_Context);
    // Comes last, after everything the device made has been let go.
    m_Direct3D->Release();
}

void CDevice::DestroyGlObjects()
{
    // The surface must give up its GL side before the pointer is cleared, since other holders may
    // still keep the surface object alive.
    if (m_BackBuffer)
        m_BackBuffer->DestroyBackBuffer();
    m_BackBuffer = nullptr;
    m_Programs.Destroy();
    m_Stream.Destroy();
    glDeleteSamplers(static_cast<GLsizei>(kMaxSamplers), m_Samplers);
    if (m_VertexArray)
        glDeleteVertexArrays(1, &m_VertexArray);
    m_VertexArray = 0;
}

// Hands out the device through *device on success alone; on failure *device is not written and the
// half-built object is released.
HRESULT CDevice::Create(CDirect3D9* direct3d, HWND window, D3DPRESENT_PARAMETERS* params, CDevice** device)
{
    SDL_Window* sdlWindow = SdlFromHwnd(window);
    if (!sdlWindow || !(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL))
    {
        Warn("CreateDevice: the window is not an OpenGL SDL window");
        return D3DERR_INVALIDCALL;
    }
    // The window is kept by id, not by pointer. The rest of the code takes a null GetWindow() as a
    // window that has gone.
    auto* created = new CDevice(direct3d, SDL_GetWindowID(sdlWindow));
    const HRESULT result = created->Initialise(params);
    if (FAILED(result))
    {
        created->Release();
        return result;
    }
    *device = created;
    return D3D_OK;
}

HRESULT CDevice::Initialise(D3DPRESENT_PARAMETERS* params)
{
    // Works on a copy: the caller's structure gets the resolved values at the very end, and stays
    // as it was if a step fails.
    D3DPRESENT_PARAMETERS resolved = *params;
    HRESULT result = ResolvePresentParameters(&resolved);
    if (FAILED(result))
        return result;
    SDL_Window* window = GetWindow();
    // SDL reads the GL attributes when a context is created, so they have to be requested first.
    RequestAttributes();
    m_Context = SDL_GL_CreateContext(window);
    if (!m_Context)
    {
        Warn("CreateDevice: no OpenGL 3.3 context: %s", SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    if (!MakeCurrent() || !LoadFunctions())
        return D3DERR_NOTAVAILABLE;
    // Set as soon as the entry points exist, because the destructor uses it to choose between
    // deleting GL objects and merely forgetting them.
    m_GlLoaded = true;
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Folds the version into one number: 3.3 gives 33 and passes, 3.2 gives 32 and is refused.
    if (major * 10 + minor < 33)
    {
        Warn("CreateDevice: OpenGL %d.%d is older than 3.3", major, minor);
        return D3DERR_NOTAVAILABLE;
    }
    m_HasS3tc = HasExtension("GL_EXT_texture_compression_s3tc");
    // The clamp mode became core in OpenGL 4.4, so the extension matters just for older contexts.
    m_HasMirrorClamp = major * 10 + minor >= 44 || HasExtension("GL_ARB_texture_mirror_clamp_to_edge");

    // The starting value stands if the query writes nothing.
    GLint maxTexture = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    m_Caps.DeviceType = D3DDEVTYPE_HAL;
    m_Caps.AdapterOrdinal = D3DADAPTER_DEFAULT;
    m_Caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    // The limit is also enforced by CreateTexture: a driver maximum of 32768 is reported, and
    // applied, as 16384.
    m_Caps.MaxTextureWidth = static_cast<DWORD>(std::min(maxTexture, 16384));
    m_Caps.MaxTextureHeight = m_Caps.MaxTextureWidth;
    m_Caps.MaxTextureAspectRatio = m_Caps.MaxTextureWidth;
    m_Caps.MaxTextureBlendStages = kMaxTextureStages;
    m_Caps.MaxSimultaneousTextures = kMaxTextureStages;
    m_Caps.MaxPrimitiveCount = kMaxPrimitives;
    m_Caps.MaxVertexIndex = 0xFFFFFF;
    m_Caps.MaxStreams = 1;
    m_Caps.MaxStreamStride = kMaxStride;
    m_Caps.VertexShaderVersion = D3DVS_VERSION(0, 0);
    m_Caps.PixelShaderVersion = D3DPS_VERSION(2, 0);
    m_Caps.NumSimultaneousRTs = 1;

    // Rows are tightly packed in both directions. GetRenderTargetData counts on this when it steps
    // through memory by width * 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFrontFace(GL_CCW);
    // Windows often have an sRGB-capable framebuffer: pixels are stored as
    // they are computed, without conversion, as Direct3D 9 does by default.
    glDisable(GL_FRAMEBUFFER_SRGB);
    // Core OpenGL 3.3 cannot draw without a bound vertex array, so one is made and bound for the
    // device.
    glGenVertexArrays(1, &m_VertexArray);
    glBindVertexArray(m_VertexArray);
    // One sampler object per unit, bound here once. Sampling state then belongs to the unit, as in
    // Direct3D 9, and not to the texture.
    glGenSamplers(static_cast<GLsizei>(kMaxSamplers), m_Samplers);
    for (GLuint unit = 0; unit < kMaxSamplers; ++unit)
        glBindSampler(unit, m_Samplers[unit]);
    if (!m_Stream.Create(kStreamCapacity) || !m_Programs.Create())
        return D3DERR_NOTAVAILABLE;
    // Has to run before CreateBackBuffer, which decides from these channel sizes whether the
    // window's framebuffer can serve.
    ReadWindowFormat();

    // Stored ahead of CreateBackBuffer, which takes size, format and swap effect from m_Params.
    m_Params = resolved;
    // The window takes its mode first: whether the back buffer can be the
    // window's framebuffer depends on the size that results.
    ApplyPresentParameters(resolved);
    result = CreateBackBuffer();
    if (FAILED(result))
        return result;
    SetDefaultStates();
    *params = resolved;
    return D3D_OK;
}

HRESULT CDevice::QueryInterface(REFIID, void** object)
{
    return NoInterface(object);
}

ULONG CDevice::AddRef()
{
    return ++m_Refs;
}

ULONG CDevice::Release()
{
    // A surplus Release after the count reached 0 is ignored instead of wrapping the unsigned
    // counter.
    if (m_Refs == 0)
        return 0;
    // Kept in a local because the object may be deleted before the return.
    const ULONG left = --m_Refs;
    if (left == 0)
    {
        // Bound objects are resources: releasing them must not free the
        // device halfway through.
        m_TearingDown = true;
        ReleaseBindings();
        m_TearingDown = false;
        // With children left the device stays allocated without references; DetachChild deletes it
        // when the last one goes.
        if (m_Children == 0)
            delete this;
    }
    return left;
}

void CDevice::DetachChild()
{
    // Three conditions guard the deletion: no children, no references, and no Release still
    // running further up the stack, which would go on to use the object.
    if (--m_Children == 0 && m_Refs == 0 && !m_TearingDown)
        delete this;
}

// ------------------------------------------------------------------ context and loss

bool CDevice::MakeCurrent()
{
    SDL_Window* window = GetWindow();
    if (!window || !m_Context)
        return false;
    // Skips the switch when nothing would change, since making a context current can be costly and
    // this runs ahead of many calls.
    if (SDL_GL_GetCurrentContext() == m_Context && SDL_GL_GetCurrentWindow() == window)
        return true;
    return SDL_GL_MakeCurrent(window, m_Context) == 0;
}

bool CDevice::IsLost()
{
    return m_Lost != LostState::None || !GetWindow();
}

// lostAnswers is the number of times TestCooperativeLevel still says DEVICELOST before a Reset is
// allowed. With 2, the first two calls answer DEVICELOST and the third DEVICENOTRESET.
void CDevice::SimulateLost(unsigned lostAnswers)
{
    m_Lost = LostState::Lost;
    m_LostAnswers = lostAnswers;
}

HRESULT CDevice::TestCooperativeLevel()
{
    if (!GetWindow())
        return D3DERR_DEVICELOST;
    // Tested before the switch, so a count of 0 skips DEVICELOST altogether and the decrement
    // below cannot wrap.
    if (m_Lost == LostState::Lost && m_LostAnswers == 0)
        m_Lost = LostState::NotReset;
    switch (m_Lost)
    {
    case LostState::None:
        return D3D_OK;
    case LostState::Lost:
        --m_LostAnswers;
        return D3DERR_DEVICELOST;
    case LostState::NotReset:
        break;
    }
    return D3DERR_DEVICENOTRESET;
}

HRESULT CDevice::GetDeviceCaps(D3DCAPS9* caps)
{
    if (!caps)
        return D3DERR_INVALIDCALL;
    *caps = m_Caps;
    return D3D_OK;
}

// ------------------------------------------------------------------ presentation

HRESULT CDevice::ResolvePresentParameters(D3DPRESENT_PARAMETERS* params)
{
    // Fills the gaps in the parameters and refuses what the device cannot do. It may be run again
    // on the caller's original values, as Reset does once the window has changed.
    SDL_Window* window = GetWindow();
    if (!window)
        return D3DERR_DEVICELOST;
    if (params->hDeviceWindow && SdlFromHwnd(params->hDeviceWindow) != window)
        return D3DERR_INVALIDCALL;
    if (params->EnableAutoDepthStencil)
    {
        Warn("a depth buffer was asked for; this device has none");
        return D3DERR_INVALIDCALL;
    }
    if (params->MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_NOTAVAILABLE;
    // An unknown format is filled in for windowed use; in full screen it stays unknown and the
    // next check refuses it.
    if (params->BackBufferFormat == D3DFMT_UNKNOWN && params->Windowed)
        params->BackBufferFormat = D3DFMT_X8R8G8B8;
    if (params->BackBufferFormat != D3DFMT_X8R8G8B8 && params->BackBufferFormat != D3DFMT_A8R8G8B8)
        return D3DERR_INVALIDCALL;
    if (params->BackBufferWidth == 0 || params->BackBufferHeight == 0)
    {
        if (!params->Windowed)
            return D3DERR_INVALIDCALL;
        int width = 0;
        int height = 0;
        // Measures in pixels, which on a high-density display differ from the window's own units.
        // A size of 0 is raised to 1 to keep the back buffer valid.
        SDL_GL_GetDrawableSize(window, &width, &height);
        // Width and height are filled in separately, so a caller may fix one and leave the other
        // to the window.
        if (params->BackBufferWidth == 0)
            params->BackBufferWidth = static_cast<UINT>(std::max(width, 1));
        if (params->BackBufferHeight == 0)
            params->BackBufferHeight = static_cast<UINT>(std::max(height, 1));
    }
    if (params->BackBufferWidth > kMaxBackBufferSize || params->BackBufferHeight > kMaxBackBufferSize)
        return D3DERR_INVALIDCALL;
    params->BackBufferCount = std::max(params->BackBufferCount, 1u);
    return D3D_OK;
}

HRESULT CDevice::ApplyPresentParameters(const D3DPRESENT_PARAMETERS& params)
{
    SDL_Window* window = GetWindow();
    if (!window)
        return D3DERR_DEVICELOST;
    // Only a full screen of the device's own making is left again: the
    // window layer keeps a window that covers the display full screen itself.
    if (params.Windowed)
    {
        if (m_MadeFullscreen)
            SDL_SetWindowFullscreen(window, 0);
        m_MadeFullscreen = false;
    }
    else
    {
        SDL_DisplayMode mode{};
        mode.w = static_cast<int>(params.BackBufferWidth);
        mode.h = static_cast<int>(params.BackBufferHeight);
        mode.refresh_rate = static_cast<int>(params.FullScreen_RefreshRateInHz);
        // The display mode has to be set before entering full screen, as SDL uses the window's
        // chosen mode for the switch.
        SDL_SetWindowDisplayMode(window, &mode);
        // Becomes true just when SDL accepted the change, so a refused full screen is not undone
        // later.
        m_MadeFullscreen = SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
    }
    // Without a vertical-blank wait unless asked for one; a driver that
    // cannot change it keeps its own.
    SDL_GL_SetSwapInterval(params.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    return D3D_OK;
}

void CDevice::ReadWindowFormat()
{
    // Starts from the answer that rules the window out, which is what the early return below
    // leaves behind.
    m_WindowRgb8 = false;
    m_WindowAlphaBits = 0;
    BindFramebuffer(0);
    // Drains errors left by earlier calls, so that the check after the queries speaks for the
    // queries alone.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GLint bits[4] = {};
    const GLenum channels[4] = {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                                GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE};
    for (int i = 0; i < 4; ++i)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, channels[i], &bits[i]);
    // A window without a back buffer of its own (single-buffered) answers
    // with an error: the layer then keeps a store of its own.
    if (glGetError() != GL_NO_ERROR)
        return;
    m_WindowRgb8 = bits[0] == 8 && bits[1] == 8 && bits[2] == 8;
    m_WindowAlphaBits = bits[3];
}

bool CDevice::WindowFitsBackBuffer(bool* windowAlpha)
{
    *windowAlpha = m_WindowAlphaBits > 0;
    // Only the window's framebuffer in exactly the back buffer's layout draws
    // the same pixels as a store of its own; a back buffer that must survive
    // Present (the copy swap effect) cannot live in it either.
    if (!m_WindowRgb8 || (m_WindowAlphaBits != 0 && m_WindowAlphaBits != 8) ||
        m_Params.SwapEffect == D3DSWAPEFFECT_COPY)
        return false;
    // A format with real alpha needs 8 alpha bits in the window: A8R8G8B8 on a window with none
    // gets a store of its own, while X8R8G8B8 can still use the window.
    if (!FindFormat(m_Params.BackBufferFormat)->AlphaIsOne && m_WindowAlphaBits != 8)
        return false;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(GetWindow(), &width, &height);
    // Drawing straight into the window leaves no step that could scale, so the sizes must match
    // exactly.
    if (static_cast<UINT>(width) != m_Params.BackBufferWidth || static_cast<UINT>(height) != m_Params.BackBufferHeight)
        return false;
    // SDL's size is the one the window should have; not every driver resizes
    // the framebuffer with it (an offscreen window keeps its first size), so
    // the framebuffer itself is measured, once for each size.
    if (width != m_MeasuredWidth || height != m_MeasuredHeight)
    {
        // Measuring clears the window's framebuffer, so this may run just where its contents can
        // be discarded. The size is remembered along with the answer to avoid repeating the
        // read-back.
        m_MeasuredWidth = width;
        m_MeasuredHeight = height;
        m_MeasuredFits = WindowFramebufferIs(width, height);
    }
    return m_MeasuredFits;
}

bool CDevice::WindowFramebufferIs(int width, int height)
{
    // Tells whether framebuffer 0 is exactly width by height by probing its far corner and one
    // pixel beyond each edge. For 800 by 600 it reads (799, 599), which must have changed, then
    // (800, 0) and (0, 600), which must not.
    BindFramebuffer(0);
    // Black with full alpha can't be mistaken for the marker, whose colour bytes are not 0.
    ClearBoundTarget(1.0f);
    // Pixels outside the framebuffer are not read back: they keep the marker.
    constexpr uint32_t kMarker = 0x01020304u;
    uint32_t inside = kMarker;
    uint32_t right = kMarker;
    uint32_t above = kMarker;
    glReadPixels(width - 1, height - 1, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &inside);
    glReadPixels(width, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &right);
    glReadPixels(0, height, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &above);
    return inside != kMarker && right == kMarker && above == kMarker;
}

HRESULT CDevice::CreateBackBuffer()
{
    bool windowAlpha = false;
    // No real drawable size is -1, so this forces a fresh measurement.
    m_MeasuredWidth = m_MeasuredHeight = -1;
    const bool onWindow = WindowFitsBackBuffer(&windowAlpha);
    m_BackBuffer = CSurface::CreateBackBuffer(this, m_Params.BackBufferWidth, m_Params.BackBufferHeight,
                                              *FindFormat(m_Params.BackBufferFormat), onWindow, windowAlpha);
    // A null surface means the store could not be made; m_BackBuffer then stays null, and callers
    // have to treat that as failure.
    return m_BackBuffer ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

void CDevice::PlaceBackBuffer()
{
    bool windowAlpha = false;
    const bool onWindow = WindowFitsBackBuffer(&windowAlpha);
    // Moves the back buffer just when the answer has changed. If an 800 by 600 window grows to
    // 1024 by 768, it goes to its own store and later Presents scale it; at 800 by 600 it can move
    // back.
    if (onWindow != m_BackBuffer->IsOnWindow())
    {
        m_BackBuffer->MoveBackBuffer(onWindow, windowAlpha);
        // The target now has another framebuffer and perhaps the other row order, so target and
        // viewport must both be applied again.
        m_Dirty |= kDirtyTarget | kDirtyViewport;
    }
}

HRESULT CDevice::Reset(D3DPRESENT_PARAMETERS* params)
{
    if (!params)
        return D3DERR_INVALIDCALL;
    // A simulated loss that still owes DEVICELOST answers can't be reset yet. This return leaves
    // bindings and scene state alone.
    if (!GetWindow() || (m_Lost == LostState::Lost && m_LostAnswers > 0))
        return D3DERR_DEVICELOST;
    m_InScene = false;
    // Done before the count below, so that what the device itself had bound doesn't pass for a
    // resource the application forgot to release.
    ReleaseBindings();
    D3DPRESENT_PARAMETERS resolved = *params;
    HRESULT result = D3D_OK;
    const ULONG backBufferRefs = m_BackBuffer ? m_BackBuffer->GetExternalRefs() : 0;
    if (m_DefaultPoolResources > 0 || backBufferRefs > 0)
    {
        Warn("Reset: %d default-pool resources and %u back-buffer references remain", m_DefaultPoolResources,
             backBufferRefs);
        result = D3DERR_INVALIDCALL;
    }
    // Each later step runs only while the result is still good, so failures meet in one place that
    // marks the device as not reset.
    if (SUCCEEDED(result))
        result = ResolvePresentParameters(&resolved);
    if (SUCCEEDED(result) && !MakeCurrent())
        result = D3DERR_DEVICELOST;
    if (SUCCEEDED(result))
    {
        // The window leaves or takes full screen first; a windowed back
        // buffer without a size then follows the client area it ends up with.
        ApplyPresentParameters(resolved);
        // Resolves again from the caller's values, because the first pass measured the old window.
        // Leaving a 1920 by 1080 full screen for an 800 by 600 client area gives 1920 by 1080
        // first and 800 by 600 now.
        if (resolved.Windowed && (params->BackBufferWidth == 0 || params->BackBufferHeight == 0))
        {
            resolved = *params;
            result = ResolvePresentParameters(&resolved);
        }
    }
    if (SUCCEEDED(result))
    {
        // Compared before m_Params is overwritten. An unchanged size and format keep the surface
        // object and at most move it between window and store.
        const bool sameStore = m_BackBuffer && resolved.BackBufferWidth == m_Params.BackBufferWidth &&
                               resolved.BackBufferHeight == m_Params.BackBufferHeight &&
                               resolved.BackBufferFormat == m_Params.BackBufferFormat;
        m_Params = resolved;
        if (sameStore)
        {
            // Measured again: the window may have changed under the same size.
            m_MeasuredWidth = m_MeasuredHeight = -1;
            PlaceBackBuffer();
        }
        else
        {
            // The old store is given up before the new one is made, so the two don't need video
            // memory together.
            if (m_BackBuffer)
                m_BackBuffer->DestroyBackBuffer();
            m_BackBuffer = nullptr;
            result = CreateBackBuffer();
        }
    }
    if (FAILED(result))
    {
        // As a failed Reset leaves a Direct3D 9 device: waiting for another.
        m_Lost = LostState::NotReset;
        return result;
    }
    *params = resolved;
    // Cleared once nothing can fail any more. A device that is not lost therefore has a back
    // buffer, which Present relies on.
    m_Lost = LostState::None;
    SetDefaultStates();
    return D3D_OK;
}

HRESULT CDevice::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow, const void* dirtyRegion)
{
    // Whole-picture presents to the device's own window are supported, and not between BeginScene
    // and EndScene.
    if (sourceRect || destRect || destWindow || dirtyRegion || m_InScene)
        return D3DERR_INVALIDCALL;
    if (IsLost() || !MakeCurrent())
        return D3DERR_DEVICELOST;
    SDL_Window* window = GetWindow();
    GLuint framebuffer = 0;
    // A back buffer that lives in the window needs no copy; the swap alone shows it.
    if (!m_BackBuffer->IsOnWindow() && m_BackBuffer->GetFramebuffer(&framebuffer))
    {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        const auto sourceWidth = static_cast<GLint>(m_BackBuffer->GetWidth());
        const auto sourceHeight = static_cast<GLint>(m_BackBuffer->GetHeight());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Scissor and colour mask both affect a blit or its surroundings in GL state, so they are
        // opened here; the dirty bits below have the usual state applied again.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Row 0 of the back buffer is the top of the picture; GL's window
        // origin is its bottom.
        glBlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                          (width == sourceWidth && height == sourceHeight) ? GL_NEAREST : GL_LINEAR);
        // Read and draw bindings now differ, which the single cached name can't express. A value
        // no framebuffer uses makes the next BindFramebuffer issue its call.
        m_BoundFramebuffer = ~0u;
        m_Dirty |= kDirtyTarget | kDirtyViewport;
        ++m_Stats.PresentCopies;
    }
    SDL_GL_SwapWindow(window);
    // The discarded contents let the back buffer move to or from the window
    // when the window's size changed since the last Reset.
    PlaceBackBuffer();
    return D3D_OK;
}

HRESULT CDevice::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (swapChain != 0 || index != 0 || !m_BackBuffer)
        return D3DERR_INVALIDCALL;
    // The caller gets a reference of its own. Reset refuses to run while such references remain.
    m_BackBuffer->AddRef();
    *surface = m_BackBuffer;
    return D3D_OK;
}

// ------------------------------------------------------------------ resources

HRESULT CDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                               IDirect3DTexture9** texture, HANDLE* sharedHandle)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const FormatInfo* info = FindFormat(format);
    const bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    // Pools are compared as numbers, so anything above SCRATCH is out of range. The size limits
    // are those published in the caps.
    if (sharedHandle || width == 0 || height == 0 || width > m_Caps.MaxTextureWidth ||
        height > m_Caps.MaxTextureHeight || pool > D3DPOOL_SCRATCH || (usage & D3DUSAGE_DEPTHSTENCIL))
        return D3DERR_INVALIDCALL;
    // BytesPerBlock is non-zero for block-compressed formats, which need the S3TC extension; the
    // others don't depend on it.
    if (!info || (info->BytesPerBlock && !m_HasS3tc))
    {
        Warn("CreateTexture: format 0x%x is not supported", static_cast<unsigned>(format));
        return D3DERR_NOTAVAILABLE;
    }
    // Render targets live in the default pool alone, and the format must be one that can be drawn
    // to.
    if (renderTarget && (pool != D3DPOOL_DEFAULT || !info->Renderable))
        return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    // Block-compressed level 0 is a whole number of blocks.
    if (info->BytesPerBlock && (width % 4 || height % 4))
        return D3DERR_INVALIDCALL;
    CTexture* created = nullptr;
    const HRESULT result = CTexture::Create(this, width, height, levels, usage, *info, pool, &created);
    *texture = created;
    return result;
}

HRESULT CDevice::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                             IDirect3DSurface9** surface, HANDLE* sharedHandle)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    const FormatInfo* info = FindFormat(format);
    // Plain surfaces can't be block-compressed or managed, and their size is held to the
    // back-buffer limit instead of the texture limit.
    if (!info || info->BytesPerBlock || sharedHandle || width == 0 || height == 0 || width > kMaxBackBufferSize ||
        height > kMaxBackBufferSize || pool == D3DPOOL_MANAGED || pool > D3DPOOL_SCRATCH)
        return D3DERR_INVALIDCALL;
    *surface = CSurface::CreateOffscreen(this, width, height, *info, pool);
    return D3D_OK;
}

HRESULT CDevice::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destination)
{
    auto* source = static_cast<CSurface*>(renderTarget);
    auto* target = static_cast<CSurface*>(destination);
    // Nothing is scaled or converted here, so size and format must agree and both surfaces must
    // belong to this device.
    if (!source || !target || source->GetOwner() != this || target->GetOwner() != this || !source->IsRenderTarget() ||
        target->GetKind() != CSurface::Kind::Offscreen || source->GetWidth() != target->GetWidth() ||
        source->GetHeight() != target->GetHeight() ||
        source->GetFormatInfo().Format != target->GetFormatInfo().Format)
        return D3DERR_INVALIDCALL;
    if (IsLost() || !MakeCurrent())
        return D3DERR_DEVICELOST;
    GLuint framebuffer = 0;
    if (!source->GetFramebuffer(&framebuffer))
        return D3DERR_INVALIDCALL;
    BindFramebuffer(framebuffer);
    const UINT width = source->GetWidth();
    const UINT height = source->GetHeight();
    uint8_t* memory = target->GetMemory();
    // The store's first row is already the top of the picture, so its pixels arrive in Direct3D
    // order without further work.
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_BYTE, memory);
    // The window's rows run bottom-up.
    if (source->IsOnWindow())
    {
        const size_t pitch = static_cast<size_t>(width) * 4;
        // Swaps rows from both ends towards the middle: with 5 rows, 0 and 4 then 1 and 3 change
        // places and row 2 stays.
        for (UINT top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(memory + top * pitch, memory + (top + 1) * pitch, memory + bottom * pitch);
    }
    return D3D_OK;
}

HRESULT CDevice::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader)
{
    if (!shader)
        return D3DERR_INVALIDCALL;
    *shader = nullptr;
    CPixelShader* created = nullptr;
    // Checking and building the shader is left to CPixelShader; this method just makes sure
    // *shader is null unless Create supplies an object.
    const HRESULT result = CPixelShader::Create(this, function, &created);
    *shader = created;
    return result;
}

HRESULT CDevice::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query)
{
    if (type != D3DQUERYTYPE_EVENT)
        return D3DERR_NOTAVAILABLE;
    // A null query pointer asks whether the type is supported, and the answer is yes without
    // creating anything.
    if (query)
        *query = new CQuery(this);
    return D3D_OK;
}

// ------------------------------------------------------------------ render target, scene, clear

CSurface* CDevice::CurrentTarget() const
{
    // A null m_TextureTarget stands for the back buffer, so replacing the back buffer leaves no
    // stale target pointer here.
    return m_TextureTarget ? m_TextureTarget : m_BackBuffer;
}

HRESULT CDevice::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
    auto* target = static_cast<CSurface*>(surface);
    if (index != 0 || !target || target->GetOwner() != this || !target->IsRenderTarget())
        return D3DERR_INVALIDCALL;
    // Storing the back buffer as null also means the device takes no reference on it through this
    // binding.
    CSurface* wanted = target == m_BackBuffer ? nullptr : target;
    if (wanted != m_TextureTarget)
    {
        // The new target is referenced before the old one is released, and setting the same target
        // again touches neither count.
        if (wanted)
            wanted->AddRef();
        if (m_TextureTarget)
            m_TextureTarget->Release();
        m_TextureTarget = wanted;
    }
    // As in Direct3D 9, setting a target resets the viewport to its full size, even if the target
    // is unchanged.
    m_Viewport = {0, 0, target->GetWidth(), target->GetHeight(), 0.0f, 1.0f};
    m_Dirty |= kDirtyTarget | kDirtyViewport;
    return D3D_OK;
}

HRESULT CDevice::GetRenderTarget(DWORD index, IDirect3DSurface9** surface)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (index != 0)
        return D3DERR_NOTFOUND;
    CSurface* target = CurrentTarget();
    // Only after a Reset that could not make the back buffer.
    if (!target)
        return D3DERR_NOTFOUND;
    target->AddRef();
    *surface = target;
    return D3D_OK;
}

HRESULT CDevice::BeginScene()
{
    // Scenes don't nest: a second BeginScene fails until EndScene, and Present is refused in
    // between.
    if (m_InScene)
        return D3DERR_INVALIDCALL;
    m_InScene = true;
    return D3D_OK;
}

HRESULT CDevice::EndScene()
{
    if (!m_InScene)
        return D3DERR_INVALIDCALL;
    m_InScene = false;
    return D3D_OK;
}

HRESULT CDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float, DWORD)
{
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) || (count && !rects))
        return D3DERR_INVALIDCALL;
    // A lost device reports success without drawing. This also keeps the null target left by a
    // failed Reset away from the code below.
    if (!(flags & D3DCLEAR_TARGET) || IsLost() || !MakeCurrent())
        return D3D_OK;
    CSurface* target = CurrentTarget();
    GLuint framebuffer = 0;
    if (!target->GetFramebuffer(&framebuffer))
        return D3DERR_INVALIDCALL;
    BindFramebuffer(framebuffer);
    if (m_Dirty & kDirtyTarget)
        ApplyTarget();
    // X8 targets take alpha 1 whatever the colour says. The clear writes
    // every channel: a masked clear costs a software rasteriser several
    // times an unmasked one.
    const float alpha = target->GetFormatInfo().AlphaIsOne ? 1.0f : static_cast<float>(color >> 24) / 255.0f;
    // Colours arrive as ARGB bytes: 0x80FF0000 gives red 1 and, on a target with alpha, 128 / 255,
    // about 0.5.
    glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(color & 0xFF) / 255.0f, alpha);
    // Opens the alpha channel for the clear; it is closed again after the loop so that draws keep
    // the target's alpha as it is.
    if (target->MasksAlpha())
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const LONG targetWidth = static_cast<LONG>(target->GetWidth());
    const LONG targetHeight = static_cast<LONG>(target->GetHeight());
    const LONG left = static_cast<LONG>(m_Viewport.X);
    const LONG top = static_cast<LONG>(m_Viewport.Y);
    const LONG right = left + static_cast<LONG>(m_Viewport.Width);
    const LONG bottom = top + static_cast<LONG>(m_Viewport.Height);
    const D3DRECT whole = {left, top, right, bottom};
    // Without rectangles the loop still runs once, on the whole viewport.
    for (DWORD i = 0; i < std::max<DWORD>(count, 1); ++i)
    {
        const D3DRECT& rect = count ? rects[i] : whole;
        // Rectangles are cut to the viewport, and what ends up empty or inverted is skipped;
        // glScissor would reject a negative size.
        const LONG x1 = std::max(rect.x1, left);
        const LONG y1 = std::max(rect.y1, top);
        const LONG x2 = std::min(rect.x2, right);
        const LONG y2 = std::min(rect.y2, bottom);
        if (x2 <= x1 || y2 <= y1)
            continue;
        if (x1 == 0 && y1 == 0 && x2 == targetWidth && y2 == targetHeight)
            glDisable(GL_SCISSOR_TEST);
        else
        {
            glEnable(GL_SCISSOR_TEST);
            // GL counts the window's rows from the bottom: on a 600-row target, rows 100 to 150
            // start at 600 - 150 = 450. A separate store keeps row 0 at the top and needs no flip.
            glScissor(x1, target->IsOnWindow() ? targetHeight - y2 : y1, x2 - x1, y2 - y1);
        }
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (target->MasksAlpha())
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // The scissor was changed behind the recorded state, so it has to be applied again before
    // drawing.
    m_Dirty |= kDirtyViewport;
    return D3D_OK;
}

void CDevice::ClearBoundTarget(float alpha)
{
    // Clears the framebuffer bound at the moment, so the caller must bind it first. Scissor and
    // mask are opened to reach every pixel and channel, and the dirty bits make up for that.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
    m_Dirty |= kDirtyTarget | kDirtyViewport;
}

HRESULT CDevice::SetViewport(const D3DVIEWPORT9* viewport)
{
    const CSurface* target = CurrentTarget();
    // The sums use 64 bits because 32 could wrap: X = 0xFFFFFFFF with Width 2 would come out as 1
    // and pass the check.
    if (!viewport || !target || viewport->Width == 0 || viewport->Height == 0 ||
        static_cast<uint64_t>(viewport->X) + viewport->Width > target->GetWidth() ||
        static_cast<uint64_t>(viewport->Y) + viewport->Height > target->GetHeight())
        return D3DERR_INVALIDCALL;
    m_Viewport = *viewport;
    m_Dirty |= kDirtyViewport;
    return D3D_OK;
}

HRESULT CDevice::GetViewport(D3DVIEWPORT9* viewport)
{
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = m_Viewport;
    return D3D_OK;
}

// ------------------------------------------------------------------ GL bookkeeping

void CDevice::BindUploadTexture(GLuint texture)
{
    // Uploads go through a unit set aside for them, so they don't disturb the textures bound for
    // drawing. Both the active unit and its texture are cached.
    if (m_ActiveUnit != kUploadUnit)
    {
        glActiveTexture(GL_TEXTURE0 + kUploadUnit);
        m_ActiveUnit = kUploadUnit;
    }
    if (m_BoundTextures[kUploadUnit] != texture)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        m_BoundTextures[kUploadUnit] = texture;
    }
}

void CDevice::ForgetTexture(GLuint texture)
{
    // GL unbinds a deleted texture from every unit.
    for (GLuint& bound : m_BoundTextures)
        if (bound == texture)
            bound = 0;
}

void CDevice::BindFramebuffer(GLuint framebuffer)
{
    // Skips binds that change nothing. Code that binds framebuffers directly must update or
    // invalidate m_BoundFramebuffer, as Present does.
    if (m_BoundFramebuffer != framebuffer)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        m_BoundFramebuffer = framebuffer;
    }
}

void CDevice::ForgetFramebuffer(GLuint framebuffer)
{
    // GL may hand a deleted name out again; a stale cache entry would then match the new
    // framebuffer and its bind would be skipped.
    if (m_BoundFramebuffer == framebuffer)
        m_BoundFramebuffer = ~0u;
    m_Dirty |= kDirtyTarget;
}

void CDevice::ForgetProgram(const CProgram* program)
{
    // Null forgets whichever program is cached, and a given program is forgotten just when it is
    // the cached one.
    if (!program || m_BoundProgram == program)
        m_BoundProgram = nullptr;
}

// ------------------------------------------------------------------ hooks

void SimulateDeviceLost(IDirect3DDevice9* device, unsigned lostAnswers)
{
    // Null devices are ignored here and in the next hook.
    if (CDevice* impl = FromInterface(device))
        impl->SimulateLost(lostAnswers);
}

void SetBlendShortcut(IDirect3DDevice9* device, bool enabled)
{
    if (CDevice* impl = FromInterface(device))
        impl->SetBlendShortcut(enabled);
}

DeviceStats GetDeviceStats(IDirect3DDevice9* device)
{
    const CDevice* impl = FromInterface(device);
    // A null device yields default-constructed statistics, so callers need no check of their own.
    return impl ? impl->GetStats() : DeviceStats{};
}

SDL_Window* GetDeviceWindow(IDirect3DDevice9* device)
{
    const CDevice* impl = FromInterface(device);
    return impl ? impl->GetWindow() : nullptr;
}

SDL_GLContext GetDeviceContext(IDirect3DDevice9* device)
{
    const CDevice* impl = FromInterface(device);
    return impl ? impl->GetContext() : nullptr;
}

bool MakeDeviceCurrent(IDirect3DDevice9* device)
{
    CDevice* impl = FromInterface(device);
    // False for a null device, and also when the window or context is gone or SDL refuses the
    // switch.
    return impl && impl->MakeCurrent();
}

} // namespace mw::platform::d3d9
