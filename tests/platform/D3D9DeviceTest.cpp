// The device: clearing, drawing pre-transformed vertices at exact pixels,
// blending, texture stages, state caching, loss and reset, queries and the
// lifetime of the objects.

#include <functional>
#include <tuple>

#include "platform/d3d9/D3D9Gl.h"
#include "platform/d3d9/GlApi.h"
#include "tests/platform/D3D9Fixture.h"

namespace mw::test
{
namespace
{

using mw::platform::d3d9::DeviceStats;
using mw::platform::d3d9::GetDeviceStats;
using mw::platform::d3d9::SimulateDeviceLost;

// Adds to D3D9Fixture two helpers that the tests below share. Both return void, since they use
// GoogleTest's ASSERT macros. A failed ASSERT leaves only the helper or lambda it stands in, so
// the calling test runs on after it.
class D3D9Device : public D3D9Fixture
{
protected:
    // Checks every pixel of the back buffer against a function of (x, y).
    void ExpectBackBuffer(const std::function<uint32_t(int, int)>& expected, const char* what)
    {
        // The comparison walks kWidth by kHeight pixels, so it suits a back buffer of that size
        // only. The size check comes first and keeps the loop from indexing past a shorter read.
        // Tests that Reset to another size read single pixels with an explicit row width instead.
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
        // Each mismatch is counted, but only the first five are printed. The && evaluates ++wrong
        // only for a differing pixel, so the final check still sees the full total when, say, 3000
        // pixels are wrong.
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (At(pixels, x, y) != expected(x, y) && ++wrong <= 5)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << Hex(At(pixels, x, y))
                                  << ", expected " << Hex(expected(x, y));
        EXPECT_EQ(wrong, 0) << what;
    }

    // Runs body with render target 0 set to the back buffer, then to a
    // window-sized render-target texture of the format: the back buffer is
    // drawn upside down into the window, a texture is not.
    void InBackBufferAndTexture(D3DFORMAT textureFormat,
                                const std::function<void(IDirect3DSurface9* target, const char* name)>& body)
    {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(m_Device->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, textureFormat, D3DPOOL_DEFAULT,
                                          &texture, nullptr),
                  D3D_OK);
        // GetBackBuffer and GetSurfaceLevel each hand out a reference, which the loop at the end
        // gives back. A reference left over here would make a later Reset fail, as
        // ResetWaitsForDefaultPoolResourcesAndBackBufferReferences shows.
        IDirect3DSurface9* targets[2] = {};
        m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &targets[0]);
        texture->GetSurfaceLevel(0, &targets[1]);
        const char* names[2] = {"back buffer", "texture target"};
        for (int i = 0; i < 2; ++i)
        {
            // Setting render target 0 also resets the viewport to the whole of the new target. A
            // viewport that body sets in the first round therefore does not narrow its Clear in
            // the second.
            m_Device->SetRenderTarget(0, targets[i]);
            body(targets[i], names[i]);
        }
        // The device holds its own reference to the render target, so the back buffer has to be
        // set again before the texture's last Release here can end it.
        RestoreBackBuffer();
        for (IDirect3DSurface9* target : targets)
            target->Release();
        texture->Release();
    }
};

// Clears three times without drawing, each time over the picture left by the one before, so the
// untouched pixels prove the limits of the clear as much as the filled ones do.
TEST_F(D3D9Device, ClearFillsTheViewportOrTheGivenRectanglesWithinIt)
{
    // Alpha 0 in the colour: an X8R8G8B8 back buffer still reads 255.
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00336699, 0.0f, 0), D3D_OK);
    ExpectBackBuffer([](int, int) { return 0xFF336699u; }, "whole clear");

    // The corners are x1, y1, x2, y2, with the right and bottom edges left out: {2, 3, 6, 5} fills
    // x 2 to 5 and y 3 to 4. The second rectangle ends beyond the back buffer and must be cut at
    // its edge rather than refused.
    const D3DRECT rects[2] = {{2, 3, 6, 5}, {60, 40, 80, 90}};
    ASSERT_EQ(m_Device->Clear(2, rects, D3DCLEAR_TARGET, 0xFFFF0000, 0.0f, 0), D3D_OK);
    ExpectBackBuffer(
        [](int x, int y) {
            const bool first = x >= 2 && x < 6 && y >= 3 && y < 5;
            const bool second = x >= 60 && y >= 40;
            return first || second ? 0xFFFF0000u : 0xFF336699u;
        },
        "rectangles, one running past the edge");

    // The viewport covers x and y from 10 to 13. The rectangle passed to Clear spans the whole
    // back buffer, so only the viewport can explain why (14, 10) and (10, 9) keep the first
    // clear's colour while (13, 13) turns green.
    const D3DVIEWPORT9 viewport = {10, 10, 4, 4, 0.0f, 1.0f};
    ASSERT_EQ(m_Device->SetViewport(&viewport), D3D_OK);
    const D3DRECT everything = {0, 0, kWidth, kHeight};
    ASSERT_EQ(m_Device->Clear(1, &everything, D3DCLEAR_TARGET, 0xFF00FF00, 0.0f, 0), D3D_OK);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(Hex(At(pixels, 10, 10)), Hex(0xFF00FF00));
    EXPECT_EQ(Hex(At(pixels, 13, 13)), Hex(0xFF00FF00));
    EXPECT_EQ(Hex(At(pixels, 14, 10)), Hex(0xFF336699));
    EXPECT_EQ(Hex(At(pixels, 10, 9)), Hex(0xFF336699));

    // Clearing depth is refused because the device has no depth buffer, and a rectangle count of 1
    // without an array is refused too. Neither call is meant to clear the colour part first.
    EXPECT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 0.0f, 0), D3DERR_INVALIDCALL);
}

// Compares the whole back buffer, so a quad shifted or grown by a single pixel fails. The quad is
// half open: x 10 to 19 and y 5 to 14 are filled, while column 20 and row 15 stay black.
TEST_F(D3D9Device, UntexturedQuadCoversExactlyItsPixelsInTheDiffuseColour)
{
    SetFrameworkStates();
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    ASSERT_EQ(DrawQuad(10, 5, 20, 15, 0xFF20C040), D3D_OK);
    ASSERT_EQ(m_Device->EndScene(), D3D_OK);
    ExpectBackBuffer(
        [](int x, int y) { return x >= 10 && x < 20 && y >= 5 && y < 15 ? 0xFF20C040u : 0xFF000000u; },
        "quad from (10, 5) to (20, 15)");
}

