#pragma once

// The Direct3D 9 device layer: the interfaces, calls and behaviour the
// renderer relies on, drawn with OpenGL 3.3 (core profile) on an SDL window.
//
// What a Direct3D 9 program can count on here:
// - Objects are reference counted (AddRef/Release). Every resource keeps its
//   device alive; states that name an object (SetTexture, SetRenderTarget,
//   SetPixelShader) hold a reference to it until replaced, Reset or the
//   device's last release, so a bound object is never freed under the device.
// - Vertices are drawn from memory only (DrawPrimitiveUP) and must be
//   pre-transformed (D3DFVF_XYZRHW): x, y are render-target pixels with pixel
//   centres on integer coordinates, as in Direct3D 9 (a quad covering pixels
//   0..9 has its edges at -0.5 and 9.5); z is ignored (there is no depth
//   buffer); rhw is used for perspective-correct interpolation.
// - The vertex layout follows the FVF bits in their Direct3D order: position
//   (4 floats), then the diffuse colour (D3DCOLOR, 0xAARRGGBB, bytes B,G,R,A),
//   then the specular colour, then the texture coordinate sets (2 floats
//   unless D3DFVF_TEXCOORDSIZEn says otherwise); the stride may be larger
//   than that (trailing padding). The framework's vertex, FVF 0x1C4 =
//   XYZRHW | DIFFUSE | SPECULAR | TEX1, is 32 bytes:
//       offset  0: float x, y, z, rhw
//       offset 16: D3DCOLOR diffuse
//       offset 20: D3DCOLOR specular (unused while D3DRS_SPECULARENABLE is FALSE)
//       offset 24: float u, v
//   Without D3DFVF_DIFFUSE the diffuse colour is opaque white. The first four
//   texture coordinate sets reach the stages (D3DTSS_TEXCOORDINDEX) and
//   pixel shaders; further sets only take their place in the vertex.
// - Lines leave out their last pixel (the diamond-exit rule); points are one
//   pixel. D3DRS_LASTPIXEL is kept but not applied.
// - Render states that act: ALPHABLENDENABLE, SRCBLEND, DESTBLEND (one factor
//   pair for colour and alpha), BLENDOP, CULLMODE, SPECULARENABLE,
//   TEXTUREFACTOR. The others (depth, fog, lighting, clipping, dithering...)
//   are stored and read back only. Blending whose factors leave the source
//   as it is (ONE and ZERO, added or subtracted) is not done at all: every
//   render target format is fixed-point, so the pixels come out the same.
// - Texture stages follow the fixed-function rules (colour and alpha
//   operations with their arguments, stage 0's D3DTA_CURRENT being the
//   diffuse colour, a stage with D3DTOP_DISABLE ending the cascade). A stage
//   without a texture reads D3DTA_TEXTURE as opaque white, so untextured
//   draws come out in the diffuse colour.
// - Texture rows run from the top (v = 0) in every texture, render targets
//   included; the back buffer is shown with its row 0 at the top of the window.
//   When its size and layout match the window's, the back buffer is the
//   window's own framebuffer and Present only swaps; otherwise Present copies
//   it into the window, scaled to the client area.
// - X8R8G8B8 targets and textures read back and sample with alpha 255.
// - Managed, system-memory and scratch textures keep a CPU copy of their
//   pixels (LockRect reads and writes it; UnlockRect uploads the locked
//   region). Default-pool textures lock only with D3DUSAGE_DYNAMIC; render
//   targets are read with GetRenderTargetData.
// - GetDeviceCaps fills the fields of the D3DCAPS9 declared in D3D9Types.h.
// - Failures return D3DERR_INVALIDCALL (bad arguments, or a call the layer
//   does not support), D3DERR_NOTAVAILABLE (unsupported formats, query types
//   or a GL context that cannot be made) or D3DERR_DEVICELOST; the layer
//   itself writes the details to standard error ("d3d9: ...").
// - Windowed FALSE in the presentation parameters switches the window to SDL
//   full screen in that display mode; a windowed Reset or the device's last
//   release switches it back.
// - A device whose window has been destroyed stays safe to use and release:
//   it reports D3DERR_DEVICELOST and draws nothing.
// - Single-threaded: every call on the thread that created the device.

