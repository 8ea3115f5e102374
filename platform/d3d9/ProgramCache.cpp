/*
 * Writes GLSL source, compiles and links it, and keeps the results for reuse. A fixed-function key
 * goes through FixedFunctionVaryings to pick a vertex shader and through FixedFunctionSource to
 * make the fragment text; Link joins the two, and the program is stored under its key. Pixel
 * shader bodies skip the key: they get a fixed prelude, share one vertex shader and belong to the
 * caller. Create must come before BuildPixelShader, and GL calls need the context current, which
 * is why Abandon makes none.
 */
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
// centres on integers; OpenGL's centres lie at +0.5, hence the shift. The
// target transform maps pixels to NDC: for texture targets row y is GL row y
// (row 0 at v = 0 when sampled); for the window it is turned upside down.
// rhw gives perspective-correct interpolation.
constexpr const char* kVertexMain = R"(uniform vec4 mw_TargetTransform;
void main()
{
    float w = mw_Position.w > 0.0 ? 1.0 / mw_Position.w : 1.0;
    vec2 ndc = (mw_Position.xy + 0.5) * mw_TargetTransform.xy + mw_TargetTransform.zw;
    gl_Position = vec4(ndc * w, 0.0, w);
)";

// The vertex shader for the outputs a fragment program reads (VaryingBits):
// a software rasteriser interpolates every output for every pixel, so the
// fixed-function programs get only the ones their stages use. Pixel shaders
// get them all, under the names of their prelude.
std::string VertexSource(unsigned varyings, bool pixelShader)
{
    // Where every vertex has w = 1 perspective-correct interpolation gives
    // the same values, at the cost of a division per pixel.
    const std::string out = (varyings & kVaryingsNoPerspective) ? "noperspective out " : "out ";
    // The inputs are put first in the result because they start with the #version line, which GLSL
    // wants ahead of everything else.
    std::string inputs = "#version 330 core\n"
                         "layout(location = 0) in vec4 mw_Position;\n"
                         "layout(location = 1) in vec4 mw_Diffuse;\n";
    std::string outputs = out + "vec4 mw_Color0;\n";
    std::string body = "    mw_Color0 = mw_Diffuse;\n";
    if (varyings & kVaryingSpecular)
    {
        inputs += "layout(location = 2) in vec4 mw_Specular;\n";
        outputs += out + "vec4 mw_Color1;\n";
        body += "    mw_Color1 = mw_Specular;\n";
    }
    // The prelude declares the coordinates as one array, so the output must be an array of the
    // same name and size for the two shaders to link.
    if (pixelShader)
        outputs += out + "vec2 mw_TexCoord[" + std::to_string(kMaxShaderTexCoords) + "];\n";
    for (unsigned i = 0; i < kMaxShaderTexCoords; ++i)
    {
        if (!(varyings & (kVaryingTexCoord0 << i)))
            continue;
        const std::string n = std::to_string(i);
        // Locations 0 to 2 belong to position, diffuse and specular, so set 2 is at location 5
        // even when the specular input is left out.
        inputs += "layout(location = " + std::to_string(3 + i) + ") in vec2 mw_Tex" + n + ";\n";
        if (pixelShader)
            body += "    mw_TexCoord[" + n + "] = mw_Tex" + n + ";\n";
        else
        {
            outputs += out + "vec2 mw_TexCoord" + n + ";\n";
            body += "    mw_TexCoord" + n + " = mw_Tex" + n + ";\n";
        }
    }
    // kVertexMain stops inside main(), so the assignments in body and the closing brace complete
    // it.
    return inputs + outputs + kVertexMain + body + "}\n";
}

// The names and types must match what VertexSource writes for pixel shaders, and the sampler array
// must match kPixelShaderSamplers. The final #line makes compile errors count from the first line
// of the body, not of the prelude.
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

// The caller owns the returned shader. A failed one is deleted here and gives 0, and log is
// written only then.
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
        // The reported length includes the closing zero, so a length of 10 leaves 9 characters
        // after the cut below. With no log at all, the single zero byte is cut and the string ends
        // up empty.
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
    // Replication comes before the complement: with both flags, the texture argument of stage 0
    // becomes "(vec4(1.0) - vec4(tex0.a))".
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
    // The parentheses make the suffix apply to the whole argument. The results get no outer ones,
    // which works because FixedFunctionSource makes each the entire right side of an assignment.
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
        // mix() weights its second value by the alpha, so the arguments are swapped: an alpha of
        // 0.25 gives a quarter of the first argument and three quarters of the second.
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
    // Compiled up front because BuildPixelShader uses the member directly and does not compile it
    // on demand.
    m_PixelShaderVertex = GetVertexShader(kAllVaryings, true);
    return m_PixelShaderVertex != 0;
}

