// The cave chest's stars on settings of the tests' own: which clicks a star
// takes, when the chest counts as open, the skip, the saved state, and
// settings files that are broken or odd.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/hud/SelfScalingClip.h"
#include "game/minigames/CaveChest.h"
#include "qe/StateBuffer.h"
#include "tests/game/minigames/ToggleLockWorld.h"
#include "tests/support/LogFile.h"

namespace game::test
{
namespace
{

struct SStar
{
    int x;
    int y;
    bool on;
    bool needed;
};

std::string ChestSettings(const std::string& radius, const std::vector<SStar>& stars, const std::string& before = "")
{
    std::string xml = "<Settings radius=\"" + radius + "\">" + before;
    for (const SStar& s : stars)
        xml += "<star resource=\"mg_cave_chest_star\" pos=\"" + std::to_string(s.x) + " " + std::to_string(s.y) +
               "\" is_on=\"" + (s.on ? "true" : "false") + "\" needed_value=\"" + (s.needed ? "true" : "yes") +
               "\" sound_id=\"star_chime\"/>";
    return xml + "</Settings>";
}

class CaveChestTest : public ::testing::Test
{
protected:
    // The settings document (an empty text is an empty file).
    void Start(std::string settings)
    {
        if (!settings.empty())
            settings.insert(0, "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
        m_World.reset();
        Events().clear();
        m_World = std::make_unique<CToggleLockWorld>(
            "", MinigameBlock("MK", "cave_chest", {{"name", "chest"}}) + MarkWhenDone("MK", "opened"),
            std::map<std::string, std::string>{{"properties/minigames/cave_chest_game.xml", settings}});
        ASSERT_NE(Chest(), nullptr);
    }
    CCaveChest* Chest() const { return m_World->Game<CCaveChest>(); }

    mw::test::CLogFile m_Log;
    std::unique_ptr<CToggleLockWorld> m_World;
};

TEST_F(CaveChestTest, AStarTakesClicksInItsRectangleAndWithinTheRadius)
{
    // The star's clip is 96 x 96 round its position; the radius 40 is tighter.
    Start(ChestSettings("40", {{500, 500, false, true}, {530, 500, false, true}, {900, 500, false, false}}));
    CCaveChest& chest = *Chest();
    ASSERT_EQ(chest.GetStarCount(), 3u);
    EXPECT_FLOAT_EQ(chest.GetRadius(), 40.0f);
    const struct
    {
        float x, y;
        int32_t star;
    } cases[] = {
        {500, 500, 0},  // the centre
        {461, 500, 0},  // 39 to the left: within
        {460, 500, -1}, // 40: not below the radius
        {470, 470, -1}, // 42.4 on the diagonal; the second star's rectangle starts at 482
        {540, 500, 1},  // the first star's rectangle ends at 548, but 40 away; the second is 10 away
        {515, 500, 0},  // both are near: the first star in the file wins
        {900, 545, -1}, // in the third's rectangle (to 548), 45 from its centre
        {900, 539.9f, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chest.StarAt({c.x, c.y}), c.star) << c.x << " " << c.y;

    // A radius of 0 (or none) lets no star be clicked.
    for (const char* radius : {"0", "", "-5", "wide"})
    {
        Start(ChestSettings(radius, {{500, 500, false, true}}));
        EXPECT_EQ(Chest()->StarAt({500, 500}), -1) << radius;
        EXPECT_FALSE(m_World->Click(500, 500)) << radius;
    }
}

TEST_F(CaveChestTest, TheChestOpensWhenEveryStarHasItsNeededStateAfterAClick)
{
    // Star 1 must be lit, star 2 dark (its needed_value is "yes", not "true").
    Start(ChestSettings("40", {{500, 500, false, true}, {800, 500, true, false}}));
    CCaveChest& chest = *Chest();
    EXPECT_TRUE(m_World->Click(500, 500));
    EXPECT_TRUE(chest.IsLit(0));
    EXPECT_FALSE(chest.IsWon());
    EXPECT_FALSE(m_World->Click(650, 500)) << "between the stars";
    EXPECT_TRUE(m_World->Click(800, 500));
    EXPECT_FALSE(chest.IsLit(1));
    EXPECT_TRUE(chest.IsWon());
    m_World->ExpectDoneOnce("opened");

    // A layout that matches from the start waits for a click; the click
    // that makes it match again opens it.
    Start(ChestSettings("40", {{500, 500, true, true}, {800, 500, true, true}}));
    m_World->Frames(10);
    EXPECT_FALSE(m_World->Done());
    EXPECT_FALSE(Chest()->IsWon());
    EXPECT_TRUE(m_World->Click(500, 500));
    EXPECT_FALSE(Chest()->IsWon());
    EXPECT_TRUE(m_World->Click(500, 500));
    m_World->ExpectDoneOnce("opened");
}

TEST_F(CaveChestTest, ASkipCompletesOnceEvenWhenItMeetsTheWin)
{
    for (bool winFirst : {false, true})
    {
        Start(ChestSettings("40", {{500, 500, false, true}}));
        if (winFirst)
            m_World->Click(500, 500);
        Chest()->Skip();
        // The developer key and a script's skip in the same frame.
        m_World->Manager().SkipActiveMinigame();
        m_World->Manager().SkipByName(mw::core::CFixedString88("chest"));
        m_World->ExpectDoneOnce("opened", winFirst ? "won, then skipped" : "skipped");
        EXPECT_EQ(m_World->Manager().GetMinigameCount(), 0u);
    }
}

TEST_F(CaveChestTest, TheStarsAreSavedAndBadStatesRefused)
{
    Start(ChestSettings("40", {{500, 500, false, true}, {800, 500, false, true}, {1100, 500, true, true}}));
    m_World->Click(500, 500);
    std::vector<uint8_t> section;
    ASSERT_TRUE(m_World->SaveAndLoad(&section));
    EXPECT_TRUE(Chest()->IsLit(0));
    EXPECT_FALSE(Chest()->IsLit(1));

    // Into a fresh chest of the same settings: the lit stars come back.
    const std::vector<uint8_t> saved = SavedState(*Chest());
    Start(ChestSettings("40", {{500, 500, false, true}, {800, 500, false, true}, {1100, 500, true, true}}));
    ASSERT_TRUE(Accepts(*Chest(), saved));
    EXPECT_TRUE(Chest()->IsLit(0));
    EXPECT_TRUE(m_World->Click(800, 500));
    m_World->ExpectDoneOnce("opened");

    Start(ChestSettings("40", {{500, 500, false, true}, {800, 500, false, true}, {1100, 500, true, true}}));
    const SBadState bad[] = {
        {"nothing", {}},
        {"another star count", {2, 0, 0, 0, 1, 0}},
        {"a state beyond lit", {3, 0, 0, 0, 1, 2, 0}},
        {"cut short", {3, 0, 0, 0, 1}},
    };
    for (const auto& c : bad)
    {
        EXPECT_FALSE(Accepts(*Chest(), c.bytes)) << c.what;
        EXPECT_FALSE(Chest()->IsLit(0)) << c.what << " changed the stars";
    }
}

TEST_F(CaveChestTest, BrokenSettingsAreReportedAndLeaveAChestThatCanBeSkipped)
{
    std::string manyStars;
    for (int i = 0; i < 70; ++i)
        manyStars += "<star resource=\"mg_cave_chest_star\" pos=\"" + std::to_string(100 + i * 20) + " 300\"/>";
    const struct
    {
        const char* what;
        std::string settings;
        size_t stars;
        const char* logged;
    } cases[] = {
        {"no file", "", 0, "holds no star"},
        {"not xml", "<Settings radius=\"40\"><star", 0, "holds no star"},
        {"no star", "<Settings radius=\"40\"><moon/></Settings>", 0, "holds no star"},
        {"stars after other elements count from the first star",
         ChestSettings("40", {{500, 500, false, true}}, "<moon/>") , 1, nullptr},
        {"a sibling after the first star is a star", "<Settings radius=\"40\"><star pos=\"1 1\"/><moon/></Settings>", 2,
         nullptr},
        {"no radius", ChestSettings("", {{500, 500, false, true}}), 1, "no star can be clicked"},
        {"a clip that does not exist",
         "<Settings radius=\"40\"><star resource=\"no_such_clip\" pos=\"500 500\"/></Settings>", 1, nullptr},
        {"a resource name too long",
         "<Settings radius=\"40\"><star resource=\"" + std::string(120, 'r') + "\" pos=\"500 500\"/></Settings>", 1,
         "minigame name too long"},
        {"more stars than a board holds", "<Settings radius=\"40\">" + manyStars + "</Settings>",
         CCellBoard::kMaxCells, "only the first 64 stars"},
    };
    for (const auto& c : cases)
    {
        Start(c.settings);
        CCaveChest& chest = *Chest();
        EXPECT_EQ(chest.GetStarCount(), c.stars) << c.what;
        if (c.logged)
        {
            EXPECT_NE(m_Log.Read().find(c.logged), std::string::npos) << c.what;
        }
        // Played anyhow, then skipped: the block still ends.
        for (float x = 0; x < 1920; x += 97)
        {
            m_World->Manager().OnMouseMove({x, 500});
            m_World->Click(x, 500);
        }
        m_World->SkipAndExpectDone("opened", c.what);
    }
}

} // namespace
} // namespace game::test
