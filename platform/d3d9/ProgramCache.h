#pragma once

// The GL programs of a device: vertex shaders for pre-transformed vertices
// (one per set of outputs that fragment programs read), a fragment program
// generated for every combination of fixed-function texture-stage states
// that is drawn (kept for the device's life), and the programs of pixel
// shaders.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/d3d9/GlApi.h"

namespace mw::platform::d3d9
{

struct CProgram
{
    GLuint Name = 0;
    GLint TargetTransform = -1;
    GLint TextureFactor = -1;
    GLint Constants = -1;
    // Values last sent, so that unchanged uniforms are not sent again.
    std::array<float, 4> SentTargetTransform = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t SentTextureFactor = 0;
    bool TextureFactorSent = false;
    uint64_t SentConstantsVersion = 0;
};

// Fixed-function key: one byte of kKeySpecular and kKeyNoPerspective, then
// per enabled stage kStageKeyBytes bytes (colour op, colour args 1 and 2, alpha op,
// alpha args 1 and 2, texture coordinate set, has a texture).
constexpr size_t kStageKeyBytes = 8;
// D3DRS_SPECULARENABLE is set.
constexpr char kKeySpecular = 1;
// Every vertex of the draw has rhw 1, so interpolation needs no division by w.
constexpr char kKeyNoPerspective = 2;

// Vertex outputs besides the position and the diffuse colour: texture
// coordinate set n (kVaryingTexCoord0 << n) and the specular colour; and
// whether they are interpolated without perspective.
enum VaryingBits : unsigned
{
    kVaryingTexCoord0 = 1u << 0,
    kVaryingSpecular = 1u << 4,
    kAllVaryings = (1u << 5) - 1,
    kVaryingsNoPerspective = 1u << 5,
};

class CProgramCache
{
public:
    // Context current. False when the pixel shaders' vertex shader does not compile.
    bool Create();
    // Deletes every program (context current).
    void Destroy();
    // Forgets the GL names without GL calls (the context is gone).
    void Abandon();

    // The program for a fixed-function key, built on first use; null when it
    // cannot be built. *built tells whether it was.
    CProgram* GetFixedFunction(const std::string& key, bool* built);
    // A program from a pixel shader body; null with the compiler's log.
    std::unique_ptr<CProgram> BuildPixelShader(std::string_view body, std::string* log);
    void DestroyProgram(CProgram& program);

    // The fragment source generated for a key and the vertex outputs it reads
    // (exposed for tests).
    static std::string FixedFunctionSource(const std::string& key);
    static unsigned FixedFunctionVaryings(const std::string& key);

private:
    // Compiled on first use; 0 when it does not compile.
    GLuint GetVertexShader(unsigned varyings, bool pixelShader);
    std::unique_ptr<CProgram> Link(GLuint vertexShader, const std::string& fragmentSource, int samplerCount,
                                   std::string* log);

    // By VaryingBits.
    std::array<GLuint, 2 * kVaryingsNoPerspective> m_FixedVertex{};
    // Writes every output, in the pixel-shader prelude's names.
    GLuint m_PixelShaderVertex = 0;
    std::unordered_map<std::string, std::unique_ptr<CProgram>> m_Fixed;
};

} // namespace mw::platform::d3d9
