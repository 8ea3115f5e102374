// The archive fountain on a scene of the tests' own: the four buttons pressed
// in order and out of it, the light and final timers, the reset lever, a
// skip that meets a win, a restored game, and settings files the fountain
// cannot be built from.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game/minigames/ArchiveFountainGame.h"
#include "tests/game/minigames/ToggleLockWorld.h"
#include "tests/support/LogFile.h"

namespace game::test
{
namespace
{

// Button n (1..4) takes clicks in a square of 140 from (200n, 400).
int ButtonX(int button)
{
    // The middle of the square, half of 140 in from its left edge: button 2 spans x 400 to 540 and
    // is clicked at 470.
    return 200 * button + 70;
}
// The same middle downwards, 400 + 70. Button() writes this 470 out again as text for the art's
// centre, so the two have to change together.
constexpr int kButtonY = 470;

std::string FountainObjects()
{
    // The ids fb1 to fb4 are what Button() names in its area attribute; a button whose area is not
    // in this scene is reported in the log.
    std::string xml;
    for (int b = 1; b <= 4; ++b)
        xml += SquareArea("fb" + std::to_string(b), 200 * b, 400, 140);
    // The lit image and the click area share one middle: the area runs from (1600, 800) for 140
    // units, so (1670, 870) is where PressLever() clicks and where the hover is tried. The ids
    // "on" and "normal" are looked up again by the lever test.
    return xml + "<group id=\"lever\" guid=\"GLever\"><image id=\"on\" guid=\"ILeverOn\" object_flags=\"2\" "
                 "offset=\"1670 870\" size=\"140 140\"/>" +
           SquareArea("normal", 1600, 800, 140) + "</group>";
}

std::string Button(int seq, int button)
{
    // The seq comes first in the arguments and the button second: Button(2, 1) is button 1, to be
    // pressed as the second one.
    return "<button clip_normal=\"none\" clip_on=\"mg_cave_chest_star\" clip_animation=\"mg_cave_chest_star\" "
           "art_pos_center_x=\"" +
           std::to_string(ButtonX(button)) + "\" art_pos_center_y=\"470\" seq=\"" + std::to_string(seq) +
           "\" area=\"fb" + std::to_string(button) + "\"/>";
}

// Buttons 1..4 with the seq values given; the right order is 2, 1, 3, 4.
std::string Settings(const std::string& buttons = Button(2, 1) + Button(1, 2) + Button(3, 3) + Button(4, 4))
{
    // A frame of the test world counts as 20 ms, so the light time of 1000 ms takes 50 frames and
    // the final time of 1500 ms takes 75. The frame counts in the tests below come from these two
    // values.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Settings time_light=\"1000\" final_clip_time=\"1500\" "
           "sound_on_move=\"over\" sound_on_click=\"press\" reset_sound_move=\"over\" reset_sound_click=\"lever\" "
           "reset_button_group=\"lever\">" +
           buttons + "</Settings>";
}

class ArchiveFountainTest : public ::testing::Test
{
protected:
    // Builds a whole new world with the given settings. The old world is destroyed first, then the
    // events are cleared, so nothing recorded by an earlier world, even while it goes away, can
    // count as a completion in the new one.
    void Start(const std::string& settings = Settings())
    {
        m_World.reset();
        Events().clear();
        m_World = std::make_unique<CToggleLockWorld>(
            FountainObjects(),
            MinigameBlock("MK", "archive_fountain", {{"name", "fountain"}}) + MarkWhenDone("MK", "runs"),
            std::map<std::string, std::string>{{"properties/minigames/archive_fountain_game.xml", settings}});
    }
    // Dereferences the pointer without a check, so a fountain must exist in the world; the broken
    // settings test asserts that before it calls this.
    CArchiveFountainGame& Fountain() const { return *m_World->Game<CArchiveFountainGame>(); }
    bool Press(int button) { return m_World->Click(float(ButtonX(button)), float(kButtonY)); }
    bool PressLever() { return m_World->Click(1670, 870); }
    // The fountain counts its buttons from 0, while Press() and the settings count from 1: button
    // 2 is IsLit(1).
    bool LitAll() const
    {
        for (size_t b = 0; b < 4; ++b)
            if (!Fountain().IsLit(b))
                return false;
        return true;
    }

