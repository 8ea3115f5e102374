/*
 * Checks how widget kinds are registered by name, created, and used by the layout loader. Register
 * pairs a name with a creator and refuses a name already taken, Create runs the creator and hands
 * over a widget nobody holds yet, and LoadFromXml picks the kind by element name. Most tests use a
 * factory of their own; the last one needs the shared instance because the loader does.
 */
#include <gtest/gtest.h>

#include "core/SettingsGroup.h"
#include "gui/LabelWidget.h"
#include "gui/WidgetFactory.h"
#include "tests/gui/GuiFixtures.h"

namespace mw::test
{
namespace
{

// Differs from CKindB in type alone, so a dynamic_cast tells which creator ran.
class CKindA : public gui::CWidget
{
public:
    CKindA() : CWidget(core::CFixedString88(), 0, 0) {}
};

class CKindB : public gui::CWidget
{
public:
    CKindB() : CWidget(core::CFixedString88(), 0, 0) {}
};

TEST(WidgetFactory, ANameIsRegisteredOnceAndComparedExactly)
{
    gui::CWidgetFactory factory;
    EXPECT_TRUE(factory.Register(Name("label_widget"), [] { return new CKindA(); }));
    EXPECT_FALSE(factory.Register(Name("label_widget"), [] { return new CKindB(); }));
    EXPECT_FALSE(factory.Register(Name("empty_creator"), nullptr));
    // The refused second registration must leave the first creator in place, so this is still a
    // CKindA. The reference takes over the new widget and frees it.
    const misc::CCountedRef<gui::CWidget> made(factory.Create(Name("label_widget")));
    EXPECT_NE(dynamic_cast<CKindA*>(made.Get()), nullptr);
    EXPECT_TRUE(factory.IsRegistered(Name("label_widget")));
    // Near misses: case changed at the first and last letter, one character more, one fewer, and
    // none at all.
    for (const char* other : {"Label_widget", "label_widgeT", "label_widget ", "label_widge", ""})
        EXPECT_FALSE(factory.IsRegistered(Name(other))) << other;
    EXPECT_EQ(factory.Create(Name("Label_widget")), nullptr);
}

TEST(WidgetFactory, TheStandardKindsCannotBeReplaced)
{
    gui::CWidgetFactory factory;
    factory.RegisterStandardWidgets();
    for (const char* name : {"label_widget", "image_widget", "button_widget", "checkbox_widget"})
        EXPECT_TRUE(factory.IsRegistered(Name(name))) << name;
    EXPECT_FALSE(factory.Register(Name("label_widget"), [] { return new CKindA(); }));
    const misc::CCountedRef<gui::CWidget> label(factory.Create(Name("label_widget")));
    EXPECT_NE(dynamic_cast<gui::CLabelWidget*>(label.Get()), nullptr);
    const size_t count = factory.GetCount();
    // Registering the standard kinds again must neither add entries nor fail.
    factory.RegisterStandardWidgets();
    EXPECT_EQ(factory.GetCount(), count);
}

TEST(WidgetFactory, EachCreateMakesANewWidgetWithoutHolders)
{
    gui::CWidgetFactory factory;
    // Registered out of order, found by halving over the sorted entries.
    for (const char* name : {"m_kind", "a_kind", "z_kind", "b_kind", "y_kind"})
        factory.Register(Name(name), [] { return new CKindB(); });
    gui::CWidget* first = factory.Create(Name("b_kind"));
    gui::CWidget* second = factory.Create(Name("b_kind"));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // With no holder yet, the caller must either put the widget in a counted reference or delete
    // it, as done below.
    EXPECT_EQ(first->GetRefCount(), 0);
    EXPECT_EQ(first->GetLayer(), 0u);
    EXPECT_EQ(first->GetOwnEventMask(), 0u);
    EXPECT_TRUE(first->GetId().IsEmpty());
    delete first;
    delete second;
    for (const char* name : {"a_kind", "m_kind", "y_kind", "z_kind"})
        EXPECT_TRUE(factory.IsRegistered(Name(name))) << name;
}

// A kind of the game's own, registered under a new name, is loaded like
// the framework's.
TEST(WidgetFactory, TheLayoutLoaderBuildsTheRegisteredKinds)
{
    // This entry stays in the shared factory after the test, so the creator captures nothing that
    // could go out of scope.
    gui::CWidgetFactory::GetInstance().Register(Name("game_button"), [] { return new CKindA(); });
    // "game_buttons" is one letter longer than the registered name, so it must build no child, and
    // the owner ends up with one.
    const auto document = Document(R"(<w><game_button id="play" x="3"/><game_buttons id="typo"/></w>)");
    gui::CWidget owner(Name("owner"), 1, 0);
    owner.LoadFromXml(document->GetFirstChild(), core::CSettingsGroup::GetEmpty());
    ASSERT_EQ(owner.GetChildren().size(), 1u);
    const misc::CCountedRef<gui::CWidget> play = owner.FindChild(Name("play"), false);
    ASSERT_TRUE(play);
    EXPECT_NE(dynamic_cast<CKindA*>(play.Get()), nullptr);
    EXPECT_FLOAT_EQ(play->GetX(), 3);
    // Held by the owner and by the reference found.
    EXPECT_EQ(play->GetRefCount(), 2);
}

} // namespace
} // namespace mw::test
