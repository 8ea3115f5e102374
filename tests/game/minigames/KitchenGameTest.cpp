// The kitchen tiles on the workroom's stove: played on the demo's Level2 to
// their win by clicks on the tiles' places, a tile let go by a second click,
// the chips beside sliding tiles dark until the slide ends, the reset knob,
// skips that end in one completion (also when nothing has to move), a game
// saved mid-slide, and settings the puzzle cannot use.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/StringTable.h"
#include "game/hud/Hud.h"
#include "game/minigames/KitchenGame.h"
#include "qe/StateBuffer.h"
#include "tests/game/minigames/CycleMinigameFixtures.h"
#include "tests/game/minigames/MadeUpPuzzleFixture.h"

namespace game::test
{
namespace
{

constexpr int32_t kDetails = CKitchenGame::kDetails;

std::string Place(int32_t area) { return "place_" + std::to_string(area + 1); }

class KitchenGameTest : public CycleWindowTest
{
protected:
    CKitchenGame* Kitchen() { return FirstMinigame<CKitchenGame>(Window().GetMinigamesManager()); }
    void OpenKitchen()
    {
        OpenScene("ms_kitchen");
        ASSERT_NE(Kitchen(), nullptr);
        ASSERT_TRUE(Kitchen()->IsLoaded());
        m_Progress = Window().GetMap()->GetProgress();
    }
    // Clicks the tile in area `from`, then the one in area `to`.
    void Swap(int32_t from, int32_t to)
    {
        ASSERT_TRUE(ClickPart(Place(from)));
        ASSERT_TRUE(ClickPart(Place(to)));
    }
    // Lets the slide run out.
    void Settle() { Run(CKitchenGame::kSlideMs + 100); }
    int32_t LitCount()
    {
        int32_t lit = 0;
        for (int32_t c = 0; c < CKitchenGame::kChips; ++c)
            lit += Kitchen()->IsChipLit(c) ? 1 : 0;
        return lit;
    }
    void ExpectCompletedOnce()
    {
        ASSERT_TRUE(RunUntilGone<CKitchenGame>());
        Run(600);
        RunScripts();
        EXPECT_TRUE(ShownIn("ms_kitchen", "kitchen_done"));
        EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
        EXPECT_EQ(Window().GetMap()->GetProgress(), m_Progress + 1);
    }