// Checks the texture's orientation and the modulate arithmetic in one picture. The four texels
// differ, so a flipped or mirrored texture puts the wrong colour in a quadrant.
TEST_F(D3D9Device, TexturedQuadIsTheTextureModulatedByTheDiffuseColour)
{
    SetFrameworkStates();
    // Four texels, magnified 4x with point sampling: rows from the top.
    IDirect3DTexture9* texture = MakeArgbTexture(2, 2, {0xFFC86432, 0xFFFF00FF, 0xFF00FF00, 0xFF6432C8});
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
    m_Device->SetTexture(0, texture);
    m_Device->BeginScene();
    DrawQuad(8, 8, 16, 16, 0xFF808080);
    m_Device->EndScene();
    // c x 128 / 255, rounded.
    const uint32_t quadrants[4] = {0xFF643219, 0xFF800080, 0xFF008000, 0xFF321964};
    ExpectBackBuffer(
        [&](int x, int y) {
            if (x < 8 || x >= 16 || y < 8 || y >= 16)
                return 0xFF000000u;
            // The quad is 8 pixels wide and high, so each texel fills 4 x 4 pixels and the split
            // lies at 12. Pixel (13, 9) is right of it and above it: index 0 + 1, the second texel
            // of the top row.
            return quadrants[(y >= 12 ? 2 : 0) + (x >= 12 ? 1 : 0)];
        },
        "modulated texture");
    texture->Release();
}

TEST_F(D3D9Device, TheThreeBlendModesCombineSourceAndDestinationByTheirFactors)
{
    struct Case
    {
        const char* Name;
        DWORD Source;
        DWORD Destination;
        uint32_t Expected;
    };
    // Destination (100, 80, 200); source (200, 40, 0) at alpha 51 = 0.2.
    const Case cases[] = {
        {"opaque ONE/ZERO", D3DBLEND_ONE, D3DBLEND_ZERO, 0xFFC82800},
        {"alpha SRCALPHA/INVSRCALPHA", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFF7848A0},
        {"additive SRCALPHA/ONE", D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0xFF8C58C8},
    };
    for (const Case& c : cases)
    {
        SetFrameworkStates(c.Source, c.Destination);
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF6450C8, 0.0f, 0);
        m_Device->BeginScene();
        DrawQuad(0, 0, 4, 4, 0x33C82800);
        m_Device->EndScene();
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        EXPECT_EQ(Hex(At(pixels, 1, 1)), Hex(c.Expected)) << c.Name;
        // A pixel outside the quad must keep the clear colour, which shows that the destination
        // really was (100, 80, 200) when the blend read it.
        EXPECT_EQ(Hex(At(pixels, 5, 5)), Hex(0xFF6450C8)) << c.Name;
    }
}

// DrawPrimitiveUP takes a count of primitives and the layer has to work out the vertices: two
// lines need 4 vertices as a list but 3 as a strip, and two triangles need 4 as a strip or a fan.
// A wrong count loses a shape or draws an extra one.
TEST_F(D3D9Device, PrimitiveTypesDrawTheirVerticesAsDirect3DCountsThem)
{
    struct Case
    {
        const char* Name;
        D3DPRIMITIVETYPE Type;
        UINT Primitives;
        std::vector<std::pair<float, float>> Points;
        std::function<bool(int, int)> Lit;
    };
    // Lines and points are placed on pixel centres; lines leave out their last pixel.
    const Case cases[] = {
        {"line list",
         D3DPT_LINELIST,
         2,
         {{10, 20}, {30, 20}, {5, 2}, {5, 12}},
         [](int x, int y) { return (y == 20 && x >= 10 && x < 30) || (x == 5 && y >= 2 && y < 12); }},
        {"line strip",
         D3DPT_LINESTRIP,
         2,
         {{10, 10}, {14, 10}, {14, 14}},
         [](int x, int y) { return (y == 10 && x >= 10 && x < 14) || (x == 14 && y >= 10 && y < 14); }},
        {"point list", D3DPT_POINTLIST, 3, {{1, 1}, {3, 1}, {5, 1}},
         [](int x, int y) { return y == 1 && (x == 1 || x == 3 || x == 5); }},
        {"triangle strip", D3DPT_TRIANGLESTRIP, 2, {{1.5f, 1.5f}, {5.5f, 1.5f}, {1.5f, 5.5f}, {5.5f, 5.5f}},
         [](int x, int y) { return x >= 2 && x < 6 && y >= 2 && y < 6; }},
        {"triangle fan", D3DPT_TRIANGLEFAN, 2, {{1.5f, 1.5f}, {5.5f, 1.5f}, {5.5f, 5.5f}, {1.5f, 5.5f}},
         [](int x, int y) { return x >= 2 && x < 6 && y >= 2 && y < 6; }},
    };
    SetFrameworkStates();
    for (const Case& c : cases)
    {
        std::vector<TLVertex> vertices;
        // The binding names x and y hide nothing the shape needs: z stays 0 and rhw stays 1, so
        // the points are used as screen positions, and white on black makes Lit a plain yes or no.
        for (const auto& [x, y] : c.Points)
            vertices.push_back({x, y, 0, 1, 0xFFFFFFFF, 0, 0, 0});
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
        m_Device->BeginScene();
        EXPECT_EQ(m_Device->DrawPrimitiveUP(c.Type, c.Primitives, vertices.data(), sizeof(TLVertex)), D3D_OK);
        m_Device->EndScene();
        ExpectBackBuffer([&](int x, int y) { return c.Lit(x, y) ? 0xFFFFFFFFu : 0xFF000000u; }, c.Name);
    }
}

