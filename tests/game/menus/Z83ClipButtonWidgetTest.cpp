// The clip button on the demo's tab clips: no hit area means no reaction,
// the size of its normal clip, the sway under a resting pointer and back
// after it leaves, a selected button keeping its pressed clip and ignoring
// presses, the normal state after a click until the pointer moves again,
// and a state clip that cannot be loaded.

#include <string>

#include <gtest/gtest.h>

#include "game/menus/Z83ClipButtonWidget.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/game/menus/MenuWidgetFixtures.h"
#include "tests/graphics/TextureFixtures.h"

namespace game::test
{
namespace
{

using mw::gui::CButtonWidget;
using mw::gui::kPhaseBroadcast;
using mw::gui::kPhaseHitTest;
using mw::test::Strings;

constexpr const char* kTab = R"(<z83_clip_button_widget id="chapter" z83_clip_button_template="tab"
    clip_normal="menu_tab_normal" clip_overed="menu_tab_over" clip_press="menu_tab_press"
    clip_disabled="menu_tab_disabled" area_size="0 0 200 64" move_x="20" %s/>)";

std::string Tab(const std::string& extra)
{
    std::string xml = kTab;
    return xml.replace(xml.find("%s"), 2, extra);
}

class Z83ClipButton : public CMenuWidgetTest
{
protected:
    using Button = mw::misc::CCountedRef<CZ83ClipButtonWidget>;

    static void Move(const Button& button, mw::gui::CPoint point, bool over = true)
    {
        if (over)
            button->OnMouseMove(point, 0, kPhaseHitTest);
        button->OnMouseMove(point, 0, kPhaseBroadcast);
    }
    static void Click(const Button& button, mw::gui::CPoint point)
    {
        button->OnMouseDown(point, 0, 0, kPhaseHitTest);
        button->OnMouseDown(point, 0, 0, kPhaseBroadcast);
        button->OnMouseUp(point, 0, 0, kPhaseHitTest);
        button->OnMouseUp(point, 0, 0, kPhaseBroadcast);
    }
    // Frames of 100 ms until the clock has moved by ms.
    void Run(const Button& button, int ms)
    {
        for (int t = 0; t < ms; t += 100)
        {
            m_Time.Advance(100);
            button->Update();
        }
    }

