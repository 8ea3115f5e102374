// Gesture arrows: the zones passed in order (both ways for a two-way
// arrow), the demo's arrows traced on the screen within and beyond their
// error radius, the radius rules (0 and below test the point alone), the
// system cursor hidden only while dragging, and an arrow without settings.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "anim/ParticleSystem.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "game/brewing/GestureArrow.h"
#include "game/brewing/GestureZones.h"
#include "gui/CursorManager.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "tests/game/brewing/DemoScreen.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/DemoResources.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using game::CGestureArrow;
using game::CGestureRect;
using game::CGestureZones;
using game::CGestureZonesBidirectional;
using mw::core::CPointF;

// Three zones in a row of 100 x 100 squares, between a start on the left and a finish on the right.
std::vector<CGestureRect> Row() { return {{100, 0, 100, 100}, {200, 0, 100, 100}, {300, 0, 100, 100}}; }
constexpr CGestureRect kStart{0, 0, 100, 100};
constexpr CGestureRect kFinish{400, 0, 100, 100};

CPointF InZone(int zone) { return {150.0f + 100.0f * float(zone), 50.0f}; }

TEST(GestureZones, IntermediateZonesMustBeEnteredInOrder)
{
    struct Case
    {
        std::vector<int> visits;
        bool complete;
    };
    const Case cases[] = {
        {{0, 2}, false},       {{0, 0, 1}, false},    {{0, 0, 1, 2}, true}, {{0, 1, 0}, false},
        {{0, 1, 1, 2}, true},  {{0, 1, 2, 2}, true}, {{0, 1, 2, 1}, false}, {{1}, false},       {{0, 1, 2, 0}, false},
        {{2, 1, 0}, false},
    };
    for (const Case& c : cases)
    {
        CGestureZones zones(kStart, kFinish, Row());
        std::string trace;
        for (int zone : c.visits)
        {
            zones.Track(InZone(zone));
            trace += std::to_string(zone) + " ";
        }
        EXPECT_EQ(zones.IsComplete(), c.complete) << trace;
        // A point outside every zone changes nothing.
        zones.Track({50, 50});
        EXPECT_EQ(zones.IsComplete(), c.complete) << trace;
    }
    // A failure holds until Reset, whatever comes after it.
    CGestureZones zones(kStart, kFinish, Row());
    for (int zone : {1, 0, 1, 2})
        zones.Track(InZone(zone));
    EXPECT_TRUE(zones.IsFailed());
    EXPECT_FALSE(zones.IsComplete());
    zones.Reset();
    for (int zone : {0, 1, 2})
        zones.Track(InZone(zone));
    EXPECT_TRUE(zones.IsComplete());
    // Without intermediate zones nothing needs passing.
    CGestureZones bare(kStart, kFinish, {});
    bare.Track({50, 50});
    EXPECT_TRUE(bare.IsComplete());
}

TEST(GestureZones, ATwoWayArrowBegunAtItsFinishIsTracedBackwards)
{
    CGestureZonesBidirectional zones(kStart, kFinish, Row());
    ASSERT_TRUE(zones.IsInStart({450, 50}));
    EXPECT_TRUE(zones.IsReversed());
    EXPECT_TRUE(zones.IsInFinish({50, 50}));
    EXPECT_FALSE(zones.IsInFinish({450, 50}));
    for (int zone : {2, 2, 1, 0, 0})
        zones.Track(InZone(zone));
    EXPECT_TRUE(zones.IsComplete());
    // Forwards order is wrong once the drag runs backwards.
    zones.Reset();
    ASSERT_TRUE(zones.IsInStart({450, 50}));
    for (int zone : {0, 1, 2})
        zones.Track(InZone(zone));
    EXPECT_TRUE(zones.IsFailed());
    // A new drag from the start rectangle runs forwards again.
    zones.Reset();
    ASSERT_TRUE(zones.IsInStart({50, 50}));
    EXPECT_FALSE(zones.IsReversed());
    EXPECT_TRUE(zones.IsInFinish({450, 50}));
    for (int zone : {0, 1, 2})
        zones.Track(InZone(zone));
    EXPECT_TRUE(zones.IsComplete());
    EXPECT_TRUE(zones.IsInStartOrFinishRect({50, 50}));
    EXPECT_TRUE(zones.IsInStartOrFinishRect({450, 50}));
    EXPECT_FALSE(zones.IsInStartOrFinishRect({250, 50}));
}