TEST_F(D3D9Device, CullModeDropsTrianglesOfTheCulledScreenWinding)
{
    struct Case
    {
        DWORD Mode;
        bool ClockwiseDrawn;
        bool CounterClockwiseDrawn;
    };
    // Direct3D names the winding that is dropped, not the one that is kept: D3DCULL_CW removes the
    // clockwise triangle and leaves the other.
    const Case cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CW, false, true}, {D3DCULL_CCW, true, false}};
    // Clockwise on the screen (y down): top-left, top-right, bottom-left.
    const TLVertex clockwise[3] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                                   {10, 0, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                                   {0, 10, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
    // This triangle runs top-left, bottom-left, top-right. It stands 20 pixels to the right of the
    // first, so one picture answers for both: (2, 2) lies inside the clockwise triangle and (22,
    // 2) inside this one.
    const TLVertex counterClockwise[3] = {{20, 0, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                                          {20, 10, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                                          {30, 0, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
    // The screen winding decides alike in both kinds of target.
    SetFrameworkStates();
    // Drawing upside down into the window reverses the winding that GL sees, so culling has to
    // allow for the kind of target. Running the same cases in both targets catches a flip that is
    // applied to one of them wrongly.
    InBackBufferAndTexture(D3DFMT_X8R8G8B8, [&](IDirect3DSurface9* target, const char* name) {
        for (const Case& c : cases)
        {
            m_Device->SetRenderState(D3DRS_CULLMODE, c.Mode);
            m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
            m_Device->BeginScene();
            m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(TLVertex));
            m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counterClockwise, sizeof(TLVertex));
            m_Device->EndScene();
            const std::vector<uint32_t> pixels = ReadTarget(target);
            EXPECT_EQ(At(pixels, 2, 2) == 0xFFFFFFFF, c.ClockwiseDrawn) << name << ", cull mode " << c.Mode;
            EXPECT_EQ(At(pixels, 22, 2) == 0xFFFFFFFF, c.CounterClockwiseDrawn) << name << ", cull mode " << c.Mode;
        }
    });
}

TEST_F(D3D9Device, ViewportLimitsDrawsToItsRectangleInTheBackBufferAndInTextures)
{
    SetFrameworkStates();
    // Near the top, so that a viewport placed from the wrong end lands elsewhere.
    const D3DVIEWPORT9 viewport = {10, 3, 20, 8, 0.0f, 1.0f};
    InBackBufferAndTexture(D3DFMT_A8R8G8B8, [&](IDirect3DSurface9* target, const char* name) {
        // The clear has to come before SetViewport, because Clear is itself limited to the
        // viewport. In the other order the pixels outside would keep whatever the target held
        // before.
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
        ASSERT_EQ(m_Device->SetViewport(&viewport), D3D_OK);
        m_Device->BeginScene();
        // The quad covers the whole target, so the viewport alone decides what is lit.
        // Pre-transformed vertices are already in target coordinates, so the viewport must cut the
        // quad without moving or scaling it.
        DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFF);
        m_Device->EndScene();
        const std::vector<uint32_t> pixels = ReadTarget(target);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const bool inside = x >= 10 && x < 30 && y >= 3 && y < 11;
                wrong += At(pixels, x, y) != (inside ? 0xFFFFFFFFu : 0xFF000000u);
            }
        EXPECT_EQ(wrong, 0) << name;
    });
}

// Draws one texel through one combination of stage states at a time and compares all four
// channels. D3DTA_CURRENT in stage 0 means the diffuse colour, since no earlier stage has produced
// a result.
TEST_F(D3D9Device, TextureStagesFollowTheFixedFunctionOperations)
{
    struct Case
    {
        const char* Name;
        DWORD ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2;
        // Stage 1: colour op over (TFACTOR, CURRENT); alpha passes CURRENT on.
        DWORD Stage1ColorOp;
        uint32_t Expected;
    };
    // Texel (a 128, 200, 100, 50), diffuse (a 255, 100, 150, 40).
    const Case cases[] = {
        {"modulate", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT,
         D3DTOP_DISABLE, 0x804E3B08},
        {"select texture", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
         D3DTA_CURRENT, D3DTOP_DISABLE, 0x80C86432},
        {"select diffuse", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
         D3DTA_DIFFUSE, D3DTOP_DISABLE, 0xFF649628},
        {"add saturates", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT,
         D3DTOP_DISABLE, 0xFFFFFA5A},
        {"subtract stops at 0", D3DTOP_SUBTRACT, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SUBTRACT, D3DTA_TEXTURE,
         D3DTA_CURRENT, D3DTOP_DISABLE, 0x0064000A},
        {"complemented texture", D3DTOP_MODULATE, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_CURRENT, D3DTOP_SELECTARG1,
         D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_CURRENT, D3DTOP_DISABLE, 0x7F165B20},
        {"alpha replicated", D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, D3DTA_CURRENT,
         D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, 0x80808080},
        {"blend by texture alpha", D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1,
         D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, 0x80967D2D},
        {"modulate 2x", D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
         D3DTA_CURRENT, D3DTOP_DISABLE, 0xFF9D7610},
        {"stage 1 by the texture factor", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1,
         D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, 0x80643219},
    };
    IDirect3DTexture9* texture = MakeArgbTexture(1, 1, {0x80C86432});
    SetFrameworkStates();
    // With blending off the target receives the stage result itself. Otherwise cases with a low
    // alpha, such as the subtraction that ends at alpha 0, would show mostly the destination.
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // Half grey in each channel, read by stage 1 alone. In the last case it turns the selected
    // texel (200, 100, 50) into (100, 50, 25), while the texel's alpha of 128 passes on unchanged.
    m_Device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80808080);
    for (const Case& c : cases)
    {
        // Each case sets all of these states again, so no case depends on the one before it. When
        // stage 1's colour operation is DISABLE, the cascade ends there and its other states have
        // no effect.
        m_Device->SetTextureStageState(0, D3DTSS_COLOROP, c.ColorOp);
        m_Device->SetTextureStageState(0, D3DTSS_COLORARG1, c.ColorArg1);
        m_Device->SetTextureStageState(0, D3DTSS_COLORARG2, c.ColorArg2);
        m_Device->SetTextureStageState(0, D3DTSS_ALPHAOP, c.AlphaOp);
        m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.AlphaArg1);
        m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG2, c.AlphaArg2);
        m_Device->SetTextureStageState(1, D3DTSS_COLOROP, c.Stage1ColorOp);
        m_Device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TFACTOR);
        m_Device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        m_Device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        // The target is A8R8G8B8 because the alpha result is checked as well; the back buffer's X8
        // format would read 255 for all of them. The texture and the diffuse colour are the same
        // on every pass, and one pixel is enough since the whole target gets one colour.
        EXPECT_EQ(Hex(DrawIntoTarget(texture, 4, 4, D3DFMT_A8R8G8B8, 0xFF649628).at(0)), Hex(c.Expected)) << c.Name;
    }
    texture->Release();
}

// Uses a vertex layout of its own, with a specular colour and a second coordinate set, so it also
// shows that the layer works out its offsets from the FVF. The four cases change only the set that
// stage 0 reads and the way the specular colour enters.
TEST_F(D3D9Device, FixedFunctionStagesReadTheCoordinateSetAndColoursTheyName)
{
    // Two coordinate sets: XYZRHW | DIFFUSE | SPECULAR | TEX2.
    struct Vertex
    {
        float x, y, z, rhw;
        D3DCOLOR diffuse, specular;
        float u0, v0, u1, v1;
    };
    constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;
    struct Case
    {
        const char* Name;
        DWORD CoordinateSet;
        BOOL SpecularEnable;
        DWORD ColorArg2;
        uint32_t Expected;
    };
    // Set 0 points at the red texel, set 1 at the blue one; specular 0x808080.
    const Case cases[] = {
        {"set 0", 0, FALSE, D3DTA_CURRENT, 0xFFFF0000},
        {"set 1", 1, FALSE, D3DTA_CURRENT, 0xFF0000FF},
        {"specular added after the stages", 0, TRUE, D3DTA_CURRENT, 0xFFFF8080},
        {"specular as an argument", 0, FALSE, D3DTA_SPECULAR, 0xFF800000},
    };
    IDirect3DTexture9* texture = MakeArgbTexture(2, 1, {0xFFFF0000, 0xFF0000FF});
    SetFrameworkStates();
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    m_Device->SetFVF(kFvf);
    m_Device->SetTexture(0, texture);
    // Direct3D 9 puts pixel centres on whole coordinates, so moving each corner by half a pixel
    // makes the quad cover pixels 0 to 3 exactly. All corners carry the same coordinates: u 0.25
    // is the centre of the left texel and 0.75 that of the right, so the colour is even across the
    // quad.
    const auto corner = [](float x, float y) {
        return Vertex{x - 0.5f, y - 0.5f, 0, 1, 0xFFFFFFFF, 0x808080, 0.25f, 0.5f, 0.75f, 0.5f};
    };
    const Vertex quad[6] = {corner(0, 0), corner(4, 0), corner(0, 4), corner(0, 4), corner(4, 0), corner(4, 4)};
    for (const Case& c : cases)
    {
        m_Device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, c.CoordinateSet);
        m_Device->SetRenderState(D3DRS_SPECULARENABLE, c.SpecularEnable);
        m_Device->SetTextureStageState(0, D3DTSS_COLORARG2, c.ColorArg2);
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
        m_Device->BeginScene();
        ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex)), D3D_OK);
        m_Device->EndScene();
        EXPECT_EQ(Hex(At(ReadBackBuffer(), 2, 2)), Hex(c.Expected)) << c.Name;
    }
    // The stage holds its own reference to the texture, so it is emptied first and the Release
    // below is then the last one.
    m_Device->SetTexture(0, nullptr);
    texture->Release();
}