GLuint CProgramCache::GetVertexShader(unsigned varyings, bool pixelShader)
{
    // The mask keeps the index inside m_FixedVertex: at most 31 + 32 = 63, for 64 entries.
    varyings &= kAllVaryings | kVaryingsNoPerspective;
    // A reference, so the compile below fills the slot itself. A failure leaves it 0, and the next
    // call tries again. Pixel shaders have a single slot whatever the varyings are.
    GLuint& shader = pixelShader ? m_PixelShaderVertex : m_FixedVertex[varyings];
    if (shader)
        return shader;
    std::string log;
    shader = CompileShader(GL_VERTEX_SHADER, VertexSource(varyings, pixelShader), &log);
    if (!shader)
        Warn("the vertex shader does not compile: %s", log.c_str());
    return shader;
}

void CProgramCache::Destroy()
{
    // CProgram does not delete its GL name when it is destroyed, so the names go before the map is
    // cleared. Pixel shader programs are not in the map; their owners pass them to DestroyProgram.
    for (auto& entry : m_Fixed)
        DestroyProgram(*entry.second);
    m_Fixed.clear();
    for (GLuint& shader : m_FixedVertex)
    {
        if (shader)
            glDeleteShader(shader);
        shader = 0;
    }
    if (m_PixelShaderVertex)
        glDeleteShader(m_PixelShaderVertex);
    m_PixelShaderVertex = 0;
}

void CProgramCache::Abandon()
{
    // Names from a lost context could stand for other objects in the next one, so they are
    // dropped, and shaders are compiled afresh when next asked for.
    m_Fixed.clear();
    m_FixedVertex.fill(0);
    m_PixelShaderVertex = 0;
}

void CProgramCache::DestroyProgram(CProgram& program)
{
    if (program.Name)
        glDeleteProgram(program.Name);
    program.Name = 0;
}

// Both the vertex shader and the fragment source are built from this result, so the outputs of one
// match the inputs of the other.
unsigned CProgramCache::FixedFunctionVaryings(const std::string& key)
{
    const char flags = key.empty() ? 0 : key[0];
    unsigned varyings = (flags & kKeySpecular) ? kVaryingSpecular : 0u;
    if (flags & kKeyNoPerspective)
        varyings |= kVaryingsNoPerspective;
    // Only whole stages are read: a key of 17 bytes has stages at offsets 1 and 9, and an empty
    // key has none.
    for (size_t offset = 1; offset + kStageKeyBytes <= key.size(); offset += kStageKeyBytes)
    {
        const auto* stage = reinterpret_cast<const unsigned char*>(key.data() + offset);
        // A stage without a texture reads no coordinates. With a texture and coordinate set 2, the
        // bit added is 1 << 2 = 4.
        if (stage[7])
            varyings |= kVaryingTexCoord0 << (stage[6] % kMaxShaderTexCoords);
        // Colour arguments always count; alpha arguments unless the alpha
        // operation is off.
        const bool alphaOn = stage[3] != D3DTOP_DISABLE;
        // An argument counts even if the operation ignores it, which can only add an unused
        // output, not miss a needed one.
        for (int arg : {1, 2, 4, 5})
            if ((arg < 4 || alphaOn) && (stage[arg] & D3DTA_SELECTMASK) == D3DTA_SPECULAR)
                varyings |= kVaryingSpecular;
    }
    return varyings;
}

