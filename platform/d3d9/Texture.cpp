/*
 * Keeps each texture level in up to two places, a CPU copy that locks point into and a GL image
 * that is drawn from. LockRect hands out the CPU copy and UnlockRect sends the locked region to
 * GL. ReplaceLevel can write straight to GL and mark the CPU copy stale, in which case the next
 * LockRect fetches the pixels through ReadBack first. Textures in the system-memory and scratch
 * pools have no GL name and skip the GL side. Upload makes no context current itself, so its
 * callers do that beforehand.
 */
#include "platform/d3d9/Texture.h"
#include "platform/d3d9/Warn.h"

#include <algorithm>
#include <cstring>

namespace mw::platform::d3d9
{

using namespace gl;

namespace
{

// Block formats store 4 by 4 pixel blocks, so an edge must fall on a multiple of 4 or on the
// level's own end: in a level 10 wide, 4, 8 and 10 pass but 9 fails. Formats without blocks accept
// any edge.
bool OnBlockEdge(UINT value, UINT limit, const FormatInfo& format)
{
    return !format.BytesPerBlock || value % 4 == 0 || value == limit;
}

} // namespace

// Turns an optional lock rectangle into a checked region, where null means the whole level. *out
// may be written even when the block check then fails, so callers use it only on true.
bool ReadLockRect(const RECT* rect, UINT width, UINT height, const FormatInfo& format, PixelRect* out)
{
    if (!rect)
    {
        *out = {0, 0, width, height};
        return true;
    }
    const RECT& r = *rect;
    // Negative and empty rectangles are rejected before the casts, since a negative value cast to
    // UINT would become a huge one.
    if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top || static_cast<UINT>(r.right) > width ||
        static_cast<UINT>(r.bottom) > height)
        return false;
    *out = {static_cast<UINT>(r.left), static_cast<UINT>(r.top), static_cast<UINT>(r.right),
            static_cast<UINT>(r.bottom)};
    return OnBlockEdge(out->Left, width, format) && OnBlockEdge(out->Top, height, format) &&
           OnBlockEdge(out->Right, width, format) && OnBlockEdge(out->Bottom, height, format);
}

CTexture::CTexture(CDevice* device, UINT width, UINT height, UINT levels, DWORD usage, const FormatInfo& format,
                   D3DPOOL pool)
    : CDeviceResource(device), m_Format(&format), m_Usage(usage), m_Pool(pool)
{
    m_Levels.resize(levels);
    for (UINT i = 0; i < levels; ++i)
    {
        Level& level = m_Levels[i];
        // Each level halves the one before but never drops below 1: 16 by 4 gives 8 by 2, 4 by 1,
        // 2 by 1 and 1 by 1.
        level.Width = std::max(1u, width >> i);
        level.Height = std::max(1u, height >> i);
        level.Pitch = RowPitch(format, level.Width);
        level.Rows = RowCount(format, level.Height);
        // The surface constructor reads the owner, format and pool from this texture, so those
        // must be set before this loop; the initialiser list does that.
        level.Surface = new CSurface(this, i, level.Width, level.Height);
    }
    if (pool == D3DPOOL_DEFAULT)
        m_Device->AddDefaultPoolResource(1);
}

CTexture::~CTexture()
{
    // Surfaces go before the GL texture: deleting one may finish an open device context, which
    // uploads to m_Name, and removes framebuffers attached to the texture.
    for (Level& level : m_Levels)
        delete level.Surface;
    if (m_Name && m_Device->MakeCurrent())
    {
        m_Device->ForgetTexture(m_Name);
        glDeleteTextures(1, &m_Name);
    }
    if (m_Pool == D3DPOOL_DEFAULT)
        m_Device->AddDefaultPoolResource(-1);
}

HRESULT CTexture::Create(CDevice* device, UINT width, UINT height, UINT levels, DWORD usage, const FormatInfo& format,
                         D3DPOOL pool, CTexture** texture)
{
    // Counts the levels down to 1 by 1 from the larger side: 256 by 64 gives 9, as 256 >> 8 is 1
    // and 256 >> 9 is 0. A request for 0 levels, or for more than that, gets the full chain.
    UINT fullChain = 1;
    while ((std::max(width, height) >> fullChain) > 0)
        ++fullChain;
    if (levels == 0 || levels > fullChain)
        levels = fullChain;
    auto* created = new CTexture(device, width, height, levels, usage, format, pool);
    const HRESULT result = created->CreateGlTexture();
    if (FAILED(result))
    {
        // Dropping the creator's reference frees the texture with its surfaces, any GL name and
        // its pool count. *texture is left untouched.
        created->Release();
        return result;
    }
    *texture = created;
    return D3D_OK;
}

