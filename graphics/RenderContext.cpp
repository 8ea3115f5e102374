/*
 * Collects vertices into batches and draws them through Direct3D 9, sending the device only the
 * states that changed. The setters just record wanted states. AddVerticesEx compares them with the
 * applied ones and, on a difference, draws the pending batch before applying them, so vertices are
 * drawn under the states that were wanted when they were added. SetDefaultStates lays the baseline
 * for that comparison, and BeginFrame and EndFrame enclose the drawing of a frame.
 */
#include "graphics/RenderContext.h"

#include <algorithm>
#include <cstring>

#include "graphics/D3DDevice.h"

namespace mw::graphics
{

namespace
{

// By primitive type 1..6 (index 0 unused).
constexpr unsigned kVerticesPerPrimitive[7] = {0, 1, 2, 1, 3, 1, 1};
// The fewest vertices that draw anything. A line strip grows by one vertex at a time but needs two
// for its first line.
constexpr unsigned kMinimumVertices[7] = {0, 1, 2, 2, 3, 3, 3};

// The slots the renderer uses, in the order they are sent.
constexpr unsigned kUsedSlots[] = {1, 2, 3, 4, 5, 6, 11, 13, 14, 16, 17, 18};

// Sampler states live in slots above the texture-stage states they replaced.
bool SamplerOfSlot(unsigned slot, D3DSAMPLERSTATETYPE& sampler)
{
    // The output is written only when the result is true; other slot numbers are used directly as
    // texture-stage states.
    switch (slot)
    {
    case 13:
        sampler = D3DSAMP_ADDRESSU;
        return true;
    case 14:
        sampler = D3DSAMP_ADDRESSV;
        return true;
    case 16:
        sampler = D3DSAMP_MAGFILTER;
        return true;
    case 17:
        sampler = D3DSAMP_MINFILTER;
        return true;
    case 18:
        sampler = D3DSAMP_MIPFILTER;
        return true;
    default:
        return false;
    }
}

unsigned PrimitiveCount(int type, unsigned vertices)
{
    // Vertices that do not complete a primitive are not counted: 7 vertices make 2 triangles as a
    // list but 5 as a strip or fan, which share the default case.
    switch (type)
    {
    case D3DPT_POINTLIST:
        return vertices;
    case D3DPT_LINELIST:
        return vertices / 2;
    case D3DPT_LINESTRIP:
        return vertices >= 2 ? vertices - 1 : 0;
    case D3DPT_TRIANGLELIST:
        return vertices / 3;
    default:
        return vertices >= 3 ? vertices - 2 : 0;
    }
}

IDirect3DDevice9* Device()
{
    return CD3DDevice::GetInstance().GetDevice();
}

} // namespace

CRenderContext::CRenderContext() = default;

void CRenderContext::SetBlendMode(int mode)
{
    // The flag only says that something may have changed. Setting a mode and then setting the old
    // one back leaves it on, but StatesDiffer then finds no difference and the batch goes on.
    m_Dirty = m_Dirty || mode != m_WantedBlend;
    m_WantedBlend = mode;
}

void CRenderContext::SetPixelShader(IDirect3DPixelShader9* shader)
{
    m_Dirty = m_Dirty || shader != m_WantedShader;
    m_WantedShader = shader;
}

void CRenderContext::SetRenderTarget(IDirect3DTexture9* texture)
{
    m_Dirty = m_Dirty || texture != m_WantedTarget;
    m_WantedTarget = texture;
}

void CRenderContext::SetTexture(int stage, IDirect3DTexture9* texture)
{
    if (stage < 0 || stage >= static_cast<int>(kStageCount))
        return;
    m_Dirty = m_Dirty || texture != m_Wanted[stage].Texture;
    m_Wanted[stage].Texture = texture;
}

void CRenderContext::AddVertices(int primitiveIndex, const RenderVertex* vertices, unsigned count)
{
    AddVerticesEx(primitiveIndex, vertices, count, kRenderVertexFvf, kRenderVertexStride);
}

void CRenderContext::AddVerticesEx(int primitiveIndex, const void* vertices, unsigned count, uint32_t fvf,
                                   uint32_t stride)
{
    if (primitiveIndex < static_cast<int>(D3DPT_POINTLIST) || primitiveIndex > static_cast<int>(D3DPT_TRIANGLEFAN) || stride == 0 ||
        stride > kBatchBytes || !vertices)
        return;
    // The flag is tested first to spare the full comparison when no setter changed anything. A
    // batch holds a single primitive type, vertex format and stride, so a change in one of them
    // ends it too.
    if ((m_Dirty && StatesDiffer()) || primitiveIndex != m_PrimitiveType || fvf != m_Fvf || stride != m_Stride)
    {
        // Must come before the lines below: the pending vertices still need the old device states,
        // and Flush reads the old primitive type and stride.
        Flush();
        ApplyStates(false);
        if (fvf != m_Fvf)
        {
            if (IDirect3DDevice9* device = Device())
                device->SetFVF(fvf);
        }
        m_PrimitiveType = primitiveIndex;
        m_PrimitiveIndex = primitiveIndex;
        m_Fvf = fvf;
        m_Stride = stride;
    }
    const auto* bytes = static_cast<const unsigned char*>(vertices);
    const unsigned perPrimitive = kVerticesPerPrimitive[primitiveIndex];
    const unsigned capacity = kBatchBytes / stride;
    // Fills the batch with whole primitives, draws it and goes on with the rest. For a triangle
    // list with room for 10 more vertices and 12 to add, 10 is cut to 9; these are copied and
    // drawn, and the last 3 start the next batch.
    while (count > capacity - m_Count)
    {
        unsigned fit = capacity - m_Count;
        fit -= fit % perPrimitive;
        // Too few for one primitive, so the batch is drawn as it is and the vertices wait for the
        // empty one.
        if (fit < kMinimumVertices[primitiveIndex])
            fit = 0;
        // Without this the loop would not end, since flushing an empty batch frees no room.
        if (fit == 0 && m_Count == 0)
            return; // not even one primitive fits in an empty batch
        std::memcpy(m_Buffer + static_cast<size_t>(m_Count) * stride, bytes, static_cast<size_t>(fit) * stride);
        m_Count += fit;
        bytes += static_cast<size_t>(fit) * stride;
        count -= fit;
        Flush();
    }
    std::memcpy(m_Buffer + static_cast<size_t>(m_Count) * stride, bytes, static_cast<size_t>(count) * stride);
    m_Count += count;
    // The wanted states have been compared by now, so the next call can skip that until a setter
    // changes something.
    m_Dirty = false;
}

// Draws under the states the device has now; wanted states that were not applied yet play no part.
void CRenderContext::Flush()
{
    if (m_Count == 0)
        return;
    const unsigned primitives = PrimitiveCount(m_PrimitiveType, m_Count);
    IDirect3DDevice9* device = Device();
    // Direct3D has finished with the vertex memory when this call returns, so the buffer can be
    // refilled at once.
    if (device && primitives > 0)
        device->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(m_PrimitiveType), primitives, m_Buffer, m_Stride);
    // Emptied even when nothing was drawn, so vertices added without a device are dropped, not
    // kept for later.
    m_Count = 0;
}

