// Pixel shaders: the packed GLSL contract, samplers, constants and the return
// to the fixed-function stages.

#include <string>

#include "platform/d3d9/PixelShaderCode.h"
#include "tests/platform/D3D9Fixture.h"

namespace mw::test
{
namespace
{

using mw::platform::d3d9::kMaxPixelShaderText;
using mw::platform::d3d9::PackPixelShaderCode;
using mw::platform::d3d9::UnpackPixelShaderCode;

// Judges a shader by one pixel of a small quad on the back buffer.
class D3D9Shader : public D3D9Fixture
{
protected:
    // Records a failure and returns what the device gave, so callers check for null. The caller
    // owns the reference.
    IDirect3DPixelShader9* MakeShader(const std::string& body)
    {
        const std::vector<DWORD> code = PackPixelShaderCode(body);
        IDirect3DPixelShader9* shader = nullptr;
        EXPECT_EQ(m_Device->CreatePixelShader(code.data(), &shader), D3D_OK);
        return shader;
    }

    // Pixel (1, 1) lies well inside the 4 x 4 quad. Nothing is cleared between calls, so the blend
    // states must let the new colour replace the old one.
    uint32_t DrawAndRead(D3DCOLOR diffuse)
    {
        m_Device->BeginScene();
        DrawQuad(0, 0, 4, 4, diffuse);
        m_Device->EndScene();
        return At(ReadBackBuffer(), 1, 1);
    }
};

TEST_F(D3D9Shader, PixelShaderComputesFromItsSamplerConstantsAndColour)
{
    IDirect3DPixelShader9* shader = MakeShader(
        "void main()\n"
        "{\n"
        "    mw_FragColor = texture(mw_Sampler[0], mw_TexCoord[0]) * mw_Const[0] + mw_Const[1] * mw_Color0;\n"
        "}\n");
    ASSERT_NE(shader, nullptr);
    IDirect3DTexture9* white = MakeArgbTexture(1, 1, {0xFFFFFFFF});
    SetFrameworkStates(D3DBLEND_ONE, D3DBLEND_ZERO);
    m_Device->SetTexture(0, white);
    // Two registers: c0 = (0.2, 1, 0, 1) and c1 = (0, 0, 0.4, 0). With a white texel and white
    // diffuse the sum is (0.2, 1, 0.4, 1); 0.2 x 255 = 51 = 0x33 and 0.4 x 255 = 102 = 0x66.
    const float constants[8] = {0.2f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.4f, 0.0f};
    // The count is in registers of four floats, not in floats.
    ASSERT_EQ(m_Device->SetPixelShaderConstantF(0, constants, 2), D3D_OK);
    ASSERT_EQ(m_Device->SetPixelShader(shader), D3D_OK);
    EXPECT_EQ(Hex(DrawAndRead(0xFFFFFFFF)), Hex(0xFF33FF66));

    // A constant changed between draws reaches the next one.
    const float blue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Only c1 is cleared, so blue drops from 0x66 to 0 while red and green from c0 stay. The
    // shader is not set again.
    m_Device->SetPixelShaderConstantF(1, blue, 1);
    EXPECT_EQ(Hex(DrawAndRead(0xFFFFFFFF)), Hex(0xFF33FF00));
    float read[4] = {};
    m_Device->GetPixelShaderConstantF(0, read, 1);
    EXPECT_EQ(read[0], 0.2f);
    // Two registers from 31 would need c32 as well, so the call is refused.
    EXPECT_EQ(m_Device->SetPixelShaderConstantF(31, constants, 2), D3DERR_INVALIDCALL) << "past c31";

    // The stage holds a reference; null returns to texture x diffuse.
    EXPECT_EQ(shader->Release(), 1u);
    // Drops the last reference, so the shader pointer must not be used from here on.
    ASSERT_EQ(m_Device->SetPixelShader(nullptr), D3D_OK);
    EXPECT_EQ(Hex(DrawAndRead(0xFF804020)), Hex(0xFF804020));
    white->Release();
}

TEST_F(D3D9Shader, EachSamplerReadsItsOwnStageAndCoordinateSet)
{
    // Two texture coordinate sets: u0, v0 cover the quad, u1, v1 stay at (0, 0).
    struct Vertex
    {
        // The field order must follow the FVF set below: position, diffuse, then two coordinate
        // pairs, with no specular colour.
        float x, y, z, rhw;
        D3DCOLOR diffuse;
        float u0, v0, u1, v1;
    };
    IDirect3DPixelShader9* shader = MakeShader(
        "void main()\n"
        "{\n"
        "    vec4 first = texture(mw_Sampler[0], mw_TexCoord[0]);\n"
        "    vec4 second = texture(mw_Sampler[1], mw_TexCoord[1]);\n"
        "    mw_FragColor = vec4(first.r, second.g, 0.0, 1.0);\n"
        "}\n");
    ASSERT_NE(shader, nullptr);
    // The lit texel is the second in one texture and the first in the other. If sampler 1 followed
    // set 0, pixel 1 would lose its green.
    IDirect3DTexture9* red = MakeArgbTexture(2, 1, {0xFF000000, 0xFFFF0000});
    IDirect3DTexture9* green = MakeArgbTexture(2, 1, {0xFF00FF00, 0xFF000000});
    SetFrameworkStates(D3DBLEND_ONE, D3DBLEND_ZERO);
    // SetFrameworkStates sets up sampler 0 only. The second set stays on the texture's corner, and
    // clamping keeps it on texel 0.
    m_Device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    m_Device->SetTexture(0, red);
    m_Device->SetTexture(1, green);
    m_Device->SetPixelShader(shader);
    m_Device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2);
    // Covers pixels (0, 0) and (1, 0). Their centres have u0 = 0.25 and 0.75, so they read texels
    // 0 and 1.
    const Vertex quad[6] = {
        {-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0, 0}, {1.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0, 0, 0},
        {-0.5f, 0.5f, 0, 1, 0xFFFFFFFF, 0, 1, 0, 0},  {-0.5f, 0.5f, 0, 1, 0xFFFFFFFF, 0, 1, 0, 0},
        {1.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0, 0, 0},  {1.5f, 0.5f, 0, 1, 0xFFFFFFFF, 1, 1, 0, 0},
    };
    m_Device->BeginScene();
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex)), D3D_OK);
    m_Device->EndScene();
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(Hex(At(pixels, 0, 0)), Hex(0xFF00FF00)) << "red texel 0, green texel 0";
    EXPECT_EQ(Hex(At(pixels, 1, 0)), Hex(0xFFFFFF00)) << "red texel 1, still green texel 0";
    shader->Release();
    red->Release();
    green->Release();
}

