// Drawing: DrawPrimitiveUP and the GL state it sends. Only what changed
// since the last draw is sent; an equal-state draw costs the vertex upload
// and one glDrawArrays.

#include <cstring>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/PixelShader.h"
#include "platform/d3d9/Surface.h"
#include "platform/d3d9/Texture.h"

namespace mw::platform::d3d9
{

using namespace gl;

namespace
{

struct PrimitiveInfo
{
    GLenum Mode;
    // Vertices = primitives x PerPrimitive + Extra.
    UINT PerPrimitive;
    UINT Extra;
};

bool FindPrimitive(D3DPRIMITIVETYPE type, PrimitiveInfo* info)
{
    switch (type)
    {
    case D3DPT_POINTLIST:
        *info = {GL_POINTS, 1, 0};
        return true;
    case D3DPT_LINELIST:
        *info = {GL_LINES, 2, 0};
        return true;
    case D3DPT_LINESTRIP:
        *info = {GL_LINE_STRIP, 1, 1};
        return true;
    case D3DPT_TRIANGLELIST:
        *info = {GL_TRIANGLES, 3, 0};
        return true;
    case D3DPT_TRIANGLESTRIP:
        *info = {GL_TRIANGLE_STRIP, 1, 2};
        return true;
    case D3DPT_TRIANGLEFAN:
        *info = {GL_TRIANGLE_FAN, 1, 2};
        return true;
    }
    return false;
}

GLenum BlendFactor(DWORD value, GLenum fallback)
{
    switch (value)
    {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return fallback;
    }
}

GLenum BlendEquation(DWORD op)
{
    switch (op)
    {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Blending that gives the source as it is, whatever the destination holds:
// the whole source plus or minus none of the destination, for colour and
// alpha alike (they share the factor pair). On fixed-point targets (all of
// ours) GL clamps the source to [0, 1] with blending on or off, and the
// colour mask applies either way, so drawing without it writes the same
// pixels. Reverse subtraction (none of the destination minus the source)
// and MIN and MAX, which ignore the factors, do change pixels.
bool KeepsSource(GLenum source, GLenum destination, GLenum equation)
{
    return source == GL_ONE && destination == GL_ZERO && (equation == GL_FUNC_ADD || equation == GL_FUNC_SUBTRACT);
}

GLint AddressMode(DWORD mode, bool mirrorClamp)
{
    switch (mode)
    {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE:
        return mirrorClamp ? GL_MIRROR_CLAMP_TO_EDGE : GL_MIRRORED_REPEAT;
    default:
        return GL_REPEAT;
    }
}

GLint MinFilter(DWORD min, DWORD mip)
{
    const bool linear = min != D3DTEXF_NONE && min != D3DTEXF_POINT;
    switch (mip)
    {
    case D3DTEXF_NONE:
        return linear ? GL_LINEAR : GL_NEAREST;
    case D3DTEXF_POINT:
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    default:
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
}

// Pre-transformed vertices with rhw 1 throughout: the usual 2D case.
bool AllRhwOne(const void* vertices, UINT count, UINT stride)
{
    const auto* bytes = static_cast<const uint8_t*>(vertices) + 3 * sizeof(float);
    for (UINT i = 0; i < count; ++i, bytes += stride)
    {
        float rhw;
        std::memcpy(&rhw, bytes, sizeof rhw);
        if (rhw != 1.0f)
            return false;
    }
    return true;
}

} // namespace

HRESULT CDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
    PrimitiveInfo primitive;
    if (!vertices || stride == 0 || stride > kMaxStride || primitiveCount > kMaxPrimitives || !m_InScene ||
        !FindPrimitive(type, &primitive))
        return D3DERR_INVALIDCALL;
    // No transform pipeline: only pre-transformed vertices can be drawn.
    if (!m_Layout.Valid || !m_Layout.Pretransformed || stride < m_Layout.Size)
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0 || m_Lost != LostState::None || !MakeCurrent())
        return D3D_OK;
    const UINT vertexCount = primitiveCount * primitive.PerPrimitive + primitive.Extra;
    // Pixel shaders keep the one vertex shader that interpolates with perspective.
    const bool noPerspective = !m_PixelShader && AllRhwOne(vertices, vertexCount, stride);
    if (!ApplyDrawState(noPerspective))
        return D3DERR_INVALIDCALL;
    ApplyLayout(m_Layout, stride);
    GLint first = 0;
    bool orphaned = false;
    if (!m_Stream.Upload(vertices, static_cast<size_t>(vertexCount) * stride, stride, &first, &orphaned))
        return D3DERR_OUTOFVIDEOMEMORY;
    if (orphaned)
        ++m_Stats.StreamOrphans;
    glDrawArrays(primitive.Mode, first, static_cast<GLsizei>(vertexCount));
    ++m_Stats.Draws;
    if (m_Blending)
        ++m_Stats.BlendedDraws;
    return D3D_OK;
}

bool CDevice::ApplyDrawState(bool noPerspective)
{
    GLuint framebuffer = 0;
    if (!CurrentTarget()->GetFramebuffer(&framebuffer))
        return false;
    BindFramebuffer(framebuffer);
    if (m_Dirty & kDirtyTarget)
        ApplyTarget();
    if (m_Dirty & kDirtyViewport)
        ApplyViewport();
    if (m_Dirty & kDirtyBlend)
        ApplyBlend();
    if (m_Dirty & kDirtyCull)
        ApplyCull();
    if (((m_Dirty & kDirtyProgram) || !m_BoundProgram || (!m_PixelShader && noPerspective != m_BoundNoPerspective)) &&
        !ApplyProgram(noPerspective))
        return false;
    if (m_Dirty & kDirtyTextures)
        ApplyTextures();
    if (m_Dirty & kDirtySamplers)
        ApplySamplers();

    // Uniforms are compared per program: switching programs needs them too.
    CProgram& program = *m_BoundProgram;
    if (program.TargetTransform >= 0 && program.SentTargetTransform != m_TargetTransform)
    {
        glUniform4fv(program.TargetTransform, 1, m_TargetTransform.data());
        program.SentTargetTransform = m_TargetTransform;
    }
    const DWORD factor = RenderState(D3DRS_TEXTUREFACTOR);
    if (program.TextureFactor >= 0 && (!program.TextureFactorSent || program.SentTextureFactor != factor))
    {
        const float color[4] = {static_cast<float>((factor >> 16) & 0xFF) / 255.0f,
                                static_cast<float>((factor >> 8) & 0xFF) / 255.0f,
                                static_cast<float>(factor & 0xFF) / 255.0f, static_cast<float>(factor >> 24) / 255.0f};
        glUniform4fv(program.TextureFactor, 1, color);
        program.SentTextureFactor = factor;
        program.TextureFactorSent = true;
    }
    if (program.Constants >= 0 && program.SentConstantsVersion != m_PsConstantsVersion)
    {
        glUniform4fv(program.Constants, static_cast<GLsizei>(kMaxPixelShaderConstants), &m_PsConstants[0][0]);
        program.SentConstantsVersion = m_PsConstantsVersion;
    }
    return true;
}

void CDevice::ApplyTarget()
{
    const CSurface* target = CurrentTarget();
    glViewport(0, 0, static_cast<GLsizei>(target->GetWidth()), static_cast<GLsizei>(target->GetHeight()));
    // X8 targets with an alpha channel never take alpha writes, so theirs
    // stays 1 (a window without one needs no mask).
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, target->MasksAlpha() ? GL_FALSE : GL_TRUE);
    // Pixel rows run from the top in Direct3D; the window's GL rows run from
    // the bottom, so drawing into it turns the picture upside down, while
    // texture targets keep row 0 at v = 0 for sampling.
    const bool flip = target->IsOnWindow();
    const float sx = 2.0f / static_cast<float>(target->GetWidth());
    const float sy = 2.0f / static_cast<float>(target->GetHeight());
    m_TargetTransform = {sx, flip ? -sy : sy, -1.0f, flip ? 1.0f : -1.0f};
    if (flip != m_TargetFlipped)
    {
        // The flip turns the winding of every triangle.
        m_TargetFlipped = flip;
        m_Dirty |= kDirtyCull;
    }
    m_Dirty &= ~kDirtyTarget;
}

void CDevice::ApplyViewport()
{
    const CSurface* target = CurrentTarget();
    if (m_Viewport.X == 0 && m_Viewport.Y == 0 && m_Viewport.Width >= target->GetWidth() &&
        m_Viewport.Height >= target->GetHeight())
        glDisable(GL_SCISSOR_TEST);
    else
    {
        const auto y = static_cast<GLint>(target->IsOnWindow() ? target->GetHeight() - m_Viewport.Y - m_Viewport.Height
                                                                : m_Viewport.Y);
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(m_Viewport.X), y, static_cast<GLsizei>(m_Viewport.Width),
                  static_cast<GLsizei>(m_Viewport.Height));
    }
    m_Dirty &= ~kDirtyViewport;
}

