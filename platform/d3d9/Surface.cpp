/*
 * Implements one surface class over three kinds of storage, and most methods branch on the kind. A
 * texture level passes locks and reference counting to its container, an offscreen surface locks
 * its own memory, and a back buffer draws into the window or a texture it owns. GetFramebuffer
 * makes the GL framebuffer on demand and keeps it until the store is deleted or the surface is
 * destroyed. GetDC is built on LockRect and ReleaseDC on UnlockRect, so what was drawn reaches GL
 * by the container's normal unlock.
 */
#include "platform/d3d9/Surface.h"
#include "platform/d3d9/Warn.h"

#include "platform/d3d9/Device.h"
#include "platform/d3d9/RefCounted.h"
#include "platform/d3d9/Texture.h"
#include "platform/sdl/SdlWindows.h"

namespace mw::platform::d3d9
{

using namespace gl;

// Takes no reference on the container: the container owns this surface, and a reference back would
// keep the texture from ever being freed.
CSurface::CSurface(CTexture* container, UINT level, UINT width, UINT height)
    : m_Kind(Kind::TextureLevel), m_Device(container->GetOwner()), m_Container(container), m_Level(level),
      m_Width(width), m_Height(height), m_Format(&container->GetFormatInfo()), m_Pool(container->GetPool())
{
}

CSurface::CSurface(Kind kind, CDevice* device, UINT width, UINT height, const FormatInfo& format, D3DPOOL pool)
    : m_Kind(kind), m_Device(device), m_Width(width), m_Height(height), m_Format(&format), m_Pool(pool)
{
}

CSurface::~CSurface()
{
    // A context still out means the level is still locked. ReleaseDC unlocks it through the
    // container, so the container's level data must still exist here.
    if (m_DcOut)
        ReleaseDC(m_Dc);
    delete m_Dc;
    DeleteFramebuffer();
    if (m_Kind == Kind::Offscreen)
    {
        // Undoes the pool count and the AttachChild made in CreateOffscreen.
        if (m_Pool == D3DPOOL_DEFAULT)
            m_Device->AddDefaultPoolResource(-1);
        m_Device->DetachChild();
    }
}

CSurface* CSurface::CreateBackBuffer(CDevice* device, UINT width, UINT height, const FormatInfo& format,
                                     bool onWindow, bool windowAlpha)
{
    auto* surface = new CSurface(Kind::BackBuffer, device, width, height, format, D3DPOOL_DEFAULT);
    if (!surface->MoveBackBuffer(onWindow, windowAlpha))
    {
        // A back buffer starts with m_Refs at 0, so Release would return early without freeing it.
        surface->DestroyBackBuffer();
        return nullptr;
    }
    return surface;
}

bool CSurface::MoveBackBuffer(bool onWindow, bool windowAlpha)
{
    if (onWindow)
    {
        // Also resets m_Framebuffer to 0, the name GetFramebuffer then reports for the window.
        DeleteOwnStore();
        m_OnWindow = true;
        m_StoreHasAlpha = windowAlpha;
        // Defined contents from the start, as a new texture store has.
        m_Device->BindFramebuffer(0);
        m_Device->ClearBoundTarget(m_Format->AlphaIsOne ? 1.0f : 0.0f);
        return true;
    }
    // A back buffer that already draws into its own texture is left as it is.
    if (m_OnWindow || !m_Texture)
    {
        const bool wasOnWindow = m_OnWindow;
        // Must be cleared before CreateOwnStore: while it is set, GetFramebuffer succeeds at once
        // without making a framebuffer for the new texture.
        m_OnWindow = false;
        m_StoreHasAlpha = true;
        if (!CreateOwnStore())
        {
            // CreateOwnStore has already removed its partial texture, so restoring the two flags
            // is enough. windowAlpha must therefore describe the window even when onWindow is
            // false.
            m_OnWindow = wasOnWindow;
            m_StoreHasAlpha = windowAlpha;
            return false;
        }
    }
    return true;
}

bool CSurface::CreateOwnStore()
{
    glGenTextures(1, &m_Texture);
    m_Device->BindUploadTexture(m_Texture);
    // The texture has a single level; with GL's default maximum level, a mipmapping filter would
    // treat it as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(m_Width), static_cast<GLsizei>(m_Height), 0,
                 GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    // Making the framebuffer now shows at creation, not at the first draw, whether GL can render
    // to the texture; it also clears it.
    if (glGetError() != GL_NO_ERROR || !GetFramebuffer(&framebuffer))
    {
        DeleteOwnStore();
        return false;
    }
    return true;
}

void CSurface::DeleteFramebuffer()
{
    if (m_Framebuffer && m_Device->MakeCurrent())
    {
        // The device is told before the delete, because GL may hand the same name out again for a
        // new framebuffer.
        m_Device->ForgetFramebuffer(m_Framebuffer);
        glDeleteFramebuffers(1, &m_Framebuffer);
    }
    // Cleared even when the context could not be made current, so the old name is not used again.
    m_Framebuffer = 0;
}

void CSurface::DeleteOwnStore()
{
    // The framebuffer goes first because the texture is attached to it.
    DeleteFramebuffer();
    if (m_Texture && m_Device->MakeCurrent())
    {
        m_Device->ForgetTexture(m_Texture);
        glDeleteTextures(1, &m_Texture);
    }
    m_Texture = 0;
}

CSurface* CSurface::CreateOffscreen(CDevice* device, UINT width, UINT height, const FormatInfo& format, D3DPOOL pool)
{
    auto* surface = new CSurface(Kind::Offscreen, device, width, height, format, pool);
    surface->m_Memory.assign(LevelBytes(format, width, height), 0);
    // The creator's reference. Back buffers start at 0 instead, as their count covers just the
    // program's references.
    surface->m_Refs = 1;
    device->AttachChild();
    if (pool == D3DPOOL_DEFAULT)
        device->AddDefaultPoolResource(1);
    return surface;
}

void CSurface::DestroyBackBuffer()
{
    DeleteOwnStore();
    delete this;
}

HRESULT CSurface::QueryInterface(REFIID, void** object)
{
    return NoInterface(object);
}

ULONG CSurface::AddRef()
{
    switch (m_Kind)
    {
    case Kind::TextureLevel:
        return m_Container->AddRef();
    case Kind::BackBuffer:
        // Only the step from 0 to 1 takes a device reference: three AddRef calls leave m_Refs at 3
        // but raise the device's count by one. Release gives it back on the step from 1 to 0.
        if (m_Refs++ == 0)
            m_Device->AddRef();
        return m_Refs;
    case Kind::Offscreen:
        break;
    }
    return ++m_Refs;
}

ULONG CSurface::Release()
{
    switch (m_Kind)
    {
    case Kind::TextureLevel:
        return m_Container->Release();
    case Kind::BackBuffer:
    {
        // An extra Release is ignored; decrementing would wrap the unsigned count.
        if (m_Refs == 0)
            return 0;
        // The result is kept in a local, so no member of this surface is read after the device's
        // Release.
        const ULONG left = --m_Refs;
        if (left == 0)
            m_Device->Release();
        return left;
    }
    case Kind::Offscreen:
        break;
    }
    const ULONG left = --m_Refs;
    if (left == 0)
        delete this;
    return left;
}

bool CSurface::IsRenderTarget() const
{
    switch (m_Kind)
    {
    case Kind::TextureLevel:
        return m_Container->IsRenderTarget();
    case Kind::BackBuffer:
        return true;
    case Kind::Offscreen:
        break;
    }
    return false;
}

HRESULT CSurface::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    desc->Format = m_Format->Format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = m_Kind == Kind::TextureLevel ? m_Container->GetUsage()
                  : m_Kind == Kind::BackBuffer ? D3DUSAGE_RENDERTARGET
                                               : 0;
    desc->Pool = m_Pool;
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->MultiSampleQuality = 0;
    desc->Width = m_Width;
    desc->Height = m_Height;
    return D3D_OK;
}

