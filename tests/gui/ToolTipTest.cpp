/*
 * Drives tool tips through a real GUI manager with a clock the test sets by hand. AddToolTip gives
 * a widget a hidden watcher child; mouse moves start, follow or end its hover, and a later Update
 * shows the window's shared label once the delay has passed. The fixture therefore works in a
 * fixed order: set now, send the move, then call Frame with a later time. The tests check the
 * timing to a single tick, the label's place within the window, and that the watcher does not keep
 * moves from other widgets.
 */
#include <string>

#include <gtest/gtest.h>

#include "gui/ButtonWidget.h"
#include "gui/FrameworkWidgets.h"
#include "gui/GUIManager.h"
#include "gui/LabelWidget.h"
#include "gui/ToolTipHelperWidget.h"
#include "gui/WidgetFactory.h"
#include "gui/WidgetKindHooks.h"
#include "gui/Window.h"
#include "tests/graphics/FontFixtures.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/WidgetKindFixtures.h"

namespace mw::test
{
namespace
{

using gui::CToolTipHelperWidget;

// A window with a tool-tip label in a font whose characters are 10 wide
// and 20 high, and optionally a tool-tip background with insets.
class CTipWindow : public gui::CWindow
{
public:
    CTipWindow(graphics::CFont* font, bool background)
    {
        m_ToolTipLabel = misc::CCountedRef<gui::CWidget>(
            new gui::CLabelWidget(font, u"", core::CFixedString88("tip"), 0, 0));
        // The label starts hidden, and TipShown reads this flag to tell whether a tip is up.
        m_ToolTipLabel->SetFlags(gui::kFlagHidden);
        if (background)
        {
            m_ToolTipBackground = misc::CCountedRef<gui::CWidget>(new gui::CWidget(core::CFixedString88(), 0, 0));
            // Negative insets reach outward: the background extends 5 past the label on the left
            // and right and 3 above and below.
            m_ToolTipInsets = IntInsets{-5, -5, -3, -3};
        }
    }
};

struct ToolTipFixture : ::testing::Test
{
    // Declared before the window, so it is destroyed after it: the window's label is built on a
    // pointer to this font.
    CImageFont font{MeasuringFont()};
    gui::CGUIManager gui;
    misc::CCountedRef<CTipWindow> window;
    misc::CCountedRef<gui::CWidget> widget;
    uint32_t now = 0;

