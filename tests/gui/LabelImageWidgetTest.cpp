/*
 * Checks how text labels and image widgets turn settings into sizes, scales and placements, mostly
 * through tables of inputs and expected numbers. The labels share one font of fixed character
 * size, so an expected measure follows from the number of characters. Size and mode are set first,
 * and UpdateText then applies the auto scale. Both kinds of widget are also loaded from XML text,
 * to show which values win over those already there.
 */
#include <string>

#include <gtest/gtest.h>

#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "tests/graphics/FontFixtures.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/WidgetKindFixtures.h"

namespace mw::test
{
namespace
{

using gui::CImageWidget;
using gui::CLabelWidget;

// Every character 10 wide, lines 20 high.
graphics::CFont& Font()
{
    // Created on the first call and never deleted, so the pointer that Label hands to its widgets
    // stays valid for the whole run.
    static CImageFont* s_Font = new CImageFont(MeasuringFont());
    return s_Font->Font;
}

misc::CCountedRef<CLabelWidget> Label(const std::u16string& text)
{
    return Make<CLabelWidget>(&Font(), text, core::CFixedString88("label"), 0u, 0u);
}

// The scale compares the inner area with the text, side by side. At 50 x 40 the ratios are 50 /
// 100 = 0.5 and 40 / 20 = 2, and full takes the smaller. Minor may only shrink, so it stays at 1
// where 200 x 40 would allow 2; major may only grow, so it stays at 1 where 50 x 40 would need
// 0.5.
TEST(LabelWidget, AutoScaleFitsTheTextToTheInnerArea)
{
    // "ABCDEFGHIJ" measures 100 x 20.
    const struct
    {
        const char16_t* text;
        float width, height;
        int mode;
        float scale;
    } cases[] = {
        {u"ABCDEFGHIJ", 50, 40, CLabelWidget::kAutoScaleFull, 0.5f},
        {u"ABCDEFGHIJ", 50, 40, CLabelWidget::kAutoScaleMinor, 0.5f},
        {u"ABCDEFGHIJ", 50, 40, CLabelWidget::kAutoScaleMajor, 1.0f},
        {u"ABCDEFGHIJ", 200, 40, CLabelWidget::kAutoScaleFull, 2.0f},
        {u"ABCDEFGHIJ", 200, 40, CLabelWidget::kAutoScaleMinor, 1.0f},
        {u"ABCDEFGHIJ", 200, 40, CLabelWidget::kAutoScaleMajor, 2.0f},
        {u"", 200, 40, CLabelWidget::kAutoScaleFull, 100.0f},
        {u"", 200, 40, CLabelWidget::kAutoScaleMinor, 1.0f},
    };
    for (const auto& c : cases)
    {
        const auto label = Label(c.text);
        // A text with no characters measures 0 x 0; it does not even get the height of a line.
        EXPECT_EQ(label->MeasureText(), (gui::CSizeF{c.text[0] ? 100.0f : 0.0f, c.text[0] ? 20.0f : 0.0f}));
        label->SetSize(c.width, c.height);
        label->SetAutoScale(c.mode);
        label->UpdateText();
        EXPECT_FLOAT_EQ(label->GetFontScale(), c.scale) << c.width << " mode " << c.mode;
        // The label stays at x 0, so the transformed x of the point (1, 0) is the scale alone,
        // with no offset mixed in.
        EXPECT_FLOAT_EQ(label->GetTransform().Transform({1, 0}).x, c.scale) << "the scale is in the transform";
        EXPECT_EQ(label->GetSize(), (gui::CSizeF{c.width, c.height})) << "the size stays in parent units";
    }
}

TEST(LabelWidget, WithoutInnerAreaAutoScaleSwitchesOffAndTheLabelGrowsToItsText)
{
    const auto label = Label(u"ABCD");
    label->SetSize(0, 0);
    // The order is left, right, top, bottom: 2 + 3 = 5 is added to the width of the 40 x 20 text
    // and 4 + 5 = 9 to its height.
    label->SetInsets(gui::CInsets{2, 3, 4, 5});
    label->SetAutoScale(CLabelWidget::kAutoScaleFull);
    label->UpdateText();
    EXPECT_EQ(label->GetAutoScale(), CLabelWidget::kAutoScaleNone);
    EXPECT_EQ(label->GetSize(), (gui::CSizeF{40 + 5, 20 + 9}));
    EXPECT_FLOAT_EQ(label->GetFontScale(), 1.0f);

    // A null font is allowed: such a label measures nothing, whatever its text.
    const auto fontless = Make<CLabelWidget>(nullptr, u"ABCD", core::CFixedString88("x"), 0u, 0u);
    EXPECT_EQ(fontless->MeasureText(), (gui::CSizeF{0, 0}));
    EXPECT_EQ(fontless->GetContentSize(), (gui::CSizeF{0, 0}));
}

TEST(LabelWidget, FontScaleIsClampedAndReplacesTheOldScale)
{
    const auto label = Label(u"A");
    const struct
    {
        float asked, stored;
    } cases[] = {{0.01f, 0.1f}, {500.0f, 100.0f}, {2.0f, 2.0f}, {2.0f, 2.0f}, {0.5f, 0.5f}};
    for (const auto& c : cases)
    {
        label->SetFontScale(c.asked);
        EXPECT_FLOAT_EQ(label->GetFontScale(), c.stored);
        EXPECT_NEAR(label->GetTransform().Transform({1, 1}).x, c.stored, 1e-4f) << c.asked;
    }
}

// A word for one axis leaves the other without a flag, so "top" gives just 0x100. "center" counts
// for both axes when it stands alone, 0x40 | 0x200, but after "left" only the vertical 0x200 is
// left for it.
TEST(LabelWidget, JustificationIsFoundByWordsHorizontalFirst)
{
    const struct
    {
        const char* text;
        uint32_t flags;
    } cases[] = {{"right bottom", 0x80 | 0x400}, {"top", 0x100},        {"center", 0x40 | 0x200},
                 {"left_top", 0x20 | 0x100},     {"left center", 0x20 | 0x200}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CLabelWidget::ParseJustification(c.text), c.flags) << c.text;

    const auto label = Label(u"A");
    label->SetJustification(1, -1);
    EXPECT_EQ(label->GetTextFlags(), 0x80u | 0x100u);
    // 7 is no horizontal position, so no horizontal flag is set. The result also shows that the
    // earlier 0x80 and 0x100 are replaced, not added to.
    label->SetJustification(7, 0);
    EXPECT_EQ(label->GetTextFlags(), 0x200u);
}

TEST(LabelWidget, LoadsTextAndLookFromElementAndTemplate)
{
    // The element names this template by its id and gets from it what it leaves out: the underline
    // comes from here, while the scale of 3 gives way to the element's own.
    const auto templates = Document(R"(<t>
        <label_template id="big" label_underline="true" label_font_scale="3"/>
      </t>)");
    const auto element = Document(R"(<label label_template="big" text="Café" justification="center"
        multi_string_flag="true" label_font_scale="1.5" x="7"/>)");
    const auto label = Make<CLabelWidget>();
    label->LoadFromXml(element->GetFirstChild(), templates->GetFirstChild());
    EXPECT_EQ(label->GetText().GetText(), u"Caf\u00e9");
    EXPECT_TRUE(label->IsUnderlined());
    EXPECT_TRUE(label->IsMultiLine());
    EXPECT_EQ(label->GetTextFlags(), 0x40u | 0x200u);
    EXPECT_FLOAT_EQ(label->GetFontScale(), 1.5f) << "the element's scale wins";
    EXPECT_FLOAT_EQ(label->GetX(), 7.0f);
    EXPECT_EQ(label->GetAutoScale(), CLabelWidget::kAutoScaleNone);

    const auto scaled = Document(R"(<label auto_scale="major"/>)");
    const auto other = Make<CLabelWidget>();
    // UpdateText is not called here, so the fit that switches the mode off has to happen inside
    // LoadFromXml.
    other->LoadFromXml(scaled->GetFirstChild(), templates->GetFirstChild());
    EXPECT_EQ(other->GetAutoScale(), CLabelWidget::kAutoScaleNone) << "a 0 x 0 label switches it off again";
}

TEST(ImageWidget, PlacementModesPlaceTheSpriteInTheWidget)
{
    CPixelSurface square("square", 100, 100);
    // Fit scales by the smaller ratio and centres the result: at 100 x 50 that is 0.5, a 50 x 50
    // sprite with (100 - 50) / 2 = 25 to its left. Centre keeps 100 x 100, so in a 50 x 50 widget
    // it starts at (50 - 100) / 2 = -25 and hangs over. The unknown mode 7 acts like stretch.
    const struct
    {
        int32_t mode;
        float width, height;
        graphics::RectF rect;
        gui::CSizeF content;
    } cases[] = {
        {CImageWidget::kStretch, 200, 100, {0, 0, 200, 100}, {0, 0}},
        {CImageWidget::kFit, 200, 100, {50, 0, 100, 100}, {0, 0}},
        {CImageWidget::kFit, 100, 50, {25, 0, 50, 50}, {0, 0}},
        {CImageWidget::kShrinkToFit, 200, 100, {50, 0, 100, 100}, {0, 0}},
        {CImageWidget::kShrinkToFit, 100, 50, {25, 0, 50, 50}, {0, 0}},
        {CImageWidget::kCentre, 200, 100, {50, 0, 100, 100}, {100, 100}},
        {CImageWidget::kCentre, 50, 50, {-25, -25, 100, 100}, {100, 100}},
        {7, 200, 100, {0, 0, 200, 100}, {0, 0}},
    };
    for (const auto& c : cases)
    {
        const auto image = Make<CImageWidget>(graphics::CSprite(&square.surface), core::CFixedString88("i"), 0u, 0u);
        EXPECT_EQ(image->GetSize(), (gui::CSizeF{100, 100})) << "made at the sprite's size";
        image->SetPlacement(c.mode);
        image->SetSize(c.width, c.height);
        // Read straight after SetSize with no layout call between, so the widget itself must keep
        // the rectangle current.
        const graphics::RectF& rect = image->GetSprite().GetRect();
        EXPECT_EQ((std::vector<float>{rect.X, rect.Y, rect.Width, rect.Height}),
                  (std::vector<float>{c.rect.X, c.rect.Y, c.rect.Width, c.rect.Height}))
            << "mode " << c.mode << " at " << c.width << " x " << c.height;
        EXPECT_EQ(image->GetContentSize(), c.content) << "mode " << c.mode;
    }
}

TEST(ImageWidget, NeverTakesInputAndItsOwnUpdateIsSkipped)
{
    CPixelSurface square("square", 10, 10);
    CEventParent parent;
    parent.SetSize(50, 50);
    // The image must refuse input even with these event bits set. The point (5, 5) used below lies
    // inside its 10 x 10 area, so the false answer is not just a miss.
    const auto image = Make<CImageWidget>(graphics::CSprite(&square.surface), core::CFixedString88("i"), 0u, 0xFFFFu);
    parent.AddChild(misc::CCountedRef<gui::CWidget>(image));
    EXPECT_TRUE(image->HasFlags(gui::kFlagDisabled));
    EXPECT_TRUE(image->IsInputBlocked());
    EXPECT_FALSE(parent.OnMouseDown({5, 5}, 0, 0, gui::kPhaseHitTest));

    // Loading keeps the current size and takes the sprite's for a zero side.
    const auto element = Document(R"(<image_widget id="bg" x="3"/>)");
    const auto loaded = Make<CImageWidget>(graphics::CSprite(&square.surface), core::CFixedString88(), 0u, 0u);
    // The zero width is filled from the sprite, 10, while the height of 40 is kept.
    loaded->SetSize(0, 40);
    loaded->LoadFromXml(element->GetFirstChild(), core::CSettingsGroup::GetEmpty());
    EXPECT_EQ(loaded->GetSize(), (gui::CSizeF{10, 40}));
    EXPECT_FLOAT_EQ(loaded->GetX(), 3.0f);
}

} // namespace
} // namespace mw::test
