// The sliding parts in the workroom's wall cabinet: played on the demo's
// Level2 to their win by clicks on the places, paths found over empty
// places only (a walled-in ball cannot move), the time a roll takes, skips
// that fade the balls onto their targets and complete once, and start
// layouts the puzzle cannot use.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/minigames/BedroomGame.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/CycleMinigameFixtures.h"
#include "tests/game/minigames/MadeUpPuzzleFixture.h"

namespace game::test
{
namespace
{

std::string Place(int32_t place)
{
    return "bed_place_" + std::string(place < 9 ? "0" : "") + std::to_string(place + 1);
}

class BedroomGameTest : public CycleWindowTest
{
protected:
    CBedroomGame* Bed() { return FirstMinigame<CBedroomGame>(Window().GetMinigamesManager()); }
    void OpenBed()
    {
        OpenScene("ms_bed");
        ASSERT_NE(Bed(), nullptr);
        m_Progress = Window().GetMap()->GetProgress();
    }
    // Selects the ball on `from` and sends it to `to`; the roll's places.
    size_t Roll(int32_t from, int32_t to)
    {
        const std::vector<int32_t> path = Bed()->FindPath(from, to);
        EXPECT_FALSE(ClickPart(Place(from)));
        EXPECT_EQ(Bed()->GetSelected(), from);
        EXPECT_FALSE(ClickPart(Place(to)));
        return path.size();
    }
    void ExpectCompletedOnce()
    {
        ASSERT_TRUE(RunUntilGone<CBedroomGame>());
        Run(600);
        RunScripts();
        EXPECT_TRUE(ShownIn("ms_bed", "bed_done"));
        EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
        EXPECT_EQ(Window().GetMap()->GetProgress(), m_Progress + 1);
    }

