// The gear room's throne moon: played on the demo's Level2 to its win with
// discs carried onto the throne's socket and the stack turned by its
// arrows; a light met by two notches shows red and keeps the puzzle open;
// the lights wait for the end of a turn; a press while a disc is held
// sends it home; the carried disc's corners stay in their field; skips that
// end in one completion with every light green (also during a turn); a
// restored game that starts with every disc at home; and settings it
// cannot use, none of which make a skip hang or fail.

#include <gtest/gtest.h>

#include <string>

#include "game/minigames/MinigameEvents.h"
#include "game/minigames/ThroneMoonGame.h"
#include "game/shell/EventDispatcher.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"
#include "qe/StateBuffer.h"
#include "tests/game/minigames/CycleMinigameFixtures.h"
#include "tests/game/minigames/MadeUpPuzzleFixture.h"

namespace game::test
{
namespace
{

using Game = CThroneMoonGame;

bool IsShown(const qe::CSceneObject* object)
{
    return object && !object->HasStateFlag(qe::StateHidden);
}

class ThroneMoonGameTest : public CycleWindowTest
{
protected:
    Game* Throne() { return FirstMinigame<Game>(Window().GetMinigamesManager()); }
    void OpenThrone()
    {
        OpenScene("ms_throne_moon");
        ASSERT_NE(Throne(), nullptr);
        m_Progress = Window().GetMap()->GetProgress();
    }
    mw::core::CPointF DiscAt(int32_t d) { return Throne()->GetDetails()[size_t(d)].area->GetPosition(); }
    mw::core::CPointF ButtonAt(int32_t b) { return Throne()->GetButton(b).area->GetPosition(); }
    bool Press(mw::core::CPointF scene) { return Throne()->OnMouseClick(ScreenOf(scene.x, scene.y)); }
    bool Hover(mw::core::CPointF scene) { return Throne()->OnMouseMove(ScreenOf(scene.x, scene.y)); }
    // The disc carried onto the socket through the window's handlers.
    void Stack(int32_t d)
    {
        ASSERT_TRUE(ClickAt(DiscAt(d)));
        ASSERT_EQ(Throne()->GetHeld(), d);
        const mw::core::CPointF centre = Throne()->GetCenter();
        for (float t = 0.25f; t <= 1.0f; t += 0.25f)
        {
            const mw::core::CPointF at = DiscAt(d) + (centre - DiscAt(d)) * t;
            const mw::core::CPointF screen = ScreenOf(at.x, at.y);
            Window().OnMouseMove({int32_t(screen.x), int32_t(screen.y)}, 0, 0);
        }
        ClickAt(centre);
        ASSERT_EQ(Throne()->GetHeld(), -1);
        ASSERT_EQ(Throne()->GetStack().back(), d);
    }
    // Presses of an arrow, each turn run out.
    void Turn(int32_t button, int presses)
    {
        for (int i = 0; i < presses; ++i)
        {
            ClickAt(ButtonAt(button));
            ASSERT_TRUE(Throne()->IsTurning());
            Run(Game::kTurnMs + 40);
            ASSERT_FALSE(Throne() && Throne()->IsTurning());
        }
    }
    std::vector<int32_t> LightStates()
    {
        std::vector<int32_t> states;
        for (const Game::SLight& light : Throne()->GetLights())
            states.push_back(light.state);
        return states;
    }
    void ExpectGlowingOnce() { ExpectFinishedOnce<Game>("ms_throne_moon", "tm_glow", m_Progress, 3000); }

