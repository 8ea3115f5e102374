// The bells on a scene and settings of the tests' own: a pull and its
// links, the chime that holds clicks and the win back, the lever, the looks,
// the saved state, and settings that are broken or name odd links.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/minigames/BellMinigame.h"
#include "game/minigames/MinigameKit.h"
#include "qe/StateBuffer.h"
#include "tests/game/minigames/ToggleLockWorld.h"
#include "tests/support/LogFile.h"

namespace game::test
{
namespace
{

// Builds a small scene and a settings text in memory, starts the bell minigame on them, and plays
// it through clicks at scene coordinates and counted frames. The string helpers produce the
// objects and the settings, and their ids must agree, since the settings refer to the objects by
// name. The fixture's Start replaces the whole world, so one test can run many settings in turn.
// Results are read back from the bells' states, the looks shown in the scene, the log, and the
// mark the block's completion leaves.
constexpr int kBells = 4;

// Bell n (1..4): its area a square of 100 at (200n, 300), its group of the
// two looks "01" (silent) and "02" (ringing).
std::string BellObjects()
{
    // The drop area spans 1450..1550 by 450..550, so the tests press the lever with a click at its
    // centre, (1500, 500).
    std::string xml = "<group id=\"lever\" guid=\"GLever\"><image id=\"normal\" guid=\"INormal\" offset=\"1500 500\" "
                      "size=\"50 50\"/><image id=\"down\" guid=\"IDown\" object_flags=\"2\" offset=\"1500 500\" "
                      "size=\"50 50\"/></group>" +
                      SquareArea("drop", 1450, 450, 100);
    for (int b = 1; b <= kBells; ++b)
    {
        const std::string n = std::to_string(b);
        xml += SquareArea("area_" + n, 200 * b, 300, 100) + "<group id=\"bell_" + n + "\" guid=\"GBell" + n + "\">" +
               SceneClip("01", "mg_bell_off", 200 * b + 50, 300, false) +
               SceneClip("02", "mg_bell_on", 200 * b + 50, 300, true) + "</group>";
    }
    return xml;
}

// One bell element: its start and its links' ids as written.
std::string Bell(int number, bool on, const std::vector<std::string>& links)
{
    // The ids must match those BellObjects gives its areas and groups. A number outside 1..4 would
    // name objects the scene does not have.
    const std::string n = std::to_string(number);
    std::string xml = "<bell area_id=\"area_" + n + "\" obj_id=\"bell_" + n + "\" start_state=\"" +
                      (on ? "true" : "false") + "\" bell_sound=\"bell_ring\">";
    // Links go in unchecked and in order, so a test can pass an empty, repeated or non-numeric id.
    for (const std::string& id : links)
        xml += "<link id=\"" + id + "\"/>";
    return xml + "</bell>";
}

// Wraps the bell elements in a root that names the drop area and the lever group, which must be
// the ids from BellObjects.
std::string BellSettings(const std::string& bells)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Settings drop_game_area=\"drop\" drop_game_sound=\"lever_pull\" "
           "drop_game_button_group=\"lever\">" +
           bells + "</Settings>";
}

// Four bells, each linked to the next; bell 1 and 3 start on.
std::string Chain()
{
    return BellSettings(Bell(1, true, {"2"}) + Bell(2, false, {"3"}) + Bell(3, true, {"4"}) + Bell(4, false, {}));
}

class BellMinigameTest : public ::testing::Test
{
protected:
    // Only the block's path property follows the argument; the settings are always stored under
    // the one default path. A test can therefore point the block elsewhere while a good file
    // exists.
    void Start(const std::string& settings, const std::string& path = "properties/minigames/bells.xml")
    {
        // The old world goes before the events are cleared, so nothing it might record while being
        // destroyed reaches the next run.
        m_World.reset();
        Events().clear();
        m_World = std::make_unique<CToggleLockWorld>(
            BellObjects(),
            MinigameBlock("MK", "bell_minigame", {{"properties", path}, {"name", "bells"}}) +
                MarkWhenDone("MK", "rung"),
            std::map<std::string, std::string>{{"properties/minigames/bells.xml", settings}});
        ASSERT_NE(Bells(), nullptr);
    }
    // Looked up on each call because Start replaces the world; a pointer kept across a Start would
    // dangle.
    CBellMinigame* Bells() const { return m_World->Game<CBellMinigame>(); }
    // Clicks the centre of the bell's square: bell 2 covers 400..500 by 300..400 and is hit at
    // (450, 350). Numbers 0 and 5 land at x 50 and 1050, outside every bell.
    bool Pull(int bell) { return m_World->Click(float(200 * bell + 50), 350); }
    std::vector<bool> States() const
    {
        std::vector<bool> on;
        for (size_t b = 0; b < Bells()->GetBellCount(); ++b)
            on.push_back(Bells()->IsOn(b));
        return on;
    }
    // Whether the bell's ringing look is the one shown.
    bool ShowsRinging(int bell) const
    {
        // Both looks are checked, so a bell showing both or neither does not count as ringing.
        qe::CSceneObject* group = m_World->Object(("bell_" + std::to_string(bell)).c_str());
        return !FindChildOf(group, "02")->HasStateFlag(qe::StateHidden) &&
               FindChildOf(group, "01")->HasStateFlag(qe::StateHidden);
    }
    bool LeverDown() const { return !FindChildOf(m_World->Object("lever"), "down")->HasStateFlag(qe::StateHidden); }

