/*
 * Checks the tab widget by loading it from small XML documents and comparing the layout,
 * visibility, layers and events it ends with. The fixture holds one template document and a parent
 * that records the events reaching it; Load adds a new widget to that parent before reading the
 * element, so events sent during loading are recorded too. The expected coordinates follow from
 * the declared surface sizes and the template's offsets, so changing either means working the
 * numbers out again. TakeEvents empties the log as it reads it, so an earlier read decides what a
 * later one sees.
 */
#include "gui/TabWidget.h"

#include <string>

#include <gtest/gtest.h>

#include "gui/WidgetFactory.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/ProgramSurfaces.h"
#include "tests/gui/WidgetKindFixtures.h"

namespace mw::test
{
namespace
{

using gui::CTabWidget;
using gui::kPhaseBroadcast;
using gui::kPhaseHitTest;

// Declared once for the program (the texture manager builds its surfaces
// only once). A 400-pixel strip of four looks makes 100-pixel tab buttons.
bool Surfaces()
{
    // The height of 24 is where the pages of a tab row begin and part of the step between buttons
    // in a column. The 300 by 200 of tab_back sets the page size wherever the tabs themselves need
    // less.
    return DeclareProgramSurfaces({{"tab_strip", 400, 24}, {"tab_back", 300, 200}});
}

// tab_space is taken off the step between buttons, so they overlap. In the row they start at 10,
// then 10 + 100 - 4 = 106, then 202; in the column at 8, then 8 + 24 - 2 = 30, then 52.
constexpr const char* kTemplates = R"(<t>
    <button_template id="tab_button" image="tab_strip" label_template="caption"/>
    <tab_template id="row" button_template="tab_button" back_image="tab_back" tab_offset_left="10" tab_space="4"
        tab_offset_right="6" tab_offset_bottom="3">
      <tab_insets left="5" top="6"/>
    </tab_template>
    <tab_template id="column" button_template="tab_button" back_image="tab_back" alignment_left="true"
        tab_offset_left="8" tab_space="2" tab_offset_right="50" tab_offset_bottom="4"/>
  </t>)";

// The second page holds a child widget and the third tab has no caption, so one load covers a
// filled page, empty pages and a button without text.
constexpr const char* kThreeTabs = R"(<tabs>
      <tab caption="One" id="first"/>
      <tab caption="Two" id="second"><test_widget id="inner" content_width="10" content_height="10"/></tab>
      <tab id="third"/>
    </tabs>)";

// Each test gets its own templates, parent and event log, while the surfaces and the widget
// factory are shared by the whole program.
struct TabFixture : ::testing::Test
{
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no layout is checked against
        // missing surfaces.
        ASSERT_TRUE(Surfaces());
        // kThreeTabs contains a test_widget, a kind that has to be registered before a document
        // holding one is loaded.
        RegisterTestKind();
        parent.SetSize(1000, 1000);
    }

    // The first child of each parsed document is its root element: the tab_widget itself here, and
    // the element around all templates in the other.
    misc::CCountedRef<CTabWidget> Load(const std::string& xml)
    {
        const auto element = Document(xml);
        auto tabs = Make<CTabWidget>();
        // Added before loading, so that the event sent when the first tab is selected reaches the
        // parent's log.
        parent.AddChild(misc::CCountedRef<gui::CWidget>(tabs));
        tabs->LoadFromXml(element->GetFirstChild(), templates->GetFirstChild());
        return tabs;
    }

    // A click in both phases at a point of the parent's space; the parent
    // updates first, so that the children are sorted by their layers.
    void Click(gui::CPoint point)
    {
        parent.UpdateTree();
        // The press goes through both phases before the release starts, with the hit test ahead of
        // the broadcast each time.
        for (int phase : {kPhaseHitTest, kPhaseBroadcast})
            parent.OnMouseDown(point, 0, 0, phase);
        for (int phase : {kPhaseHitTest, kPhaseBroadcast})
            parent.OnMouseUp(point, 0, 0, phase);
    }

    const std::unique_ptr<core::CSettings> templates = Document(kTemplates);
    CEventParent parent;
    CSoundLog sounds;
};

