// The device leaves GL blending off where the blend state cannot change a
// pixel: each scene is drawn with that shortcut and without it (the device
// then blends whenever ALPHABLENDENABLE is set), into the window's X8 back
// buffer and into an A8R8G8B8 texture whose alpha is written, and the pixels
// read back must be the same.

#include <string>
#include <vector>

#include "tests/platform/D3D9Fixture.h"

namespace mw::test
{
namespace
{

using mw::platform::d3d9::GetDeviceStats;
using mw::platform::d3d9::SetBlendShortcut;

struct BlendState
{
    DWORD Enable;
    DWORD Source;
    DWORD Destination;
    DWORD Op;
};

class D3D9BlendShortcut : public D3D9Fixture
{
protected:
    void SetUp() override
    {
        D3D9Fixture::SetUp();
        ASSERT_NE(m_Device, nullptr);
        // The destination: 8 x 8 blocks of colours and alphas; the layer: 4 x 4.
        std::vector<uint32_t> below, layer;
        for (uint32_t i = 0; i < 64; ++i)
            below.push_back((i * 37 % 256) << 24 | (i * 53 % 256) << 16 | (255 - i * 4) << 8 | (i * 29 % 256));
        for (uint32_t i = 0; i < 16; ++i)
            layer.push_back((i * 17) << 24 | (255 - i * 13) << 16 | (i * 71 % 256) << 8 | (i * 11 % 256));
        m_Below = MakeArgbTexture(8, 8, below);
        m_Layer = MakeArgbTexture(4, 4, layer);
        ASSERT_TRUE(m_Below && m_Layer);
        ASSERT_EQ(m_Device->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                          D3DPOOL_DEFAULT, &m_Target, nullptr),
                  D3D_OK);
    }

    void TearDown() override
    {
        for (IDirect3DTexture9* texture : {m_Below, m_Layer, m_Target})
            if (texture)
                texture->Release();
        D3D9Fixture::TearDown();
    }

    void SetBlend(const BlendState& state)
    {
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, state.Enable);
        m_Device->SetRenderState(D3DRS_SRCBLEND, state.Source);
        m_Device->SetRenderState(D3DRS_DESTBLEND, state.Destination);
        m_Device->SetRenderState(D3DRS_BLENDOP, state.Op);
    }

    // Over a destination drawn without blending, each state in turn draws
    // the textured layer (diffuse alpha below 1) and an untextured
    // translucent quad, shifted a little per state so that later draws land
    // on earlier ones. Returns the pixels of the back buffer and then of the
    // texture target, and adds the draws made blended to *blended.
    std::vector<uint32_t> DrawScene(const std::vector<BlendState>& states, bool shortcut, uint64_t* blended)
    {
        SetBlendShortcut(m_Device, shortcut);
        SetFrameworkStates();
        std::vector<uint32_t> pixels;
        IDirect3DSurface9* surface = nullptr;
        m_Target->GetSurfaceLevel(0, &surface);
        const uint64_t before = GetDeviceStats(m_Device).BlendedDraws;
        for (IDirect3DSurface9* target : {static_cast<IDirect3DSurface9*>(nullptr), surface})
        {
            if (target)
                m_Device->SetRenderTarget(0, target);
            m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x20406080, 0.0f, 0);
            m_Device->BeginScene();
            SetBlend({FALSE, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD});
            m_Device->SetTexture(0, m_Below);
            DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFF);
            for (size_t i = 0; i < states.size(); ++i)
            {
                const float shift = 3.0f * static_cast<float>(i);
                SetBlend(states[i]);
                m_Device->SetTexture(0, m_Layer);
                DrawQuad(4 + shift, 4, 44 + shift, 36, 0xC0FFE0A0);
                m_Device->SetTexture(0, nullptr);
                DrawQuad(20 + shift, 16, 60, 44 - shift, 0x80FF4020);
            }
            m_Device->EndScene();
            const std::vector<uint32_t> read = target ? ReadTarget(target) : ReadBackBuffer();
            pixels.insert(pixels.end(), read.begin(), read.end());
        }
        RestoreBackBuffer();
        m_Device->SetTexture(0, nullptr);
        surface->Release();
        *blended += GetDeviceStats(m_Device).BlendedDraws - before;
        SetBlendShortcut(m_Device, true);
        return pixels;
    }

    // Draws the scene with and without the shortcut; every pixel must match.
    // Returns the blended draws with the shortcut.
    uint64_t ExpectSamePicture(const std::vector<BlendState>& states, const std::string& what)
    {
        uint64_t withShortcut = 0, without = 0;
        const std::vector<uint32_t> fast = DrawScene(states, true, &withShortcut);
        const std::vector<uint32_t> reference = DrawScene(states, false, &without);
        EXPECT_EQ(fast.size(), size_t(2 * kWidth * kHeight)) << what;
        EXPECT_EQ(fast.size(), reference.size()) << what;
        int wrong = 0;
        for (size_t i = 0; i < fast.size() && i < reference.size(); ++i)
            if (fast[i] != reference[i] && ++wrong <= 3)
                ADD_FAILURE() << what << ": pixel " << i % (kWidth * kHeight) << " of the "
                              << (i < size_t(kWidth * kHeight) ? "back buffer" : "texture") << " is "
                              << Hex(fast[i]) << " with the shortcut, " << Hex(reference[i]) << " without";
        EXPECT_EQ(wrong, 0) << what;
        return withShortcut;
    }

    IDirect3DTexture9* m_Below = nullptr;
    IDirect3DTexture9* m_Layer = nullptr;
    IDirect3DTexture9* m_Target = nullptr;
};

