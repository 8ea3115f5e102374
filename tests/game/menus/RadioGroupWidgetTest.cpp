// Radio buttons in their group on the demo's look: one button kept checked
// or none, the selection moved by clicks and by next and previous with
// "select_changed" only where the selection changed, a selection of nothing
// asked for its data or unchecked, an unknown sender, a missing button, and
// the clip a checked button shows.

#include <string>

#include <gtest/gtest.h>

#include "game/menus/RadioGroupWidget.h"
#include "tests/game/menus/MenuWidgetFixtures.h"
#include "tests/graphics/TextureFixtures.h"

namespace game::test
{
namespace
{

using mw::gui::kPhaseHitTest;
using mw::test::Strings;

// Builds the markup by hand so that each test can choose the two group attributes while the
// buttons stay the same. The button count is only announced in the attribute; the buttons
// themselves come from the loop, which does not look at it.
std::string Group(const char* oneAlwaysSelected, int count = 3)
{
    std::string xml = std::string(R"(<radio_group id="tracks" radio_buttons_count=")") + std::to_string(count) +
                      R"(" one_always_selected=")" + oneAlwaysSelected + R"(">)";
    // Fixed at three whatever the count says, so Group("true", 4) announces a fourth button that
    // is not there. The buttons stack at y 40, 80 and 120, with ids and data numbered from 1,
    // while the group's indices start at 0: index 2 is "track3".
    for (int i = 1; i <= 3; ++i)
    {
        const std::string n = std::to_string(i);
        xml += R"(<radio_button_widget id="radio_button_)" + n + R"(" checkbox_template="radio" text="Track )" + n +
               R"(" data="track)" + n + R"(" clip="menu_radio_halo" clip_off="-14 -14" abs_pos="true" y=")" +
               std::to_string(i * 40) + R"("/>)";
    }
    return xml + "</radio_group>";
}

class RadioGroup : public CMenuWidgetTest
{
protected:
    // Goes through the button's own mouse handler, so a click reaches the group as the button's
    // event, not as a call to Select.
    static void Click(CRadioButtonWidget* button) { button->OnMouseDown({5, 5}, 0, 0, kPhaseHitTest); }
    // Reads the marks from the buttons, not from GetSelected, because the two can differ; "..x"
    // means that the third alone is checked.
    static std::string Checked(const CRadioGroupWidget& group)
    {
        std::string marks;
        for (const CRadioButtonWidget* button : group.GetButtons())
            marks += button->IsChecked() ? 'x' : '.';
        return marks;
    }
};

TEST_F(RadioGroup, WithOneAlwaysSelectedTheCheckedButtonStaysChecked)
{
    const auto group = Load<CRadioGroupWidget>(Group("true"));
    ASSERT_EQ(group->GetButtons().size(), 3u);
    EXPECT_EQ(Checked(*group), "x..") << "the first after loading";
    EXPECT_EQ(group->GetSelectedData(), "track1");
    // Taking the events also empties the record, so what loading sent cannot be counted for the
    // clicks below.
    m_Parent.TakeEvents();

    Click(group->GetButtons()[0]);
    EXPECT_EQ(Checked(*group), "x..");
    EXPECT_TRUE(m_Parent.TakeEvents().empty()) << "no change, no event; the buttons' own events stop at the group";

    // Two buttons change state here, yet the parent gets a single event.
    Click(group->GetButtons()[2]);
    EXPECT_EQ(Checked(*group), "..x");
    EXPECT_EQ(group->GetSelected(), 2);
    EXPECT_EQ(group->GetSelectedData(), "track3");
    EXPECT_EQ(m_Parent.TakeEvents(), Strings{"select_changed"});
}

