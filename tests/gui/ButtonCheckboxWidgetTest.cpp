/*
 * Drives a button and a checkbox with hand-made pointer events and checks the state, looks, sounds
 * and parent events that result. Input goes to the widget, or to the recording parent when the
 * parent's own dispatch is under test, and the outcome is read back from both. Reading the
 * parent's events or the sound log also empties it, so an expectation covers what happened since
 * the previous read and the order of reads matters. Fades depend on the widget's own clock: a test
 * advances it and then calls Update before looking at colours.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "gui/ButtonWidget.h"
#include "gui/CheckboxWidget.h"
#include "gui/CursorManager.h"
#include "gui/WidgetFactory.h"
#include "tests/graphics/FontFixtures.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/WidgetKindFixtures.h"

namespace mw::test
{
namespace
{

using gui::CButtonWidget;
using gui::CCheckboxWidget;
using gui::kPhaseBroadcast;
using gui::kPhaseHitTest;

// A 400 x 30 strip of four 100-pixel looks; the left 10 pixels of every
// look are transparent.
struct ButtonFixture : ::testing::Test
{
    // Sprites are given the address of this surface. It is declared first so that it is destroyed
    // last, after the parent and the button that use it.
    CPixelSurface strip{"strip", 400, 30, [](int x, int) { return uint8_t(x % 100 < 10 ? 0 : 255); }};
    CEventParent parent;
    CSoundLog sounds;
    misc::CCountedRef<CButtonWidget> button;

    void SetUp() override
    {
        button = Make<CButtonWidget>(graphics::CSprite(&strip.surface), nullptr, core::CFixedString88("ok"), 0u, 0u);
        // The order is press, hover, then press while disabled; the tests tell the three apart by
        // these names.
        button->SetSounds(core::CFixedString88("click"), core::CFixedString88("hover"),
                          core::CFixedString88("denied"));
        parent.SetSize(500, 500);
        // The button reports to its parent, so without this step TakeEvents would have nothing to
        // return.
        parent.AddChild(misc::CCountedRef<gui::CWidget>(button));
    }
    // A pointer event in both phases, as the GUI manager sends it.
    void Move(gui::CPoint point)
    {
        // The hit-test phase comes first and makes the button hovered. The broadcast that follows
        // with the same point must then change nothing.
        button->OnMouseMove(point, 0, kPhaseHitTest);
        button->OnMouseMove(point, 0, kPhaseBroadcast);
    }
    // A point off the button reaches it in the broadcast alone, which is how it learns that the
    // pointer has left.
    void MoveAway(gui::CPoint point) { button->OnMouseMove(point, 0, kPhaseBroadcast); }
    void Down(gui::CPoint point) { button->OnMouseDown(point, 0, 0, kPhaseHitTest); }
    void Up(gui::CPoint point, bool over)
    {
        // With over set the button gets the release twice, as a real release above it would
        // arrive; otherwise it hears the broadcast only.
        if (over)
            button->OnMouseUp(point, 0, 0, kPhaseHitTest);
        button->OnMouseUp(point, 0, 0, kPhaseBroadcast);
    }
};

TEST_F(ButtonFixture, HoverPressAndLeaveRaiseTheirEventsAndSounds)
{
    EXPECT_EQ(button->GetSize(), (gui::CSizeF{100, 30})) << "a quarter of the strip by its height";
    // Masking before comparing demands that these bits are set while allowing the widget to ask
    // for further events.
    EXPECT_EQ(button->GetOwnEventMask() & 0x8848u, 0x8848u);
    // The cursor manager is one shared instance, so an earlier test may have left 101 behind.
    // Starting from 100 makes the later check prove that the hover set it.
    gui::CCursorManager::GetInstance().SetCursor(100);
    Move({50, 10});
    EXPECT_EQ(button->GetState(), CButtonWidget::kOver);
    EXPECT_EQ(parent.TakeEvents(), Strings{"overed"}) << "once, though both phases saw the move";
    EXPECT_EQ(sounds.Take(), Strings{"hover"});
    EXPECT_EQ(gui::CCursorManager::GetInstance().GetCursor(), 101);

    Down({50, 10});
    EXPECT_EQ(button->GetState(), CButtonWidget::kPressed);
    EXPECT_FALSE(button->GetStateImage(CButtonWidget::kPressed)->HasFlags(gui::kFlagHidden));
    Up({50, 10}, true);
    EXPECT_EQ(button->GetState(), CButtonWidget::kOver);
    // The list holds nothing from the mouse down itself: a press is reported, and its click
    // played, when the button is released over the widget.
    EXPECT_EQ(parent.TakeEvents(), Strings{"pressed"});
    EXPECT_EQ(sounds.Take(), Strings{"click"});

    MoveAway({150, 10});
    EXPECT_EQ(button->GetState(), CButtonWidget::kNormal);
    EXPECT_EQ(parent.TakeEvents(), Strings{"lost_over"});
    // The leave event belongs to the change from over to normal, so a further move outside raises
    // nothing.
    MoveAway({160, 10});
    EXPECT_TRUE(parent.TakeEvents().empty());
}

// Covers the way to cancel a click: press, drag off, release. The button keeps its pressed state
// until the release arrives and then goes straight to normal.
TEST_F(ButtonFixture, AReleaseAwayFromThePressedButtonIsNoPress)
{
    Move({50, 10});
    Down({50, 10});
    MoveAway({150, 10});
    EXPECT_EQ(button->GetState(), CButtonWidget::kPressed) << "still pressed while dragged away";
    EXPECT_EQ(button->GetFadeClock()->m_SpeedFactor, 1) << "the press look fades back";
    Up({150, 10}, false);
    EXPECT_EQ(button->GetState(), CButtonWidget::kNormal);
    // The events of the whole gesture are read at once here, so this also shows that dragging off
    // a pressed button raises no "lost_over" and the release no "pressed".
    EXPECT_EQ(parent.TakeEvents(), Strings{"overed"});
    EXPECT_EQ(sounds.Take(), Strings{"hover"});
}

TEST_F(ButtonFixture, ADisabledButtonOnlyPlaysItsDeniedSound)
{
    button->SetDisabled(true);
    EXPECT_FALSE(button->GetStateImage(CButtonWidget::kDisabled)->HasFlags(gui::kFlagHidden));
    EXPECT_TRUE(button->GetStateImage(CButtonWidget::kNormal)->HasFlags(gui::kFlagHidden));
    Move({50, 10});
    Down({50, 10});
    Up({50, 10}, true);
    // This release is away from the button and must not add a second denied sound to the one from
    // the release above.
    Up({150, 10}, false);
    EXPECT_TRUE(parent.TakeEvents().empty());
    EXPECT_EQ(sounds.Take(), Strings{"denied"}) << "once, though both phases saw the release over it";
    EXPECT_EQ(button->GetState(), CButtonWidget::kDisabled);

    button->SetDisabled(false);
    EXPECT_EQ(button->GetState(), CButtonWidget::kNormal);
    // Enabling put the button back to normal, so this move counts as a fresh entry and is reported
    // again.
    Move({50, 10});
    EXPECT_EQ(parent.TakeEvents(), Strings{"overed"});
}

// Follows a fade from normal to over by advancing the clock by hand, which makes the blended
// values exact and independent of real time.
TEST_F(ButtonFixture, HoveringCrossFadesTheLooksInClockTime)
{
    auto content = Make<gui::CWidget>(core::CFixedString88("text"), 0u, 0u);
    // This button replaces the fixture's handle and is not added to the parent, so the test looks
    // at colours and not at events.
    button = Make<CButtonWidget>(graphics::CSprite(&strip.surface), misc::CCountedRef<gui::CWidget>(content),
                                 core::CFixedString88("fading"), 0u, 0u);
    button->SetFadeTime(200);
    button->SetContentColor(CButtonWidget::kNormal, graphics::CColor{255, 255, 255, 255});
    // Red differs by 200 between the two states and the fade lasts 200, so the content loses one
    // step of red per unit of clock time.
    button->SetContentColor(CButtonWidget::kOver, graphics::CColor{55, 55, 55, 255});
    core::CClock& clock = *button->GetFadeClock();
    // Starts with the fade fully elapsed, so the first Update shows the settled normal look
    // instead of a blend.
    clock.m_Elapsed = 200;
    button->Update();
    const auto& normal = button->GetStateImage(CButtonWidget::kNormal);
    const auto& over = button->GetStateImage(CButtonWidget::kOver);
    EXPECT_EQ(normal->GetColor().a, 255);
    EXPECT_EQ(over->GetColor().a, 0);
    EXPECT_EQ(content->GetColor().r, 255);

    button->OnMouseMove({50, 10}, 0, kPhaseHitTest);
    const struct
    {
        int32_t advance;
        // Halfway, the normal look has 255 * 100 / 200 = 127 after truncation and red is 255 - 100
        // = 155. The over look is opaque from the first step while the normal one fades out. The
        // third step runs past the end and must repeat the second.
        int16_t normalAlpha, overAlpha, contentRed;
    } steps[] = {{100, 127, 255, 155}, {100, 0, 255, 55}, {100, 0, 255, 55}};
    for (const auto& step : steps)
    {
        // Update takes its blend from the clock, so the clock has to move first.
        clock.Advance(step.advance);
        button->Update();
        EXPECT_EQ(normal->GetColor().a, step.normalAlpha) << clock.m_Elapsed;
        EXPECT_EQ(over->GetColor().a, step.overAlpha) << clock.m_Elapsed;
        EXPECT_EQ(content->GetColor().r, step.contentRed) << clock.m_Elapsed;
    }
    EXPECT_EQ(clock.m_Elapsed, 0) << "limited to the fade and written back";
}

TEST_F(ButtonFixture, UseAlphaTakesOnlyVisiblePixelsOfTheNormalLook)
{
    EXPECT_TRUE(parent.OnMouseDown({5, 10}, 0, 0, kPhaseHitTest)) << "a plain rectangle takes it";
    // The mouse down above was accepted, so the button is returned to normal and given its release
    // before the alpha cases begin.
    button->SetState(CButtonWidget::kNormal, CButtonWidget::kOver);
    Up({5, 10}, true);
    button->SetUseAlpha(true);
    const struct
    {
        // The points sit on the borders: column 9 is the last transparent one, 10 the first
        // visible, 99 the last of the look, and 100 lies outside the button although the strip
        // continues there.
        gui::CPoint point;
        bool hit;
    } cases[] = {{{5, 10}, false}, {{9, 29}, false}, {{10, 0}, true}, {{99, 29}, true}, {{100, 10}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(button->HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
    EXPECT_FALSE(parent.OnMouseDown({5, 10}, 0, 0, kPhaseHitTest)) << "a transparent pixel is not taken";
    EXPECT_TRUE(parent.OnMouseDown({50, 10}, 0, 0, kPhaseHitTest));
}

TEST_F(ButtonFixture, StatesMaskChoosesTheSlicesOfTheStrip)
{
    const struct
    {
        // The strip is divided by the number of known letters, and a look without a letter falls
        // back to the first slice. For "np" that gives 400 / 2 = 200 per slice: normal at 0,
        // pressed at 200, over and disabled at 0.
        const char* mask;
        // Source x of normal, over, pressed, disabled; slice width.
        int x[4];
        int width;
    } cases[] = {
        {"nopd", {0, 100, 200, 300}, 100},
        {"np", {0, 0, 200, 0}, 200},
        {"nd", {0, 0, 0, 200}, 200},
        {"", {0, 0, 0, 0}, 400},   // no letter: one slice, no division by zero
        {"xyz", {0, 0, 0, 0}, 400},
    };
    for (const auto& c : cases)
    {
        // The mask has to be in place before the images are built, because the building step cuts
        // the slices by it.
        button->SetStatesMask(c.mask);
        button->BuildStateImages(graphics::CSprite(&strip.surface));
        for (int look = 0; look < 4; ++look)
        {
            const auto* source = button->GetStateImage(look)->GetSprite().GetSourceRect();
            // Stops the test here on a null rectangle, since the next lines dereference it.
            ASSERT_NE(source, nullptr);
            EXPECT_EQ((*source)[0], c.x[look]) << c.mask << " look " << look;
            EXPECT_EQ((*source)[2], c.width) << c.mask << " look " << look;
            EXPECT_EQ(button->GetStateImage(look)->GetSprite().GetFlags(), 3u);
            EXPECT_EQ(button->GetStateImage(look)->GetAnchorFlags(), 15u);
        }
    }
}

TEST_F(ButtonFixture, TileStepsRaiseTheInnerPartToAMultiple)
{
    // The normal look's surface is 400 x 30: border 266 x 20.
    const struct
    {
        // The inner part is the size less the border, rounded up to a multiple of the step. Width
        // 300 leaves 34, which becomes 40 and gives 306; 306 is already a multiple and stays.
        // Height 30 leaves 10, raised to 14 for a step of 7, so 34. A step of 0 leaves that
        // direction as asked.
        int32_t stepX, stepY;
        float width, height;
        gui::CSizeF size;
    } cases[] = {
        {10, 0, 300, 30, {306, 30}},
        {10, 0, 306, 30, {306, 30}},
        {0, 7, 300, 30, {300, 34}},
        {0, 0, 301, 31, {301, 31}},
    };
    for (const auto& c : cases)
    {
        // The rounding happens when a size is set, so the steps must be known beforehand.
        button->SetTileSteps(c.stepX, c.stepY);
        button->SetSize(c.width, c.height);
        EXPECT_EQ(button->GetSize(), c.size) << c.stepX << "," << c.stepY;
    }
    // The border follows the surface: 100 wide gives 66, so a width of 100 leaves the inner 34.
    CPixelSurface hundred("hundred", 100, 30);
    const auto narrow = Make<CButtonWidget>(graphics::CSprite(&hundred.surface), nullptr, core::CFixedString88(), 0u, 0u);
    narrow->SetTileSteps(10, 0);
    narrow->SetSize(100, 30);
    EXPECT_FLOAT_EQ(narrow->GetWidth(), 106) << "inner 34 raised to 40";
}

// Checks how element and template combine: sounds and colours come from the template, text,
// position and state from the element, and the element wins where both give a value.
TEST_F(ButtonFixture, LoadsSoundsColoursStateAndALabelFromItsTemplate)
{
    const auto templates = Document(R"(<t>
        <button_template id="menu" sound_on_press="p" sound_on_over="o" sound_on_disabled_press="d"
            use_alpha="true" label_template="menu_label" color_disabled="#80808080"/>
      </t>)");
    const auto element = Document(R"(<button_widget id="start" button_template="menu" text="Start" disabled="true"
        use_alpha="false" x="12"/>)");
    const auto loaded = Make<CButtonWidget>();
    parent.AddChild(misc::CCountedRef<gui::CWidget>(loaded));
    loaded->LoadFromXml(element->GetFirstChild(), templates->GetFirstChild());
    EXPECT_TRUE(loaded->IsDisabled());
    EXPECT_FLOAT_EQ(loaded->GetX(), 12);
    auto* label = dynamic_cast<gui::CLabelWidget*>(loaded->GetContent().Get());
    // No template called "menu_label" exists in this document; a label is still expected, because
    // the element has a text.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText().GetText(), u"Start");
    EXPECT_EQ(label->GetParent(), loaded.Get());
    // The button was loaded as disabled, so its label must already carry the disabled colour
    // without an Update.
    EXPECT_EQ(label->GetColor(), graphics::ParseColor("#80808080"));
    // Without a surface the button is a rectangle; the element's use_alpha wins.
    loaded->SetSize(40, 20);
    EXPECT_TRUE(loaded->HitTest({1, 1}));
    loaded->OnMouseUp({1, 1}, 0, 0, kPhaseHitTest);
    loaded->OnMouseUp({1, 1}, 0, 0, kPhaseBroadcast);
    EXPECT_EQ(sounds.Take(), Strings{"d"});

    // An unknown template: no sounds, still a working rectangle.
    const auto plain = Document(R"(<button_widget button_template="missing"/>)");
    const auto bare = Make<CButtonWidget>();
    parent.AddChild(misc::CCountedRef<gui::CWidget>(bare));
    bare->LoadFromXml(plain->GetFirstChild(), templates->GetFirstChild());
    bare->SetSize(10, 10);
    bare->OnMouseMove({1, 1}, 0, kPhaseHitTest);
    bare->OnMouseDown({1, 1}, 0, 0, kPhaseHitTest);
    bare->OnMouseUp({1, 1}, 0, 0, kPhaseHitTest);
    // Both buttons share this parent. The list holds the second one's events alone, because the
    // disabled one raised none for its release.
    EXPECT_EQ(parent.TakeEvents(), (Strings{"overed", "pressed"}));
    EXPECT_TRUE(sounds.Take().empty());
}

// The caption label loads the template element as its own, child widgets
// included: a template holding a button of itself loads one inner button.
TEST_F(ButtonFixture, ATemplateHoldingAButtonOfItselfLoadsOnce)
{
    // The inner button is made from its XML element through the factory, which needs the widget
    // kinds registered first.
    gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
    const auto templates = Document(R"(<t>
        <button_template id="loop" label_template="menu_label"><button_widget id="again" button_template="loop"/>
        </button_template>
      </t>)");
    const auto element = Document(R"(<button_widget button_template="loop" text="Go"/>)");
    const auto loaded = Make<CButtonWidget>();
    loaded->LoadFromXml(element->GetFirstChild(), templates->GetFirstChild());
    const auto inner = loaded->GetContent()->FindChild(core::CFixedString88("again"), false);
    auto* nested = dynamic_cast<CButtonWidget*>(inner.Get());
    ASSERT_NE(nested, nullptr) << "one level is loaded";
    ASSERT_NE(nested->GetContent().Get(), nullptr);
    // The nested button has content of its own, but that content must not hold another "again";
    // otherwise loading this template would never end.
    EXPECT_FALSE(nested->GetContent()->FindChild(core::CFixedString88("again"), false));
}

// A 20 x 20 box and a 10 x 10 mark with their grey looks, and a label in a
// font whose characters are 10 wide.
struct CheckboxFixture : ::testing::Test
{
    CPixelSurface box{"box", 20, 20};
    CPixelSurface mark{"mark", 10, 10};
    CImageFont font{MeasuringFont()};
    CEventParent parent;
    CSoundLog sounds;
    misc::CCountedRef<CCheckboxWidget> check;

    void SetUp() override
    {
        check = Make<CCheckboxWidget>(graphics::CSprite(&box.surface), graphics::CSprite(&mark.surface), &font.Font,
                                      u"Sound", core::CFixedString88("sound"), 0u, 0u);
        // The order is click, switched on, switched off; a click plays the first and then the one
        // for its new state.
        check->SetSounds(core::CFixedString88("click"), core::CFixedString88("on"), core::CFixedString88("off"));
        check->SetSize(100, 20);
        parent.AddChild(misc::CCountedRef<gui::CWidget>(check));
    }
};

TEST_F(CheckboxFixture, AClickTogglesPlaysItsSoundsAndTellsTheParent)
{
    EXPECT_FALSE(check->IsChecked());
    EXPECT_TRUE(check->GetCheckMark()->HasFlags(gui::kFlagHidden)) << "no fade: hidden while unchecked";
    EXPECT_TRUE(check->OnMouseDown({5, 5}, 0, 0, kPhaseHitTest));
    EXPECT_TRUE(check->IsChecked());
    EXPECT_FALSE(check->GetCheckMark()->HasFlags(gui::kFlagHidden));
    EXPECT_EQ(sounds.Take(), (Strings{"click", "on"}));
    EXPECT_EQ(parent.TakeEvents(), Strings{"check_changed"});
    // The same press arrives again as a broadcast. Reacting to it would toggle the box twice per
    // click and leave it unchanged.
    EXPECT_FALSE(check->OnMouseDown({5, 5}, 0, 0, kPhaseBroadcast));
    EXPECT_TRUE(check->IsChecked());
    check->OnMouseDown({5, 5}, 0, 0, kPhaseHitTest);
    EXPECT_FALSE(check->IsChecked());
    EXPECT_EQ(sounds.Take(), (Strings{"click", "off"}));

    // Over and away.
    check->OnMouseMove({5, 5}, 0, kPhaseHitTest);
    check->OnMouseMove({5, 5}, 0, kPhaseBroadcast);
    check->OnMouseMove({150, 5}, 0, kPhaseBroadcast);
    check->OnMouseMove({160, 5}, 0, kPhaseBroadcast);
    // The leading "check_changed" comes from the second click, whose event had not been read yet.
    // The moves add one entry and one leave, although two moves were outside.
    EXPECT_EQ(parent.TakeEvents(), (Strings{"check_changed", "overed", "lost_over"}));

    // Disabled widgets get no input from their parent.
    check->AddFlags(gui::kFlagDisabled);
    EXPECT_FALSE(parent.OnMouseDown({5, 5}, 0, 0, kPhaseHitTest));
    EXPECT_FALSE(check->IsChecked());
}

TEST_F(CheckboxFixture, WithACheckTimeTheMarkFadesInAndOut)
{
    // Set before the change of state, since without a fade time the mark is simply shown or
    // hidden.
    check->SetFadeTime(300);
    check->SetChecked(true, false);
    core::CClock& clock = *check->GetFadeClock();
    const auto alpha = [&](int32_t advance) {
        clock.Advance(advance);
        check->Update();
        return check->GetCheckMark()->GetColor().a;
    };
    // Half of the fade: 255 * 150 / 300 is 127.5, truncated to 127.
    EXPECT_EQ(alpha(150), 127);
    EXPECT_EQ(alpha(150), 255);
    EXPECT_EQ(alpha(150), 255);
    check->SetChecked(false, false);
    // The clock was advanced by 450 in all but is held at 300, so 300 units are enough to fade out
    // completely. Unlimited, it would still stand at 150.
    EXPECT_EQ(alpha(300), 0);
    EXPECT_FALSE(check->GetCheckMark()->HasFlags(gui::kFlagHidden)) << "shown at alpha 0 while unchecked";
}

TEST_F(CheckboxFixture, LabelAndBoxAreLaidOutByTextLocation)
{
    // The label "Sound" is 50 wide.
    const struct
    {
        int location;
        // Text left: the label takes 0 to 50, then 10 of indent, so the box is at 60. Text right:
        // the box takes 0 to 20, then 4 of indent, so the label is at 24. The 10-wide mark is
        // centred in the 20-wide box, 5 further in.
        float indent;
        float labelX, boxX, markX;
    } cases[] = {{CCheckboxWidget::kTextLeft, 10, 0, 60, 65}, {CCheckboxWidget::kTextRight, 4, 24, 0, 5}};
    for (const auto& c : cases)
    {
        check->SetTextLocation(c.location);
        check->SetIndent(c.indent);
        check->Layout();
        EXPECT_FLOAT_EQ(check->GetLabel()->GetX(), c.labelX);
        EXPECT_FLOAT_EQ(check->GetBox()->GetX(), c.boxX);
        EXPECT_FLOAT_EQ(check->GetCheckMark()->GetX(), c.markX);
        EXPECT_FLOAT_EQ(check->GetCheckMark()->GetY(), 5);
    }
    // Label 50 plus box 20; the indent of 4 from the last case is not part of the content size.
    EXPECT_EQ(check->GetContentSize(), (gui::CSizeF{70, 20}));
}

TEST_F(CheckboxFixture, LoadingSendsOneChangeAndDisabledLooksAreGrey)
{
    const auto templates = Document(R"(<t>
        <checkbox_template id="opt" text_loc="left" indent="10" sound_on_check="c" check_time="300"/>
      </t>)");
    const auto element = Document(R"(<checkbox_widget checkbox_template="opt" checked="true" text="Music"/>)");
    const auto loaded = Make<CCheckboxWidget>();
    // Added before loading so that the parent hears the change event that loading sends.
    parent.AddChild(misc::CCountedRef<gui::CWidget>(loaded));
    parent.TakeEvents();
    loaded->LoadFromXml(element->GetFirstChild(), templates->GetFirstChild());
    EXPECT_EQ(parent.TakeEvents(), Strings{"check_changed"});
    EXPECT_TRUE(loaded->IsChecked());
    EXPECT_EQ(loaded->GetLabel()->GetText().GetText(), u"Music");
    EXPECT_FLOAT_EQ(loaded->GetBox()->GetX(), 10) << "a fontless label is 0 wide";
    EXPECT_EQ(loaded->GetFadeClock()->m_Elapsed, 300) << "the initial state shows at once";
    EXPECT_FALSE(loaded->GetFadeClock()->IsPaused());
    // The children are counted after a tree update, which is when the replaced ones have left the
    // list.
    loaded->UpdateTree();
    EXPECT_EQ(loaded->GetChildren().size(), 5u) << "the constructor's three children are gone";

    // Grey looks with surfaces replace the enabled ones while disabled.
    CPixelSurface greyBox{"grey_box", 20, 20};
    CPixelSurface greyMark{"grey_mark", 10, 10};
    EXPECT_FALSE(check->GetGreyBox()) << "null until loaded";
    const auto withGrey = Make<CCheckboxWidget>();
    withGrey->LoadFromXml(element->GetFirstChild(), templates->GetFirstChild());
    // The template names no images, so the grey looks get their surfaces by hand; a grey look
    // needs one to replace the enabled look.
    withGrey->GetGreyBox()->SetSprite(graphics::CSprite(&greyBox.surface));
    withGrey->GetGreyCheckMark()->SetSprite(graphics::CSprite(&greyMark.surface));
    withGrey->GetCheckMark()->SetSprite(graphics::CSprite(&mark.surface));
    withGrey->AddFlags(gui::kFlagDisabled);
    withGrey->SetChecked(true, false);
    // Hidden on purpose, so that the next check proves UpdateLooks shows it again.
    withGrey->GetGreyCheckMark()->AddFlags(gui::kFlagHidden);
    withGrey->UpdateLooks();
    EXPECT_FALSE(withGrey->GetGreyCheckMark()->HasFlags(gui::kFlagHidden));
    EXPECT_TRUE(withGrey->GetCheckMark()->HasFlags(gui::kFlagHidden));
    withGrey->SetChecked(false, false);
    withGrey->UpdateLooks();
    EXPECT_FALSE(withGrey->GetGreyBox()->HasFlags(gui::kFlagHidden));
}

} // namespace
} // namespace mw::test
