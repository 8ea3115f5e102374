/*
 * Tests the list and combo box widgets by loading them from XML templates, driving them with
 * pointer events and reading back geometry, selection, colours, event names and sounds. The
 * surfaces and the font are made once per run, while the parsed templates, the root container and
 * the sound log are new for each test. Input enters at the root, hit-test phase before broadcast
 * phase, and widget events climb back to the root, which records them with their senders. Both
 * logs grow until they are taken or cleared, so a test empties them before the step it wants to
 * check.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/DeclarationRegistry.h"
#include "core/Settings.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "gui/ComboBoxWidget.h"
#include "gui/ListWidget.h"
#include "gui/WidgetFactory.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/FontFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/WidgetFrame.h"
#include "tests/gui/WidgetKindFixtures.h"
#include "tests/support/TempDir.h"

namespace mw::test
{
namespace
{

using gui::CComboBoxWidget;
using gui::CListWidget;
using gui::CPoint;
using gui::kPhaseBroadcast;
using gui::kPhaseHitTest;

// The data every test here loads by name: surfaces in the process-wide
// texture manager and the font "list_font" (every character 10 wide, lines
// 20 high) in the process-wide font manager. The folder stays current for
// the whole run, as textures load from it when first drawn.
struct CListData
{
    // The order matters: the surfaces come first because the font names "face" as its image, and
    // the font file is written before the declaration that points to it is loaded. A failure is
    // kept in ready instead of being asserted, since a constructor cannot skip a test.
    CListData()
    {
        ready = DeclareSurfaces(dir.Path(), {{"face", 256, 256},
                                             {"list_back", 200, 100},
                                             {"sb_back", 20, 100},
                                             {"sb_thumb", 80, 20},
                                             {"sb_up", 80, 20},
                                             {"sb_down", 80, 20},
                                             {"combo_button", 120, 30},
                                             {"combo_back", 150, 30}});
        dir.Write("fonts/list_font.xml", WriteFontXml(MeasuringFont()));
        const std::string fonts = "<?xml version=\"1.0\"?>\n<fonts><font id=\"list_font\" image=\"face\" "
                                  "file=\"fonts/list_font.xml\"/></fonts>\n";
        registry.LoadXml(fonts.data(), fonts.size(), nullptr);
        core::CFontManager::GetInstance().LoadGroup(registry, nullptr);
        ready = ready && core::CFontManager::GetInstance().FindFont("list_font") != nullptr;
    }

    CTempDir dir;
    // Built from dir.Path(), so it must stay declared after dir. Members are destroyed in reverse
    // order, so this one also goes before the folder does.
    CWorkingDir here{dir.Path()};
    core::CDeclarationRegistry registry;
    bool ready = false;
};

// A function-local static: the data is built on the first call, which comes from SetUp, and is
// then shared by all tests of the fixture until the process ends.
CListData& Data()
{
    static CListData s_Data;
    return s_Data;
}

// "menu": lines 24 apart (20 + label insets 2 and 2) below a top inset of
// 10, a scroll bar 20 wide (arrows 20 high, trough 100), a 200 x 100 back.
// "plain": the same lines, no scroll, no back, only a highlight colour.
const char* const kTemplates = R"(<t>
  <scroll_template id="bar" back_image="sb_back" thumb_image="sb_thumb" top_image="sb_up" bottom_image="sb_down"/>
  <list_template id="menu" font="list_font" scroll_template="bar" background="list_back" sound_on_select="tick"
      color_text_normal="4291348680" color_text_selected="4278255360" color_text_over="4294901760"
      color_selection="4278190335" justification="left">
    <insets left="6" top="10" right="4" bottom="10"/>
    <label_insets left="3" top="2" bottom="2"/>
  </list_template>
  <list_template id="clipped" font="list_font" scroll_template="bar" color_selection="4278190335">
    <insets left="6" top="10" right="4" bottom="10"/>
    <label_insets top="2" bottom="2"/>
  </list_template>
  <button_template id="drop" image="combo_button"/>
  <label_template id="field" font="list_font"/>
  <combobox_template id="pick" sound_on_open="open" sound_on_select="chosen" button_template="drop"
      label_template="field" back_image="combo_back" list_template="menu">
    <label_insets left="5"/>
  </combobox_template>
</t>)";

graphics::CColor Argb(uint32_t argb)
{
    graphics::CColor color{};
    color.SetArgb(argb);
    return color;
}

// The same colours as the decimal attributes of the "menu" template: 4291348680 is 0xFFC8C8C8,
// 4278255360 is 0xFF00FF00 and 4294901760 is 0xFFFF0000. Change both places together.
const graphics::CColor kNormal = Argb(0xFFC8C8C8), kSelected = Argb(0xFF00FF00), kOver = Argb(0xFFFF0000);

// Gives the first count names as string elements. count must stay between 0 and 12, the size of
// the table, as the loop does not check it; 0 gives an empty strings element, which makes a list
// without lines.
std::string StringsXml(int count)
{
    static const char* const names[] = {"Alpha", "Beta",  "Gamma", "Delta", "Eps",   "Zeta",
                                        "Eta",   "Theta", "Iota",  "Kappa", "Lambda", "Mu"};
    std::string xml = "<strings>";
    for (int i = 0; i < count; ++i)
        xml += std::string("<string text=\"") + names[i] + "\"/>";
    return xml + "</strings>";
}

// A container that records the GUI events of its children with their senders.
class CRecordingParent : public gui::CWidget
{
public:
    // Large enough that a point such as (400, 400) is inside the root but outside the widgets
    // under test, which sit at the top left.
    CRecordingParent() : CWidget(Name("root"), 0, 0) { SetSize(500, 500); }
    void OnEvent(std::string_view name, gui::CBaseWidget* sender) override { events.emplace_back(name, sender); }
    // Empties the log as it reads it, so two calls in a row split the events into those before and
    // after the first call. The senders are lost; tests that need them read events directly.
    std::vector<std::string> TakeNames()
    {
        std::vector<std::string> names;
        for (const auto& [name, sender] : events)
            names.push_back(name);
        events.clear();
        return names;
    }

    // Holds plain pointers that are compared but not followed, so an entry does not keep its
    // sender alive.
    std::vector<std::pair<std::string, gui::CBaseWidget*>> events;
};

class ListCombo : public ::testing::Test
{
protected:
    // Skips when the shared data failed to load, because all the expected sizes below come from
    // those surfaces and that font. The templates are parsed anew for each test.
    void SetUp() override
    {
        if (!Data().ready)
            GTEST_SKIP() << "the list data did not load";
        m_Templates = Document(kTemplates);
    }

    // The t element that holds the templates. Valid only after SetUp has filled m_Templates, and
    // only as long as that document lives.
    const core::CSettingsGroup& Templates() const { return m_Templates->GetFirstChild(); }

    // A list loaded from the element's XML and made a child of the root.
    misc::CCountedRef<CListWidget> LoadList(const std::string& xml)
    {
        // The list gets its parent after loading, so the "line_selected" raised while loading does
        // not reach the root's log. A test that wants that event must add the list first and load
        // it afterwards, as the loading test does.
        auto list = Make<CListWidget>();
        const auto element = Document(xml);
        list->LoadFromXml(element->GetFirstChild(), Templates());
        root.AddChild(misc::CCountedRef<gui::CWidget>(list));
        return list;
    }
    misc::CCountedRef<CComboBoxWidget> LoadCombo(const std::string& xml)
    {
        // Same order as in LoadList: load first, then add, so the root starts with no events from
        // loading.
        auto combo = Make<CComboBoxWidget>();
        const auto element = Document(xml);
        combo->LoadFromXml(element->GetFirstChild(), Templates());
        root.AddChild(misc::CCountedRef<gui::CWidget>(combo));
        return combo;
    }

    // Pointer events as the GUI manager sends them: the hit-tested phase,
    // then the broadcast phase, at a point of the root's space.
    void Press(CPoint point, int button = 0)
    {
        // Both phases are sent even when the first one was taken. A widget that acted on both
        // would move or toggle twice, which is what the checks for single steps and single events
        // rely on.
        root.OnMouseDown(point, button, 0, kPhaseHitTest);
        root.OnMouseDown(point, button, 0, kPhaseBroadcast);
    }
    void Release(CPoint point)
    {
        root.OnMouseUp(point, 0, 0, kPhaseHitTest);
        root.OnMouseUp(point, 0, 0, kPhaseBroadcast);
    }
    void Click(CPoint point)
    {
        // Press and release at the same point, four calls in all. Buttons need the pair, while
        // list lines and the combo box field already answer to Press alone.
        Press(point);
        Release(point);
    }
    void Move(CPoint point)
    {
        root.OnMouseMove(point, 0, kPhaseHitTest);
        root.OnMouseMove(point, 0, kPhaseBroadcast);
    }
    void Wheel(CPoint point, int notches)
    {
        root.OnMouseWheel(point, notches, 0, kPhaseHitTest);
        root.OnMouseWheel(point, notches, 0, kPhaseBroadcast);
    }

    // Null until SetUp has run, so Templates() must not be called from a constructor.
    std::unique_ptr<core::CSettings> m_Templates;
    CRecordingParent root;
    CSoundLog sounds;
};

// Four lines fit, so the bar must stay away at exactly 4 and appear at 5. When it shows, its 20
// units are taken from the back and the lines: 220 - 20 = 200.
TEST_F(ListCombo, TheScrollBarShowsOnlyWhenTheLinesOverflow)
{
    // (130 - 10 - 10) / 24 = 4.58 lines fit.
    const struct
    {
        int lines;
        bool shown;
        float backWidth;
    } cases[] = {{0, false, 220}, {4, false, 220}, {5, true, 200}, {12, true, 200}};
    for (const auto& c : cases)
    {
        const auto list = LoadList("<list_widget list_template=\"menu\">" + StringsXml(c.lines) + "</list_widget>");
        // Before SetSize the list has its natural size: the width of "list_back" is 200, and the
        // bar's height is 20 + 100 + 20 = 140.
        EXPECT_EQ(list->GetSize(), (gui::CSizeF{200, 140})) << "the back's width; the scroll bar's height";
        list->SetSize(220, 130);
        ASSERT_TRUE(list->GetScroll());
        // Hidden and disabled go together, so an unneeded bar is neither drawn nor able to take
        // input.
        EXPECT_EQ(!list->GetScroll()->HasFlags(gui::kFlagHidden), c.shown) << c.lines;
        EXPECT_EQ(!list->GetScroll()->HasFlags(gui::kFlagDisabled), c.shown) << c.lines;
        EXPECT_FLOAT_EQ(list->GetBack()->GetWidth(), c.backWidth) << c.lines;
        EXPECT_FLOAT_EQ(list->GetScroll()->GetX(), 200) << "at the right edge";
        EXPECT_FLOAT_EQ(list->GetScroll()->GetHeight(), 130);
        if (c.shown)
        {
            // The scroll range counts lines, not units: the maximum is the number of lines and the
            // page is the number of whole lines that fit, 4.58 rounded down to 4.
            EXPECT_FLOAT_EQ(list->GetScroll()->GetMaxValue(), float(c.lines));
            EXPECT_FLOAT_EQ(list->GetScroll()->GetPageSize(), 4);
        }
        for (int i = 0; i < c.lines; ++i)
        {
            const gui::CLabelWidget* line = list->GetLine(i);
            EXPECT_FLOAT_EQ(line->GetY(), 10.0f + 24.0f * float(i));
            EXPECT_EQ(line->GetSize(), (gui::CSizeF{c.backWidth, 24}));
            // The order is left, right, top, bottom: left 6 + 3 = 9, right 4 + 0 = 4, while top
            // and bottom hold the label's 2 and 2 alone, because the list's own top inset is
            // already in the line's y.
            EXPECT_EQ(line->GetInsets(), (gui::CInsets{9, 4, 2, 2})) << "list insets plus label insets";
            EXPECT_EQ(line->GetParent(), nullptr) << "lines are not children";
        }
    }
}

TEST_F(ListCombo, WheelAndScrollBarMoveTheLinesOneLinePerStep)
{
    // Twelve lines with a page of four, so there is room to scroll both by steps and by a page.
    const auto list = LoadList("<list_widget list_template=\"menu\">" + StringsXml(12) + "</list_widget>");
    list->SetSize(220, 130);
    const auto lineY = [&list](int i) { return list->GetLine(i)->GetY(); };
    // One notch toward the user.
    Wheel({50, 50}, -1);
    EXPECT_FLOAT_EQ(list->GetScroll()->GetValue(), 1);
    EXPECT_FLOAT_EQ(lineY(0), 10 - 24);
    EXPECT_FLOAT_EQ(lineY(3), 10 + 2 * 24);
    // Two notches back from value 1 would give -1; the value stops at 0, and the turn still counts
    // as one change event.
    Wheel({50, 50}, 2);
    EXPECT_FLOAT_EQ(lineY(0), 10) << "back to the top, not beyond";
    EXPECT_EQ(root.TakeNames(), (std::vector<std::string>{"value_changed", "value_changed"}));

    // The bottom arrow (y 110 to 130 of the bar) steps one line.
    Click({210, 120});
    EXPECT_FLOAT_EQ(list->GetScroll()->GetValue(), 1);
    EXPECT_FLOAT_EQ(lineY(0), 10 - 24);
    // The trough below the thumb steps a page of four lines.
    Click({210, 105});
    EXPECT_FLOAT_EQ(list->GetScroll()->GetValue(), 5);
    EXPECT_FLOAT_EQ(lineY(5), 10);
    // Index 0 was chosen while loading, so an unchanged 0 shows that the presses on the bar did
    // not reach the lines.
    EXPECT_EQ(list->GetSelectedIndex(), 0) << "presses on the bar choose no line";
}

TEST_F(ListCombo, APressSelectsTheLineDrawnUnderThePointer)
{
    const auto list = LoadList("<list_widget list_template=\"menu\">" + StringsXml(3) + "</list_widget>");
    list->SetSize(220, 130);
    root.TakeNames();
    // Lines are drawn at y 10 to 34, 34 to 58 and 58 to 82, between x 6 and 216.
    const struct
    {
        CPoint point;
        int button;
        int selected;
    } cases[] = {
        {{50, 12}, 0, 0},  {{50, 36}, 0, 1},  {{50, 57}, 0, 1}, {{50, 60}, 1, 2},
        {{50, 60}, 2, 2},  {{50, 5}, 0, -1},  {{50, 90}, 0, -1}, {{50, 125}, 0, -1},
        {{3, 40}, 0, -1},  {{218, 40}, 0, -1},
    };
    for (const auto& c : cases)
    {
        // Back to no selection without an event, so the index read after the press can only come
        // from that press and not from the case before.
        list->SetSelected(-1, false);
        Press(c.point, c.button);
        EXPECT_EQ(list->GetSelectedIndex(), c.selected) << c.point.x << "," << c.point.y;
        const std::vector<std::string> expected =
            c.selected >= 0 ? std::vector<std::string>{"line_selected"} : std::vector<std::string>{};
        EXPECT_EQ(root.TakeNames(), expected) << c.point.x << "," << c.point.y;
        EXPECT_EQ(sounds.Take(), c.selected >= 0 ? Strings{"tick"} : Strings{}) << c.point.y;
        // This extra hit-test press asks for the return value and may select the line again, so
        // the events and sounds it leaves are thrown away before the next case.
        EXPECT_TRUE(list->OnMouseDown(c.point, 0, 0, kPhaseHitTest)) << "taken, line or not";
        root.TakeNames();
        sounds.Take();
    }
    // The line that is already selected raises the event again.
    Press({50, 40});
    Press({50, 40});
    EXPECT_EQ(root.TakeNames(), (std::vector<std::string>{"line_selected", "line_selected"}));
}

TEST_F(ListCombo, HoverColourWinsOverSelectionAndLeavesWithThePointer)
{
    const auto list = LoadList("<list_widget list_template=\"menu\" selected=\"1\">" + StringsXml(3) + "</list_widget>");
    list->SetSize(220, 130);
    const auto colors = [&list] {
        return std::vector<graphics::CColor>{list->GetLine(0)->GetColor(), list->GetLine(1)->GetColor(),
                                             list->GetLine(2)->GetColor()};
    };
    EXPECT_EQ(colors(), (std::vector<graphics::CColor>{kNormal, kSelected, kNormal}));
    Move({50, 70});
    EXPECT_EQ(list->GetOverIndex(), 2);
    EXPECT_EQ(colors(), (std::vector<graphics::CColor>{kNormal, kSelected, kOver}));
    Move({50, 40});
    EXPECT_EQ(colors(), (std::vector<graphics::CColor>{kNormal, kOver, kNormal})) << "hovered and selected";
    // Outside the list only the broadcast phase reaches it.
    root.OnMouseMove({400, 400}, 0, kPhaseBroadcast);
    EXPECT_EQ(list->GetOverIndex(), -1);
    EXPECT_EQ(colors(), (std::vector<graphics::CColor>{kNormal, kSelected, kNormal}));
    // A move in the broadcast phase is not taken even though the list reacts to it, so other
    // widgets can also learn that the pointer moved. In the hit-test phase the list takes it.
    EXPECT_FALSE(list->OnMouseMove({400, 400}, 0, kPhaseBroadcast));
    EXPECT_TRUE(list->OnMouseMove({50, 40}, 0, kPhaseHitTest));

    // Clear gives the hovered line its normal colour back and keeps the selection.
    gui::CLabelWidget* hovered = list->GetLine(1);
    // Clear drops the list's own hold on its lines. This counted reference keeps the label alive,
    // so its colour can still be read afterwards.
    misc::CCountedRef<gui::CLabelWidget> keep(hovered);
    list->Clear();
    EXPECT_EQ(hovered->GetColor(), kNormal);
    EXPECT_EQ(list->GetOverIndex(), -1);
    // The stored index may lie past the last line after Clear: here it is 1 with no lines left.
    // Code that uses the index must check it against the line count.
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(list->GetLineCount(), 0);
    // An empty list gives the bar a maximum of 1, not 0.
    EXPECT_FLOAT_EQ(list->GetScroll()->GetMaxValue(), 1);
}

TEST_F(ListCombo, LoadingSelectsAValidIndexOnceAndIgnoresOthers)
{
    const struct
    {
        const char* selected;
        int expected;
        size_t events;
    } cases[] = {
        {nullptr, 0, 1}, {"", 0, 1}, {"2", 2, 1}, {"7", -1, 0}, {"3", -1, 0}, {"-1", -1, 1}, {"-3", -1, 0},
    };
    for (const auto& c : cases)
    {
        const std::string key = c.selected ? std::string(" selected=\"") + c.selected + "\"" : "";
        auto list = Make<CListWidget>();
        // Added before loading, unlike in LoadList, so that the event raised while loading reaches
        // the root and can be counted.
        root.AddChild(misc::CCountedRef<gui::CWidget>(list));
        const auto element = Document("<list_widget list_template=\"menu\"" + key + ">" + StringsXml(3) + "</list_widget>");
        list->LoadFromXml(element->GetFirstChild(), Templates());
        EXPECT_EQ(list->GetSelectedIndex(), c.expected) << key;
        EXPECT_EQ(root.events.size(), c.events) << key;
        EXPECT_EQ(list->GetLine(0)->GetColor(), c.expected == 0 ? kSelected : kNormal) << "coloured after loading";
        root.events.clear();
    }

    // The factory makes both kinds; the layout loader builds them from XML.
    gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
    // The combo box here names no template and has no lines; the test only asks that it is made.
    const auto document = Document(R"(<w><list_widget id="names" list_template="menu" list_height="2">)" +
                                   StringsXml(2) + R"(</list_widget><combobox_widget id="modes"/></w>)");
    gui::CWidget owner(Name("owner"), 1, 0);
    owner.LoadFromXml(document->GetFirstChild(), Templates());
    // dynamic_cast gives null both for a child that was not found and for one of another class, so
    // the assertion below covers both.
    auto* list = dynamic_cast<CListWidget*>(owner.FindChild(Name("names"), false).Get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetLineText(1), u"Beta");
    // With two lines, index 2 is the first one past the end and -1 lies before the start; both
    // give empty text.
    EXPECT_EQ(list->GetLineText(2), u"");
    EXPECT_EQ(list->GetLineText(-1), u"");
    EXPECT_EQ(list->GetListHeight(), 2);
    // The template's justification is for lines added after loading.
    EXPECT_EQ(list->GetLine(0)->GetTextFlags(), 0x40u | 0x200u);
    list->AddLine(u"Later");
    EXPECT_EQ(list->GetLine(2)->GetTextFlags(), 0x20u | 0x200u);
    EXPECT_NE(list->GetOwnEventMask() & (gui::kEventMouseMove | gui::kEventMouseUp), 0u);
    EXPECT_NE(dynamic_cast<CComboBoxWidget*>(owner.FindChild(Name("modes"), false).Get()), nullptr);
}

// The cases run on one list without a reset, so each starts from the selection the last one left.
// 3 and -2 are refused and keep the 2 set before them; -1 is valid and clears the selection, with
// an event only when asked for.
TEST_F(ListCombo, SetSelectedKeepsTheIndexWithinTheLines)
{
    const auto list = LoadList("<list_widget list_template=\"menu\">" + StringsXml(3) + "</list_widget>");
    root.events.clear();
    const struct
    {
        int index;
        bool notify;
        int expected;
        size_t events;
    } cases[] = {{2, true, 2, 1}, {3, true, 2, 0}, {-2, true, 2, 0}, {-1, false, -1, 0}, {1, false, 1, 0},
                 {-1, true, -1, 1}};
    for (const auto& c : cases)
    {
        list->SetSelected(c.index, c.notify);
        EXPECT_EQ(list->GetSelectedIndex(), c.expected) << c.index;
        EXPECT_EQ(root.events.size(), c.events) << c.index;
        root.events.clear();
    }
    // Zero and negative heights both read back as 5, so a list height is never without lines here.
    list->SetListHeight(0);
    EXPECT_EQ(list->GetListHeight(), 5);
    list->SetListHeight(-4);
    EXPECT_EQ(list->GetListHeight(), 5);
    EXPECT_EQ(list->GetColor(9), graphics::kColorWhite) << "a key never set";
    // Made without a template, so it has neither font nor scroll bar: an added line is dropped
    // because it cannot be measured, and the wheel is left to others.
    const auto fontless = Make<CListWidget>();
    fontless->AddLine(u"lost");
    EXPECT_EQ(fontless->GetLineCount(), 0);
    EXPECT_FALSE(fontless->OnMouseWheel({1, 1}, 1, 0, kPhaseHitTest)) << "no scroll bar: the wheel is not taken";
}

// With a line height of 0 and no label insets the pitch is 0, so the number of lines that fit has
// no meaning: the inner height is 0 - 20 = -20 at first and 20 - 20 = 0 later, each over a pitch
// of 0. The bar must keep its range of 1 and page of 1 and stay hidden.
TEST_F(ListCombo, AFontWithoutLineHeightLeavesTheScrollBarAlone)
{
    TestFont flat = MeasuringFont();
    flat.PixHeight = 0;
    flat.Baseline = 0;
    CImageFont font(flat);
    const auto scroll = Make<gui::CScrollWidget>();
    const auto list = Make<CListWidget>(graphics::CSprite(), scroll, &font.Font, Name("flat"), 0u, 0u);
    root.AddChild(misc::CCountedRef<gui::CWidget>(list));
    list->SetInsets(gui::CInsets{0, 0, 10, 10});
    list->SetSize(100, 0);
    for (int i = 0; i < 3; ++i)
        list->AddLine(u"x");
    list->SetSize(100, 20);
    EXPECT_FLOAT_EQ(list->GetLinePitch(), 0);
    EXPECT_FLOAT_EQ(scroll->GetMaxValue(), 1);
    EXPECT_FLOAT_EQ(scroll->GetPageSize(), 1);
    EXPECT_TRUE(scroll->HasFlags(gui::kFlagHidden));
    // Three notches would move the value if the bar took them; the offset stays 0 and the lines
    // all stay at the top inset, y 10, on top of one another.
    list->OnMouseWheel({5, 5}, -3, 0, kPhaseHitTest);
    EXPECT_FLOAT_EQ(list->GetScrollOffset(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(list->GetLine(i)->GetY(), 10);
}

// Field 180 x 30 and button 30 x 30 at x 180; the open list lies below at
// y 30, 200 x 140, its scroll bar at x 180 to 200 and its lines from y 40.
TEST_F(ListCombo, TheFieldOpensAndClosesTheListAndAPressElsewhereClosesIt)
{
    const auto combo = LoadCombo("<combobox_widget combobox_template=\"pick\">" + StringsXml(12) + "</combobox_widget>");
    root.TakeNames();
    // Closed, the combo box is as wide as field and button together, 180 + 30, and as high as the
    // field.
    EXPECT_EQ(combo->GetSize(), (gui::CSizeF{210, 30}));
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(combo->GetLabel()->GetText().GetText(), u"Alpha") << "line 0 chosen while loading";
    EXPECT_NE(combo->GetOwnEventMask() & gui::kEventMouseDown, 0u);

    Press({50, 15});
    EXPECT_TRUE(combo->IsOpen());
    // Opening adds the list's height to the widget itself: 30 + 140 = 170, where 140 is five lines
    // of 24 plus the insets 10 and 10. Hit tests can then reach the list.
    EXPECT_EQ(combo->GetSize(), (gui::CSizeF{210, 170}));
    EXPECT_FLOAT_EQ(combo->GetList()->GetY(), 30);
    EXPECT_EQ(sounds.Take(), Strings{"open"});
    ASSERT_EQ(root.events.size(), 1u);
    // The sender is the combo box, not the inner list, and opening raises exactly one event
    // although the press came in two phases. A toggle in both phases would have closed the list
    // again.
    EXPECT_EQ(root.events[0], (std::pair<std::string, gui::CBaseWidget*>{"list_showed", combo.Get()}));
    root.events.clear();

    Press({50, 15});
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(combo->GetSize(), (gui::CSizeF{210, 30}));
    EXPECT_TRUE(sounds.Take().empty()) << "closing is silent";

    Press({50, 15});
    EXPECT_TRUE(combo->IsOpen());
    // Below and beside the combo box only the broadcast phase reaches it.
    root.OnMouseDown({400, 400}, 0, 0, kPhaseHitTest);
    EXPECT_TRUE(combo->IsOpen());
    // Closing hangs on the broadcast phase alone, as a press outside the widget's area never
    // reaches it by hit test. The open state must therefore be checked between the two calls.
    root.OnMouseDown({400, 400}, 0, 0, kPhaseBroadcast);
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(combo->GetHeight(), 30);

    // The button toggles the list on a click, without the combo box's sound.
    sounds.Take();
    // Drops the events and sounds of the earlier presses, so that the lists below hold those of
    // the button clicks alone.
    root.TakeNames();
    Click({195, 15});
    EXPECT_TRUE(combo->IsOpen());
    // The button's own event passes through to the root first, then the combo box reports that the
    // list is shown.
    EXPECT_EQ(root.TakeNames(), (std::vector<std::string>{"pressed", "list_showed"}));
    Click({195, 15});
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_TRUE(sounds.Take().empty());
}

TEST_F(ListCombo, ChoosingALineClosesTheListShowsItAndRaisesTheEventTwice)
{
    const auto combo = LoadCombo("<combobox_widget combobox_template=\"pick\">" + StringsXml(12) + "</combobox_widget>");
    Press({50, 15});
    root.events.clear();
    // Discards the "open" sound of the press above, so the sounds checked below come from the
    // choice of a line.
    sounds.Take();
    // Line 1 of the list: list y 34 to 58, combo y 64 to 88.
    Press({50, 70});
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(combo->GetHeight(), 30);
    EXPECT_EQ(combo->GetSelectedIndex(), 1);
    EXPECT_EQ(combo->GetLabel()->GetText().GetText(), u"Beta");
    // The inner list's event reaches the root first, and the combo box then raises its own under
    // the same name. A handler that cares which one it gets must look at the sender.
    const std::vector<std::pair<std::string, gui::CBaseWidget*>> expected{{"line_selected", combo->GetList().Get()},
                                                                          {"line_selected", combo.Get()}};
    EXPECT_EQ(root.events, expected);
    EXPECT_EQ(sounds.Take(), (Strings{"tick", "chosen"})) << "the list's sound, then the combo box's";

    // A selection set from outside shows too; -1 empties the field.
    root.events.clear();
    // Each SetSelected with notification gives the same pair of events, so the two calls make the
    // four counted below.
    combo->SetSelected(4, true);
    EXPECT_EQ(combo->GetLabel()->GetText().GetText(), u"Eps");
    combo->SetSelected(-1, true);
    EXPECT_EQ(combo->GetLabel()->GetText().GetText(), u"");
    EXPECT_EQ(root.events.size(), 4u);

    const auto none =
        LoadCombo("<combobox_widget combobox_template=\"pick\" selected=\"7\">" + StringsXml(3) + "</combobox_widget>");
    EXPECT_EQ(none->GetSelectedIndex(), -1);
    EXPECT_EQ(none->GetLabel()->GetText().GetText(), u"");
}

TEST_F(ListCombo, AnOpenListScrollsOnceForEachWheelTurnAndPress)
{
    const auto combo = LoadCombo("<combobox_widget combobox_template=\"pick\">" + StringsXml(12) + "</combobox_widget>");
    // Refers to the bar inside the combo box's list, which combo keeps alive for the whole test.
    // The bar is read after each step without opening or loading anything again.
    const gui::CScrollWidget& scroll = *combo->GetList()->GetScroll();
    Press({50, 15});
    EXPECT_FLOAT_EQ(scroll.GetMaxValue(), 12);
    // The open list is 140 high, so (140 - 10 - 10) / 24 = 5 lines fit.
    EXPECT_FLOAT_EQ(scroll.GetPageSize(), 5);
    // Over the list the turn arrives in both phases; it scrolls one line.
    Wheel({50, 100}, -1);
    EXPECT_FLOAT_EQ(scroll.GetValue(), 1);
    // Elsewhere only the broadcast phase brings it.
    Wheel({400, 400}, -1);
    EXPECT_FLOAT_EQ(scroll.GetValue(), 2);
    EXPECT_FLOAT_EQ(combo->GetList()->GetLine(2)->GetY(), 10);
    // A closed list takes no wheel.
    Press({50, 15});
    Wheel({400, 400}, -1);
    EXPECT_FLOAT_EQ(scroll.GetValue(), 2);

    // A press in the trough below the thumb pages once.
    Press({50, 15});
    // Two notches up from 2 bring the value to 0, so the page step below starts from a known
    // place.
    Wheel({50, 100}, 2);
    EXPECT_FLOAT_EQ(scroll.GetValue(), 0);
    // y 140 is 110 inside the list, whose trough runs from 20 to 120, so the press lands below the
    // thumb. The value goes from 0 to 5, one page and not two, and the list stays open since no
    // line was chosen.
    Press({190, 140});
    EXPECT_FLOAT_EQ(scroll.GetValue(), 5);
    EXPECT_TRUE(combo->IsOpen());
}

// Inner widgets load from their owner's template, child widgets included:
// a template that holds a widget of itself would load without end.
TEST_F(ListCombo, ATemplateHoldingAWidgetOfItselfLoadsTheInnerOneWithoutIt)
{
    gui::CWidgetFactory::GetInstance().RegisterStandardWidgets(); // the inner widgets come from the factory
    // Must exist before the widgets load, as the messages checked below are written while loading.
    CLogCapture log;
    const auto templates = Document(R"(<t>
      <scroll_template id="bar" back_image="sb_back" thumb_image="sb_thumb" top_image="sb_up" bottom_image="sb_down"/>
      <list_template id="loop" font="list_font" scroll_template="bar"><list_widget list_template="loop"/></list_template>
      <combobox_template id="ring" list_template="loop" button_template="none">
        <combobox_widget combobox_template="ring"/>
      </combobox_template>
    </t>)");
    const auto element = Document("<list_widget list_template=\"loop\">" + StringsXml(2) + "</list_widget>");
    const auto list = Make<CListWidget>();
    list->LoadFromXml(element->GetFirstChild(), templates->GetFirstChild());
    EXPECT_EQ(list->GetLineCount(), 2);
    int inner = 0;
    // The nested list turns up among the scroll bar's children, because the bar is loaded from the
    // list's template together with the widgets in it.
    for (const auto& child : list->GetScroll()->GetChildren())
        if (const auto* nested = dynamic_cast<const CListWidget*>(child.Get()))
        {
            ++inner;
            EXPECT_EQ(nested->GetFont(), nullptr) << "loaded without the template";
            EXPECT_EQ(nested->GetScroll(), nullptr);
        }
    // Exactly one: the inner widget is still made, but without its template, so it has no children
    // of its own to load and the nesting ends after one level.
    EXPECT_EQ(inner, 1);
    EXPECT_TRUE(log.Contains("List template 'loop' holds a widget of itself")) << log.Text();

    const auto comboElement = Document("<combobox_widget combobox_template=\"ring\">" + StringsXml(2) +
                                       "</combobox_widget>");
    const auto combo = Make<CComboBoxWidget>();
    combo->LoadFromXml(comboElement->GetFirstChild(), templates->GetFirstChild());
    // The lines from the element are loaded as usual; only the nested widget goes without its
    // template.
    EXPECT_EQ(combo->GetList()->GetLineCount(), 2);
    EXPECT_TRUE(log.Contains("Combo box template 'ring' holds a widget of itself")) << log.Text();
}

// A 160 x 90 window showing a 160 x 90 virtual screen.
TEST_F(ListCombo, TheHighlightIsDrawnBehindTheSelectedLineInsideTheInnerArea)
{
    CRendererWindow screen{160, 90, 160, 90};
    if (!screen.Ready())
        GTEST_SKIP() << "no device";
    const auto list = LoadList("<list_widget list_template=\"clipped\">" + StringsXml(5) + "</list_widget>");
    // The inner area runs from x 6 to 100 - 20 - 4 = 76 and from y 10 to 80 - 10 = 70, which holds
    // 60 / 24 = 2.5 lines.
    list->SetSize(100, 80);
    ASSERT_FALSE(list->GetScroll()->HasFlags(gui::kFlagHidden)) << "2.5 of 5 lines fit";
    const auto draw = [&] { return DrawWidgetFrame(screen, *list); };
    // Pixels are compared without alpha, so the template's 0xFF0000FF reads back as 0x0000FF.
    const auto blue = [&](const std::vector<uint32_t>& pixels, unsigned x, unsigned y) {
        return screen.At(pixels, x, y) == 0x0000FFu;
    };
    // Line 0 is selected: x 6 to 76 (the bar and the right inset cut off), y 10 to 34.
    std::vector<uint32_t> pixels = draw();
    EXPECT_TRUE(blue(pixels, 20, 20));
    EXPECT_TRUE(blue(pixels, 75, 33));
    EXPECT_FALSE(blue(pixels, 3, 20)) << "left inset";
    EXPECT_FALSE(blue(pixels, 77, 20)) << "right inset and bar";
    EXPECT_FALSE(blue(pixels, 20, 40)) << "line 1";

    // One line down: line 0 lies at y -14 to 10, inside the top inset only.
    list->OnMouseWheel({20, 20}, -1, 0, kPhaseHitTest);
    pixels = draw();
    EXPECT_FALSE(blue(pixels, 20, 5));
    EXPECT_FALSE(blue(pixels, 20, 20));
    list->SetSelected(1, false);
    pixels = draw();
    EXPECT_TRUE(blue(pixels, 20, 20));

    // After Clear the old index stays stored, past the new end: no highlight.
    list->SetSelected(4, false);
    list->Clear();
    list->AddLine(u"One");
    list->AddLine(u"Two");
    EXPECT_EQ(list->GetSelectedIndex(), 4);
    // Sampling each second pixel is enough: a highlight would be a block of 70 x 24 and could not
    // fall between the samples.
    pixels = draw();
    for (unsigned y = 0; y < 90; y += 2)
        for (unsigned x = 0; x < 160; x += 2)
            ASSERT_FALSE(blue(pixels, x, y)) << x << "," << y;
}

} // namespace
} // namespace mw::test