#include "platform/d3d9/D3D9Types.h"

struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DSurface9;

struct IDirect3DResource9 : IUnknown
{
    virtual D3DRESOURCETYPE GetType() = 0;

protected:
    ~IDirect3DResource9() = default;
};

struct IDirect3DBaseTexture9 : IDirect3DResource9
{
    virtual DWORD GetLevelCount() = 0;

protected:
    ~IDirect3DBaseTexture9() = default;
};

struct IDirect3DTexture9 : IDirect3DBaseTexture9
{
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    // The level's surface, with a reference the caller releases. A level
    // surface shares its texture's reference count.
    virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) = 0;
    // rect: null for the whole level (block formats: edges on 4-pixel
    // boundaries or the level's edge). The pitch is tight: the
    // level width times the bytes per pixel, or one row of 4x4 blocks.
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;

protected:
    ~IDirect3DTexture9() = default;
};

struct IDirect3DSurface9 : IDirect3DResource9
{
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    // Offscreen plain surfaces only (texture levels lock through their texture).
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;
    // A memory device context over a whole 32-bit texture level, locked until
    // ReleaseDC; every other surface has none (D3DERR_INVALIDCALL).
    virtual HRESULT GetDC(HDC* dc) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;

protected:
    ~IDirect3DSurface9() = default;
};

struct IDirect3DQuery9 : IUnknown
{
    virtual D3DQUERYTYPE GetType() = 0;
    virtual DWORD GetDataSize() = 0;
    virtual HRESULT Issue(DWORD flags) = 0;
    // Event queries: S_FALSE while the device still works on the commands
    // given before Issue(D3DISSUE_END), then S_OK with a BOOL TRUE written into
    // as many bytes of data as size allows (size may be smaller than a BOOL).
    virtual HRESULT GetData(void* data, DWORD size, DWORD flags) = 0;

protected:
    ~IDirect3DQuery9() = default;
};

// A pixel shader made from the code of mw::platform::d3d9::PackPixelShaderCode
// (platform/d3d9/PixelShaderCode.h): GLSL text, not Direct3D byte code.
struct IDirect3DPixelShader9 : IUnknown
{
protected:
    ~IDirect3DPixelShader9() = default;
};

struct IDirect3DDevice9 : IUnknown
{
    // D3D_OK, D3DERR_DEVICELOST while lost, D3DERR_DEVICENOTRESET once a
    // Reset can bring the device back.
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) = 0;
    // Fails with D3DERR_INVALIDCALL while the program still holds a
    // default-pool resource or a reference to the back buffer. Every state
    // returns to its default, the render target to the back buffer.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* params) = 0;
    // Shows the back buffer in the window (stretched when the window's size
    // differs). The rectangles, window override and dirty region must be null.
    virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow,
                            const void* dirtyRegion) = 0;
    virtual HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                                  IDirect3DSurface9** surface) = 0;

    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* sharedHandle) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DSurface9** surface, HANDLE* sharedHandle) = 0;
    // Copies a render target (back buffer or render-target texture level) of
    // the same size and format into an offscreen plain surface.
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destination) = 0;
    // Index 0 only. Also sets the viewport to the whole target.
    virtual HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) = 0;
    virtual HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) = 0;

    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // Clears the viewport (or the given rectangles within it) of the render
    // target. Only D3DCLEAR_TARGET: there is no depth or stencil buffer.
    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) = 0;
    // Pre-transformed vertices are not moved by the viewport; it limits
    // drawing and clearing to its rectangle.
    virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) = 0;

    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
    // Stages 0..15 (fixed-function cascades use 0..7).
    virtual HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
    virtual HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) = 0;
    virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;

    // Only between BeginScene and EndScene. Vertices as described at the top.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                    UINT stride) = 0;
    virtual HRESULT SetFVF(DWORD fvf) = 0;
    virtual HRESULT GetFVF(DWORD* fvf) = 0;

    virtual HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) = 0;
    // Null returns to the fixed-function texture stages.
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
    virtual HRESULT GetPixelShader(IDirect3DPixelShader9** shader) = 0;
    // Registers c0..c31 (ps_2_0).
    virtual HRESULT SetPixelShaderConstantF(UINT startRegister, const float* data, UINT vector4fCount) = 0;
    virtual HRESULT GetPixelShaderConstantF(UINT startRegister, float* data, UINT vector4fCount) = 0;

    // D3DQUERYTYPE_EVENT only; a null out pointer asks whether the type is supported.
    virtual HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) = 0;

