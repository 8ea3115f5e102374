#pragma once

// The device: one OpenGL context on one SDL window, the Direct3D 9 state the
// program sets, and the GL state last sent (so that draws with unchanged
// state cost only the vertex upload and one draw call).

#include <array>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/GlApi.h"
#include "platform/d3d9/ProgramCache.h"
#include "platform/d3d9/StreamBuffer.h"
#include "platform/d3d9/VertexLayout.h"

namespace mw::platform::d3d9
{

class CDirect3D9;
class CTexture;
class CSurface;
class CPixelShader;

constexpr DWORD kMaxTextureStages = 8;
constexpr DWORD kMaxSamplers = 16;
constexpr DWORD kMaxPixelShaderConstants = 32;
constexpr DWORD kMaxPrimitives = 0xFFFFF;
constexpr DWORD kMaxStride = 1024;
// Largest back buffer or offscreen surface side.
constexpr UINT kMaxBackBufferSize = 16384;
// Texture unit used to upload pixels, so that uploads leave the drawing units alone.
constexpr GLuint kUploadUnit = kMaxSamplers;

class CDevice final : public IDirect3DDevice9
{
public:
    // Creates the GL context on the window; *params gets the sizes and
    // format actually used.
    static HRESULT Create(CDirect3D9* direct3d, HWND window, D3DPRESENT_PARAMETERS* params, CDevice** device);

    // IUnknown
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IDirect3DDevice9
    HRESULT TestCooperativeLevel() override;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow,
                    const void* dirtyRegion) override;
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, HANDLE* sharedHandle) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destination) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT GetFVF(DWORD* fvf) override;
    HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT GetPixelShader(IDirect3DPixelShader9** shader) override;
    HRESULT SetPixelShaderConstantF(UINT startRegister, const float* data, UINT vector4fCount) override;
    HRESULT GetPixelShaderConstantF(UINT startRegister, float* data, UINT vector4fCount) override;
    HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override;

    // ---- for the device's resources (textures, surfaces, shaders, queries)

    // Makes the context current on the window; false when the window or the
    // context is gone (GL must not be called then).
    bool MakeCurrent();
    // Lost by the test hook, or its window was destroyed.
    bool IsLost();
    // Every resource counts itself here for its lifetime: the device object
    // lives until the program's last reference and the last resource are gone.
    void AttachChild() { ++m_Children; }
    void DetachChild();
    // Default-pool resources alive (Reset refuses to run while there are any).
    void AddDefaultPoolResource(int delta) { m_DefaultPoolResources += delta; }
    // Binds a texture on the upload unit (context current).
    void BindUploadTexture(GLuint texture);
    // A texture or framebuffer name is about to be deleted.
    void ForgetTexture(GLuint texture);
    void ForgetFramebuffer(GLuint framebuffer);
    void BindFramebuffer(GLuint framebuffer);
    // Clears the whole bound framebuffer to (0, 0, 0, alpha).
    void ClearBoundTarget(float alpha);
    // A program is about to be deleted.
    void ForgetProgram(const CProgram* program);
    CProgramCache& GetPrograms() { return m_Programs; }
    DWORD GetMaxTextureSize() const { return m_Caps.MaxTextureWidth; }
    bool HasS3tc() const { return m_HasS3tc; }
    bool HasMirrorClamp() const { return m_HasMirrorClamp; }
    SDL_Window* GetWindow() const { return SDL_GetWindowFromID(m_WindowId); }
    SDL_GLContext GetContext() const { return m_Context; }

    void SimulateLost(unsigned lostAnswers);
    void SetBlendShortcut(bool enabled)
    {
        m_BlendShortcut = enabled;
        m_Dirty |= kDirtyBlend;
    }
    const DeviceStats& GetStats() const { return m_Stats; }

