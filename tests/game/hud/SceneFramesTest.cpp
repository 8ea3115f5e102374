// The frames round miniscenes: which frame a scene gets, where the small and
// the large frame lie, what each does with a point inside and outside the
// scene, and over the demo's mill a click outside that closes the miniscene,
// with the highlight and the markers drawn over the yard.
// Screenshots of the framed niche and the framed toolbox are kept in
// scene_hud/ to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/FixedString.h"
#include "game/hud/ActiveAreaHighlight.h"
#include "game/hud/ActiveAreaMarkers.h"
#include "game/hud/FrameSet.h"
#include "game/shell/GameEvent.h"
#include "gui/CursorManager.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "tests/game/hud/HudFixtures.h"
#include "tests/game/hud/SceneHudShots.h"
#include "tests/game/hud/HudWindowFixtures.h"
#include "tests/game/shell/GameWindowFixtures.h"
#include "tests/qe/QuestFixtures.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::core::CPointF;

// Taken before the fixtures move to the data folder.
const std::filesystem::path& g_Shots = ShotFolder();

// One scene of each shape: a main scene, a small miniscene, a full-screen
// one, one without frame and a full-screen one without frame.
class Frames : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Quest = mw::test::BuildQuest(
            m_Database, {mw::test::SizedScene("main", 1920, 1080, {0, 0, 1920, 1080}, 0),
                         mw::test::SizedScene("mini", 1000, 700, {0, 0, 1000, 700}, qe::SceneFlagMiniscene),
                         mw::test::SizedScene("maxi", 1920, 1080, {0, 0, 1920, 1080}, qe::SceneFlagMiniscene),
                         mw::test::SizedScene("bare", 800, 600, {0, 0, 800, 600},
                                              qe::SceneFlagMiniscene | qe::SceneFlagNoGuiMiniscene),
                         mw::test::SizedScene("ms_witches_house_fireplace_book_of_potion", 1920, 1080,
                                              {0, 0, 1920, 1080}, qe::SceneFlagMiniscene),
                         mw::test::SizedScene("bare_full", 1920, 1080, {0, 0, 1920, 1080},
                                              qe::SceneFlagMiniscene | qe::SceneFlagNoGuiMiniscene)});
        ASSERT_TRUE(m_Quest);
        m_Set.Resize(1920, 1080, 1.0f);
    }
    qe::CScene& S(const char* id) { return *m_Quest->FindScene(CFixedString88(id)); }
    void Show(const char* id)
    {
        m_View.SetScene(&S(id));
        m_Set.OnSceneChanged(m_View);
    }

    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
    qe::CSceneView m_View;
    CFrameSet m_Set;
};

TEST_F(Frames, EachSceneGetsTheFrameOfItsShapeAndAMainSceneNone)
{
    const struct
    {
        const char* scene;
        int32_t kind;
    } cases[] = {
        {"main", CFrameSet::KindNone},
        {"mini", CFrameSet::KindMiniscene},
        {"maxi", CFrameSet::KindMaxiscene},
        {"bare", CFrameSet::KindNoGui},
        {"bare_full", CFrameSet::KindNoGui},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(m_Set.KindFor(&S(c.scene)), c.kind) << c.scene;
        Show(c.scene);
        EXPECT_EQ(m_Set.GetCurrentKind(), c.kind) << c.scene;
        EXPECT_EQ(m_Set.FrameFor(&S(c.scene)) == nullptr, c.kind == CFrameSet::KindNone) << c.scene;
    }
    EXPECT_EQ(m_Set.FrameFor(nullptr), nullptr);

    // A main scene has no current frame: its input passes untouched.
    Show("main");
    CGameEvent event;
    event.SetId(3);
    EXPECT_FALSE(m_Set.OnClick({5, 5}));
    EXPECT_FALSE(m_Set.OnMouseMove({5, 5}));
    EXPECT_FALSE(m_Set.OnMouseUp({5, 5}, event));
    EXPECT_EQ(event.GetId(), 3);
}

