// The HLSL compiler: which sources it takes and refuses (with the message a
// compiler gives), what the programs it makes draw on the device, and its
// constant table.

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/D3DX9Shader.h"
#include "tests/platform/D3D9Fixture.h"

namespace mw::test
{
namespace
{

// Feeds HLSL source to D3DXCompileShader and checks the outcome at three depths: the error text,
// the pixels the program draws, and the registers its constant table reports and sets. Compile
// fills a Compiled, which owns the code buffer and the table and releases them at the end of its
// scope. The fixture's Build goes on to create the device shader and can pass the table to the
// caller, and Draw runs that shader over one quad and returns a pixel. Tests declared with plain
// TEST need no device; the others go through the fixture.
struct Compiled
{
    // Starts as a failure, so a result that was not filled in cannot pass for a success.
    HRESULT Result = E_FAIL;
    ID3DXBuffer* Code = nullptr;
    ID3DXConstantTable* Constants = nullptr;
    std::string Errors;

    Compiled() = default;
    // The destructor releases raw pointers, so a copy would release the same objects twice.
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;
    ~Compiled()
    {
        if (Code)
            Code->Release();
        if (Constants)
            Constants->Release();
    }
};

// Expects a fresh Compiled: the out pointers are overwritten without releasing what they held.
// Errors stays empty when the compiler returns no error buffer, and the HRESULT is left for the
// caller to judge.
void Compile(Compiled& out, const std::string& source, const char* entry = "main", const char* profile = "ps_2_0")
{
    ID3DXBuffer* errors = nullptr;
    // The length is passed separately, so the compiler must stop there and not depend on a
    // terminating zero.
    out.Result = D3DXCompileShader(source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, entry, profile,
                                   0, &out.Code, &errors, &out.Constants);
    if (errors)
    {
        const char* text = static_cast<const char*>(errors->GetBufferPointer());
        // The text is zero-terminated and the size counts the zero.
        EXPECT_EQ(errors->GetBufferSize(), std::strlen(text) + 1);
        // The text is copied out before the buffer that holds it is released.
        out.Errors = text;
        errors->Release();
    }
}

class D3DX9Shader : public D3D9Fixture
{
protected:
    // Compiles and creates the device shader; null (with a test failure) when either step fails.
    IDirect3DPixelShader9* Build(const std::string& source, ID3DXConstantTable** table = nullptr)
    {
        Compiled compiled;
        Compile(compiled, source);
        EXPECT_EQ(compiled.Result, D3D_OK) << compiled.Errors;
        // Without code there is nothing to create. This path leaves the caller's table pointer as
        // it was, so callers set it to null beforehand.
        if (!compiled.Code)
            return nullptr;
        IDirect3DPixelShader9* shader = nullptr;
        // The code buffer goes away with compiled when this method returns, so the shader has to
        // be created from it within this scope.
        EXPECT_EQ(m_Device->CreatePixelShader(static_cast<const DWORD*>(compiled.Code->GetBufferPointer()), &shader),
                  D3D_OK)
            << source;
        // Ownership of the table moves to the caller, who must release it. Clearing the member
        // keeps the destructor from releasing it as well; without a table argument the destructor
        // does so.
        if (table)
        {
            *table = compiled.Constants;
            compiled.Constants = nullptr;
        }
        return shader;
    }

