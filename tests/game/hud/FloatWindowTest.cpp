// The floating windows: their settings file (directions, positions, the
// main game's and the bonus chapter's maximum, what a damaged file gives),
// the count that may pass the maximum, the fade and slide in and out over
// the six seconds of display, the x that follows the visible width, and
// the clicks an invisible or disabled window refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Log.h"
#include "game/hud/FloatWindow.h"
#include "game/hud/Hud.h"
#include "game/hud/SelfScalingGUIRect.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using game::CFloatWindow;
using game::CHud;
using mw::core::CPointF;

class FloatWindows : public testing::Test
{
protected:
    void SetUp() override { mw::core::SetMessageBoxesSuppressed(true); }

    void WriteSettings(const std::string& body)
    {
        m_Dir.Write("properties/float_windows.xml", "<?xml version=\"1.0\"?>\n<fw>" + body + "</fw>\n");
    }
    static CPointF Offset(CFloatWindow& window)
    {
        return static_cast<game::CSelfScalingGUIRect*>(window.GetRect())->GetOffset();
    }
    static void Run(CFloatWindow& window, int ms, int step = 20)
    {
        for (int t = 0; t < ms; t += step)
            window.Update(uint32_t(step));
    }

    mw::test::CTempDir m_Dir;
    mw::test::CWorkingDir m_Here{m_Dir.Path()};
};

TEST_F(FloatWindows, SettingsGiveDirectionPositionAndTheChaptersMaximum)
{
    const struct
    {
        const char* direction;
        int32_t way;
    } directions[] = {{"up", 0}, {"down", 1}, {"left", 2}, {"right", 3}, {"Up", 3}, {"", 3}};
    for (const auto& d : directions)
    {
        WriteSettings(std::string("<FlowWindowNotes direction=\"") + d.direction +
                      "\" pos=\"-300 -420\" max_items=\"10\" max_items_ce=\"5\"/>"
                      "<FlowWindowMorphs direction=\"down\" pos=\"300\" max_items=\"\"/>");
        for (const bool bonus : {false, true})
        {
            CHud hud(bonus);
            hud.Resize(1920, 1080, 1.0f);
            hud.LoadFloatWindows();
            CFloatWindow& notes = hud.GetFloatWindow(CHud::FloatWindowNotes);
            ASSERT_TRUE(notes.IsEnabled());
            EXPECT_EQ(notes.GetDirection(), d.way) << d.direction;
            EXPECT_EQ(notes.GetMaximum(), bonus ? 5 : 10);
            EXPECT_EQ(notes.GetCurrentPosition(), (CPointF{-300.0f, -420.0f}));
            EXPECT_EQ(notes.GetAlpha(), 0) << "invisible until shown";
            // Numbers the text lacks read 0; an empty or absent maximum is 0.
            CFloatWindow& morphs = hud.GetFloatWindow(CHud::FloatWindowMorphs);
            ASSERT_TRUE(morphs.IsEnabled());
            EXPECT_EQ(morphs.GetCurrentPosition(), (CPointF{300.0f, 0.0f}));
            EXPECT_EQ(morphs.GetMaximum(), 0);
        }
    }

    // A window that the file lacks stays disabled; damaged numbers read 0.
    WriteSettings("<FlowWindowNotes pos=\"nan 5\" max_items=\"ten\"/><FlowWindow pos=\"1 2\"/>");
    CHud hud;
    hud.LoadFloatWindows();
    EXPECT_TRUE(hud.GetFloatWindow(CHud::FloatWindowNotes).IsEnabled());
    EXPECT_EQ(hud.GetFloatWindow(CHud::FloatWindowNotes).GetMaximum(), 0);
    EXPECT_EQ(hud.GetFloatWindow(CHud::FloatWindowNotes).GetCurrentPosition(), (CPointF{0.0f, 0.0f}));
    EXPECT_FALSE(hud.GetFloatWindow(CHud::FloatWindowMorphs).IsEnabled());
    hud.ShowFloatWindow(CHud::FloatWindowMorphs);
    int32_t count = -1;
    int32_t maximum = -1;
    hud.GetFloatWindowCounts(CHud::FloatWindowMorphs, count, maximum);
    EXPECT_EQ(count, 0) << "a disabled window does not count";

    // A place beyond any screen would overflow the layout: the centre instead.
    WriteSettings("<FlowWindowMorphs pos=\"3e38 12\"/>");
    hud.LoadFloatWindows();
    hud.Resize(2560, 1080, 1.0f);
    EXPECT_EQ(hud.GetFloatWindow(CHud::FloatWindowMorphs).GetCurrentPosition(), (CPointF{0.0f, 0.0f}));
}