void CDevice::ApplyBlend()
{
    m_Blending = false;
    if (RenderState(D3DRS_ALPHABLENDENABLE))
    {
        GLenum source = BlendFactor(RenderState(D3DRS_SRCBLEND), GL_ONE);
        GLenum destination = BlendFactor(RenderState(D3DRS_DESTBLEND), GL_ZERO);
        // The two legacy factors set both sides at once.
        if (RenderState(D3DRS_SRCBLEND) == D3DBLEND_BOTHSRCALPHA)
        {
            source = GL_SRC_ALPHA;
            destination = GL_ONE_MINUS_SRC_ALPHA;
        }
        else if (RenderState(D3DRS_SRCBLEND) == D3DBLEND_BOTHINVSRCALPHA)
        {
            source = GL_ONE_MINUS_SRC_ALPHA;
            destination = GL_SRC_ALPHA;
        }
        const GLenum equation = BlendEquation(RenderState(D3DRS_BLENDOP));
        m_Blending = !m_BlendShortcut || !KeepsSource(source, destination, equation);
        if (m_Blending)
        {
            // One factor pair for colour and alpha alike, as Direct3D 9
            // blends without separate alpha blending.
            glBlendFunc(source, destination);
            glBlendEquation(equation);
        }
    }
    if (m_Blending)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    m_Dirty &= ~kDirtyBlend;
}

