// The Direct3D state setters and getters of the device. Setters only store
// the value and mark what a draw must send again when the value changed.

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/PixelShader.h"
#include "platform/d3d9/Texture.h"

namespace mw::platform::d3d9
{

namespace
{

// One entry laid over an all-zero table: SetDefaultStates clears m_RenderStates first, so a state
// whose default is 0 may be left out of the list below. State is used there as an unchecked array
// index, so it must lie inside m_RenderStates.
struct StateDefault
{
    D3DRENDERSTATETYPE State;
    DWORD Value;
};

// Direct3D 9's defaults for a device without a depth buffer.
constexpr StateDefault kRenderStateDefaults[] = {
    {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_FILLMODE, 3},
    {D3DRS_SHADEMODE, 2},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_LASTPIXEL, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, 4},
    {D3DRS_ALPHAFUNC, 8},
    {D3DRS_DITHERENABLE, FALSE},
    {D3DRS_ALPHABLENDENABLE, FALSE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_SPECULARENABLE, FALSE},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_LIGHTING, TRUE},
    {D3DRS_COLORVERTEX, TRUE},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_SCISSORTESTENABLE, FALSE},
};

// A getter's read of one state of a table indexed by the state's number.
template <size_t N>
HRESULT ReadState(const DWORD (&states)[N], DWORD type, DWORD* value)
{
    // N is deduced from the array argument, so the bound follows whichever table is passed. On
    // failure *value is left as it was.
    if (type >= N || !value)
        return D3DERR_INVALIDCALL;
    *value = states[type];
    return D3D_OK;
}

// Testing startRegister first keeps the subtraction from going below zero, and subtracting avoids
// a sum that could wrap: register 1 with a count of 0xFFFFFFFF would add up to 0 and look valid. A
// count of 0 passes at a valid register, and the copy then moves nothing.
bool ConstantRangeFits(UINT startRegister, UINT count)
{
    return startRegister < kMaxPixelShaderConstants && count <= kMaxPixelShaderConstants - startRegister;
}

} // namespace