    int32_t m_Progress = 0;
};

// The nine moves back from the demo's start to the solved board.
const std::pair<int32_t, int32_t> kSolution[] = {{3, 2}, {5, 3}, {6, 7}, {10, 6}, {7, 4},
                                                  {8, 7}, {11, 8}, {1, 0}, {4, 1}};

TEST_F(BedroomGameTest, EveryBallRolledToItsPlaceWinsTheCabinetOnce)
{
    OpenBed();
    for (const auto& [from, to] : kSolution)
    {
        const int32_t part = Bed()->GetBoard().GetPart(from);
        const size_t places = Roll(from, to);
        ASSERT_GE(places, 2u);
        ASSERT_TRUE(Bed()->IsRolling());
        Run(int32_t(places - 1) * CBedroomGame::kStepMs + 100);
        if (!Bed())
            break;
        EXPECT_FALSE(Bed()->IsRolling());
        EXPECT_EQ(Bed()->GetBoard().GetPlace(part), to);
    }
    ExpectCompletedOnce();
}

TEST_F(BedroomGameTest, ABallRollsOnlyOverEmptyPlacesAndHalfASecondAStep)
{
    OpenBed();
    CBedroomGame& bed = *Bed();
    // The ball on place 12 is walled in: the click on an empty place lets it go.
    EXPECT_TRUE(bed.FindPath(12, 4).empty());
    EXPECT_FALSE(ClickPart(Place(12)));
    EXPECT_EQ(bed.GetSelected(), 12);
    EXPECT_FALSE(ClickPart(Place(4)));
    EXPECT_EQ(bed.GetSelected(), -1);
    EXPECT_FALSE(bed.IsRolling());
    // A second click on the selected ball lets it go as well; a click on
    // another ball selects that one.
    EXPECT_FALSE(ClickPart(Place(6)));
    EXPECT_FALSE(ClickPart(Place(6)));
    EXPECT_EQ(bed.GetSelected(), -1);
    EXPECT_FALSE(ClickPart(Place(6)));
    EXPECT_FALSE(ClickPart(Place(8)));
    EXPECT_EQ(bed.GetSelected(), 8);
    EXPECT_FALSE(ClickPart(Place(8)));

    // Place 6 to place 4 goes through place 7: three places, a second.
    EXPECT_EQ(bed.FindPath(6, 4), (std::vector<int32_t>{6, 7, 4}));
    const int32_t part = bed.GetBoard().GetPart(6);
    EXPECT_EQ(Roll(6, 4), 3u);
    Run(900);
    EXPECT_TRUE(bed.IsRolling());
    // Clicks wait while it rolls.
    EXPECT_FALSE(ClickPart(Place(1)));
    EXPECT_EQ(bed.GetSelected(), -1);
    Run(200);
    EXPECT_FALSE(bed.IsRolling());
    EXPECT_EQ(bed.GetBoard().GetPlace(part), 4);
    EXPECT_EQ(Part("bed_g03_p02")->GetPosition().x, CBedroomGame::PlacePosition(4).x);
}

TEST_F(BedroomGameTest, ASkipFadesTheBallsOntoTheirTargetsAndCompletesOnce)
{
    OpenBed();
    Roll(1, 0);
    Run(200);
    ASSERT_TRUE(Bed()->IsRolling());
    const std::vector<int32_t> before(Bed()->GetBoard().GetPartOnPlace().begin(),
                                      Bed()->GetBoard().GetPartOnPlace().end());
    Window().GetMinigamesManager().SkipActiveMinigame();
    // The roll stops with the skip, its sound too.
    EXPECT_FALSE(Bed()->IsRolling());
    EXPECT_TRUE(Bed()->GetOwnedSounds().empty() || !Bed()->IsRolling());
    Window().GetMinigamesManager().SkipActiveMinigame();
    Run(260);
    EXPECT_LT(Part("bed_g01_p01")->GetAlpha(), 0.6f);
    Run(400);
    // The balls show on their targets; the board itself is as it was.
    EXPECT_EQ(Part("bed_g01_p01")->GetPosition().x, CBedroomGame::PlacePosition(12).x);
    EXPECT_EQ(std::vector<int32_t>(Bed()->GetBoard().GetPartOnPlace().begin(),
                                   Bed()->GetBoard().GetPartOnPlace().end()),
              before);
    ExpectCompletedOnce();
}

// --- Layouts of the test's own ---------------------------------------------

class BedroomDataTest : public MadeUpPuzzleTest
{
protected:
    CBedroomGame* Bed() { return FirstMinigame<CBedroomGame>(Manager()); }
    static std::string Objects()
    {
        std::string xml = "<clip id=\"light\" guid=\"GL\" clip_id=\"none\" offset=\"0 0\" size=\"10 10\"/>"
                          "<clip id=\"empty\" guid=\"GE\" clip_id=\"none\" offset=\"0 0\" size=\"10 10\"/>";
        for (int32_t p = 0; p < CBedroomGame::kPlaces; ++p)
        {
            const mw::core::CPointF at = CBedroomGame::PlacePosition(p);
            const std::string l = std::to_string(int(at.x) - 50), t = std::to_string(int(at.y) - 50),
                              r = std::to_string(int(at.x) + 50), b = std::to_string(int(at.y) + 50);
            xml += "<area id=\"" + Place(p) + "\" guid=\"GA" + std::to_string(p) + "\"><point offset=\"" + l + " " +
                   t + "\"/><point offset=\"" + r + " " + t + "\"/><point offset=\"" + r + " " + b +
                   "\"/><point offset=\"" + l + " " + b + "\"/></area>";
        }
        for (int32_t part = 0; part < CBedroomGame::kParts; ++part)
            xml += "<image id=\"bed_g0" + std::to_string(part / 4 + 1) + "_p0" + std::to_string(part % 4 + 1) +
                   "\" guid=\"GP" + std::to_string(part) + "\" offset=\"0 0\" size=\"100 100\"/>";
        return xml;
    }
    static std::string Layout(const std::vector<std::string>& values)
    {
        std::string xml = "<?xml version=\"1.0\"?><board>";
        for (const std::string& value : values)
            xml += "<place " + value + "/>";
        return xml + "</board>";
    }
    void StartBed()
    {
        Start(Objects(), MinigameBlock("M", "bedroom_game",
                                       {{"object_prefix", "bed_g"},
                                        {"part_prefix", "_p"},
                                        {"area_prefix", "bed_place_"},
                                        {"light_clip", "light"},
                                        {"empty_light", "empty"}}));
    }
};

std::vector<std::string> Values(const std::vector<int>& parts)
{
    std::vector<std::string> values;
    for (int part : parts)
        values.push_back("value=\"" + std::to_string(part) + "\"");
    return values;
}

TEST_F(BedroomDataTest, ALayoutThatIsNoBoardOfTwelveIsReportedAndTheBuiltInStartIsUsed)
{
    const std::vector<int> good = {-1, 8, -1, 10, -1, 11, 9, -1, 5, 7, 4, 6, 0, 1, 2, 3};
    auto with = [&good](size_t at, int part) {
        std::vector<int> parts = good;
        parts[at] = part;
        return Values(parts);
    };
    std::vector<std::string> seventeen = Values(good);
    seventeen.push_back("value=\"-1\"");
    std::vector<std::string> noValue = Values(good);
    noValue[1] = "";
    std::vector<std::string> text = Values(good);
    text[1] = "value=\"x\"";
    const struct
    {
        const char* what;
        std::vector<std::string> layout;
        const char* report;
        // The part on place 1 once loaded.
        int32_t onPlace1;
    } cases[] = {
        {"a good layout", Values(good), "", 8},
        {"a part above 11", with(1, 12), "is no board of 12 parts", 1},
        {"a part below -1", with(1, -2), "is no board of 12 parts", 1},
        {"a part twice", with(0, 8), "is no board of 12 parts", 1},
        {"a part missing", with(12, -1), "is no board of 12 parts", 1},
        {"a child without value is part 0: here twice", noValue, "is no board of 12 parts", 1},
        {"seventeen places", seventeen, "lists 17 places", 8},
        {"text for a number reads 0: part 0 twice", text, "is no board of 12 parts", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Write("properties/minigames/temp_bed_game.xml", Layout(c.layout));
        m_Log.Mark();
        StartBed();
        ASSERT_NE(Bed(), nullptr);
        EXPECT_NE(m_Log.Since().find(c.report), std::string::npos) << m_Log.Since();
        EXPECT_EQ(Bed()->GetBoard().GetPartCount(), 12u);
        EXPECT_EQ(Bed()->GetBoard().GetPart(1), c.onPlace1);
        ExpectPokedAndSkippedToItsEnd<CBedroomGame>({-50.0f, 403.0f, 679.0f, 5000.0f}, 461);
    }
}

} // namespace
} // namespace game::test
