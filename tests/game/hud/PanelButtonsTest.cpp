// The panel buttons: where their hit areas sit on screens of several
// shapes and in the maxiscene frame, the scroll button's news and hover
// states with their timers and sounds, the map button's hover and page,
// the tutorial step that lets clicks fall through, and the compass that
// hides in the frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Log.h"
#include "game/hud/CompassButton.h"
#include "game/hud/Hud.h"
#include "game/hud/MapButton.h"
#include "game/hud/ScrollButton.h"
#include "gui/CursorManager.h"
#include "tests/game/hud/HudSounds.h"
#include "tests/graphics/TextureFixtures.h"

namespace
{

using namespace mw::test;
using game::CCompassButton;
using game::CMapButton;
using game::CScrollButton;
using mw::core::CPointF;

CHudSoundFolder& Data()
{
    static CHudSoundFolder s_Data({"notepad_add_note", "gui_click", "notepad_scroll", "compass_click",
                                   "gui_sounds_compass_closed"});
    return s_Data;
}

// A notepad that remembers the pages it was opened on.
class CPageNotepad : public game::CNotepad
{
public:
    using game::CNotepad::Open;
    void Open(int32_t page) override { pages.push_back(page); }
    bool IsOpen() const override { return open; }

    std::vector<int32_t> pages;
    bool open = false;
};

class CCountingArrows : public game::CNavigationArrows
{
public:
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

// A HUD whose notepad, arrows and tutorial step the test holds.
class CPanelHud : public game::CHud
{
public:
    game::CNotepad& GetNotepad() override { return notepad; }
    game::CNavigationArrows& GetNavigationArrows() override { return arrows; }
    mw::core::CFixedString88 GetTutorialStepName() const override { return mw::core::CFixedString88(step.c_str()); }

    CPageNotepad notepad;
    CCountingArrows arrows;
    std::string step;
};

class PanelButtons : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Data().ready); }

    template <typename Button>
    void Ready(Button& button, int width = 1920, int height = 1080)
    {
        button.Init(&m_Hud);
        button.Resize(width, height, float(height) / 1080.0f);
        button.Undock();
    }
    static CPointF Centre(const game::CPanelButton& button) { return button.GetHitArea().GetDrawn().centre; }
    static void Run(CScrollButton& button, int ms)
    {
        for (int t = 0; t < ms; t += 50)
            button.Update(50);
    }

    CPanelHud m_Hud;
};

TEST_F(PanelButtons, HitAreasKeepTheirDistanceFromTheScreenEdgesAndMoveIntoTheFrame)
{
    // The design x of each hit area's centre from the real screen's left
    // edge (right edge for the compass) is the same on every screen.
    const struct
    {
        int width;
        int height;
    } screens[] = {{1920, 1080}, {2560, 1080}, {1280, 1024}, {1280, 720}};
    for (const auto& s : screens)
    {
        const float scale = float(s.height) / 1080.0f;
        CScrollButton scroll;
        CMapButton map;
        CCompassButton compass;
        Ready(scroll, s.width, s.height);
        Ready(map, s.width, s.height);
        Ready(compass, s.width, s.height);
        EXPECT_NEAR(Centre(map).x, 53.0f * scale, 0.01f) << s.width << "x" << s.height;
        EXPECT_NEAR(Centre(map).y, (540.0f + 230.0f) * scale, 0.01f);
        EXPECT_NEAR(Centre(scroll).x, 53.0f * scale, 0.01f);
        EXPECT_NEAR(Centre(scroll).y, (540.0f + 394.0f) * scale, 0.01f);
        EXPECT_NEAR(float(s.width) - Centre(compass).x, 53.0f * scale, 0.01f);
        EXPECT_NEAR(Centre(compass).y, (540.0f + 190.0f) * scale, 0.01f);
        // The art follows the edge too: the clip's centre is EDGE from the design centre.
        const float edge = (1920.0f - float(s.width) / scale) / 2.0f;
        EXPECT_NEAR(map.GetStateClip(0).GetRect()->GetDrawn().centre.x, float(s.width) / 2.0f + edge * scale, 0.01f);
    }

    CMapButton map;
    Ready(map, 2560, 1080);
    map.Dock();
    EXPECT_TRUE(map.IsInFrame());
    EXPECT_NEAR(Centre(map).x, 1280.0f - 667.0f, 0.01f);
    EXPECT_NEAR(map.GetStateClip(1).GetRect()->GetDrawn().centre.x, 1280.0f + 240.0f, 0.01f);
    // A resize in the frame keeps the frame's place; leaving restores the edge's.
    map.Resize(1920, 1080, 1.0f);
    EXPECT_NEAR(Centre(map).x, 960.0f - 667.0f, 0.01f);
    map.Undock();
    EXPECT_FALSE(map.IsInFrame());
    EXPECT_NEAR(Centre(map).x, 53.0f, 0.01f);
}

