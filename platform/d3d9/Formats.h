#pragma once

// How each texture and surface format of the layer is laid out in memory
// (as Direct3D 9 defines it) and stored in OpenGL. Inside platform/d3d9 only.

#include <cstddef>

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3d9/GlApi.h"

namespace mw::platform::d3d9
{

struct FormatInfo
{
    D3DFORMAT Format;
    // Bytes of one pixel; 0 for block formats.
    UINT BytesPerPixel;
    // Bytes of one 4x4 block; 0 for pixel formats.
    UINT BytesPerBlock;
    GLenum InternalFormat;
    // Pixel transfer format and type of the Direct3D memory layout; 0 for
    // block formats, which upload as they are.
    GLenum TransferFormat;
    GLenum TransferType;
    // Alpha reads as 1 (the X8 formats): sampled through a swizzle, and kept
    // at 1 in render targets by masking alpha writes.
    bool AlphaIsOne;
    bool Renderable;
};

// Null for formats the layer does not support.
const FormatInfo* FindFormat(D3DFORMAT format);

// Bytes from one row to the next in a tight layout (one row of blocks for
// block formats), and the number of such rows.
UINT RowPitch(const FormatInfo& info, UINT width);
UINT RowCount(const FormatInfo& info, UINT height);
inline size_t LevelBytes(const FormatInfo& info, UINT width, UINT height)
{
    return static_cast<size_t>(RowPitch(info, width)) * RowCount(info, height);
}

} // namespace mw::platform::d3d9