HRESULT CSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (m_Kind == Kind::TextureLevel)
        return m_Container->LockRect(m_Level, locked, rect, flags);
    PixelRect region;
    // A second lock is refused until UnlockRect, and a refused call leaves *locked untouched.
    if (m_Kind != Kind::Offscreen || !locked || m_Locked ||
        !ReadLockRect(rect, m_Width, m_Height, *m_Format, &region))
        return D3DERR_INVALIDCALL;
    const UINT pitch = RowPitch(*m_Format, m_Width);
    locked->Pitch = static_cast<INT>(pitch);
    // The pitch is that of the full width even for a partial lock: with a pitch of 400 and 4 bytes
    // a pixel, left 10 and top 3 give 3 * 400 + 10 * 4 = 1240.
    locked->pBits = m_Memory.data() + static_cast<size_t>(region.Top) * pitch + region.Left * m_Format->BytesPerPixel;
    m_Locked = true;
    return D3D_OK;
}

HRESULT CSurface::UnlockRect()
{
    if (m_Kind == Kind::TextureLevel)
        return m_Container->UnlockRect(m_Level);
    if (!m_Locked)
        return D3DERR_INVALIDCALL;
    m_Locked = false;
    return D3D_OK;
}

// A memory device context over a whole texture level, locked until
// ReleaseDC (32-bit formats only, one context at a time); that is what a
// windowless control draws into. Other surfaces have no context.
HRESULT CSurface::GetDC(HDC* dc)
{
    if (!dc)
        return D3DERR_INVALIDCALL;
    *dc = nullptr;
    if (m_Kind != Kind::TextureLevel || m_DcOut ||
        (m_Format->Format != D3DFMT_A8R8G8B8 && m_Format->Format != D3DFMT_X8R8G8B8))
        return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked{};
    // Flags of 0 make this a writing lock on the whole level, so the matching unlock uploads all
    // of it. Textures that are not lockable fail here, with *dc already null.
    const HRESULT result = LockRect(&locked, nullptr, 0);
    if (FAILED(result))
        return result;
    if (!m_Dc)
        m_Dc = new HDC__();
    // Refilled on each call, because the lock may return a different address than last time.
    m_Dc->bits = locked.pBits;
    m_Dc->width = static_cast<int>(m_Width);
    m_Dc->height = static_cast<int>(m_Height);
    m_Dc->pitch = locked.Pitch;
    m_DcOut = true;
    *dc = m_Dc;
    return D3D_OK;
}