bool CRenderContext::StatesDiffer() const
{
    if (m_WantedTarget != m_AppliedTarget || m_WantedShader != m_AppliedShader || m_WantedBlend != m_AppliedBlend)
        return true;
    for (unsigned s = 0; s < kStageCount; ++s)
    {
        if (!(m_Wanted[s] == m_Applied[s]))
            return true;
    }
    return false;
}

// Sends the states that differ, or all of them when forced, and records each as applied. Forcing
// is for moments when the device's real states may not match that record. Without a device the
// record stays as it was.
void CRenderContext::ApplyStates(bool force)
{
    IDirect3DDevice9* device = Device();
    if (!device)
        return;
    for (unsigned s = 0; s < kStageCount; ++s)
    {
        StageStates& wanted = m_Wanted[s];
        StageStates& applied = m_Applied[s];
        for (unsigned slot : kUsedSlots)
        {
            if (!force && wanted.Slots[slot] == applied.Slots[slot])
                continue;
            D3DSAMPLERSTATETYPE sampler;
            if (SamplerOfSlot(slot, sampler))
                device->SetSamplerState(s, sampler, wanted.Slots[slot]);
            else
                device->SetTextureStageState(s, static_cast<D3DTEXTURESTAGESTATETYPE>(slot), wanted.Slots[slot]);
            applied.Slots[slot] = wanted.Slots[slot];
        }
        if (force || wanted.Texture != applied.Texture)
        {
            device->SetTexture(s, wanted.Texture);
            applied.Texture = wanted.Texture;
        }
    }
    if (force || m_WantedTarget != m_AppliedTarget)
    {
        if (m_WantedTarget)
        {
            IDirect3DSurface9* surface = nullptr;
            if (SUCCEEDED(m_WantedTarget->GetSurfaceLevel(0, &surface)) && surface)
            {
                device->SetRenderTarget(0, surface);
                // GetSurfaceLevel added a reference, and the device holds its own while the
                // surface is the target, so this one must be given back.
                surface->Release();
            }
        }
        else if (IDirect3DSurface9* backBuffer = CD3DDevice::GetInstance().GetBackBuffer())
        {
            device->SetRenderTarget(0, backBuffer);
        }
        m_AppliedTarget = m_WantedTarget;
    }
    if (force || m_WantedShader != m_AppliedShader)
    {
        device->SetPixelShader(m_WantedShader);
        m_AppliedShader = m_WantedShader;
    }
    if (force || m_WantedBlend != m_AppliedBlend)
    {
        // With source 100, alpha one half and 60 in the target, BlendNone gives 100, BlendNormal
        // 50 + 30 = 80 and BlendAdditive 50 + 60 = 110.
        switch (m_WantedBlend)
        {
        case BlendNone:
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
            break;
        case BlendNormal:
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            break;
        case BlendAdditive:
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            break;
        default:
            break; // other values leave the factors as they are
        }
        m_AppliedBlend = m_WantedBlend;
    }
}

