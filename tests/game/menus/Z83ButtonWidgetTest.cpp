// The game's text button: its size snapped to whole tiles, the events and
// sounds of hovering, pressing, releasing away and double clicks, a
// disabled button's denied sound, the looks switching at once without a
// fade time, and the demo's template with its label, colours and the glow
// under the face that grows with the button.

#include <string>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "game/menus/Z83ButtonWidget.h"
#include "graphics/Surface.h"
#include "gui/LabelWidget.h"
#include "tests/game/menus/MenuWidgetFixtures.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::gui::CButtonWidget;
using mw::gui::kPhaseBroadcast;
using mw::gui::kPhaseHitTest;
using mw::misc::CCountedRef;
using mw::test::Strings;

// A 480 x 54 strip of four 120 x 54 looks, as the demo's.
struct Z83Button : ::testing::Test
{
    mw::test::CPixelSurface strip{"strip", 480, 54};
    mw::test::CEventParent parent;
    mw::test::CSoundLog sounds;
    CCountedRef<CZ83ButtonWidget> button;

    void SetUp() override
    {
        button = mw::test::Make<CZ83ButtonWidget>(mw::graphics::CSprite(&strip.surface), nullptr,
                                                  CFixedString88("ok"), 0u, 0u);
        button->SetSounds(CFixedString88("press"), CFixedString88("over"), CFixedString88("denied"));
        parent.SetSize(1000, 1000);
        parent.AddChild(CCountedRef<mw::gui::CWidget>(button));
    }
    // Pointer events in both phases, as the GUI manager sends them to a
    // widget under the point; away from it only the broadcast comes.
    void Move(mw::gui::CPoint point, bool over = true)
    {
        if (over)
            button->OnMouseMove(point, 0, kPhaseHitTest);
        button->OnMouseMove(point, 0, kPhaseBroadcast);
    }
    void Down(mw::gui::CPoint point) { button->OnMouseDown(point, 0, 0, kPhaseHitTest); }
    void Up(mw::gui::CPoint point, bool over = true)
    {
        if (over)
            button->OnMouseUp(point, 0, 0, kPhaseHitTest);
        button->OnMouseUp(point, 0, 0, kPhaseBroadcast);
    }
};

TEST_F(Z83Button, TilingRaisesTheMiddleToWholeTiles)
{
    mw::test::CPixelSurface small("small", 192, 30);
    auto tiled = mw::test::Make<CZ83ButtonWidget>(mw::graphics::CSprite(&small.surface), nullptr, CFixedString88(),
                                                  0u, 0u);
    tiled->SetTileSteps(16, 16);
    // Corners and edges of 192 / 3 * 2 = 128 by 30 / 3 * 2 = 20 stay; the middle grows by whole tiles.
    struct Case
    {
        float width, height, expectedWidth, expectedHeight;
    };
    const Case cases[] = {{200, 50, 208, 52}, {208, 52, 208, 52}, {144, 36, 144, 36}, {145, 37, 160, 52}};
    for (const Case& c : cases)
    {
        tiled->SetSize(c.width, c.height);
        EXPECT_EQ(tiled->GetSize(), (mw::gui::CSizeF{c.expectedWidth, c.expectedHeight})) << c.width << "x" << c.height;
    }
}

TEST_F(Z83Button, HoverPressAndReleaseSendTheirEventsAndSounds)
{
    EXPECT_EQ(button->GetSize(), (mw::gui::CSizeF{120, 54})) << "one look";
    EXPECT_EQ(button->GetOwnEventMask() & 0x48u, 0x48u) << "moves and releases outside it too";
    Move({60, 20});
    EXPECT_EQ(button->GetState(), CButtonWidget::kOver);
    EXPECT_EQ(parent.TakeEvents(), Strings{"overed"});
    EXPECT_EQ(sounds.Take(), Strings{"over"});
    Down({60, 20});
    EXPECT_EQ(button->GetState(), CButtonWidget::kPressed);
    Up({60, 20});
    EXPECT_EQ(button->GetState(), CButtonWidget::kOver);
    EXPECT_EQ(parent.TakeEvents(), Strings{"pressed"});
    EXPECT_EQ(sounds.Take(), Strings{"press"});

    // A release away from the pressed button is no press.
    Down({60, 20});
    Move({300, 20}, false);
    Up({300, 20}, false);
    EXPECT_EQ(button->GetState(), CButtonWidget::kNormal);
    EXPECT_TRUE(parent.TakeEvents().empty());
    EXPECT_TRUE(sounds.Take().empty());

    // A double click presses; the release after it sends "pressed".
    Move({60, 20});
    parent.TakeEvents();
    sounds.Take();
    EXPECT_TRUE(button->OnMouseDoubleClick({60, 20}, 0, kPhaseHitTest));
    EXPECT_EQ(button->GetState(), CButtonWidget::kPressed);
    Up({60, 20});
    EXPECT_EQ(parent.TakeEvents(), Strings{"pressed"});
}