    // Declared before the world, so it is created first and destroyed last, and outlives whatever
    // the world logs on its way down.
    mw::test::CLogFile m_Log;
    std::unique_ptr<CToggleLockWorld> m_World;
};

TEST_F(BellMinigameTest, APullSwitchesTheBellAndItsLinksThenTheChimeHoldsClicks)
{
    Start(Chain());
    CBellMinigame& bells = *Bells();
    EXPECT_EQ(States(), (std::vector<bool>{true, false, true, false}));
    for (int b = 1; b <= kBells; ++b)
        EXPECT_EQ(ShowsRinging(b), b % 2 == 1) << b;
    // Bell 2 goes on and its link, bell 3, goes off. Bell 3's own link to bell 4 is not followed,
    // so bell 4 stays off.
    EXPECT_TRUE(Pull(2));
    EXPECT_EQ(States(), (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(ShowsRinging(2));
    EXPECT_FALSE(ShowsRinging(3));
    EXPECT_TRUE(bells.IsChiming());
    EXPECT_FALSE(Pull(4)) << "clicks wait for the chime";
    // Frames are 20 ms long: 40 of them make exactly 800 ms, which still counts as chiming, and
    // the 41st ends it. Hence the 41 frames between pulls elsewhere.
    m_World->Frames(40);
    EXPECT_FALSE(Pull(4)) << "800 ms are not over until the frame after";
    m_World->Frames(1);
    EXPECT_FALSE(bells.IsChiming());
    EXPECT_TRUE(Pull(4));
    EXPECT_FALSE(m_World->Click(50, 50)) << "no bell there";
    EXPECT_EQ(States(), (std::vector<bool>{true, true, false, true}));
}

TEST_F(BellMinigameTest, TheWinIsTestedOnlyOnceTheChimeIsOver)
{
    Start(Chain());
    // From on, off, on, off: this pull turns 3 off and 4 on, the next turns 4 off, the pull of 2
    // turns 2 and 3 on, and the last turns 4 on. Each pull needs the previous chime to be over, or
    // it would be refused.
    Pull(3);
    m_World->Frames(41);
    Pull(4);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false, false}));
    m_World->Frames(41);
    Pull(2);
    EXPECT_EQ(States(), (std::vector<bool>{true, true, true, false}));
    m_World->Frames(41);
    Pull(4);
    EXPECT_EQ(States(), (std::vector<bool>{true, true, true, true}));
    m_World->Frames(40);
    EXPECT_FALSE(Bells()->IsWon()) << "every bell rings, but the chime goes on";
    m_World->ExpectDoneOnce("rung");
}

TEST_F(BellMinigameTest, TheLeverRehangsTheBellsThatDiffer)
{
    Start(Chain());
    Pull(2);
    m_World->Frames(41);
    // Bells 2 and 3 differ from their start after the pull, so these two are switched back; 1 and
    // 4 already match.
    EXPECT_TRUE(m_World->Click(1500, 500));
    EXPECT_TRUE(LeverDown());
    EXPECT_EQ(States(), (std::vector<bool>{true, false, true, false}));
    for (int b = 1; b <= kBells; ++b)
        EXPECT_EQ(ShowsRinging(b), b % 2 == 1) << b;
    EXPECT_FALSE(Bells()->IsChiming()) << "the lever holds no clicks";
    // 15 frames make the 300 ms, and as with the chime the change comes one frame later.
    m_World->Frames(16);
    EXPECT_FALSE(LeverDown()) << "back up after 300 ms";
    // Pressed with nothing to rehang, it changes nothing but its look.
    EXPECT_TRUE(m_World->Click(1500, 500));
    EXPECT_EQ(States(), (std::vector<bool>{true, false, true, false}));
    // Accepted in the same frame as the lever press, which shows that the press starts no wait.
    EXPECT_TRUE(Pull(1));
}

