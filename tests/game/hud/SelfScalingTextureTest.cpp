// Self-scaling textures drawn through a real device: the placement on the
// screen, the turn about the drawn centre for positive angles only, the
// fade alpha that replaces the current colour's alpha, and the report for
// a texture that is not declared.

#include <gtest/gtest.h>

#include "core/Log.h"
#include "game/hud/SelfScalingSceneRect.h"
#include "game/hud/SelfScalingTexture.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "qe/ImageObject.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/game/hud/HudFixtures.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;

constexpr uint32_t kRed = 0xFF0000;

TEST(SelfScalingTexture, DrawsTurnedOnlyByPositiveAnglesAndFadesByReplacingTheAlpha)
{
    mw::core::SetMessageBoxesSuppressed(true);
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    CLogCapture log;
    // The design screen drawn into a window a tenth of its size.
    CRendererWindow window(192, 108, 1920, 1080);
    ASSERT_TRUE(window.Ready());
    ASSERT_TRUE(DeclareSurfaces(dir.Path(), {{"bar", 400, 80, 0xFFFF0000}}));

    game::CSelfScalingTexture bar;
    bar.CreateRect(game::CSelfScalingRenderObject::PlacementGUI, nullptr);
    ASSERT_TRUE(bar.Load(HashedName("bar")));
    bar.GetRect()->SetScreen(1920, 1080, 1.0f);
    bar.SetPosition({960.0f, 540.0f});
    ASSERT_FLOAT_EQ(bar.GetRect()->GetDrawn().rectWidth, 400.0f);

    mw::graphics::CRenderer& renderer = window.Renderer();
    // The window pixels along the bar's axis (design x 1120) and 0.5 rad below it.
    struct Case
    {
        const char* what;
        float angle;
        int alpha;
        int16_t currentAlpha;
        uint32_t onAxis, turned;
    };
    const Case cases[] = {
        {"flat", 0.0f, 255, 255, kRed, 0},
        {"a negative angle is not applied", -0.5f, 255, 255, kRed, 0},
        {"turned about the centre", 0.5f, 255, 255, 0, kRed},
        // The current colour's alpha 0 is replaced by the fade's, not multiplied.
        {"half faded over a transparent colour", 0.0f, 128, 0, 0x800000, 0},
        {"not faded: the transparent colour holds", 0.0f, 255, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        bar.SetRotation(c.angle);
        bar.GetFader().Show();
        if (c.alpha < 255)
        {
            bar.GetFader().Hide();
            bar.GetFader().FadeIn(255);
            bar.Update(uint32_t(c.alpha));
        }
        ASSERT_EQ(bar.GetFader().GetAlpha(), c.alpha) << c.what;
        ASSERT_TRUE(renderer.BeginFrame());
        renderer.SetColor({255, 255, 255, c.currentAlpha});
        bar.Render(renderer);
        renderer.SetColor(mw::graphics::kColorWhite);
        const std::vector<uint32_t> pixels = window.ReadPixels();
        renderer.EndFrame();
        EXPECT_TRUE(RgbNear(window.At(pixels, 112, 54), c.onAxis, 12)) << c.what << std::hex << " "
                                                                         << window.At(pixels, 112, 54);
        EXPECT_TRUE(RgbNear(window.At(pixels, 110, 62), c.turned, 12)) << c.what << std::hex << " "
                                                                         << window.At(pixels, 110, 62);
    }
    // Hidden: nothing at all.
    bar.Hide();
    ASSERT_TRUE(renderer.BeginFrame());
    bar.Render(renderer);
    const std::vector<uint32_t> hidden = window.ReadPixels();
    renderer.EndFrame();
    EXPECT_EQ(window.At(hidden, 96, 54), 0u);

    // An undeclared name is reported and leaves no surface.
    game::CSelfScalingTexture missing;
    EXPECT_FALSE(missing.Load(HashedName("nothing_here")));
    EXPECT_EQ(missing.GetSurface(), nullptr);
    EXPECT_TRUE(log.Contains("not exist: \"nothing_here\"")) << log.Text();

    // A scene image gives its surface and its place; other kinds give nothing.
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {SceneOf("s", {ImageDesc("door", "d", "bar", 300, 200, 400, 80),
                                                     AreaDesc("floor", "f", {{0, 0}, {10, 0}, {10, 10}})})});
    ASSERT_TRUE(quest);
    qe::CScene* scene = quest->GetScene(0);
    game::CSelfScalingTexture picture;
    picture.CreateRect(game::CSelfScalingRenderObject::PlacementScene, scene);
    picture.GetRect()->SetScreen(1920, 1080, 1.0f);
    picture.AssignFromSceneObject(*scene->FindObject(HashedName("floor")));
    EXPECT_EQ(picture.GetSurface(), nullptr);
    qe::CSceneObject& door = *scene->FindObject(HashedName("door"));
    picture.AssignFromSceneObject(door);
    EXPECT_EQ(picture.GetSurface(), mw::graphics::CTextureManager::GetInstance().GetSurface("bar"));
    EXPECT_FLOAT_EQ(picture.GetRect()->GetLogical().centre.x, door.GetPosition().x);
    EXPECT_FLOAT_EQ(picture.GetRect()->GetLogical().width, 400.0f);
    EXPECT_TRUE(picture.HitTest(int(door.GetPosition().x), int(door.GetPosition().y)));
}

} // namespace