TEST_F(Z83Button, ADisabledButtonOnlyPlaysItsDeniedSoundOnRelease)
{
    button->SetDisabled(true);
    EXPECT_FALSE(button->GetStateImage(CButtonWidget::kDisabled)->HasFlags(mw::gui::kFlagHidden));
    Move({60, 20});
    EXPECT_FALSE(button->OnMouseDown({60, 20}, 0, 0, kPhaseHitTest));
    EXPECT_TRUE(sounds.Take().empty()) << "nothing on the press itself";
    Up({60, 20});
    EXPECT_EQ(sounds.Take(), Strings{"denied"});
    EXPECT_TRUE(parent.TakeEvents().empty());
    EXPECT_EQ(button->GetState(), CButtonWidget::kDisabled);
}

TEST_F(Z83Button, WithoutAFadeTimeTheLooksSwitchAtOnce)
{
    const auto alpha = [this](int state) { return button->GetStateImage(state)->GetColor().a; };
    button->Update();
    EXPECT_EQ(alpha(CButtonWidget::kNormal), 255);
    EXPECT_EQ(alpha(CButtonWidget::kOver), 0);
    Move({60, 20});
    button->Update();
    EXPECT_EQ(alpha(CButtonWidget::kNormal), 0);
    EXPECT_EQ(alpha(CButtonWidget::kOver), 255);
    Move({300, 20}, false);
    button->Update();
    EXPECT_EQ(alpha(CButtonWidget::kNormal), 255);
}

class Z83ButtonData : public CMenuWidgetTest
{
};

TEST_F(Z83ButtonData, TheDemoTemplateGivesLooksLabelColoursAndAGrowingGlow)
{
    const auto button = Load<CZ83ButtonWidget>(
        R"(<z83_button_widget id="play" z83_button_template="menu" text="Play" x="40" y="30"/>)");
    const auto* label = dynamic_cast<const mw::gui::CLabelWidget*>(button->GetContent().Get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText().GetText(), u"Play");
    EXPECT_FLOAT_EQ(button->GetX(), 40);
    ASSERT_NE(button->GetStateImage(0).Get(), nullptr);
    ASSERT_NE(button->GetBottomImage(), nullptr);
    EXPECT_EQ(label->GetColor(), mw::graphics::ParseColor("#255 240 232 208"));

    // The glow reaches 12 beyond the face on every side, whatever its size.
    button->SetSize(300, 80);
    const mw::graphics::RectF& glow = button->GetBottomRect();
    EXPECT_FLOAT_EQ(glow.X, -12);
    EXPECT_FLOAT_EQ(glow.Y, -12);
    EXPECT_FLOAT_EQ(glow.Width, 324);
    EXPECT_FLOAT_EQ(glow.Height, 104);
    EXPECT_EQ(label->GetSize(), button->GetSize()) << "the label covers the face";

    m_Parent.TakeEvents();
    button->OnMouseMove({10, 10}, 0, kPhaseHitTest);
    EXPECT_EQ(m_Sounds.Take(), Strings{"button_over"});
    button->OnMouseDown({10, 10}, 0, 0, kPhaseHitTest);
    button->OnMouseUp({10, 10}, 0, 0, kPhaseHitTest);
    EXPECT_EQ(m_Sounds.Take(), Strings{"button_press"});
    EXPECT_EQ(m_Parent.TakeEvents(), (Strings{"overed", "pressed"}));

    const auto disabled = Load<CZ83ButtonWidget>(
        R"(<z83_button_widget id="later" z83_button_template="menu" text="Later" disabled="true"/>)");
    EXPECT_TRUE(disabled->IsDisabled());
    EXPECT_EQ(disabled->GetContent()->GetColor(), mw::graphics::ParseColor("#255 150 150 150"));
}

} // namespace
} // namespace game::test