// Stretches a 256-texel ramp over 64 pixels and reads one pixel near the middle, where linear and
// perspective-correct coordinates lie far apart.
TEST_F(D3D9Device, RhwMakesTextureCoordinatesPerspectiveCorrectAndRhwOneLeavesThemLinear)
{
    // Texel x holds grey x: the pixel shows the u it sampled.
    std::vector<uint32_t> ramp(256);
    for (uint32_t x = 0; x < 256; ++x)
        ramp[x] = 0xFF000000u | x << 16 | x << 8 | x;
    IDirect3DTexture9* texture = MakeArgbTexture(256, 1, ramp);
    SetFrameworkStates();
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    m_Device->SetTexture(0, texture);
    struct Case
    {
        const char* Name;
        float RightRhw;
        // Grey at pixel 31 of 64: t = 31.5 / 64, u = t rhw1 / ((1 - t) + t rhw1).
        int Expected;
    };
    // Alternating, so that each form of program follows the other.
    const Case cases[] = {{"rhw 1", 1.0f, 126}, {"rhw 1 to 3", 3.0f, 190}, {"rhw 1 again", 1.0f, 126}};
    for (const Case& c : cases)
    {
        const float r = c.RightRhw;
        const TLVertex topLeft{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0};
        const TLVertex topRight{63.5f, -0.5f, 0, r, 0xFFFFFFFF, 0, 1, 0};
        const TLVertex bottomLeft{-0.5f, 3.5f, 0, 1, 0xFFFFFFFF, 0, 0, 1};
        const TLVertex bottomRight{63.5f, 3.5f, 0, r, 0xFFFFFFFF, 0, 1, 1};
        const TLVertex quad[6] = {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight};
        m_Device->BeginScene();
        ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(TLVertex)), D3D_OK);
        m_Device->EndScene();
        const auto grey = static_cast<uint32_t>(c.Expected);
        // In the linear case u x 256 is 126 exactly, the border between texels 125 and 126, so
        // rounding may pick either. This is why the comparison goes through ArgbNear and not
        // through equality.
        EXPECT_TRUE(ArgbNear(At(ReadBackBuffer(), 31, 1), 0xFF000000u | grey << 16 | grey << 8 | grey, 1)) << c.Name;
    }
    m_Device->SetTexture(0, nullptr);
    texture->Release();
}

// Goes through the arguments in turn, changing one thing from a good call each time, so that a
// refusal can be put down to that one thing. The order matters: the first check needs the scene
// still closed, and the later ones need it open.
TEST_F(D3D9Device, DrawsTheLayerCannotMakeAreRefused)
{
    const TLVertex vertices[3] = {};
    EXPECT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, sizeof(TLVertex)), D3DERR_INVALIDCALL)
        << "outside a scene";
    m_Device->BeginScene();
    EXPECT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, nullptr, sizeof(TLVertex)), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, 16), D3DERR_INVALIDCALL)
        << "stride below the vertex size";
    // The value 7 is one past D3DPT_TRIANGLEFAN, the last primitive type Direct3D 9 defines.
    EXPECT_EQ(m_Device->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(7), 1, vertices, sizeof(TLVertex)),
              D3DERR_INVALIDCALL);
    // Zero primitives is a draw with nothing to do and not an error, unlike the calls above.
    EXPECT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0, vertices, sizeof(TLVertex)), D3D_OK);
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    EXPECT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, sizeof(TLVertex)), D3DERR_INVALIDCALL)
        << "vertices that need transforming";
    // The 0x144 layout with trailing padding draws too.
    m_Device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    EXPECT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, 32), D3D_OK);
    m_Device->EndScene();
    // The scene was closed just above, so a second EndScene has none to end.
    EXPECT_EQ(m_Device->EndScene(), D3DERR_INVALIDCALL);
}

// Measures the state cache through the device's counters instead of through pixels. Each check is
// a difference between two snapshots, so work done before the first one does not count.
TEST_F(D3D9Device, EqualStateDrawsCostOnlyTheUploadAndOneDraw)
{
    SetFrameworkStates();
    IDirect3DTexture9* first = MakeArgbTexture(1, 1, {0xFFFF0000});
    IDirect3DTexture9* second = MakeArgbTexture(1, 1, {0xFF00FF00});
    m_Device->BeginScene();
    m_Device->SetTexture(0, first);
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    // The snapshot is taken after one complete draw. That draw may have to bind the texture,
    // choose the program and set the layout, and only from here on is the state truly unchanged.
    const DeviceStats start = GetDeviceStats(m_Device);
    for (int i = 0; i < 100; ++i)
    {
        // The render context sends its states again each frame; equal values change nothing.
        m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        m_Device->SetTexture(0, first);
        DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    }
    DeviceStats now = GetDeviceStats(m_Device);
    EXPECT_EQ(now.Draws - start.Draws, 100u);
    EXPECT_EQ(now.ProgramSwitches, start.ProgramSwitches);
    EXPECT_EQ(now.TextureBinds, start.TextureBinds);
    EXPECT_EQ(now.LayoutChanges, start.LayoutChanges);

    m_Device->SetTexture(0, second);
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    DeviceStats after = GetDeviceStats(m_Device);
    EXPECT_EQ(after.TextureBinds - now.TextureBinds, 1u) << "another texture: one bind";
    EXPECT_EQ(after.ProgramSwitches, now.ProgramSwitches) << "another texture: same program";

    m_Device->SetTexture(0, nullptr);
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    m_Device->SetTexture(0, first);
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    now = GetDeviceStats(m_Device);
    // Going from textured to untextured is one switch and coming back is the second. At most one
    // program may be built for the two, the untextured one, because the textured one was in use
    // just before and must be found again.
    EXPECT_EQ(now.ProgramSwitches - after.ProgramSwitches, 2u) << "untextured and back";
    EXPECT_LE(now.ProgramsBuilt - after.ProgramsBuilt, 1u) << "the textured program is reused";
    m_Device->EndScene();
    first->Release();
    second->Release();
}