TEST_F(TabFixture, LoadingLaysOutTheTabRowPagesAndBack)
{
    // The x of 7 moves only the tab widget. Buttons and pages are placed relative to it, so button
    // 0 still stands at 10.
    const auto tabs = Load(std::string(R"(<tab_widget tab_template="row" id="options" x="7">)") + kThreeTabs +
                           "</tab_widget>");
    ASSERT_EQ(tabs->GetTabs().size(), 3u);
    EXPECT_EQ(tabs->GetId(), core::CFixedString88("options"));
    EXPECT_FLOAT_EQ(tabs->GetX(), 7);
    const float buttonX[] = {10, 106, 202};
    // Buttons of hidden tabs get layer 5 - i, here 4 and 3, above the pages at 2 and the back at
    // 1. The shown tab's button gets the largest value there is.
    const uint32_t buttonLayer[] = {0xFFFFFFFFu, 4, 3};
    const char* pageIds[] = {"first", "second", "third"};
    for (size_t i = 0; i < 3; ++i)
    {
        const CTabWidget::CTab& tab = tabs->GetTabs()[i];
        EXPECT_FLOAT_EQ(tab.button->GetX(), buttonX[i]) << i;
        EXPECT_FLOAT_EQ(tab.button->GetY(), 0);
        EXPECT_EQ(tab.button->GetSize(), (gui::CSizeF{100, 24}));
        EXPECT_EQ(tab.button->GetAnchorFlags(), 5u);
        EXPECT_EQ(tab.button->GetLayer(), buttonLayer[i]) << i;
        EXPECT_EQ(tab.button->GetParent(), tabs.Get());
        EXPECT_EQ(tab.page->GetId(), core::CFixedString88(pageIds[i]));
        EXPECT_FLOAT_EQ(tab.page->GetX(), 0);
        EXPECT_FLOAT_EQ(tab.page->GetY(), 24);
        // The row needs 202 + 100 + 6; the back is 200 high less 3 under the tabs.
        EXPECT_EQ(tab.page->GetSize(), (gui::CSizeF{308, 197})) << i;
        EXPECT_EQ(tab.page->GetLayer(), 2u);
        EXPECT_EQ(tab.page->GetAnchorFlags(), 15u);
        // The insets hold left first and top third, so left 5 and top 6 read as 5, 0, 6, 0.
        EXPECT_EQ(tab.page->GetInsets(), (gui::CInsets{5, 0, 6, 0}));
        // Without a selected key tab 0 is shown. Its button is disabled while its page is enabled,
        // and the other tabs have it the other way round.
        const bool shown = i == 0;
        EXPECT_EQ(tab.page->HasFlags(gui::kFlagHidden), !shown) << i;
        EXPECT_EQ(tab.page->HasFlags(gui::kFlagDisabled), !shown) << i;
        EXPECT_EQ(tab.button->IsDisabled(), shown) << i;
    }
    EXPECT_EQ(tabs->GetTabs()[0].button->GetContent()->GetSize(), (gui::CSizeF{100, 24})) << "the caption fills it";
    EXPECT_NE(tabs->GetTabs()[1].page->FindChild(core::CFixedString88("inner"), false), nullptr);
    EXPECT_EQ(tabs->GetCurrent(), 0);
    EXPECT_EQ(parent.TakeEvents(), Strings{"panel_selected"});

    // As wide as the pages, and 24 of buttons plus 197 of page make 221.
    EXPECT_EQ(tabs->GetSize(), (gui::CSizeF{308, 221}));
    ASSERT_TRUE(tabs->GetBack());
    EXPECT_EQ(tabs->GetBack()->GetParent(), tabs.Get());
    EXPECT_EQ(tabs->GetBack()->GetLayer(), 1u);
    // The back reaches 3 pixels up under the buttons: it starts at 24 - 3 = 21, and its height of
    // 200 ends at 221, level with the pages.
    EXPECT_FLOAT_EQ(tabs->GetBack()->GetY(), 21);
    EXPECT_EQ(tabs->GetBack()->GetSize(), (gui::CSizeF{308, 200}));
    EXPECT_EQ(tabs->GetBack()->GetSprite().GetFlags(), 3u);
    EXPECT_EQ(tabs->GetBack()->GetAnchorFlags(), 15u);

    gui::CWidgetFactory& factory = gui::CWidgetFactory::GetInstance();
    factory.RegisterStandardWidgets();
    // A tab widget that was created but never loaded has no current tab, hence the -1 below.
    misc::CCountedRef<gui::CWidget> made(factory.Create(core::CFixedString88("tab_widget")));
    auto* plain = dynamic_cast<CTabWidget*>(made.Get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetCurrent(), -1);
}

