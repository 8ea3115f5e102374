#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Color.h"
#include "graphics/RenderVertex.h"
#include "platform/d3d9/D3D9.h"

namespace mw::graphics
{

// A display mode of the adapter: size and the display-mode byte (1 for a
// 32-bit mode, which every listed mode is).
struct DisplayMode
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint8_t Is32BitDisplay = 1;
};

// Sits between the renderer and the device: a cache of the device states
// the 2D renderer uses (two texture stages, render target, pixel shader,
// blend mode), sent only when they change, and a batch that gathers vertices
// of one primitive type and sends them with one DrawPrimitiveUP. Consecutive
// draws with equal states therefore share one device call. It reaches the
// device through CD3DDevice; main thread only.
class CRenderContext
{
public:
    CRenderContext();

    // Wanted states; they reach the device with the next vertices whose
    // states differ from those last sent.
    void SetBlendMode(int mode);
    void SetPixelShader(IDirect3DPixelShader9* shader);
    // Null draws into the back buffer; else level 0 of a render-target texture.
    void SetRenderTarget(IDirect3DTexture9* texture);
    void SetTexture(int stage, IDirect3DTexture9* texture);

    // Primitive index = Direct3D primitive type (2 line list, 4 triangle
    // list, ...). Vertices of the standard format (kRenderVertexFvf).
    void AddVertices(int primitiveIndex, const RenderVertex* vertices, unsigned count);
    void AddVerticesEx(int primitiveIndex, const void* vertices, unsigned count, uint32_t fvf, uint32_t stride);
    // Sends the batch (one DrawPrimitiveUP) and empties it.
    void Flush();

    // BeginScene, clear to opaque black, every state sent once; false when
    // the scene cannot begin.
    bool BeginFrame();
    // Flush, EndScene, Present, then waits for the device to finish the
    // frame (at most kFrameWaitMs). Always true.
    bool EndFrame();
    // The device's default states, all sent; false without a device.
    bool SetDefaultStates();
    // Clears render target 0 to the colour.
    void Clear(const CColor& color);
    // The adapter's X8R8G8B8 modes in its order (duplicates by refresh rate kept).
    bool EnumDisplayModes(std::vector<DisplayMode>& modes);

    // Whether frames still wait for the device (cleared for good when the
    // event query cannot be created).
    bool IsWaitingForDevice() const { return m_Wait; }
    // Vertices in the batch.
    unsigned GetBatchedCount() const { return m_Count; }

    // How long EndFrame waits for a frame the device has not finished.
    static constexpr uint32_t kFrameWaitMs = 100;
    static constexpr unsigned kStageCount = 2;
    static constexpr unsigned kSlotCount = 25;
    static constexpr unsigned kBatchBytes = 192000;

private:
    // Texture and state slots of one stage. Slots are numbered as the
    // texture-stage states; 13, 14, 16, 17, 18 are the sampler states
    // ADDRESSU, ADDRESSV, MAGFILTER, MINFILTER and MIPFILTER.
    struct StageStates
    {
        IDirect3DTexture9* Texture = nullptr;
        DWORD Slots[kSlotCount] = {};

        friend bool operator==(const StageStates&, const StageStates&) = default;
    };

    // Sends the wanted states that differ from the applied ones (all when forced).
    void ApplyStates(bool force);
    bool StatesDiffer() const;
    void ClearStageTextures();

    // Issue an event query at frame end and wait for it.
    bool m_Wait = true;
    bool m_Dirty = false;
    StageStates m_Wanted[kStageCount];
    StageStates m_Applied[kStageCount];
    int m_WantedBlend = BlendNormal;
    int m_AppliedBlend = 0;
    IDirect3DPixelShader9* m_WantedShader = nullptr;
    IDirect3DPixelShader9* m_AppliedShader = nullptr;
    IDirect3DTexture9* m_WantedTarget = nullptr;
    IDirect3DTexture9* m_AppliedTarget = nullptr;

    // The batch. A primitive type of 0 means none (empty after BeginFrame).
    int m_PrimitiveType = 0;
    int m_PrimitiveIndex = 0;
    uint32_t m_Fvf = 0;
    uint32_t m_Stride = 0;
    // Vertices in the buffer.
    unsigned m_Count = 0;
    alignas(16) unsigned char m_Buffer[kBatchBytes];
};

} // namespace mw::graphics