TEST_F(BellMinigameTest, LinksAreReadByBellNumberAndBadOnesLeftOut)
{
    const struct
    {
        const char* what;
        std::vector<std::string> links;
        // Expected links are zero-based indices, while the settings count bells from 1: "2" is
        // read as 1.
        std::vector<int32_t> read;
        // Null means the log is not checked for this case, not that it must be empty.
        const char* logged;
    } cases[] = {
        {"two neighbours", {"2", "4"}, {1, 3}, nullptr},
        {"empty and 0 are no link", {"", "0", "3"}, {2}, nullptr},
        {"a bell listed twice", {"2", "2"}, {1, 1}, nullptr},
        {"itself", {"1"}, {0}, nullptr},
        {"beyond the last bell", {"5", "2"}, {1}, "links bell 5"},
        {"below the first", {"-1"}, {}, "links bell -1"},
        {"a fourth link", {"2", "3", "4", "2"}, {1, 2, 3}, "only the first 3 count"},
        {"not a number", {"two"}, {}, nullptr},
    };
    for (const auto& c : cases)
    {
        Start(BellSettings(Bell(1, false, c.links) + Bell(2, false, {}) + Bell(3, false, {}) + Bell(4, false, {})));
        EXPECT_EQ(Bells()->GetLinks(0), c.read) << c.what;
        if (c.logged)
        {
            EXPECT_NE(m_Log.Read().find(c.logged), std::string::npos) << c.what;
        }
    }
    // A bell listed twice is switched twice: it ends where it was.
    Start(BellSettings(Bell(1, false, {"2", "2"}) + Bell(2, false, {}) + Bell(3, false, {}) + Bell(4, false, {})));
    // Bell 1 goes on; bell 2 goes on by the first link and off again by the second.
    Pull(1);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(BellMinigameTest, TheBellsAreSavedAndBadStatesRefused)
{
    Start(Chain());
    Pull(2);
    m_World->Frames(41);
    ASSERT_TRUE(m_World->SaveAndLoad());
    const std::vector<uint8_t> saved = SavedState(*Bells());

    // A restored game: the bells ring as they were left, and the lever
    // still returns them to their start.
    Start(Chain());
    // The fresh world stands at its start states, so the changed bells 2 and 3 can only come from
    // the saved bytes.
    ASSERT_TRUE(Accepts(*Bells(), saved));
    EXPECT_EQ(States(), (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(ShowsRinging(2));
    EXPECT_FALSE(ShowsRinging(3));
    // The lever's target comes from the settings, not from the restored state.
    m_World->Click(1500, 500);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, true, false}));

    // The state is a four-byte count, low byte first, then one byte per bell. The cut-short case
    // would turn bell 2 on if bytes were applied as they were read, so the unchanged states show
    // that a refusal leaves the board alone.
    const SBadState bad[] = {
        {"nothing", {}},
        {"five bells", {5, 0, 0, 0, 1, 1, 1, 1, 1}},
        {"a state neither on nor off", {4, 0, 0, 0, 1, 7, 1, 0}},
        {"cut short", {4, 0, 0, 0, 1, 1}},
    };
    for (const auto& c : bad)
    {
        EXPECT_FALSE(Accepts(*Bells(), c.bytes)) << c.what;
        EXPECT_EQ(States(), (std::vector<bool>{true, false, true, false})) << c.what;
    }
}

TEST_F(BellMinigameTest, ASkipCompletesOnceEvenInsideTheWinningChime)
{
    // Bell 1 is the only one off, so a single pull makes every bell ring.
    Start(BellSettings(Bell(1, false, {}) + Bell(2, true, {})));
    Pull(1);
    m_World->Frames(41);
    // The win's Complete and a skip before the block's next update.
    Bells()->Skip();
    // The name must equal the block's "name" property set in Start.
    m_World->Manager().SkipByName(mw::core::CFixedString88("bells"));
    m_World->ExpectDoneOnce("rung");
}

TEST_F(BellMinigameTest, BrokenSettingsAreReportedAndTheBellsCanBeSkipped)
{
    // 70 bells share the four bells' objects in turn, enough to pass the limit of 64.
    std::string many;
    for (int b = 0; b < 70; ++b)
        many += Bell(1 + b % kBells, false, {});
    const struct
    {
        const char* what;
        std::string settings;
        std::string path;
        // A bell whose objects are missing still counts, so that case expects 1 rather than 0.
        size_t bells;
        const char* logged;
    } cases[] = {
        {"an empty file", "", "properties/minigames/bells.xml", 0, "holds no bell"},
        {"no path", Chain(), "", 0, "refused"},
        {"a path out of the properties", Chain(), "properties/../properties/minigames/bells.xml", 0, "refused"},
        {"an absolute path", Chain(), "/properties/minigames/bells.xml", 0, "refused"},
        {"objects that do not exist", BellSettings("<bell area_id=\"x\" obj_id=\"y\"/>"),
         "properties/minigames/bells.xml", 1, "Id: 'y'"},
        {"no drop area", "<?xml version=\"1.0\"?><Settings>" + Bell(1, false, {}) + "</Settings>",
         "properties/minigames/bells.xml", 1, "Type: 'Area'"},
        {"more bells than a board holds", BellSettings(many), "properties/minigames/bells.xml", CCellBoard::kMaxCells,
         "only the first 64 bells"},
    };
    for (const auto& c : cases)
    {
        Start(c.settings, c.path);
        EXPECT_EQ(Bells()->GetBellCount(), c.bells) << c.what;
        EXPECT_NE(m_Log.Read().find(c.logged), std::string::npos) << c.what;
        // Runs from 0 to 5 to include clicks beside the bells. The results are not checked: the
        // board must only withstand play and still complete when skipped.
        for (int b = 0; b <= kBells + 1; ++b)
        {
            Pull(b);
            m_World->Frames(41);
        }
        m_World->Click(1500, 500);
        m_World->SkipAndExpectDone("rung", c.what);
    }
}

} // namespace
} // namespace game::test
