#pragma once

// The GL programs of a device: one shared vertex shader for pre-transformed
// vertices, a fragment program generated for every combination of
// fixed-function texture-stage states that is drawn (kept for the device's
// life), and the programs of pixel shaders.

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
    GLint TargetScale = -1;
    GLint TextureFactor = -1;
    GLint Constants = -1;
    // Values last sent, so that unchanged uniforms are not sent again.
    float SentScale[2] = {0.0f, 0.0f};
    uint32_t SentTextureFactor = 0;
    bool TextureFactorSent = false;
    uint64_t SentConstantsVersion = 0;
};

// Fixed-function key: one byte for D3DRS_SPECULARENABLE, then per enabled
// stage kStageKeyBytes bytes (colour op, colour args 1 and 2, alpha op,
// alpha args 1 and 2, texture coordinate set, has a texture).
constexpr size_t kStageKeyBytes = 8;

class CProgramCache
{
public:
    // Context current. False when the vertex shader does not compile.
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

    // The fragment source generated for a key (exposed for tests).
    static std::string FixedFunctionSource(const std::string& key);

private:
    std::unique_ptr<CProgram> Link(const std::string& fragmentSource, int samplerCount, std::string* log);

    GLuint m_VertexShader = 0;
    std::unordered_map<std::string, std::unique_ptr<CProgram>> m_Fixed;
};

} // namespace mw::platform::d3d9
