#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mw::graphics
{

class CTexture;

// The legacy 52-byte PVR texture header (little-endian): height at 4, width
// at 8, pixel type at 16 (low byte of the pixel-format word), data size at
// 20, the tag "PVR!" at 44; the top mip level's pixel data follows at 52.
constexpr size_t kPvrHeaderBytes = 52;
// Packed files (".pvrlzo") end in an 8-byte trailer whose last four bytes are
// the unpacked size.
constexpr size_t kPvrLzoTrailerBytes = 8;
// Unpacked sizes up to this reuse one static buffer.
constexpr uint32_t kPvrLzoStaticBytes = 262144;
// Larger unpacked sizes are refused (no texture of the program is this big).
constexpr uint32_t kPvrLzoMaxBytes = 64u << 20;

struct PvrHeader
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint8_t PixelType = 0;
    // Texture format code of the pixel type (never 0 once parsed).
    uint8_t Format = 0;
    // The data-size field as written (informational).
    uint32_t DataSize = 0;
    // The pixel data and the bytes of the file after the header.
    const uint8_t* Pixels = nullptr;
    size_t PixelBytes = 0;
};

// The texture format code of a PVR pixel type, 0 for any other type.
uint8_t PvrPixelTypeToFormat(uint8_t pixelType);
// Parses a whole PVR file in memory: the tag, a mapped pixel type and a
// width and height that fit a texture (1 to 65535).
bool ParsePvrHeader(const uint8_t* data, size_t size, PvrHeader& header);
// Bytes of level 0 that an upload of the header's texture reads.
size_t PvrLevelBytes(const PvrHeader& header);

// Unpacks a ".pvrlzo" file: the LZO1X stream before the trailer must give
// exactly the trailer's size. Up to kPvrLzoStaticBytes the result lies in a
// process-wide buffer (owned false, overwritten by the next unpack); beyond,
// in a new[] buffer the caller deletes (owned true). length: in, the file's
// bytes; out, the bytes produced. False for a file shorter than its trailer,
// a size of 0 or above kPvrLzoMaxBytes, or a stream that does not unpack.
bool UnpackPvrLzo(const uint8_t* packed, uint32_t& length, uint8_t*& out, bool& owned);

// Width, height and format of a ".pvr" or ".pvrlzo" file (each out may be null).
bool ReadPvrInfo(std::string_view path, uint32_t* width, uint32_t* height, uint8_t* format);
// Uploads the file's pixel data into the texture; false when the file cannot
// be read, its header or data do not fit the texture, or the upload fails.
bool LoadPvrData(std::string_view path, CTexture* texture);

// In-memory forms of the two above for a file's bytes (packed when the path
// contains ".pvrlzo").
bool ReadPvrInfoFromMemory(const uint8_t* data, uint32_t size, bool packed, PvrHeader& header);
bool LoadPvrDataFromMemory(const uint8_t* data, uint32_t size, bool packed, CTexture& texture);

} // namespace mw::graphics
