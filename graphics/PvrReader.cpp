/*
 * Reads PVR texture files, plain or LZO-packed, and uploads their top level into a texture. The
 * path functions load a file and pass its bytes to the in-memory forms, which unpack them when
 * needed, parse the header and then report it or upload the pixels. Scope objects hold the loaded
 * and unpacked bytes, so a header's pixel pointer is good only while they live. Small unpacked
 * files share one static buffer, so a result must be used up before the next unpack.
 */
#include "graphics/PvrReader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <lzo/lzo1x.h>

#include "core/ResourceFileSystem.h"
#include "graphics/Texture.h"

namespace mw::graphics
{

namespace
{

// Built byte by byte, so the pointer needs no alignment and the host's byte order does not matter:
// 00 02 00 00 gives 512.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool IsPackedPath(std::string_view path)
{
    return path.find(".pvrlzo") != std::string_view::npos;
}

// Holds a file's bytes, unpacked when needed, until the end of the scope.
class CPvrBytes
{
public:
    // Reports failure by leaving the data null and the size 0, which ParsePvrHeader refuses, so
    // users need no separate check.
    CPvrBytes(const uint8_t* data, uint32_t size, bool packed)
    {
        if (!data)
            return;
        if (!packed)
        {
            m_Data = data;
            m_Size = size;
            return;
        }
        uint32_t length = size;
        uint8_t* out = nullptr;
        bool owned = false;
        if (!UnpackPvrLzo(data, length, out, owned))
            return;
        // Only a heap buffer may be deleted; the static one is just pointed to.
        if (owned)
            m_Owned.reset(out);
        m_Data = out;
        m_Size = length;
    }

    const uint8_t* Data() const { return m_Data; }
    uint32_t Size() const { return m_Size; }

private:
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    std::unique_ptr<uint8_t[]> m_Owned;
};

// A file loaded through the resource file system, handed back at the end of the scope.
class CLoadedFile
{
public:
    explicit CLoadedFile(std::string_view path)
        : m_Files(core::CResourceFileSystem::GetInstance()), m_Data(m_Files.LoadFile(path, m_Size))
    {
    }
    ~CLoadedFile() { m_Files.FreeFile(m_Data); }
    CLoadedFile(const CLoadedFile&) = delete;
    CLoadedFile& operator=(const CLoadedFile&) = delete;

