// The minigame help and skip buttons: the help panel's pin, its leaving
// after the pointer went away and its return on hover, and the skip
// button's charge on both difficulties, a switch half way, a swallowed
// click on the uncharged button and the developer's ready key.

#include <gtest/gtest.h>

#include <string>

#include "core/Log.h"
#include "core/StringTable.h"
#include "game/hud/MinigameHelpButton.h"
#include "game/hud/MinigameSkipButton.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/game/hud/HudSounds.h"
#include "tests/graphics/TextureFixtures.h"

namespace
{

using namespace mw::test;
using game::CMinigameHelpButton;
using game::CMinigameSkipButton;
using mw::core::CPointF;

// The help panel's background (600x200) and one description, string 5.
struct CButtonsData : CHudSoundFolder
{
    CButtonsData() : CHudSoundFolder({"compass_click", "button_press", "button_over"})
    {
        ready = ready && DeclareSurfaces(dir.Path(), {{"windows_miniframe_large_help_panel", 600, 200}});
        const std::string strings = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings><s id='5'>Turn the "
                                    "rings</s></strings>\n";
        ready = ready && mw::core::CStringTable::GetInstance().BuildFromXml(strings.data(), strings.size());
    }
};

CButtonsData& Data()
{
    static CButtonsData s_Data;
    return s_Data;
}

class MinigameButtons : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Data().ready); }

    template <typename Button>
    static void Run(Button& button, int ms, int step = 50)
    {
        for (int t = 0; t < ms; t += step)
            button.Update(uint32_t(step));
    }
    // A shown help panel on a 1920x1080 screen and the middle of its "?".
    static CPointF Question(const CMinigameHelpButton& help)
    {
        const mw::graphics::RectF area = help.GetQuestionArea();
        return {area.X + area.Width / 2.0f, area.Y + area.Height / 2.0f};
    }
    static CPointF PanelPoint(const CMinigameHelpButton& help)
    {
        const mw::graphics::RectF panel = help.GetRect();
        return {panel.X + 20.0f, panel.Y + 100.0f};
    }
    static constexpr CPointF kAway{100.0f, 100.0f};
};

TEST_F(MinigameButtons, HelpPanelSitsOnTheBottomEdgeWithItsQuestionMarkOnTop)
{
    CMinigameHelpButton help;
    help.Resize(1920, 1080, 1.0f);
    help.ShowDescription(5);
    EXPECT_TRUE(help.IsActive());
    EXPECT_TRUE(help.IsPinned());
    EXPECT_EQ(help.GetAwayTime(), -1);
    const mw::graphics::RectF panel = help.GetRect();
    EXPECT_FLOAT_EQ(panel.X, 660.0f);
    EXPECT_FLOAT_EQ(panel.Width, 600.0f);
    const mw::graphics::RectF question = help.GetQuestionArea();
    EXPECT_FLOAT_EQ(question.X, 910.0f);
    EXPECT_FLOAT_EQ(question.Y, panel.Y);
    EXPECT_FLOAT_EQ(question.Width, 100.0f);
    EXPECT_FLOAT_EQ(question.Height, 60.0f);

    // On a half-size screen the same design point is at half the pixels.
    help.Resize(960, 540, 0.5f);
    EXPECT_TRUE(help.OnMouseUp({Question(help).x * 0.5f, Question(help).y * 0.5f}));
    EXPECT_FALSE(help.OnMouseUp({10.0f, 10.0f}));
}

TEST_F(MinigameButtons, UnpinnedHelpLeavesTwoSecondsAfterThePointerWentAway)
{
    CMinigameHelpButton help;
    help.Resize(1920, 1080, 1.0f);
    help.ShowDescription(5);
    const int presses = Playing("button_press");

    // Pinned: the pointer away for long changes nothing.
    EXPECT_FALSE(help.OnMouseMove(kAway));
    Run(help, 5000);
    EXPECT_TRUE(help.IsActive());

    // One click on "?" unpins once its animation ends.
    EXPECT_TRUE(help.OnClick(Question(help)));
    EXPECT_EQ(Playing("button_press") - presses, 1);
    Run(help, 950);
    EXPECT_TRUE(help.IsPinned());
    Run(help, 50);
    EXPECT_FALSE(help.IsPinned());

    // The away count started with the last move away and runs from the
    // frame that unpinned it.
    Run(help, 1900);
    EXPECT_TRUE(help.IsActive());
    Run(help, 100);
    EXPECT_FALSE(help.IsActive());
    EXPECT_EQ(help.GetAwayTime(), -1);

    // Hovering where the panel is brings the description back, still unpinned.
    help.Resize(1920, 1080, 1.0f);
    EXPECT_TRUE(help.OnMouseMove(PanelPoint(help)));
    EXPECT_TRUE(help.IsActive());
    EXPECT_EQ(help.GetTextId(), 5);
    EXPECT_FALSE(help.IsPinned());
}