HRESULT CTexture::CreateGlTexture()
{
    // System-memory and scratch textures are CPU copies only.
    if (m_Pool == D3DPOOL_SYSTEMMEM || m_Pool == D3DPOOL_SCRATCH)
        return D3D_OK;
    if (!m_Device->MakeCurrent())
        return D3DERR_DEVICELOST;
    // Clears errors left by earlier GL calls, so that the check after the loop reports on this
    // texture alone.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glGenTextures(1, &m_Name);
    m_Device->BindUploadTexture(m_Name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Limits sampling to the levels that exist; a chain shorter than the full one would otherwise
    // be incomplete for mipmapping filters.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_Levels.size() - 1));
    if (m_Format->AlphaIsOne)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    std::vector<uint8_t> zeros;
    // One zeroed buffer of level 0's size serves the whole chain, because no later level is
    // larger.
    if (m_Format->BytesPerBlock)
        zeros.assign(LevelBytes(*m_Format, m_Levels[0].Width, m_Levels[0].Height), 0);
    for (size_t i = 0; i < m_Levels.size(); ++i)
    {
        const Level& level = m_Levels[i];
        const auto w = static_cast<GLsizei>(level.Width);
        const auto h = static_cast<GLsizei>(level.Height);
        if (m_Format->BytesPerBlock)
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), m_Format->InternalFormat, w, h, 0,
                                   static_cast<GLsizei>(level.Pitch * level.Rows), zeros.data());
        else
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(m_Format->InternalFormat), w, h, 0,
                         m_Format->TransferFormat, m_Format->TransferType, nullptr);
    }
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return D3D_OK;
    Warn("a %ux%u texture cannot be made (GL error 0x%x)", m_Levels[0].Width,
                m_Levels[0].Height, error);
    return error == GL_OUT_OF_MEMORY ? D3DERR_OUTOFVIDEOMEMORY : D3DERR_INVALIDCALL;
}

HRESULT CTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (level >= m_Levels.size() || !desc)
        return D3DERR_INVALIDCALL;
    return m_Levels[level].Surface->GetDesc(desc);
}

HRESULT CTexture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (level >= m_Levels.size())
        return D3DERR_INVALIDCALL;
    // The reference goes on the texture because the surface's Release is forwarded there.
    AddRef();
    *surface = m_Levels[level].Surface;
    return D3D_OK;
}

HRESULT CTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (level >= m_Levels.size() || !locked || !IsLockable())
        return D3DERR_INVALIDCALL;
    Level& entry = m_Levels[level];
    PixelRect region;
    if (entry.Locked || !ReadLockRect(rect, entry.Width, entry.Height, *m_Format, &region))
        return D3DERR_INVALIDCALL;
    // Without this the caller would see pixels older than GL's, and the unlock would upload them
    // over the newer ones. On failure the level stays stale and unlocked.
    if (entry.MemoryStale && !ReadBack(level))
        return D3DERR_DEVICELOST;
    // The CPU copy is allocated at the first lock that needs it, so levels that are never locked
    // do not pay for one.
    if (entry.Memory.empty())
        entry.Memory.assign(static_cast<size_t>(entry.Pitch) * entry.Rows, 0);
    size_t offset;
    // Block formats count in blocks: with 8 bytes a block and a pitch of 128, left 8 and top 4
    // give 1 * 128 + 2 * 8 = 144.
    if (m_Format->BytesPerBlock)
        offset = static_cast<size_t>(region.Top / 4) * entry.Pitch + (region.Left / 4) * m_Format->BytesPerBlock;
    else
        offset = static_cast<size_t>(region.Top) * entry.Pitch + region.Left * m_Format->BytesPerPixel;
    locked->Pitch = static_cast<INT>(entry.Pitch);
    locked->pBits = entry.Memory.data() + offset;
    entry.Locked = true;
    entry.LockFlags = flags;
    // UnlockRect uploads just this region, so bytes written outside it stay in the CPU copy and do
    // not reach GL.
    entry.LockedRect = region;
    return D3D_OK;
}

HRESULT CTexture::UnlockRect(UINT level)
{
    if (level >= m_Levels.size() || !m_Levels[level].Locked)
        return D3DERR_INVALIDCALL;
    Level& entry = m_Levels[level];
    entry.Locked = false;
    // Read-only locks and CPU-only textures upload nothing. If the context cannot be made current,
    // the unlock still succeeds and the change stays in the CPU copy.
    if (m_Name && !(entry.LockFlags & D3DLOCK_READONLY) && m_Device->MakeCurrent())
        Upload(level, entry.LockedRect, entry.Memory.data());
    return D3D_OK;
}

bool CTexture::IsLockable() const
{
    // As in Direct3D 9: render targets and static default-pool textures live
    // only on the device.
    return !IsRenderTarget() && (m_Pool != D3DPOOL_DEFAULT || (m_Usage & D3DUSAGE_DYNAMIC));
}

