#pragma once

// Surfaces of three kinds: a level of a texture (sharing the texture's
// reference count), the device's back buffer (owned by the device; every
// reference the program holds is a device reference), and offscreen plain
// surfaces (CPU memory, the destination of GetRenderTargetData).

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
    // Context current. Null when GL cannot make the target.
    static CSurface* CreateBackBuffer(CDevice* device, UINT width, UINT height, const FormatInfo& format);
    static CSurface* CreateOffscreen(CDevice* device, UINT width, UINT height, const FormatInfo& format,
                                     D3DPOOL pool);
    // Back buffers only: the device frees its own.
    void DestroyBackBuffer();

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
    // (context current); 0 when GL refuses it.
    GLuint GetFramebuffer();
    uint8_t* GetMemory() { return m_Memory.data(); }

private:
    CSurface(Kind kind, CDevice* device, UINT width, UINT height, const FormatInfo& format, D3DPOOL pool);
    ~CSurface();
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
    // Back buffer: its colour texture.
    GLuint m_Texture = 0;
    GLuint m_Framebuffer = 0;
    // Offscreen: the pixels, rows of RowPitch bytes.
    std::vector<uint8_t> m_Memory;
    bool m_Locked = false;
};

} // namespace mw::platform::d3d9
