// Particles drawn for real: pixels read back from the device.

#include "anim/ParticleSystem.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/ParticleObject.h"
#include "core/TimeManager.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/anim/ParticleFixtures.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"

using mw::misc::anim::CParticleLibrary;
using mw::misc::anim::CParticleObject;
using mw::misc::anim::CParticleSystem;
using mw::test::NamedParticle;
using mw::test::ParticleDesc;

namespace
{

constexpr float kPi = 3.14159265f;

// One particle at (160, 120) that lives 1000 ms, still, drawn with the texture.
ParticleDesc Single(const char* id, const char* texture)
{
    // Emission 1 with flag 0x1000 is a count fired once, not a rate, so the first step gives
    // exactly one particle; Aged relies on that.
    ParticleDesc p = NamedParticle(id, 1, 0x1000);
    p.TexId = texture;
    // Type 2 births the particle exactly at Pos, so the tests can name fixed pixels.
    p.EmitterType = 2;
    p.Pos[0] = 160;
    p.Pos[1] = 120;
    // Both variations are zero so that random colour offsets cannot shift the colours the tests
    // compare.
    p.VarArgb = 0;
    p.BaseVarArgb = 0;
    return p;
}

// Shares one temporary folder, surface set and particle library across the suite, while each test
// gets its own hand-driven time and window. A test ages a system with Aged, draws it inside Frame
// and reads single pixels with At.
class ParticleRendering : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Dir = new mw::test::CTempDir;
        // Library and surfaces are found relative to the working directory, since Load takes no
        // path, so this must come before both are used.
        s_Cwd = new mw::test::CWorkingDir(s_Dir->Path());
        // s_Ready carries a setup failure into the tests, each of which asserts it before drawing.
        s_Ready = mw::test::DeclareSurfaces(s_Dir->Path(), {{"white16", 16, 16}, {"white64", 64, 64}, {"bar", 32, 8}});

        ParticleDesc halves = Single("halves", "white16");
        halves.StartArgb = 0xFFFF0000;
        halves.MidArgb = 0xFF00FF00;
        halves.EndArgb = 0xFF0000FF;
        ParticleDesc large = Single("large", "white64");
        // Sizes scale the texture: 0.11 of 64 is 7.04 pixels and 0.09 is 5.76, one on each side of
        // the tenth at 6.4. All three sizes are equal so that age does not matter.
        large.Size[0] = large.Size[1] = large.Size[2] = 0.11f;
        ParticleDesc small = Single("small", "white64");
        small.Size[0] = small.Size[1] = small.Size[2] = 0.09f;
        ParticleDesc dimRed = Single("dim_red", "white16");
        dimRed.StartArgb = dimRed.MidArgb = dimRed.EndArgb = 0xFF400000;
        ParticleDesc added = dimRed;
        added.Id = "added";
        // Flag 0x200 is the sole drawing difference from dim_red, so the two results differ by the
        // blending alone.
        added.Flags |= 0x200;
        ParticleDesc turned = Single("turned", "bar");
        turned.Spin[0] = turned.Spin[1] = turned.Spin[2] = kPi / 2;
        ParticleDesc origin = Single("at_origin", "white16");
        // At (0, 0) the particle adds no offset of its own, so where it shows up is decided by the
        // object that carries it.
        origin.Pos[0] = origin.Pos[1] = 0;
        s_Dir->Write("properties/particle.xml",
                     mw::test::XmlParticles({halves, large, small, dimRed, added, turned, origin}));
        // Load is skipped when the surfaces failed, as && stops at the first false.
        s_Ready = s_Ready && CParticleLibrary::GetInstance().Load();
    }
    static void TearDownTestSuite()
    {
        // The library outlives the suite as a singleton, so it is emptied here. The rest goes in
        // reverse order of creation, the working directory being given up before its folder.
        CParticleLibrary::GetInstance().Clear();
        delete s_Cwd;
        delete s_Dir;
    }

    // Both size pairs are equal, so particle positions can be read as pixel coordinates; (160,
    // 120) is the middle.
    ParticleRendering() : m_Window(320, 240, 320, 240) {}

    // A system of the description with its one particle aged ageMs.
    std::unique_ptr<CParticleSystem> Aged(const char* name, int32_t ageMs)
    {
        auto system = std::make_unique<CParticleSystem>(m_Time.Manager().CreateClock());
        EXPECT_TRUE(system->Load(name));
        system->Advance(20, 20); // emits it, aged 0
        // A single step of the whole age. With 0 nothing moves, and with 1000 the particle is
        // exactly as old as its life, which still counts as alive.
        system->Advance(ageMs, ageMs);
        EXPECT_EQ(system->GetParticleCount(), 1u);
        return system;
    }
    // The pixels of one frame drawn by draw.
    template <typename F>
    std::vector<uint32_t> Frame(F&& draw)
    {
        mw::graphics::CRenderer& renderer = m_Window.Renderer();
        EXPECT_TRUE(renderer.BeginFrame());
        // Opaque black makes untouched pixels compare equal to 0, as At gives the colour without
        // alpha.
        renderer.GetRenderContext().Clear({0, 0, 0, 255});
        draw(renderer);
        // The pixels are read while the frame is still open, before EndFrame.
        std::vector<uint32_t> pixels = m_Window.ReadPixels();
        renderer.EndFrame();
        return pixels;
    }
    uint32_t At(const std::vector<uint32_t>& pixels, unsigned x, unsigned y) { return m_Window.At(pixels, x, y); }

    static mw::test::CTempDir* s_Dir;
    static mw::test::CWorkingDir* s_Cwd;
    static bool s_Ready;
    mw::test::CManualClipTime m_Time;
    mw::test::CRendererWindow m_Window;
};

