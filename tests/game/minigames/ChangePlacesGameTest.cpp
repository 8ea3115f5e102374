// Change places on a scene of the tests' own: a move's eased slide and its
// end, the win (also through similar parts), the restart button, hovers,
// skipping, and settings that are no puzzle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/ChangePlacesGame.h"
#include "game/minigames/MinigameKit.h"
#include "tests/game/minigames/ToggleLockWorld.h"
#include "tests/support/LogFile.h"

namespace game::test
{
namespace
{

// Place n of four lies at (200 + 200 n, 300). Buttons are squares of 100 at
// (100 + 200 b, 800); the restart button at (1500, 800).
float PlaceX(int place)
{
    return float(200 + 200 * place);
}

std::string ChangeObjects()
{
    std::string xml;
    for (int p = 1; p <= 4; ++p)
        xml += "<image id=\"part" + std::to_string(p) + "\" guid=\"IPart" + std::to_string(p) +
               "\" offset=\"0 0\" size=\"80 80\"/>";
    for (int b = 1; b <= 3; ++b)
    {
        const std::string n = std::to_string(b);
        xml += SquareArea("btn" + n, 100 + 200 * b, 800, 100);
        xml += "<image id=\"art" + n + "\" guid=\"IArt" + n + "\" object_flags=\"2\" offset=\"0 0\" size=\"10 10\"/>";
        xml += "<image id=\"light" + n + "\" guid=\"ILight" + n + "\" object_flags=\"2\" offset=\"0 0\" size=\"10 10\"/>";
    }
    xml += SquareArea("restart", 1500, 800, 100);
    xml += "<image id=\"rart\" guid=\"IRArt\" object_flags=\"2\" offset=\"0 0\" size=\"10 10\"/>";
    xml += "<image id=\"rlight\" guid=\"IRLight\" object_flags=\"2\" offset=\"0 0\" size=\"10 10\"/>";
    return xml;
}

struct ChangeData
{
    // Start place of each part.
    std::vector<std::string> start = {"0", "1", "2", "3"};
    // Each button's places; button 1 swaps 0 and 1, button 2 cycles 1 2 3, button 3 moves place 2 alone.
    std::vector<std::vector<std::string>> buttons = {{"0", "1"}, {"1", "2", "3"}, {"2"}};
    std::vector<std::vector<int>> similar;
    int parts = 4;
    bool restart = true;
};

std::string ChangeFile(const ChangeData& d)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Settings move_sound=\"slide\" click_sound=\"click\">"
                      "<Parts>";
    for (int p = 0; p < d.parts; ++p)
        xml += "<Part id=\"part" + std::to_string(p % 4 + 1) + "\" pos=\"" + std::to_string(int(PlaceX(p % 4))) +
               " 300\"/>";
    for (const auto& group : d.similar)
    {
        xml += "<similar>";
        for (int n : group)
            xml += "<i num=\"" + std::to_string(n) + "\"/>";
        xml += "</similar>";
    }
    xml += "<Other id=\"ignored\"/></Parts><Buttons>";
    for (size_t b = 0; b < d.buttons.size(); ++b)
    {
        const std::string n = std::to_string(b % 3 + 1);
        xml += "<button area=\"btn" + n + "\" art=\"art" + n + "\" light=\"light" + n + "\">";
        for (const auto& place : d.buttons[b])
            xml += "<p num=\"" + place + "\"/>";
        xml += "</button>";
    }
    xml += "</Buttons><StartField>";
    for (const auto& place : d.start)
        xml += "<part place=\"" + place + "\"/>";
    xml += "</StartField>";
    if (d.restart)
        xml += "<RestartButton area=\"restart\" art=\"rart\" light=\"rlight\"/>";
    return xml + "</Settings>";
}

class ChangePlacesTest : public ::testing::Test
{
protected:
    void Start(const ChangeData& data) { Start(ChangeFile(data)); }
    void Start(const std::string& file, const std::string& settings = "change.xml")
    {
        m_World.reset();
        Events().clear();
        mw::test::Arguments arguments = {{"name", "change"}};
        if (!settings.empty())
            arguments.push_back({"settings", settings});
        m_World = std::make_unique<CToggleLockWorld>(
            ChangeObjects(), MinigameBlock("MK", "change_places_game", arguments) + MarkWhenDone("MK", "solved"),
            std::map<std::string, std::string>{{"properties/minigames/change.xml", file}});
    }
    CChangePlacesGame* Game() const { return m_World->Game<CChangePlacesGame>(); }
    bool Press(int button) { return m_World->Click(float(150 + 200 * button), 850); }
    bool PressRestart() { return m_World->Click(1550, 850); }
    mw::core::CPointF PartAt(int part) const
    {
        return m_World->Object(("part" + std::to_string(part + 1)).c_str())->GetPosition();
    }
    bool Shown(const char* id) const { return !m_World->Object(id)->HasStateFlag(qe::StateHidden); }

