// The tutorial's message box with the demo's clips and fonts: where the box
// sits beside its arrow for each angle, the squeeze of a tall message, the
// 510 ms fades and the time limit, the points it takes, the skip link's
// colours and its confirmation over the game window, and the file's style.

#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "anim/Clip.h"
#include "core/StringTable.h"
#include "game/hud/SlidingTextPanel.h"
#include "game/menus/GenericDialog.h"
#include "game/shell/GameEvent.h"
#include "game/story/Tutorial.h"
#include "game/story/TutorialMessageBox.h"
#include "graphics/Font.h"
#include "gui/LabelWidget.h"
#include "gui/WidgetFactory.h"
#include "tests/game/hud/HudDemoFixture.h"

namespace game::test
{
namespace
{

using mw::core::CPointF;

// These tests drive a real CTutorialMessageBox through its public calls and read the outcome back
// from its getters. Show sets the text, the placement and the time limit, repeated Update calls
// advance the fade and run down the limit, and the mouse calls then hide the box, recolour the
// skip link or open a confirmation. Every test builds its own box, so nothing carries over except
// the shared string table and widget factory. Show has to come before any position is read,
// because the box is placed from the message's point, angle and height. Positions are in 1080-high
// design units until Layout maps them to a screen size.
constexpr float kPi = std::numbers::pi_v<float>;

// With the demo's fonts and texts, and the widget kinds of GUI windows.
class TutorialMessageBoxTest : public CHudDemoTest
{
protected:
    void SetUp() override
    {
        CHudDemoTest::SetUp();
        // The factory is a process-wide singleton and this runs before every test of the fixture,
        // so registering the same kinds again has to be harmless.
        mw::gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
    }