    // Declared before the world, so the log is there before any world is built and outlives the
    // last one.
    mw::test::CLogFile m_Log;
    std::unique_ptr<CToggleLockWorld> m_World;
};

TEST_F(ArchiveFountainTest, TheRightOrderCompletesAfterTheFinalTimeAndOnlyOnce)
{
    Start();
    ASSERT_EQ(Fountain().GetButtonCount(), 4u);
    EXPECT_TRUE(Press(2));
    EXPECT_FALSE(Press(2)) << "a lit button takes no press";
    // The refused second press is not counted either, so the order stays intact for the presses
    // that follow.
    EXPECT_EQ(Fountain().GetPressedCount(), 1u);
    EXPECT_TRUE(Press(1));
    EXPECT_TRUE(Press(3));
    EXPECT_TRUE(Press(4));
    EXPECT_TRUE(LitAll());
    EXPECT_TRUE(Fountain().IsInOrder());
    // The fourth press picks the timer: the final one when all four came in order, the light one
    // otherwise. Only one of them starts.
    EXPECT_TRUE(Fountain().IsFinalTimerRunning());
    EXPECT_FALSE(Fountain().IsLightTimerRunning());
    // 74 frames are 1480 ms; the next one reaches 1500 ms and wins.
    m_World->Frames(74);
    EXPECT_FALSE(Fountain().IsWon()) << "1480 ms";
    m_World->Frames(1);
    EXPECT_TRUE(Fountain().IsWon());
    m_World->ExpectDoneOnce("runs");
}

TEST_F(ArchiveFountainTest, AWrongPressAnywhereKeepsAllFourLitForTheLightTimeThenDark)
{
    // Button 1 carries seq 2, so the order is broken from the first press, yet the fountain takes
    // all four presses before it reacts.
    Start();
    // The wrong press comes first; the rest are in their places.
    for (int button : {1, 2, 3, 4})
        EXPECT_TRUE(Press(button));
    EXPECT_FALSE(Fountain().IsInOrder());
    EXPECT_TRUE(Fountain().IsLightTimerRunning());
    EXPECT_FALSE(Fountain().IsFinalTimerRunning());
    EXPECT_FALSE(Press(3)) << "lit buttons take no clicks";
    // 49 frames are 980 ms, still lit; the 50th reaches the light time of 1000 ms and darkens all
    // four.
    m_World->Frames(49);
    EXPECT_TRUE(LitAll());
    m_World->Frames(1);
    EXPECT_FALSE(Fountain().IsLit(0));
    EXPECT_EQ(Fountain().GetPressedCount(), 0u);
    // Going dark also forgets the mistake: with nothing pressed the fountain counts as in order,
    // so a fresh try can win.
    EXPECT_TRUE(Fountain().IsInOrder());
    EXPECT_FALSE(Fountain().IsWon());

    // Pressed again in order: won.
    for (int button : {2, 1, 3, 4})
        Press(button);
    // One frame more than the 75 that the final time needs.
    m_World->Frames(76);
    m_World->ExpectDoneOnce("runs");
}

TEST_F(ArchiveFountainTest, TheLeverDarkensAtOnceButLeavesTheTimersRunning)
{
    Start();
    // Hovered, the lever shows its lit look.
    EXPECT_TRUE(m_World->Manager().OnMouseMove({1670, 870}));
    EXPECT_FALSE(FindChildOf(m_World->Object("lever"), "on")->HasStateFlag(qe::StateHidden));
    EXPECT_TRUE(FindChildOf(m_World->Object("lever"), "normal")->HasStateFlag(qe::StateHidden));
    // A point outside the lever and every button, so the hover ends and the lit look is hidden
    // again.
    m_World->Manager().OnMouseMove({100, 100});
    EXPECT_TRUE(FindChildOf(m_World->Object("lever"), "on")->HasStateFlag(qe::StateHidden));

    // During the light timer: dark at once; the timer still runs, and when it
    // expires it darkens what was pressed since.
    for (int button : {1, 2, 3, 4})
        Press(button);
    // 200 ms of the light time pass before the lever, and the 40 frames after it add 800 ms. The
    // timer therefore expires at 1000 ms counted from the fourth press, not from the lever.
    m_World->Frames(10);
    EXPECT_TRUE(PressLever());
    EXPECT_FALSE(Fountain().IsLit(0));
    EXPECT_TRUE(Fountain().IsLightTimerRunning());
    // The lever made button 2 dark, so it takes a press again although the light timer is still
    // running.
    EXPECT_TRUE(Press(2));
    m_World->Frames(40);
    EXPECT_FALSE(Fountain().IsLit(1));
    EXPECT_EQ(Fountain().GetPressedCount(), 0u);

    // During the final timer: dark, and the fountain still completes.
    for (int button : {2, 1, 3, 4})
        Press(button);
    // The lever clears the presses but does not take the win back: once the final timer has
    // started, its end alone completes the fountain.
    EXPECT_TRUE(PressLever());
    EXPECT_EQ(Fountain().GetPressedCount(), 0u);
    EXPECT_TRUE(Fountain().IsFinalTimerRunning());
    m_World->Frames(76);
    m_World->ExpectDoneOnce("runs");
}

TEST_F(ArchiveFountainTest, ASkipCompletesOnceAlsoWhenItMeetsAWin)
{
    Start();
    for (int button : {2, 1, 3, 4})
        Press(button);
    // Stops 20 ms before the win. The direct skip, the frame that reaches 1500 ms and the skip by
    // name then give three chances to complete, of which one may count.
    m_World->Frames(74);
    Fountain().Skip();
    m_World->Frames(1);
    // The name is the block argument set in Start().
    m_World->Manager().SkipByName(mw::core::CFixedString88("fountain"));
    m_World->ExpectDoneOnce("runs");

    // A new world with a single press, so no timer is running when this skip comes.
    Start();
    Press(2);
    m_World->SkipAndExpectDone("runs", "a skip mid-game");
}

TEST_F(ArchiveFountainTest, NothingIsSavedAndARestoredGameStartsDark)
{
    Start();
    Press(2);
    Press(1);
    // Empty even with two buttons pressed: progress inside the fountain is not part of a saved
    // game.
    EXPECT_TRUE(SavedState(Fountain()).empty());
    ASSERT_TRUE(m_World->SaveAndLoad());
    // A restored game builds the fountain anew: every button dark, in order.
    Start();
    // Since nothing is written, reading back no bytes has to succeed and leave the fountain dark.
    ASSERT_TRUE(Accepts(Fountain(), {}));
    EXPECT_EQ(Fountain().GetPressedCount(), 0u);
    EXPECT_FALSE(Fountain().IsLit(0));
    EXPECT_TRUE(Fountain().IsInOrder());
    EXPECT_FALSE(Accepts(Fountain(), {1, 2, 3, 4})) << "bytes it never wrote are left unread";
}

TEST_F(ArchiveFountainTest, SettingsItCannotBeBuiltFromAreReportedAndTheFountainCanBeSkipped)
{
    // Each case gives the text the log must hold and the number of buttons left. Fewer than four
    // buttons leave none at all, while a surplus button, bad seq values or unknown areas still
    // leave four.
    const struct
    {
        const char* what;
        std::string settings;
        const char* logged;
        size_t buttons;
    } cases[] = {
        {"three buttons", Settings(Button(1, 1) + Button(2, 2) + Button(3, 3)), "holds 3 buttons, not 4", 0},
        {"a fifth button", Settings(Button(2, 1) + Button(1, 2) + Button(3, 3) + Button(4, 4) + Button(5, 4)),
         "only the first 4 are used", 4},
        {"a seq twice", Settings(Button(1, 1) + Button(1, 2) + Button(3, 3) + Button(4, 4)), "not 1 to 4 each once", 4},
        {"a seq out of range", Settings(Button(0, 1) + Button(2, 2) + Button(3, 3) + Button(9, 4)), "not 1 to 4", 4},
        {"areas the scene lacks",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><Settings><button area=\"x1\"/><button area=\"x2\"/><button area=\"x3\"/><button area=\"x4\"/></Settings>",
         "Id: 'x1'", 4},
        {"no file", "", "holds 0 buttons", 0},
    };
    for (const auto& c : cases)
    {
        Start(c.settings);
        ASSERT_NE(m_World->Game<CArchiveFountainGame>(), nullptr) << c.what;
        EXPECT_NE(m_Log.Read().find(c.logged), std::string::npos) << c.what;
        EXPECT_EQ(Fountain().GetButtonCount(), c.buttons) << c.what;
        // Button 1 goes first on purpose: in the case with a fifth button the first four are a
        // sound set with the order 2, 1, 3, 4, and this sequence must not solve it. The last two
        // presses meet buttons that may already be lit or absent.
        for (int button : {1, 2, 3, 4, 1, 2})
            Press(button);
        m_World->Manager().OnMouseMove({1670, 870});
        PressLever();
        m_World->Frames(60);
        EXPECT_FALSE(m_World->Done()) << c.what << ": won from broken settings";
        // A fountain that cannot be played must still let the player go on, so the skip has to
        // complete it in each case.
        m_World->SkipAndExpectDone("runs", c.what);
    }
}

} // namespace
} // namespace game::test
