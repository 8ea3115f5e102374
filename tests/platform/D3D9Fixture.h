/*
 * Gives each test a live Direct3D 9 device, a way to draw quads in target pixels and a way to get
 * the result back as plain integers. SetUp makes the video subsystem, window, Direct3D object and
 * device in that order, and TearDown undoes them in reverse. A test sets states, draws through
 * DrawQuad or DrawIntoTarget, and compares what ReadTarget copied out of video memory. All helpers
 * work on the one device, so render states, bound textures, the vertex format and the render
 * target carry over from one draw to the next within a test.
 */
#pragma once

// A device on a hidden offscreen SDL window, with helpers to draw the
// framework's vertices and read pixels back.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/d3d9/D3D9.h"
#include "platform/sdl/SdlHandles.h"

namespace mw::test
{

// The framework's vertex, FVF 0x1C4.
struct TLVertex
{
    // Positions are already in target pixels, so no world, view or projection matrix applies; the
    // quads here use z 0 and rhw 1.
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    D3DCOLOR specular;
    float u, v;
};
// 16 bytes of position, two 4-byte colours and 8 bytes of texture coordinates. The size doubles as
// the stride in DrawQuad, so padding or a new field would put the vertices out of step with the
// FVF.
static_assert(sizeof(TLVertex) == 32);
constexpr DWORD kTLVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
// 0x004 + 0x040 + 0x080 + 0x100 = 0x1C4.
static_assert(kTLVertexFvf == 0x1C4);

// Pixels print as 0xAARRGGBB.
inline std::string Hex(uint32_t argb)
{
    // The prefix, eight digits and the terminator take 11 bytes, so the text is never cut short.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", argb);
    return text;
}

// Every channel within `tolerance` of the expected one.
inline ::testing::AssertionResult ArgbNear(uint32_t actual, uint32_t expected, int tolerance)
{
    // Goes from blue at shift 0 up to alpha at shift 24. The limit is inclusive: 0x80 against 0x82
    // passes with tolerance 2 and fails with 1.
    for (int shift = 0; shift < 32; shift += 8)
    {
        // Signed, so that both differences below can go negative instead of wrapping round.
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance)
            return ::testing::AssertionFailure() << Hex(actual) << " is not within " << tolerance << " of "
                                                 << Hex(expected);
    }
    return ::testing::AssertionSuccess();
}