TEST_F(Frames, TheSmallFrameReachesPastTheSceneByItsMarginsAtEveryScale)
{
    const struct
    {
        int width, height;
        float scale;
        CIntRect view;
        CIntRect frame;
    } cases[] = {
        {1920, 1080, 1.0f, {460, 240, 1000, 700}, {415, 182, 1110, 788}},
        // trunc(45 s), trunc(58 s), trunc(110 s), trunc(88 s) at s = 0.75.
        {1440, 810, 0.75f, {345, 180, 750, 525}, {312, 137, 832, 591}},
    };
    for (const auto& c : cases)
    {
        m_Set.Resize(c.width, c.height, c.scale);
        m_Set.Layout(S("mini"), c.view.x, c.view.y, c.view.width, c.view.height);
        const CIntRect r = m_Set.GetMinisceneFrame().GetRect();
        EXPECT_EQ(r.x, c.frame.x);
        EXPECT_EQ(r.y, c.frame.y);
        EXPECT_EQ(r.width, c.frame.width);
        EXPECT_EQ(r.height, c.frame.height);
    }
    // The large frame's scene area leaves out the two 240-unit panels.
    m_Set.Resize(1920, 1080, 1.0f);
    m_Set.Layout(S("maxi"), 0, 0, 1920, 1080);
    const CIntRect inner = m_Set.GetMaxisceneFrame(CFrameSet::KindMaxiscene).GetRect();
    EXPECT_EQ(inner.x, 240);
    EXPECT_EQ(inner.width, 1440);
    EXPECT_EQ(inner.height, 1080);
    // The no-GUI frame is the scene's rectangle itself.
    m_Set.Layout(S("bare"), 560, 240, 800, 600);
    EXPECT_EQ(m_Set.GetNoGuiFrame().GetRect().x, 560);
    EXPECT_EQ(m_Set.GetNoGuiFrame().GetRect().width, 800);
}

// What each frame does with a point: inside the scene (the scene has it),
// on the small frame's border (nobody has it) and outside (the frame takes
// it: the hand, and a release asks for the close).
TEST_F(Frames, PointsOutsideTheSceneAreTakenAndAReleaseThereAsksForTheClose)
{
    m_Set.Layout(S("mini"), 460, 240, 1000, 700);
    m_Set.Layout(S("maxi"), 0, 0, 1920, 1080);
    m_Set.Layout(S("bare"), 560, 240, 800, 600);
    const struct
    {
        const char* scene;
        CPointF point;
        bool taken;
    } cases[] = {
        {"mini", {960, 590}, false},  {"mini", {430, 200}, false}, {"mini", {414, 590}, true},
        {"mini", {960, 970}, true},   {"maxi", {960, 590}, false}, {"maxi", {239, 590}, true},
        {"maxi", {1680, 590}, true},  {"bare", {560, 240}, false}, {"bare", {1360, 500}, true},
        {"bare", {959, 239}, true},
    };
    for (const auto& c : cases)
    {
        Show(c.scene);
        mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kPointer);
        CGameEvent event;
        event.SetId(3);
        const std::string where = std::string(c.scene) + " at " + std::to_string(int(c.point.x)) + "," +
                                  std::to_string(int(c.point.y));
        EXPECT_EQ(m_Set.OnClick(c.point), c.taken) << where;
        EXPECT_EQ(m_Set.OnMouseMove(c.point), c.taken) << where;
        EXPECT_EQ(mw::gui::CCursorManager::GetInstance().GetCursor(),
                  c.taken ? mw::gui::CCursorManager::kHand : mw::gui::CCursorManager::kPointer)
            << where;
        EXPECT_EQ(m_Set.OnMouseUp(c.point, event), c.taken) << where;
        EXPECT_EQ(event.GetId(), c.taken ? CFrameInterface::kCloseEventId : 3) << where;
    }
}

TEST_F(Frames, TheLargeFrameHidesItsButtonOnlyInThePotionBook)
{
    EXPECT_TRUE(ShowsMaxisceneButton(nullptr));
    EXPECT_TRUE(ShowsMaxisceneButton(&S("maxi")));
    EXPECT_FALSE(ShowsMaxisceneButton(&S("ms_witches_house_fireplace_book_of_potion")));
}

// The demo's mill with its frames, drawn on a real device.
class MillFrames : public DemoHudWindowTest
{
protected:
    void SetUp() override
    {
        DemoHudWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        RunScripts();
    }
    void Open(const char* id)
    {
        Window().GetSceneViewManager().OpenSceneByName(CFixedString88(id), false);
        for (int t = 0; t < 3000 && (Top() != id || Window().IsBusy()); t += 20)
            Frame();
        RunScripts();
        Run(400);
        ASSERT_EQ(Top(), id);
    }
    // One drawn frame, kept as a PNG.
    std::vector<uint32_t> Shoot(const char* name)
    {
        Step(20);
        return ShootWindow(*m_Screen, Window(), name);
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return PixelAt(pixels, x, y); }
    CFrameSet& Set() { return Window().GetHud().GetFrameSet(); }
};