// Sends one draw too big for the vertex stream buffer and checks that no part of it is dropped or
// misplaced.
TEST_F(D3D9Device, DrawsLargerThanTheStreamBufferAreDrawnWhole)
{
    SetFrameworkStates();
    // One quad per pixel with its own colour, eight times over: 4.7 MB of vertices.
    std::vector<TLVertex> vertices;
    for (int pass = 0; pass < 8; ++pass)
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                // The vector is enlarged before the address is taken, because resize may move its
                // storage and leave an earlier pointer dangling. The new quad always occupies the
                // last six elements.
                vertices.resize(vertices.size() + 6);
                QuadVertices(&vertices[vertices.size() - 6], static_cast<float>(x), static_cast<float>(y),
                             static_cast<float>(x + 1), static_cast<float>(y + 1),
                             0xFF000000u | static_cast<uint32_t>(x << 16 | y << 8 | (x ^ y)));
            }
    m_Device->BeginScene();
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                                        sizeof(TLVertex)),
              D3D_OK);
    // A small draw after the big one lands where it should as well.
    DrawQuad(0, 0, 1, 1, 0xFFFFFFFF);
    m_Device->EndScene();
    // The data cannot fit at once, so the device must have taken fresh storage for its stream
    // buffer at least once. Without this check the test would still pass if the buffer were merely
    // made larger than the draw.
    EXPECT_GE(GetDeviceStats(m_Device).StreamOrphans, 1u);
    ExpectBackBuffer(
        [](int x, int y) {
            return x == 0 && y == 0 ? 0xFFFFFFFFu : 0xFF000000u | static_cast<uint32_t>(x << 16 | y << 8 | (x ^ y));
        },
        "one colour per pixel");
}

// Looks past the device at the window itself through GL. Reading the back buffer would not reveal
// an upside-down window, since that read already gives row 0 as the top.
TEST_F(D3D9Device, PresentShowsRowZeroAtTheTopOfTheWindow)
{
    SetFrameworkStates();
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 0.0f, 0);
    m_Device->BeginScene();
    DrawQuad(0, 0, kWidth, kHeight / 2, 0xFFFF0000);
    m_Device->EndScene();
    ASSERT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The fixture's own address serves as a handle that differs from the device's window; it is
    // only compared by this test's intent and stands for no real window.
    EXPECT_EQ(m_Device->Present(nullptr, nullptr, reinterpret_cast<HWND>(this), nullptr), D3DERR_INVALIDCALL)
        << "only the device's own window";
    m_Device->BeginScene();
    EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL) << "inside a scene";
    m_Device->EndScene();

    // The window's own framebuffer, whose GL row 0 is the bottom of the window.
    using namespace mw::platform::d3d9::gl;
    // The GL calls below act on whichever context is current, so the device's context has to be
    // made current first.
    ASSERT_TRUE(mw::platform::d3d9::MakeDeviceCurrent(m_Device));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    uint8_t top[4] = {};
    uint8_t bottom[4] = {};
    // GL counts rows upward: row kHeight - 2 is the window's second row from the top and row 1 the
    // second from the bottom. Red is expected above and blue below, so a flipped picture swaps the
    // two results.
    glReadPixels(1, kHeight - 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[2], 255);

    // The device's own state is not disturbed by the read.
    m_Device->BeginScene();
    DrawQuad(0, 0, 2, 2, 0xFF00FF00);
    m_Device->EndScene();
    EXPECT_EQ(Hex(At(ReadBackBuffer(), 1, 1)), Hex(0xFF00FF00));
}

// Resets one device through several back-buffer shapes and checks for each the pixels, the number
// of copies Present makes and the picture in the window. The first shape returns at the end, to
// show that the device goes back to presenting without a copy.
TEST_F(D3D9Device, BackBufferIsTheWindowWhenItFitsAndIsCopiedIntoItOtherwise)
{
    using namespace mw::platform::d3d9::gl;
    int windowAlpha = 0;
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &windowAlpha);
    struct Case
    {
        const char* Name;
        UINT Width;
        UINT Height;
        D3DFORMAT Format;
        bool Copied;
        // The bottom half's pixel as read back: the clear colour 0x40FF0000
        // with the alpha the format keeps.
        uint32_t Bottom;
    };
    const Case cases[] = {
        {"the window's size", 0, 0, D3DFMT_X8R8G8B8, false, 0xFFFF0000},
        {"smaller than the window, scaled", kWidth / 2, kHeight / 2, D3DFMT_X8R8G8B8, true, 0xFFFF0000},
        {"alpha kept", kWidth, kHeight, D3DFMT_A8R8G8B8, windowAlpha == 0, 0x40FF0000},
        {"the window's size again", 0, 0, D3DFMT_X8R8G8B8, false, 0xFFFF0000},
    };
    SetFrameworkStates();
    for (const Case& c : cases)
    {
        D3DPRESENT_PARAMETERS params = WindowedParams();
        params.BackBufferWidth = c.Width;
        params.BackBufferHeight = c.Height;
        params.BackBufferFormat = c.Format;
        ASSERT_EQ(m_Device->Reset(&params), D3D_OK) << c.Name;
        // Reset puts the render states back at their defaults, so the states and the vertex format
        // have to be set again before each round draws.
        SetFrameworkStates();
        m_Device->SetFVF(kTLVertexFvf);
        // For cases that ask for size 0, Reset has written the window's size into params. Reading
        // the fields before the Reset would give a quad of no area.
        const auto width = static_cast<float>(params.BackBufferWidth);
        const auto height = static_cast<float>(params.BackBufferHeight);
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x40FF0000, 0.0f, 0);
        m_Device->BeginScene();
        DrawQuad(0, 0, width, height / 2, 0xFF00FF00);
        m_Device->EndScene();
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        const int w = static_cast<int>(params.BackBufferWidth);
        EXPECT_EQ(Hex(At(pixels, 1, 1, w)), Hex(0xFF00FF00)) << c.Name;
        EXPECT_EQ(Hex(At(pixels, 1, static_cast<int>(height) - 2, w)), Hex(c.Bottom)) << c.Name;

        // The counter is read right before Present, so that the difference holds this one call and
        // none of the copies an earlier case made.
        const uint64_t copies = GetDeviceStats(m_Device).PresentCopies;
        ASSERT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        EXPECT_EQ(GetDeviceStats(m_Device).PresentCopies - copies, c.Copied ? 1u : 0u) << c.Name;
        // Either way the window shows row 0 at its top, over its whole client area.
        ASSERT_TRUE(mw::platform::d3d9::MakeDeviceCurrent(m_Device));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        uint8_t top[4] = {};
        uint8_t bottom[4] = {};
        // These positions use the window's size and not the back buffer's. In the half-size case
        // the picture has to be scaled up to reach row kHeight - 2; a copy without scaling would
        // not fill the window.
        glReadPixels(1, kHeight - 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
        EXPECT_TRUE(top[0] == 0 && top[1] == 255) << c.Name;
        EXPECT_TRUE(bottom[0] == 255 && bottom[1] == 0) << c.Name;
    }
}