protected:
    ~IDirect3DDevice9() = default;
};

struct IDirect3D9 : IUnknown
{
    // One adapter: the first SDL display.
    virtual UINT GetAdapterCount() = 0;
    // The display modes of D3DFMT_X8R8G8B8 (every SDL mode of 24 or 32 bits
    // per pixel, or the desktop mode when SDL lists none), in ascending size
    // and refresh rate; 0 for other formats.
    virtual UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
    virtual HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) = 0;
    // The focus window must be an SDL window made with SDL_WINDOW_OPENGL (a
    // handle from HwndFromSdl); the device makes its GL context on it.
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                 D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) = 0;

protected:
    ~IDirect3D9() = default;
};

// Any SDK version is accepted. Initialises SDL's video subsystem for the
// object's lifetime (null when that fails) and asks SDL for the OpenGL
// attributes a device needs (3.3 core, 8-bit colour, no depth buffer), which
// SDL applies to windows made afterwards: make the device's window after this.
IDirect3D9* Direct3DCreate9(UINT sdkVersion);

namespace mw::platform::d3d9
{

// Test hook: makes the device lost as a lost Direct3D 9 device is. The next
// lostAnswers calls of TestCooperativeLevel answer D3DERR_DEVICELOST, the ones
// after D3DERR_DEVICENOTRESET until a Reset succeeds. Meanwhile Present and
// event queries answer D3DERR_DEVICELOST, draws and clears do nothing, and
// Reset fails with D3DERR_DEVICELOST until the lost answers are used up.
void SimulateDeviceLost(IDirect3DDevice9* device, unsigned lostAnswers = 1);

// Test and benchmark hook: with false the device blends whenever
// ALPHABLENDENABLE is set, also where the factors leave the source as it is
// (the picture is the same, the cost is not); true (the default) again skips
// that blending.
void SetBlendShortcut(IDirect3DDevice9* device, bool enabled);

// Work counters of a device, for tests and benchmarks.
struct DeviceStats
{
    // GL draw calls (one per DrawPrimitiveUP that drew anything).
    uint64_t Draws = 0;
    // Those of them drawn with GL blending on.
    uint64_t BlendedDraws = 0;
    // Times the GL program was switched, and programs built (linked).
    uint64_t ProgramSwitches = 0;
    uint64_t ProgramsBuilt = 0;
    // glBindTexture calls made for drawing.
    uint64_t TextureBinds = 0;
    // Times the vertex attribute layout was set up again (FVF or stride change).
    uint64_t LayoutChanges = 0;
    // Times the stream buffer was orphaned (refilled from its start).
    uint64_t StreamOrphans = 0;
    // Presents that had to copy the back buffer into the window (its size or
    // layout differs from the window's); the others only swapped.
    uint64_t PresentCopies = 0;
};
DeviceStats GetDeviceStats(IDirect3DDevice9* device);

// Replaces a whole level of a lockable texture with data, tight rows of the
// level's format (byteCount at least the level's size): what a discarding
// lock of the level filled with those bytes and unlocked does, without the
// copy into the lock's memory. Fails as LockRect would.
HRESULT ReplaceTextureLevel(IDirect3DTexture9* texture, UINT level, const void* data, size_t byteCount);

} // namespace mw::platform::d3d9
