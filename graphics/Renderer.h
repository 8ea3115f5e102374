#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Matrix3.h"
#include "graphics/Color.h"
#include "graphics/RenderContext.h"
#include "graphics/RenderStateStack.h"
#include "platform/d3d9/D3D9.h"

namespace mw::graphics
{

class CPixelShader;

// Two floats: the scale from virtual units to window pixels, or the
// letterbox offset in window pixels.
struct Vector2
{
    float X = 0.0f;
    float Y = 0.0f;
};

// A rectangle of floats: position and size.
struct RectF
{
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
};

// A rectangle in texture coordinates (0..1 spans the texture).
struct TextureRect
{
    float UMin = 0.0f;
    float VMin = 0.0f;
    float UMax = 1.0f;
    float VMax = 1.0f;
};

// What a nine-patch needs to know of its surface: the size the surface is
// shown at, and the texture-coordinate size of the surface's frame 0 (the
// whole picture the shown size stands for).
struct NinePatchSource
{
    float NaturalWidth = 0.0f;
    float NaturalHeight = 0.0f;
    float FrameUvWidth = 0.0f;
    float FrameUvHeight = 0.0f;
};

// The scale k and letterbox offset that map a virtual screen of sourceWidth
// x sourceHeight onto a window of width x height. With keep set the virtual
// screen keeps its proportions and is centred between bars; otherwise it is
// stretched. No source size, a source equal to the window, or a window with
// no area gives k = (1, 1) and no offset.
void ComputeAspect(Vector2& k, Vector2& offset, int sourceWidth, int sourceHeight, unsigned width, unsigned height,
                   bool keep);

// The one 2D renderer of the program. It maps the virtual screen (the size
// all game and GUI code draws in) onto the window with letterboxing, creates
// and resets the device through CD3DDevice when the window or the screen
// mode changes, survives a lost device, begins and ends every frame, and
// draws everything through its render-state stacks and the render context's
// batch.
//
// Drawing contract: positions are virtual units; a vertex lands on window
// pixel (x * k + offset) after the current transform, is clipped against the
// current clip region and shifted by half a pixel. A draw whose colour or
// current colour has alpha 0 draws nothing.
//
// The renderer calls no layer above it. What it needs from them it is
// given: the window handle, a viewport listener (the GUI maps mouse pixels
// back into virtual units with it), the application's screen-mode change,
// and the release of device textures and shaders before a reset.
class CRenderer
{
public:
    // Called after every recompute of the aspect with the letterboxed
    // viewport (window pixels) and the scale k.
    using ViewportListener = std::function<void(const RectF& viewport, const Vector2& k)>;
    // The application's screen-mode change; the renderer asks for one when
    // the platform requested the mode again. It ends in SetScreenMode.
    using ScreenModeChange = std::function<bool(bool fullscreen, uint8_t is32BitDisplay, unsigned width, unsigned height)>;
    // The application's stored window size (windowed mode).
    using WindowSizeSource = std::function<void(unsigned& width, unsigned& height)>;
    // Owners of device resources: render-target textures must go before a
    // reset; every texture and shader before the device is recreated. The
    // shader resolver gives the device shader of a pixel shader (null: none).
    struct DeviceResourceHooks
    {
        std::function<void()> ReleaseRenderTargets;
        std::function<void()> ReleaseAllDeviceTextures;
        std::function<void()> ReleaseAllPixelShaders;
        std::function<IDirect3DPixelShader9*(CPixelShader*)> GetDeviceShader;
    };

    // A failed device creation or reset is tried again at most this often.
    static constexpr uint32_t kDeviceRetryMs = 1000;

    CRenderer();
    ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // ---- wiring
    // The main window the device is made for. A new window also lets a
    // device that failed be tried again at once.
    void SetWindow(HWND window);
    HWND GetWindow() const { return m_Window; }
    void SetViewportListener(ViewportListener listener) { m_ViewportListener = std::move(listener); }
    void SetScreenModeHost(ScreenModeChange change, WindowSizeSource windowSize);
    void SetDeviceResourceHooks(DeviceResourceHooks hooks) { m_Hooks = std::move(hooks); }