TEST_F(MinigameButtons, TwoQuickClicksLeaveThePinAndAHoveredPanelStays)
{
    CMinigameHelpButton help;
    help.Resize(1920, 1080, 1.0f);
    help.ShowDescription(5);
    EXPECT_TRUE(help.OnClick(Question(help)));
    Run(help, 500);
    EXPECT_TRUE(help.OnClick(Question(help)));
    Run(help, 1500);
    EXPECT_TRUE(help.IsPinned()) << "one toggle for the second click, one when the animation ends";

    // A click on the panel but not on "?" is taken and toggles nothing.
    EXPECT_TRUE(help.OnClick(PanelPoint(help)));
    EXPECT_FALSE(help.OnClick(kAway));
    Run(help, 1500);
    EXPECT_TRUE(help.IsPinned());

    // Unpinned, but the pointer rests on the panel: it never leaves.
    help.OnClick(Question(help));
    Run(help, 1000);
    ASSERT_FALSE(help.IsPinned());
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_TRUE(help.OnMouseMove(PanelPoint(help)));
        help.Update(100);
    }
    EXPECT_TRUE(help.IsActive());
    // Over "?" the hand shows and "button_over" sounds once.
    const int overs = Playing("button_over");
    help.OnMouseMove(Question(help));
    help.OnMouseMove(Question(help));
    EXPECT_TRUE(help.IsHovered());
    EXPECT_EQ(Playing("button_over") - overs, 1);

    help.Hide();
    EXPECT_FALSE(help.IsActive());
}

TEST_F(MinigameButtons, SkipChargesOverSixtyOrNinetySeconds)
{
    const struct
    {
        int32_t difficulty;
        int32_t chargeMs;
    } cases[] = {{0, 60000}, {1, 90000}, {7, 60000}};
    for (const auto& c : cases)
    {
        CMinigameSkipButton skip;
        skip.SetDifficulty(c.difficulty);
        skip.Reset();
        EXPECT_EQ(skip.GetChargeTime(), c.chargeMs) << c.difficulty;
        const int clicks = Playing("compass_click");
        Run(skip, c.chargeMs - 100, 100);
        EXPECT_EQ(skip.GetState(), CMinigameSkipButton::Charging) << c.difficulty;
        EXPECT_EQ(skip.GetRemaining(), 100);
        skip.Update(250);
        EXPECT_EQ(skip.GetState(), CMinigameSkipButton::Charged) << c.difficulty;
        EXPECT_EQ(skip.GetRemaining(), 0);
        EXPECT_EQ(Playing("compass_click") - clicks, 1);
    }
}

TEST_F(MinigameButtons, SkipKeepsTheChargedFractionAcrossADifficultySwitch)
{
    CMinigameSkipButton skip;
    skip.Reset();
    Run(skip, 30000, 1000);
    skip.SetDifficulty(1);
    EXPECT_EQ(skip.GetChargeTime(), 90000);
    EXPECT_EQ(skip.GetRemaining(), 45000) << "half charged stays half charged";
    Run(skip, 9000, 1000);
    skip.SetDifficulty(0);
    EXPECT_EQ(skip.GetRemaining(), 24000);
    // A charged button keeps its charge; Reset starts a full charge.
    skip.MakeReady();
    skip.SetDifficulty(1);
    EXPECT_EQ(skip.GetState(), CMinigameSkipButton::Charged);
    skip.Reset();
    EXPECT_EQ(skip.GetState(), CMinigameSkipButton::Charging);
    EXPECT_EQ(skip.GetRemaining(), 90000);
}

TEST_F(MinigameButtons, SkipSwallowsClicksInItsAreasWhileCharging)
{
    CMinigameSkipButton skip;
    skip.Resize(1920, 1080, 1.0f);
    skip.Reset();
    const int presses = Playing("button_press");
    // Inside either area, at a half-size screen too.
    for (CPointF inside : {CPointF{1579.0f, 900.0f}, CPointF{1680.0f, 1050.0f}})
    {
        EXPECT_TRUE(skip.OnClick(inside));
        EXPECT_TRUE(skip.OnMouseUp(inside));
        EXPECT_TRUE(skip.OnMouseMove(inside));
        EXPECT_FALSE(skip.IsHovered()) << "only a charged button lights up";
    }
    EXPECT_FALSE(skip.OnClick({1500.0f, 900.0f}));
    EXPECT_FALSE(skip.OnMouseMove({1579.0f, 880.0f}));
    EXPECT_EQ(skip.GetState(), CMinigameSkipButton::Charging);
    EXPECT_EQ(Playing("button_press") - presses, 0);

    skip.Resize(960, 540, 0.5f);
    EXPECT_TRUE(skip.OnClick({1579.0f * 0.5f, 900.0f * 0.5f}));
    EXPECT_FALSE(skip.OnClick({1579.0f, 900.0f}));

    skip.MakeReady();
    const int overs = Playing("button_over");
    EXPECT_TRUE(skip.OnMouseMove({790.0f, 450.0f}));
    EXPECT_TRUE(skip.OnMouseMove({791.0f, 450.0f}));
    EXPECT_TRUE(skip.IsHovered());
    EXPECT_EQ(Playing("button_over") - overs, 1);
}

} // namespace