private:
    enum class LostState
    {
        None,
        Lost,
        NotReset,
    };

    // What has changed since the GL state was last sent.
    enum DirtyBits : uint32_t
    {
        kDirtyTarget = 1u << 0,
        kDirtyViewport = 1u << 1,
        kDirtyBlend = 1u << 2,
        kDirtyCull = 1u << 3,
        kDirtyProgram = 1u << 4,
        kDirtyTextures = 1u << 5,
        kDirtySamplers = 1u << 6,
        kDirtyAll = 0xFFFFFFFFu,
    };

    CDevice(CDirect3D9* direct3d, Uint32 windowId);
    ~CDevice();

    HRESULT Initialise(D3DPRESENT_PARAMETERS* params);
    // Checks presentation parameters and fills in the back-buffer size and format.
    HRESULT ResolvePresentParameters(D3DPRESENT_PARAMETERS* params);
    HRESULT ApplyPresentParameters(const D3DPRESENT_PARAMETERS& params);
    // Reads the layout of the window's framebuffer (context current).
    void ReadWindowFormat();
    // The back buffer can be the window's framebuffer: same size and layout
    // (context current).
    bool WindowFitsBackBuffer(bool* windowAlpha);
    // Measures the window's framebuffer; it is left cleared to opaque black.
    bool WindowFramebufferIs(int width, int height);
    HRESULT CreateBackBuffer();
    // Moves the back buffer to or from the window when the window's size
    // no longer or again fits it (context current).
    void PlaceBackBuffer();
    void DestroyGlObjects();
    // Every state to its Direct3D 9 default; GL state to be sent again.
    void SetDefaultStates();
    // Drops the references held by states (textures, render target, shader).
    void ReleaseBindings();

    // Sends the state a draw or clear needs (context current).
    void ApplyTarget();
    void ApplyViewport();
    // noPerspective: every vertex of the draw has rhw 1.
    bool ApplyDrawState(bool noPerspective);
    void ApplyBlend();
    void ApplyCull();
    bool ApplyProgram(bool noPerspective);
    void ApplyTextures();
    void ApplySamplers();
    void ApplyLayout(const VertexLayout& layout, UINT stride);
    std::string FixedFunctionKey(bool noPerspective) const;
    void ForgetFixedPrograms() { m_FixedPrograms[0] = m_FixedPrograms[1] = nullptr; }
    DWORD RenderState(D3DRENDERSTATETYPE state) const { return m_RenderStates[state]; }
    CSurface* CurrentTarget() const;

    ULONG m_Refs = 1;
    // Resources alive (see AttachChild).
    ULONG m_Children = 0;
    // Set while the device tears its bindings down after its last release.
    bool m_TearingDown = false;
    CDirect3D9* m_Direct3D;
    // The window, found again by id for every use (an SDL_Window pointer
    // would dangle once the window is destroyed).
    Uint32 m_WindowId;
    SDL_GLContext m_Context = nullptr;
    // The GL entry points were loaded for the context (GL may be called).
    bool m_GlLoaded = false;
    D3DPRESENT_PARAMETERS m_Params{};
    D3DCAPS9 m_Caps{};
    bool m_HasS3tc = false;
    // The window's framebuffer: 8 bits of red, green and blue (linear), and its alpha bits.
    bool m_WindowRgb8 = false;
    GLint m_WindowAlphaBits = 0;
    // The window size the framebuffer was last measured at (-1: not yet), and
    // whether the framebuffer had that size.
    int m_MeasuredWidth = -1;
    int m_MeasuredHeight = -1;
    bool m_MeasuredFits = false;
    bool m_HasMirrorClamp = false;
    LostState m_Lost = LostState::None;
    // TestCooperativeLevel answers of D3DERR_DEVICELOST still to give.
    unsigned m_LostAnswers = 0;
    bool m_InScene = false;
    // The device switched the window to full screen (and must switch it back).
    bool m_MadeFullscreen = false;
    int m_DefaultPoolResources = 0;

    CSurface* m_BackBuffer = nullptr;
    // The render target when it is a texture level (holding a texture
    // reference); null while drawing into the back buffer.
    CSurface* m_TextureTarget = nullptr;
    D3DVIEWPORT9 m_Viewport{};

    // Direct3D state, indexed by the state's number.
    DWORD m_RenderStates[256]{};
    DWORD m_StageStates[kMaxTextureStages][33]{};
    DWORD m_SamplerStates[kMaxSamplers][14]{};
    // Held references.
    CTexture* m_Textures[kMaxSamplers]{};
    CPixelShader* m_PixelShader = nullptr;
    DWORD m_Fvf = 0;
    VertexLayout m_Layout{};
    float m_PsConstants[kMaxPixelShaderConstants][4]{};
    // Bumped by every constant change so that programs upload them only then.
    uint64_t m_PsConstantsVersion = 1;

    // GL state as last sent.
    uint32_t m_Dirty = kDirtyAll;
    uint32_t m_DirtyTextureUnits = 0xFFFFFFFFu;
    uint32_t m_DirtySamplerUnits = 0xFFFFFFFFu;
    GLuint m_BoundFramebuffer = ~0u;
    // The vertex shader's pixel-to-NDC mapping: scale x and y, then offset x and y.
    std::array<float, 4> m_TargetTransform = {1.0f, 1.0f, -1.0f, -1.0f};
    // GL blending is on; off while blending is off in Direct3D or could not
    // change a pixel.
    bool m_Blending = false;
    // Blending that could not change a pixel is left off (a test hook turns
    // this off).
    bool m_BlendShortcut = true;
    // The render target's rows are drawn upside down (the window).
    bool m_TargetFlipped = false;
    GLuint m_ActiveUnit = ~0u;
    GLuint m_BoundTextures[kMaxSamplers + 1]{};
    // The fixed-function programs of the current states, by whether they
    // interpolate without perspective (null: to be looked up).
    CProgram* m_FixedPrograms[2] = {};
    // The form the bound fixed-function program was chosen for.
    bool m_BoundNoPerspective = false;
    CProgram* m_BoundProgram = nullptr;
    DWORD m_AppliedFvf = ~0u;
    UINT m_AppliedStride = 0;
    GLuint m_Samplers[kMaxSamplers]{};
    GLuint m_VertexArray = 0;
    CProgramCache m_Programs;
    CStreamBuffer m_Stream;
    DeviceStats m_Stats;
};

} // namespace mw::platform::d3d9