TEST_F(D3D9Device, BackBufferLeavesAWindowWhoseSizeChangedUntilAResetFitsItAgain)
{
    SetFrameworkStates();
    // Draws, reads back and presents one frame, and returns how many copies that Present made. The
    // read-back comes before Present, so the drawing is checked whether or not the back buffer is
    // the window at that moment.
    auto frame = [&] {
        const uint64_t copies = GetDeviceStats(m_Device).PresentCopies;
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
        m_Device->BeginScene();
        DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
        m_Device->EndScene();
        EXPECT_EQ(Hex(At(ReadBackBuffer(), 1, 1)), Hex(0xFFFFFFFF));
        EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        return GetDeviceStats(m_Device).PresentCopies - copies;
    };
    EXPECT_EQ(frame(), 0u);
    // The back buffer keeps its size until the next Reset; from the frame
    // after the change on it is copied (scaled) into the window.
    SDL_SetWindowSize(m_Window, kWidth + 16, kHeight);
    // The result of this frame is not checked: it is the one in which the device may still be
    // changing over. Only the frame after it has a definite answer, and the same holds after the
    // size is set back below, where no Reset is called.
    frame();
    EXPECT_EQ(frame(), 1u);
    SDL_SetWindowSize(m_Window, kWidth, kHeight);
    frame();
    EXPECT_EQ(frame(), 0u) << "the window fits the back buffer again";
}

