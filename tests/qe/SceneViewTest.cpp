// Scene views: the fit modes' scales and pans, the two mappings undoing
// each other, which scene changes stop videos, and scenes drawn through a
// real device under the view's mapping.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "graphics/Renderer.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/VideoObject.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/graphics/VideoFixtures.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;

// The area is given as x, y, width and height: {240, 0, 1440, 1080} begins 240 from the left edge
// and is 1440 wide.
QuestSceneDesc SizedScene(const std::string& id, int w, int h, std::array<int, 4> area, uint32_t flags = 0)
{
    QuestSceneDesc scene = SceneOf(id, {});
    scene.W = w;
    scene.H = h;
    std::copy(area.begin(), area.end(), scene.Area);
    scene.Flags = flags;
    return scene;
}

TEST(SceneView, FitModesGiveTheirScalesAndPans)
{
    struct Case
    {
        const char* name;
        int w, h;
        std::array<int, 4> area;
        // Mode 0 stretches each axis on its own. Mode 1 keeps one scale for both axes, takes it
        // from the height, and falls back to the scene's whole width when the work area would not
        // fit.
        int viewW, viewH, mode;
        // In mode 0 a 1000x500 scene in a 500x500 view gives 500 / 1000 = 0.5 across and 500 / 500
        // = 1 down. In mode 1 a 2400-wide scene in a 1440-wide view can't show its 1920-wide work
        // area at scale 1, so the scale becomes 1440 / 2400 = 0.6.
        float scaleX, scaleY;
        // Measured in scene units, not screen pixels. A 2160-wide view of a 2400-wide scene at
        // scale 1 pans (2400 - 2160) / 2 = 120. At scale 0.6 a 1080-high view spans 1800 scene
        // units, so a 1080-high scene is centred by (1080 - 1800) / 2 = -360, and the negative
        // value leaves bands above and below.
        int panX, panY;
    } cases[] = {
        {"same size, mode 1", 1920, 1080, {100, 0, 1440, 1080}, 1920, 1080, 1, 1, 1, 0, 0},
        {"same size, mode 0", 1920, 1080, {0, 0, 1920, 1080}, 1920, 1080, 0, 1, 1, 0, 0},
        {"stretch", 1920, 1080, {0, 0, 1920, 1080}, 960, 540, 0, 0.5f, 0.5f, 0, 0},
        {"stretch, other proportions", 1000, 500, {0, 0, 1000, 500}, 500, 500, 0, 0.5f, 1, 0, 0},
        {"wide scene, view as wide as the work area", 2400, 1080, {240, 0, 1920, 1080}, 1920, 1080, 1, 1, 1, 240, 0},
        {"wide scene, view shows the whole width", 2400, 1080, {240, 0, 1920, 1080}, 2400, 1080, 1, 1, 1, 0, 0},
        {"wide scene, view halfway", 2400, 1080, {240, 0, 1920, 1080}, 2160, 1080, 1, 1, 1, 120, 0},
        {"4:3 work area on 16:9", 1920, 1080, {240, 0, 1440, 1080}, 1920, 1080, 1, 1, 1, 0, 0},
        {"4:3 work area on 4:3", 1920, 1080, {240, 0, 1440, 1080}, 1440, 1080, 1, 1, 1, 240, 0},
        {"half-size view, work area as wide", 1920, 1080, {240, 0, 1440, 1080}, 720, 540, 1, 0.5f, 0.5f, 240, 0},
        // Narrower than the work area: the scene's whole width, centred vertically.
        {"2400-wide scene on 4:3", 2400, 1080, {240, 0, 1920, 1080}, 1440, 1080, 1, 0.6f, 0.6f, 0, -360},
        {"16:9 work area on 4:3", 1920, 1080, {0, 0, 1920, 1080}, 1440, 1080, 1, 0.75f, 0.75f, 0, -180},
        {"unknown mode keeps the scale", 1000, 1000, {0, 0, 1000, 1000}, 500, 500, 7, 1, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        qe::CQuestDatabase database;
        auto quest = BuildQuest(database, {SizedScene("s", c.w, c.h, c.area)});
        ASSERT_TRUE(quest);
        // A new view for each case, because an unknown mode keeps whatever scale the view already
        // had. A reused view would carry over the 0.75 of the case before.
        qe::CSceneView view;
        view.SetViewSize(c.viewW, c.viewH);
        view.SetFitMode(c.mode);
        view.SetScene(quest->GetScene(0));
        EXPECT_FLOAT_EQ(view.GetScale().x, c.scaleX) << c.name;
        EXPECT_FLOAT_EQ(view.GetScale().y, c.scaleY) << c.name;
        EXPECT_EQ(view.GetPanX(), c.panX) << c.name;
        EXPECT_EQ(view.GetPanY(), c.panY) << c.name;
    }
}

TEST(SceneView, MarginsModeKeepsTheScaleAndClampsThePan)
{
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {SizedScene("s", 2400, 1200, {200, 100, 1920, 1000})});
    ASSERT_TRUE(quest);
    qe::CSceneView view;
    view.SetViewSize(1920, 1080);
    view.SetScene(quest->GetScene(0));
    // Stretched first: scale (0.8, 0.9), which the margins mode keeps.
    view.SetFitMode(qe::CSceneView::FitMargins);
    EXPECT_FLOAT_EQ(view.GetScale().x, 0.8f);
    EXPECT_FLOAT_EQ(view.GetScale().y, 0.9f);
    // Left, top, right and bottom, each scaled to the screen: 200 * 0.8 = 160, 100 * 0.9 = 90,
    // (2400 - 200 - 1920) * 0.8 = 224 and (1200 - 100 - 1000) * 0.9 = 90.
    const float* margins = view.GetMargins();
    EXPECT_FLOAT_EQ(margins[0], 160.0f);
    EXPECT_FLOAT_EQ(margins[1], 90.0f);
    EXPECT_FLOAT_EQ(margins[2], 224.0f);
    EXPECT_FLOAT_EQ(margins[3], 90.0f);
    // The pan is held between the margins: x at least 200, y at least 100.
    EXPECT_EQ(view.GetPanX(), 200);
    EXPECT_EQ(view.GetPanY(), 100);
    // Fitting again with nothing changed must not shift the pan any further.
    view.UpdateFit();
    EXPECT_EQ(view.GetPanX(), 200);
    EXPECT_EQ(view.GetPanY(), 100);
}