HRESULT CSurface::ReleaseDC(HDC dc)
{
    if (!dc || !m_DcOut || dc != m_Dc)
        return D3DERR_INVALIDCALL;
    m_DcOut = false;
    return UnlockRect();
}

bool CSurface::GetFramebuffer(GLuint* framebuffer)
{
    *framebuffer = m_Framebuffer;
    // On the window the name returned is 0; otherwise it is the framebuffer made by an earlier
    // call.
    if (m_OnWindow || m_Framebuffer)
        return true;
    if (!IsRenderTarget())
        return false;
    const GLuint texture = m_Kind == Kind::BackBuffer ? m_Texture : m_Container->GetGlName();
    glGenFramebuffers(1, &m_Framebuffer);
    // The first call leaves the new framebuffer bound, and the clear below relies on that; later
    // calls bind nothing.
    m_Device->BindFramebuffer(m_Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, static_cast<GLint>(m_Level));
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Warn("a %ux%u render target cannot be drawn into", m_Width, m_Height);
        m_Device->ForgetFramebuffer(m_Framebuffer);
        glDeleteFramebuffers(1, &m_Framebuffer);
        // Back to 0 so that a later call tries again; *framebuffer already holds 0.
        m_Framebuffer = 0;
        return false;
    }
    // Defined contents from the start; X8 targets keep alpha 1 for good
    // (their alpha channel is never written).
    m_Device->ClearBoundTarget(m_Format->AlphaIsOne ? 1.0f : 0.0f);
    *framebuffer = m_Framebuffer;
    return true;
}

} // namespace mw::platform::d3d9
