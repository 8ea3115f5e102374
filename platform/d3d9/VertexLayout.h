#pragma once

// Where the parts of a vertex lie for a flexible vertex format (FVF).

#include "platform/d3d9/D3D9Types.h"

namespace mw::platform::d3d9
{

// Texture coordinate sets the shaders receive; further sets only take space.
constexpr UINT kMaxShaderTexCoords = 4;

struct VertexLayout
{
    // The bits describe a vertex this layer can compute the size of.
    bool Valid = false;
    // The position is XYZRHW, the only kind that can be drawn.
    bool Pretransformed = false;
    // Bytes of one vertex (the smallest stride).
    UINT Size = 0;
    // Byte offsets, -1 when absent.
    int Diffuse = -1;
    int Specular = -1;
    int TexCoord[kMaxShaderTexCoords] = {-1, -1, -1, -1};
    // Floats per texture coordinate set (1 to 4).
    int TexCoordSize[kMaxShaderTexCoords] = {};
};

VertexLayout ParseFvf(DWORD fvf);

} // namespace mw::platform::d3d9