    // n updates of 20 ms.
    static void Frames(CTutorialMessageBox& box, int n)
    {
        for (int i = 0; i < n; ++i)
            box.Update(20);
    }
};

TEST_F(TutorialMessageBoxTest, TheBoxTakesTheSideOfThePointThatTheArrowsAngleGives)
{
    CTutorialMessageBox box;
    // The expected positions below are built from the arrow's height, so a missing clip has to end
    // the test here rather than give misleading numbers.
    ASSERT_FALSE(box.GetArrowClip().GetTemplateName().IsEmpty()) << "the demo's arrow clip";
    ASSERT_NE(box.GetTextFont(), nullptr);
    const float h = box.GetArrowClip().GetTemplateRect().Height;
    struct Case
    {
        const char* where;
        float angle;
        // The box's corner from the arrow's base point, in box widths and heights.
        float dx, dy;
    };
    // Angles run clockwise from straight up with y growing downwards, so the arrow's direction is
    // (sin, -cos). On an axis the box is centred across that direction; at 45 degrees it touches
    // the base point with a corner, here its bottom left one.
    const Case cases[] = {
        {"above, centred", 0.0f, -0.5f, -1.0f},
        {"right, centred", kPi / 2.0f, 0.0f, -0.5f},
        {"below, centred", kPi, -0.5f, 0.0f},
        {"left, centred", kPi * 1.5f, -1.0f, -0.5f},
        {"up and right", kPi / 4.0f, 0.0f, -1.0f},
    };
    const CPointF point{900.0f, 500.0f};
    for (const Case& c : cases)
    {
        box.Show(1521, point, c.angle, -1, true, true, false);
        // The box starts 5 units beyond the arrow's far end. At a right angle sin is 1 and cos is
        // 0, so the base is (900 + h + 5, 500), the box's left edge lies there and its top is half
        // its height above 500.
        const float baseX = point.x + (h + 5.0f) * std::sin(c.angle);
        const float baseY = point.y - (h + 5.0f) * std::cos(c.angle);
        const int32_t w = box.GetBoxWidth();
        const int32_t ht = box.GetBoxHeight();
        EXPECT_EQ(w, 400) << c.where;
        // The tolerance of one unit allows for the box's corner being a whole number while the
        // base point is not.
        EXPECT_NEAR(box.GetBoxX(), baseX + c.dx * float(w), 1.0f) << c.where;
        EXPECT_NEAR(box.GetBoxY(), baseY + c.dy * float(ht), 1.0f) << c.where;
        // The arrow's centre half its height out from the point.
        EXPECT_NEAR(box.GetAnchor().x, point.x + h / 2.0f * std::sin(c.angle), 0.01f) << c.where;
        // With its centre h / 2 from the point, the arrow spans 0 to h along its direction, which
        // leaves the 5 unit gap before the box.
        EXPECT_NEAR(box.GetAnchor().y, point.y - h / 2.0f * std::cos(c.angle), 0.01f) << c.where;
        EXPECT_FLOAT_EQ(box.GetArrowClip().GetRotation(), c.angle);
        // The skip link in the middle of the box, 55 above its bottom.
        EXPECT_EQ(box.GetSkipX(), box.GetBoxX() + w / 2 - box.GetSkipWidth() / 2);
        EXPECT_EQ(box.GetSkipY(), box.GetBoxY() + ht - 55 - box.GetSkipHeight());
    }
}

TEST_F(TutorialMessageBoxTest, ItsHeightFollowsTheTextAndATallBoxIsSqueezed)
{
    CTutorialMessageBox box;
    const mw::core::CStringTable& strings = mw::core::CStringTable::GetInstance();
    // The long text comes last on purpose: the check after the loop reads the height that this
    // final Show left in the box.
    for (int32_t id : {1521, 10})
    {
        box.Show(id, {960.0f, 540.0f}, 0.0f, -1, true, true, false);
        EXPECT_EQ(box.GetText(), std::u16string(strings.GetString(id)));
        // The text wraps at 290 units, narrower than the 400 wide box, so the height has to be
        // measured at that width to match.
        const int32_t text = LaidOutTextHeight(box.GetTextFont(), box.GetText(), 290);
        ASSERT_GT(text, 0);
        const int32_t full = 155 + text + box.GetSkipHeight();
        // The squeeze applies to the whole height and drops the fraction: a full height of 400
        // stays 400, while 401 becomes 320. A box just over the limit therefore ends up lower than
        // one just under it.
        EXPECT_EQ(box.GetBoxHeight(), full > 400 ? int32_t(float(full) * 0.8f) : full) << id;
    }
    // Unsqueezed, the height would also include the skip link and exceed this sum, so being below
    // it proves that the 0.8 was applied.
    EXPECT_LT(box.GetBoxHeight(), 155 + LaidOutTextHeight(box.GetTextFont(), box.GetText(), 290))
        << "the long story text is squeezed";
}

TEST_F(TutorialMessageBoxTest, FadesTakeAboutHalfASecondAndTheTimeLimitHidesBoxAndPointer)
{
    CTutorialMessageBox box;
    EXPECT_TRUE(box.IsClosed());
    box.Show(1520, {500.0f, 500.0f}, 0.0f, 800, true, true, false);
    // The pointer is a second arrow with its own alpha, but the message's time limit hides it too,
    // as the checks below show.
    box.ShowArrow({300.0f, 300.0f}, kPi, false);
    EXPECT_FALSE(box.IsClosed());
    EXPECT_EQ(box.GetAlpha(), 0);
    Frames(box, 1);
    // An update of 20 ms adds 20 * 255 / 510 = 10. After 25 updates the alpha is 250, and the 26th
    // would give 260 and is held at 255.
    EXPECT_EQ(box.GetAlpha(), 10);
    EXPECT_EQ(box.GetPointerAlpha(), 10);
    Frames(box, 25);
    EXPECT_EQ(box.GetAlpha(), 255) << "full after 510 ms";
    box.Close();
    EXPECT_FALSE(box.IsClosed()) << "a wanted box does not close";
    // The pointer over the box does not hold it: 800 ms run out.
    box.OnMouseMove({float(box.GetBoxX() + 20), float(box.GetBoxY() + 20)});
    // The limit counts from Show, fade-in included: 1 + 25 + 13 updates make 780 ms, so the box is
    // still wanted, and the next one reaches 800.
    Frames(box, 13);
    EXPECT_TRUE(box.IsShown());
    Frames(box, 1);
    EXPECT_FALSE(box.IsShown());
    EXPECT_FALSE(box.IsPointerShown());
    // Reaching the limit only starts the fade-out. IsShown is false at once, but IsClosed has to
    // wait until the alpha is back at 0.
    Frames(box, 26);
    EXPECT_EQ(box.GetAlpha(), 0);
    EXPECT_EQ(box.GetPointerAlpha(), 0);
    EXPECT_TRUE(box.IsClosed());

    // Hidden by hand it fades out; Close ends the fade at once.
    box.Show(1520, {500.0f, 500.0f}, 0.0f, -1, true, true, false);
    Frames(box, 60);
    EXPECT_TRUE(box.IsShown()) << "no time limit";
    box.Hide();
    // Three updates take off about 30 of 255, so the box is hidden but still visible, the state in
    // which Close has an effect.
    Frames(box, 3);
    EXPECT_FALSE(box.IsClosed());
    box.Close();
    EXPECT_TRUE(box.IsClosed());
    EXPECT_EQ(box.GetAlpha(), 0);
}

TEST_F(TutorialMessageBoxTest, ClicksAndPointerMovesOnTheBoxAndItsSkipLink)
{
    CTutorialMessageBox box;
    box.Show(1521, {900.0f, 600.0f}, 0.0f, -1, true, true, false);
    const CPointF inside{float(box.GetBoxX() + 10), float(box.GetBoxY() + 10)};
    // The link lies inside the box, so a point on it also passes the box's own test; the link must
    // be checked first for its click to give event 5 and not 4.
    const CPointF link{float(box.GetSkipX() + box.GetSkipWidth() / 2), float(box.GetSkipY() + 1)};
    const CPointF outside{float(box.GetBoxX() - 1), float(box.GetBoxY())};

    CGameEvent event;
    EXPECT_FALSE(box.OnMessageClick(outside, event));
    EXPECT_FALSE(event.IsValid());
    // OnMessageClick only fills in the event: it answers right after Show, while the alpha is
    // still 0, and leaves the box shown for the OnClick checks further down.
    ASSERT_TRUE(box.OnMessageClick(link, event));
    EXPECT_EQ(event.GetId(), 5);
    EXPECT_EQ(event.GetArgument2(), 5);
    ASSERT_TRUE(box.OnMessageClick(inside, event));
    EXPECT_EQ(event.GetId(), 4);

    EXPECT_TRUE(box.OnMouseMove(link));
    EXPECT_EQ(box.GetSkipState(), CTutorialMessageBox::kSkipOver);
    EXPECT_TRUE(box.OnMouseMove(inside));
    EXPECT_EQ(box.GetSkipState(), CTutorialMessageBox::kSkipNormal);
    EXPECT_FALSE(box.OnMouseMove(outside));

    // A click in the box while it fades in is taken but leaves it shown.
    Frames(box, 3);
    EXPECT_TRUE(box.OnClick(inside));
    EXPECT_TRUE(box.IsShown());
    Frames(box, 30);
    // By now 33 updates, or 660 ms, have passed and the fade-in is complete, so the same click
    // that was merely swallowed before dismisses the box.
    EXPECT_TRUE(box.OnClick(inside));
    EXPECT_FALSE(box.IsShown());
    EXPECT_FALSE(box.OnClick(inside)) << "a hidden box takes nothing";
}

TEST_F(TutorialMessageBoxTest, TheSkipLinkAsksFirstAndOnlyYesSwitchesTheTutorialOff)
{
    for (const char* answer : {"no_button", "yes_button"})
    {
        // A new window for each answer keeps the first round's dialog and tutorial mode out of the
        // second.
        CGameWindow& window = NewWindow();
        // Starting from mode 2 makes both answers visible: "no" has to leave the 2, and "yes" has
        // to turn it into 1.
        window.GetTutorial().SetMode(2);
        CTutorialMessageBox box;
        box.SetGameWindow(&window);
        box.Show(1520, {900.0f, 600.0f}, 0.0f, -1, true, true, false);
        Frames(box, 2);
        const CPointF link{float(box.GetSkipX() + 2), float(box.GetSkipY() + 2)};
        // Unlike a click on the body, one on the link works during the fade-in: only two updates
        // have run here.
        EXPECT_FALSE(box.OnClick(link)) << "the link's click is left to the game";
        EXPECT_EQ(box.GetSkipState(), CTutorialMessageBox::kSkipClicked);
        auto* dialog = dynamic_cast<CGenericDialog*>(window.GetModalWindow().Get());
        ASSERT_NE(dialog, nullptr) << "the confirmation over the game window";
        EXPECT_EQ(dialog->GetButtons(), CGenericDialog::kYesNo);
        EXPECT_EQ(dialog->GetTitleLabel()->GetText().GetText(),
                  std::u16string(mw::core::CStringTable::GetInstance().GetString(254)));
        // The press is handed straight to the dialog, and the frame after it lets the window drop
        // the answered dialog before the checks.
        dialog->OnEvent("pressed", dialog->GetButton(answer));
        Frame();
        EXPECT_FALSE(window.GetModalWindow());
        EXPECT_EQ(window.GetTutorial().GetMode(), std::string(answer) == "yes_button" ? 1 : 2) << answer;
        // The link keeps its clicked colour until the next message.
        box.OnMouseMove(link);
        EXPECT_EQ(box.GetSkipState(), CTutorialMessageBox::kSkipClicked);
        box.Show(1520, {900.0f, 600.0f}, 0.0f, -1, true, true, false);
        EXPECT_EQ(box.GetSkipState(), CTutorialMessageBox::kSkipNormal);
    }
}

TEST_F(TutorialMessageBoxTest, StyleReplacesFontsAndColoursThatAreGivenAndFound)
{
    CTutorialMessageBox box;
    // The font and the clicked colour are noted before SetStyle, so that the checks compare with
    // what the box really had.
    const mw::graphics::CFont* text = box.GetTextFont();
    const mw::graphics::CColor clicked = box.GetSkipColor(2);
    EXPECT_EQ(box.GetSkipColor(0).r, 166);
    box.SetStyle(mw::core::CFixedString88("no_such_font"), mw::core::CFixedString88("font20_sign"), {1, 2, 3, 255}, {4, 5, 6, 0}, {7, 8, 9, 0});
    EXPECT_EQ(box.GetTextFont(), text) << "an unknown font keeps the one before";
    ASSERT_NE(box.GetSkipFont(), nullptr);
    EXPECT_NE(box.GetSkipFont(), text);
    // The link's height follows its font, and since it is part of the box's height, a new style
    // also changes the size of later messages.
    EXPECT_EQ(box.GetSkipHeight(), box.GetSkipFont()->GetLineHeight());
    EXPECT_EQ(box.GetSkipColor(0).g, 2);
    EXPECT_EQ(box.GetSkipColor(1).r, 255) << "alpha 0 keeps the colour";
    EXPECT_EQ(box.GetSkipColor(2).r, clicked.r);
}

TEST_F(TutorialMessageBoxTest, ScreenPointsRightOfTheMiddleKeepTheirDistanceFromTheRightEdge)
{
    CTutorialMessageBox box;
    struct Case
    {
        int width, height;
        CPointF design, screen;
    };
    // The middle is 960. At 1440 wide, 1800 is 120 from the right edge and lands at 1440 - 120 =
    // 1320; at 1280 by 720 the distance shrinks to 80, giving 1200. That size has the design's
    // proportions, so only the 1440 rows tell the two edges apart.
    const Case cases[] = {
        {1920, 1080, {1800.0f, 900.0f}, {1800.0f, 900.0f}},
        {1440, 1080, {1800.0f, 900.0f}, {1320.0f, 900.0f}},
        {1440, 1080, {100.0f, 50.0f}, {100.0f, 50.0f}},
        {1280, 720, {1800.0f, 900.0f}, {1200.0f, 600.0f}},
        {1280, 720, {300.0f, 90.0f}, {200.0f, 60.0f}},
    };
    for (const Case& c : cases)
    {
        box.Layout(c.width, c.height, float(c.height) / 1080.0f);
        const CPointF at = box.DesignToScreen(c.design);
        EXPECT_NEAR(at.x, c.screen.x, 0.01f) << c.width << " " << c.design.x;
        EXPECT_NEAR(at.y, c.screen.y, 0.01f) << c.width << " " << c.design.x;
    }
    // The arrow goes to its anchor on the screen, at the screen's scale.
    box.Show(1520, {1700.0f, 960.0f}, 0.0f, -1, true, true, false);
    // The anchor keeps x 1700 at angle 0, right of the middle, so the arrow is expected at 1440 -
    // 220 = 1220.
    box.Layout(1440, 1080, 1.0f);
    EXPECT_NEAR(box.GetArrowClip().GetPosition().x, box.DesignToScreen(box.GetAnchor()).x, 0.01f);
    box.Layout(1280, 720, 2.0f / 3.0f);
    EXPECT_NEAR(box.GetArrowClip().GetSize().Height, box.GetArrowClip().GetTemplateRect().Height * 2.0f / 3.0f,
                0.01f);
}

} // namespace
} // namespace game::test
