// The developer overlay: its start state, the aspect presets and heights
// the layout keys step through (the window size asked for and the virtual
// screen set), the mouse readouts in screen, design and scene units, the
// measured segment, the countdowns, and nothing at all with the debug
// setting at 0.

#include <gtest/gtest.h>

#include <string>

#include "game/shell/DeveloperOverlay.h"
#include "gui/WidgetTypes.h"
#include "qe/SceneView.h"
#include "tests/game/shell/DeveloperFixtures.h"

namespace game::test
{
namespace
{

using mw::core::CPointF;
using mw::gui::kKeyMinus;
using mw::gui::kKeyPlus;
using mw::gui::kModAlt;
using mw::gui::kModCtrl;
using mw::gui::kModShift;

// A view whose scene lies at twice the screen's units, shifted by (100, 50).
class CDoublingView : public qe::CSceneView
{
public:
    // The doubling and the shift keep scene units apart from the other two: the screen point (300,
    // 150) becomes (700, 350) here, against (400, 200) in design units at a scale of 0.75.
    CPointF ScreenToScene(float x, float y) const override { return {x * 2 + 100, y * 2 + 50}; }
};

// The overlay is not handed the application: key steps reach the window and the renderer, and the
// tests read the result back from m_App. It is declared first, so it exists before the overlay is
// built and is destroyed after it.
class DeveloperOverlay : public ::testing::Test
{
protected:
    // Runs before each test body, so the tests start from preset 4 and a height of 1030 whatever
    // another test did.
    void SetUp() override { m_Overlay.Init(); }

    std::pair<int, int> WindowSize()
    {
        int w = 0, h = 0;
        m_App.App().GetWindowSize(w, h);
        return {w, h};
    }
    // Kept apart from WindowSize because the two can differ: at preset 0 the window is 1287 wide
    // and the virtual screen 1373.
    std::pair<int, int> SourceSize()
    {
        int w = 0, h = 0;
        m_App.App().m_Renderer.GetSourceSize(w, h);
        return {w, h};
    }

