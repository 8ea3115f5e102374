/*
 * Manages a device texture that is loaded on first use, and keeps textures ordered by their last
 * use. A request for the device pointer or an upload asks the manager to load a missing texture,
 * then Touch moves the object to the newest end of a doubly linked chain whose two ends live in
 * the manager. Creation adds the texture's size to the manager's memory total, and release
 * subtracts it and leaves the chain. The pixel copy is dropped along with the device texture. The
 * free functions turn a format number into bits, a Direct3D format and row sizes.
 */
#include "graphics/Texture.h"

#include <cstring>

#include "core/Log.h"
#include "core/TimeManager.h"
#include "graphics/D3DDevice.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"

namespace mw::graphics
{

namespace
{

constexpr uint8_t kFormatBits[16] = {0, 32, 32, 16, 16, 16, 16, 16, 4, 2, 4, 4, 8, 8, 8, 8};

// The record of every texture made on request: an empty path.
const core::ResourceImageRecord& EmptyImageRecord()
{
    // Built once and shared, so m_Image always points at a record and GetPath needs no null check.
    static const core::ResourceImageRecord record = [] {
        core::ResourceImageRecord r{};
        core::CFixedString::CreateAt(r.PathBytes, 1, 120);
        return r;
    }();
    return record;
}

// One 16-bit pixel as B, G, R, A bytes.
uint32_t Expand16(unsigned format, uint16_t p)
{
    auto scale = [](unsigned value, unsigned bits) {
        // Adding half the divisor rounds to nearest: the 5-bit value 16 gives 4095 / 31 = 132, and
        // 31 gives 255.
        return (value * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
    };
    unsigned a = 255, r = 0, g = 0, b = 0;
    switch (format)
    {
    case FormatArgb4444:
        a = scale(p >> 12, 4), r = scale((p >> 8) & 15, 4), g = scale((p >> 4) & 15, 4), b = scale(p & 15, 4);
        break;
    case FormatRgb565:
        r = scale(p >> 11, 5), g = scale((p >> 5) & 63, 6), b = scale(p & 31, 5);
        break;
    case FormatArgb1555:
        a = (p & 0x8000) ? 255 : 0, r = scale((p >> 10) & 31, 5), g = scale((p >> 5) & 31, 5), b = scale(p & 31, 5);
        break;
    // ReadPixels chooses this conversion by bit count alone, so a 16-bit format without a case
    // becomes zero pixels.
    default:
        return 0;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace

unsigned TextureFormatBits(unsigned format)
{
    // An unknown format counts as 0 bits, which also makes its row size 0.
    return format < 16 ? kFormatBits[format] : 0;
}

D3DFORMAT TextureFormatToD3D(unsigned format)
{
    switch (format)
    {
    case FormatArgb8888:
        return D3DFMT_A8R8G8B8;
    case FormatArgb4444:
        return D3DFMT_A4R4G4B4;
    case FormatRgb565:
        return D3DFMT_R5G6B5;
    case FormatArgb1555:
        return D3DFMT_A1R5G5B5;
    case FormatDxt1:
        return D3DFMT_DXT1;
    case FormatDxt3:
        return D3DFMT_DXT3;
    case FormatDxt5:
        return D3DFMT_DXT5;
    default:
        return D3DFMT_UNKNOWN;
    }
}

bool IsBlockFormat(unsigned format)
{
    return format == FormatDxt1 || format == FormatDxt3 || format == FormatDxt5;
}

// Block widths round up: width 10 at 4 bits is 3 blocks of 8 bytes, so 24 bytes.
size_t TextureRowBytes(unsigned format, unsigned width)
{
    // A row of 4x4 blocks holds four pixel rows: 16 x bits / 8 bytes per block.
    if (IsBlockFormat(format))
        return size_t((width + 3) / 4) * TextureFormatBits(format) * 2;
    return size_t(width) * TextureFormatBits(format) / 8;
}

// Multiplied by TextureRowBytes this gives the size of a level; a block format of height 10 has 3
// rows.
unsigned TextureRowCount(unsigned format, unsigned height)
{
    return IsBlockFormat(format) ? (height + 3) / 4 : height;
}

CTexture::CTexture(CTextureManager& manager, uint16_t width, uint16_t height, uint8_t flags)
    : m_Manager(manager), m_Width(width), m_Height(height), m_Flags(flags), m_Image(&EmptyImageRecord())
{
}

CTexture::~CTexture()
{
    ReleaseDeviceTexture();
    // ReleaseDeviceTexture returns early without a device texture, so unlink here as well, or
    // neighbours could keep a pointer to a destroyed object.
    Unlink();
    m_PixelCopy.reset();
}

void CTexture::SetImageRecord(const core::ResourceImageRecord* record)
{
    // Only the pointer is kept, so the record must outlive its use here.
    m_Image = record ? record : &EmptyImageRecord();
}

const char* CTexture::GetPath() const
{
    return static_cast<const char*>(m_Image->Path().RawChars());
}

bool CTexture::IsInChain() const
{
    // A lone member has no neighbours; the comparison with the oldest end finds it.
    return m_Newer || m_Older || m_Manager.m_Oldest == this;
}

bool CTexture::CreateD3DTexture()
{
    // Releasing first keeps a repeated creation from counting its memory twice.
    ReleaseDeviceTexture();
    const D3DFORMAT format = TextureFormatToD3D(m_Format);
    if (format == D3DFMT_UNKNOWN)
    {
        core::CLog::GetInstance().Print("texman", 3, "unknown format for windows texture: %d", m_Format);
        m_MemorySize = 0;
        return false;
    }
    IDirect3DDevice9* device = CD3DDevice::GetInstance().GetDevice();
    if (!device)
        return false;
    // Direct3D 9 allows render targets only in the default pool. The managed pool lets the runtime
    // restore other textures after a device loss.
    const bool renderTarget = (m_Flags & kRenderTarget) != 0;
    IDirect3DTexture9* texture = nullptr;
    const HRESULT result = device->CreateTexture(m_Width, m_Height, 1, renderTarget ? D3DUSAGE_RENDERTARGET : 0, format,
                                                 renderTarget ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED, &texture, nullptr);
    if (CheckResult(result, "Create texture", 3) || !texture)
        return false;
    m_DeviceTexture = texture;
    // 256 x 128 at 32 bits is 131072 bytes. The 64-bit product avoids overflow before the
    // division, and the stored size is what release later subtracts.
    m_MemorySize = static_cast<int32_t>(uint64_t(m_Height) * TextureFormatBits(m_Format) * m_Width / 8);
    m_Manager.AddMemory(static_cast<uint32_t>(m_MemorySize));
    return true;
}

// A texture already loaded returns at once without being touched, so an upload to it does not
// change its place in the chain.
bool CTexture::EnsureLoaded()
{
    if (m_DeviceTexture)
        return true;
    m_Manager.LoadTexture(*this);
    // Cleared whether or not the load succeeded.
    m_Flags &= static_cast<uint8_t>(~kUnloaded);
    if (!m_DeviceTexture)
        return false;
    TouchIfStale();
    return true;
}

void CTexture::TouchIfStale()
{
    // A texture loaded at the same stamp as its last use (stamp 0 in the
    // first frames) must still enter the chain, or the budget never sees it.
    const uint32_t stamp = core::GetFrameTimeStamp();
    // Further uses within one frame leave the chain order alone.
    if (m_LastUse != stamp || !IsInChain())
        Touch(stamp);
}

// Counts as a use even when the texture is already loaded. No reference is added, so the pointer
// is valid only until the texture is released.
IDirect3DTexture9* CTexture::GetD3DTexture()
{
    if (!m_DeviceTexture)
    {
        m_Manager.LoadTexture(*this);
        m_Flags &= static_cast<uint8_t>(~kUnloaded);
    }
    if (m_DeviceTexture)
        TouchIfStale();
    return m_DeviceTexture;
}

bool CTexture::UploadPixels(const uint32_t* pixels)
{
    if (!pixels || !EnsureLoaded())
        return false;
    return Upload(pixels, size_t(m_Width) * m_Height * 4, m_Width, m_Height, m_Format);
}

// The bytes must already be in the texture's own format with tightly packed rows, since nothing is
// converted. A wrong size is refused rather than scaled.
bool CTexture::Upload(const void* data, size_t byteCount, unsigned width, unsigned height, unsigned /*format*/)
{
    if (!data || !EnsureLoaded())
        return false;
    if (width != m_Width || height != m_Height)
        return false;
    const size_t rowBytes = TextureRowBytes(m_Format, m_Width);
    const unsigned rows = TextureRowCount(m_Format, m_Height);
    // A longer buffer is accepted, and only the bytes of one level are used.
    if (byteCount < rowBytes * rows)
        return false;
    // The whole level is replaced: the device layer takes the bytes as they
    // are, without a lock's copy (a full video frame per call).
    return !CheckResult(platform::d3d9::ReplaceTextureLevel(m_DeviceTexture, 0, data, rowBytes * rows), "LockRect", 3);
}

bool CTexture::UploadPixelCopy()
{
    if (!m_PixelCopy)
        return false;
    return UploadPixels(reinterpret_cast<const uint32_t*>(m_PixelCopy.get()));
}

void CTexture::CreatePixelBuffer()
{
    // The old buffer goes before the new one is allocated. The new one starts zeroed and exists
    // even if the load failed.
    m_PixelCopy.reset();
    EnsureLoaded();
    m_PixelCopy = std::make_unique<uint8_t[]>(size_t(m_Width) * m_Height * 4);
}

void CTexture::ReadPixels()
{
    if (!EnsureLoaded() || !m_PixelCopy)
        return;
    D3DLOCKED_RECT locked{};
    if (FAILED(m_DeviceTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)) || !locked.pBits)
        return;
    // The bytes per pixel come from the format, never from the pitch.
    const auto* source = static_cast<const uint8_t*>(locked.pBits);
    // A pitch that is not positive becomes 0 and fails both width tests below.
    const size_t pitch = locked.Pitch > 0 ? size_t(locked.Pitch) : 0;
    auto* out = reinterpret_cast<uint32_t*>(m_PixelCopy.get());
    if (m_Format == FormatArgb8888 && pitch >= size_t(m_Width) * 4)
    {
        // Rows are copied one at a time because the pitch may include padding: width 100 with
        // pitch 512 copies 400 bytes and skips 112.
        for (unsigned y = 0; y < m_Height; ++y)
            std::memcpy(out + size_t(y) * m_Width, source + y * pitch, size_t(m_Width) * 4);
    }
    else if (TextureFormatBits(m_Format) == 16 && pitch >= size_t(m_Width) * 2)
    {
        for (unsigned y = 0; y < m_Height; ++y)
            for (unsigned x = 0; x < m_Width; ++x)
            {
                uint16_t p;
                std::memcpy(&p, source + y * pitch + x * 2, 2);
                out[size_t(y) * m_Width + x] = Expand16(m_Format, p);
            }
    }
    // Also reached when neither branch matched, which leaves the pixel copy as it was.
    m_DeviceTexture->UnlockRect(0);
}

void CTexture::ReleaseDeviceTexture()
{
    if (!m_DeviceTexture)
        return;
    m_DeviceTexture->Release();
    m_DeviceTexture = nullptr;
    // Must run before the size is zeroed, so that exactly the amount added at creation is taken
    // off.
    m_Manager.SubtractMemory(static_cast<uint32_t>(m_MemorySize));
    m_MemorySize = 0;
    Unlink();
    m_PixelCopy.reset();
}

void CTexture::Unload()
{
    ReleaseDeviceTexture();
    // Set only here, so a release during recreation does not mark the texture as unloaded.
    m_Flags |= kUnloaded;
}

void CTexture::Touch(uint32_t stamp)
{
    // Stored before the early return, so the newest texture gets its new stamp too.
    m_LastUse = stamp;
    CTexture*& oldest = m_Manager.m_Oldest;
    CTexture*& newest = m_Manager.m_Newest;
    if (newest == this)
        return;
    if (IsInChain())
        Unlink();
    if (!newest)
    {
        oldest = newest = this;
        return;
    }
    // With A older than B, touching A first unlinks it, leaving B alone; then A is attached after
    // B and becomes the newest.
    newest->m_Newer = this;
    m_Older = newest;
    newest = this;
}

// An object outside the chain matches no branch, so calling this twice does no harm.
void CTexture::Unlink()
{
    CTexture*& oldest = m_Manager.m_Oldest;
    CTexture*& newest = m_Manager.m_Newest;
    if (oldest == this)
    {
        // For a lone member m_Newer is null, so both ends become null.
        oldest = m_Newer;
        if (newest == this)
            newest = nullptr;
        if (m_Newer)
            m_Newer->m_Older = nullptr;
    }
    else if (newest == this)
    {
        newest = m_Older;
        if (m_Older)
            m_Older->m_Newer = nullptr;
    }
    else if (m_Newer || m_Older)
    {
        if (m_Newer)
            m_Newer->m_Older = m_Older;
        if (m_Older)
            m_Older->m_Newer = m_Newer;
    }
    // IsInChain reads these links, so stale ones would make the object still seem linked.
    m_Newer = nullptr;
    m_Older = nullptr;
}

} // namespace mw::graphics