    // ---- device, screen mode and frames
    // Fills the display-mode list of the default adapter. Returns true.
    bool PrepareDevice();
    // (Re)creates or resets the device for the current size and mode and
    // recomputes the aspect. False when no usable device resulted; the
    // failure has been logged and BeginFrame tries again later.
    bool InitGraphics();
    // Applies a screen mode; false when the device could not be made for it.
    // Unchanged values do nothing and report the state of the last attempt.
    bool SetScreenMode(bool fullscreen, uint8_t is32BitDisplay, unsigned width, unsigned height);
    // The platform layer asks for the screen mode to be applied again, with
    // the display-mode byte of the new desktop mode.
    void RequestScreenModeChange(uint8_t is32BitDisplay);
    // Serves a windowed request through the application's screen-mode change
    // (a full-screen request is served by the next frame's device check).
    void ApplyPendingScreenMode();
    // The device test at the start of a frame: false when nothing may be drawn.
    bool CheckDevice();
    // False when nothing may be drawn this frame.
    bool BeginFrame();
    // Flushes, presents and waits for the device. Returns true.
    bool EndFrame();
    void SetKeepAspectRatio(bool keep);
    void SetSourceSize(int width, int height);
    // keepDevice: release only render targets and the back-buffer surface;
    // otherwise every texture, shader and the device.
    void ReleaseDeviceResources(bool keepDevice);

    // ---- accessors
    void GetSourceSize(int& width, int& height) const;
    const Vector2& GetAspectK() const { return m_AspectK; }
    const Vector2& GetAspectOffset() const { return m_AspectOffset; }
    // The letterboxed viewport in window pixels.
    RectF GetViewportRect() const;
    unsigned GetWidth() const { return m_Width; }
    unsigned GetHeight() const { return m_Height; }
    bool IsFullscreen() const { return m_IsFullscreen; }
    uint8_t GetIs32BitDisplay() const { return m_Is32BitDisplay; }
    bool GetKeepAspectRatio() const { return m_KeepAspectRatio; }
    bool IsDeviceLost() const { return m_DeviceLost; }
    const std::vector<DisplayMode>& GetDisplayModes() const { return m_DisplayModes; }
    CRenderContext& GetRenderContext() { return *m_Context; }
    CRenderStateStack& GetStateStack() { return *m_Stacks; }

    // ---- render states (all act on the tops of the stacks)
    void PushState() { m_Stacks->PushState(); }
    void PopState() { m_Stacks->PopState(); }
    void PushTransform() { m_Stacks->PushTransform(); }
    void PopTransform() { m_Stacks->PopTransform(); }
    void PushColor() { m_Stacks->PushColor(); }
    void PopColor() { m_Stacks->PopColor(); }
    void PushBlendMode() { m_Stacks->PushBlendMode(); }
    void PopBlendMode() { m_Stacks->PopBlendMode(); }
    void MultiplyTransform(const core::CMatrix3& m) { m_Stacks->MultiplyTransform(m); }
    const core::CMatrix3& GetTransform() const { return m_Stacks->GetTransform(); }
    void SetColor(const CColor& color) { m_Stacks->SetColor(color); }
    const CColor& GetColor() const { return m_Stacks->GetColor(); }
    void SetBlendMode(int mode) { m_Stacks->SetBlendMode(mode); }
    void SetPixelShader(CPixelShader* shader) { m_Stacks->SetPixelShader(shader); }
    // Corners top-left, top-right, bottom-right, bottom-left in virtual units.
    void SetClipRect(const core::CPointF quad[4]) { m_Stacks->SetClipRect(quad); }
    // Null: the back buffer. A render-target texture: draw into it. Any
    // other texture is ignored.
    void SetRenderTarget(IDirect3DTexture9* texture);