    CDeveloperApplication m_App{1};
    CDeveloperOverlay m_Overlay;
};

TEST_F(DeveloperOverlay, StartsWideAt1030WithEverythingOff)
{
    EXPECT_EQ(m_Overlay.GetPreset(), 4);
    EXPECT_DOUBLE_EQ(m_Overlay.GetRatio(), 16.0 / 9.0);
    EXPECT_DOUBLE_EQ(m_Overlay.GetVirtualHeight(), 1030.0);
    // About 1831.1: the width follows from height and ratio and is held unrounded.
    EXPECT_DOUBLE_EQ(m_Overlay.GetVirtualWidth(), 1030.0 * 16.0 / 9.0);
    EXPECT_EQ(m_Overlay.GetInfoCountdown(), 0);
    EXPECT_EQ(m_Overlay.GetSegmentCountdown(), 0);
    EXPECT_FALSE(m_Overlay.IsMouseDisplayOn());
    EXPECT_FALSE(m_Overlay.IsFirstPointPending());
}

TEST_F(DeveloperOverlay, CtrlKeysStepThePresetsAndSetWindowAndVirtualScreen)
{
    // The rows run in order on one overlay, each starting from the preset the row before left. The
    // text rounds to one decimal while the sizes drop the fraction: 1030 * 15 / 9 = 1716.67 shows
    // as 1716.7 but sets 1716, and 1030 * 5 / 4 = 1287.5 asks for 1287.
    struct Step
    {
        uint32_t key;
        bool changes;
        int preset;
        // Null in the rows that change nothing; the loop moves on before reading it there.
        const char* info;
        std::pair<int, int> window;
        std::pair<int, int> virtualScreen;
    } steps[] = {
        {kKeyPlus, false, 4, nullptr, {}, {}},
        {kKeyMinus, true, 3, "Aspect ratio: 15/9\nResolution:    1716.7 x 1030.0", {1716, 1030}, {1716, 1030}},
        {kKeyMinus, true, 2, "Aspect ratio: 16/10\nResolution:    1648.0 x 1030.0", {1648, 1030}, {1648, 1030}},
        {kKeyMinus, true, 1, "Aspect ratio: 4/3\nResolution:    1373.3 x 1030.0", {1373, 1030}, {1373, 1030}},
        // A 5:4 window over a 4:3 virtual screen.
        {kKeyMinus, true, 0, "Aspect ratio: 5/4\nResolution:    1373.3 x 1030.0", {1287, 1030}, {1373, 1030}},
        {kKeyMinus, false, 0, nullptr, {}, {}},
        {kKeyPlus, true, 1, "Aspect ratio: 4/3\nResolution:    1373.3 x 1030.0", {1373, 1030}, {1373, 1030}},
    };
    for (const Step& step : steps)
    {
        // Taken before the key, so that a step refused at either end of the presets can be shown
        // to leave both sizes alone.
        const auto windowBefore = WindowSize();
        const auto sourceBefore = SourceSize();
        EXPECT_EQ(m_Overlay.HandleKey(step.key, kModCtrl), step.changes) << step.preset;
        EXPECT_EQ(m_Overlay.GetPreset(), step.preset);
        if (!step.changes)
        {
            EXPECT_EQ(WindowSize(), windowBefore);
            EXPECT_EQ(SourceSize(), sourceBefore);
            continue;
        }
        EXPECT_EQ(m_Overlay.GetInfoText(), step.info);
        EXPECT_EQ(WindowSize(), step.window) << step.preset;
        EXPECT_EQ(SourceSize(), step.virtualScreen) << step.preset;
        EXPECT_EQ(m_Overlay.GetInfoCountdown(), 3000);
    }
}

TEST_F(DeveloperOverlay, ShiftKeysChangeTheHeightByFiveWithinItsLimits)
{
    EXPECT_TRUE(m_Overlay.HandleKey(kKeyPlus, kModShift));
    EXPECT_DOUBLE_EQ(m_Overlay.GetVirtualHeight(), 1035.0);
    // 1035 * 16 / 9 is exactly 1840. The ratio stays that of the preset, so a height step moves
    // the width too.
    EXPECT_EQ(SourceSize(), std::make_pair(1840, 1035));
    EXPECT_EQ(WindowSize(), std::make_pair(1840, 1035));
    int steps = 0;
    while (m_Overlay.HandleKey(kKeyPlus, kModShift))
        ++steps;
    // From 1035 up to 1200 is 165, or 33 steps of 5. The loop relies on HandleKey returning false
    // at the limit, and that refused press is not counted.
    EXPECT_EQ(steps, 33);
    EXPECT_DOUBLE_EQ(m_Overlay.GetVirtualHeight(), 1200.0);

    // Down to the last height above 0: a height of 0 would ask for full
    // screen and leave no virtual screen.
    while (m_Overlay.HandleKey(kKeyMinus, kModShift))
    {
    }
    EXPECT_DOUBLE_EQ(m_Overlay.GetVirtualHeight(), 5.0);
    // 5 * 16 / 9 = 8.89, cut to 8.
    EXPECT_EQ(SourceSize(), std::make_pair(8, 5));
    EXPECT_FALSE(m_Overlay.HandleKey(kKeyMinus, kModShift));
    EXPECT_DOUBLE_EQ(m_Overlay.GetVirtualHeight(), 5.0);
}

TEST_F(DeveloperOverlay, EqualsWithOtherModifiersSwitchesTheMouseDisplayAndOtherKeysDoNothing)
{
    // The rows share one overlay, so the display state carries over: on, off with Alt, on again
    // with Ctrl and Shift together, which count as neither a preset nor a height step. The last
    // four rows must leave it on.
    struct Case
    {
        uint32_t key;
        uint32_t modifiers;
        bool display;
    } cases[] = {
        {kKeyPlus, 0, true},
        {kKeyPlus, kModAlt, false},
        {kKeyPlus, kModCtrl | kModShift, true},
        {kKeyMinus, 0, true},
        {kKeyMinus, kModAlt, true},
        {'A', kModCtrl, true},
        {'A', kModShift, true},
    };
    for (const Case& c : cases)
    {
        // False even when the key switches the display; true is kept for a preset or height step.
        EXPECT_FALSE(m_Overlay.HandleKey(c.key, c.modifiers)) << c.key << " " << c.modifiers;
        EXPECT_EQ(m_Overlay.IsMouseDisplayOn(), c.display) << c.key << " " << c.modifiers;
    }
    EXPECT_EQ(m_Overlay.GetPreset(), 4);
    EXPECT_DOUBLE_EQ(m_Overlay.GetVirtualHeight(), 1030.0);
    EXPECT_EQ(m_Overlay.GetInfoCountdown(), 0);
}

TEST_F(DeveloperOverlay, WithDebugZeroNoKeyActs)
{
    // Lowered after Init, so the setting must be looked up when a key arrives, not remembered from
    // the start.
    m_App.SetDebugLevel(0);
    // The casts give each braced list a single element type, without which the range loop does not
    // compile.
    for (uint32_t modifiers : {0u, uint32_t(kModCtrl), uint32_t(kModShift)})
        for (uint32_t key : {uint32_t(kKeyPlus), uint32_t(kKeyMinus)})
            EXPECT_FALSE(m_Overlay.HandleKey(key, modifiers));
    EXPECT_FALSE(m_Overlay.IsMouseDisplayOn());
    EXPECT_EQ(m_Overlay.GetPreset(), 4);
    EXPECT_DOUBLE_EQ(m_Overlay.GetVirtualHeight(), 1030.0);
    // No step has been taken, so the virtual screen still has this size and not one made from the
    // overlay's own height of 1030.
    EXPECT_EQ(SourceSize(), std::make_pair(1920, 1080));
}

TEST_F(DeveloperOverlay, MouseReadoutsInScreenDesignAndSceneUnits)
{
    // The overlay gets this view by pointer and outlives it; the later SetSceneView call with a
    // null view lets go of it before the test ends.
    CDoublingView view;
    // A 1440 x 810 virtual screen: design units are screen units / 0.75.
    m_Overlay.SetSceneView(1440, 810, 0.75f, &view);
    m_Overlay.OnMouseMove({300, 150}, 0);
    EXPECT_EQ(m_Overlay.GetMouseLine(0), "Mouse screen pos: 300.00 150.00");
    EXPECT_EQ(m_Overlay.GetMouseLine(1), "Mouse logic pos (scaled): 400.00 200.00");
    // Converted from the screen point: starting from the design point (400, 200) would give (900,
    // 450).
    EXPECT_EQ(m_Overlay.GetMouseLine(2), "Mouse logic pos (from scene view): 700.00 350.00");
    // The centre is (960, 540) in design units.
    EXPECT_EQ(m_Overlay.GetMouseLine(3), "Mouse logic offset from center: -560.00 -340.00");

    // Moves of the second phase are not recorded.
    m_Overlay.OnMouseMove({10, 10}, 1);
    EXPECT_FLOAT_EQ(m_Overlay.GetScreenPoint().x, 300.0f);

    // Without a usable scale the design point keeps its last value; without a view the scene point is 0.
    m_Overlay.SetSceneView(1440, 810, 0.0f, nullptr);
    m_Overlay.OnMouseMove({30, 60}, 0);
    EXPECT_EQ(m_Overlay.GetMouseLine(0), "Mouse screen pos: 30.00 60.00");
    EXPECT_EQ(m_Overlay.GetMouseLine(1), "Mouse logic pos (scaled): 400.00 200.00");
    EXPECT_EQ(m_Overlay.GetMouseLine(2), "Mouse logic pos (from scene view): 0.00 0.00");
}

TEST_F(DeveloperOverlay, TwoClicksMeasureASegmentAThirdHidesItAndTheNextStartsAnew)
{
    // With the mouse display off clicks measure nothing.
    EXPECT_FALSE(m_Overlay.OnClick({100, 100}));
    EXPECT_FALSE(m_Overlay.IsFirstPointPending());

    m_Overlay.HandleKey(kKeyPlus, 0);
    ASSERT_TRUE(m_Overlay.IsMouseDisplayOn());
    // A click that records a point returns false just like one that is ignored, so the result does
    // not tell them apart.
    EXPECT_FALSE(m_Overlay.OnClick({400.7f, 300.2f}));
    EXPECT_TRUE(m_Overlay.IsFirstPointPending());
    EXPECT_FALSE(m_Overlay.OnClick({100.9f, 340.9f}));
    EXPECT_FALSE(m_Overlay.IsFirstPointPending());
    EXPECT_EQ(m_Overlay.GetSegmentCountdown(), 3000);
    // Whole pixels of both points.
    EXPECT_EQ(m_Overlay.GetSegmentText(), "Segment length: 300x40");

    m_Overlay.Update(1000);
    EXPECT_EQ(m_Overlay.GetSegmentCountdown(), 2000);
    // The segment still has 2000 left, so this click ends it early and is not taken as a first
    // point.
    EXPECT_FALSE(m_Overlay.OnClick({0, 0}));
    EXPECT_EQ(m_Overlay.GetSegmentCountdown(), 0);
    EXPECT_FALSE(m_Overlay.IsFirstPointPending());
    EXPECT_FALSE(m_Overlay.OnClick({10, 10}));
    EXPECT_TRUE(m_Overlay.IsFirstPointPending());
    EXPECT_FALSE(m_Overlay.OnClick({15, 30}));
    // Measured from (10, 10); had the hiding click at (0, 0) been kept, this would read 15x30.
    EXPECT_EQ(m_Overlay.GetSegmentText(), "Segment length: 5x20");
}

TEST_F(DeveloperOverlay, CountdownsRunOnTheFrameTimeAndStopAtZero)
{
    m_Overlay.HandleKey(kKeyMinus, kModCtrl);
    m_Overlay.HandleKey(kKeyPlus, 0);
    m_Overlay.OnClick({0, 0});
    m_Overlay.OnClick({5, 5});
    m_Overlay.Update(2990);
    EXPECT_EQ(m_Overlay.GetInfoCountdown(), 10);
    EXPECT_EQ(m_Overlay.GetSegmentCountdown(), 10);
    // 50 is more than the 10 left: both stop at 0 instead of going to -40.
    m_Overlay.Update(50);
    EXPECT_EQ(m_Overlay.GetInfoCountdown(), 0);
    EXPECT_EQ(m_Overlay.GetSegmentCountdown(), 0);
}

} // namespace
} // namespace game::test
