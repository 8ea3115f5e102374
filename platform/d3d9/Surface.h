#pragma once

// Surfaces of three kinds: a level of a texture (sharing the texture's
// reference count), the device's back buffer (owned by the device; every
// reference the program holds is a device reference), and offscreen plain
// surfaces (CPU memory, the destination of GetRenderTargetData).
//
// The back buffer is, when it can be, the window's own framebuffer (GL
// framebuffer 0), so that presenting is only the swap. Its GL rows then run
// bottom-up, and the device draws into it upside down. Otherwise (a window
// whose format or size the back buffer does not match) it is a texture of
// its own that Present copies, flipped and scaled, into the window.

#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/Formats.h"

namespace mw::platform::d3d9
{

class CDevice;
class CTexture;

class CSurface final : public IDirect3DSurface9
{
public:
    enum class Kind
    {
        TextureLevel,
        BackBuffer,
        Offscreen,
    };

    CSurface(CTexture* container, UINT level, UINT width, UINT height);
    // Context current. onWindow: the window's framebuffer is the store, and
    // windowAlpha tells whether it has an alpha channel. Null when GL cannot
    // make the target.
    static CSurface* CreateBackBuffer(CDevice* device, UINT width, UINT height, const FormatInfo& format,
                                      bool onWindow, bool windowAlpha);
    static CSurface* CreateOffscreen(CDevice* device, UINT width, UINT height, const FormatInfo& format,
                                     D3DPOOL pool);
    // Back buffers only: the device frees its own.
    void DestroyBackBuffer();
    // Back buffers only: moves the store between the window and a texture of
    // its own (context current; the contents are lost). False when GL cannot
    // make the texture; the store then stays where it was.
    bool MoveBackBuffer(bool onWindow, bool windowAlpha);

    // IUnknown
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // IDirect3DResource9
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    // IDirect3DSurface9
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT ReleaseDC(HDC dc) override;

    Kind GetKind() const { return m_Kind; }
    CDevice* GetOwner() const { return m_Device; }
    CTexture* GetContainer() const { return m_Container; }
    UINT GetWidth() const { return m_Width; }
    UINT GetHeight() const { return m_Height; }
    const FormatInfo& GetFormatInfo() const { return *m_Format; }
    bool IsRenderTarget() const;
    // References the program holds on a back buffer.
    ULONG GetExternalRefs() const { return m_Refs; }
    // The framebuffer that draws into this render target, made on first use
    // (context current); false when GL refuses it.
    bool GetFramebuffer(GLuint* framebuffer);
    // The store is the window's framebuffer: GL row 0 is the bottom row.
    bool IsOnWindow() const { return m_OnWindow; }
    // Alpha reads as 1 but the store has an alpha channel, so draws must
    // leave it alone (clears write 1).
    bool MasksAlpha() const { return m_Format->AlphaIsOne && m_StoreHasAlpha; }
    uint8_t* GetMemory() { return m_Memory.data(); }

private:
    CSurface(Kind kind, CDevice* device, UINT width, UINT height, const FormatInfo& format, D3DPOOL pool);
    ~CSurface();
    // Back buffers: the texture store and its framebuffer, or their release.
    bool CreateOwnStore();
    void DeleteOwnStore();
    void DeleteFramebuffer();
    friend class CTexture;

    Kind m_Kind;
    CDevice* m_Device;
    CTexture* m_Container = nullptr;
    UINT m_Level = 0;
    UINT m_Width;
    UINT m_Height;
    const FormatInfo* m_Format;
    D3DPOOL m_Pool;
    // Offscreen: the reference count; back buffer: the program's references.
    ULONG m_Refs = 0;
    // Back buffer: its colour texture (none while on the window).
    GLuint m_Texture = 0;
    GLuint m_Framebuffer = 0;
    bool m_OnWindow = false;
    bool m_StoreHasAlpha = true;
    // Offscreen: the pixels, rows of RowPitch bytes.
    std::vector<uint8_t> m_Memory;
    bool m_Locked = false;
    // The device context GetDC hands out over the locked pixels, kept for
    // the next GetDC (a movie asks for one every frame); m_DcOut while out.
    HDC m_Dc = nullptr;
    bool m_DcOut = false;
};

} // namespace mw::platform::d3d9
