// Miniscene views: where each layout kind places its scene on the screen,
// the two mappings, the frame handed the rectangle, and the two drawing
// passes through a real device (ordinary objects, then "overscene" ones).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/MinisceneView.h"
#include "graphics/Renderer.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/game/shell/SceneViewFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;

QuestSceneDesc Miniscene(const std::string& id, int w, int h, uint32_t flags = qe::SceneFlagMiniscene)
{
    return SizedScene(id, w, h, {0, 0, w, h}, flags);
}

TEST(MinisceneView, LayoutKindsPlaceTheSceneOnTheScreen)
{
    struct Case
    {
        const char* name;
        int sceneW, sceneH;
        uint32_t flags;
        int screenW, screenH;
        float scale;
        int kind, x, y, w, h;
    };
    const uint32_t mini = qe::SceneFlagMiniscene;
    const uint32_t noGui = qe::SceneFlagMiniscene | qe::SceneFlagNoGuiMiniscene;
    const Case cases[] = {
        // Centred across; (1080 - 150 - 700) / 2 + 50 down.
        {"standard", 1000, 700, mini, 1920, 1080, 1.0f, 0, 460, 165, 1000, 700},
        {"wide standard", 1200, 700, mini, 1920, 1080, 1.0f, 0, 360, 165, 1200, 700},
        // Odd leftovers truncate: (1920 - 1001) / 2, (930 - 701) / 2 + 50.
        {"odd sizes", 1001, 701, mini, 1920, 1080, 1.0f, 0, 459, 164, 1001, 701},
        // 500x350; band 540 - 75; (465 - 350) / 2 + 25.
        {"half scale", 1000, 700, mini, 960, 540, 0.5f, 0, 230, 82, 500, 350},
        {"maxiscene", 1920, 1080, mini, 1920, 1080, 1.0f, 1, 0, 0, 1920, 1080},
        {"maxiscene at half scale", 1920, 1080, mini, 1440, 540, 0.5f, 1, 240, 0, 960, 540},
        // Without a frame the whole screen height is the band, nothing moved down.
        {"no GUI", 1000, 700, noGui, 1920, 1080, 1.0f, 3, 460, 190, 1000, 700},
        {"no GUI at full size", 1920, 1080, noGui, 1920, 1080, 1.0f, 3, 0, 0, 1920, 1080},
    };
    for (const Case& c : cases)
    {
        qe::CQuestDatabase database;
        auto quest = BuildQuest(database, {Miniscene("m", c.sceneW, c.sceneH, c.flags)});
        ASSERT_TRUE(quest) << c.name;
        CRecordingHost host;
        game::CMinisceneView view;
        view.SetHost(&host);
        // On an empty view the screen is only stored; the scene is laid out with it.
        view.SetScreen(c.screenW, c.screenH, c.scale);
        EXPECT_TRUE(host.log.empty()) << c.name;
        view.SetScene(quest->GetScene(0));
        EXPECT_EQ(view.GetLayoutKind(), c.kind) << c.name;
        EXPECT_EQ(view.GetScreenX(), c.x) << c.name;
        EXPECT_EQ(view.GetScreenY(), c.y) << c.name;
        EXPECT_EQ(view.GetShownWidth(), c.w) << c.name;
        EXPECT_EQ(view.GetShownHeight(), c.h) << c.name;
        const std::string frame = "Frames.Layout " + std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                                  std::to_string(c.w) + "x" + std::to_string(c.h) + "(m)";
        EXPECT_EQ(host.Calls("Frames."), std::vector<std::string>{frame}) << c.name;

        // The view's top-left corner is the scene's origin, and the far corner its size.
        const mw::core::CPointF origin = view.ScreenToScene(float(c.x), float(c.y));
        EXPECT_FLOAT_EQ(origin.x, 0.0f) << c.name;
        EXPECT_FLOAT_EQ(origin.y, 0.0f) << c.name;
        const mw::core::CPointF corner = view.SceneToScreen(float(c.sceneW), float(c.sceneH));
        EXPECT_FLOAT_EQ(corner.x, float(c.x + c.w)) << c.name;
        EXPECT_FLOAT_EQ(corner.y, float(c.y + c.h)) << c.name;
    }
}

