#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/d3d9/D3D9.h"

namespace mw::core
{
struct ResourceImageRecord;
}

namespace mw::graphics
{

class CTextureManager;

// Texture format codes. Device textures exist only for 1, 3, 5, 6, 11, 13 and 15.
enum TextureFormat : uint8_t
{
    FormatUnknown = 0,
    FormatArgb8888 = 1,
    FormatRgba8888 = 2,
    FormatArgb4444 = 3,
    FormatRgba4444 = 4,
    FormatRgb565 = 5,
    FormatArgb1555 = 6,
    FormatRgba5551 = 7,
    FormatPvrtc4 = 8,
    FormatPvrtc2 = 9,
    FormatEtc4 = 10,
    FormatDxt1 = 11,
    FormatNoSource12 = 12,
    FormatDxt3 = 13,
    FormatNoSource14 = 14,
    FormatDxt5 = 15,
};

// Bits per pixel of a format code (0 for codes above 15).
unsigned TextureFormatBits(unsigned format);
// The device format of a code, D3DFMT_UNKNOWN when none exists.
D3DFORMAT TextureFormatToD3D(unsigned format);
// Codes 11, 13 and 15: stored as 4x4 blocks.
bool IsBlockFormat(unsigned format);
// Bytes of one row of the texture's level 0 (one row of 4x4 blocks for the
// block formats) and the number of such rows.
size_t TextureRowBytes(unsigned format, unsigned width);
unsigned TextureRowCount(unsigned format, unsigned height);

// One device texture of the framework with everything needed to (re)create
// it. Created unloaded by the texture manager's list; its device texture is
// made and filled the first time something asks for it, and the manager may
// unload it again to keep video memory within its budget. Main thread only.
class CTexture
{
public:
    // Flag bits.
    static constexpr uint8_t kUnloadable = 0x02;
    static constexpr uint8_t kUnloaded = 0x04;
    static constexpr uint8_t kRenderTarget = 0x08;
    static constexpr uint8_t kNearest = 0x10;
    static constexpr uint8_t kSizeFromFile = 0x20;

    // Format 1, no device texture, no pixel copy, the shared empty path.
    CTexture(CTextureManager& manager, uint16_t width, uint16_t height, uint8_t flags);
    ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // Loads the texture when needed, touches it, returns the device texture
    // (null when it cannot be made). Every draw goes through here.
    IDirect3DTexture9* GetD3DTexture();
    // Uploads width x height 32-bit pixels (the texture's own size).
    bool UploadPixels(const uint32_t* pixels);
    // Copies byteCount bytes of level-0 data into the device texture. The
    // size must be the texture's and byteCount must cover the whole level in
    // the texture's own format; format is informational.
    bool Upload(const void* data, size_t byteCount, unsigned width, unsigned height, unsigned format);
    // Uploads the pixel copy; false without one or without a device texture.
    bool UploadPixelCopy();
    // A zeroed pixel copy of width x height x 4 bytes, after loading.
    void CreatePixelBuffer();
    // Copies level 0 into the pixel copy as 32-bit B, G, R, A pixels
    // (16-bit formats converted; block formats leave it zeroed).
    void ReadPixels();
    // Releases the device texture, its memory count, its place in the chain
    // and the pixel copy.
    void ReleaseDeviceTexture();
    // ReleaseDeviceTexture and flag kUnloaded.
    void Unload();
    // Stores the stamp and moves the texture to the newest end of the chain.
    void Touch(uint32_t stamp);
    // Takes the texture out of the chain.
    void Unlink();

    uint16_t GetWidth() const { return m_Width; }
    uint16_t GetHeight() const { return m_Height; }
    uint8_t GetFlags() const { return m_Flags; }
    void SetFlags(uint8_t flags) { m_Flags = flags; }
    uint8_t GetFormat() const { return m_Format; }
    void SetFormat(uint8_t format) { m_Format = format; }
    int16_t GetRefCount() const { return m_RefCount; }
    void AddRef() { ++m_RefCount; }
    void ReleaseRef() { --m_RefCount; }
    int32_t GetMemorySize() const { return m_MemorySize; }
    uint32_t GetLastUse() const { return m_LastUse; }
    bool IsLoaded() const { return m_DeviceTexture != nullptr; }
    IDirect3DTexture9* PeekD3DTexture() const { return m_DeviceTexture; }
    uint8_t* GetPixelCopy() { return m_PixelCopy.get(); }
    const uint8_t* GetPixelCopy() const { return m_PixelCopy.get(); }
    const core::ResourceImageRecord* GetImageRecord() const { return m_Image; }
    void SetImageRecord(const core::ResourceImageRecord* record);
    // The path of the image file (empty for textures made on request).
    const char* GetPath() const;
    CTexture* GetNewer() const { return m_Newer; }
    CTexture* GetOlder() const { return m_Older; }
    bool IsInChain() const;
    CTextureManager& GetManager() const { return m_Manager; }

    // Creates the device texture for the size and format (releasing any old
    // one first) and counts its memory; true when one exists afterwards.
    bool CreateD3DTexture();

private:
    // Loads through the manager when there is no device texture; true when
    // one exists afterwards.
    bool EnsureLoaded();
    void TouchIfStale();

    CTextureManager& m_Manager;
    IDirect3DTexture9* m_DeviceTexture = nullptr;
    // Width x height x 4 bytes, or null.
    std::unique_ptr<uint8_t[]> m_PixelCopy;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    // Surfaces that point at the texture.
    int16_t m_RefCount = 0;
    uint8_t m_Flags = 0;
    uint8_t m_Format = FormatArgb8888;
    // Bytes counted in the manager's video-memory total; 0 while none.
    int32_t m_MemorySize = 0;
    // Frame stamp (ms) of the last touch.
    uint32_t m_LastUse = 0;
    // The declared image the texture was made for; never null.
    const core::ResourceImageRecord* m_Image;
    // Links of the least-recently-used chain (null at the ends or outside it).
    CTexture* m_Newer = nullptr;
    CTexture* m_Older = nullptr;
};

} // namespace mw::graphics