// Needs m_BackBuffer to exist, since the viewport takes its size, and the binding slots to hold
// null or live pointers, since ReleaseBindings releases whatever it finds in them.
void CDevice::SetDefaultStates()
{
    std::fill(std::begin(m_RenderStates), std::end(m_RenderStates), 0u);
    for (const StateDefault& entry : kRenderStateDefaults)
        m_RenderStates[entry.State] = entry.Value;
    for (DWORD stage = 0; stage < kMaxTextureStages; ++stage)
    {
        DWORD* states = m_StageStates[stage];
        // The length comes from the array itself because states is only a pointer and has lost it.
        std::fill(states, states + std::size(m_StageStates[stage]), 0u);
        // Only stage 0 starts enabled. FixedFunctionKey stops at the first disabled color
        // operation, so the default key covers that single stage.
        states[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        states[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        states[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        states[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        states[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        states[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        states[D3DTSS_TEXCOORDINDEX] = stage;
        states[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        states[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        states[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    for (DWORD sampler = 0; sampler < kMaxSamplers; ++sampler)
    {
        DWORD* states = m_SamplerStates[sampler];
        std::fill(states, states + std::size(m_SamplerStates[sampler]), 0u);
        states[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        states[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        states[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        states[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        states[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        states[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        states[D3DSAMP_MAXANISOTROPY] = 1;
    }
    ReleaseBindings();
    m_Fvf = 0;
    m_Layout = ParseFvf(0);
    std::memset(m_PsConstants, 0, sizeof m_PsConstants);
    // The version moves whenever the constants are written, here and in SetPixelShaderConstantF,
    // so values taken at an earlier version can be told apart from the current ones.
    ++m_PsConstantsVersion;
    m_Viewport = {0, 0, m_BackBuffer->GetWidth(), m_BackBuffer->GetHeight(), 0.0f, 1.0f};

    // GL is sent everything again at the next draw.
    m_Dirty = kDirtyAll;
    m_DirtyTextureUnits = 0xFFFFFFFFu;
    m_DirtySamplerUnits = 0xFFFFFFFFu;
    ForgetFixedPrograms();
    m_BoundProgram = nullptr;
    // Differs from the format code 0 stored above, so the reset format does not pass for one
    // already applied. The framebuffer below gets the same value because 0 is a real name in
    // OpenGL, the default framebuffer.
    m_AppliedFvf = ~0u;
    m_AppliedStride = 0;
    m_BoundFramebuffer = ~0u;
}

// Drops the references the device holds on its textures, pixel shader and texture render target.
// Each slot is cleared before its Release, which may destroy the object, so the device is not left
// pointing at a dead one meanwhile.
void CDevice::ReleaseBindings()
{
    for (DWORD stage = 0; stage < kMaxSamplers; ++stage)
    {
        if (CTexture* texture = m_Textures[stage])
        {
            m_Textures[stage] = nullptr;
            texture->Release();
        }
    }
    if (CPixelShader* shader = m_PixelShader)
    {
        m_PixelShader = nullptr;
        shader->Release();
    }
    if (CSurface* target = m_TextureTarget)
    {
        m_TextureTarget = nullptr;
        target->Release();
    }
    m_Dirty = kDirtyAll;
    m_DirtyTextureUnits = 0xFFFFFFFFu;
    ForgetFixedPrograms();
}

HRESULT CDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (state >= std::size(m_RenderStates))
        return D3DERR_INVALIDCALL;
    // An unchanged value leaves the dirty flags alone, so repeating a state costs no extra work at
    // the next draw.
    if (m_RenderStates[state] == value)
        return D3D_OK;
    m_RenderStates[state] = value;
    switch (state)
    {
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_BLENDOP:
        m_Dirty |= kDirtyBlend;
        break;
    case D3DRS_CULLMODE:
        m_Dirty |= kDirtyCull;
        break;
    case D3DRS_SPECULARENABLE:
        // Specular is part of the first byte of FixedFunctionKey, so a change here can call for a
        // different fixed-function program.
        m_Dirty |= kDirtyProgram;
        ForgetFixedPrograms();
        break;
    default:
        // The texture factor is a uniform, compared at every draw; the other
        // states (depth, fog, lighting, clipping...) have no effect here.
        break;
    }
    return D3D_OK;
}

HRESULT CDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    return ReadState(m_RenderStates, state, value);
}

HRESULT CDevice::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
    auto* wanted = static_cast<CTexture*>(texture);
    // Null is accepted and unbinds the stage. A texture of another device, or one without an
    // OpenGL name, is refused before any reference count changes.
    if (stage >= kMaxSamplers || (wanted && (wanted->GetOwner() != this || !wanted->GetGlName())))
        return D3DERR_INVALIDCALL;
    CTexture* old = m_Textures[stage];
    if (old == wanted)
        return D3D_OK;
    // The stage's reference keeps the texture alive while it is bound.
    if (wanted)
        wanted->AddRef();
    m_Textures[stage] = wanted;
    // Released only after the slot holds the new texture, as this may be the last reference to the
    // old one.
    if (old)
        old->Release();
    m_Dirty |= kDirtyTextures;
    // One bit per stage: binding at stage 2 sets bit value 4, leaving the other units' bits as
    // they were.
    m_DirtyTextureUnits |= 1u << stage;
    // Whether a stage has a texture decides its program.
    if (!old != !wanted && stage < kMaxTextureStages)
    {
        // Replacing one texture with another only marks the unit. Going from null to a texture, or
        // back, also flips the presence byte in FixedFunctionKey, so the programs must be chosen
        // again.
        m_Dirty |= kDirtyProgram;
        ForgetFixedPrograms();
    }
    return D3D_OK;
}

HRESULT CDevice::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture)
{
    if (stage >= kMaxSamplers || !texture)
        return D3DERR_INVALIDCALL;
    *texture = m_Textures[stage];
    // The caller receives its own reference and must release it. An empty stage gives null and
    // still succeeds.
    if (*texture)
        (*texture)->AddRef();
    return D3D_OK;
}

HRESULT CDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (stage >= kMaxTextureStages || type >= std::size(m_StageStates[0]))
        return D3DERR_INVALIDCALL;
    if (m_StageStates[stage][type] == value)
        return D3D_OK;
    m_StageStates[stage][type] = value;
    // Stage states feed FixedFunctionKey, so the program choice is dropped along with the old
    // value.
    m_Dirty |= kDirtyProgram;
    ForgetFixedPrograms();
    return D3D_OK;
}

HRESULT CDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    // The stage is checked before it picks a row; ReadState checks only the index within that row.
    return stage < kMaxTextureStages ? ReadState(m_StageStates[stage], type, value) : D3DERR_INVALIDCALL;
}

HRESULT CDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    if (sampler >= kMaxSamplers || type >= std::size(m_SamplerStates[0]))
        return D3DERR_INVALIDCALL;
    if (m_SamplerStates[sampler][type] == value)
        return D3D_OK;
    m_SamplerStates[sampler][type] = value;
    m_Dirty |= kDirtySamplers;
    // Sampler states are not part of the program key, so only this unit's sampler is marked.
    m_DirtySamplerUnits |= 1u << sampler;
    return D3D_OK;
}

HRESULT CDevice::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value)
{
    return sampler < kMaxSamplers ? ReadState(m_SamplerStates[sampler], type, value) : D3DERR_INVALIDCALL;
}

HRESULT CDevice::SetFVF(DWORD fvf)
{
    // m_Layout is the parsed form of m_Fvf, so the two must change together; parsing is skipped
    // when the code stays the same.
    if (fvf != m_Fvf)
    {
        m_Fvf = fvf;
        m_Layout = ParseFvf(fvf);
    }
    return D3D_OK;
}

HRESULT CDevice::GetFVF(DWORD* fvf)
{
    if (!fvf)
        return D3DERR_INVALIDCALL;
    *fvf = m_Fvf;
    return D3D_OK;
}

HRESULT CDevice::SetPixelShader(IDirect3DPixelShader9* shader)
{
    auto* wanted = static_cast<CPixelShader*>(shader);
    if (wanted && wanted->GetOwner() != this)
        return D3DERR_INVALIDCALL;
    if (wanted == m_PixelShader)
        return D3D_OK;
    // The new reference is taken before the old one is dropped. Null skips this and returns the
    // device to having no pixel shader.
    if (wanted)
        wanted->AddRef();
    CPixelShader* old = m_PixelShader;
    m_PixelShader = wanted;
    if (old)
        old->Release();
    // The fixed-function programs are kept, because the pixel shader is not an input of their key.
    m_Dirty |= kDirtyProgram;
    return D3D_OK;
}

HRESULT CDevice::GetPixelShader(IDirect3DPixelShader9** shader)
{
    if (!shader)
        return D3DERR_INVALIDCALL;
    *shader = m_PixelShader;
    if (*shader)
        (*shader)->AddRef();
    return D3D_OK;
}

HRESULT CDevice::SetPixelShaderConstantF(UINT startRegister, const float* data, UINT vector4fCount)
{
    if (!data || !ConstantRangeFits(startRegister, vector4fCount))
        return D3DERR_INVALIDCALL;
    // A register is four floats, so 3 registers copy 48 bytes, starting at the row of
    // startRegister.
    std::memcpy(m_PsConstants[startRegister], data, sizeof(float) * 4 * vector4fCount);
    ++m_PsConstantsVersion;
    return D3D_OK;
}

HRESULT CDevice::GetPixelShaderConstantF(UINT startRegister, float* data, UINT vector4fCount)
{
    if (!data || !ConstantRangeFits(startRegister, vector4fCount))
        return D3DERR_INVALIDCALL;
    std::memcpy(data, m_PsConstants[startRegister], sizeof(float) * 4 * vector4fCount);
    return D3D_OK;
}

// Builds the key from one flag byte followed by kStageKeyBytes bytes for each stage before the
// first disabled one. Bytes may be zero, so the key must be handled by its length and not as a C
// string. A setter that changes an input read here must also call ForgetFixedPrograms.
std::string CDevice::FixedFunctionKey(bool noPerspective) const
{
    std::string key(1, static_cast<char>((m_RenderStates[D3DRS_SPECULARENABLE] ? kKeySpecular : 0) |
                                         (noPerspective ? kKeyNoPerspective : 0)));
    for (DWORD stage = 0; stage < kMaxTextureStages; ++stage)
    {
        const DWORD* states = m_StageStates[stage];
        // Later stages have no effect once one is disabled, so settings that differ only there
        // share a key.
        if (states[D3DTSS_COLOROP] == D3DTOP_DISABLE)
            break;
        // The low 16 bits select the coordinate set and the high bits hold generation flags, which
        // are dropped: 0x00010001 gives set 1. Larger sets are clamped to the last one the shaders
        // have.
        const DWORD coordinates = std::min<DWORD>(states[D3DTSS_TEXCOORDINDEX] & 0xFFFFu, kMaxShaderTexCoords - 1);
        const DWORD values[kStageKeyBytes] = {states[D3DTSS_COLOROP],   states[D3DTSS_COLORARG1],
                                              states[D3DTSS_COLORARG2], states[D3DTSS_ALPHAOP],
                                              states[D3DTSS_ALPHAARG1], states[D3DTSS_ALPHAARG2],
                                              coordinates,              m_Textures[stage] ? 1u : 0u};
        // Clamping keeps a large value from wrapping into a small one: 0x102 is stored as 0xFF,
        // where a bare cast would make it 2.
        for (DWORD value : values)
            key.push_back(static_cast<char>(std::min<DWORD>(value, 0xFFu)));
    }
    return key;
}

} // namespace mw::platform::d3d9