TEST(SceneView, SceneToScreenAndScreenToSceneUndoEachOther)
{
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {SizedScene("s", 2400, 1080, {240, 0, 1920, 1080})});
    ASSERT_TRUE(quest);
    qe::CSceneView view;
    view.SetViewSize(960, 540);
    view.SetScene(quest->GetScene(0));
    // A view with no mode set stretches: 960 / 2400 = 0.4 and 540 / 1080 = 0.5, so (100, 100)
    // lands on (40, 50).
    EXPECT_EQ(view.SceneToScreen(100, 100), (mw::core::CPointF{40, 50}));
    for (int mode : {0, 1})
    {
        for (auto size : {std::pair{960, 540}, std::pair{1440, 1080}, std::pair{1920, 1080}})
        {
            view.SetFitMode(mode);
            view.SetViewSize(size.first, size.second);
            // The points include both ends of the scene and one with fractions, which would come
            // back altered if either mapping rounded to whole pixels.
            for (const mw::core::CPointF p : {mw::core::CPointF{0, 0}, {100, 100}, {1234.5f, 987.25f}, {2400, 1080}})
            {
                const mw::core::CPointF screen = view.SceneToScreen(p.x, p.y);
                const mw::core::CPointF back = view.ScreenToScene(screen.x, screen.y);
                EXPECT_NEAR(back.x, p.x, 1e-3) << mode << " " << size.first;
                EXPECT_NEAR(back.y, p.y, 1e-3) << mode << " " << size.first;
            }
        }
    }
    view.SetFitMode(0);
    view.SetViewSize(1200, 540);
    // The new size takes effect without a call to UpdateFit: 1200 / 2400 and 540 / 1080 are both
    // 0.5, so (60, 50) maps back to (120, 100).
    EXPECT_EQ(view.ScreenToScene(60, 50), (mw::core::CPointF{120, 100}));
}

