// Placements of HUD drawables on the real screen sizes: GUI placements keep
// their distance from the screen's middle, scene placements land where the
// scene views draw the same scene point.

#include <gtest/gtest.h>

#include <string>

#include "game/hud/ScreenPlacement.h"
#include "game/hud/SelfScalingGUIRect.h"
#include "game/hud/SelfScalingSceneRect.h"
#include "game/shell/MinisceneView.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using namespace mw::test;

struct Screen
{
    int w, h;
};
constexpr Screen kScreens[] = {{1920, 1080}, {2560, 1440}, {3440, 1440}, {1280, 1024}};

float ScaleOf(const Screen& s)
{
    return float(s.h) / 1080.0f;
}

std::string Name(const Screen& s)
{
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

void ExpectRect(const game::CScreenPlacement& p, float left, float top, float w, float h, const std::string& what)
{
    EXPECT_NEAR(p.left, left, 0.01f) << what;
    EXPECT_NEAR(p.top, top, 0.01f) << what;
    EXPECT_NEAR(p.rectWidth, w, 0.01f) << what;
    EXPECT_NEAR(p.rectHeight, h, 0.01f) << what;
}

TEST(SelfScalingGUIRect, KeepsItsDistanceFromTheScreenMiddleOnEveryScreen)
{
    struct Case
    {
        Screen screen;
        // A 100x50 piece at the design centre, and the design origin's place.
        float centreX, centreY, w, h;
        float originX, originY;
        // Design units from the real screen's left edge to the design centre.
        float screenPosX;
    };
    const Case cases[] = {
        {{1920, 1080}, 960.0f, 540.0f, 100.0f, 50.0f, 0.0f, 0.0f, 960.0f},
        {{2560, 1440}, 1280.0f, 720.0f, 133.333f, 66.667f, 0.0f, 0.0f, 960.0f},
        // Wider than 16:9: 330 design units lie beyond each edge of the design area.
        {{3440, 1440}, 1720.0f, 720.0f, 133.333f, 66.667f, 440.0f, 0.0f, 1290.0f},
        // 5:4: the design area is cut at both sides.
        {{1280, 1024}, 640.0f, 512.0f, 94.815f, 47.407f, -270.222f, 0.0f, 675.0f},
    };
    for (const Case& c : cases)
    {
        const float s = ScaleOf(c.screen);
        game::CSelfScalingGUIRect rect;
        rect.GetLogical().width = 100.0f;
        rect.GetLogical().height = 50.0f;
        rect.SetSizeKnown();
        rect.SetPosition({960.0f, 540.0f});
        rect.SetPositionKnown();
        rect.SetScreen(c.screen.w, c.screen.h, s);
        const std::string what = Name(c.screen);
        ExpectRect(rect.GetDrawn(), c.centreX - c.w / 2, c.centreY - c.h / 2, c.w, c.h, what);
        ExpectRect(rect.GetLogical(), 910.0f, 515.0f, 100.0f, 50.0f, what);
        EXPECT_NEAR(rect.GetScreenPosition().x, c.screenPosX, 0.01f) << what;
        EXPECT_NEAR(rect.GetScreenPosition().y, 540.0f, 0.01f) << what;

        // The design origin, given relative to the design centre.
        rect.SetRelativePosition({-960.0f, -540.0f});
        rect.Recompute();
        EXPECT_NEAR(rect.GetDrawn().centre.x, c.originX, 0.01f) << what;
        EXPECT_NEAR(rect.GetDrawn().centre.y, c.originY, 0.01f) << what;
        EXPECT_NEAR(rect.GetLogical().centre.x, 0.0f, 0.01f) << what;
    }
}

TEST(SelfScalingGUIRect, NothingMovesUntilPositionSizeAndScreenAreKnown)
{
    game::CSelfScalingGUIRect rect;
    rect.GetLogical().width = 10.0f;
    rect.GetLogical().height = 10.0f;
    rect.SetScreen(1920, 1080, 1.0f);
    rect.SetPosition({100.0f, 100.0f});
    rect.Recompute();
    // Size and position written but not marked known: both rectangles stay at 0.
    ExpectRect(rect.GetDrawn(), 0, 0, 0, 0, "no flags");
    rect.SetSizeKnown();
    rect.Recompute();
    ExpectRect(rect.GetDrawn(), 0, 0, 0, 0, "size only");
    EXPECT_FALSE(rect.GetDrawn().Contains(0, 0));
    rect.SetPositionKnown();
    rect.Recompute();
    ExpectRect(rect.GetDrawn(), 95, 95, 10, 10, "all known");
}

TEST(ScreenPlacement, ContainsExcludesTheRightAndBottomEdgesAndUsesTheTransform)
{
    game::CScreenPlacement p;
    p.centre = {5.0f, 5.0f};
    p.width = p.height = 10.0f;
    p.UpdateRect();
    const struct
    {
        int x, y;
        bool in;
    } points[] = {{0, 0, true}, {9, 9, true}, {10, 0, false}, {0, 10, false}, {-1, 5, false}};
    for (const auto& pt : points)
        EXPECT_EQ(p.Contains(pt.x, pt.y), pt.in) << pt.x << "," << pt.y;
    // Points are mapped before the test: a shift by 20 across.
    p.hitTransform = mw::core::MakeTranslationMatrix(-20.0f, 0.0f);
    EXPECT_TRUE(p.Contains(29, 9));
    EXPECT_FALSE(p.Contains(9, 9));
    // A per-object scale widens the rectangle about the centre.
    p.hitTransform = mw::core::MakeIdentityMatrix();
    p.scaleX = 2.0f;
    p.UpdateRect();
    EXPECT_TRUE(p.Contains(-5, 0));
    EXPECT_FALSE(p.Contains(15, 0));
}

// The scene point and the screen point the view shows it at.
mw::core::CPointF Project(qe::CScene* scene, const Screen& screen, mw::core::CPointF point)
{
    game::CSelfScalingSceneRect rect(scene);
    rect.GetLogical().width = rect.GetLogical().height = 20.0f;
    rect.SetSizeKnown();
    rect.SetPosition(point);
    rect.SetPositionKnown();
    rect.SetScreen(screen.w, screen.h, ScaleOf(screen));
    // The drawn size follows the screen scale, not the zoom.
    EXPECT_NEAR(rect.GetDrawn().rectWidth, 20.0f * ScaleOf(screen), 0.01f);
    return rect.GetDrawn().centre;
}

TEST(SelfScalingSceneRect, LandsWhereTheMainViewDrawsTheScenePoint)
{
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {SizedScene("main", 1920, 1080, {240, 0, 1440, 1080}),
                                       SizedScene("odd", 1600, 900, {0, 0, 1600, 900})});
    ASSERT_TRUE(quest);
    qe::CScene* main = quest->GetScene(0);
    struct Case
    {
        Screen screen;
        // Where the scene's centre and its work area's left edge are drawn.
        float centreX, centreY, areaLeftX;
        int panX, panY;
    };
    const Case cases[] = {
        {{1920, 1080}, 960.0f, 540.0f, 240.0f, 0, 0},
        {{2560, 1440}, 1280.0f, 720.0f, 320.0f, 0, 0},
        // Wider: the pan goes past 0 and the scene stays centred.
        {{3440, 1440}, 1720.0f, 720.0f, 760.0f, -330, 0},
        // 4:3: only the work area shows, so the pan is its left edge.
        {{1440, 1080}, 720.0f, 540.0f, 0.0f, 240, 0},
        // Narrower than 4:3: the whole width shows, centred top to bottom.
        {{1280, 1024}, 640.0f, 512.0f, 160.0f, 0, -228},
    };
    for (const Case& c : cases)
    {
        const std::string what = Name(c.screen);
        qe::CSceneView view;
        view.SetFitMode(qe::CSceneView::FitWorkArea);
        view.SetViewSize(c.screen.w, c.screen.h);
        view.SetScene(main);
        const mw::core::CPointF centre = Project(main, c.screen, {960.0f, 540.0f});
        EXPECT_NEAR(centre.x, c.centreX, 0.01f) << what;
        EXPECT_NEAR(centre.y, c.centreY, 0.01f) << what;
        EXPECT_NEAR(Project(main, c.screen, {240.0f, 0.0f}).x, c.areaLeftX, 0.01f) << what;
        const mw::core::CPointF corner = Project(main, c.screen, {100.0f, 1000.0f});
        const mw::core::CPointF byView = view.SceneToScreen(100.0f, 1000.0f);
        EXPECT_NEAR(corner.x, byView.x, 0.01f) << what;
        EXPECT_NEAR(corner.y, byView.y, 0.01f) << what;

        game::CSelfScalingSceneRect rect(main);
        rect.SetScreen(c.screen.w, c.screen.h, ScaleOf(c.screen));
        EXPECT_EQ(rect.GetPanX(), c.panX) << what;
        EXPECT_EQ(rect.GetPanY(), c.panY) << what;
    }
    // A main scene without the standard work area is stretched over the screen.
    const mw::core::CPointF far = Project(quest->GetScene(1), {3440, 1440}, {1600.0f, 900.0f});
    EXPECT_NEAR(far.x, 3440.0f, 0.01f);
    EXPECT_NEAR(far.y, 1440.0f, 0.01f);
}