// The demo's arrows on a miniscene of the screen's size, drawn once so that
// their pictures' pixels can be read.
class GestureArrowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Screen = game::test::DemoScreen();
        ASSERT_NE(m_Screen, nullptr);
        m_Quest = mw::test::BuildQuest(m_Database, {mw::test::SizedScene("ms", 1920, 1080, {0, 0, 1920, 1080}, 2)});
        ASSERT_TRUE(m_Quest);
    }
    void TearDown() override { mw::gui::CCursorManager::GetInstance().SetCursorHidden(false); }

    // The arrow of the station's action, the action's own keys in `extra`, shown and drawn.
    std::unique_ptr<CGestureArrow> Arrow(const char* station, const char* arrowId, const std::string& extra = "")
    {
        const std::string xml = std::string("<?xml version=\"1.0\"?>\n<a arrow_id=\"") + arrowId + "\" " + extra + "/>";
        m_Action = std::make_unique<mw::core::CSettings>();
        EXPECT_TRUE(m_Action->LoadXmlFromMemory(xml.data(), xml.size()));
        auto arrow = std::make_unique<CGestureArrow>(nullptr, m_Quest->GetScene(0));
        arrow->LoadSettings(m_Action->GetFirstChild(), mw::core::CFixedString88(station));
        arrow->Resize(1920, 1080, 1.0f);
        arrow->Show();
        arrow->Update(CGestureArrow::kShowMs);
        EXPECT_TRUE(m_Screen->Renderer().BeginFrame());
        arrow->Render(m_Screen->Renderer());
        m_Screen->Renderer().EndFrame();
        return arrow;
    }

    // Presses at `from`, moves to `to` in steps of at most 10 units with every
    // point shifted `aside` units across the line, and releases at `to`:
    // true when the arrow took the gesture.
    static bool Drag(CGestureArrow& arrow, CPointF from, CPointF to, float aside = 0.0f)
    {
        if (!arrow.IsInStartZone(from))
            return false;
        arrow.BeginDrag(from);
        const CPointF d = to - from;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        const CPointF across{-d.y / length * aside, d.x / length * aside};
        const int steps = int(length / 10.0f) + 1;
        for (int i = 1; i <= steps; ++i)
        {
            const float t = float(i) / float(steps);
            const float bend = (i == steps) ? 0.0f : 1.0f;
            arrow.TrackDrag(from + d * t + across * bend);
        }
        const bool taken = arrow.IsInFinishZone(to) && arrow.FinishDrag();
        if (!taken)
            arrow.CancelDrag();
        return taken;
    }

    mw::test::CRendererWindow* m_Screen = nullptr;
    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
    std::unique_ptr<mw::core::CSettings> m_Action;
};

TEST_F(GestureArrowTest, TheDemosStraightArrowsTakeADragAlongThemAtAnyAngle)
{
    // The shaft is 40 units thick, the radius 30: 35 across the middle line
    // is 15 off the shaft; 54 across is 34 off it, still inside the clip
    // and so passing every zone.
    struct Case
    {
        const char* station;
        const char* arrow;
        float aside;
        bool taken;
    };
    const Case cases[] = {
        {"crush", "press", 0, true},   {"crush", "press", 35, true},   {"crush", "press", 54, false},
        {"cut", "slice", 0, true},     {"cut", "slice", -35, true},    {"cut", "slice", -54, false},
        {"distill", "pour", 0, true},  {"distill", "pour", 35, true},  {"distill", "pour", 54, false},
        {"grate", "grate", 0, true},   {"grate", "grate", 54, false},
    };
    for (const Case& c : cases)
    {
        auto arrow = Arrow(c.station, c.arrow);
        ASSERT_TRUE(arrow->HasClip()) << c.arrow;
        EXPECT_EQ(arrow->GetErrorPixels(), 30) << c.arrow;
        const CPointF start = arrow->GetStartOnScreen(), finish = arrow->GetFinishOnScreen();
        EXPECT_EQ(Drag(*arrow, start, finish, c.aside), c.taken) << c.station << " " << c.aside;
        EXPECT_FALSE(arrow->IsDragging());
        // Released either way: the system cursor is back.
        EXPECT_FALSE(mw::gui::CCursorManager::GetInstance().IsCursorHidden()) << c.arrow;
    }
    // The two-way grater takes the stroke back up as well; the one-way mortar does not.
    EXPECT_TRUE(Drag(*Arrow("grate", "grate"), Arrow("grate", "grate")->GetFinishOnScreen(),
                     Arrow("grate", "grate")->GetStartOnScreen()));
    auto press = Arrow("crush", "press");
    EXPECT_FALSE(Drag(*press, press->GetFinishOnScreen(), press->GetStartOnScreen()));
}

TEST_F(GestureArrowTest, AStrayBeyondTheRadiusCannotBeMadeGoodByComingBack)
{
    auto arrow = Arrow("cut", "slice");
    const CPointF start = arrow->GetStartOnScreen(), finish = arrow->GetFinishOnScreen();
    arrow->BeginDrag(start);
    EXPECT_TRUE(mw::gui::CCursorManager::GetInstance().IsCursorHidden());
    const CPointF middle = (start + finish) * 0.5f;
    EXPECT_TRUE(arrow->TrackDrag(middle));
    // Above the shaft by 90: off the arrow by far more than 30.
    EXPECT_FALSE(arrow->TrackDrag(middle + CPointF{0, -90}));
    EXPECT_FALSE(arrow->TrackDrag(middle));
    for (float t = 0.5f; t <= 1.0f; t += 0.05f)
        arrow->TrackDrag(start + (finish - start) * t);
    EXPECT_FALSE(arrow->FinishDrag());
    EXPECT_TRUE(arrow->IsDragging());
    arrow->CancelDrag();
    EXPECT_EQ(arrow->GetTrail().GetMode(), game::CGestureTrail::Cancelled);
    EXPECT_FALSE(mw::gui::CCursorManager::GetInstance().IsCursorHidden());
    // The next drag starts with clean zones.
    EXPECT_TRUE(Drag(*arrow, start, finish));
    EXPECT_EQ(arrow->GetTrail().GetMode(), game::CGestureTrail::Finished);
}