    void SetUp() override
    {
        gui::CWidgetFactory factory;
        gui::RegisterFrameworkWidgets(factory);
        EXPECT_TRUE(factory.IsRegistered(core::CFixedString88("checkbox_widget")));
        // The reader captures this fixture, so TearDown has to remove it before the fixture goes
        // away.
        CToolTipHelperWidget::SetTimeReader([this] { return now; });
        OpenWindow(false);
    }
    void TearDown() override
    {
        CToolTipHelperWidget::SetTimeReader(nullptr);
        gui.Clear();
        // The hooks are reached through a static accessor and outlive the fixture, so they are put
        // back to their defaults for the next test.
        gui::CWidgetKindHooks::Get() = gui::CWidgetKindHooks();
    }
    // May be called again within a test: it builds a new window and target and makes that window
    // the root. The target covers x 100 to 180 and y 50 to 90.
    void OpenWindow(bool background)
    {
        window = Make<CTipWindow>(&font.Font, background);
        window->SetSize(300, 200);
        widget = Make<gui::CWidget>(core::CFixedString88("target"), 0u, 0u);
        widget->SetPosition(100, 50);
        widget->SetSize(80, 40);
        widget->AddToolTip(u"Hint");
        window->AddChild(widget);
        gui.SetRootWindow(misc::CCountedRef<gui::CBaseWindow>(window));
        gui.Update();
    }
    const gui::CWidget& Tip() const { return *window->GetToolTipLabel(); }
    bool TipShown() const { return !Tip().HasFlags(gui::kFlagHidden); }
    // The time must be set before Update, since that is where the delay is compared with the
    // clock.
    void Frame(uint32_t at)
    {
        now = at;
        gui.Update();
    }
};

TEST_F(ToolTipFixture, TheTipAppearsAfterTheDelayOncePerHover)
{
    const auto& children = widget->GetChildren();
    ASSERT_EQ(children.size(), 1u);
    auto* watcher = dynamic_cast<CToolTipHelperWidget*>(children[0].Get());
    ASSERT_NE(watcher, nullptr);
    EXPECT_TRUE(watcher->GetId().Equals(1, core::CFixedString88("ToolTipHelperWidget")));
    EXPECT_EQ(watcher->GetAnchorFlags(), 15u);
    EXPECT_TRUE(watcher->HasFlags(gui::kFlagHidden));

    now = 0; // a hover may start at time 0
    gui.SendMouseMove({110, 60}, 0);
    // The delay must be exceeded, not just reached: 500 after a hover that began at 0 shows
    // nothing, 501 does.
    Frame(500);
    EXPECT_FALSE(TipShown());
    // Moving within the widget moves the anchor but keeps the delay running.
    now = 400;
    gui.SendMouseMove({140, 70}, 0);
    Frame(501);
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(static_cast<const gui::CLabelWidget&>(Tip()).GetText().GetText(), u"Hint");
    EXPECT_EQ(Tip().GetSize(), (gui::CSizeF{40, 20}));
    // Four characters of 10 make the label 40 wide. It is centred on the latest pointer position,
    // 140, and placed 30 below it, not at the point where the hover began.
    EXPECT_FLOAT_EQ(Tip().GetX(), 140 - 20);
    EXPECT_FLOAT_EQ(Tip().GetY(), 70 + 30);

    // Once per hover: hidden by hand, it does not come back while resting.
    gui::HideToolTip(*window);
    Frame(2000);
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(Tip().GetFlags(), uint32_t(gui::kFlagHidden));
}

TEST_F(ToolTipFixture, LeavingHidesTheTipAtOnceAndRestartsTheDelay)
{
    gui.SendMouseMove({110, 60}, 0);
    Frame(600);
    ASSERT_TRUE(TipShown());
    // Leaving and coming back both happen at 700, so the new hover has lasted exactly 500 at 1200
    // and 501 at 1201. Counted from the first entry at 0, the tip would already be up at 1200.
    now = 700;
    gui.SendMouseMove({10, 10}, 0);
    EXPECT_FALSE(TipShown()) << "hidden within the move that left";
    gui.SendMouseMove({110, 60}, 0);
    Frame(1200);
    EXPECT_FALSE(TipShown());
    Frame(1201);
    EXPECT_TRUE(TipShown());
}

TEST_F(ToolTipFixture, TipsStayInsideTheWindowWithTheirBackground)
{
    const struct
    {
        bool background;
        gui::CPoint point;
        float x, y;
    } cases[] = {
        {false, {120, 60}, 100, 90}, // fits
        {false, {175, 60}, 150, 90}, // 155..195 moved to end at 190
        {true, {175, 60}, 145, 90},  // its background 150..200 moved to end at 190
    };
    for (const auto& c : cases)
    {
        OpenWindow(c.background);
        // Narrowed after opening, so that the right edge at 190 is close enough to the target,
        // which ends at 180, to push the tip back.
        window->SetSize(190, 200);
        now = 0;
        gui.SendMouseMove(c.point, 0);
        Frame(600);
        ASSERT_TRUE(TipShown());
        EXPECT_FLOAT_EQ(Tip().GetX(), c.x) << c.point.x;
        EXPECT_FLOAT_EQ(Tip().GetY(), c.y) << c.point.x;
    }

    // Near the right edge: the label ends at the window's edge, or its
    // background does (the background reaches 5 units past the label).
    for (const bool background : {false, true})
    {
        OpenWindow(background);
        // Called directly, without hover or delay. The wanted place is x 275 to 315 and y -20, so
        // both axes need correcting. With a background the label stays 3 below the top, leaving
        // room for the part above it.
        gui::ShowToolTip(*window, core::CPointF{295, -50}, u"Hint");
        EXPECT_FLOAT_EQ(Tip().GetX(), background ? 300 - 40 - 5 : 300 - 40) << background;
        EXPECT_FLOAT_EQ(Tip().GetY(), background ? 3 : 0) << background;
    }
}

TEST_F(ToolTipFixture, AWidgetInAModalWindowShowsNoTip)
{
    auto modal = Make<CTipWindow>(&font.Font, false);
    modal->SetSize(300, 200);
    auto inner = Make<gui::CWidget>(core::CFixedString88("inner"), 0u, 0u);
    inner->SetSize(300, 200);
    inner->AddToolTip(u"Modal");
    modal->AddChild(inner);
    window->OpenModal(misc::CCountedRef<gui::CBaseWindow>(modal));
    // This point is outside "target" in the window below, so a tip could only come from "inner".
    gui.SendMouseMove({20, 20}, 0);
    Frame(600);
    EXPECT_FALSE(TipShown());
    EXPECT_TRUE(modal->GetToolTipLabel()->HasFlags(gui::kFlagHidden));
    auto* watcher = dynamic_cast<CToolTipHelperWidget*>(inner->GetChildren()[0].Get());
    ASSERT_NE(watcher, nullptr);
    // Although no label appeared, the hover counts as used up.
    EXPECT_TRUE(watcher->IsShown()) << "the hover is marked as done";
    EXPECT_FALSE(watcher->IsHovering());
}

TEST_F(ToolTipFixture, TheWatcherLeavesTheMoveToTheWidgetsUnderIt)
{
    CPixelSurface strip("strip", 400, 30);
    // Takes over the widget sounds for the length of this test and releases the player when it is
    // destroyed.
    CSoundLog sounds;
    auto button = Make<gui::CButtonWidget>(graphics::CSprite(&strip.surface), nullptr, core::CFixedString88("b"),
                                           0u, 0u);
    button->SetPosition(10, 120);
    button->AddToolTip(u"Press me");
    window->AddChild(misc::CCountedRef<gui::CWidget>(button));
    gui.SendMouseMove({20, 130}, 0);
    // The button sees the pointer even though its watcher child is there, and the same move also
    // starts the hover that shows the tip below.
    EXPECT_EQ(button->GetState(), gui::CButtonWidget::kOver);
    Frame(501);
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(static_cast<const gui::CLabelWidget&>(Tip()).GetText().GetText(), u"Press me");
}

} // namespace
} // namespace mw::test
