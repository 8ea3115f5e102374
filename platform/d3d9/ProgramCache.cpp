#include "platform/d3d9/ProgramCache.h"
#include "platform/d3d9/Warn.h"

#include <SDL2/SDL.h>

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3d9/VertexLayout.h"

namespace mw::platform::d3d9
{

using namespace gl;

namespace
{

// Pre-transformed vertices are render-target pixels with Direct3D 9's pixel
// centres on integers; OpenGL's centres lie at +0.5, hence the shift. Row y of
// the target is GL row y (no flip): textures, render targets and the back
// buffer all keep row 0 at v = 0, and Present flips when showing.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 mw_Position;
layout(location = 1) in vec4 mw_Diffuse;
layout(location = 2) in vec4 mw_Specular;
layout(location = 3) in vec2 mw_Tex0;
layout(location = 4) in vec2 mw_Tex1;
layout(location = 5) in vec2 mw_Tex2;
layout(location = 6) in vec2 mw_Tex3;
uniform vec2 mw_TargetScale;
out vec4 mw_Color0;
out vec4 mw_Color1;
out vec2 mw_TexCoord[4];
void main()
{
    float w = mw_Position.w > 0.0 ? 1.0 / mw_Position.w : 1.0;
    vec2 ndc = (mw_Position.xy + 0.5) * mw_TargetScale - 1.0;
    gl_Position = vec4(ndc * w, 0.0, w);
    mw_Color0 = mw_Diffuse;
    mw_Color1 = mw_Specular;
    mw_TexCoord[0] = mw_Tex0;
    mw_TexCoord[1] = mw_Tex1;
    mw_TexCoord[2] = mw_Tex2;
    mw_TexCoord[3] = mw_Tex3;
}
)";

constexpr const char* kPixelShaderPrelude = R"(#version 330 core
in vec4 mw_Color0;
in vec4 mw_Color1;
in vec2 mw_TexCoord[4];
uniform vec4 mw_Const[32];
uniform sampler2D mw_Sampler[16];
out vec4 mw_FragColor;
#line 1
)";

constexpr int kPixelShaderSamplers = 16;

GLuint CompileShader(GLenum type, const std::string& source, std::string* log)
{
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    if (log)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        log->assign(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log->data());
        log->resize(log->find('\0') == std::string::npos ? log->size() : log->find('\0'));
    }
    glDeleteShader(shader);
    return 0;
}

// A texture argument (D3DTA_*) of stage `stage` as a GLSL vec4.
std::string Argument(unsigned value, unsigned stage)
{
    std::string base;
    switch (value & D3DTA_SELECTMASK)
    {
    case D3DTA_DIFFUSE:
        base = "mw_Color0";
        break;
    case D3DTA_CURRENT:
        base = "current";
        break;
    case D3DTA_TEXTURE:
        base = "tex" + std::to_string(stage);
        break;
    case D3DTA_TFACTOR:
        base = "mw_TextureFactor";
        break;
    case D3DTA_SPECULAR:
        base = "mw_Color1";
        break;
    case D3DTA_TEMP:
        base = "temp";
        break;
    default:
        base = "vec4(1.0)";
        break;
    }
    if (value & D3DTA_ALPHAREPLICATE)
        base = "vec4(" + base + ".a)";
    if (value & D3DTA_COMPLEMENT)
        base = "(vec4(1.0) - " + base + ")";
    return base;
}

// One stage operation (D3DTOP_*) on two arguments, on their colour (".rgb")
// or alpha (".a") part.
std::string Operation(unsigned op, const std::string& arg1, const std::string& arg2, const char* part,
                      unsigned stage)
{
    const std::string x = "(" + arg1 + ")" + part;
    const std::string y = "(" + arg2 + ")" + part;
    const std::string tex = "tex" + std::to_string(stage);
    switch (op)
    {
    case D3DTOP_SELECTARG1:
        return x;
    case D3DTOP_SELECTARG2:
        return y;
    case D3DTOP_MODULATE2X:
        return x + " * " + y + " * 2.0";
    case D3DTOP_MODULATE4X:
        return x + " * " + y + " * 4.0";
    case D3DTOP_ADD:
        return x + " + " + y;
    case D3DTOP_ADDSIGNED:
        return x + " + " + y + " - 0.5";
    case D3DTOP_ADDSIGNED2X:
        return "(" + x + " + " + y + " - 0.5) * 2.0";
    case D3DTOP_SUBTRACT:
        return x + " - " + y;
    case D3DTOP_ADDSMOOTH:
        return x + " + " + y + " - " + x + " * " + y;
    case D3DTOP_BLENDDIFFUSEALPHA:
        return "mix(" + y + ", " + x + ", mw_Color0.a)";
    case D3DTOP_BLENDTEXTUREALPHA:
        return "mix(" + y + ", " + x + ", " + tex + ".a)";
    case D3DTOP_BLENDFACTORALPHA:
        return "mix(" + y + ", " + x + ", mw_TextureFactor.a)";
    case D3DTOP_BLENDTEXTUREALPHAPM:
        return x + " + " + y + " * (1.0 - " + tex + ".a)";
    case D3DTOP_BLENDCURRENTALPHA:
        return "mix(" + y + ", " + x + ", current.a)";
    case D3DTOP_MODULATE:
    default:
        // Operations beyond these (bump mapping, dot products...) modulate.
        return x + " * " + y;
    }
}

} // namespace