TEST_F(FloatWindows, ShowingCountsPastTheMaximumFadesSlidesAndHoldsSixSeconds)
{
    CFloatWindow window;
    window.Resize(1920, 1080, 1.0f);
    window.Load("window_note", 2, {0.0f, -420.0f}, CFloatWindow::Up);
    for (int i = 0; i < 3; ++i)
        window.Show();
    EXPECT_EQ(window.GetCount(), 3) << "the count may pass the maximum";
    EXPECT_EQ(window.GetDisplayLeft(), CFloatWindow::kDisplayMs);

    // 0.25 alpha per ms, and the window slides toward its place as it shows.
    window.Update(100);
    EXPECT_EQ(window.GetAlpha(), 25);
    const float d = std::trunc(std::sin(float(255 - 25) / 512.0f * 3.14159274f) * 200.0f);
    EXPECT_EQ(Offset(window), (CPointF{0.0f, -420.0f + d})) << "coming up from below";
    Run(window, 1000);
    EXPECT_EQ(window.GetAlpha(), 255);
    EXPECT_EQ(Offset(window), (CPointF{0.0f, -420.0f}));

    // Shown again while showing: the count rises and the display starts over.
    Run(window, 3000);
    window.Show();
    EXPECT_EQ(window.GetCount(), 4);
    Run(window, 5980);
    EXPECT_TRUE(window.IsShowing());
    Run(window, 20);
    EXPECT_FALSE(window.IsShowing());
    // Then it fades out and slides away, 199 units at alpha 0.
    Run(window, 1100);
    EXPECT_EQ(window.GetAlpha(), 0);
    EXPECT_EQ(Offset(window), (CPointF{0.0f, -420.0f + 199.0f}));

    const struct
    {
        int32_t direction;
        CPointF away;
    } ways[] = {{CFloatWindow::Up, {0.0f, 199.0f}},
                {CFloatWindow::Down, {0.0f, -199.0f}},
                {CFloatWindow::Left, {199.0f, 0.0f}},
                {CFloatWindow::Right, {-199.0f, 0.0f}}};
    for (const auto& w : ways)
    {
        CFloatWindow slid;
        slid.Load("window_note", 2, {100.0f, 100.0f}, w.direction);
        slid.Show();
        slid.Update(4);
        // One unit of alpha: the window is as good as all the way away.
        EXPECT_NEAR(Offset(slid).x, 100.0f + w.away.x, 1.0f) << w.direction;
        EXPECT_NEAR(Offset(slid).y, 100.0f + w.away.y, 1.0f) << w.direction;
    }
}

TEST_F(FloatWindows, WiderScreensMoveTheWindowOutwardAndClicksNeedAShownPixel)
{
    CFloatWindow window;
    EXPECT_FALSE(window.OnClick({960.0f, 540.0f}));
    window.Show();
    EXPECT_EQ(window.GetCount(), 0) << "disabled until loaded";

    window.Load("window_morph", 51, {300.0f, -420.0f}, CFloatWindow::Down);
    window.Resize(2560, 1080, 1.0f);
    EXPECT_EQ(window.GetCurrentPosition(), (CPointF{400.0f, -420.0f}));
    window.Resize(1440, 1080, 1.0f);
    EXPECT_EQ(window.GetCurrentPosition(), (CPointF{225.0f, -420.0f}));
    // An invisible window takes no click and is not hovered.
    EXPECT_FALSE(window.OnClick({720.0f + 225.0f, 540.0f - 420.0f}));
    EXPECT_FALSE(window.OnMouseMove({720.0f + 225.0f, 540.0f - 420.0f}));
    EXPECT_FALSE(window.IsHovered());
}

} // namespace
