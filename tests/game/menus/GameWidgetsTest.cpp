// The game's widget kinds by type name, and the lookups of a window's parts:
// found anywhere below the parent, a missing or mistyped part reported and
// answered with null, numbered ids.

#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "game/menus/ArtButtonWidget.h"
#include "game/menus/GameWidgets.h"
#include "game/menus/RadioGroupWidget.h"
#include "game/menus/WidgetLookups.h"
#include "game/menus/Z83ButtonWidget.h"
#include "game/menus/Z83ClipButtonWidget.h"
#include "gui/ButtonWidget.h"
#include "gui/LabelWidget.h"
#include "gui/WidgetFactory.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/gui/GuiFixtures.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::misc::CCountedRef;

// The counted reference takes over the new widget, so a widget made for a single check is released
// at the end of that statement. A name the factory can't make shows up as a null reference, which
// the caller has to test before using it.
CCountedRef<mw::gui::CWidget> Created(const char* typeName)
{
    return CCountedRef<mw::gui::CWidget>(mw::gui::CWidgetFactory::GetInstance().Create(CFixedString88(typeName)));
}

TEST(GameWidgets, EachTypeNameMakesItsKind)
{
    // Registering twice must do no harm: the loop below runs after both calls, so a second call
    // that broke or removed a name would fail there.
    RegisterGameWidgets();
    RegisterGameWidgets();
    struct Case
    {
        const char* typeName;
        // A std::type_info can't be copied, so the row keeps a reference. The objects that typeid
        // yields live until the program ends.
        const std::type_info& kind;
    };
    const Case cases[] = {
        {"z83_button_widget", typeid(CZ83ButtonWidget)},
        {"z83_clip_button_widget", typeid(CZ83ClipButtonWidget)},
        {"radio_button_widget", typeid(CRadioButtonWidget)},
        {"radio_group", typeid(CRadioGroupWidget)},
        {"art_button", typeid(CArtButtonWidget)},
        {"area_widget", typeid(mw::gui::CWidget)},
        {"group_widget", typeid(mw::gui::CWidget)},
    };
    for (const Case& c : cases)
    {
        const CCountedRef<mw::gui::CWidget> widget = Created(c.typeName);
        // A fatal check, because the lines after it dereference the widget.
        ASSERT_NE(widget.Get(), nullptr) << c.typeName;
        // typeid of the dereferenced widget gives its exact dynamic type, so a subclass of the
        // expected kind would fail here, though a dynamic_cast would accept it.
        EXPECT_EQ(typeid(*widget), c.kind) << c.typeName;
        EXPECT_TRUE(widget->GetId().IsEmpty()) << c.typeName;
        EXPECT_EQ(widget->GetParent(), nullptr) << c.typeName;
    }
    // 0x48 is the two bits 0x40 and 0x08. Both must be set, and other bits of the mask are left
    // open. The plain area widget must have none at all.
    EXPECT_EQ(Created("z83_button_widget")->GetOwnEventMask() & 0x48u, 0x48u);
    EXPECT_EQ(Created("area_widget")->GetOwnEventMask(), 0u);
}

// A window's parts: a label and a button in a group, a clip button beside it.
class WidgetLookups : public ::testing::Test
{
protected:
    // The tree puts "title" and "screen3" two levels below the window and "button_chap2" one level
    // below it, so the lookups are tried at both depths.
    void SetUp() override
    {
        auto group = mw::test::Make<mw::gui::CWidget>(CFixedString88("left_group"), 1u, 0u);
        group->AddChild(mw::test::Make<mw::gui::CLabelWidget>(nullptr, u"", CFixedString88("title"), 1u, 0u));
        group->AddChild(mw::test::Make<mw::gui::CButtonWidget>(mw::graphics::CSprite(), nullptr,
                                                              CFixedString88("screen3"), 1u, 0u));
        m_Window.AddChild(group);
        auto chapter = mw::test::Make<CZ83ClipButtonWidget>();
        chapter->SetId(CFixedString88("button_chap2"));
        m_Window.AddChild(chapter);
    }

    mw::test::CRecordingWidget m_Window{"window"};
    mw::test::CLogCapture m_Log;
};

TEST_F(WidgetLookups, FindPartsOfTheirKindAnywhereBelowTheParent)
{
    EXPECT_NE(LoadLabelWidget(m_Window, "title"), nullptr) << "inside a group";
    EXPECT_NE(LoadButtonWidget(m_Window, "screen3"), nullptr);
    // JoinName returns a temporary string. Its characters stay valid until the end of this
    // statement, long enough for the lookup.
    EXPECT_NE(LoadClipButtonWidget(m_Window, JoinName("button_chap", 2).c_str()), nullptr);
    EXPECT_NE(LoadButtonWidget(m_Window, "button_chap2"), nullptr) << "a clip button is a button";
    EXPECT_NE(LoadAnyWidget(m_Window, "left_group"), nullptr);
    // Nothing is marked in this test, so the search covers what was logged since the fixture was
    // made: one report from the lookups above would fail it.
    EXPECT_EQ(m_Log.Text().find("Couldn't load widget"), std::string::npos);
}

TEST_F(WidgetLookups, AMissingOrMistypedPartIsReportedAndGivesNull)
{
    struct Case
    {
        const char* id;
        // A plain function pointer, which lambdas without captures convert to. The typed lookups
        // are wrapped to turn their result into a CWidget pointer, while LoadAnyWidget fits the
        // signature as it is.
        mw::gui::CWidget* (*lookup)(const mw::gui::CBaseWidget&, const char*);
    };
    // The first two ids exist but are of another kind: "screen3" is a button asked for as a label,
    // "title" a label asked for as a clip button. "close_button" is not in the tree.
    const Case cases[] = {
        {"screen3", [](const mw::gui::CBaseWidget& p, const char* id) -> mw::gui::CWidget* {
             return LoadLabelWidget(p, id);
         }},
        {"title", [](const mw::gui::CBaseWidget& p, const char* id) -> mw::gui::CWidget* {
             return LoadClipButtonWidget(p, id);
         }},
        {"close_button", LoadAnyWidget},
    };
    for (const Case& c : cases)
    {
        // Since() then returns just what this row logs, so the report of an earlier row can't
        // satisfy the check.
        m_Log.Mark();
        EXPECT_EQ(c.lookup(m_Window, c.id), nullptr) << c.id;
        EXPECT_NE(m_Log.Since().find(std::string("Couldn't load widget ") + c.id), std::string::npos) << c.id;
    }
}

TEST(WidgetLookupNames, NumbersAreAppendedInDecimal)
{
    EXPECT_EQ(JoinName("screen", 1), "screen1");
    EXPECT_EQ(JoinName("button_chap", 12), "button_chap12");
    // A negative number keeps its sign, so the name's own underscore is followed by a minus.
    EXPECT_EQ(JoinName("radio_button_", -3), "radio_button_-3");
}

} // namespace
} // namespace game::test