    mw::test::CManualClipTime m_Time;
};

TEST_F(Z83ClipButton, WithoutAHitAreaItNeverReacts)
{
    const auto button = Load<CZ83ClipButtonWidget>(
        R"(<z83_clip_button_widget z83_clip_button_template="tab" clip_normal="menu_tab_normal"/>)");
    Move(button, {10, 10});
    Click(button, {10, 10});
    EXPECT_EQ(button->GetState(), CButtonWidget::kNormal);
    EXPECT_TRUE(m_Parent.TakeEvents().empty());
    EXPECT_TRUE(m_Sounds.Take().empty());
}

TEST_F(Z83ClipButton, TakesItsNormalClipsSizeWithTheClipsOnItsCentre)
{
    const auto button = Load<CZ83ClipButtonWidget>(Tab(""));
    EXPECT_EQ(button->GetSize(), (mw::gui::CSizeF{200, 64}));
    for (int state = 0; state < 4; ++state)
    {
        EXPECT_FLOAT_EQ(button->GetStateClip(state).GetPosition().x, 100) << state;
        EXPECT_FLOAT_EQ(button->GetStateClip(state).GetPosition().y, 32) << state;
    }
}

TEST_F(Z83ClipButton, SwaysWhileThePointerRestsAndSwingsBackWhenItLeaves)
{
    const auto button = Load<CZ83ClipButtonWidget>(Tab(""));
    Move(button, {50, 30});
    EXPECT_EQ(m_Parent.TakeEvents(), Strings{"overed"});
    EXPECT_EQ(m_Sounds.Take(), Strings{"button_over"});
    struct Point
    {
        int runMs;
        float offset;
    };
    // Out to 20 at 1500 ms, back to 0 at 3000 ms, and again.
    const Point path[] = {{0, 0}, {700, 9.333333f}, {800, 20}, {800, 9.333333f}, {700, 0}, {1500, 20}};
    for (const Point& p : path)
    {
        Run(button, p.runMs);
        EXPECT_NEAR(button->GetSwayOffset(), p.offset, 0.01f) << button->GetSwayTime();
    }
    // Leaving at 1000 ms into a sway: back to rest in about 1000 ms.
    Run(button, 2500);
    ASSERT_EQ(button->GetSwayTime(), 1000);
    Move(button, {500, 30}, false);
    EXPECT_EQ(m_Parent.TakeEvents(), Strings{"lost_over"});
    Run(button, 900);
    EXPECT_GT(button->GetSwayOffset(), 0.0f);
    Run(button, 200);
    EXPECT_EQ(button->GetSwayTime(), 0);
    EXPECT_EQ(button->GetSwayOffset(), 0.0f);
}

TEST_F(Z83ClipButton, AfterAClickItRestsUntilThePointerMovesAgain)
{
    const auto button = Load<CZ83ClipButtonWidget>(Tab(""));
    Move(button, {50, 30});
    m_Parent.TakeEvents();
    m_Sounds.Take();
    Click(button, {50, 30});
    EXPECT_EQ(m_Parent.TakeEvents(), Strings{"pressed"});
    EXPECT_EQ(m_Sounds.Take(), Strings{"button_press"});
    EXPECT_EQ(button->GetState(), CButtonWidget::kNormal);
    EXPECT_EQ(&button->GetShownClip(), &button->GetStateClip(CButtonWidget::kNormal));
    Move(button, {51, 30});
    EXPECT_EQ(button->GetState(), CButtonWidget::kOver);
    EXPECT_EQ(m_Parent.TakeEvents(), Strings{"overed"});
    EXPECT_EQ(m_Sounds.Take(), Strings{"button_over"}) << "the press started a new visit";

    // A release away from the hit area is no press.
    button->OnMouseDown({50, 30}, 0, 0, kPhaseHitTest);
    Move(button, {300, 30}, false);
    button->OnMouseUp({300, 30}, 0, 0, kPhaseBroadcast);
    EXPECT_EQ(button->GetState(), CButtonWidget::kNormal);
    EXPECT_TRUE(m_Parent.TakeEvents().empty());
}

TEST_F(Z83ClipButton, ASelectedButtonShowsItsPressedClipAndIgnoresPresses)
{
    const auto plain = Load<CZ83ClipButtonWidget>(Tab(""));
    plain->SetSelected(true);
    EXPECT_FALSE(plain->IsSelected()) << "not selectable";

    const auto button = Load<CZ83ClipButtonWidget>(Tab(R"(selectable="true")"));
    button->SetSelected(true);
    EXPECT_EQ(&button->GetShownClip(), &button->GetStateClip(CButtonWidget::kPressed)) << "in any state";
    button->OnMouseDown({50, 30}, 0, 0, kPhaseHitTest);
    EXPECT_EQ(button->GetState(), CButtonWidget::kPressed);
    EXPECT_FALSE(button->OnMouseDown({50, 30}, 0, 0, kPhaseHitTest)) << "pressed and selected";
    EXPECT_FALSE(button->OnMouseMove({50, 30}, 0, kPhaseHitTest));
    button->SetSelected(false);
    EXPECT_EQ(&button->GetShownClip(), &button->GetStateClip(CButtonWidget::kPressed)) << "still pressed";
}

TEST_F(Z83ClipButton, AClipThatCannotBeLoadedIsReportedAndTheButtonWorksOn)
{
    mw::test::CLogCapture log;
    const auto button = Load<CZ83ClipButtonWidget>(
        R"(<z83_clip_button_widget z83_clip_button_template="tab" clip_normal="menu_tab_normal"
             clip_overed="no_such_clip" area_size="0 0 200 64"/>)");
    EXPECT_TRUE(log.Contains("Can't load clip no_such_clip"));
    Move(button, {50, 30});
    Click(button, {50, 30});
    EXPECT_EQ(m_Parent.TakeEvents(), (Strings{"overed", "pressed"}));
}

} // namespace
} // namespace game::test