TEST_F(RadioGroup, WithoutItAClickOnTheCheckedButtonLeavesNothingSelected)
{
    const auto group = Load<CRadioGroupWidget>(Group("false"));
    EXPECT_EQ(Checked(*group), "...");
    EXPECT_EQ(group->GetSelected(), -1);
    Click(group->GetButtons()[1]);
    EXPECT_EQ(Checked(*group), ".x.");
    // Drops the event of the selecting click, leaving only that of the unselecting one to be
    // compared.
    m_Parent.TakeEvents();
    Click(group->GetButtons()[1]);
    EXPECT_EQ(Checked(*group), "...");
    EXPECT_EQ(group->GetSelected(), -1);
    EXPECT_EQ(m_Parent.TakeEvents(), Strings{"select_changed"});

    // Nothing selected: no data, and nothing to uncheck, step from or re-check.
    EXPECT_EQ(group->GetSelectedData(), "");
    // With index -1 these calls must do nothing; stepping does not start at the first or the last
    // button.
    group->UncheckSelected();
    group->SelectNext();
    group->SelectPrevious();
    EXPECT_EQ(Checked(*group), "...");
    EXPECT_TRUE(m_Parent.TakeEvents().empty());
}

TEST_F(RadioGroup, NextAndPreviousStopAtTheEnds)
{
    const auto group = Load<CRadioGroupWidget>(Group("true"));
    m_Parent.TakeEvents();
    struct Step
    {
        void (CRadioGroupWidget::*move)();
        const char* checked;
        bool sent;
    };
    // The steps share one group, so each row starts where the one before ended: the index goes 0,
    // 0, 1, 2, 2, 1. Reordering the rows changes what they expect.
    const Step steps[] = {{&CRadioGroupWidget::SelectPrevious, "x..", false},
                          {&CRadioGroupWidget::SelectNext, ".x.", true},
                          {&CRadioGroupWidget::SelectNext, "..x", true},
                          {&CRadioGroupWidget::SelectNext, "..x", false},
                          {&CRadioGroupWidget::SelectPrevious, ".x.", true}};
    for (const Step& step : steps)
    {
        (group.Get()->*step.move)();
        EXPECT_EQ(Checked(*group), step.checked);
        EXPECT_EQ(m_Parent.TakeEvents().size(), step.sent ? 1u : 0u) << step.checked;
    }
    // Select itself sends nothing; the selection stays when the checked one is unchecked.
    group->Select(0);
    // one_always_selected does not hold against this direct call: no button is checked, yet the
    // index is still 0.
    group->UncheckSelected();
    EXPECT_EQ(Checked(*group), "...");
    EXPECT_EQ(group->GetSelected(), 0);
    EXPECT_TRUE(m_Parent.TakeEvents().empty());
}

TEST_F(RadioGroup, ASelectionFromAnUnlistedSenderUnchecksAllAndKeepsTheIndex)
{
    const auto group = Load<CRadioGroupWidget>(Group("true"));
    group->Select(1);
    m_Parent.TakeEvents();
    CRadioButtonWidget stranger;
    // The stranger was never among the group's buttons, so no index fits it. The event goes out
    // although the index stays 1.
    group->OnEvent("radio_selected", &stranger);
    EXPECT_EQ(Checked(*group), "...");
    EXPECT_EQ(group->GetSelected(), 1);
    EXPECT_EQ(m_Parent.TakeEvents(), Strings{"select_changed"});
}

TEST_F(RadioGroup, AMissingButtonIsSkippedAndReported)
{
    // The capture has to exist before the load, since the missing button is reported while
    // loading.
    mw::test::CLogCapture log;
    const auto group = Load<CRadioGroupWidget>(Group("true", 4));
    EXPECT_EQ(group->GetButtons().size(), 3u);
    EXPECT_TRUE(log.Contains("Radio group 'tracks' has no radio button 'radio_button_4'"));
    EXPECT_EQ(Checked(*group), "x..");
}

TEST_F(RadioGroup, ACheckedButtonCarriesItsDataAndItsClipAtTheOffset)
{
    const auto group = Load<CRadioGroupWidget>(Group("false"));
    const CRadioButtonWidget& button = *group->GetButtons()[2];
    EXPECT_EQ(button.GetData(), "track3");
    EXPECT_EQ(button.GetClip().GetTemplateName().Length(), std::string("menu_radio_halo").size());
    // The 64 x 64 halo centred on the 36 x 36 ring: half its size plus (-14, -14).
    EXPECT_FLOAT_EQ(button.GetClip().GetPosition().x, 18);
    // On both axes 64 / 2 - 14 = 18, which is also 36 / 2, the middle of the ring.
    EXPECT_FLOAT_EQ(button.GetClip().GetPosition().y, 18);
}

} // namespace
} // namespace game::test