// Walks through the whole cycle of a lost device: lost, ready for a Reset, reset, and drawing
// again. The order of the calls is part of the test, because TestCooperativeLevel moves the
// simulated loss forward.
TEST_F(D3D9Device, LostDeviceAnswersLostThenNotResetAndDrawsAgainAfterReset)
{
    SetFrameworkStates();
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
    // The 2 shows up as two TestCooperativeLevel calls that answer D3DERR_DEVICELOST, the one just
    // below and the one after EndScene. The third answers D3DERR_DEVICENOTRESET. The Reset,
    // Present and scene calls in between do not use up the count.
    SimulateDeviceLost(m_Device, 2);
    D3DPRESENT_PARAMETERS params = WindowedParams();
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_Device->Reset(&params), D3DERR_DEVICELOST) << "still lost";
    EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    // Frames go on without effect.
    EXPECT_EQ(m_Device->BeginScene(), D3D_OK);
    // A draw on a lost device reports success, so a program that checks only its draws notices
    // nothing. It learns of the loss from Present or TestCooperativeLevel.
    EXPECT_EQ(DrawQuad(0, 0, 8, 8, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(m_Device->EndScene(), D3D_OK);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Asked again, the answer stays the same: the device waits for a Reset and does not recover by
    // itself.
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    ASSERT_EQ(m_Device->Reset(&params), D3D_OK);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(params.BackBufferWidth, static_cast<UINT>(kWidth)) << "the window's size is filled in";
    EXPECT_EQ(At(ReadBackBuffer(), 2, 2), 0xFF000000u) << "nothing was drawn while lost";
    DWORD source = 0;
    m_Device->GetRenderState(D3DRS_SRCBLEND, &source);
    EXPECT_EQ(source, static_cast<DWORD>(D3DBLEND_ONE)) << "states are back at their defaults";

    SetFrameworkStates();
    m_Device->SetFVF(kTLVertexFvf);
    m_Device->BeginScene();
    DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    m_Device->EndScene();
    EXPECT_EQ(At(ReadBackBuffer(), 2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// Reset has to fail while the program holds something that would be destroyed by it. The test
// holds one such reference at a time and lets it go before taking the next, so each refusal has a
// single cause.
TEST_F(D3D9Device, ResetWaitsForDefaultPoolResourcesAndBackBufferReferences)
{
    D3DPRESENT_PARAMETERS params = WindowedParams();
    IDirect3DTexture9* managed = MakeArgbTexture(1, 1, {0xFF0000FF});

    IDirect3DSurface9* backBuffer = nullptr;
    m_Device->GetRenderTarget(0, &backBuffer);
    EXPECT_EQ(m_Device->Reset(&params), D3DERR_INVALIDCALL) << "a back-buffer reference is held";
    // A failed Reset leaves the device in the not-reset state even though it was never lost, and
    // only a successful Reset leads out of it.
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    backBuffer->Release();

    IDirect3DTexture9* target = nullptr;
    m_Device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr);
    EXPECT_EQ(m_Device->Reset(&params), D3DERR_INVALIDCALL) << "a render-target texture is alive";
    // A target the program no longer holds but the device still has set does not count.
    IDirect3DSurface9* level = nullptr;
    // The texture and its level share one count: 1 from creation, 2 with the level, 3 once the
    // device has it as render target. The two releases leave 1, the device's own, which Reset can
    // drop by itself.
    target->GetSurfaceLevel(0, &level);
    m_Device->SetRenderTarget(0, level);
    level->Release();
    target->Release();
    EXPECT_EQ(m_Device->Reset(&params), D3D_OK);

    // Managed textures keep their contents.
    SetFrameworkStates();
    m_Device->SetFVF(kTLVertexFvf);
    // The texture is set again since the Reset cleared the device's state. Its blue texel can then
    // only come from contents that survived the Reset.
    m_Device->SetTexture(0, managed);
    m_Device->BeginScene();
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    m_Device->EndScene();
    EXPECT_EQ(Hex(At(ReadBackBuffer(), 1, 1)), Hex(0xFF0000FF));
    managed->Release();
}

// Checks the size in the three places a program may look for it: the parameters that Reset fills
// in, the back buffer's description and the viewport.
TEST_F(D3D9Device, ResetTakesTheWindowSizeWhenWindowedWithoutOne)
{
    SDL_SetWindowSize(m_Window, 80, 40);
    D3DPRESENT_PARAMETERS params = WindowedParams();
    ASSERT_EQ(m_Device->Reset(&params), D3D_OK);
    EXPECT_EQ(params.BackBufferWidth, 80u);
    EXPECT_EQ(params.BackBufferHeight, 40u);
    IDirect3DSurface9* backBuffer = nullptr;
    m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    D3DSURFACE_DESC desc{};
    backBuffer->GetDesc(&desc);
    // The reference has to go before the second Reset below, which would otherwise be refused.
    backBuffer->Release();
    EXPECT_EQ(desc.Width, 80u);
    EXPECT_EQ(desc.Height, 40u);
    D3DVIEWPORT9 viewport{};
    m_Device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 80u);

    params = WindowedParams();
    // The window is still 80 x 40 here, so a viewport of 32 x 16 shows that a size given in the
    // parameters wins over the window's.
    params.BackBufferWidth = 32;
    params.BackBufferHeight = 16;
    ASSERT_EQ(m_Device->Reset(&params), D3D_OK);
    m_Device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 32u);
    EXPECT_EQ(viewport.Height, 16u);
}

// The desktop's own size is used, so a matching display mode is there to switch to. The size must
// be given: full screen without one is refused, as CreateDeviceRefusesWhatItCannotDrawOn checks.
TEST_F(D3D9Device, FullScreenResetSwitchesTheWindowAndWindowedResetSwitchesItBack)
{
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(m_D3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop), D3D_OK);
    D3DPRESENT_PARAMETERS params = WindowedParams();
    params.Windowed = FALSE;
    params.BackBufferWidth = desktop.Width;
    params.BackBufferHeight = desktop.Height;
    ASSERT_EQ(m_Device->Reset(&params), D3D_OK);
    // SDL's desktop full-screen flag contains this bit as well, so the check holds for either kind
    // of full screen.
    EXPECT_NE(SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN, 0u);
    D3DVIEWPORT9 viewport{};
    m_Device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, desktop.Width) << "the back buffer has the asked size";

    params = WindowedParams();
    ASSERT_EQ(m_Device->Reset(&params), D3D_OK);
    EXPECT_EQ(SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(D3D9Device, EventQueryAnswersNotYetThenDone)
{
    // Without a place for the result CreateQuery only answers whether the type is supported and
    // creates nothing, so there is nothing to release after these two calls.
    EXPECT_EQ(m_Device->CreateQuery(D3DQUERYTYPE_EVENT, nullptr), D3D_OK) << "supported";
    EXPECT_EQ(m_Device->CreateQuery(D3DQUERYTYPE_OCCLUSION, nullptr), D3DERR_NOTAVAILABLE);
    IDirect3DQuery9* query = nullptr;
    ASSERT_EQ(m_Device->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3D_OK);
    // An event query marks a single point in the command stream and has no beginning, so only
    // D3DISSUE_END is accepted.
    EXPECT_EQ(query->Issue(D3DISSUE_BEGIN), D3DERR_INVALIDCALL);

    SetFrameworkStates();
    m_Device->BeginScene();
    DrawQuad(0, 0, kWidth, kHeight, 0xFF808080);
    m_Device->EndScene();
    ASSERT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
    ASSERT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The render context's wait, with a one-byte buffer.
    BYTE done = 0;
    HRESULT result = S_FALSE;
    const Uint64 start = SDL_GetTicks64();
    // S_FALSE means that the GPU has not reached the query yet, and the flush flag sees to it that
    // the commands before it are sent off. The limit of 5000 ms turns a query that never finishes
    // into a failed check instead of a hanging test.
    while ((result = query->GetData(&done, 1, D3DGETDATA_FLUSH)) == S_FALSE && SDL_GetTicks64() - start < 5000)
        SDL_Delay(0);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(done, TRUE);

    SimulateDeviceLost(m_Device);
    // A loss must give an answer other than S_FALSE. A program that waits in a loop like the one
    // above would otherwise never leave it.
    EXPECT_EQ(query->GetData(&done, 1, D3DGETDATA_FLUSH), D3DERR_DEVICELOST);
    query->Release();
}

// Uses the counts returned by Release and AddRef to show who holds what. The pointers stay usable
// after the program's own release only because the device still holds a reference.
TEST_F(D3D9Device, BoundObjectsStayAliveUntilTheDeviceLetsGoOfThem)
{
    SetFrameworkStates();
    IDirect3DTexture9* texture = MakeArgbTexture(1, 1, {0xFFFF8000});
    m_Device->SetTexture(0, texture);
    // The program lets go; the stage still holds its own reference.
    EXPECT_EQ(texture->Release(), 1u);
    m_Device->BeginScene();
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    m_Device->EndScene();
    EXPECT_EQ(Hex(At(ReadBackBuffer(), 1, 1)), Hex(0xFFFF8000));
    IDirect3DBaseTexture9* bound = nullptr;
    m_Device->GetTexture(0, &bound);
    EXPECT_EQ(bound, texture);
    // GetTexture added a reference for the caller, raising the count to 2, and giving it back
    // leaves the stage's own.
    EXPECT_EQ(bound->Release(), 1u);

    IDirect3DTexture9* target = nullptr;
    m_Device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr);
    IDirect3DSurface9* level = nullptr;
    target->GetSurfaceLevel(0, &level);
    // The count is 1 for the texture, 2 with its level and 3 after this AddRef. The Release below
    // returns it to 2, SetRenderTarget raises it to 3, and the last two releases leave the
    // device's single reference.
    EXPECT_EQ(level->AddRef(), 3u) << "a level shares its texture's count";
    level->Release();
    m_Device->SetRenderTarget(0, level);
    level->Release();
    EXPECT_EQ(target->Release(), 1u) << "the render target holds the texture";

    // These two calls make the device drop the last references to the texture and the target, so
    // both end here and their pointers must not be used afterwards.
    m_Device->SetTexture(0, nullptr);
    RestoreBackBuffer();
}