std::string CProgramCache::FixedFunctionSource(const std::string& key)
{
    const unsigned varyings = FixedFunctionVaryings(key);
    const std::string in = (varyings & kVaryingsNoPerspective) ? "noperspective in " : "in ";
    std::string source = "#version 330 core\n" + in + "vec4 mw_Color0;\n";
    if (varyings & kVaryingSpecular)
        source += in + "vec4 mw_Color1;\n";
    for (unsigned i = 0; i < kMaxShaderTexCoords; ++i)
        if (varyings & (kVaryingTexCoord0 << i))
            source += in + "vec2 mw_TexCoord" + std::to_string(i) + ";\n";
    // The sampler array has 8 elements, the count GetFixedFunction hands to Link. Before the first
    // stage, "current" is the diffuse colour, so a key without stages draws just that.
    source += "uniform vec4 mw_TextureFactor;\n"
              "uniform sampler2D mw_Sampler[8];\n"
              "out vec4 mw_FragColor;\n"
              "void main()\n"
              "{\n"
              "    vec4 current = mw_Color0;\n"
              "    vec4 temp = vec4(0.0);\n";
    const bool specular = !key.empty() && (key[0] & kKeySpecular);
    for (size_t offset = 1; offset + kStageKeyBytes <= key.size(); offset += kStageKeyBytes)
    {
        const auto* stage = reinterpret_cast<const unsigned char*>(key.data() + offset);
        const unsigned index = static_cast<unsigned>((offset - 1) / kStageKeyBytes);
        const std::string n = std::to_string(index);
        if (stage[7])
            source += "    vec4 tex" + n + " = texture(mw_Sampler[" + n + "], mw_TexCoord" +
                      std::to_string(stage[6] % kMaxShaderTexCoords) + ");\n";
        else
            source += "    vec4 tex" + n + " = vec4(1.0);\n";
        // Colour and alpha go into variables of their own, so that the alpha operation still reads
        // the previous stage's "current" and not this stage's colour.
        source += "    vec3 color" + n + " = " +
                  Operation(stage[0], Argument(stage[1], index), Argument(stage[2], index), ".rgb", index) + ";\n";
        if (stage[3] == D3DTOP_DISABLE)
            source += "    float alpha" + n + " = current.a;\n";
        else
            source += "    float alpha" + n + " = " +
                      Operation(stage[3], Argument(stage[4], index), Argument(stage[5], index), ".a", index) + ";\n";
        // Every stage's result is clamped, as Direct3D's are; after the last
        // one the fixed-point target's own conversion does it.
        const bool last = offset + 2 * kStageKeyBytes > key.size();
        // For 17 bytes, offset 1 gives 1 + 16 = 17, not past the end, and offset 9 gives 25, so
        // the second stage is the last. With specular it is clamped too, because a negative colour
        // would eat into the sum below: -0.5 + 0.6 gives 0.1 where 0.6 is wanted.
        if (last && !specular)
            source += "    current = vec4(color" + n + ", alpha" + n + ");\n";
        else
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
    // Only successes are stored, so a key that fails is built, and warned about, again on its next
    // use.
    auto found = m_Fixed.find(key);
    if (found != m_Fixed.end())
        return found->second.get();
    std::string log;
    std::unique_ptr<CProgram> program =
        Link(GetVertexShader(FixedFunctionVaryings(key), false), FixedFunctionSource(key), 8, &log);
    if (!program)
    {
        Warn("a texture-stage program does not build: %s", log.c_str());
        return nullptr;
    }
    *built = true;
    // The pointer is taken before the move. It stays valid as the map grows, since the program
    // lives on the heap, until Destroy or Abandon clears the map.
    CProgram* result = program.get();
    m_Fixed.emplace(key, std::move(program));
    return result;
}

std::unique_ptr<CProgram> CProgramCache::BuildPixelShader(std::string_view body, std::string* log)
{
    std::string source = kPixelShaderPrelude;
    source.append(body.data(), body.size());
    // Ends the body's last line, in case the text has no newline of its own.
    source += "\n";
    return Link(m_PixelShaderVertex, source, kPixelShaderSamplers, log);
}

std::unique_ptr<CProgram> CProgramCache::Link(GLuint vertexShader, const std::string& fragmentSource,
                                              int samplerCount, std::string* log)
{
    // This failure leaves log as it was, unlike a compile or link error.
    if (!vertexShader)
        return nullptr;
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fragment)
        return nullptr;
    GLuint name = glCreateProgram();
    glAttachShader(name, vertexShader);
    glAttachShader(name, fragment);
    // An output binding takes effect at the next link, so this has to precede glLinkProgram.
    glBindFragDataLocation(name, 0, "mw_FragColor");
    glLinkProgram(name);
    // A linked program no longer needs its shaders. Detaching lets the fragment shader be freed at
    // once when deleted, while the vertex shader stays for other programs.
    glDetachShader(name, vertexShader);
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
    // A uniform the linked program does not use gets location -1, as mw_Const does in
    // fixed-function programs.
    program->TargetTransform = glGetUniformLocation(name, "mw_TargetTransform");
    program->TextureFactor = glGetUniformLocation(name, "mw_TextureFactor");
    program->Constants = glGetUniformLocation(name, "mw_Const");
    // Sampler n reads texture unit n, for the program's whole life.
    GLint samplers = glGetUniformLocation(name, "mw_Sampler");
    if (samplers >= 0)
    {
        GLint units[16];
        for (int i = 0; i < 16; ++i)
            units[i] = i;
        // glUniform1iv writes to the program in use, so the new one is bound here and stays bound
        // on return: a caller that tracks the binding must discard what it knew.
        glUseProgram(name);
        glUniform1iv(samplers, samplerCount, units);
    }
    return program;
}

} // namespace mw::platform::d3d9