TEST_F(D3D9Shader, CreatePixelShaderRefusesCodeItCannotBuild)
{
    std::vector<DWORD> wrongMagic = PackPixelShaderCode("void main() { mw_FragColor = vec4(1.0); }");
    // Each array starts out valid and has one header word spoiled, so a refusal can only come from
    // that word.
    wrongMagic[0] ^= 1;
    std::vector<DWORD> wrongVersion = PackPixelShaderCode("void main() { mw_FragColor = vec4(1.0); }");
    wrongVersion[1] = 99;
    std::vector<DWORD> tooLong = PackPixelShaderCode("void main() { mw_FragColor = vec4(1.0); }");
    // The array is far shorter than this length claims, so the refusal has to come from the header
    // and not from reading the text.
    tooLong[2] = kMaxPixelShaderText + 1;
    const std::vector<DWORD> broken = PackPixelShaderCode("void main() { mw_FragColor = undefined_name; }");
    struct Case
    {
        const char* Name;
        const DWORD* Code;
    };
    const Case cases[] = {
        {"no code", nullptr},
        {"another magic", wrongMagic.data()},
        {"another version", wrongVersion.data()},
        {"a length past the limit", tooLong.data()},
        {"GLSL that does not compile", broken.data()},
    };
    for (const Case& c : cases)
    {
        // Starts as a non-null pointer that is never followed, so finding null afterwards proves
        // that the call cleared it.
        IDirect3DPixelShader9* shader = reinterpret_cast<IDirect3DPixelShader9*>(this);
        EXPECT_EQ(m_Device->CreatePixelShader(c.Code, &shader), D3DERR_INVALIDCALL) << c.Name;
        EXPECT_EQ(shader, nullptr) << c.Name;
    }
    // Packing has the same limit and reports it with an empty vector.
    EXPECT_TRUE(PackPixelShaderCode(std::string(kMaxPixelShaderText + 1, ' ')).empty());

    // The text comes back as packed, whatever its length modulo 4.
    for (const std::string body : {"", "a", "abcd", "abcde"})
    {
        const std::vector<DWORD> code = PackPixelShaderCode(body);
        // A view holds no text of its own, so the packed code stays alive until the comparison.
        std::string_view unpacked;
        ASSERT_TRUE(UnpackPixelShaderCode(code.data(), &unpacked));
        EXPECT_EQ(unpacked, body);
    }

    // A shader that failed leaves drawing as it was.
    SetFrameworkStates();
    // No shader or texture is set, and alpha 0xFF makes the default blend replace the destination,
    // so the diffuse colour arrives unchanged.
    EXPECT_EQ(Hex(DrawAndRead(0xFF123456)), Hex(0xFF123456));
}

} // namespace
} // namespace mw::test
