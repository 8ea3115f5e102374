#pragma once

#include <cstdint>

namespace mw::graphics
{

// The one vertex of every draw call: pre-transformed (window pixels), with
// the layout of the device format 0x1C4 = XYZRHW | DIFFUSE | SPECULAR | TEX1.
// The specular colour only fills the slot the format reserves before u, v;
// it is never switched on.
struct RenderVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    // 0xAARRGGBB.
    uint32_t diffuse = 0;
    uint32_t specular = 0;
    float u = 0.0f;
    float v = 0.0f;
};

static_assert(sizeof(RenderVertex) == 32);

// The device vertex format of RenderVertex and its stride.
constexpr uint32_t kRenderVertexFvf = 0x1C4;
constexpr uint32_t kRenderVertexStride = sizeof(RenderVertex);

} // namespace mw::graphics
