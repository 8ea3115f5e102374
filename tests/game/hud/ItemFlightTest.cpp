// Item flights: the straight path at constant design speed on every screen
// and its arrival, stepped on a hand-moved clock; the trails that follow the
// payload and fade after it; the ends given in a scene that follow the view;
// the payload taken from a scene object; and the payload drawn and gone.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim/ParticleLibrary.h"
#include "anim/ParticleSystem.h"
#include "core/Log.h"
#include "game/hud/ItemFlight.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/anim/ParticleFixtures.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/game/hud/HudFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;
using mw::core::CPointF;
using game::CFlightPoint;
using game::CItemFlight;

constexpr uint32_t kEmitForever = 0x800;

// A view that maps scene points by a scale and an offset of its own, so a
// test can pan and zoom it between steps.
class CMovableView : public qe::CSceneView
{
public:
    CPointF SceneToScreen(float x, float y) const override { return {x * Zoom + Offset.x, y * Zoom + Offset.y}; }
    CPointF ScreenToScene(float x, float y) const override { return {(x - Offset.x) / Zoom, (y - Offset.y) / Zoom}; }

    CPointF Offset;
    float Zoom = 1.0f;
};

// The surface "pic" (40 x 30, red) in a folder of its own, declared once:
// the texture manager keeps its surfaces for the whole run.
struct CFlightData
{
    CFlightData()
    {
        mw::core::SetMessageBoxesSuppressed(true);
        ready = DeclareSurfaces(dir.Path(), {{"pic", 40, 30, 0xFFFF0000}});
    }

    CTempDir dir;
    CWorkingDir here{dir.Path()};
    bool ready = false;
};

CFlightData& Data()
{
    static CFlightData s_Data;
    return s_Data;
}

// Trails "trail" (100 particles a second, each living 300 ms) and "spark"
// (the same with an emitter area of 40 x 20); clocks move only when a frame
// says so.
class ItemFlights : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data().ready);
        ParticleDesc trail = NamedParticle("trail", 100, kEmitForever, 300);
        ParticleDesc spark = NamedParticle("spark", 100, kEmitForever, 300);
        spark.EmitterSize[0] = 40;
        spark.EmitterSize[1] = 20;
        Data().dir.Write("properties/particle.xml", XmlParticles({trail, spark}));
        ASSERT_TRUE(mw::misc::anim::CParticleLibrary::GetInstance().Load());
    }
    void TearDown() override { mw::misc::anim::CParticleLibrary::GetInstance().Clear(); }

    // One frame of ms milliseconds.
    void Frame(CItemFlight& flight, uint32_t ms)
    {
        m_Time.Advance(ms);
        flight.Update(ms);
    }

    CLogCapture m_Log;
    CManualClipTime m_Time;
};

TEST_F(ItemFlights, FlyStraightAtTheDesignSpeedOnEveryScreenAndArriveAtTheEnd)
{
    struct Screen
    {
        int32_t width, height;
    };
    const Screen screens[] = {{1920, 1080}, {2560, 1440}, {3440, 1440}, {1280, 1024}};
    // From (-500, 100) to (300, -100) about the design centre: 824.6 design units, 1178 ms at 700 a second.
    const CPointF from{-500, 100};
    const CPointF to{300, -100};
    const float length = std::sqrt(800.0f * 800.0f + 200.0f * 200.0f);
    for (const Screen& s : screens)
    {
        const float scale = float(s.height) / 1080.0f;
        const float halfWidth = float(s.width) / scale * 0.5f;
        CItemFlight flight;
        flight.SetPayloadSurface(HashedName("pic"));
        flight.Resize(s.width, s.height, scale);
        flight.Start(from, CFlightPoint::ModeGUI, to, CFlightPoint::ModeGUI);
        const CPointF start = flight.GetStartPoint().GetScreenPosition();
        EXPECT_NEAR(start.x, (from.x + halfWidth) * scale, 0.01f) << s.width;
        EXPECT_NEAR(start.y, (from.y + 540.0f) * scale, 0.01f) << s.width;
        EXPECT_TRUE(flight.IsRunning());

        for (int frame = 0; frame < 5; ++frame)
            Frame(flight, 100);
        const float progress = 350.0f / length;
        EXPECT_NEAR(flight.GetProgress(), progress, 1e-4f) << s.width;
        EXPECT_NEAR(flight.GetRemainingDistance(), length - 350.0f, 0.05f) << s.width;
        const CPointF end = flight.GetEndPoint().GetScreenPosition();
        const CPointF at = flight.GetPayload().GetScreenPosition();
        EXPECT_NEAR(at.x, start.x + (end.x - start.x) * progress, 0.05f) << s.width;
        EXPECT_NEAR(at.y, start.y + (end.y - start.y) * progress, 0.05f) << s.width;
        EXPECT_TRUE(flight.IsFlying());
        EXPECT_TRUE(flight.IsPayloadShown());

        // 1100 ms covers 770 units, 1200 ms the whole way.
        for (int frame = 5; frame < 11; ++frame)
            Frame(flight, 100);
        EXPECT_TRUE(flight.IsFlying()) << s.width;
        Frame(flight, 100);
        EXPECT_FALSE(flight.IsFlying()) << s.width;
        EXPECT_FALSE(flight.IsPayloadShown());
        EXPECT_FLOAT_EQ(flight.GetProgress(), 1.0f);
        EXPECT_NEAR(flight.GetRemainingDistance(), 0.0f, 0.01f);
        EXPECT_NEAR(flight.GetPayload().GetScreenPosition().x, end.x, 0.01f);
        EXPECT_NEAR(flight.GetPayload().GetScreenPosition().y, end.y, 0.01f);
        // No trail: nothing keeps it running once it has arrived.
        EXPECT_FALSE(flight.IsRunning());
    }
}