void CDevice::ApplyCull()
{
    // In a texture target rows are not flipped, so a triangle that is
    // clockwise on the screen (Direct3D's y down) is counter-clockwise,
    // front-facing, to GL; drawn upside down into the window it stays
    // clockwise, back-facing.
    const GLenum clockwise = m_TargetFlipped ? GL_BACK : GL_FRONT;
    switch (RenderState(D3DRS_CULLMODE))
    {
    case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glCullFace(clockwise);
        break;
    case D3DCULL_CCW:
        glEnable(GL_CULL_FACE);
        glCullFace(clockwise == GL_FRONT ? GL_BACK : GL_FRONT);
        break;
    default:
        glDisable(GL_CULL_FACE);
        break;
    }
    m_Dirty &= ~kDirtyCull;
}

bool CDevice::ApplyProgram(bool noPerspective)
{
    CProgram* program = nullptr;
    if (m_PixelShader)
        program = m_PixelShader->GetProgram();
    else
    {
        CProgram*& fixed = m_FixedPrograms[noPerspective ? 1 : 0];
        if (!fixed)
        {
            bool built = false;
            fixed = m_Programs.GetFixedFunction(FixedFunctionKey(noPerspective), &built);
            if (built)
            {
                ++m_Stats.ProgramsBuilt;
                // Linking left the new program bound.
                m_BoundProgram = nullptr;
            }
        }
        program = fixed;
        m_BoundNoPerspective = noPerspective;
    }
    if (!program)
        return false;
    if (program != m_BoundProgram)
    {
        glUseProgram(program->Name);
        m_BoundProgram = program;
        ++m_Stats.ProgramSwitches;
    }
    m_Dirty &= ~kDirtyProgram;
    return true;
}

