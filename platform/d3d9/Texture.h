#pragma once

// A 2D texture with its mip levels: a GL texture (except in the system-memory
// and scratch pools), and a CPU copy of each level that LockRect hands out.

#include <vector>

#include "platform/d3d9/DeviceResource.h"
#include "platform/d3d9/Formats.h"
#include "platform/d3d9/RefCounted.h"
#include "platform/d3d9/Surface.h"

namespace mw::platform::d3d9
{

// A locked or updated rectangle in pixels (right and bottom exclusive).
struct PixelRect
{
    UINT Left = 0;
    UINT Top = 0;
    UINT Right = 0;
    UINT Bottom = 0;
};

// Reads a lock rectangle and checks it against a surface of width x height; block formats need 4-pixel boundaries (or the edge).
bool ReadLockRect(const RECT* rect, UINT width, UINT height, const FormatInfo& format, PixelRect* out);

class CTexture final : public TRefCounted<IDirect3DTexture9>, private CDeviceResource
{
public:
    // levels 0 makes the whole chain down to 1x1.
    static HRESULT Create(CDevice* device, UINT width, UINT height, UINT levels, DWORD usage,
                          const FormatInfo& format, D3DPOOL pool, CTexture** texture);

    // IDirect3DResource9
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    // IDirect3DBaseTexture9
    DWORD GetLevelCount() override { return static_cast<DWORD>(m_Levels.size()); }
    // IDirect3DTexture9
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;
    // Replaces a whole level with data (tight rows of the level's format,
    // byteCount at least the level's size) as a lock of the level filled with
    // those bytes would, but pixel formats go to GL straight from data: the
    // CPU copy is read back from GL on the next lock instead.
    HRESULT ReplaceLevel(UINT level, const void* data, size_t byteCount);

    using CDeviceResource::GetOwner;
    // 0 for textures that cannot be sampled (system memory, scratch).
    GLuint GetGlName() const { return m_Name; }
    const FormatInfo& GetFormatInfo() const { return *m_Format; }
    DWORD GetUsage() const { return m_Usage; }
    D3DPOOL GetPool() const { return m_Pool; }
    bool IsRenderTarget() const { return (m_Usage & D3DUSAGE_RENDERTARGET) != 0; }

private:
    struct Level
    {
        UINT Width = 0;
        UINT Height = 0;
        // Tight pitch and row count of the CPU copy (rows of blocks for block formats).
        UINT Pitch = 0;
        UINT Rows = 0;
        // The CPU copy, made on the first lock and kept (a managed texture's
        // system-memory copy; a dynamic texture's reused staging area).
        std::vector<uint8_t> Memory;
        // GL holds newer contents than Memory (after ReplaceLevel).
        bool MemoryStale = false;
        bool Locked = false;
        DWORD LockFlags = 0;
        PixelRect LockedRect;
        // Owned; shares the texture's reference count.
        CSurface* Surface = nullptr;
    };

    CTexture(CDevice* device, UINT width, UINT height, UINT levels, DWORD usage, const FormatInfo& format,
             D3DPOOL pool);
    ~CTexture() override;
    HRESULT CreateGlTexture();
    // Whether the level can be locked or replaced at all.
    bool IsLockable() const;
    // Sends the region of a level to GL from levelData, a tight copy of the
    // whole level (context current).
    void Upload(UINT level, const PixelRect& region, const uint8_t* levelData);
    // Refills a stale CPU copy from GL; false when GL cannot be reached.
    bool ReadBack(UINT level);

    const FormatInfo* m_Format;
    DWORD m_Usage;
    D3DPOOL m_Pool;
    GLuint m_Name = 0;
    std::vector<Level> m_Levels;
};

} // namespace mw::platform::d3d9