TEST_F(TabFixture, AColumnOfTabsPutsThePagesBesideIt)
{
    const auto tabs = Load(std::string(R"(<tab_widget tab_template="column">)") + kThreeTabs + "</tab_widget>");
    ASSERT_EQ(tabs->GetTabs().size(), 3u);
    const float buttonY[] = {8, 30, 52};
    for (size_t i = 0; i < 3; ++i)
    {
        const CTabWidget::CTab& tab = tabs->GetTabs()[i];
        EXPECT_FLOAT_EQ(tab.button->GetX(), 0);
        EXPECT_FLOAT_EQ(tab.button->GetY(), buttonY[i]) << i;
        EXPECT_FLOAT_EQ(tab.page->GetX(), 100);
        EXPECT_FLOAT_EQ(tab.page->GetY(), 0);
        // 300 less 4 under the tabs wide; max(52 + 24 + 50, 200) high.
        EXPECT_EQ(tab.page->GetSize(), (gui::CSizeF{296, 200})) << i;
    }
    // 100 for the buttons plus 296 of page make 396. The back starts at 100 - 4 = 96 and its width
    // of 300 ends at the same edge.
    EXPECT_EQ(tabs->GetSize(), (gui::CSizeF{396, 200}));
    EXPECT_FLOAT_EQ(tabs->GetBack()->GetX(), 96);
    EXPECT_EQ(tabs->GetBack()->GetSize(), (gui::CSizeF{300, 200}));

    // A page's layout that needs more room widens every page.
    const auto roomy = Load(R"(<tab_widget tab_template="column"><tabs>
        <tab/><tab><test_widget content_width="500" content_height="320"/></tab></tabs></tab_widget>)");
    // The first page is empty, yet it must take the size that the 500 by 320 content of the second
    // one asks for.
    ASSERT_EQ(roomy->GetTabs().size(), 2u);
    EXPECT_EQ(roomy->GetTabs()[0].page->GetSize(), roomy->GetTabs()[1].page->GetSize());
    EXPECT_GE(roomy->GetTabs()[0].page->GetWidth(), 500);
    EXPECT_GE(roomy->GetTabs()[0].page->GetHeight(), 320);
}

TEST_F(TabFixture, PressingATabShowsItsPageOnce)
{
    const auto tabs = Load(std::string(R"(<tab_widget tab_template="row" x="7">)") + kThreeTabs + "</tab_widget>");
    parent.TakeEvents();
    // These refer into the widget's own tab list, so the widget must not be reloaded while they
    // are in use.
    const CTabWidget::CTab& first = tabs->GetTabs()[0];
    const CTabWidget::CTab& third = tabs->GetTabs()[2];
    // Tab 2's button covers x 202 to 301 of the tab widget, which sits at x = 7.
    Click({7 + 250, 10});
    EXPECT_EQ(tabs->GetCurrent(), 2);
    // The button's event is passed on first and the change of page is announced after it.
    EXPECT_EQ(parent.TakeEvents(), (Strings{"pressed", "panel_selected"}));
    EXPECT_FALSE(third.page->HasFlags(gui::kFlagHidden | gui::kFlagDisabled));
    EXPECT_TRUE(third.button->IsDisabled());
    EXPECT_EQ(third.button->GetLayer(), 0xFFFFFFFFu);
    EXPECT_TRUE(first.page->HasFlags(gui::kFlagHidden));
    EXPECT_TRUE(first.page->HasFlags(gui::kFlagDisabled));
    EXPECT_FALSE(first.button->IsDisabled());
    // Back among the hidden tabs, button 0 returns to 5 - 0 = 5.
    EXPECT_EQ(first.button->GetLayer(), 5u);

    // The shown tab's button is in its disabled look: pressing it changes nothing.
    Click({7 + 250, 10});
    EXPECT_EQ(tabs->GetCurrent(), 2);
    EXPECT_TRUE(parent.TakeEvents().empty());

    // A "pressed" from a widget inside a page travels on without selecting.
    tabs->OnEvent("PRESSED", third.page.Get());
    EXPECT_EQ(tabs->GetCurrent(), 2);
    tabs->OnEvent("Pressed", first.button.Get());
    EXPECT_EQ(tabs->GetCurrent(), 0) << "names compare without regard to case";
    // Both events are forwarded with their spelling unchanged, but only the one sent by a tab's
    // button is followed by a selection.
    EXPECT_EQ(parent.TakeEvents(), (Strings{"PRESSED", "Pressed", "panel_selected"}));

    // -1 and 3 lie just outside the valid 0 to 2, and 0 is already current, so none of the three
    // changes anything or sends an event.
    for (int index : {-1, 3, 0})
        tabs->SelectTab(index);
    EXPECT_EQ(tabs->GetCurrent(), 0);
    EXPECT_TRUE(parent.TakeEvents().empty());
}