mw::test::CTempDir* ParticleRendering::s_Dir = nullptr;
mw::test::CWorkingDir* ParticleRendering::s_Cwd = nullptr;
bool ParticleRendering::s_Ready = false;

TEST_F(ParticleRendering, ColourGoesFromStartToMidToEndInTheTwoHalvesOfTheLife)
{
    ASSERT_TRUE(s_Ready && m_Window.Ready());
    // At 250 ms the colour is halfway from start to mid: red falls from 255 to 127 (0x7F) while
    // green rises to 127. At 750 ms the same happens between mid and end.
    const struct
    {
        int32_t age;
        uint32_t rgb;
    } cases[] = {
        {0, 0xFF0000}, {250, 0x7F7F00}, {500, 0x00FF00}, {750, 0x007F7F}, {1000, 0x0000FF},
    };
    for (const auto& c : cases)
    {
        auto system = Aged("halves", c.age);
        const auto pixels = Frame([&](auto& renderer) { system->Render(renderer); });
        EXPECT_TRUE(mw::test::RgbNear(At(pixels, 160, 120), c.rgb, 2)) << c.age << ": " << std::hex << At(pixels, 160, 120);
        // The quad is the texture's size around the particle.
        EXPECT_TRUE(mw::test::RgbNear(At(pixels, 153, 113), c.rgb, 2)) << c.age;
        // The 16 pixel quad spans 152 to 168 across, so 153 is inside it and 150 outside.
        EXPECT_EQ(At(pixels, 150, 120), 0u) << c.age;
    }
}

TEST_F(ParticleRendering, ParticlesUnderATenthOfTheTextureAreNotDrawn)
{
    ASSERT_TRUE(s_Ready && m_Window.Ready());
    auto large = Aged("large", 0);
    auto small = Aged("small", 0);
    EXPECT_EQ(At(Frame([&](auto& renderer) { large->Render(renderer); }), 160, 120), 0xFFFFFFu);
    EXPECT_EQ(At(Frame([&](auto& renderer) { small->Render(renderer); }), 160, 120), 0u);
}