// Takes the window, the Direct3D object, the device and a texture apart in four orders, each after
// a frame has been drawn and presented, so that there is live state to tear down.
TEST_F(D3D9Device, DevicesAndTheirObjectsEndSafelyInAnyOrder)
{
    enum class Order
    {
        DeviceThenDirect3D,
        Direct3DThenDevice,
        WindowThenDevice,
        DeviceThenTexture,
    };
    const Order orders[] = {Order::DeviceThenDirect3D, Order::Direct3DThenDevice, Order::WindowThenDevice,
                            Order::DeviceThenTexture};
    for (Order order : orders)
    {
        SCOPED_TRACE(static_cast<int>(order));
        // Each round starts from a fresh window, Direct3D object and device.
        m_Device->Release();
        m_D3D->Release();
        SDL_DestroyWindow(m_Window);
        m_Window = SDL_CreateWindow("d3d9", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_D3D = Direct3DCreate9(31);
        m_Device = CreateDevice();
        ASSERT_NE(m_Device, nullptr);
        IDirect3DTexture9* texture = MakeArgbTexture(2, 2, {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF});
        SetFrameworkStates();
        m_Device->SetTexture(0, texture);
        m_Device->BeginScene();
        DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
        m_Device->EndScene();
        ASSERT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        switch (order)
        {
        case Order::DeviceThenDirect3D:
            texture->Release();
            m_Device->Release();
            m_D3D->Release();
            break;
        case Order::Direct3DThenDevice:
            texture->Release();
            m_D3D->Release();
            m_Device->Release();
            break;
        case Order::WindowThenDevice:
            // With its window gone the device behaves like a lost one: Present and
            // TestCooperativeLevel answer D3DERR_DEVICELOST while draws still report success. The
            // pointer is cleared so that the code after the switch makes a new window.
            SDL_DestroyWindow(m_Window);
            m_Window = nullptr;
            EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICELOST);
            EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
            m_Device->BeginScene();
            EXPECT_EQ(DrawQuad(0, 0, 8, 8, 0xFFFFFFFF), D3D_OK);
            m_Device->EndScene();
            m_Device->Release();
            texture->Release();
            m_D3D->Release();
            break;
        case Order::DeviceThenTexture:
        {
            // The texture keeps the device object alive: it can still be locked.
            m_Device->Release();
            m_D3D->Release();
            // The program's references to the device and to Direct3D are gone by now, so the lock
            // works only through what the texture itself keeps alive. Its Release below ends the
            // rest.
            D3DLOCKED_RECT locked{};
            EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
            EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
            texture->Release();
            break;
        }
        }
        // Each order has released both objects by now. New ones are made straight away, because
        // the next round begins by releasing them and the drawing after the loop needs them.
        // Unless the window was destroyed, the new device goes onto the window that the old one
        // used.
        m_Device = nullptr;
        m_D3D = nullptr;
        if (!m_Window)
            m_Window = SDL_CreateWindow("d3d9", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_D3D = Direct3DCreate9(31);
        m_Device = CreateDevice();
        ASSERT_NE(m_Device, nullptr);
    }
    // A device made again on a window that had one draws as the first did.
    SetFrameworkStates();
    m_Device->BeginScene();
    DrawQuad(0, 0, 8, 8, 0xFF00FF00);
    m_Device->EndScene();
    EXPECT_EQ(Hex(At(ReadBackBuffer(), 3, 3)), Hex(0xFF00FF00));
}

// Each case starts from parameters that would be accepted and spoils one of them, the window or
// the device type, so the expected error belongs to that one change.
TEST_F(D3D9Device, CreateDeviceRefusesWhatItCannotDrawOn)
{
    SDL_Window* plain = SDL_CreateWindow("plain", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    struct Case
    {
        const char* Name;
        HWND Window;
        std::function<void(D3DPRESENT_PARAMETERS&)> Change;
        D3DDEVTYPE Type;
        HRESULT Expected;
    };
    const Case cases[] = {
        {"no window", nullptr, [](D3DPRESENT_PARAMETERS&) {}, D3DDEVTYPE_HAL, D3DERR_INVALIDCALL},
        {"a window without OpenGL", HwndFromSdl(plain), [](D3DPRESENT_PARAMETERS&) {}, D3DDEVTYPE_HAL,
         D3DERR_INVALIDCALL},
        {"a depth buffer", HwndFromSdl(m_Window), [](D3DPRESENT_PARAMETERS& p) { p.EnableAutoDepthStencil = TRUE; },
         D3DDEVTYPE_HAL, D3DERR_INVALIDCALL},
        {"full screen without a size", HwndFromSdl(m_Window), [](D3DPRESENT_PARAMETERS& p) { p.Windowed = FALSE; },
         D3DDEVTYPE_HAL, D3DERR_INVALIDCALL},
        {"a 16-bit back buffer", HwndFromSdl(m_Window),
         [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFMT_R5G6B5; }, D3DDEVTYPE_HAL, D3DERR_INVALIDCALL},
        {"the reference rasteriser", HwndFromSdl(m_Window), [](D3DPRESENT_PARAMETERS&) {}, D3DDEVTYPE_REF,
         D3DERR_NOTAVAILABLE},
    };
    for (const Case& c : cases)
    {
        D3DPRESENT_PARAMETERS params = WindowedParams();
        c.Change(params);
        // The pointer starts out as a non-null value that is never followed. The null check after
        // the call therefore shows that a failing CreateDevice clears it, which a pointer starting
        // at null could not show.
        IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(&params);
        EXPECT_EQ(m_D3D->CreateDevice(D3DADAPTER_DEFAULT, c.Type, c.Window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                      &params, &device),
                  c.Expected)
            << c.Name;
        EXPECT_EQ(device, nullptr) << c.Name;
    }
    SDL_DestroyWindow(plain);

    D3DCAPS9 caps{};
    ASSERT_EQ(m_Device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_GE(caps.PixelShaderVersion, D3DPS_VERSION(2, 0));
    EXPECT_GE(caps.MaxTextureWidth, 2048u);
    EXPECT_GE(caps.MaxTextureBlendStages, 2u);
}

// Compares the layer's list of modes with SDL's own, so it holds on whatever display the test runs
// on and needs no fixed sizes.
TEST_F(D3D9Device, AdapterModesAreTheThirtyTwoBitDisplayModesInAscendingOrder)
{
    const UINT count = m_D3D->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
    ASSERT_GT(count, 0u);
    D3DDISPLAYMODE previous{};
    for (UINT i = 0; i < count; ++i)
    {
        D3DDISPLAYMODE mode{};
        ASSERT_EQ(m_D3D->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, i, &mode), D3D_OK);
        EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
        // The tuples compare width first, then height, then refresh rate, as in 800 x 600 at 60,
        // 800 x 600 at 75, 1024 x 768 at 60. The comparison is strict, so a mode listed twice
        // fails as well, and so does a first mode of all zeros.
        EXPECT_TRUE(std::tie(previous.Width, previous.Height, previous.RefreshRate) <
                    std::tie(mode.Width, mode.Height, mode.RefreshRate));
        SDL_DisplayMode desktop;
        SDL_GetDesktopDisplayMode(0, &desktop);
        // The desktop's size counts as listed even if SDL's enumeration leaves it out. Only sizes
        // are compared here; the refresh rate plays no part.
        bool listed = static_cast<UINT>(desktop.w) == mode.Width && static_cast<UINT>(desktop.h) == mode.Height;
        for (int j = 0; j < SDL_GetNumDisplayModes(0); ++j)
        {
            SDL_DisplayMode sdl;
            SDL_GetDisplayMode(0, j, &sdl);
            listed |= static_cast<UINT>(sdl.w) == mode.Width && static_cast<UINT>(sdl.h) == mode.Height;
        }
        EXPECT_TRUE(listed) << mode.Width << "x" << mode.Height;
        previous = mode;
    }
    D3DDISPLAYMODE mode{};
    // Valid indices run from 0 to count - 1, so count itself is the first one to be refused. A
    // format without modes and an adapter that does not exist give a count of 0 instead of an
    // error.
    EXPECT_EQ(m_D3D->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, count, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_D3D->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_R5G6B5), 0u);
    EXPECT_EQ(m_D3D->GetAdapterModeCount(1, D3DFMT_X8R8G8B8), 0u);
    SDL_DisplayMode desktop;
    SDL_GetDesktopDisplayMode(0, &desktop);
    ASSERT_EQ(m_D3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, static_cast<UINT>(desktop.w));
    EXPECT_EQ(mode.Height, static_cast<UINT>(desktop.h));
}

} // namespace
} // namespace mw::test
