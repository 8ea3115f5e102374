/*
 * Checks how a widget and its children are measured and placed from the box keys of an XML
 * element. Load parses the text, reads it into an owner widget and runs UpdateLayout; the tests
 * then look children up by id and compare their rectangles. The first test walks through a table
 * of layouts, and later ones resize a loaded owner or close its children and lay it out again. The
 * test kind has to be registered before any document that uses it is loaded, which SetUp takes
 * care of.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/SettingsGroup.h"
#include "gui/LayoutBox.h"
#include "tests/gui/GuiFixtures.h"

namespace mw::test
{
namespace
{

using Box = gui::CBaseWidget::CLayoutBox;

// The expected rectangle of one child in the owner's coordinates, also for a child inside nested
// boxes, whose offsets are already added in.
struct Placed
{
    const char* id;
    float x, y, width, height;
};

struct LayoutCase
{
    const char* name;
    const char* xml;
    // The owner's size after the layout.
    float width, height;
    // Has to list every child widget, as its length is compared with the owner's child count.
    // Spacers, pure boxes and unknown elements do not count.
    std::vector<Placed> children;
};

class LayoutBox : public ::testing::Test
{
protected:
    void SetUp() override { RegisterTestKind(); }

    // The owner widget loaded from the document's outermost element, laid out.
    misc::CCountedRef<gui::CWidget> Load(const char* xml)
    {
        // Held by the fixture so that a test can read the same element again after Load returns.
        // The next Load replaces it.
        m_Document = Document(xml);
        // The outermost tag does not choose the type: the owner is a plain CWidget even for a
        // test_widget element, and is called "owner" until the element gives another id.
        auto owner = Make<gui::CWidget>(Name("owner"), 1, 0);
        owner->LoadFromXml(m_Document->GetFirstChild(), core::CSettingsGroup::GetEmpty());
        owner->UpdateLayout();
        return owner;
    }

    static void ExpectPlaced(const gui::CWidget& owner, const Placed& p)
    {
        SCOPED_TRACE(p.id);
        const misc::CCountedRef<gui::CWidget> child = owner.FindChild(Name(p.id), false);
        // A failed ASSERT leaves only this helper: the empty handle is not used, and the caller
        // goes on with its next check.
        ASSERT_TRUE(child);
        // Shares of the free room can be endless fractions, such as 230 / 3 = 76.667, hence the
        // tolerance.
        EXPECT_NEAR(child->GetX(), p.x, 0.01);
        EXPECT_NEAR(child->GetY(), p.y, 0.01);
        EXPECT_NEAR(child->GetWidth(), p.width, 0.01);
        EXPECT_NEAR(child->GetHeight(), p.height, 0.01);
    }

    std::unique_ptr<core::CSettings> m_Document;
};

TEST_F(LayoutBox, PlacesChildrenAsTheBoxKeysSay)
{
    // In the first row 300 - 20 for the insets - 50 for a leaves 230, shared 1 : 2. Pack moves the
    // whole run along the box: 100 of children centred in 280 start at 10 + 90 = 100. Align works
    // across it: 40 at the end of an inner width of 200 starts at 10 + 160 = 170. A side with no
    // given size comes from the children: the nested boxes need 10 + 7 = 17 in height, and a is
    // stretched to that.
    const std::vector<LayoutCase> cases = {
        {"flexible children share the free room",
         R"(<w width="300" height="50"><insets left="10" right="10"/>
              <test_widget id="a" width="50"/><test_widget id="b" flex="1"/><test_widget id="c" flex="2"/></w>)",
         300, 50,
         {{"a", 10, 0, 50, 50}, {"b", 60, 0, 76.667f, 50}, {"c", 136.667f, 0, 153.333f, 50}}},
        {"pack center starts the run in the middle",
         R"(<w width="300" pack="center" align="start"><insets left="10" right="10"/>
              <test_widget id="a" width="60" height="5"/><test_widget id="b" width="40" height="5"/></w>)",
         300, 5,
         {{"a", 100, 0, 60, 5}, {"b", 160, 0, 40, 5}}},
        {"pack end in a vertical box",
         R"(<w orient="vertical" height="100" pack="end" align="start">
              <test_widget id="a" width="10" height="30"/></w>)",
         10, 100,
         {{"a", 0, 70, 10, 30}}},
        {"align end in a vertical box",
         R"(<w orient="vertical" width="220" align="end"><insets left="10" right="10" top="3"/>
              <test_widget id="a" width="40" height="20"/></w>)",
         220, 23,
         {{"a", 170, 3, 40, 20}}},
        {"align center across a horizontal box",
         R"(<w height="100" align="center"><test_widget id="a" width="10" height="40"/></w>)", 10, 100,
         {{"a", 0, 30, 10, 40}}},
        {"an absolute child is neither counted, sized nor placed",
         R"(<w width="300" height="50"><test_widget id="abs" abs_pos="true" x="5" y="7" width="33" height="9"/>
              <test_widget id="a" width="50"/><test_widget id="b" flex="1"/></w>)",
         300, 50,
         {{"abs", 5, 7, 33, 9}, {"a", 0, 0, 50, 50}, {"b", 50, 0, 250, 50}}},
        {"widgets inside pure boxes are the owner's children, offset by the boxes",
         R"(<w width="300"><test_widget id="a" width="40" height="10"/>
              <vbox><test_widget id="b" width="20" height="10"/><hbox><test_widget id="c" width="5" height="7"/>
              <test_widget id="d" width="6" height="7"/></hbox></vbox></w>)",
         300, 17,
         {{"a", 0, 0, 40, 17}, {"b", 40, 0, 20, 10}, {"c", 40, 10, 5, 7}, {"d", 45, 10, 6, 7}}},
        {"a flexible spacer pushes the rest to the end",
         R"(<w width="300" height="10"><test_widget id="a" width="50"/><spacer flex="1"/>
              <test_widget id="b" width="50"/></w>)",
         300, 10,
         {{"a", 0, 0, 50, 10}, {"b", 250, 0, 50, 10}}},
        {"unknown elements are skipped",
         R"(<w><no_such_widget id="x" width="50"/><test_widget id="a" width="5" height="5"/></w>)", 5, 5,
         {{"a", 0, 0, 5, 5}}},
        {"another orient keeps horizontal, other align and pack texts keep theirs",
         R"(<w orient="diagonal" align="middle" pack="around" height="20">
              <test_widget id="a" width="10"/><test_widget id="b" width="10"/></w>)",
         20, 20,
         {{"a", 0, 0, 10, 20}, {"b", 10, 0, 10, 20}}},
        {"a negative flex counts as none",
         R"(<w width="100" height="10"><test_widget id="a" flex="-1" width="10"/>
              <test_widget id="b" flex="1"/></w>)",
         100, 10,
         {{"a", 0, 0, 10, 10}, {"b", 10, 0, 90, 10}}},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto owner = Load(c.xml);
        EXPECT_NEAR(owner->GetWidth(), c.width, 0.01);
        EXPECT_NEAR(owner->GetHeight(), c.height, 0.01);
        EXPECT_EQ(owner->GetChildren().size(), c.children.size());
        for (const Placed& p : c.children)
            ExpectPlaced(*owner, p);
    }
}

TEST_F(LayoutBox, LoadingReadsTheBoxKeysAndKeepsDefaultsForOtherTexts)
{
    // A text that is no known word leaves the default in place: "sideways" stays horizontal,
    // "nowhere" stretches and "yes" does not make the box absolute. The valid keys beside them are
    // still read. Width and height arrive as the minimum size.
    const auto owner = Load(R"(<w id="main" x="12.5" y="-3" color="#128" orient="sideways" align="nowhere"
                                  pack="end" flex="4" abs_pos="yes" width="7" height="8">
                                  <insets left="1" top="2" right="3" bottom=""/></w>)");
    const Box& box = *owner->GetLayoutBox();
    EXPECT_TRUE(box.IsHorizontal());
    EXPECT_EQ(box.GetAlign(), Box::kAlignStretch);
    EXPECT_EQ(box.GetPack(), Box::kPackEnd);
    EXPECT_EQ(box.GetFlex(), 4u);
    EXPECT_FALSE(box.IsAbsolute());
    EXPECT_EQ(box.GetMinSize(), (gui::CSizeF{7, 8}));
    // CInsets takes left, right, top, bottom, another order than the attributes above, so their 1,
    // 2, 3 shows up as 1, 3, 2.
    EXPECT_EQ(owner->GetInsets(), (gui::CInsets{1, 3, 2, 0}));
    // Made into a std::string so that the characters are compared and not two addresses.
    EXPECT_EQ(std::string(static_cast<const char*>(owner->GetId().RawChars())), "main");
    EXPECT_FLOAT_EQ(owner->GetX(), 12.5f);
    EXPECT_FLOAT_EQ(owner->GetY(), -3.0f);
    // The one number in "#128" lands in the last component, and the other three are 255.
    EXPECT_EQ(owner->GetColor(), (graphics::CColor{255, 255, 255, 128}));
}

TEST_F(LayoutBox, ALeafOnlyGrowsToItsContentWhileABoxTakesExactlyWhatItNeeds)
{
    // With no child elements the owner is a leaf, and a layout pass leaves a size larger than its
    // content alone.
    auto leaf = Load(R"(<w/>)");
    leaf->SetSize(50, 50);
    leaf->UpdateLayout();
    EXPECT_EQ(leaf->GetSize(), (gui::CSizeF{50, 50}));

    // The plain owner does not read the content keys, so only the width and height of 10 count.
    auto grown = Load(R"(<test_widget content_width="80" content_height="20" width="10" height="10"/>)");
    EXPECT_EQ(grown->GetSize(), (gui::CSizeF{10, 10}));
    // The factory makes the real test kind, which does read the content keys, from the document
    // that the Load above left in m_Document; another Load in between would change the input. The
    // width then grows from 50 to 80, while the height of 50 already covers the content's 20.
    const misc::CCountedRef<gui::CWidget> kind(gui::CWidgetFactory::GetInstance().Create(Name("test_widget")));
    kind->LoadFromXml(m_Document->GetFirstChild(), core::CSettingsGroup::GetEmpty());
    kind->SetSize(50, 50);
    kind->UpdateLayout();
    EXPECT_EQ(kind->GetSize(), (gui::CSizeF{80, 50}));

    // With a child the same pass also shrinks: 500 x 500 falls back to the child's 30 x 12. Start
    // alignment keeps the child 12 high while the owner is 500, where the default would stretch
    // it.
    auto box = Load(R"(<w align="start"><test_widget id="a" width="30" height="12"/></w>)");
    box->SetSize(500, 500);
    box->UpdateLayout();
    EXPECT_EQ(box->GetSize(), (gui::CSizeF{30, 12}));

    auto minimum = Load(R"(<w width="100"/>)");
    EXPECT_EQ(minimum->GetWidth(), 100.0f);
}

TEST_F(LayoutBox, SetSizeOfTheOwnerRedistributesWithoutMeasuring)
{
    auto owner = Load(R"(<w width="100" height="10"><test_widget id="a" width="20"/>
                          <test_widget id="b" flex="1"/></w>)");
    // No layout call follows, so SetSize itself hands out the new room: a keeps its 20, b gets 200
    // - 20 = 180 and is stretched to 30. The preferred size asked below matches these new sizes,
    // not the 100 x 10 of the document.
    owner->SetSize(200, 30);
    ExpectPlaced(*owner, {"b", 20, 0, 180, 30});
    // The preferred size is asked without changing anything.
    EXPECT_EQ(owner->GetLayoutBox()->GetPreferredSize(), (gui::CSizeF{200, 30}));
    EXPECT_EQ(owner->GetSize(), (gui::CSizeF{200, 30}));
}

TEST_F(LayoutBox, AClosingChildTakesNoRoomAndItsBoxLeavesWithIt)
{
    auto owner = Load(R"(<w height="10"><test_widget id="a" width="50"/><test_widget id="b" width="50"/>
                          <vbox><test_widget id="c" width="50" height="10"/></vbox></w>)");
    ExpectPlaced(*owner, {"c", 100, 0, 50, 10});
    // The two handles keep the widgets alive after the owner lets go of them, so b can still be
    // asked for its box at the end.
    const misc::CCountedRef<gui::CWidget> b = owner->FindChild(Name("b"), false);
    const misc::CCountedRef<gui::CWidget> c = owner->FindChild(Name("c"), false);
    owner->CloseChild(b.Get());
    // c stood at 50 + 50 = 100 and moves up to 50. This comes before any UpdateTree, so a child
    // gives up its room as soon as it is closing.
    owner->ArrangeLayout();
    ExpectPlaced(*owner, {"c", 50, 0, 50, 10});
    owner->CloseChild(c.Get());
    owner->UpdateTree();
    const Box& box = *owner->GetLayoutBox();
    // Left are the box of a and the vbox that held c. Another count ends the test here, before
    // index 1 could run past the end.
    ASSERT_EQ(box.GetChildren().size(), 2u);
    // The pure box stays, empty.
    EXPECT_TRUE(box.GetChildren()[1]->GetChildren().empty());
    // The one remaining holder is b itself, so the parent box has dropped its share.
    EXPECT_EQ(b->GetLayoutBox().use_count(), 1);
}

} // namespace
} // namespace mw::test