TEST(SceneView, OnlyALeaveForAMainSceneOrNothingStopsVideos)
{
    CWorkingDir cwd(std::filesystem::path(MW_SOURCE_DIR) / "data");
    CRendererWindow window(64, 64, 64, 64);
    ASSERT_TRUE(window.Ready());
    CManualVideoTime time;
    QuestObjectDesc video;
    video.Kind = "video";
    video.Id = "video";
    video.Guid = "v";
    video.Resource = "videos/demo.ogv";
    video.W = 10, video.H = 10;
    // A looping video, so that returning to the main scene has something to start again.
    video.AnimationFlags = 3;
    QuestSceneDesc main = SceneOf("main", {video});
    QuestSceneDesc mini = SizedScene("mini", 800, 600, {0, 0, 800, 600}, qe::SceneFlagMiniscene);
    QuestSceneDesc other = SizedScene("other", 1920, 1080, {0, 0, 1920, 1080});
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {main, mini, other});
    ASSERT_TRUE(quest);
    qe::CVideoObject& player = *quest->GetScene(0)->GetVideoObject(CFixedString88("video"));
    qe::CSceneView view;
    view.SetScene(quest->GetScene(0));
    ASSERT_TRUE(player.HasPlayer());
    view.SetScene(quest->GetScene(1));
    EXPECT_TRUE(player.HasPlayer()) << "a miniscene suspends nothing";
    // Back to the main scene first, so that the next change leads straight from it to another full
    // scene.
    view.SetScene(quest->GetScene(0));
    view.SetScene(quest->GetScene(2));
    EXPECT_FALSE(player.HasPlayer());
    view.SetScene(quest->GetScene(0));
    EXPECT_TRUE(player.HasPlayer());
    view.SetScene(nullptr);
    EXPECT_FALSE(player.HasPlayer());
    // The main scene has been shown three times by now, and the count stands at its limit of two.
    EXPECT_EQ(quest->GetScene(0)->GetVisitCount(), 2u);
}

TEST(SceneView, DrawsTheSceneUnderItsMapping)
{
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    CRendererWindow window(192, 108, 192, 108);
    ASSERT_TRUE(window.Ready());
    ASSERT_TRUE(DeclareSurfaces(dir.Path(), {{"red", 4, 4, 0xFFFF0000}, {"blue", 4, 4, 0xFF0000FF}}));
    // A 384x216 scene: red over its left half, a blue square at (192..288, 0..108) in front.
    QuestObjectDesc hidden = ImageDesc("hidden", "h", "blue", 300, 150, 50, 50);
    hidden.Flags = qe::StateHidden;
    QuestSceneDesc scene = SizedScene("s", 384, 216, {0, 0, 384, 216});
    scene.Objects = {ImageDesc("blue", "b", "blue", 240, 54, 96, 108), hidden,
                     ImageDesc("red", "r", "red", 96, 108, 192, 216)};
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {scene});
    ASSERT_TRUE(quest);
    qe::CSceneView view;
    view.SetViewSize(192, 108);
    view.SetScene(quest->GetScene(0));
    ASSERT_FLOAT_EQ(view.GetScale().x, 0.5f);
    mw::graphics::CRenderer& renderer = window.Renderer();
    // Pixels are read after drawing and before EndFrame. BeginFrame is checked with EXPECT because
    // a lambda that returns a value can't use ASSERT.
    auto frame = [&] {
        EXPECT_TRUE(renderer.BeginFrame());
        view.Draw(renderer);
        std::vector<uint32_t> drawn = window.ReadPixels();
        renderer.EndFrame();
        return drawn;
    };
    const std::vector<uint32_t> pixels = frame();
    // At scale 0.5 a screen point is half its scene point. (40, 50) is scene (80, 100) in the red
    // half, (130, 20) is (260, 40) in the blue square, and (130, 80) is (260, 160) below it, where
    // nothing is drawn.
    EXPECT_EQ(window.At(pixels, 40, 50), 0xFF0000u);
    EXPECT_EQ(window.At(pixels, 130, 20), 0x0000FFu);
    EXPECT_EQ(window.At(pixels, 130, 80), 0x000000u);
    // Scene (320, 170), inside the hidden square, which covers 275 to 325 across and 125 to 175
    // down.
    EXPECT_EQ(window.At(pixels, 160, 85), 0x000000u) << "hidden objects are not drawn";

    // A view narrower than the work area shows the whole scene width, centred
    // vertically: scale 0.25, pan (0, -108), the scene on rows 27 to 81.
    view.SetViewSize(96, 108);
    view.SetFitMode(qe::CSceneView::FitWorkArea);
    ASSERT_FLOAT_EQ(view.GetScale().x, 0.25f);
    ASSERT_EQ(view.GetPanY(), -108);
    const std::vector<uint32_t> narrow = frame();
    // Scene x is the screen x / 0.25 and scene y is the screen y / 0.25 - 108. (20, 50) gives (80,
    // 92) in the red, and (60, 40) gives (240, 52) in the blue.
    EXPECT_EQ(window.At(narrow, 20, 50), 0xFF0000u);
    EXPECT_EQ(window.At(narrow, 60, 40), 0x0000FFu);
    // Rows 15 and 95 map to scene y -48 and 272, above and below the 216-high scene, so both bands
    // stay black.
    EXPECT_EQ(window.At(narrow, 20, 15), 0x000000u);
    EXPECT_EQ(window.At(narrow, 20, 95), 0x000000u);
}

} // namespace