TEST_F(ItemFlights, TrailsFollowThePayloadStopAtTheEndAndKeepItRunningWhileTheyFade)
{
    CItemFlight flight;
    flight.AddTrail("trail");
    flight.AddTrail("no_such_trail");
    ASSERT_EQ(flight.GetTrailCount(), 1u);
    mw::misc::anim::CParticleSystem& trail = flight.GetTrail(0);
    // Added trails wait for the start.
    EXPECT_NE(trail.GetFlags() & mw::misc::anim::kParticleNoRateEmission, 0u);
    Frame(flight, 100);
    EXPECT_EQ(trail.GetParticleCount(), 0u);
    EXPECT_FALSE(flight.IsRunning());

    flight.Resize(1920, 1080, 1.0f);
    flight.Start({-350, 0}, CFlightPoint::ModeGUI, {350, 0}, CFlightPoint::ModeGUI);
    Frame(flight, 100);
    EXPECT_GT(trail.GetParticleCount(), 0u);
    EXPECT_NEAR(trail.GetEmitterPosition().x, flight.GetPayload().GetScreenPosition().x, 0.01f);
    EXPECT_NEAR(trail.GetEmitterPosition().x, 610.0f + 70.0f, 0.01f);
    EXPECT_NEAR(trail.GetEmitterPosition().y, 540.0f, 0.01f);
    while (flight.IsFlying())
        Frame(flight, 100);
    // Arrived after 1000 ms: no new particles, the live ones fade out.
    EXPECT_NE(trail.GetFlags() & mw::misc::anim::kParticleNoRateEmission, 0u);
    const unsigned left = trail.GetParticleCount();
    EXPECT_GT(left, 0u);
    EXPECT_TRUE(flight.IsRunning());
    Frame(flight, 100);
    EXPECT_LE(trail.GetParticleCount(), left);
    EXPECT_TRUE(flight.IsRunning());
    Frame(flight, 300);
    EXPECT_EQ(trail.GetParticleCount(), 0u);
    EXPECT_FALSE(flight.IsRunning());
}

TEST_F(ItemFlights, SameEndsArriveAtOnceSpeedZeroNeverAndTheTurnIsPerFrame)
{
    CItemFlight same;
    same.Start({100, 100}, CFlightPoint::ModeGUI, {100, 100}, CFlightPoint::ModeGUI);
    Frame(same, 16);
    EXPECT_FALSE(same.IsFlying());
    EXPECT_FLOAT_EQ(same.GetProgress(), 1.0f);

    // A vertical line is measured along y.
    CItemFlight vertical;
    vertical.Start({0, -350}, CFlightPoint::ModeGUI, {0, 350}, CFlightPoint::ModeGUI);
    Frame(vertical, 500);
    EXPECT_NEAR(vertical.GetProgress(), 0.5f, 1e-5f);

    CItemFlight still;
    still.SetSpeed(0.0f);
    still.SetRotationSpeed(0.05f);
    still.Start({-100, 0}, CFlightPoint::ModeGUI, {100, 0}, CFlightPoint::ModeGUI);
    const uint32_t frames[] = {1, 16, 250, 1000};
    for (uint32_t ms : frames)
        Frame(still, ms);
    EXPECT_TRUE(still.IsFlying());
    EXPECT_FLOAT_EQ(still.GetProgress(), 0.0f);
    EXPECT_NEAR(still.GetRemainingDistance(), 200.0f, 0.01f);
    EXPECT_NEAR(still.GetAngle(), 0.2f, 1e-6f);

    // A new start begins again from progress 0.
    vertical.Start({0, -350}, CFlightPoint::ModeGUI, {0, 350}, CFlightPoint::ModeGUI);
    EXPECT_FLOAT_EQ(vertical.GetProgress(), 0.0f);
    EXPECT_TRUE(vertical.IsFlying());
}