    // ---- draw calls (positions in virtual units)
    // The surface draws (by surface, frame or pixel rectangle) and the text
    // draws are thin layers over these that come with CSurface and the text
    // renderer: they take the surface's device texture and sizes and call
    // DrawTexture, DrawTextureQuad or DrawTextureNinePatch.
    // Triangles (p0, p1, p2) and (p0, p2, p3), untextured, kept inside the window.
    void FillQuad(const core::CPointF p[4], const CColor& color);
    void DrawLine(core::CPointF a, core::CPointF b, const CColor& color);
    // Four lines around (x, y, width, height).
    void DrawRect(const RectF& rect, const CColor& color);
    // The texture rectangle of a device texture into the destination
    // rectangle (the core of every surface draw). A white colour takes the
    // current colour as it is, any other is modulated by it. Nothing for a
    // null texture.
    void DrawTexture(IDirect3DTexture9* texture, const RectF& destination, const TextureRect& uv, const CColor& color);
    // A textured quadrilateral (corners top-left, top-right, bottom-right,
    // bottom-left) as four triangles around its centre.
    void DrawTextureQuad(IDirect3DTexture9* texture, const core::CPointF quad[4], const TextureRect& uv,
                         const CColor& color);
    // A nine-patch: corners of a third of the source, edges and centre tiled
    // with whole tiles and one partial tile, or drawn plainly when the
    // destination is smaller than the source or equal to it. At most
    // kMaxNinePatchTiles tiles per axis; beyond that the middle of that axis
    // is one stretched piece.
    void DrawTextureNinePatch(IDirect3DTexture9* texture, const RectF& destination, const TextureRect& uv,
                              const NinePatchSource& source, const CColor& color);
    static constexpr int kMaxNinePatchTiles = 256;

    // A source rectangle in texture pixels as texture coordinates; false
    // (nothing to draw from) when the texture has no size or the rectangle
    // is empty.
    static bool PixelRectToTextureRect(int16_t x, int16_t y, int16_t width, int16_t height, unsigned textureWidth,
                                       unsigned textureHeight, TextureRect& uv);

private:
    class CBatchSink;

    void Recompute();
    // Maps, clips and batches vertices of one draw call (primitive: 2 line
    // list, 4 triangle list). keepInWindow: cut the shape at the window's edges.
    void Submit(int primitive, IDirect3DTexture9* texture, RenderVertex* vertices, unsigned count, bool keepInWindow);
    // The same for vertices already in window pixels: clipped and batched.
    void SubmitMapped(int primitive, IDirect3DTexture9* texture, RenderVertex* vertices, unsigned count);
    // The colour a textured draw uses; false when it draws nothing.
    bool TexturedColor(const CColor& color, uint32_t& diffuse) const;
    bool ModulatedColor(const CColor& color, uint32_t& diffuse) const;
    IDirect3DPixelShader9* CurrentDeviceShader() const;
    // Releases shaders, textures and the device before it is made anew.
    void ReleaseEverything();

    bool m_KeepAspectRatio = true;
    bool m_IsFullscreen = false;
    // Window (back-buffer) size in pixels.
    unsigned m_Width = 0;
    unsigned m_Height = 0;
    // Display-mode byte of the current mode: 1 for a 32-bit mode.
    uint8_t m_Is32BitDisplay = 0;
    std::vector<DisplayMode> m_DisplayModes;
    std::unique_ptr<CRenderStateStack> m_Stacks;
    std::unique_ptr<CRenderContext> m_Context;
    // The device was found lost, or could not be made; the next frame re-initialises.
    bool m_DeviceLost = false;
    // The virtual screen size.
    int m_SourceWidth = 0;
    int m_SourceHeight = 0;
    Vector2 m_AspectK{1.0f, 1.0f};
    Vector2 m_AspectOffset{0.0f, 0.0f};
    // The platform asked for the screen mode to be applied again.
    bool m_ModeChangePending = false;
    // The next windowed/full-screen switch frees every device resource and the device first.
    bool m_RecreateOnModeSwitch = false;
    uint8_t m_PendingIs32BitDisplay = 0;

    HWND m_Window = nullptr;
    ViewportListener m_ViewportListener;
    ScreenModeChange m_ScreenModeChange;
    WindowSizeSource m_WindowSize;
    DeviceResourceHooks m_Hooks;
    // The last device attempt failed, when (tick count), and for which mode;
    // the same attempt is not logged again.
    bool m_InitFailed = false;
    uint32_t m_InitTick = 0;
    unsigned m_FailedWidth = 0;
    unsigned m_FailedHeight = 0;
    bool m_FailedFullscreen = false;
    // The last cooperative-level answer, logged only when it changes.
    HRESULT m_CooperativeLevel = S_OK;
};

// Pops the renderer's states when it goes out of scope; callers call
// PushState before making it.
class CRenderStateScope
{
public:
    explicit CRenderStateScope(CRenderer& renderer) : m_Renderer(renderer) {}
    ~CRenderStateScope() { m_Renderer.PopState(); }
    CRenderStateScope(const CRenderStateScope&) = delete;
    CRenderStateScope& operator=(const CRenderStateScope&) = delete;

private:
    CRenderer& m_Renderer;
};

} // namespace mw::graphics
