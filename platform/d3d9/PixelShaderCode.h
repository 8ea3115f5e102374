#pragma once

// The "byte code" that IDirect3DDevice9::CreatePixelShader takes here. It is
// GLSL text in a small header, produced by the shader compiler from the
// game's ps_2_0 HLSL (or by PackPixelShaderCode directly):
//
//     DWORD 0   kPixelShaderMagic ("MWPS" in memory order)
//     DWORD 1   kPixelShaderCodeVersion
//     DWORD 2   n, the length of the text in bytes (at most kMaxPixelShaderText)
//     then      n bytes of UTF-8 GLSL, zero-padded to a whole DWORD
//
// The text is the body of a GLSL 3.30 core fragment shader, everything but
// the #version line. The device puts this prelude before it:
//
//     #version 330 core
//     in vec4 mw_Color0;                // v0: the interpolated diffuse colour
//     in vec4 mw_Color1;                // v1: the interpolated specular colour
//     in vec2 mw_TexCoord[4];           // t0..t3: the vertex's texture coordinate sets
//     uniform vec4 mw_Const[32];        // c0..c31 from SetPixelShaderConstantF
//     uniform sampler2D mw_Sampler[16]; // s0..s15: SetTexture(n) with SetSamplerState(n, ...)
//     out vec4 mw_FragColor;            // oC0
//
// and the body defines main(). Sampling follows the Direct3D conventions of
// the layer: v = 0 is the top row of every texture; a stage without a texture
// samples (0, 0, 0, 1). A coordinate set the vertex format lacks reads (0, 0).

#include <string_view>
#include <vector>

#include "platform/d3d9/D3D9Types.h"

namespace mw::platform::d3d9
{

constexpr DWORD kPixelShaderMagic = MAKEFOURCC('M', 'W', 'P', 'S');
constexpr DWORD kPixelShaderCodeVersion = 1;
constexpr DWORD kMaxPixelShaderText = 1u << 20;

// The packed code for a shader body; empty when the text is longer than
// kMaxPixelShaderText.
std::vector<DWORD> PackPixelShaderCode(std::string_view glslBody);

// The body held by packed code; false (and *glslBody untouched) when the
// header is not one this layer wrote. The text must lie in the caller's
// buffer: its length is taken from the header.
bool UnpackPixelShaderCode(const DWORD* code, std::string_view* glslBody);

} // namespace mw::platform::d3d9