HRESULT CTexture::ReplaceLevel(UINT level, const void* data, size_t byteCount)
{
    if (level >= m_Levels.size() || !data || !IsLockable())
        return D3DERR_INVALIDCALL;
    Level& entry = m_Levels[level];
    const size_t bytes = static_cast<size_t>(entry.Pitch) * entry.Rows;
    // The source rows must use the level's own pitch: a pitch of 256 with 64 rows needs 16384
    // bytes. Extra bytes are ignored and fewer are refused.
    if (entry.Locked || byteCount < bytes)
        return D3DERR_INVALIDCALL;
    const PixelRect whole{0, 0, entry.Width, entry.Height};
    const auto* source = static_cast<const uint8_t*>(data);
    const bool reachable = m_Name && m_Device->MakeCurrent();
    // A full frame copied into the CPU copy first costs as much as the GL
    // upload itself; the copy is only needed if the level is locked again.
    if (reachable && !m_Format->BytesPerBlock)
    {
        Upload(level, whole, source);
        entry.MemoryStale = true;
        return D3D_OK;
    }
    // Block formats, CPU-only pools and a context that is gone keep the
    // bytes in the CPU copy, as an unlock does.
    entry.Memory.assign(source, source + bytes);
    // With the context gone, a mark left by an earlier direct upload would let a later lock
    // replace these bytes with GL's older pixels.
    entry.MemoryStale = false;
    if (reachable)
        Upload(level, whole, entry.Memory.data());
    return D3D_OK;
}

// Stale levels have a GL name and a format without blocks, as ReplaceLevel sets the mark in no
// other case; that is why a plain glGetTexImage with the transfer format fits.
bool CTexture::ReadBack(UINT level)
{
    Level& entry = m_Levels[level];
    if (!m_Device->MakeCurrent())
    {
        Warn("a %ux%u texture level cannot be read back for a lock", entry.Width, entry.Height);
        return false;
    }
    // Sized before the call because GL writes straight into it, and a level that was never locked
    // has an empty copy.
    entry.Memory.resize(static_cast<size_t>(entry.Pitch) * entry.Rows);
    m_Device->BindUploadTexture(m_Name);
    // Rows are tight: the device packs with an alignment of 1.
    glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), m_Format->TransferFormat, m_Format->TransferType,
                  entry.Memory.data());
    entry.MemoryStale = false;
    return true;
}

// levelData points to the start of the level, not of the region; the region's offset is added
// here.
void CTexture::Upload(UINT level, const PixelRect& region, const uint8_t* levelData)
{
    const Level& entry = m_Levels[level];
    m_Device->BindUploadTexture(m_Name);
    const auto x = static_cast<GLint>(region.Left);
    const auto y = static_cast<GLint>(region.Top);
    const auto w = static_cast<GLsizei>(region.Right - region.Left);
    const auto h = static_cast<GLsizei>(region.Bottom - region.Top);
    if (!m_Format->BytesPerBlock)
    {
        // Makes GL step a full level row between region rows: a region 16 wide in a level 64 wide
        // advances 64 pixels a row.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(entry.Width));
        const uint8_t* start =
            levelData + static_cast<size_t>(region.Top) * entry.Pitch + region.Left * m_Format->BytesPerPixel;
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), x, y, w, h, m_Format->TransferFormat,
                        m_Format->TransferType, start);
        // This is context state, so leaving it set would skew later uploads of other widths.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        return;
    }
    // Block rows of the region are contiguous only when it spans the level's
    // width; otherwise they are gathered first.
    const UINT firstRow = region.Top / 4;
    // The end rounds up to take in a partial last block: top 4 and bottom 10 give 13 / 4 - 1 = 2
    // block rows.
    const UINT rows = (region.Bottom + 3) / 4 - firstRow;
    const UINT rowBytes = ((region.Right + 3) / 4 - region.Left / 4) * m_Format->BytesPerBlock;
    const uint8_t* start =
        levelData + static_cast<size_t>(firstRow) * entry.Pitch + (region.Left / 4) * m_Format->BytesPerBlock;
    std::vector<uint8_t> gathered;
    if (rowBytes != entry.Pitch)
    {
        gathered.resize(static_cast<size_t>(rowBytes) * rows);
        for (UINT row = 0; row < rows; ++row)
            std::memcpy(gathered.data() + static_cast<size_t>(row) * rowBytes,
                        start + static_cast<size_t>(row) * entry.Pitch, rowBytes);
        start = gathered.data();
    }
    glCompressedTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), x, y, w, h, m_Format->InternalFormat,
                              static_cast<GLsizei>(static_cast<size_t>(rowBytes) * rows), start);
}

HRESULT ReplaceTextureLevel(IDirect3DTexture9* texture, UINT level, const void* data, size_t byteCount)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    // The cast is unchecked, so the pointer must be a texture that this layer created.
    return static_cast<CTexture*>(texture)->ReplaceLevel(level, data, byteCount);
}

} // namespace mw::platform::d3d9