TEST_F(MillFrames, TheNicheIsFramedAndAClickOutsideItClosesIt)
{
    Window().GetSceneViewManager().OpenSceneByName(CFixedString88("s_mill_interior"), false);
    for (int t = 0; t < 3000 && (Main() != "s_mill_interior" || Window().IsBusy()); t += 20)
        Frame();
    RunScripts();
    const std::vector<uint32_t> before = Shoot("interior");
    Open("ms_lantern_niche");
    ASSERT_EQ(Set().GetCurrentKind(), CFrameSet::KindMiniscene);
    const std::vector<uint32_t> framed = Shoot("niche_framed");

    // The frame lies round the scene's view, its close button in its top
    // right corner, and both are drawn.
    const CIntRect frame = Set().GetMinisceneFrame().GetRect();
    const CIntRect close = Set().GetMinisceneFrame().GetCloseButton().GetRect();
    EXPECT_GT(frame.width, 1000);
    EXPECT_GT(close.width, 0);
    EXPECT_EQ(close.x + close.width, frame.x + frame.width - 10);
    EXPECT_EQ(close.y, frame.y + 38);
    const int borderX = frame.x + 20, borderY = frame.y + frame.height / 2;
    EXPECT_NE(At(framed, borderX, borderY), At(before, borderX, borderY)) << "the frame's wood is drawn";

    // A click in the scene goes to the scene; one outside the frame closes it.
    const CPointF inside = ObjectCentre("bg");
    EXPECT_FALSE(Set().OnClick(inside));
    EXPECT_EQ(Top(), "ms_lantern_niche");
    EXPECT_TRUE(Window().GetHud().OnMouseClick({float(frame.x - 20), float(frame.y + 100)}, {0, 0}));
    Run(400);
    EXPECT_EQ(Top(), "s_mill_interior");

    // The close button: the hand over it, pressed by a click that closes the niche.
    Open("ms_lantern_niche");
    const CMinisceneCloseButton& button = Set().GetMinisceneFrame().GetCloseButton();
    const CPointF centre{float(button.GetRect().x + button.GetRect().width / 2),
                         float(button.GetRect().y + button.GetRect().height / 2)};
    mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kPointer);
    EXPECT_TRUE(Set().OnMouseMove(centre));
    EXPECT_EQ(button.GetState(), CMinisceneCloseButton::StateOver);
    EXPECT_EQ(mw::gui::CCursorManager::GetInstance().GetCursor(), mw::gui::CCursorManager::kHand);
    EXPECT_TRUE(Set().OnClick(centre));
    Run(400);
    EXPECT_EQ(Top(), "s_mill_interior");
}

TEST_F(MillFrames, TheToolboxHasTheLargeFrameWithItsButton)
{
    Open("ms_toolbox");
    ASSERT_EQ(Set().GetCurrentKind(), CFrameSet::KindMaxiscene);
    const std::vector<uint32_t> shot = Shoot("toolbox_framed");
    CMaxisceneFrame& frame = Set().GetMaxisceneFrame(CFrameSet::KindMaxiscene);
    EXPECT_TRUE(frame.IsButtonDrawn());
    EXPECT_EQ(frame.GetRect().x, 240);
    // The right panel's wood covers the scene's right 240 units.
    EXPECT_NE(At(shot, 1800, 700), 0u);
    // The button's top-left corner at (1513, -2) of the design screen.
    const CScreenPlacement& button = frame.GetButton().GetButtonRect().GetDrawn();
    EXPECT_NEAR(button.left, 1513.0f, 1.0f);
    EXPECT_NEAR(button.top, -2.0f, 1.0f);
    // A press on the button closes the toolbox, and so does a click on a panel.
    EXPECT_TRUE(Set().OnClick({button.left + button.rectWidth / 2, button.top + button.rectHeight / 2}));
    Run(400);
    EXPECT_EQ(Top(), "s_mill_yard");
    Open("ms_toolbox");
    EXPECT_TRUE(Window().GetHud().OnMouseClick({100, 540}, {100, 540}));
    Run(400);
    EXPECT_EQ(Top(), "s_mill_yard");
}

// The other overlays of the yard: the highlight round the bell under the
// pointer, and a marker once the markers' quiet 15 seconds are over.
TEST_F(MillFrames, TheHighlightAndTheMarkersAreDrawnOverTheYard)
{
    CActiveAreaHighlight& highlight = Window().GetActiveAreaHighlight();
    CActiveAreaMarkers& markers = Window().GetHud().GetActiveAreaMarkers();
    ASSERT_GT(markers.GetMarkerCount(), 0u);
    const CPointF bell = ObjectCentre("bell");
    Window().GetSceneViewManager().GetTopView().GetScene()->UpdateHover(int(bell.x), int(bell.y), CFixedString88());
    highlight.OnMouseMove(bell);
    ASSERT_NE(highlight.GetHighlightedObject(), nullptr);
    EXPECT_EQ(highlight.GetHighlightedObject()->GetId().CompareText(1, "bell"), 0);
    Run(15000 + 1100);
    EXPECT_EQ(highlight.GetAlpha(), 255);
    EXPECT_FALSE(markers.IsQuiet());
    const std::vector<uint32_t> shot = Shoot("yard_highlight_markers");
    // The frame's glow lies on the bell's box edge (100 x 130 round its centre).
    const uint32_t edge = At(shot, int(bell.x), int(bell.y - 63));
    EXPECT_GT(((edge >> 16) & 0xff) + ((edge >> 8) & 0xff), 300u) << std::hex << edge;
}

} // namespace
} // namespace game::test
