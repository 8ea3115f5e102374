/*
 * Turns FVF bits into byte offsets by walking the parts in the fixed order in which they lie in a
 * vertex: position, blend weights, normal, point size, colours, texture coordinates. A running
 * offset is recorded for the parts the layout names and merely advanced for the others.
 * Combinations that cannot be sized return a default layout, whose Valid is false.
 */
#include "platform/d3d9/VertexLayout.h"

namespace mw::platform::d3d9
{

VertexLayout ParseFvf(DWORD fvf)
{
    VertexLayout layout;
    UINT offset = 0;
    switch (fvf & D3DFVF_POSITION_MASK)
    {
    case 0:
        break;
    case D3DFVF_XYZ:
        offset = 12;
        break;
    case D3DFVF_XYZRHW:
    case D3DFVF_XYZW:
        offset = 16;
        layout.Pretransformed = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
        break;
    default:
        // XYZB1..XYZB5: the position followed by 1 to 5 blend weights.
        if ((fvf & D3DFVF_POSITION_MASK) > D3DFVF_XYZB1 + 8 || (fvf & 0x4000u))
            return {};
        // The codes go up in steps of two: XYZB3 lies 4 above XYZB1, so it gives 12 + 4 * 3 = 24
        // bytes.
        offset = 12 + 4 * (((fvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZB1) / 2 + 1);
        break;
    }
    if (fvf & D3DFVF_NORMAL)
        offset += 12;
    if (fvf & D3DFVF_PSIZE)
        offset += 4;
    if (fvf & D3DFVF_DIFFUSE)
    {
        layout.Diffuse = static_cast<int>(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR)
    {
        layout.Specular = static_cast<int>(offset);
        offset += 4;
    }
    const UINT texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (texCount > 8)
        return {};
    // XYZRHW with diffuse and one default set puts the colour at 16, the set at 20 and the size at
    // 28.
    for (UINT i = 0; i < texCount; ++i)
    {
        int floats = 2;
        switch ((fvf >> (16 + 2 * i)) & 3u)
        {
        case D3DFVF_TEXTUREFORMAT1:
            floats = 1;
            break;
        case D3DFVF_TEXTUREFORMAT3:
            floats = 3;
            break;
        case D3DFVF_TEXTUREFORMAT4:
            floats = 4;
            break;
        default:
            break;
        }
        if (i < kMaxShaderTexCoords)
        {
            layout.TexCoord[i] = static_cast<int>(offset);
            layout.TexCoordSize[i] = floats;
        }
        offset += 4 * static_cast<UINT>(floats);
    }
    layout.Size = offset;
    layout.Valid = offset > 0;
    return layout;
}

} // namespace mw::platform::d3d9