    const uint8_t* Data() const { return m_Data; }
    uint32_t Size() const { return m_Size; }

private:
    core::CResourceFileSystem& m_Files;
    // Must stay declared before m_Data: members are initialised in this order, and LoadFile fills
    // the size while m_Data is initialised. Declared later, the size would be reset to 0.
    uint32_t m_Size = 0;
    const uint8_t* m_Data;
};

} // namespace

uint8_t PvrPixelTypeToFormat(uint8_t pixelType)
{
    switch (pixelType)
    {
    case 0:
        return FormatArgb4444;
    case 1:
        return FormatArgb1555;
    case 2:
    case 19:
        return FormatRgb565;
    case 5:
        return FormatArgb8888;
    case 16:
        return FormatRgba4444;
    case 17:
        return FormatRgba5551;
    case 18:
        return FormatRgba8888;
    case 24:
        return FormatPvrtc2;
    case 25:
        return FormatPvrtc4;
    case 32:
        return FormatDxt1;
    case 34:
        return FormatDxt3;
    case 36:
        return FormatDxt5;
    case 54:
        return FormatEtc4;
    default:
        return FormatUnknown;
    }
}

bool ParsePvrHeader(const uint8_t* data, size_t size, PvrHeader& header)
{
    // The size is tested before the tag, so the fixed offsets read here and below lie inside the
    // data.
    if (!data || size < kPvrHeaderBytes || std::memcmp(data + 44, "PVR!", 4) != 0)
        return false;
    // Parsed into a local, so the caller's header stays unchanged on failure.
    PvrHeader parsed;
    parsed.Height = ReadU32(data + 4);
    parsed.Width = ReadU32(data + 8);
    parsed.PixelType = data[16];
    parsed.Format = PvrPixelTypeToFormat(parsed.PixelType);
    parsed.DataSize = ReadU32(data + 20);
    parsed.Pixels = data + kPvrHeaderBytes;
    // Counted from the real size of the data, not from the header's data-size field, so later
    // bounds checks do not depend on what the file claims.
    parsed.PixelBytes = size - kPvrHeaderBytes;
    // Textures hold 16-bit sizes.
    if (parsed.Format == FormatUnknown || parsed.Width == 0 || parsed.Height == 0 || parsed.Width > 0xFFFF ||
        parsed.Height > 0xFFFF)
        return false;
    header = parsed;
    return true;
}

size_t PvrLevelBytes(const PvrHeader& header)
{
    // Block formats are counted in rows of blocks, the others in bits rounded up to whole bytes: 5
    // x 5 pixels at 4 bits are 100 bits, so 13 bytes. The 64-bit product keeps 65535 x 65535 x 32
    // from overflowing.
    if (IsBlockFormat(header.Format))
        return TextureRowBytes(header.Format, header.Width) * TextureRowCount(header.Format, header.Height);
    // PVRTC and ETC are stored in blocks too; they never reach a device
    // texture, but their size is still bounded by the file.
    return (uint64_t(header.Width) * header.Height * TextureFormatBits(header.Format) + 7) / 8;
}

bool UnpackPvrLzo(const uint8_t* packed, uint32_t& length, uint8_t*& out, bool& owned)
{
    static const bool initialised = lzo_init() == LZO_E_OK;
    static uint8_t staticBuffer[kPvrLzoStaticBytes];
    out = nullptr;
    owned = false;
    if (!initialised || !packed || length < kPvrLzoTrailerBytes)
        return false;
    const uint32_t unpacked = ReadU32(packed + length - 4);
    if (unpacked == 0 || unpacked > kPvrLzoMaxBytes)
        return false;
    std::unique_ptr<uint8_t[]> heap;
    uint8_t* buffer = staticBuffer;
    if (unpacked > kPvrLzoStaticBytes)
    {
        heap.reset(new uint8_t[unpacked]);
        buffer = heap.get();
    }
    // In, the room in the buffer; out, the bytes written. The safe decompressor fails instead of
    // writing past that room.
    lzo_uint produced = unpacked;
    const int result = lzo1x_decompress_safe(packed, length - kPvrLzoTrailerBytes, buffer, &produced, nullptr);
    if (result != LZO_E_OK || produced != unpacked)
        return false;
    length = static_cast<uint32_t>(produced);
    // Must be set before the release below, which leaves heap null. On the failing paths above,
    // heap still owns its buffer and frees it.
    owned = heap != nullptr;
    out = heap ? heap.release() : buffer;
    return true;
}

bool ReadPvrInfoFromMemory(const uint8_t* data, uint32_t size, bool packed, PvrHeader& header)
{
    CPvrBytes bytes(data, size, packed);
    if (!ParsePvrHeader(bytes.Data(), bytes.Size(), header))
        return false;
    // The pixel pointer would not outlive the unpacked bytes.
    header.Pixels = nullptr;
    return true;
}

bool LoadPvrDataFromMemory(const uint8_t* data, uint32_t size, bool packed, CTexture& texture)
{
    CPvrBytes bytes(data, size, packed);
    PvrHeader header;
    if (!ParsePvrHeader(bytes.Data(), bytes.Size(), header))
        return false;
    if (header.Width != texture.GetWidth() || header.Height != texture.GetHeight())
        return false;
    // The copy reads the texture's own format, so the file must hold that much.
    size_t needed = PvrLevelBytes(header);
    if (TextureFormatToD3D(texture.GetFormat()) != D3DFMT_UNKNOWN)
        needed = std::max(needed, TextureRowBytes(texture.GetFormat(), texture.GetWidth()) *
                                      TextureRowCount(texture.GetFormat(), texture.GetHeight()));
    // Takes the larger need: if the file's format needs 2048 bytes and the texture's 16384, a file
    // with only 2048 pixel bytes is refused.
    if (header.PixelBytes < needed)
        return false;
    return texture.Upload(header.Pixels, header.PixelBytes, header.Width, header.Height, header.Format);
}

bool ReadPvrInfo(std::string_view path, uint32_t* width, uint32_t* height, uint8_t* format)
{
    CLoadedFile file(path);
    PvrHeader header;
    if (!ReadPvrInfoFromMemory(file.Data(), file.Size(), IsPackedPath(path), header))
        return false;
    if (width)
        *width = header.Width;
    if (height)
        *height = header.Height;
    if (format)
        *format = header.Format;
    return true;
}

bool LoadPvrData(std::string_view path, CTexture* texture)
{
    if (path.empty() || !texture)
        return false;
    // Stays in scope until the upload has returned, because an unpacked file is read in place
    // without a copy.
    CLoadedFile file(path);
    if (!file.Data())
        return false;
    return LoadPvrDataFromMemory(file.Data(), file.Size(), IsPackedPath(path), *texture);
}

} // namespace mw::graphics