TEST(MinisceneView, ANewScreenLaysTheShownSceneOutAgainAndNullEmptiesTheView)
{
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {Miniscene("m", 1000, 700)});
    ASSERT_TRUE(quest);
    game::CMinisceneView view;
    view.SetScene(quest->GetScene(0));
    ASSERT_EQ(view.GetScreenX(), 460);
    view.SetScreen(960, 540, 0.5f);
    EXPECT_EQ(view.GetScreenX(), 230);
    EXPECT_EQ(view.GetScreenY(), 82);
    EXPECT_EQ(view.GetViewWidth(), 500);
    view.SetScene(nullptr);
    EXPECT_EQ(view.GetLayoutKind(), game::CMinisceneView::KindEmpty);
    EXPECT_EQ(view.GetScene(), nullptr);
}

TEST(MinisceneView, OversceneObjectsAreDrawnOnlyInTheSecondPass)
{
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    CRendererWindow window(192, 108, 192, 108);
    ASSERT_TRUE(window.Ready());
    ASSERT_TRUE(DeclareSurfaces(dir.Path(), {{"red", 4, 4, 0xFFFF0000}, {"blue", 4, 4, 0xFF0000FF}}));
    // A 1000x700 miniscene: red on its left half, the frame's "overscene"
    // part on its right half, and a hidden overscene object over the red.
    QuestSceneDesc scene = Miniscene("m", 1000, 700);
    QuestObjectDesc hidden = ImageDesc("hidden_overscene", "h", "blue", 250, 350, 500, 700);
    hidden.Flags = qe::StateHidden;
    scene.Objects = {hidden, ImageDesc("frame_overscene_top", "o", "blue", 750, 350, 500, 700),
                     ImageDesc("red", "r", "red", 250, 350, 500, 700)};
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {scene});
    ASSERT_TRUE(quest);
    // At scale 0.1 on a 192x108 screen the scene is 100x70 at (46, 16).
    game::CMinisceneView view;
    view.SetScreen(192, 108, 0.1f);
    view.SetScene(quest->GetScene(0));
    ASSERT_EQ(view.GetScreenX(), 46);
    ASSERT_EQ(view.GetScreenY(), 16);
    mw::graphics::CRenderer& renderer = window.Renderer();
    auto frame = [&](bool overscene) {
        EXPECT_TRUE(renderer.BeginFrame());
        if (overscene)
            view.DrawOverscene(renderer);
        else
            view.Draw(renderer);
        std::vector<uint32_t> drawn = window.ReadPixels();
        renderer.EndFrame();
        return drawn;
    };
    const std::vector<uint32_t> first = frame(false);
    EXPECT_EQ(window.At(first, 70, 50), 0xFF0000u);
    EXPECT_EQ(window.At(first, 120, 50), 0x000000u);
    EXPECT_EQ(window.At(first, 40, 50), 0x000000u) << "nothing left of the view";
    EXPECT_EQ(window.At(first, 70, 12), 0x000000u) << "nothing above the view";
    const std::vector<uint32_t> second = frame(true);
    EXPECT_EQ(window.At(second, 120, 50), 0x0000FFu);
    EXPECT_EQ(window.At(second, 70, 50), 0x000000u) << "ordinary and hidden objects stay out of the second pass";
    EXPECT_EQ(window.At(second, 150, 50), 0x000000u);

    // A plain scene view draws the overscene objects with the others.
    qe::CSceneView plain;
    plain.SetViewSize(192, 108);
    plain.SetScene(quest->GetScene(0));
    ASSERT_TRUE(renderer.BeginFrame());
    plain.Draw(renderer);
    const std::vector<uint32_t> all = window.ReadPixels();
    renderer.EndFrame();
    EXPECT_EQ(window.At(all, 40, 50), 0xFF0000u);
    EXPECT_EQ(window.At(all, 150, 50), 0x0000FFu);
}

} // namespace