TEST(SelfScalingSceneRect, LandsWhereTheMinisceneViewDrawsTheScenePoint)
{
    const uint32_t mini = qe::SceneFlagMiniscene;
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {SizedScene("framed", 1200, 700, {0, 0, 1200, 700}, mini),
                                       SizedScene("max", 1920, 1080, {0, 0, 1920, 1080}, mini),
                                       SizedScene("nogui", 1000, 700, {0, 0, 1000, 700},
                                                  mini | qe::SceneFlagNoGuiMiniscene)});
    ASSERT_TRUE(quest);
    // The scene's origin on each screen.
    struct Case
    {
        size_t scene;
        Screen screen;
        int offsetX, offsetY;
    };
    const Case cases[] = {
        // (1920 - 1200) / 2; (1080 - 150 - 700) / 2 + 50.
        {0, {1920, 1080}, 360, 165},
        {0, {2560, 1440}, 480, 219},
        {0, {3440, 1440}, 920, 219},
        {0, {1280, 1024}, 71, 156},
        // A maxiscene fills the height with no shift.
        {1, {1920, 1080}, 0, 0},
        {1, {3440, 1440}, 440, 0},
        {1, {1280, 1024}, -270, 0},
        {2, {1920, 1080}, 460, 190},
        {2, {2560, 1440}, 613, 253},
    };
    for (const Case& c : cases)
    {
        qe::CScene* scene = quest->GetScene(c.scene);
        const std::string what = std::string(scene->GetId().c_str()) + " on " + Name(c.screen);
        game::CSelfScalingSceneRect rect(scene);
        rect.SetScreen(c.screen.w, c.screen.h, ScaleOf(c.screen));
        EXPECT_EQ(rect.GetScreenOffsetX(), c.offsetX) << what;
        EXPECT_EQ(rect.GetScreenOffsetY(), c.offsetY) << what;

        game::CMinisceneView view;
        view.SetScreen(c.screen.w, c.screen.h, ScaleOf(c.screen));
        view.SetScene(scene);
        for (mw::core::CPointF p : {mw::core::CPointF{0, 0}, mw::core::CPointF{900, 650}})
        {
            const mw::core::CPointF drawn = Project(scene, c.screen, p);
            const mw::core::CPointF byView = view.SceneToScreen(p.x, p.y);
            EXPECT_NEAR(drawn.x, byView.x, 0.01f) << what;
            EXPECT_NEAR(drawn.y, byView.y, 0.01f) << what;
        }
    }
}

TEST(SelfScalingSceneRect, FollowsANewSceneAndStaysCollapsedWithoutOne)
{
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {SizedScene("a", 1920, 1080, {240, 0, 1440, 1080}),
                                       SizedScene("m", 1200, 700, {0, 0, 1200, 700}, qe::SceneFlagMiniscene)});
    ASSERT_TRUE(quest);
    game::CSelfScalingSceneRect rect;
    rect.SetPosition({100.0f, 100.0f});
    rect.SetPositionKnown();
    rect.SetScreen(1920, 1080, 1.0f);
    // No scene: zero zoom folds every point onto the screen offset.
    EXPECT_FLOAT_EQ(rect.GetDrawn().centre.x, 0.0f);
    rect.SetScene(quest->GetScene(0));
    EXPECT_FLOAT_EQ(rect.GetDrawn().centre.x, 100.0f);
    rect.SetScene(quest->GetScene(1));
    EXPECT_FLOAT_EQ(rect.GetDrawn().centre.x, 460.0f);
    EXPECT_FLOAT_EQ(rect.GetDrawn().centre.y, 265.0f);
}

} // namespace