    int32_t m_Progress = 0;
};

TEST_F(ThroneMoonGameTest, DiscsStackedAndTurnedUntilEveryLightIsGreenWinTheThroneOnce)
{
    OpenThrone();
    // Largest at the bottom: each disc goes on after the stack has turned.
    Stack(0);
    EXPECT_EQ(LightStates(), (std::vector<int32_t>{1, 1, 1, 0, 0, 0, 0, 0}));
    Turn(Game::ButtonLeft, 3);
    EXPECT_EQ(LightStates(), (std::vector<int32_t>{0, 0, 0, 0, 0, 1, 1, 1}));
    Stack(1);
    Turn(Game::ButtonLeft, 1);
    Stack(2);
    Turn(Game::ButtonLeft, 1);
    // Every turn ends with each disc drawn as it is counted.
    for (int32_t d : Throne()->GetStack())
    {
        const Game::SDetail& disc = Throne()->GetDetails()[size_t(d)];
        EXPECT_EQ(disc.shownRotation, float(disc.rotation)) << d;
    }
    EXPECT_EQ(Throne()->GetDetails()[0].rotation, 135);
    EXPECT_EQ(LightStates(), (std::vector<int32_t>{0, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(Throne()->IsWon());
    Stack(3);
    ASSERT_TRUE(Throne()->IsWon());
    EXPECT_EQ(LightStates(), std::vector<int32_t>(8, Game::LightGreen));
    EXPECT_NE(CEventDispatcher::GetInstance().GetLastEvent().GetId(), kMinigameSkippedEvent);
    // The scene shows the stack now, each disc turned where it lies.
    for (const Game::SDetail& disc : Throne()->GetDetails())
    {
        EXPECT_TRUE(IsShown(disc.image));
        EXPECT_FALSE(IsShown(disc.shadow));
        EXPECT_NEAR(disc.image->GetPosition().x, 960.0f, 0.5f);
    }
    ExpectGlowingOnce();
}

TEST_F(ThroneMoonGameTest, TwoNotchesOnALightShowRedAndTheLightsWaitForTheTurnsEnd)
{
    OpenThrone();
    Stack(0);
    Stack(3);
    // Both discs point a notch at angle 0.
    EXPECT_EQ(LightStates()[0], Game::LightRed);
    EXPECT_FALSE(Throne()->IsWon());
    ClickAt(ButtonAt(Game::ButtonRight));
    EXPECT_EQ(LightStates(), std::vector<int32_t>(8, Game::LightOff));
    // While it turns, clicks and moves are refused.
    EXPECT_FALSE(Press(Throne()->GetCenter()));
    EXPECT_FALSE(Hover(DiscAt(1)));
    Run(Game::kTurnMs / 2);
    EXPECT_EQ(LightStates(), std::vector<int32_t>(8, Game::LightOff));
    Run(Game::kTurnMs / 2 + 40);
    EXPECT_EQ(LightStates(), (std::vector<int32_t>{0, 2, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Throne()->GetButton(Game::ButtonRight).state, Game::ButtonNormal);

    // The top disc comes off with a click on the socket, and the lights follow at once.
    EXPECT_FALSE(Press(Throne()->GetCenter()));
    EXPECT_EQ(Throne()->GetHeld(), 3);
    EXPECT_EQ(LightStates(), (std::vector<int32_t>{0, 1, 1, 1, 0, 0, 0, 0}));
    // A press of an arrow while holding puts the disc back home and turns nothing.
    const mw::core::CPointF home = Throne()->GetDetails()[3].home;
    EXPECT_FALSE(Press(ButtonAt(Game::ButtonLeft)));
    EXPECT_EQ(Throne()->GetHeld(), -1);
    EXPECT_FALSE(Throne()->IsTurning());
    EXPECT_EQ(Throne()->GetDetails()[3].image->GetPosition(), home);
    EXPECT_TRUE(IsShown(Throne()->GetDetails()[3].image));
    // Taken from home, the click is the minigame's.
    EXPECT_TRUE(Press(DiscAt(2)));
}

TEST_F(ThroneMoonGameTest, ACarriedDiscKeepsItsCornersInsideItsField)
{
    OpenThrone();
    Game& throne = *Throne();
    ASSERT_TRUE(Press(DiscAt(1)));
    // The second disc is 340 wide: its corners span 170 either way.
    const struct
    {
        mw::core::CPointF at;
        bool allowed;
    } cases[] = {
        {{960, 470}, true},   {{425, 470}, true},  {{424, 470}, false}, {{1495, 470}, true},
        {{1496, 470}, false}, {{960, 170}, true},  {{960, 169}, false}, {{960, 560}, true},
        {{960, 700}, false},  {{600, 620}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(throne.CanPlaceHeld(1, c.at), c.allowed) << c.at.x << " " << c.at.y;
    // The pointer itself keeps to its band; a refused move leaves the disc where it was.
    EXPECT_TRUE(Hover({960.0f, 470.0f}));
    EXPECT_EQ(throne.GetDetails()[1].image->GetPosition(), (mw::core::CPointF{960.0f, 470.0f}));
    EXPECT_FALSE(Hover({1700.0f, 470.0f}));
    EXPECT_FALSE(Hover({424.0f, 470.0f}));
    EXPECT_EQ(throne.GetDetails()[1].image->GetPosition(), (mw::core::CPointF{960.0f, 470.0f}));
    // Let go beside the socket, it goes home.
    EXPECT_FALSE(Press({700.0f, 300.0f}));
    EXPECT_EQ(throne.GetDetails()[1].image->GetPosition(), throne.GetDetails()[1].home);
}

TEST_F(ThroneMoonGameTest, ASkipLightsEveryLightGreenOnceAlsoDuringATurn)
{
    for (const bool turning : {false, true})
    {
        SCOPED_TRACE(turning ? "during a turn" : "with a disc held");
        Restart();
        OpenThrone();
        Stack(0);
        if (turning)
            ClickAt(ButtonAt(Game::ButtonRight));
        else
            ASSERT_TRUE(Press(DiscAt(2)));
        Window().GetMinigamesManager().SkipActiveMinigame();
        EXPECT_EQ(CEventDispatcher::GetInstance().GetLastEvent().GetId(), kMinigameSkippedEvent);
        ASSERT_TRUE(Throne()->IsWon());
        EXPECT_FALSE(Throne()->IsTurning());
        EXPECT_EQ(Throne()->GetHeld(), -1);
        EXPECT_EQ(Throne()->GetStack().size(), 4u);
        EXPECT_EQ(LightStates(), std::vector<int32_t>(8, Game::LightGreen));
        Window().GetMinigamesManager().SkipActiveMinigame();
        ExpectGlowingOnce();
    }
}

TEST_F(ThroneMoonGameTest, ARestoredGameStartsWithEveryDiscAtHome)
{
    OpenThrone();
    Stack(0);
    Turn(Game::ButtonRight, 1);
    Stack(1);
    EXPECT_TRUE(SavedState(*Throne()).empty());
    SaveAndReopen("ms_throne_moon");
    ASSERT_NE(Throne(), nullptr);
    qe::CStateReader nothing(nullptr, 0);
    EXPECT_TRUE(Throne()->LoadState(nothing));
    EXPECT_TRUE(Throne()->GetStack().empty());
    for (const Game::SDetail& disc : Throne()->GetDetails())
    {
        EXPECT_TRUE(IsShown(disc.image));
        EXPECT_TRUE(IsShown(disc.shadow));
        EXPECT_EQ(disc.rotation, 0);
    }
    EXPECT_EQ(LightStates(), std::vector<int32_t>(8, Game::LightOff));
    Stack(2);
}

// --- Settings of the test's own ---------------------------------------------

class ThroneMoonDataTest : public MadeUpPuzzleTest
{
protected:
    Game* Throne() { return FirstMinigame<Game>(Manager()); }
    // Twelve discs d1..d12 with their shadows and areas, light groups l1, l2
    // (l2 without its clips), arrows and a socket.
    static std::string Objects()
    {
        auto box = [](int x, int y, int h) {
            const std::string l = std::to_string(x - h), r = std::to_string(x + h);
            const std::string t = std::to_string(y - h), b = std::to_string(y + h);
            return "<point offset=\"" + l + " " + t + "\"/><point offset=\"" + r + " " + t + "\"/><point offset=\"" +
                   r + " " + b + "\"/><point offset=\"" + l + " " + b + "\"/>";
        };
        std::string xml = "<area id=\"hud_area\" guid=\"GHud\">" + box(100, 1000, 50) + "</area>";
        for (int i = 1; i <= 12; ++i)
        {
            const std::string n = std::to_string(i), x = std::to_string(300 + 100 * i);
            xml += "<image id=\"d" + n + "\" guid=\"GD" + n + "\" offset=\"" + x + " 200\" size=\"60 60\"/>";
            xml += "<image id=\"s" + n + "\" guid=\"GS" + n + "\" offset=\"" + x + " 210\" size=\"60 60\"/>";
            xml += "<area id=\"a" + n + "\" guid=\"GA" + n + "\">" + box(300 + 100 * i, 200, 30) + "</area>";
        }
        xml += "<group id=\"l1\" guid=\"GL1\"><clip id=\"clip_green\" guid=\"GG1\" offset=\"0 0\" size=\"1 1\"/>"
               "<clip id=\"clip_red\" guid=\"GR1\" offset=\"0 0\" size=\"1 1\"/></group>"
               "<group id=\"l2\" guid=\"GL2\"><image id=\"x\" guid=\"GX2\" offset=\"0 0\" size=\"1 1\"/></group>"
               "<area id=\"right\" guid=\"GRight\">" +
               box(1200, 800, 40) + "</area><area id=\"centre\" guid=\"GCentre\">" + box(960, 500, 100) +
               "</area><image id=\"ring\" guid=\"GRing\" offset=\"960 500\" size=\"10 10\"/>";
        return xml;
    }
    static std::string Detail(int i, const std::string& notches, const char* image = nullptr)
    {
        const std::string n = std::to_string(i);
        return "<detail area=\"a" + n + "\" image=\"" + (image ? image : ("d" + n).c_str()) + "\" shadow=\"s" + n +
               "\" center_offset=\"30 30\">" + notches + "</detail>";
    }
    static std::string File(const std::string& details, const std::string& rightAngle, bool back = true)
    {
        return std::string("<?xml version=\"1.0\"?><throne>") + (back ? "<rotation_back obj=\"ring\"/>" : "") +
               "<Details center_pos=\"960 500\">" + details +
               "</Details><Lihgts><l qroup=\"l1\" angle=\"0\"/><l qroup=\"l2\" angle=\"180\"/></Lihgts>"
               "<ButtonRight area=\"right\" angle=\"" +
               rightAngle + "\"/><AreaCenter area=\"centre\"/></throne>";
    }
};

TEST_F(ThroneMoonDataTest, SettingsItCannotUseAreReportedAndASkipNeverHangsOrFails)
{
    std::string twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += Detail(i, "");
    const std::string half = "<n angle=\"0\"/>";
    const struct
    {
        const char* what;
        std::string file;
        const char* report;
        size_t details;
    } cases[] = {
        {"a right arrow that does not turn", File(Detail(1, half) + Detail(2, half), "0"), "no stack lights", 2},
        {"a right arrow turning backwards", File(Detail(1, half) + Detail(2, half), "-180"), "lacks its clips", 2},
        {"notches that no turn can part", File(Detail(1, half + half), "90"), "no stack lights", 1},
        {"more than ten discs", File(twelve, "90"), "more than 10 details", 10},
        {"angles far below a turn", File(Detail(1, "<n angle=\"-7200\"/>") + Detail(2, "<n angle=\"-900\"/>"), "-1000"),
         "lacks its clips", 2},
        {"a disc whose picture is missing", File(Detail(1, half, "nowhere") + Detail(2, half), "180"),
         "has no picture or shadow", 1},
        {"no ring to turn", File(Detail(1, half), "90", false), "names no \"rotation_back\"", 1},
        {"no document", "<throne", "no settings file", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Write("properties/minigames/throne.xml", c.file);
        m_Log.Mark();
        Start(Objects(), MinigameBlock("M", "throne_moon_game", {{"settings", "throne.xml"}}));
        ASSERT_NE(Throne(), nullptr);
        EXPECT_EQ(Throne()->GetDetails().size(), c.details);
        for (const Game::SDetail& detail : Throne()->GetDetails())
            for (int32_t notch : detail.notches)
                EXPECT_TRUE(notch >= 0 && notch < 360) << notch;
        Manager().SkipActiveMinigame();
        EXPECT_NE(m_Log.Since().find(c.report), std::string::npos) << m_Log.Since();
        ExpectPokedAndSkippedToItsEnd<Game>({400.0f, 960.0f, 1200.0f}, 500);
    }
}

} // namespace
} // namespace game::test