// Changes only the wanted side; the device keeps its textures bound until the next ApplyStates.
void CRenderContext::ClearStageTextures()
{
    for (StageStates& stage : m_Wanted)
    {
        m_Dirty = m_Dirty || stage.Texture != nullptr;
        stage.Texture = nullptr;
    }
}

bool CRenderContext::SetDefaultStates()
{
    IDirect3DDevice9* device = Device();
    if (!device)
        return false;
    m_Dirty = false;
    m_WantedBlend = BlendNormal;
    m_AppliedBlend = 0;
    m_WantedShader = m_AppliedShader = nullptr;
    m_WantedTarget = m_AppliedTarget = nullptr;

    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_CLIPPING, FALSE);
    device->SetRenderState(D3DRS_DITHERENABLE, FALSE);
    device->SetFVF(kRenderVertexFvf);
    m_Fvf = kRenderVertexFvf;
    m_Stride = kRenderVertexStride;
    // 0 is no valid primitive type, so the next AddVerticesEx is sure to take the branch that
    // applies states and sets the type.
    m_PrimitiveType = 0;
    // Vertices still pending are discarded, not drawn.
    m_Count = 0;

    for (unsigned s = 0; s < kStageCount; ++s)
    {
        StageStates& stage = m_Wanted[s];
        stage = StageStates{};
        // Stage 0 multiplies the texture by the current colour, which in the first stage is the
        // vertex's diffuse colour; the later stages are off.
        const DWORD op = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        stage.Slots[D3DTSS_COLOROP] = op;
        stage.Slots[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        stage.Slots[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        stage.Slots[D3DTSS_ALPHAOP] = op;
        stage.Slots[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        stage.Slots[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        stage.Slots[D3DTSS_TEXCOORDINDEX] = 0;
        stage.Slots[13] = D3DTADDRESS_CLAMP;
        stage.Slots[14] = D3DTADDRESS_CLAMP;
        stage.Slots[16] = D3DTEXF_LINEAR;
        stage.Slots[17] = D3DTEXF_LINEAR;
        stage.Slots[18] = D3DTEXF_NONE;
    }
    // Forced because the applied stage records were not reset above and may not match the device.
    // With no wanted target this also selects the back buffer.
    ApplyStates(true);
    return true;
}

bool CRenderContext::BeginFrame()
{
    IDirect3DDevice9* device = Device();
    // CheckResult is true for a failed call, so a frame that could not begin returns false before
    // anything is cleared or reset.
    if (!device || CheckResult(device->BeginScene(), "Begin scene", 0))
        return false;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0, 0, 0), 0.0f, 0);
    ClearStageTextures();
    // Sends every state again, so changes made to the device outside this class do not last into
    // the frame.
    ApplyStates(true);
    m_Count = 0;
    m_PrimitiveType = 0;
    return true;
}

bool CRenderContext::EndFrame()
{
    // Must come before EndScene, as drawing is allowed only inside a scene.
    Flush();
    ClearStageTextures();
    IDirect3DDevice9* device = Device();
    if (!device)
        return true;
    device->EndScene();
    IDirect3DQuery9* query = nullptr;
    // The event is issued after the frame's last draw, so it is signalled once the device has
    // worked through the frame. If no query can be made, waiting is switched off and later frames
    // do not try again.
    if (m_Wait)
    {
        CheckResult(device->CreateQuery(D3DQUERYTYPE_EVENT, &query), "Create query", 2);
        if (query)
            query->Issue(D3DISSUE_END);
        else
            m_Wait = false;
    }
    const bool presented = !CheckResult(device->Present(nullptr, nullptr, nullptr, nullptr), "Present", 0);
    if (query)
    {
        // A device that never answers must not hang the program: the wait is bounded.
        const DWORD start = GetTickCount();
        BYTE done = 0;
        // S_FALSE means still pending; other results, errors included, end the wait. The flush
        // flag pushes queued commands out so that the event can be reached. The unsigned
        // difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms.
        while (presented && query->GetData(&done, 1, D3DGETDATA_FLUSH) == S_FALSE &&
               GetTickCount() - start < kFrameWaitMs)
            Sleep(0);
        query->Release();
    }
    return true;
}

void CRenderContext::Clear(const CColor& color)
{
    // Draws what was added before the clear first; left pending, it would appear on top of the
    // cleared target.
    Flush();
    if (IDirect3DDevice9* device = Device())
        device->Clear(0, nullptr, D3DCLEAR_TARGET, color.ToArgb(), 0.0f, 0);
}

bool CRenderContext::EnumDisplayModes(std::vector<DisplayMode>& modes)
{
    modes.clear();
    CD3DDevice& holder = CD3DDevice::GetInstance();
    // No Direct3D is not reported as a failure: the result is true and the list stays empty.
    if (!holder.EnsureDirect3D())
        return true;
    IDirect3D9* direct3d = holder.GetDirect3D();
    const UINT count = direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
    for (UINT i = 0; i < count; ++i)
    {
        D3DDISPLAYMODE mode{};
        // A size can appear several times, since adapters list a mode for each refresh rate and
        // the rate is not kept here. Modes that cannot be read are skipped.
        if (SUCCEEDED(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, i, &mode)))
            modes.push_back({mode.Width, mode.Height, 1});
    }
    return true;
}

} // namespace mw::graphics
