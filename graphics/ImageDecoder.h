#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace mw::misc::imagelib
{

// A decoded image: width x height 32-bit words, rows from the top, each word
// 0xAARRGGBB (bytes B, G, R, A in memory: texture format 1). It owns its
// pixels and starts empty (0, 0, null).
class CImage
{
public:
    CImage() = default;
    CImage(CImage&&) = default;
    CImage& operator=(CImage&&) = default;

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    const uint32_t* GetPixels() const { return m_Pixels.get(); }
    uint32_t* GetPixels() { return m_Pixels.get(); }
    bool IsEmpty() const { return !m_Pixels; }

    // Takes the pixels (width x height words allocated with new[]).
    void Assign(uint32_t width, uint32_t height, std::unique_ptr<uint32_t[]> pixels);
    void Clear();

private:
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::unique_ptr<uint32_t[]> m_Pixels;
};

// Images wider or taller than this are refused before any pixel memory is
// taken (the device cannot hold them as one texture anyway).
constexpr uint32_t kMaxImageSide = 16384;

// One decode or size query of a whole file held in memory. Built on the stack
// for one call; the library state lives only inside that call. The decoders
// log nothing: their callers report failures.
class CImageDecoder
{
public:
    // True when the header was read; width and height come from it.
    virtual bool ReadSizeFromMemory(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height);
    // Loads the file through the resource file system, reads its size, frees
    // it; false when the file is missing or its header cannot be read.
    virtual bool ReadSize(std::string_view path, uint32_t& width, uint32_t& height);
    // True when the whole image was decoded into `image` (left untouched otherwise).
    virtual bool DecodeFromMemory(const uint8_t* data, size_t size, CImage& image);
    // Loads, decodes and frees; false when the file is missing or does not decode.
    virtual bool Decode(std::string_view path, CImage& image);

protected:
    CImageDecoder() = default;
    ~CImageDecoder() = default;
    void SetSource(const uint8_t* data, size_t size);
    // One pass of the kind's library over the source: the size only (image
    // null) or the whole image.
    virtual bool Run(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height, CImage* image) = 0;

    // The in-memory source being read.
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    // Bytes of the source consumed so far.
    size_t m_Position = 0;
};

// JPEG files through libjpeg. Colour and greyscale files decode to opaque
// RGB; CMYK files are refused. A file cut off after its header decodes with
// the rest of the image filled in by the library.
class CJPEGDecoder : public CImageDecoder
{
public:
    // Source manager callbacks (they reach the decoder through the source).
    struct Source;

private:
    bool Run(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height, CImage* image) override;

    // The pixels being decoded; freed when the decode fails.
    std::unique_ptr<uint32_t[]> m_Pixels;
};

// PNG files through libpng: palettes, low bit depths, transparency chunks
// and grey are expanded to 8-bit B, G, R, A; interlaced files are put
// together from their passes; 16-bit colour (48 or 64 bits per pixel) is
// refused, 16-bit grey reduced to 8 bits.
class CPNGDecoder : public CImageDecoder
{
public:
    // The library's last error message (empty when none).
    const char* GetError() const { return m_Error; }

    struct Callbacks;

private:
    bool Run(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height, CImage* image) override;

    // The pixels being decoded; freed when the decode fails.
    std::unique_ptr<uint32_t[]> m_Pixels;
    char m_Error[256] = {};
};

// Decodes a ".png" or ".jpg" file (by its last extension, letter case
// ignored); any other extension, or none, gives false.
bool LoadImage(std::string_view path, CImage& image);
// Reads only the width and height of a ".png" or ".jpg" file.
bool GetImageSize(std::string_view path, uint32_t& width, uint32_t& height);

} // namespace mw::misc::imagelib