void CDevice::ApplyTextures()
{
    for (GLuint unit = 0; unit < kMaxSamplers; ++unit)
    {
        if (!(m_DirtyTextureUnits & (1u << unit)))
            continue;
        const GLuint name = m_Textures[unit] ? m_Textures[unit]->GetGlName() : 0;
        if (m_BoundTextures[unit] == name)
            continue;
        if (m_ActiveUnit != unit)
        {
            glActiveTexture(GL_TEXTURE0 + unit);
            m_ActiveUnit = unit;
        }
        glBindTexture(GL_TEXTURE_2D, name);
        m_BoundTextures[unit] = name;
        ++m_Stats.TextureBinds;
    }
    m_DirtyTextureUnits = 0;
    m_Dirty &= ~kDirtyTextures;
}

void CDevice::ApplySamplers()
{
    for (GLuint unit = 0; unit < kMaxSamplers; ++unit)
    {
        if (!(m_DirtySamplerUnits & (1u << unit)))
            continue;
        const DWORD* states = m_SamplerStates[unit];
        const GLuint sampler = m_Samplers[unit];
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(states[D3DSAMP_ADDRESSU], m_HasMirrorClamp));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(states[D3DSAMP_ADDRESSV], m_HasMirrorClamp));
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                            MinFilter(states[D3DSAMP_MINFILTER], states[D3DSAMP_MIPFILTER]));
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                            states[D3DSAMP_MAGFILTER] == D3DTEXF_POINT || states[D3DSAMP_MAGFILTER] == D3DTEXF_NONE
                                ? GL_NEAREST
                                : GL_LINEAR);
        const DWORD border = states[D3DSAMP_BORDERCOLOR];
        const float color[4] = {static_cast<float>((border >> 16) & 0xFF) / 255.0f,
                                static_cast<float>((border >> 8) & 0xFF) / 255.0f,
                                static_cast<float>(border & 0xFF) / 255.0f, static_cast<float>(border >> 24) / 255.0f};
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, color);
    }
    m_DirtySamplerUnits = 0;
    m_Dirty &= ~kDirtySamplers;
}

void CDevice::ApplyLayout(const VertexLayout& layout, UINT stride)
{
    if (m_AppliedFvf == m_Fvf && m_AppliedStride == stride)
        return;
    const auto gap = static_cast<GLsizei>(stride);
    auto at = [](int offset) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, gap, at(0));
    const int colors[2] = {layout.Diffuse, layout.Specular};
    for (GLuint i = 0; i < 2; ++i)
    {
        if (colors[i] >= 0)
        {
            glEnableVertexAttribArray(1 + i);
            glVertexAttribPointer(1 + i, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, gap, at(colors[i]));
        }
        else
        {
            // A vertex without a diffuse colour is opaque white; without a
            // specular colour, black.
            glDisableVertexAttribArray(1 + i);
            const float value = i == 0 ? 1.0f : 0.0f;
            glVertexAttrib4f(1 + i, value, value, value, value);
        }
    }
    for (GLuint i = 0; i < kMaxShaderTexCoords; ++i)
    {
        if (layout.TexCoord[i] >= 0)
        {
            glEnableVertexAttribArray(3 + i);
            glVertexAttribPointer(3 + i, layout.TexCoordSize[i], GL_FLOAT, GL_FALSE, gap, at(layout.TexCoord[i]));
        }
        else
        {
            glDisableVertexAttribArray(3 + i);
            glVertexAttrib4f(3 + i, 0.0f, 0.0f, 0.0f, 1.0f);
        }
    }
    m_AppliedFvf = m_Fvf;
    m_AppliedStride = stride;
    ++m_Stats.LayoutChanges;
}

} // namespace mw::platform::d3d9