    mw::test::CLogFile m_Log;
    std::unique_ptr<CToggleLockWorld> m_World;
};

TEST_F(ChangePlacesTest, AButtonSlidesItsPartsOnePlaceOnAndTheLastMoveWins)
{
    ChangeData data;
    // Parts 1, 2, 3 stand on places 3, 1, 2: one press of button 2 brings them home.
    data.start = {"0", "3", "1", "2"};
    Start(data);
    CChangePlacesGame& game = *Game();
    EXPECT_EQ(PartAt(1), (mw::core::CPointF{PlaceX(3), 300}));
    EXPECT_EQ(game.GetBoard().GetPart(1), 2);

    EXPECT_TRUE(Press(2));
    EXPECT_EQ(game.GetMovingButton(), 1);
    EXPECT_TRUE(Shown("art2"));
    EXPECT_FALSE(Press(1)) << "no click while a move runs";
    EXPECT_FALSE(Press(2));
    // The part on place 3 (part 1) runs back to place 1, 400 units, eased and truncated.
    m_World->Frames(25);
    const float x = PartAt(1).x;
    EXPECT_EQ(x, float(int(x))) << "whole units";
    EXPECT_NEAR(PlaceX(3) - x, 400.0f * 0.7071f, 1.0f);
    EXPECT_EQ(PartAt(3).x, PlaceX(2) + float(int(200.0f * 0.70710678f)));
    m_World->Frames(24);
    EXPECT_TRUE(game.IsMoving()) << "980 ms";
    EXPECT_FALSE(game.IsWon());
    m_World->Frames(1);
    EXPECT_FALSE(game.IsMoving());
    for (int part = 0; part < 4; ++part)
    {
        EXPECT_EQ(game.GetBoard().GetPlace(part), part);
        EXPECT_EQ(PartAt(part), (mw::core::CPointF{PlaceX(part), 300})) << part;
    }
    m_World->ExpectDoneOnce("solved");
    EXPECT_NE(m_Log.Read().find("minigame change places solved"), std::string::npos);
}

TEST_F(ChangePlacesTest, ASolvedStartWinsOnlyAfterAMoveEvenOfOnePlace)
{
    Start(ChangeData{});
    CChangePlacesGame& game = *Game();
    m_World->Frames(10);
    EXPECT_FALSE(game.IsWon());
    EXPECT_TRUE(Press(3));
    const mw::core::CPointF before = PartAt(2);
    m_World->Frames(49);
    EXPECT_TRUE(game.IsMoving()) << "a one-place move still takes its second";
    EXPECT_EQ(PartAt(2), before);
    m_World->Frames(1);
    m_World->ExpectDoneOnce("solved");
}

TEST_F(ChangePlacesTest, SimilarPartsCountAsHomeByTheFirstGroupThatHoldsThem)
{
    const struct
    {
        const char* what;
        std::vector<std::vector<int>> similar;
        std::vector<std::string> start;
        bool solved;
    } cases[] = {
        {"home", {}, {"0", "1", "2", "3"}, true},
        {"swapped, no groups", {}, {"0", "2", "1", "3"}, false},
        {"swapped within a group", {{1, 2}}, {"0", "2", "1", "3"}, true},
        {"the first group with the part decides", {{1, 3}, {1, 2}}, {"0", "2", "1", "3"}, false},
        {"a group of three", {{1, 2, 3}}, {"0", "3", "1", "2"}, true},
        {"one part outside every group", {{1, 2}}, {"3", "2", "1", "0"}, false},
    };
    for (const auto& c : cases)
    {
        ChangeData data;
        data.similar = c.similar;
        data.start = c.start;
        Start(data);
        EXPECT_EQ(Game()->IsSolved(), c.solved) << c.what;
        if (!c.solved)
            continue;
        // A move of one place keeps it solved and ends the puzzle.
        ASSERT_TRUE(Press(3)) << c.what;
        m_World->Frames(50);
        m_World->ExpectDoneOnce("solved", c.what);
    }
}

TEST_F(ChangePlacesTest, RestartPutsThePartsBackAtOnceAndItsPressLastsAFifthOfASecondAndMore)
{
    ChangeData data;
    data.start = {"1", "0", "2", "3"};
    Start(data);
    CChangePlacesGame& game = *Game();
    ASSERT_TRUE(Press(2));
    m_World->Frames(50);
    EXPECT_EQ(game.GetBoard().GetPart(2), 0);

    EXPECT_FALSE(PressRestart()) << "the restart button takes no click";
    EXPECT_EQ(game.GetBoard().GetPart(0), 1);
    EXPECT_EQ(game.GetBoard().GetPart(2), 2);
    EXPECT_EQ(PartAt(1), (mw::core::CPointF{PlaceX(0), 300}));
    EXPECT_TRUE(Shown("rart"));
    m_World->Frames(10);
    EXPECT_FALSE(PressRestart());
    m_World->Frames(14);
    EXPECT_TRUE(Shown("rart")) << "a second press starts the 300 ms again";
    m_World->Frames(1);
    EXPECT_FALSE(Shown("rart"));
    EXPECT_FALSE(game.IsRestartPressed());

    // A click beside the restart button hides its pressed look.
    EXPECT_FALSE(PressRestart());
    EXPECT_FALSE(m_World->Click(1000, 100));
    EXPECT_FALSE(Shown("rart"));
    EXPECT_FALSE(game.IsWon());
    ASSERT_TRUE(Press(1));
    m_World->Frames(50);
    m_World->ExpectDoneOnce("solved");
}

TEST_F(ChangePlacesTest, TheLightOfTheButtonUnderThePointerShows)
{
    Start(ChangeData{});
    CChangePlacesGame& game = *Game();
    EXPECT_TRUE(game.OnMouseMove({350, 850}));
    EXPECT_TRUE(Shown("light1"));
    EXPECT_TRUE(game.OnMouseMove({550, 850}));
    EXPECT_FALSE(Shown("light1"));
    EXPECT_TRUE(Shown("light2"));
    EXPECT_FALSE(game.OnMouseMove({1550, 850})) << "the restart button takes no move";
    EXPECT_TRUE(Shown("rlight"));
    EXPECT_FALSE(Shown("light2"));
    EXPECT_FALSE(game.OnMouseMove({100, 100}));
    EXPECT_FALSE(Shown("rlight"));
    ASSERT_TRUE(Press(1));
    EXPECT_FALSE(Shown("light1")) << "a press puts its light out";
    EXPECT_FALSE(game.OnMouseMove({550, 850})) << "no hover while a move runs";
}

TEST_F(ChangePlacesTest, SkipCompletesOnceAlsoWhenItMeetsTheWinningMove)
{
    Start(ChangeData{});
    m_World->SkipAndExpectDone("solved", "a skip at rest");

    ChangeData data;
    data.start = {"1", "0", "2", "3"};
    Start(data);
    ASSERT_TRUE(Press(1));
    m_World->Frames(49);
    m_World->Manager().SkipActiveMinigame();
    m_World->Frames(1);
    m_World->ExpectDoneOnce("solved", "a skip in the frame of the win");
}

TEST_F(ChangePlacesTest, SettingsThatAreNoPuzzleAreReportedAndPlayStaysSafe)
{
    ChangeData tooMany;
    tooMany.parts = 17;
    tooMany.start = std::vector<std::string>(17, "0");
    ChangeData manyButtons;
    manyButtons.buttons = std::vector<std::vector<std::string>>(9, {"0", "1"});
    ChangeData badPlaces;
    badPlaces.buttons = {{"0", "4", "1", "-1", "1"}, {"7"}, {}};
    ChangeData startTwice;
    startTwice.start = {"0", "0", "2", "3"};
    ChangeData startOutside;
    startOutside.start = {"0", "1", "2", "4"};
    ChangeData startShort;
    startShort.start = {"0", "1", "2"};
    ChangeData noRestart;
    noRestart.restart = false;
    const struct
    {
        const char* what;
        std::string file;
        std::string settings;
        size_t parts;
        size_t buttons;
        const char* log;
    } cases[] = {
        {"more than 16 parts", ChangeFile(tooMany), "change.xml", 16, 3, "only the first 16 parts"},
        {"more than 8 buttons", ChangeFile(manyButtons), "change.xml", 4, 8, "only the first 8 buttons"},
        {"places outside or twice", ChangeFile(badPlaces), "change.xml", 4, 1, "names place 4, not a place of its own"},
        {"a start place twice", ChangeFile(startTwice), "change.xml", 4, 3, "is no arrangement of its 4 parts"},
        {"a start place outside", ChangeFile(startOutside), "change.xml", 4, 3, "is no arrangement of its 4 parts"},
        {"a short start field", ChangeFile(startShort), "change.xml", 4, 3, "is no arrangement of its 4 parts"},
        {"no restart button", ChangeFile(noRestart), "change.xml", 4, 3, nullptr},
        {"a missing file", "", "missing.xml", 0, 0, nullptr},
        {"no settings key", "", "", 0, 0, nullptr},
        {"a path out of the tree", "", "../../quest.xml", 0, 0, "minigame settings path refused"},
        {"no root", "<?xml version=\"1.0\"?>", "change.xml", 0, 0, nullptr},
    };
    for (const auto& c : cases)
    {
        Start(c.file, c.settings);
        CChangePlacesGame& game = *Game();
        EXPECT_EQ(game.GetPartCount(), c.parts) << c.what;
        EXPECT_EQ(game.GetButtonCount(), c.buttons) << c.what;
        if (c.log)
        {
            EXPECT_NE(m_Log.Read().find(c.log), std::string::npos) << c.what;
        }
        for (size_t b = 0; b < game.GetButtonCount(); ++b)
            for (int32_t place : game.GetButtonPlaces(b))
                EXPECT_TRUE(place >= 0 && size_t(place) < game.GetPartCount()) << c.what;
        // Whatever was read: presses, a restart and a skip go through.
        for (int b = 1; b <= 3; ++b)
        {
            Press(b);
            m_World->Frames(51);
        }
        PressRestart();
        m_World->Frames(20);
        m_World->Manager().SkipActiveMinigame();
        m_World->ExpectDoneOnce("solved", c.what);
    }
    ChangeData data;
    data.buttons = {{"0", "4", "1", "-1", "1"}};
    Start(data);
    EXPECT_EQ(Game()->GetButtonPlaces(0), (std::vector<int32_t>{0, 1}));
}

} // namespace
} // namespace game::test