bool CProgramCache::Create()
{
    std::string log;
    m_VertexShader = CompileShader(GL_VERTEX_SHADER, kVertexShader, &log);
    if (!m_VertexShader)
        Warn("the vertex shader does not compile: %s", log.c_str());
    return m_VertexShader != 0;
}

void CProgramCache::Destroy()
{
    for (auto& entry : m_Fixed)
        DestroyProgram(*entry.second);
    m_Fixed.clear();
    if (m_VertexShader)
        glDeleteShader(m_VertexShader);
    m_VertexShader = 0;
}

void CProgramCache::Abandon()
{
    m_Fixed.clear();
    m_VertexShader = 0;
}

void CProgramCache::DestroyProgram(CProgram& program)
{
    if (program.Name)
        glDeleteProgram(program.Name);
    program.Name = 0;
}

std::string CProgramCache::FixedFunctionSource(const std::string& key)
{
    std::string source = "#version 330 core\n"
                         "in vec4 mw_Color0;\n"
                         "in vec4 mw_Color1;\n"
                         "in vec2 mw_TexCoord[4];\n"
                         "uniform vec4 mw_TextureFactor;\n"
                         "uniform sampler2D mw_Sampler[8];\n"
                         "out vec4 mw_FragColor;\n"
                         "void main()\n"
                         "{\n"
                         "    vec4 current = mw_Color0;\n"
                         "    vec4 temp = vec4(0.0);\n";
    const bool specular = !key.empty() && key[0] != 0;
    for (size_t offset = 1; offset + kStageKeyBytes <= key.size(); offset += kStageKeyBytes)
    {
        const auto* stage = reinterpret_cast<const unsigned char*>(key.data() + offset);
        const unsigned index = static_cast<unsigned>((offset - 1) / kStageKeyBytes);
        const std::string n = std::to_string(index);
        if (stage[7])
            source += "    vec4 tex" + n + " = texture(mw_Sampler[" + n + "], mw_TexCoord[" +
                      std::to_string(stage[6]) + "]);\n";
        else
            source += "    vec4 tex" + n + " = vec4(1.0);\n";
        source += "    vec3 color" + n + " = " +
                  Operation(stage[0], Argument(stage[1], index), Argument(stage[2], index), ".rgb", index) + ";\n";
        if (stage[3] == D3DTOP_DISABLE)
            source += "    float alpha" + n + " = current.a;\n";
        else
            source += "    float alpha" + n + " = " +
                      Operation(stage[3], Argument(stage[4], index), Argument(stage[5], index), ".a", index) + ";\n";
        source += "    current = clamp(vec4(color" + n + ", alpha" + n + "), 0.0, 1.0);\n";
    }
    if (specular)
        source += "    current.rgb = clamp(current.rgb + mw_Color1.rgb, 0.0, 1.0);\n";
    source += "    mw_FragColor = current;\n"
              "}\n";
    return source;
}

CProgram* CProgramCache::GetFixedFunction(const std::string& key, bool* built)
{
    *built = false;
    auto found = m_Fixed.find(key);
    if (found != m_Fixed.end())
        return found->second.get();
    std::string log;
    std::unique_ptr<CProgram> program = Link(FixedFunctionSource(key), 8, &log);
    if (!program)
    {
        Warn("a texture-stage program does not build: %s", log.c_str());
        return nullptr;
    }
    *built = true;
    CProgram* result = program.get();
    m_Fixed.emplace(key, std::move(program));
    return result;
}

std::unique_ptr<CProgram> CProgramCache::BuildPixelShader(std::string_view body, std::string* log)
{
    std::string source = kPixelShaderPrelude;
    source.append(body.data(), body.size());
    source += "\n";
    return Link(source, kPixelShaderSamplers, log);
}

std::unique_ptr<CProgram> CProgramCache::Link(const std::string& fragmentSource, int samplerCount, std::string* log)
{
    if (!m_VertexShader)
        return nullptr;
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fragment)
        return nullptr;
    GLuint name = glCreateProgram();
    glAttachShader(name, m_VertexShader);
    glAttachShader(name, fragment);
    glBindFragDataLocation(name, 0, "mw_FragColor");
    glLinkProgram(name);
    glDetachShader(name, m_VertexShader);
    glDetachShader(name, fragment);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        if (log)
        {
            GLint length = 0;
            glGetProgramiv(name, GL_INFO_LOG_LENGTH, &length);
            log->assign(static_cast<size_t>(length > 0 ? length : 1), '\0');
            glGetProgramInfoLog(name, length, nullptr, log->data());
        }
        glDeleteProgram(name);
        return nullptr;
    }
    auto program = std::make_unique<CProgram>();
    program->Name = name;
    program->TargetScale = glGetUniformLocation(name, "mw_TargetScale");
    program->TextureFactor = glGetUniformLocation(name, "mw_TextureFactor");
    program->Constants = glGetUniformLocation(name, "mw_Const");
    // Sampler n reads texture unit n, for the program's whole life.
    GLint samplers = glGetUniformLocation(name, "mw_Sampler");
    if (samplers >= 0)
    {
        GLint units[16];
        for (int i = 0; i < 16; ++i)
            units[i] = i;
        glUseProgram(name);
        glUniform1iv(samplers, samplerCount, units);
    }
    return program;
}

} // namespace mw::platform::d3d9
