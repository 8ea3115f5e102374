#include "platform/d3d9/Formats.h"

namespace mw::platform::d3d9
{

namespace
{

// The 32-bit layouts are a 32-bit word with alpha (or X) in the high byte:
// OpenGL's BGRA with the reversed 8_8_8_8 packing, the same bytes as B, G, R,
// A on a little-endian machine. Their internal format is the unsized RGBA, so
// the driver may store them in that very order: with the sized RGBA8 a driver
// such as Mesa's stores R, G, B, A and swizzles every uploaded pixel, about
// ten times the cost of a plain copy for a full-screen video frame.
// The packed 16-bit layouts match OpenGL's reversed packings read as BGRA
// (A1R5G5B5: blue in the low bits), and R5G6B5 matches 5_6_5 read as RGB; they
// are widened to 8 bits per channel on upload, the conversion OpenGL defines.
constexpr FormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, 4, 0, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false, true},
    {D3DFMT_X8R8G8B8, 4, 0, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true, true},
    {D3DFMT_R5G6B5, 2, 0, GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false, false},
    {D3DFMT_A1R5G5B5, 2, 0, GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false, false},
    {D3DFMT_A4R4G4B4, 2, 0, GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false, false},
    {D3DFMT_DXT1, 0, 8, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, false, false},
    {D3DFMT_DXT3, 0, 16, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, false, false},
    {D3DFMT_DXT5, 0, 16, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, false, false},
};

} // namespace

const FormatInfo* FindFormat(D3DFORMAT format)
{
    for (const FormatInfo& info : kFormats)
        if (info.Format == format)
            return &info;
    return nullptr;
}

UINT RowPitch(const FormatInfo& info, UINT width)
{
    if (info.BytesPerBlock)
        return ((width + 3) / 4) * info.BytesPerBlock;
    return width * info.BytesPerPixel;
}

UINT RowCount(const FormatInfo& info, UINT height)
{
    return info.BytesPerBlock ? (height + 3) / 4 : height;
}

} // namespace mw::platform::d3d9