TEST_F(TabFixture, SelectedKeyAndEmptyTabs)
{
    const struct
    {
        const char* selected;
        int current;
        size_t events;
    } cases[] = {{"", 0, 1}, {R"(selected="1")", 1, 1}, {R"(selected="2")", -1, 0}, {R"(selected="-1")", -1, 0}};
    // With two tabs the index 2 is one past the end. Like -1 it leaves no tab current and sends no
    // event, rather than falling back to tab 0.
    for (const auto& c : cases)
    {
        const auto tabs = Load(std::string(R"(<tab_widget tab_template="row" )") + c.selected +
                               R"(><tabs><tab/><tab/></tabs></tab_widget>)");
        EXPECT_EQ(tabs->GetCurrent(), c.current) << c.selected;
        EXPECT_EQ(parent.TakeEvents().size(), c.events) << c.selected;
        // A current of -1 matches neither index, so both pages must then be hidden.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(tabs->GetTabs()[size_t(i)].page->HasFlags(gui::kFlagHidden), i != c.current) << c.selected;
    }

    // Without tabs: 0 by 0, no back, and the common keys are not read.
    const auto empty = Load(R"(<tab_widget tab_template="row" id="none" x="9"><tabs/></tab_widget>)");
    EXPECT_EQ(empty->GetSize(), (gui::CSizeF{0, 0}));
    EXPECT_FALSE(empty->GetBack());
    EXPECT_FLOAT_EQ(empty->GetX(), 0);
    EXPECT_TRUE(empty->GetChildren().empty());
    EXPECT_EQ(empty->GetCurrent(), -1);
    EXPECT_TRUE(parent.TakeEvents().empty());
}

TEST_F(TabFixture, ATemplateHoldingATabWidgetOfItselfLoadsOnce)
{
    // The tab buttons load from the tab template element, child widgets
    // included, so the tab widget inside it would make tab widgets without
    // end; the inner one loads without the template.
    gui::CWidgetFactory::GetInstance().RegisterStandardWidgets(); // the inner tab widget comes from the factory
    const auto looped = Document(R"(<t>
        <tab_template id="loop" back_image="tab_back">
          <tab_widget id="again" tab_template="loop"><tabs><tab/></tabs></tab_widget>
        </tab_template>
      </t>)");
    const auto element = Document(R"(<tab_widget tab_template="loop"><tabs><tab/><tab/></tabs></tab_widget>)");
    // Load is not used here because it would pass the fixture's templates instead of the looped
    // document.
    const auto tabs = Make<CTabWidget>();
    tabs->LoadFromXml(element->GetFirstChild(), looped->GetFirstChild());
    ASSERT_EQ(tabs->GetTabs().size(), 2u);
    for (const CTabWidget::CTab& tab : tabs->GetTabs())
    {
        const auto inner = tab.button->FindChild(core::CFixedString88("again"), false);
        auto* nested = dynamic_cast<CTabWidget*>(inner.Get());
        ASSERT_NE(nested, nullptr) << "one level is loaded";
        ASSERT_EQ(nested->GetTabs().size(), 1u);
        EXPECT_FALSE(nested->GetTabs()[0].button->FindChild(core::CFixedString88("again"), false));
    }
}

} // namespace
} // namespace mw::test