    // Draws a 4x4 quad with the shader over a cleared back buffer and reads
    // pixel (1, 1); the back buffer has no alpha, so alpha reads 255.
    uint32_t Draw(IDirect3DPixelShader9* shader, IDirect3DTexture9* texture, D3DCOLOR diffuse)
    {
        // Source times one plus target times zero writes the shader's output unchanged, whatever
        // alpha it returns.
        SetFrameworkStates(D3DBLEND_ONE, D3DBLEND_ZERO);
        m_Device->SetTexture(0, texture);
        m_Device->SetPixelShader(shader);
        m_Device->BeginScene();
        // The clear colour is unlike the results the tests expect from a drawn pixel, so reading
        // 0xFF102030 means that the pixel was discarded.
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 0, 0);
        DrawQuad(0, 0, 4, 4, diffuse);
        m_Device->EndScene();
        // Shader and texture are unbound before the read-back, so neither stays on the device when
        // the caller releases them.
        m_Device->SetPixelShader(nullptr);
        m_Device->SetTexture(0, nullptr);
        return At(ReadBackBuffer(), 1, 1);
    }
};

// Messages are matched as fragments. Where the place matters the fragment begins with
// memory(line,column), counted from 1; elsewhere the reason alone is compared. These cases run
// without a device.
TEST(D3DX9ShaderCompile, RefusesUnsupportedSourceWithThePlaceAndTheReason)
{
    struct Case
    {
        const char* Source;
        const char* Message;
    };
    const Case cases[] = {
        {"float4 main() : COLOR\n{\n    return float4(1, 0, 0, 1)\n}\n", "memory(4,1): error: syntax error: unexpected '}', expected ';'"},
        {"float4 main() : COLOR { return x; }", "memory(1,32): error: undeclared identifier 'x'"},
        {"float4 main() : COLOR { float2 a = 1; float4 b = a; return b; }",
         "memory(1,50): error: cannot implicitly convert from 'float2' to 'float4'"},
        {"#define ONE 1\nfloat4 main() : COLOR { return ONE; }", "memory(1,1): error: preprocessor directives are not supported"},
        {"/* open\nfloat4 main() : COLOR { return 1; }", "memory(1,1): error: unterminated comment"},
        {"float4 main() : COLOR { return \"red\"; }", "error: string literals are not supported"},
        {"float4 main() : COLOR { float4 c = 0; while (c.x < 1) c.x += 0.1; return c; }",
         "error: 'while' loops are not supported"},
        {"float n;\nfloat4 main() : COLOR { float4 c = 0; for (int i = 0; i < n; i++) c += 0.1; return c; }",
         "memory(2,57): error: the loop condition must compare the loop variable with a constant"},
        {"float4 main() : COLOR { float4 c = 0; for (int i = 0; i < 10; i--) c += 0.1; return c; }",
         "error: the loop does not end within 1024 passes"},
        {"float4 main() : COLOR { float4 c = 0; for (int i = 0; i < 4; i++) { i += 1; } return c; }",
         "error: the loop variable 'i' cannot be changed in the loop body"},
        {"float4 Tint;\nfloat4 main() : COLOR { Tint = 1; return Tint; }",
         "memory(2,30): error: 'Tint' is a uniform constant and cannot be changed"},
        {"float4 main(float2 t : TEXCOORD0) : COLOR { if (t.x > 0.5) return 1; }",
         "error: 'main': not all control paths return a value"},
        {"float f(float x) { return f(x - 1); }\nfloat4 main() : COLOR { return f(1); }",
         "memory(1,27): error: recursive calls are not allowed"},
        {"float4 PixelShader() : COLOR { return 1; }", "memory(1,1): error: entry point 'main' not found"},
        {"float4 main(float2 t) : COLOR { return t.x; }", "error: an input of the entry point has no semantic"},
        {"float4 main() { return 1; }", "error: 'main': the return value has no semantic (COLOR)"},
        {"float4 main() : COLOR1 { return 1; }", "error: output semantic 'COLOR1': multiple render targets are not supported"},
        {"float4 main(float2 p : VPOS) : COLOR { return 1; }", "error: input semantic 'VPOS' needs ps_3_0"},
        {"float4 main(float2 t : TEXCOORD0) : COLOR { return ddx(t.x); }", "error: intrinsic 'ddx' is not supported in ps_2_0"},
        {"sampler2D s;\nfloat4 main(float2 t : TEXCOORD0) : COLOR { return s.Sample(t); }", "error: methods are not supported"},
        {"float4 a : register(c3);\nfloat4 b[2] : register(c2);\nfloat4 main() : COLOR { return a + b[0]; }",
         "memory(2,8): error: 'b' and 'a' share a register"},
        {"float4 many[33];\nfloat4 main() : COLOR { return many[0]; }", "error: too many constants: 'many' does not fit"},
        {"float4 main() : COLOR { float4 a[2] = {1,2,3,4,5,6,7,8}; return a[2]; }", "error: index 2 is out of bounds (size 2)"},
        {"float4 main() : COLOR { float2 v = 1; return v.z; }", "error: swizzle 'z' reads past the end of 'float2'"},
        {"float4 main() : COLOR { float4 c = 0; c.xx = 1; return c; }",
         "error: a swizzle with repeated components cannot be assigned"},
        {"float4 main() : COLOR { float4 a[2] = {1, 2, 3}; return a[0]; }",
         "error: the initialiser has 3 values, 'float4[2]' needs 8"},
        {"float4 main() : COLOR { int a = 6; return a & 3; }", "error: bitwise operators are not supported"},
        {"double d;\nfloat4 main() : COLOR { return 1; }", "memory(1,1): error: type 'double' is not supported"},
        {"samplerCUBE s;\nfloat4 main() : COLOR { return 1; }", "error: type 'samplerCUBE' is not supported"},
        {"float4 main() : COLOR { return (float2)1; }", "error: cannot implicitly convert from 'float2' to 'float4'"},
        {"float4 main() : COLOR { return float3(1, 2); }", "error: 'float3' needs 3 values, not 2"},
        {"float4 main() : COLOR { return mul(float3(1, 2, 3), float4x4(1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1)); }",
         "error: mul: a float3 cannot multiply 'float4x4'"},
        {"float4 main() : COLOR { return lerp(1, 2); }", "error: 'lerp' takes 3 arguments, not 2"},
        {"float4 main(float4 c : COLOR2) : COLOR { return c; }", "error: invalid input semantic 'COLOR2'"},
        {"float4 main() : COLOR { return 4294967295; }", "error: integer literal out of range"},
        {"float4 main() : COLOR { return 1e39; }", "error: floating-point literal out of range"},
    };
    for (const Case& c : cases)
    {
        Compiled compiled;
        Compile(compiled, c.Source);
        EXPECT_EQ(compiled.Result, E_FAIL) << c.Source;
        // A failed compile must return no code at all, not a partly built program.
        EXPECT_EQ(compiled.Code, nullptr) << c.Source;
        EXPECT_NE(compiled.Errors.find(c.Message), std::string::npos) << c.Source << "\n  gave: " << compiled.Errors;
    }

    // Nesting deep enough to exhaust a recursive walk is refused, not followed.
    const std::string deep = "float4 main() : COLOR { return " + std::string(5000, '(') + "1" + std::string(5000, ')') + "; }";
    // Five thousand open brackets test the parser's own depth limit, which must answer with an
    // error message while the call stack still holds.
    Compiled nested;
    Compile(nested, deep);
    EXPECT_NE(nested.Errors.find("error: nesting too deep"), std::string::npos) << nested.Errors;
    // This sum has no brackets, but a left-to-right chain of 5000 additions makes a tree just as
    // deep. It is caught by a limit with a message of its own, since the bracket check does not
    // see it.
    std::string chain = "float4 main() : COLOR { return 1";
    for (int i = 0; i < 5000; ++i)
        chain += " + 1";
    Compiled longChain;
    Compile(longChain, chain + "; }");
    EXPECT_NE(longChain.Errors.find("error: expression too deeply nested"), std::string::npos) << longChain.Errors;
}

// The same trivial source is used throughout, so a refusal can come from nothing but the profile,
// the macros or the missing arguments.
TEST(D3DX9ShaderCompile, TakesOnlyPixelShaderProfilesOfTwoPointZeroAndNoMacros)
{
    const std::string source = "float4 main() : COLOR { return 1; }";
    for (const char* profile : {"ps_2_0", "ps_2_a", "ps_2_b"})
    {
        Compiled compiled;
        Compile(compiled, source, "main", profile);
        EXPECT_EQ(compiled.Result, D3D_OK) << profile;
    }
    for (const char* profile : {"ps_3_0", "ps_1_4", "vs_2_0", "fx_2_0", ""})
    {
        Compiled compiled;
        Compile(compiled, source, "main", profile);
        EXPECT_EQ(compiled.Result, E_FAIL) << profile;
        // The message has to quote the profile as it was given, and for the empty string that
        // means two quotes with nothing between them.
        EXPECT_NE(compiled.Errors.find(std::string("error: unsupported profile '") + profile + "'"), std::string::npos)
            << compiled.Errors;
    }

    // Both pointers start with non-null addresses that are no buffers. The checks below then prove
    // that the call wrote them: null for the code, and a real buffer for the errors.
    ID3DXBuffer* code = reinterpret_cast<ID3DXBuffer*>(&code);
    ID3DXBuffer* errors = reinterpret_cast<ID3DXBuffer*>(&errors);
    // D3DX macro lists end with a pair of null pointers.
    const D3DXMACRO macros[] = {{"ONE", "1"}, {nullptr, nullptr}};
    EXPECT_EQ(D3DXCompileShader(source.data(), static_cast<UINT>(source.size()), macros, nullptr, "main", "ps_2_0", 0,
                                &code, &errors, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(code, nullptr);
    ASSERT_NE(errors, nullptr);
    EXPECT_NE(std::string(static_cast<const char*>(errors->GetBufferPointer())).find("macros"), std::string::npos);
    errors->Release();
    // No error pointer is passed here or in the next call, so the refusal has to come through the
    // return code without writing any text. The second call has no place for the code either.
    EXPECT_EQ(D3DXCompileShader(nullptr, 0, nullptr, nullptr, "main", "ps_2_0", 0, &code, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCompileShader(source.data(), 0, nullptr, nullptr, "main", "ps_2_0", 0, nullptr, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    // A length that counts the terminating zero is fine.
    Compiled withZero;
    // Building the string with one character more than its size takes in the terminating zero of
    // c_str(), so the compiler receives a zero byte as the last character of the source.
    Compile(withZero, std::string(source.c_str(), source.size() + 1));
    EXPECT_EQ(withZero.Result, D3D_OK) << withZero.Errors;
}

// Every construct of the subset in one place: each source must compile and
// its GLSL must build on the device.
TEST_F(D3DX9Shader, AcceptedSourcesBuildOnTheDevice)
{
    // Adjacent string literals join into one source and a comma ends it. Dropping a comma between
    // two entries would merge them into one program with two entry points instead of giving a C++
    // error.
    const char* sources[] = {
        // Inputs in a struct, a sampler with a register, a local, a mask and a swizzle.
        "struct PS_IN { float2 Tex : TEXCOORD0; float4 Color : COLOR0; float4 Spec : COLOR1; };\n"
        "sampler2D Image : register(s1);\n"
        "float4 main(PS_IN input) : COLOR0\n"
        "{\n"
        "    float4 c = tex2D(Image, input.Tex) * input.Color;\n"
        "    c.rgb = c.bgr + input.Spec.xyz;\n"
        "    return c.wzyx;\n"
        "}\n",
        // An out parameter for the colour, inputs without a struct, a texture
        // with a sampler_state, and [unroll].
        "texture Picture;\n"
        "sampler Smp = sampler_state { Texture = <Picture>; MinFilter = LINEAR; AddressU = Clamp; };\n"
        "void main(float2 t : TEXCOORD, float3 t7 : TEXCOORD7, out float4 colour : COLOR)\n"
        "{\n"
        "    colour = 0;\n"
        "    [unroll] for (int i = 0; i < 3; ++i) colour += tex2D(Smp, t + i * 0.01) / 3;\n"
        "    colour.a = t7.z;\n"
        "}\n",
        // Intrinsics.
        "sampler s;\n"
        "float4x4 M;\n"
        "float4 main(float4 t : TEXCOORD0) : COLOR\n"
        "{\n"
        "    float3 v = normalize(t.xyz + 1);\n"
        "    float a = lerp(0.2, 0.8, saturate(dot(v, v))) + min(1, 2) + max(t.x, t.y) + abs(-t.z);\n"
        "    a += clamp(a, 0, 1) + pow(2, t.w) + sqrt(4) + rsqrt(4) + frac(1.5) + floor(t.x) + ceil(t.y) + round(t.z);\n"
        "    a += exp(t.x) + exp2(t.x) + log(2) + log2(2) + log10(100) + sin(t.x) + cos(t.y) + tan(0.1) + atan2(t.x, t.y);\n"
        "    a += length(v) + distance(v, t.xyz) + step(0.5, t.x) + smoothstep(0, 1, t.y) + fmod(t.x, 0.3) + sign(t.z);\n"
        "    a += degrees(radians(t.x)) + ldexp(1, 2) + determinant(float2x2(1, 2, 3, 4)) + trunc(-1.5);\n"
        "    float3 r = cross(v, float3(0, 0, 1)) + reflect(v, float3(0, 1, 0)) + refract(v, float3(0, 1, 0), 0.9);\n"
        "    float4 m = mul(t, M) + mul(M, t) + mul(transpose(M), t).x + mul(2, t);\n"
        "    clip(t.x - 0.01);\n"
        "    clip(t - 0.01);\n"
        "    if (any(t > 0.5) && all(bool2(true, t.x > 0)))\n"
        "        m += tex2Dproj(s, t) + tex2Dbias(s, t);\n"
        "    return m * a + float4(r, 1);\n"
        "}\n",
        // Functions with out and inout parameters and a sampler parameter; flow control.
        "sampler2D s0 : register(s0);\n"
        "float4 Read(sampler2D s, float2 uv) { return tex2D(s, uv); }\n"
        "void Split(float4 c, out float3 rgb, inout float alpha) { rgb = c.rgb; alpha *= c.a; }\n"
        "float4 main(float2 uv : TEXCOORD0) : COLOR\n"
        "{\n"
        "    float3 rgb;\n"
        "    float alpha = 1;\n"
        "    Split(Read(s0, uv), rgb, alpha);\n"
        "    for (float f = 1.0; f > 0.0; f -= 0.25)\n"
        "    {\n"
        "        if (f == 0.5) continue;\n"
        "        else if (rgb.r > f) break;\n"
        "        rgb *= 0.9;\n"
        "    }\n"
        "    int n = 7;\n"
        "    n++; --n; n += 2; n %= 4; n = n / 2;\n"
        "    float k = uv.x > 0.5 ? 1.0 : 0.5;\n"
        "    float3 pick = uv.xyx > 0.5 ? rgb : 1 - rgb;\n"
        "    bool b = !(uv.x < 0.1 || uv.y >= 0.9);\n"
        "    if (b) discard;\n"
        "    return float4(pick * k + n % 3 + 7.5 % 2, alpha);\n"
        "}\n",
        // Statics, static const arrays and structs from lists, casts, matrices and row_major constants.
        "struct Pair { float2 a; float b[2]; };\n"
        "static const float Weights[3] = { 0.25, 0.5, 0.25 };\n"
        "static float Counter;\n"
        "static const int Count = 3;\n"
        "row_major float3x2 R : register(c4);\n"
        "float2x2 C;\n"
        "bool Flag;\n"
        "int2 Steps;\n"
        "float4 main(float2 uv : TEXCOORD0) : COLOR\n"
        "{\n"
        "    Pair p = (Pair)0;\n"
        "    Pair q = { uv, 1, 2 };\n"
        "    float2x2 m = float2x2(uv, 1 - uv);\n"
        "    float2x2 n = { 1, 0, 0, 1 };\n"
        "    float sum = 0;\n"
        "    for (int i = 0; i < Count; i++) sum += Weights[i] * p.b[i % 2];\n"
        "    Counter += 1;\n"
        "    float2 row = m[1] + (m * n)[0] + R[2] + C[0] + mul(uv, C) + (float2)mul(R, uv).xy;\n"
        "    float4 wide = (float4)0.5;\n"
        "    float3x3 big = (float3x3)0;\n"
        "    float2x2 small = (float2x2)big;\n"
        "    return float4(row + q.a, sum + q.b[1] + small[0][0] + Counter + (Flag ? Steps.x : Steps.y), wide.w);\n"
        "}\n",
        // Names that GLSL keeps for itself are renamed.
        "float4 mix(float4 vec4, float fract) { return vec4 * fract; }\n"
        "static float gl_Count = 2, a__b = 1, trailing_ = 3;\n"
        "float4 main(float4 input : COLOR0) : COLOR { float4 output = input; float main2 = a__b + trailing_; "
        "float _lead = 1; return mix(output, main2 * gl_Count * _lead); }\n",
        // A struct result, nested input structs, int and bool constants.
        "struct Inner { float2 uv : TEXCOORD1; };\n"
        "struct Outer { Inner a; float4 c : COLOR0; };\n"
        "struct Result { float4 colour : COLOR0; };\n"
        "int Mode; bool2 Flags; int3 Sizes;\n"
        "Result main(Outer input)\n"
        "{\n"
        "    Result r;\n"
        "    r.colour = input.c * input.a.uv.x + (Flags.x ? Mode : Sizes.z) + any(Flags) + (float)(Sizes.xy / 2).y;\n"
        "    r.colour.a = (input.a.uv == 0.5).y ? -r.colour.a : abs(min(Mode, 3));\n"
        "    return r;\n"
        "}\n",
    };
    for (const char* source : sources)
    {
        // Build already records a failure together with the compiler's errors; the check after it
        // adds the source text, as the entries have no names.
        IDirect3DPixelShader9* shader = Build(source);
        EXPECT_NE(shader, nullptr) << source;
        if (shader)
            shader->Release();
    }
}

// Each source is drawn once, and its pixel at (1, 1) is compared with a value that can be worked
// out by hand. This catches programs that compile and build but compute something else.
TEST_F(D3DX9Shader, ProgramsDrawWhatTheySourceComputes)
{
    struct Case
    {
        const char* Name;
        const char* Source;
        // Colour of the 1x1 texture bound for the draw, so the coordinate does not matter. Sources
        // without a sampler leave it at 0.
        uint32_t Texel;
        D3DCOLOR Diffuse;
        uint32_t Expected;
    };
    // A channel is its value times 255: 0.2, 0.4 and 0.6 give 0x33, 0x66 and 0x99. In the integer
    // case 7 / 2 is 3, and 3 / 5.0 gives 0x99; float division would give 0.7. In the mul case the
    // vector on the left picks the first row (0.1, 0.2) and on the right the first column (0.1,
    // 0.3), which fill red, green, blue and alpha in that order. The clip case has alpha 0x40,
    // about 0.25, below the 0.5 limit.
    const Case cases[] = {
        {"a constant colour", "float4 main() : COLOR { return float4(0.2, 0.4, 0.6, 1); }", 0, 0, 0xFF336699},
        {"texture times diffuse",
         "sampler2D s;\nfloat4 main(float2 t : TEXCOORD0, float4 c : COLOR0) : COLOR { return tex2D(s, t) * c; }",
         0xFF808080, 0xFFFF00FF, 0xFF800080},
        {"a swizzle", "sampler2D s;\nfloat4 main(float2 t : TEXCOORD0) : COLOR { return tex2D(s, t).bgra; }",
         0xFF204080, 0, 0xFF804020},
        {"a mask over a scalar", "float4 main() : COLOR { float4 c = 1; c.gb = 0.5.xx * 0.4; return c; }", 0, 0,
         0xFFFF3333},
        {"a loop with an array", "static const float w[4] = {0.1, 0.2, 0.3, 0.4};\n"
                                 "float4 main() : COLOR { float s = 0; for (int i = 0; i < 4; i++) s += w[i]; "
                                 "return float4(s, s / 2, 0, 1); }",
         0, 0, 0xFFFF8000},
        {"int division and remainder", "float4 main() : COLOR { int a = 7; int b = 2; int z = 0; "
                                       "return float4((a / b) / 5.0, a % b, (a / z) * 0, 1); }",
         0, 0, 0xFF99FF00},
        {"a function with an out parameter",
         "void Halve(float4 c, out float4 r) { r = c * 0.5; }\n"
         "float4 main(float4 c : COLOR0) : COLOR { float4 r; Halve(c, r); return r; }",
         0, 0xFFFFFFFF, 0xFF808080},
        {"a vector condition selects per component",
         "float4 main() : COLOR { float4 v = float4(0.1, 0.9, 0.2, 0.8); return v > 0.5 ? 1 : 0.2; }", 0, 0,
         0xFF33FF33},
        {"clip discards", "sampler2D s;\nfloat4 main(float2 t : TEXCOORD0) : COLOR { float4 c = tex2D(s, t); "
                          "clip(c.a - 0.5); return float4(1, 1, 1, 1); }",
         0x40FFFFFF, 0, 0xFF102030},
        {"unset coordinate sets read (0, 0, 0, 1)",
         "float4 main(float4 t : TEXCOORD5) : COLOR { return t.wzyx; }", 0, 0, 0xFFFF0000},
        {"mul chains in the row-vector convention",
         "float4 main() : COLOR { float2x2 m = { 0.1, 0.2, 0.3, 0.4 }; float2 v = mul(float2(1, 0), m); "
         "float2 w = mul(m, float2(1, 0)); return float4(v, w); }",
         0, 0, 0xFF1A331A},
    };
    for (const Case& c : cases)
    {
        IDirect3DPixelShader9* shader = Build(c.Source);
        ASSERT_NE(shader, nullptr) << c.Name;
        IDirect3DTexture9* texture = MakeArgbTexture(1, 1, {c.Texel});
        // One step of tolerance per channel allows for rounding, as with 0.1 x 255 = 25.5.
        EXPECT_TRUE(ArgbNear(Draw(shader, texture, c.Diffuse), c.Expected, 1)) << c.Name;
        texture->Release();
        shader->Release();
    }
}

// Goes from the reported layout to the register contents and then to the drawn pixel, so a setter
// and a shader that disagree about the layout are found even if the description looks right.
TEST_F(D3DX9Shader, ConstantTableReportsAndSetsEachConstantsRegisters)
{
    // Fixed registers are taken first, then the rest get the lowest free run that fits, in order
    // of declaration. M needs four and fits exactly between Scale at c0 and Tint at c5, while R
    // and Offsets have to go after Tint. Samplers are numbered on their own, so First takes s0
    // although Second was declared before it.
    const char* source = "float Scale;\n"                     // c0
                         "float4 Tint : register(c5);\n"      // c5
                         "float4x4 M;\n"                      // c1..c4, one register per column
                         "row_major float2x3 R;\n"            // c6..c7, one per row
                         "float2 Offsets[3] = {1, 2, 3, 4, 5, 6};\n" // c8..c10
                         "sampler2D Second : register(s2);\n"
                         "sampler2D First;\n"                 // s0
                         "float4 main() : COLOR { return Tint * Scale + M[0] + float4(R[1], Offsets[2].x) + "
                         "float4(R[0], Offsets[1].y); }";
    ID3DXConstantTable* table = nullptr;
    IDirect3DPixelShader9* shader = Build(source, &table);
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(table, nullptr);

    D3DXCONSTANTTABLE_DESC tableDesc{};
    ASSERT_EQ(table->GetDesc(&tableDesc), D3D_OK);
    // Five numeric constants and two samplers.
    EXPECT_EQ(tableDesc.Constants, 7u);
    struct Expected
    {
        const char* Name;
        D3DXREGISTER_SET Set;
        UINT Index;
        UINT Count;
        // The class tells how a matrix is laid out: columns for a plain float4x4, rows for one
        // declared row_major. That decides the register count, four for M and two for the 2x3
        // matrix R.
        D3DXPARAMETER_CLASS Class;
        UINT Rows, Columns, Elements;
    };
    const Expected expected[] = {
        {"Scale", D3DXRS_FLOAT4, 0, 1, D3DXPC_SCALAR, 1, 1, 1},
        {"Tint", D3DXRS_FLOAT4, 5, 1, D3DXPC_VECTOR, 1, 4, 1},
        {"M", D3DXRS_FLOAT4, 1, 4, D3DXPC_MATRIX_COLUMNS, 4, 4, 1},
        {"R", D3DXRS_FLOAT4, 6, 2, D3DXPC_MATRIX_ROWS, 2, 3, 1},
        {"Offsets", D3DXRS_FLOAT4, 8, 3, D3DXPC_VECTOR, 1, 2, 3},
        {"Second", D3DXRS_SAMPLER, 2, 1, D3DXPC_OBJECT, 1, 1, 1},
        {"First", D3DXRS_SAMPLER, 0, 1, D3DXPC_OBJECT, 1, 1, 1},
    };
    for (UINT i = 0; i < 7; ++i)
    {
        const Expected& e = expected[i];
        D3DXHANDLE handle = table->GetConstantByName(nullptr, e.Name);
        ASSERT_NE(handle, nullptr) << e.Name;
        // Looking a constant up by position and by name must give the same handle.
        EXPECT_EQ(table->GetConstant(nullptr, i), handle) << "declaration order";
        D3DXCONSTANT_DESC desc{};
        // On input this is the room in the output array, here a single description.
        UINT count = 1;
        ASSERT_EQ(table->GetConstantDesc(handle, &desc, &count), D3D_OK);
        EXPECT_STREQ(desc.Name, e.Name);
        EXPECT_EQ(desc.RegisterSet, e.Set) << e.Name;
        EXPECT_EQ(desc.RegisterIndex, e.Index) << e.Name;
        EXPECT_EQ(desc.RegisterCount, e.Count) << e.Name;
        EXPECT_EQ(desc.Class, e.Class) << e.Name;
        EXPECT_EQ(desc.Rows, e.Rows) << e.Name;
        EXPECT_EQ(desc.Columns, e.Columns) << e.Name;
        EXPECT_EQ(desc.Elements, e.Elements) << e.Name;
    }
    EXPECT_EQ(table->GetSamplerIndex("Second"), 2u);
    // Tint exists but is no sampler, so the answer is -1 as an unsigned value and not its register
    // 5.
    EXPECT_EQ(table->GetSamplerIndex("Tint"), static_cast<UINT>(-1));
    EXPECT_EQ(table->GetConstantByName(nullptr, "Missing"), nullptr);
    EXPECT_EQ(table->GetConstant(nullptr, 7), nullptr);
    D3DXCONSTANT_DESC offsets{};
    UINT one = 1;
    // A plain name is passed where a handle is expected; the setters below are called in the same
    // way.
    table->GetConstantDesc("Offsets", &offsets, &one);
    ASSERT_NE(offsets.DefaultValue, nullptr);
    // Default values are packed without padding, so element 5 is the sixth number of the
    // initialiser. In the registers each float2 takes up four floats instead.
    EXPECT_EQ(static_cast<const float*>(offsets.DefaultValue)[5], 6.0f);

    // The setters reach the registers in the constant's layout.
    auto registers = [this](UINT first, UINT count) {
        std::vector<float> values(count * 4);
        m_Device->GetPixelShaderConstantF(first, values.data(), count);
        return values;
    };
    ASSERT_EQ(table->SetFloat(m_Device, "Scale", 0.5f), D3D_OK);
    EXPECT_EQ(registers(0, 1), (std::vector<float>{0.5f, 0, 0, 0}));
    const D3DXVECTOR4 tint{1, 2, 3, 4};
    ASSERT_EQ(table->SetVector(m_Device, table->GetConstantByName(nullptr, "Tint"), &tint), D3D_OK);
    EXPECT_EQ(registers(5, 1), (std::vector<float>{1, 2, 3, 4}));
    D3DXMATRIX m{};
    // An entry reads as its row digit followed by its column digit: 21 is row 2, column 1. A
    // transposed upload is therefore easy to recognise.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.m[r][c] = static_cast<float>(r * 10 + c);
    ASSERT_EQ(table->SetMatrix(m_Device, "M", &m), D3D_OK);
    // Each register holds a column of M, so c1 is 0, 10, 20, 30. The first two of its four
    // registers are enough to tell the order.
    EXPECT_EQ(registers(1, 2), (std::vector<float>{0, 10, 20, 30, 1, 11, 21, 31})) << "columns";
    ASSERT_EQ(table->SetMatrix(m_Device, "R", &m), D3D_OK);
    // R has two rows of three, so the fourth column and the last two rows of the 4x4 source are
    // left out, and the unused w component is written as 0.
    EXPECT_EQ(registers(6, 2), (std::vector<float>{0, 1, 2, 0, 10, 11, 12, 0})) << "rows";
    ASSERT_EQ(table->SetDefaults(m_Device), D3D_OK);
    EXPECT_EQ(registers(8, 3), (std::vector<float>{1, 2, 0, 0, 3, 4, 0, 0, 5, 6, 0, 0}));
    const float partial[3] = {7, 8, 9};
    // Three floats fill the first float2 and half of the second. The rest of that second register
    // reads 0 afterwards, not the default 4 that SetDefaults had put there.
    ASSERT_EQ(table->SetFloatArray(m_Device, "Offsets", partial, 3), D3D_OK);
    EXPECT_EQ(registers(8, 2), (std::vector<float>{7, 8, 0, 0, 9, 0, 0, 0}));

    // The refusals cover a constant of the wrong kind, a missing device, an unknown name, and a
    // vector given to the matrix setter.
    EXPECT_EQ(table->SetFloat(m_Device, "Second", 1.0f), D3DERR_INVALIDCALL) << "a sampler";
    EXPECT_EQ(table->SetFloat(nullptr, "Scale", 1.0f), D3DERR_INVALIDCALL);
    EXPECT_EQ(table->SetFloat(m_Device, "Missing", 1.0f), D3DERR_INVALIDCALL);
    EXPECT_EQ(table->SetMatrix(m_Device, "Tint", &m), D3DERR_INVALIDCALL);

    // What the setters wrote is what the shader reads: each term in turn.
    const D3DXVECTOR4 colour{0.5f, 0.25f, 0.0f, 1.0f};
    const D3DXVECTOR4 none{0, 0, 0, 0};
    const D3DXMATRIX zero{};
    const float offsetsZero[6] = {};
    // The shader adds four terms, so the others are set to zero while one is examined. Tint times
    // a Scale of 1 gives 0.5, 0.25 and 0, that is 0x80, 0x40 and 0x00.
    table->SetVector(m_Device, "Tint", &colour);
    table->SetFloat(m_Device, "Scale", 1.0f);
    table->SetMatrix(m_Device, "M", &zero);
    table->SetMatrix(m_Device, "R", &zero);
    table->SetFloatArray(m_Device, "Offsets", offsetsZero, 6);
    EXPECT_TRUE(ArgbNear(Draw(shader, nullptr, 0), 0xFF804000, 1)) << "Tint * Scale";
    // With Tint at zero the product disappears, and what is drawn comes from M alone.
    table->SetVector(m_Device, "Tint", &none);
    D3DXMATRIX rows{};
    rows.m[0][0] = 0.2f;
    rows.m[0][1] = 0.4f;
    rows.m[0][2] = 0.6f;
    // The two entries of 0.9 are there to be missed. If M[0] picked the first column instead of
    // the first row, green would read 0.9 instead of 0.4.
    rows.m[1][0] = 0.9f;
    rows.m[2][1] = 0.9f;
    table->SetMatrix(m_Device, "M", &rows);
    EXPECT_TRUE(ArgbNear(Draw(shader, nullptr, 0), 0xFF336699, 1)) << "M[0] is the first row";
    // M has to be cleared again, otherwise its row would add to the one from R and double the
    // colour.
    table->SetMatrix(m_Device, "M", &zero);
    D3DXMATRIX second{};
    // Rows count from zero, so m[1] is what R[1] must return; it supplies red, green and blue.
    // Alpha comes from Offsets, which is zero here, but the back buffer reads 255 for it.
    second.m[1][0] = 0.2f;
    second.m[1][1] = 0.4f;
    second.m[1][2] = 0.6f;
    table->SetMatrix(m_Device, "R", &second);
    EXPECT_TRUE(ArgbNear(Draw(shader, nullptr, 0), 0xFF336699, 1)) << "R[1] is the second row";
    // Build handed the table over, so the test releases it along with the shader.
    table->Release();
    shader->Release();
}

// An initialiser in the source is a default kept in the table, not a value built into the program.
// The shader draws whatever its register holds until SetDefaults copies the default there.
TEST_F(D3DX9Shader, InitialValuesOfConstantsNeedSetDefaults)
{
    ID3DXConstantTable* table = nullptr;
    IDirect3DPixelShader9* shader =
        Build("float4 Colour = float4(0, 1, 0, 1);\nfloat4 main() : COLOR { return Colour; }", &table);
    ASSERT_NE(shader, nullptr);
    // Colour is the sole constant and sits in c0. Writing zeros there first makes the black result
    // certain, whatever the register held before.
    const float cleared[4] = {0, 0, 0, 0};
    m_Device->SetPixelShaderConstantF(0, cleared, 1);
    EXPECT_TRUE(ArgbNear(Draw(shader, nullptr, 0), 0xFF000000, 1)) << "as in Direct3D, the register holds its value";
    ASSERT_EQ(table->SetDefaults(m_Device), D3D_OK);
    // The same shader object now draws green: the register changed, not the program.
    EXPECT_TRUE(ArgbNear(Draw(shader, nullptr, 0), 0xFF00FF00, 1));
    table->Release();
    shader->Release();
}

} // namespace
} // namespace mw::test