TEST_F(PanelButtons, ScrollButtonSoundsOnEnteringAndLeavingAndReturnsToNormal)
{
    CScrollButton scroll;
    Ready(scroll);
    const CPointF inside = Centre(scroll);
    const CPointF outside{900.0f, 500.0f};
    const int before = Playing("notepad_add_note");

    EXPECT_TRUE(scroll.OnMouseMove(inside));
    EXPECT_EQ(mw::gui::CCursorManager::GetInstance().GetCursor(), 101);
    EXPECT_TRUE(scroll.OnMouseMove(inside));
    EXPECT_EQ(scroll.GetState(), CScrollButton::Over);
    EXPECT_FALSE(scroll.OnMouseMove(outside));
    EXPECT_FALSE(scroll.OnMouseMove(outside));
    EXPECT_EQ(scroll.GetState(), CScrollButton::Leaving);
    EXPECT_EQ(Playing("notepad_add_note") - before, 2) << "once on entering, once on leaving";

    Run(scroll, 550);
    EXPECT_EQ(scroll.GetState(), CScrollButton::Leaving);
    Run(scroll, 100);
    EXPECT_EQ(scroll.GetState(), CScrollButton::Normal);
}

TEST_F(PanelButtons, ScrollButtonNewsStates)
{
    // From each state: what SetNews and what ClearNews make of it.
    const struct
    {
        int32_t from;
        int32_t afterSetNews;
        int32_t afterClearNews;
    } cases[] = {
        {CScrollButton::Normal, CScrollButton::NewsArriving, CScrollButton::Normal},
        {CScrollButton::Over, CScrollButton::NewsArriving, CScrollButton::Over},
        {CScrollButton::Leaving, CScrollButton::NewsArriving, CScrollButton::Leaving},
        {CScrollButton::NewsArriving, CScrollButton::NewsArriving, CScrollButton::Leaving},
        {CScrollButton::NewsWaiting, CScrollButton::NewsWaiting, CScrollButton::Normal},
        {CScrollButton::NewsOver, CScrollButton::NewsOver, CScrollButton::Over},
        {CScrollButton::NewsLeaving, CScrollButton::NewsLeaving, CScrollButton::NewsLeaving},
    };
    const CPointF inside{53.0f, 934.0f};
    const CPointF outside{900.0f, 500.0f};
    // Drives a fresh button into a state through its own operations.
    auto into = [&](CScrollButton& b, int32_t state) {
        switch (state)
        {
        case CScrollButton::Over:
            b.OnMouseMove(inside);
            break;
        case CScrollButton::Leaving:
            b.OnMouseMove(inside);
            b.OnMouseMove(outside);
            break;
        case CScrollButton::NewsArriving:
            b.SetNews();
            break;
        case CScrollButton::NewsWaiting:
            b.SetNews();
            Run(b, 300);
            break;
        case CScrollButton::NewsOver:
            b.SetNews();
            b.OnMouseMove(inside);
            break;
        case CScrollButton::NewsLeaving:
            b.SetNews();
            b.OnMouseMove(inside);
            b.OnMouseMove(outside);
            break;
        default:
            break;
        }
    };
    for (const auto& c : cases)
    {
        CScrollButton news;
        Ready(news);
        into(news, c.from);
        ASSERT_EQ(news.GetState(), c.from);
        news.SetNews();
        EXPECT_EQ(news.GetState(), c.afterSetNews) << "SetNews from " << c.from;

        CScrollButton cleared;
        Ready(cleared);
        into(cleared, c.from);
        cleared.ClearNews();
        EXPECT_EQ(cleared.GetState(), c.afterClearNews) << "ClearNews from " << c.from;
    }

    // The arriving news waits after 300 ms; leaving with news ends in waiting news.
    CScrollButton scroll;
    Ready(scroll);
    scroll.SetNews();
    Run(scroll, 250);
    EXPECT_EQ(scroll.GetState(), CScrollButton::NewsArriving);
    Run(scroll, 50);
    EXPECT_EQ(scroll.GetState(), CScrollButton::NewsWaiting);
    scroll.OnMouseMove(inside);
    scroll.OnMouseMove(outside);
    scroll.ClearNews();
    Run(scroll, 600);
    EXPECT_EQ(scroll.GetState(), CScrollButton::NewsWaiting) << "cleared news comes back after the leaving animation";
}