TEST_F(D3D9BlendShortcut, OnlyStatesThatKeepTheSourceDrawUnblendedAndThePictureIsTheSame)
{
    struct Case
    {
        const char* Name;
        BlendState State;
        bool Skipped;
    };
    const Case cases[] = {
        {"ONE/ZERO added (the no-blend mode)", {TRUE, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD}, true},
        {"ONE/ZERO subtracted", {TRUE, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_SUBTRACT}, true},
        {"unknown factors, read as ONE and ZERO", {TRUE, 0, 99, D3DBLENDOP_ADD}, true},
        {"ONE/ZERO reverse-subtracted", {TRUE, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_REVSUBTRACT}, false},
        {"ONE/ZERO with MIN", {TRUE, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_MIN}, false},
        {"ONE/ZERO with MAX", {TRUE, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_MAX}, false},
        {"normal SRCALPHA/INVSRCALPHA", {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD}, false},
        {"additive SRCALPHA/ONE", {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD}, false},
        {"ZERO/ONE keeps the destination", {TRUE, D3DBLEND_ZERO, D3DBLEND_ONE, D3DBLENDOP_ADD}, false},
        {"BOTHINVSRCALPHA overrides DESTBLEND ZERO", {TRUE, D3DBLEND_BOTHINVSRCALPHA, D3DBLEND_ZERO, D3DBLENDOP_ADD},
         false},
        {"ONE/SRCALPHA", {TRUE, D3DBLEND_ONE, D3DBLEND_SRCALPHA, D3DBLENDOP_ADD}, false},
    };
    for (const Case& c : cases)
    {
        // Two draws into each of the two targets.
        const uint64_t blended = ExpectSamePicture({c.State}, c.Name);
        EXPECT_EQ(blended, c.Skipped ? 0u : 4u) << c.Name;
    }
    // Blending switched off draws unblended whatever the factors say.
    EXPECT_EQ(ExpectSamePicture({{FALSE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD}}, "disabled"), 0u);
}

TEST_F(D3D9BlendShortcut, SwitchingBetweenSkippedAndBlendedStatesBlendsEachDrawByItsOwnState)
{
    const BlendState none{TRUE, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD};
    const BlendState normal{TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD};
    const BlendState additive{TRUE, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD};
    const BlendState minimum{TRUE, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_MIN};
    const BlendState off{FALSE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD};
    // Only the operation changes between the no-blend mode and MIN; only
    // the enable flag between off and normal.
    const uint64_t blended =
        ExpectSamePicture({normal, none, additive, none, minimum, none, off, normal, none}, "sequence");
    // normal, additive, MIN and normal again: two draws each, in two targets.
    EXPECT_EQ(blended, 16u);
}

} // namespace
} // namespace mw::test