TEST_F(GestureArrowTest, TheStirringArcIsTracedRoundEitherWay)
{
    auto arc = [](const CGestureArrow& arrow, float t) {
        // The ring's middle line round (240, 60), radius 180, from its left end (t = 0) to its head.
        const float a = 3.14159265f * (1.0f - t);
        return arrow.LocalToScreen({240.0f + 180.0f * std::cos(a), 60.0f + 180.0f * std::sin(a)});
    };
    for (bool backwards : {false, true})
    {
        auto arrow = Arrow("stir", "stir");
        ASSERT_TRUE(arrow->HasClip());
        const CPointF from = arc(*arrow, backwards ? 1.0f : 0.0f);
        ASSERT_TRUE(arrow->IsInStartZone(from)) << backwards;
        arrow->BeginDrag(from);
        for (int i = 1; i <= 60; ++i)
            EXPECT_TRUE(arrow->TrackDrag(arc(*arrow, backwards ? 1.0f - float(i) / 60.0f : float(i) / 60.0f)))
                << backwards << " " << i;
        const CPointF to = arc(*arrow, backwards ? 0.0f : 1.0f);
        EXPECT_TRUE(arrow->IsInFinishZone(to)) << backwards;
        EXPECT_TRUE(arrow->FinishDrag()) << backwards;
    }
    // The chord straight across skips the ring's zones.
    auto arrow = Arrow("stir", "stir");
    EXPECT_FALSE(Drag(*arrow, arc(*arrow, 0.0f), arc(*arrow, 1.0f)));
}

TEST_F(GestureArrowTest, ARadiusOfZeroOrLessTestsThePointAlone)
{
    struct Case
    {
        const char* keys;
        int32_t pixels;
    };
    const Case cases[] = {{"error_pixels=\"0\"", 0}, {"error_pixels=\"-7\"", -7}, {"error_pixels=\"12\"", 12},
                          {"error_pixels=\"many\"", 0}, {"", 30}};
    for (const Case& c : cases)
    {
        auto arrow = Arrow("cut", "slice", c.keys);
        EXPECT_EQ(arrow->GetErrorPixels(), c.pixels) << c.keys;
        // The shaft's middle, and 5 above its upper edge (shaft 40..80 in the frame).
        EXPECT_TRUE(arrow->IsNearArrow(arrow->LocalToScreen({240, 60}))) << c.keys;
        const CPointF above = arrow->LocalToScreen({240, 35});
        EXPECT_FALSE(arrow->HitTest(above)) << c.keys;
        EXPECT_EQ(arrow->IsNearArrow(above), c.pixels > 5) << c.keys;
    }
}

TEST_F(GestureArrowTest, TheActionsAngleWinsAndHalfADegreeIsNotUndone)
{
    // Turned by the action's own angle: the frame follows the turn.
    auto turned = Arrow("cut", "slice", "angle=\"-45\" center_pos=\"900 500\"");
    const CPointF head = turned->LocalToScreen({420, 60});
    EXPECT_NEAR(head.x, 900 + 180 * std::cos(-45 * 0.01746f), 1.0f);
    EXPECT_NEAR(head.y, 500 + 180 * std::sin(-45 * 0.01746f), 1.0f);
    EXPECT_NEAR(turned->ToLocal(head).x, 420, 0.5f);
    EXPECT_NEAR(turned->ToLocal(head).y, 60, 0.5f);
    // Half a degree or less: the local frame is the unturned one.
    auto slight = Arrow("cut", "slice", "angle=\"0.4\" center_pos=\"900 500\"");
    EXPECT_FLOAT_EQ(slight->ToLocal({1080, 500}).x, 420.0f);
    EXPECT_FLOAT_EQ(slight->ToLocal({1080, 500}).y, 60.0f);
}

TEST_F(GestureArrowTest, AnArrowWithoutSettingsIsNeverDrawnNorDragged)
{
    mw::test::CLogCapture log;
    for (const char* station : {"cut", "no_such_station"})
    {
        auto arrow = Arrow(station, "no_such_arrow");
        EXPECT_FALSE(arrow->HasClip()) << station;
        EXPECT_EQ(arrow->GetZones(), nullptr) << station;
        EXPECT_FALSE(arrow->IsInStartZone({960, 540})) << station;
        EXPECT_FALSE(arrow->IsNearArrow({960, 540})) << station;
    }
    EXPECT_NE(log.Text().find("gesture arrow \"no_such_arrow\" of \"cut\" has no settings"), std::string::npos);
}

} // namespace