TEST_F(PanelButtons, ClicksOpenTheNotepadUnlessTheTutorialWaitsForTheNotebook)
{
    CScrollButton scroll;
    CMapButton map;
    Ready(scroll);
    Ready(map);
    const int scrolls = Playing("notepad_scroll");

    m_Hud.step = "open_notebook";
    EXPECT_FALSE(scroll.OnClick(Centre(scroll)));
    EXPECT_FALSE(map.OnClick(Centre(map)));
    EXPECT_TRUE(m_Hud.notepad.pages.empty());

    m_Hud.step = "take_hint_mana";
    EXPECT_FALSE(scroll.OnClick({500.0f, 500.0f}));
    EXPECT_TRUE(scroll.OnClick(Centre(scroll)));
    EXPECT_TRUE(map.OnClick(Centre(map)));
    EXPECT_EQ(m_Hud.notepad.pages, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(Playing("notepad_scroll") - scrolls, 1);

    // A release over a button is taken only while the notepad is closed.
    EXPECT_TRUE(map.OnMouseUp(Centre(map)));
    EXPECT_TRUE(scroll.OnMouseUp(Centre(scroll)));
    m_Hud.notepad.open = true;
    EXPECT_FALSE(map.OnMouseUp(Centre(map)));
    EXPECT_FALSE(scroll.OnMouseUp(Centre(scroll)));
}

TEST_F(PanelButtons, MapButtonClicksOnceOnEachEntry)
{
    CMapButton map;
    Ready(map);
    const int clicks = Playing("gui_click");
    for (int entry = 0; entry < 2; ++entry)
    {
        EXPECT_TRUE(map.OnMouseMove(Centre(map)));
        EXPECT_TRUE(map.OnMouseMove(Centre(map) + CPointF{10.0f, 10.0f}));
        EXPECT_EQ(map.GetState(), CMapButton::Over);
        EXPECT_FALSE(map.OnMouseMove({700.0f, 700.0f}));
        EXPECT_EQ(map.GetState(), CMapButton::Normal);
    }
    EXPECT_EQ(Playing("gui_click") - clicks, 2);
    // The hit area excludes its right and bottom edges (115 wide, centred).
    EXPECT_FALSE(map.OnMouseMove(Centre(map) + CPointF{57.5f, 0.0f}));
    EXPECT_TRUE(map.OnMouseMove(Centre(map) + CPointF{-57.5f, 0.0f}));
}

TEST_F(PanelButtons, CompassRefreshesTheArrowsAndHidesInTheFrame)
{
    CCompassButton compass;
    Ready(compass);
    ASSERT_TRUE(compass.IsVisible());
    const CPointF inside = Centre(compass);
    const int closed = Playing("gui_sounds_compass_closed");

    EXPECT_TRUE(compass.OnMouseMove(inside));
    EXPECT_EQ(compass.GetState(), CCompassButton::Hover);
    EXPECT_TRUE(compass.OnMouseMove(inside));
    EXPECT_EQ(m_Hud.arrows.refreshes, 2) << "every move over the compass shows the arrows anew";
    EXPECT_FALSE(compass.OnMouseMove({100.0f, 100.0f}));
    EXPECT_EQ(compass.GetState(), CCompassButton::Idle);
    EXPECT_FALSE(compass.OnMouseMove({100.0f, 100.0f}));
    EXPECT_EQ(Playing("gui_sounds_compass_closed") - closed, 1);

    // A click opens the guide (there is no game window here) and leaves it idle.
    compass.OnMouseMove(inside);
    EXPECT_TRUE(compass.OnClick(inside));
    EXPECT_EQ(compass.GetState(), CCompassButton::Idle);
    EXPECT_FALSE(compass.OnClick({100.0f, 100.0f}));

    compass.Dock();
    EXPECT_FALSE(compass.IsVisible());
    EXPECT_FALSE(compass.OnMouseMove(inside));
    EXPECT_FALSE(compass.OnClick(inside));
    EXPECT_EQ(m_Hud.arrows.refreshes, 3);
    compass.Undock();
    EXPECT_TRUE(compass.OnClick(inside));
}

} // namespace