TEST_F(ItemFlights, SceneEndsFollowTheViewAndTheEndThatMoves)
{
    CMovableView view;
    CItemFlight flight;
    flight.SetSceneView(&view);
    flight.Start({100, 100}, CFlightPoint::ModeScene, {800, 100}, CFlightPoint::ModeScene);
    Frame(flight, 500);
    EXPECT_NEAR(flight.GetPayload().GetScreenPosition().x, 450.0f, 0.01f);

    // The view pans by 100 and zooms to 2: both ends move with it, the progress holds.
    view.Offset = {100, 0};
    view.Zoom = 2.0f;
    flight.SetSceneView(&view);
    // The ends had a view, so each keeps its place on the screen through the new one.
    EXPECT_NEAR(flight.GetStartPoint().GetScenePosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(flight.GetStartPoint().GetScreenPosition().x, 100.0f, 0.01f);

    CItemFlight fresh;
    fresh.Start({100, 100}, CFlightPoint::ModeScene, {800, 100}, CFlightPoint::ModeScene);
    // Without a view a scene point has no screen place yet; the first view keeps the scene position.
    EXPECT_EQ(fresh.GetStartPoint().GetScreenPosition(), (CPointF{0, 0}));
    fresh.SetSceneView(&view);
    EXPECT_EQ(fresh.GetStartPoint().GetScenePosition(), (CPointF{100, 100}));
    EXPECT_NEAR(fresh.GetStartPoint().GetScreenPosition().x, 300.0f, 0.01f);
    EXPECT_NEAR(fresh.GetEndPoint().GetScreenPosition().x, 1700.0f, 0.01f);

    // A moved end bends the path toward it at the next step.
    fresh.SetEndPosition({100, 400});
    EXPECT_NEAR(fresh.GetEndPoint().GetScreenPosition().y, 800.0f, 0.01f);
    Frame(fresh, 100);
    EXPECT_NEAR(fresh.GetPayload().GetScreenPosition().x, 300.0f, 0.01f);
    EXPECT_NEAR(fresh.GetPayload().GetScreenPosition().y, 200.0f + 70.0f, 0.01f);
}

TEST_F(ItemFlights, ResizingMidFlightDropsTheParticlesScalesTheTrailsAndKeepsTheProgress)
{
    CItemFlight flight;
    flight.AddTrail("spark");
    flight.Resize(1920, 1080, 1.0f);
    flight.Start({-350, 0}, CFlightPoint::ModeGUI, {350, 0}, CFlightPoint::ModeGUI);
    for (int frame = 0; frame < 3; ++frame)
        Frame(flight, 100);
    ASSERT_GT(flight.GetTrail(0).GetParticleCount(), 0u);
    const float progress = flight.GetProgress();

    flight.Resize(960, 540, 0.5f);
    EXPECT_EQ(flight.GetTrail(0).GetParticleCount(), 0u);
    EXPECT_EQ(flight.GetTrail(0).GetScale(), (CPointF{0.5f, 0.5f}));
    EXPECT_EQ(flight.GetTrail(0).GetEmitterSize(), (CPointF{20.0f, 10.0f}));
    EXPECT_FLOAT_EQ(flight.GetProgress(), progress);
    EXPECT_NEAR(flight.GetStartPoint().GetScreenPosition().x, 305.0f, 0.01f);
    // A second resize scales the description's area again, not the scaled one.
    flight.Resize(1920, 1080, 1.0f);
    EXPECT_EQ(flight.GetTrail(0).GetEmitterSize(), (CPointF{40.0f, 20.0f}));
    Frame(flight, 100);
    EXPECT_NEAR(flight.GetProgress(), progress + 0.1f, 1e-5f);
    EXPECT_TRUE(flight.IsFlying());
}

TEST_F(ItemFlights, ThePayloadIsTheInventoryPictureOfTheObject)
{
    qe::CQuestDatabase database;
    auto quest = BuildQuest(
        database,
        {SceneOf("s", {GroupDesc("key", "k", {GroupDesc("__inv", "i", {ImageDesc("__inv", "v", "pic", 70, 80, 40, 30)})}),
                       GroupDesc("empty", "e", {ImageDesc("other", "o", "pic", 5, 5, 40, 30)}),
                       AreaDesc("floor", "f", {{10, 10}, {50, 10}, {50, 50}}),
                       ImageDesc("lamp", "l", "pic", 300, 200, 40, 30)})});
    ASSERT_TRUE(quest);
    qe::CScene* scene = quest->GetScene(0);
    qe::CSceneObject* key = scene->FindObject(HashedName("key"));
    ASSERT_NE(key, nullptr);
    // The picture group's own picture is followed down to the image.
    qe::CSceneObject* picture = game::FindInventoryPicture(key);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetKind(), qe::KindImage);

    struct Case
    {
        const char* id;
        int32_t kind;
        CPointF size;
        CPointF start;
    };
    const Case cases[] = {
        {"key", game::CFlightPayload::KindSprite, {40, 30}, {70, 80}},
        {"lamp", game::CFlightPayload::KindSprite, {40, 30}, {300, 200}},
        {"empty", game::CFlightPayload::KindNone, {0, 0}, {0, 0}},
        {"floor", game::CFlightPayload::KindNone, {0, 0}, {0, 0}},
    };
    CMovableView view;
    for (const Case& c : cases)
    {
        qe::CSceneObject* object = scene->FindObject(HashedName(c.id));
        ASSERT_NE(object, nullptr) << c.id;
        CItemFlight flight;
        flight.SetSceneView(&view);
        flight.SetPayloadObject(object);
        EXPECT_EQ(flight.GetPayload().GetKind(), c.kind) << c.id;
        EXPECT_EQ(flight.GetPayload().GetSize(), c.size) << c.id;
        flight.StartFromObject(object, {0, 0}, CFlightPoint::ModeGUI);
        EXPECT_EQ(flight.GetStartPoint().GetMode(), CFlightPoint::ModeScene) << c.id;
        EXPECT_EQ(flight.GetStartPoint().GetScreenPosition(), c.start) << c.id;
    }
    // A template the library lacks leaves nothing, and a new payload replaces the old.
    CItemFlight flight;
    flight.SetPayloadSurface(HashedName("pic"));
    flight.SetPayloadClip(HashedName("no_such_clip"));
    EXPECT_EQ(flight.GetPayload().GetKind(), game::CFlightPayload::KindNone);
    EXPECT_EQ(flight.GetPayload().GetSize(), (CPointF{0, 0}));
}