TEST_F(ParticleRendering, AdditiveDescriptionsAddOntoWhatIsBelow)
{
    ASSERT_TRUE(s_Ready && m_Window.Ready());
    // The grey backdrop is larger than the 16 pixel particle, so the sampled pixel has grey
    // beneath it.
    const mw::core::CPointF back[4] = {{100, 100}, {220, 100}, {220, 140}, {100, 140}};
    // The opaque particle replaces the grey and leaves 0x400000; the additive one sums to 0x400000
    // + 0x404040 = 0x804040.
    for (const auto& [name, rgb] : {std::pair<const char*, uint32_t>{"dim_red", 0x400000}, {"added", 0x804040}})
    {
        auto system = Aged(name, 0);
        const auto pixels = Frame([&](auto& renderer) {
            renderer.FillQuad(back, {64, 64, 64, 255});
            system->Render(renderer);
        });
        EXPECT_TRUE(mw::test::RgbNear(At(pixels, 160, 120), rgb, 2)) << name << ": " << std::hex << At(pixels, 160, 120);
    }
}

TEST_F(ParticleRendering, TurnedParticlesTurnTheirQuad)
{
    ASSERT_TRUE(s_Ready && m_Window.Ready());
    auto system = Aged("turned", 0);
    const auto pixels = Frame([&](auto& renderer) { system->Render(renderer); });
    // The 32 x 8 bar stands upright.
    EXPECT_EQ(At(pixels, 160, 132), 0xFFFFFFu);
    // Both samples lie 12 pixels from the centre. Upright, the bar reaches 16 down but only 4
    // sideways; unturned, the two results would swap.
    EXPECT_EQ(At(pixels, 172, 120), 0u);
}

TEST_F(ParticleRendering, ObjectsCarryDetachedEmittersAndTintThem)
{
    ASSERT_TRUE(s_Ready && m_Window.Ready());
    // A detached emitter at the description's (0, 0), its object at (200, 100).
    const mw::core::CPointF quad[4] = {{-25, -25}, {25, -25}, {25, 25}, {-25, 25}};
    mw::test::CObjectTemplateWriter writer(mw::misc::anim::ObjectParticle, "carried");
    writer.Placement({200, 100}, quad);
    const mw::misc::anim::ObjectTemplate& objectTemplate = writer.Build();
    // The built template is handed out as const, so it is edited in place here, before
    // LoadFromTemplate reads it.
    auto& kind = const_cast<mw::misc::anim::ParticleKindData&>(objectTemplate.Particle());
    mw::test::SetName(kind.Particle, "at_origin");
    kind.Attached = 0;
    struct NoPaths : mw::misc::anim::CClipObject::LoadPathHelper
    {
        // The object follows no path, so each lookup may answer null.
        mw::misc::anim::CPathObject* FindPath(const mw::core::CFixedString&) override { return nullptr; }
    } paths;
    CParticleObject object;
    object.LoadFromTemplate(objectTemplate, paths);
    object.Play();
    object.GetSystem().Advance(20, 20);
    ASSERT_EQ(object.GetSystem().GetParticleCount(), 1u);
    // The particle keeps the emitter's own coordinates; the object's position is applied only when
    // drawing.
    EXPECT_FLOAT_EQ(object.GetSystem().GetParticles()[0].X, 0);

    object.SetColor({255, 0, 0, 255});
    auto pixels = Frame([&](auto& renderer) { object.Render(renderer); });
    EXPECT_EQ(At(pixels, 200, 100), 0xFF0000u);
    // A quad left at the window's origin would reach 8 pixels in and cover (2, 2).
    EXPECT_EQ(At(pixels, 2, 2), 0u);
    // Turned with the object about its position: still centred there.
    object.SetRotation(kPi / 4);
    pixels = Frame([&](auto& renderer) { object.Render(renderer); });
    EXPECT_EQ(At(pixels, 200, 100), 0xFF0000u);
    EXPECT_EQ(At(pixels, 200, 110), 0xFF0000u); // a corner of the turned square reaches 11.3 below
    // Inside the turned square the two offsets add up to at most 11.3; here they make 9 + 9 = 18.
    EXPECT_EQ(At(pixels, 209, 109), 0u);
    // Transparent objects draw nothing.
    object.SetColor({255, 255, 255, 0});
    EXPECT_EQ(At(Frame([&](auto& renderer) { object.Render(renderer); }), 200, 100), 0u);
}

} // namespace