    int32_t m_Progress = 0;
};

TEST_F(KitchenGameTest, TilesSwappedIntoTheirRowsLightEveryChipAndTheStoveIsWonOnce)
{
    OpenKitchen();
    CKitchenGame& kitchen = *Kitchen();
    std::array<int32_t, kDetails> solution{};
    ASSERT_TRUE(kitchen.FindSolution(solution));
    // The demo's start is no solved board, and the numbers allow one arrangement.
    EXPECT_LT(LitCount(), CKitchenGame::kChips);
    int32_t swaps = 0;
    for (int32_t c = 0; c < kDetails; ++c)
    {
        if (kitchen.GetDetailIn(c) == solution[size_t(c)])
            continue;
        int32_t from = 0;
        while (kitchen.GetDetailIn(from) != solution[size_t(c)])
            ++from;
        Swap(from, c);
        ++swaps;
        ASSERT_TRUE(kitchen.IsSliding());
        // The chips beside both sliding tiles are dark, and clicks wait.
        EXPECT_FALSE(kitchen.IsChipLit(c % 4 + 4));
        EXPECT_FALSE(kitchen.IsChipLit(from % 4 + 4));
        const int32_t before = kitchen.GetDetailIn(0);
        EXPECT_FALSE(ClickPart(Place(0)));
        EXPECT_EQ(kitchen.GetDetailIn(0), before);
        if (c == kDetails - 1 || Kitchen() == nullptr)
            break;
        Settle();
        if (!Kitchen())
            break;
        EXPECT_FALSE(kitchen.IsSliding());
    }
    EXPECT_GE(swaps, 4);
    ExpectCompletedOnce();
    EXPECT_EQ(Window().GetHud().GetDescriptionLine().GetText(),
              mw::core::CStringTable::GetInstance().Expand(mw::core::CStringTable::GetInstance().GetString(1613)));
}

TEST_F(KitchenGameTest, ASecondClickLetsATileGoAndTheKnobSlidesEveryTileBack)
{
    OpenKitchen();
    CKitchenGame& kitchen = *Kitchen();
    const mw::core::CPointF start = Part("tile_1")->GetPosition();
    ASSERT_TRUE(ClickPart(Place(0)));
    EXPECT_EQ(kitchen.GetSelected(), 0);
    EXPECT_TRUE(Shown("tile_light_1"));
    ASSERT_TRUE(ClickPart(Place(0)));
    EXPECT_EQ(kitchen.GetSelected(), -1);
    EXPECT_FALSE(Shown("tile_light_1"));

    // At the start the knob only clicks.
    EXPECT_FALSE(ClickPart("reset_knob/area"));
    EXPECT_FALSE(kitchen.IsSliding());
    EXPECT_FALSE(Shown("reset_knob/pressed"));

    Swap(0, 5);
    Settle();
    EXPECT_EQ(kitchen.GetDetailIn(5), 0);
    EXPECT_EQ(kitchen.GetDetailIn(0), 5);
    EXPECT_EQ(Part("tile_1")->GetPosition().x, Part(Place(5))->GetPosition().x);
    // A tile picked, then the knob: the pick is let go and both slide home.
    ASSERT_TRUE(ClickPart(Place(2)));
    EXPECT_FALSE(ClickPart("reset_knob/area"));
    EXPECT_TRUE(kitchen.IsSliding());
    EXPECT_TRUE(Shown("reset_knob/pressed"));
    EXPECT_EQ(kitchen.GetSelected(), -1);
    EXPECT_FALSE(Shown("tile_light_3"));
    Settle();
    for (int32_t a = 0; a < kDetails; ++a)
        EXPECT_EQ(kitchen.GetDetailIn(a), a);
    EXPECT_EQ(Part("tile_1")->GetPosition().x, start.x);
    EXPECT_EQ(Part("tile_1")->GetPosition().y, start.y);
    EXPECT_FALSE(Shown("reset_knob/pressed"));
}

TEST_F(KitchenGameTest, ASkipSlidesTheTilesToTheirPlacesAndCompletesOnceWhenTheSlideEnds)
{
    OpenKitchen();
    CKitchenGame& kitchen = *Kitchen();
    std::array<int32_t, kDetails> solution{};
    ASSERT_TRUE(kitchen.FindSolution(solution));
    Swap(1, 6);
    Run(300);
    // A skip in the middle of a swap: the swap ends, the skip's slide begins.
    Window().GetMinigamesManager().SkipActiveMinigame();
    EXPECT_TRUE(kitchen.IsSliding());
    EXPECT_FALSE(kitchen.IsWon());
    for (int32_t a = 0; a < kDetails; ++a)
        EXPECT_EQ(kitchen.GetDetailIn(a), solution[size_t(a)]) << a;
    // A second skip meets the first's slide: still one completion.
    Window().GetMinigamesManager().SkipActiveMinigame();
    Settle();
    ExpectCompletedOnce();
}

TEST_F(KitchenGameTest, AGameSavedMidSlideStartsAgainFromTheStartingTiles)
{
    OpenKitchen();
    Swap(0, 4);
    Run(400);
    ASSERT_TRUE(Kitchen()->IsSliding());
    // Nothing of its own is kept.
    EXPECT_TRUE(SavedState(*Kitchen()).empty());
    ASSERT_TRUE(Window().Serialize());
    ASSERT_TRUE(Window().WriteSaveFile());
    NewWindow({"Level2"});
    ASSERT_TRUE(Window().LoadSaveFile());
    RunScripts();
    OpenScene("ms_kitchen");
    ASSERT_NE(Kitchen(), nullptr);
    EXPECT_FALSE(Kitchen()->IsSliding());
    for (int32_t a = 0; a < kDetails; ++a)
        EXPECT_EQ(Kitchen()->GetDetailIn(a), a);
    // The tiles stand on their places, not where the slide left them.
    for (int32_t a = 0; a < kDetails; ++a)
        EXPECT_EQ(Part("tile_" + std::to_string(a + 1))->GetPosition().x, Part(Place(a))->GetPosition().x) << a;
    // And the puzzle plays on.
    Swap(0, 4);
    EXPECT_TRUE(Kitchen()->IsSliding());
}

// --- Settings of the test's own ------------------------------------------

class KitchenDataTest : public MadeUpPuzzleTest
{
protected:
    CKitchenGame* Kitchen() { return FirstMinigame<CKitchenGame>(Manager()); }
};

// The scene's objects: tiles d1..d8 with lights l1..l8, places a1..a8 of
// 100 x 100 at (100 + 200 column, 100 + 200 row), chip lights c1..c12 and
// the knob group with its area at (1000, 100).
std::string KitchenObjects()
{
    std::string xml;
    auto square = [](const std::string& id, int x, int y) {
        const std::string l = std::to_string(x - 50), t = std::to_string(y - 50), r = std::to_string(x + 50),
                          b = std::to_string(y + 50);
        return "<area id=\"" + id + "\" guid=\"G" + id + "\"><point offset=\"" + l + " " + t + "\"/><point offset=\"" +
               r + " " + t + "\"/><point offset=\"" + r + " " + b + "\"/><point offset=\"" + l + " " + b +
               "\"/></area>";
    };
    for (int i = 0; i < kDetails; ++i)
    {
        const int x = 400 + 200 * (i / 4), y = 100 + 200 * (i % 4);
        const std::string n = std::to_string(i + 1), at = std::to_string(x) + " " + std::to_string(y);
        xml += square("a" + n, x, y);
        xml += "<image id=\"d" + n + "\" guid=\"Gd" + n + "\" image_id=\"none\" color=\"#255 255 255 255\" offset=\"" +
               at + "\" size=\"100 100\"/>";
        xml += "<image id=\"l" + n + "\" guid=\"Gl" + n + "\" object_flags=\"2\" image_id=\"none\" color=\"#255 255 255 255\" offset=\"" +
               at + "\" size=\"100 100\"/>";
    }
    for (int i = 1; i <= CKitchenGame::kChips; ++i)
        xml += "<image id=\"c" + std::to_string(i) + "\" guid=\"Gc" + std::to_string(i) +
               "\" object_flags=\"2\" image_id=\"none\" color=\"#255 255 255 255\" offset=\"10 10\" size=\"10 10\"/>";
    xml += "<group id=\"knob\" guid=\"GKnob\">" + square("area", 1000, 100) + "</group>";
    return xml;
}

// A settings file: the details' numbers as (left, right), the chips' the same.
std::string KitchenFile(const std::vector<std::array<int, 2>>& details, const std::vector<std::array<int, 2>>& chips,
                        int areas = kDetails)
{
    std::string xml = "<?xml version=\"1.0\"?><Kitchen><Details>";
    for (size_t i = 0; i < details.size(); ++i)
        xml += "<d image=\"d" + std::to_string(i + 1) + "\" light=\"l" + std::to_string(i + 1) + "\" left_ind=\"" +
               std::to_string(details[i][0]) + "\" right_ind=\"" + std::to_string(details[i][1]) + "\"/>";
    xml += "</Details><Chips>";
    for (size_t i = 0; i < chips.size(); ++i)
        xml += "<c light_image=\"c" + std::to_string(i + 1) + "\" left_ind=\"" + std::to_string(chips[i][0]) +
               "\" right_ind=\"" + std::to_string(chips[i][1]) + "\"/>";
    xml += "</Chips><Areas>";
    for (int i = 0; i < areas; ++i)
        xml += "<a area=\"a" + std::to_string(i + 1) + "\"/>";
    return xml + "</Areas><ResetButton group=\"knob\" area=\"area\"/></Kitchen>";
}

// Every detail (1, 1) and every chip (1, 1): the start is solved already.
std::vector<std::array<int, 2>> Ones(size_t count) { return std::vector<std::array<int, 2>>(count, {1, 1}); }

TEST_F(KitchenDataTest, ASkipWithNothingToMoveCompletesAtOnce)
{
    Write("properties/minigames/k.xml", KitchenFile(Ones(kDetails), Ones(CKitchenGame::kChips)));
    Start(KitchenObjects(), MinigameBlock("M", "kitchen_game", {{"settings", "k.xml"}}));
    ASSERT_NE(Kitchen(), nullptr);
    ASSERT_TRUE(Kitchen()->IsLoaded());
    EXPECT_TRUE(Kitchen()->TestLights());
    EXPECT_FALSE(Kitchen()->IsWon()) << "no slide has ended yet";
    Manager().SkipActiveMinigame();
    EXPECT_FALSE(Kitchen()->IsSliding());
    Frame(3);
    EXPECT_EQ(Kitchen(), nullptr);
    EXPECT_TRUE(m_World->Block("M").IsDone());
}

TEST_F(KitchenDataTest, RepeatedNumbersGiveTheSkipAnArrangementOfEveryTileOnce)
{
    // Two kinds of tile, four of each: the skip's target must still hold
    // each tile once. Areas 0..3 want (2, 2), areas 4..7 (1, 1); tiles 0..3
    // are (1, 1) and 4..7 are (2, 2).
    std::vector<std::array<int, 2>> details = Ones(kDetails);
    for (int i = 4; i < kDetails; ++i)
        details[size_t(i)] = {2, 2};
    std::vector<std::array<int, 2>> chips(CKitchenGame::kChips);
    for (int r = 0; r < 4; ++r)
    {
        chips[size_t(r)] = {0, 2};
        chips[size_t(r + 4)] = {2, 1};
        chips[size_t(r + 8)] = {1, 0};
    }
    Write("properties/minigames/k.xml", KitchenFile(details, chips));
    Start(KitchenObjects(), MinigameBlock("M", "kitchen_game", {{"settings", "k.xml"}}));
    CKitchenGame* kitchen = Kitchen();
    ASSERT_NE(kitchen, nullptr);
    std::array<int32_t, kDetails> solution{};
    ASSERT_TRUE(kitchen->FindSolution(solution));
    std::array<int32_t, kDetails> sorted = solution;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < kDetails; ++i)
        EXPECT_EQ(sorted[size_t(i)], i);
    Manager().SkipActiveMinigame();
    Frame(60);
    EXPECT_EQ(Kitchen(), nullptr);
    EXPECT_TRUE(m_World->Block("M").IsDone());
}

TEST_F(KitchenDataTest, SettingsItCannotUseAreReportedAndASkipStillCompletes)
{
    const struct
    {
        const char* what;
        std::string settingsKey;
        std::string file;
        const char* report;
    } cases[] = {
        {"seven details", "k.xml", KitchenFile(Ones(7), Ones(12)), "holds 7 details, 12 chips and 8 areas"},
        {"eleven chips", "k.xml", KitchenFile(Ones(8), Ones(11)), "holds 8 details, 11 chips and 8 areas"},
        {"nine areas", "k.xml", KitchenFile(Ones(8), Ones(12), 9), "holds 8 details, 12 chips and 9 areas"},
        {"not xml", "k.xml", "<Kitchen><Details", "holds 0 details"},
        {"no such file", "none.xml", "", "holds 0 details"},
        {"a path out of the minigames' folder", "../../quest.xml", "", "minigame settings path refused"},
        {"numbers the chips never match", "k.xml",
         KitchenFile(Ones(8), std::vector<std::array<int, 2>>(12, {7, 7})), ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!c.file.empty())
            Write("properties/minigames/k.xml", c.file);
        m_Log.Mark();
        Start(KitchenObjects(), MinigameBlock("M", "kitchen_game", {{"settings", c.settingsKey}}));
        ASSERT_NE(Kitchen(), nullptr);
        EXPECT_NE(m_Log.Since().find(c.report), std::string::npos) << m_Log.Since();
        ExpectPokedAndSkippedToItsEnd<CKitchenGame>({-50.0f, 400.0f, 600.0f, 1000.0f, 5000.0f}, 100);
    }
}

} // namespace
} // namespace game::test