TEST_F(ItemFlights, ThePayloadIsDrawnCentredOnItsPointUntilItArrives)
{
    // The design screen drawn into a window a fifth of its size.
    CRendererWindow window(384, 216, 1920, 1080);
    ASSERT_TRUE(window.Ready());
    mw::graphics::CRenderer& renderer = window.Renderer();
    CItemFlight flight;
    flight.SetPayloadSurface(HashedName("pic"));
    flight.Resize(1920, 1080, 1.0f);
    flight.Start({-700, 0}, CFlightPoint::ModeGUI, {700, 0}, CFlightPoint::ModeGUI);
    auto draw = [&] {
        EXPECT_TRUE(renderer.BeginFrame());
        flight.Render(renderer);
        std::vector<uint32_t> pixels = window.ReadPixels();
        renderer.EndFrame();
        return pixels;
    };
    auto red = [&](const std::vector<uint32_t>& pixels, unsigned x, unsigned y) {
        return RgbNear(window.At(pixels, x, y), 0xFF0000, 12);
    };
    // Half way after 1000 ms: 40 x 30 about (960, 540), design x 940 to 980 and y 525 to 555.
    Frame(flight, 1000);
    std::vector<uint32_t> pixels = draw();
    EXPECT_TRUE(red(pixels, 192, 108));
    EXPECT_TRUE(red(pixels, 195, 108));
    EXPECT_FALSE(red(pixels, 192, 111));
    EXPECT_EQ(window.At(pixels, 52, 108), 0u);
    // Turned a quarter about its centre: 30 wide and 40 high.
    flight.SetRotationSpeed(1.5707963f);
    Frame(flight, 0);
    pixels = draw();
    EXPECT_TRUE(red(pixels, 192, 111));
    EXPECT_FALSE(red(pixels, 195, 108));
    // Arrived: nothing is drawn, at the end or on the way.
    Frame(flight, 1000);
    EXPECT_FALSE(flight.IsPayloadShown());
    pixels = draw();
    EXPECT_EQ(window.At(pixels, 332, 108), 0u);
    EXPECT_EQ(window.At(pixels, 192, 108), 0u);
}

} // namespace