class D3D9Fixture : public ::testing::Test
{
protected:
    // At uses this width by default, which holds as long as the back buffer is as wide as the
    // window.
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once with the later pointers still null. GoogleTest runs
        // TearDown even then, which is why that checks each pointer.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Made with SDL's default GL attributes, before the Direct3D object
        // asks for its own: the device must not depend on the window's format.
        m_Window = SDL_CreateWindow("d3d9", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_Window, nullptr) << SDL_GetError();
        m_D3D = Direct3DCreate9(31);
        ASSERT_NE(m_D3D, nullptr);
        m_Device = CreateDevice();
        ASSERT_NE(m_Device, nullptr);
    }

    void TearDown() override
    {
        // The device goes first because it was made from the Direct3D object and draws to the
        // window.
        if (m_Device)
            m_Device->Release();
        if (m_D3D)
            m_D3D->Release();
        if (m_Window)
            SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The parameters the renderer's device holder uses for a window.
    static D3DPRESENT_PARAMETERS WindowedParams()
    {
        // Zeroed, so the back buffer width and height stay 0, which for a windowed device means
        // the size of the window's client area.
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.BackBufferCount = 1;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.Windowed = TRUE;
        params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return params;
    }

    // Returns null after recording a failure, so the caller must check. The caller owns the
    // reference.
    IDirect3DDevice9* CreateDevice()
    {
        D3DPRESENT_PARAMETERS params = WindowedParams();
        IDirect3DDevice9* device = nullptr;
        const HRESULT result = m_D3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, HwndFromSdl(m_Window),
                                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device);
        EXPECT_EQ(result, D3D_OK);
        // The vertex format is device state and DrawQuad relies on it. A test that sets another
        // format or resets the device has to set this one again before using DrawQuad.
        if (device)
            device->SetFVF(kTLVertexFvf);
        return device;
    }

    // The states the framework's render context sets: blending as given,
    // stage 0 texture x diffuse, stage 1 off, clamped point sampling.
    void SetFrameworkStates(DWORD source = D3DBLEND_SRCALPHA, DWORD destination = D3DBLEND_INVSRCALPHA)
    {
        // With the defaults a pixel becomes source x alpha + destination x (1 - alpha). Passing
        // D3DBLEND_ONE and D3DBLEND_ZERO writes the source unchanged, whatever the target held.
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        m_Device->SetRenderState(D3DRS_SRCBLEND, source);
        m_Device->SetRenderState(D3DRS_DESTBLEND, destination);
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        m_Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        // Stage 0 has no stage before it, so the current colour is the interpolated diffuse one.
        m_Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
        m_Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        m_Device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        m_Device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        m_Device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        m_Device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        // Point sampling gives whole texels, never a mix of neighbours, so tests can compare exact
        // colours.
        m_Device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        m_Device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    }

    // The two triangles of the renderer's DrawSurface, covering the pixels
    // [x0, x1) x [y0, y1): edges half a pixel before the centres.
    static void QuadVertices(TLVertex* out, float x0, float y0, float x1, float y1, D3DCOLOR color, float u0 = 0.0f,
                             float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f)
    {
        // Direct3D 9 puts pixel centres at whole coordinates. For x0 = 0 and x1 = 4 the edges are
        // -0.5 and 3.5, which takes in centres 0 to 3. At centre 0 u is 0.5 / 4 = 0.125, the
        // middle of the first texel of a 4-wide texture.
        const TLVertex tl{x0 - 0.5f, y0 - 0.5f, 0, 1, color, 0, u0, v0};
        const TLVertex tr{x1 - 0.5f, y0 - 0.5f, 0, 1, color, 0, u1, v0};
        const TLVertex bl{x0 - 0.5f, y1 - 0.5f, 0, 1, color, 0, u0, v1};
        const TLVertex br{x1 - 0.5f, y1 - 0.5f, 0, 1, color, 0, u1, v1};
        // The triangles share the edge from tr to bl and wind the same way.
        const TLVertex quad[6] = {tl, tr, bl, bl, tr, br};
        std::copy(quad, quad + 6, out);
    }

    // Needs the fixture's vertex format set and a scene begun. Texture, shader and blending are
    // whatever the device holds. The vertices can live on the stack because a DrawPrimitiveUP call
    // is done with them when it returns.
    HRESULT DrawQuad(float x0, float y0, float x1, float y1, D3DCOLOR color, float u0 = 0.0f, float v0 = 0.0f,
                     float u1 = 1.0f, float v1 = 1.0f)
    {
        TLVertex quad[6];
        QuadVertices(quad, x0, y0, x1, y1, color, u0, v0, u1, v1);
        return m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(TLVertex));
    }

    // The pixels of a render target as 0xAARRGGBB, row 0 first.
    std::vector<uint32_t> ReadTarget(IDirect3DSurface9* target)
    {
        // The copy must match the target in size and format, or GetRenderTargetData refuses it.
        D3DSURFACE_DESC desc{};
        target->GetDesc(&desc);
        IDirect3DSurface9* copy = nullptr;
        std::vector<uint32_t> pixels;
        // A failed read gives an empty vector, which callers notice by its size or by At throwing.
        if (m_Device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                  nullptr) != D3D_OK)
            return pixels;
        if (m_Device->GetRenderTargetData(target, copy) == D3D_OK)
        {
            D3DLOCKED_RECT locked{};
            copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
            for (UINT y = 0; y < desc.Height; ++y)
            {
                // Rows start Pitch bytes apart, which may be more than the width needs. Pixels are
                // read as 32-bit values, so the target's format must have 4 bytes per pixel.
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                     static_cast<size_t>(y) * locked.Pitch);
                pixels.insert(pixels.end(), row, row + desc.Width);
            }
            copy->UnlockRect();
        }
        copy->Release();
        return pixels;
    }

    std::vector<uint32_t> ReadBackBuffer()
    {
        // GetBackBuffer adds a reference, hence the Release below. Read before any Present, since
        // the discard swap effect leaves the contents undefined after one.
        IDirect3DSurface9* backBuffer = nullptr;
        m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
        std::vector<uint32_t> pixels = ReadTarget(backBuffer);
        backBuffer->Release();
        return pixels;
    }

    // A managed texture of w x h filled from the bytes of level 0 as laid out
    // in memory (rows of the format's tight pitch).
    IDirect3DTexture9* MakeTexture(UINT width, UINT height, D3DFORMAT format, const void* bytes, size_t size)
    {
        IDirect3DTexture9* texture = nullptr;
        // ASSERT works only in functions returning void, so failures here are recorded with EXPECT
        // and a null texture is returned.
        EXPECT_EQ(m_Device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        if (!texture)
            return nullptr;
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK), D3D_OK);
        // Block formats store one row for every four lines, rounded up. An 8 x 8 DXT1 level of 32
        // bytes has two block rows of 16 bytes; a 4 x 4 A8R8G8B8 level of 64 bytes has four rows
        // of 16.
        const size_t rowBytes = size / (format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5
                                            ? (height + 3) / 4
                                            : height);
        // The source is tightly packed while the locked rows are Pitch apart, so one copy of the
        // whole level would not do.
        for (size_t offset = 0, row = 0; offset < size; offset += rowBytes, ++row)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch,
                        static_cast<const uint8_t*>(bytes) + offset, rowBytes);
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        return texture;
    }

    // Needs width x height values, row 0 first. The caller releases the texture.
    IDirect3DTexture9* MakeArgbTexture(UINT width, UINT height, const std::vector<uint32_t>& argb)
    {
        return MakeTexture(width, height, D3DFMT_A8R8G8B8, argb.data(), argb.size() * 4);
    }

    // Draws a quad with the texture over the whole of a new width x height
    // render target of the format, with the states as they are, and returns
    // the target's pixels (alpha included).
    std::vector<uint32_t> DrawIntoTarget(IDirect3DTexture9* texture, UINT width, UINT height, D3DFORMAT format,
                                         D3DCOLOR diffuse)
    {
        // The target is not cleared, so with blending on the result would depend on undefined
        // contents.
        IDirect3DTexture9* target = nullptr;
        EXPECT_EQ(m_Device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &target,
                                          nullptr),
                  D3D_OK);
        if (!target)
            return {};
        IDirect3DSurface9* surface = nullptr;
        target->GetSurfaceLevel(0, &surface);
        // In Direct3D 9 this also sets the viewport to the whole surface, so the quad below fills
        // it.
        m_Device->SetRenderTarget(0, surface);
        m_Device->SetTexture(0, texture);
        m_Device->BeginScene();
        DrawQuad(0, 0, static_cast<float>(width), static_cast<float>(height), diffuse);
        m_Device->EndScene();
        std::vector<uint32_t> pixels = ReadTarget(surface);
        // The device lets go of the target and the texture before they are released. Later draws
        // find no texture on stage 0.
        RestoreBackBuffer();
        m_Device->SetTexture(0, nullptr);
        surface->Release();
        target->Release();
        return pixels;
    }

    // The device keeps its own reference to the surface, so the Release drops only the one from
    // GetBackBuffer.
    void RestoreBackBuffer()
    {
        IDirect3DSurface9* backBuffer = nullptr;
        m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
        m_Device->SetRenderTarget(0, backBuffer);
        backBuffer->Release();
    }

    // An index past the end throws, so an empty read fails the test. An x beyond the width is not
    // caught: it lands in the next row. For other targets pass their width: (5, 1) at width 6 is
    // index 11.
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y, int width = kWidth)
    {
        return pixels.at(static_cast<size_t>(y) * width + x);
    }

    SDL_Window* m_Window = nullptr;
    IDirect3D9* m_D3D = nullptr;
    IDirect3DDevice9* m_Device = nullptr;
};

} // namespace mw::test
