// The shells in the pond's shallows: played on the demo's Level2 to its win
// by clicks on pairs, the locks opening in their order whatever gem matched,
// a wrong pair closing after its time, clicks and hovers refused while a
// pair waits or the sparkles fly, one slot numbering for clicks, hover and
// the gems drawn, skips that end in one completion, a restored game that
// deals anew, the deal's switches, and block arguments and settings it
// cannot use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/minigames/UnderwaterGame.h"
#include "qe/StateBuffer.h"
#include "tests/game/minigames/CycleMinigameFixtures.h"
#include "tests/game/minigames/MadeUpPuzzleFixture.h"

namespace game::test
{
namespace
{

// Plays the shells minigame through two fixtures: one opens the demo's pond scene, the other
// builds small scenes, block arguments and settings of its own. The deal is not assumed: tests
// read each shell's kind from the game and then click by shell number, going through SlotOf
// wherever the game wants a slot. Waits are built from the game's own close time and flight time
// plus a small margin. On the demo, OpenShells has to run first, because it records the progress
// that ExpectBoxOpenedOnce later compares with.
std::string ShellId(int32_t number)
{
    // Ids in the scene carry two digits: 8 gives shell_08, 12 gives shell_12.
    return std::string(number < 10 ? "shell_0" : "shell_") + std::to_string(number);
}

class UnderwaterGameTest : public CycleWindowTest
{
protected:
    // Looked up afresh on each call, because the minigame goes away when it completes and
    // NewWindow replaces the window. A pointer kept across either would dangle.
    CUnderwaterGame* Shells() { return FirstMinigame<CUnderwaterGame>(Window().GetMinigamesManager()); }
    // A failed ASSERT in here leaves only this helper, so the calling test would still go on to
    // its next line.
    void OpenShells()
    {
        OpenScene("ms_pond_shells");
        ASSERT_NE(Shells(), nullptr);
        // The baseline for the exact count in ExpectBoxOpenedOnce, so it must be taken before any
        // shell is clicked.
        m_Progress = Window().GetMap()->GetProgress();
    }
    // The shell numbers of each gem kind.
    std::map<int32_t, std::vector<int32_t>> Pairs()
    {
        // GetKind takes a slot, not a shell number, hence the SlotOf in between. The numbers
        // within a kind come out ascending, and the map sorts the kinds, which lets tests walk
        // them from either end.
        std::map<int32_t, std::vector<int32_t>> pairs;
        for (int32_t number = 1; number <= 2 * Shells()->GetPairCount(); ++number)
            pairs[Shells()->GetKind(Shells()->SlotOf(number))].push_back(number);
        return pairs;
    }
    // Clicks the shell's area rather than its image. Tests read false as a click the game refused.
    bool ClickShell(int32_t number) { return ClickPart("shell_areas/" + ShellId(number)); }
    // Look 04 is the open shell and 02 the hovered one, as the tests below use them.
    bool ShellOpen(int32_t number) { return Shown(ShellId(number) + "/04"); }
    bool Move(int32_t number)
    {
        const mw::core::CPointF at = Part("shell_areas/" + ShellId(number))->GetPosition();
        return Window().GetMinigamesManager().OnMouseMove(ScreenOf(at.x, at.y));
    }
    // The shared ending of every path to completion. The minigame has to be gone before the
    // scripts are run, as opening the box is what follows it. The box is looked up by scene name
    // because the close-up is no longer on top by then.
    void ExpectBoxOpenedOnce()
    {
        ASSERT_TRUE(RunUntilGone<CUnderwaterGame>());
        RunScripts();
        EXPECT_TRUE(ShownIn("ms_pond_shells", "shell_box_open"));
        EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
        // Exactly one more: a second completion would count the progress twice, and none would
        // leave it at the baseline.
        EXPECT_EQ(Window().GetMap()->GetProgress(), m_Progress + 1);
        EXPECT_NE(Top(), "ms_pond_shells");
    }

    int32_t m_Progress = 0;
};

TEST_F(UnderwaterGameTest, EveryPairFoundOpensTheLocksInOrderAndTheBox)
{
    OpenShells();
    ASSERT_EQ(Shells()->GetPairCount(), 4);
    ASSERT_EQ(Shells()->GetShellCount(), 8);
    const std::map<int32_t, std::vector<int32_t>> pairs = Pairs();
    ASSERT_EQ(pairs.size(), 4u);
    int32_t opened = 0;
    // The kinds found last first: the locks still open from the first.
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
    {
        ASSERT_EQ(it->second.size(), 2u);
        ASSERT_TRUE(ClickShell(it->second[0]));
        ASSERT_TRUE(ClickShell(it->second[1]));
        EXPECT_TRUE(ShellOpen(it->second[0]));
        ++opened;
        // The fourth pair ends the game, so the checks below could call Shells() on a minigame
        // that has gone. ExpectBoxOpenedOnce runs the remaining time instead.
        if (opened == 4)
            break;
        // The lock is checked after both stages have passed: first the pair's close time, then the
        // flight of the sparkles, with 100 ms to spare.
        Run(Shells()->GetCloseTime() + CUnderwaterGame::kFlightMs + 100);
        EXPECT_EQ(Shells()->GetOpenedLocks(), opened);
        const std::string lock = "shell_lock_" + std::to_string(opened);
        EXPECT_FALSE(Shown(lock + "/01"));
        EXPECT_TRUE(Shown(lock + "/02"));
        // The next lock must still be shut, which catches one pair opening two locks. The break
        // above keeps the number at 4 or less.
        EXPECT_TRUE(Shown("shell_lock_" + std::to_string(opened + 1) + "/01"));
        // A found pair stays open and cannot be clicked again.
        EXPECT_TRUE(ShellOpen(it->second[1]));
        EXPECT_FALSE(ClickShell(it->second[1]));
    }
    ExpectBoxOpenedOnce();
}

TEST_F(UnderwaterGameTest, AWrongPairClosesAfterItsTimeAndClicksWaitMeanwhile)
{
    OpenShells();
    CUnderwaterGame& shells = *Shells();
    const std::map<int32_t, std::vector<int32_t>> pairs = Pairs();
    // One shell from each of three kinds: a and b can never match, and c stays closed as the shell
    // to try while the game is busy.
    const int32_t a = pairs.at(0)[0], b = pairs.at(1)[0], c = pairs.at(2)[0];
    ASSERT_TRUE(ClickShell(a));
    // A click on the open shell is refused.
    EXPECT_FALSE(ClickShell(a));
    ASSERT_TRUE(ClickShell(b));
    EXPECT_GE(shells.GetCloseMs(), 0);
    EXPECT_FALSE(ClickShell(c));
    EXPECT_FALSE(ShellOpen(c));
    // Half the close time leaves the wrong pair open. The full one after it brings the total to
    // one and a half, well past the closing.
    Run(shells.GetCloseTime() / 2);
    EXPECT_TRUE(ShellOpen(a));
    Run(shells.GetCloseTime());
    EXPECT_FALSE(ShellOpen(a));
    EXPECT_FALSE(ShellOpen(b));
    EXPECT_EQ(shells.GetOpenedLocks(), 0);
    EXPECT_FALSE(shells.IsOpen(shells.SlotOf(a)));
    // A pair found: no click and no hover while the sparkles fly.
    ASSERT_TRUE(ClickShell(pairs.at(0)[0]));
    ASSERT_TRUE(ClickShell(pairs.at(0)[1]));
    // Stops just after the close time, early in the flight. The assert below confirms it, since
    // the refusals would prove nothing outside the flight.
    Run(shells.GetCloseTime() + 60);
    ASSERT_GE(shells.GetFlightMs(), 0);
    EXPECT_FALSE(ClickShell(c));
    // The result of the move is left aside; what counts is that the hover look does not appear.
    Move(c);
    EXPECT_FALSE(Shown(ShellId(c) + "/02"));
    Run(CUnderwaterGame::kFlightMs + 60);
    EXPECT_EQ(shells.GetOpenedLocks(), 1);
    // The same shell refused twice above is taken now, so the refusals came from the waiting and
    // not from the shell.
    EXPECT_TRUE(ClickShell(c));
}

TEST_F(UnderwaterGameTest, HoverAndClicksUseTheShellsOwnSlot)
{
    OpenShells();
    CUnderwaterGame& shells = *Shells();
    // Shell 8 holds slot 0, the slot the first area (shell 1) would take by
    // its place among the areas.
    ASSERT_EQ(shells.GetNumberAt(0), 1);
    ASSERT_EQ(shells.SlotOf(8), 0);
    ASSERT_TRUE(ClickShell(8));
    EXPECT_TRUE(shells.IsOpen(0));
    EXPECT_FALSE(shells.IsOpen(1));
    Move(1);
    EXPECT_TRUE(Shown(ShellId(1) + "/02"));
    // Moving on to an open shell does two things: the open shell gets no hover look, and shell 1
    // loses the one it had.
    Move(8);
    EXPECT_FALSE(Shown(ShellId(8) + "/02"));
    EXPECT_FALSE(Shown(ShellId(1) + "/02"));
    // The second shell of shell 8's kind matches it through the same slots.
    int32_t mate = 0;
    // Slot 0 is shell 8's, so the search covers the other seven for the same kind. Shell numbers
    // start at 1, which leaves 0 free to mean that no mate was found.
    for (int32_t n = 1; n <= 7; ++n)
        if (shells.GetKind(shells.SlotOf(n)) == shells.GetKind(0))
            mate = n;
    ASSERT_GT(mate, 0);
    ASSERT_TRUE(ClickShell(mate));
    Run(shells.GetCloseTime() + CUnderwaterGame::kFlightMs + 100);
    EXPECT_EQ(shells.GetOpenedLocks(), 1);
}

TEST_F(UnderwaterGameTest, ASkipClosesEveryShellAndCompletesOnceAlsoDuringTheLastFlight)
{
    OpenShells();
    const std::map<int32_t, std::vector<int32_t>> pairs = Pairs();
    ASSERT_TRUE(ClickShell(pairs.at(3)[0]));
    Window().GetMinigamesManager().SkipActiveMinigame();
    EXPECT_FALSE(ShellOpen(pairs.at(3)[0]));
    // The second skip comes before the first has run to its end, and the two together must still
    // give one completion.
    Window().GetMinigamesManager().SkipActiveMinigame();
    ExpectBoxOpenedOnce();
}

TEST_F(UnderwaterGameTest, TheLastPairsFlightMeetingASkipStillCompletesOnce)
{
    OpenShells();
    const std::map<int32_t, std::vector<int32_t>> pairs = Pairs();
    for (const auto& [kind, numbers] : pairs)
    {
        ASSERT_TRUE(ClickShell(numbers[0]));
        ASSERT_TRUE(ClickShell(numbers[1]));
        Run(Shells()->GetCloseTime() + 100);
        // Kinds run from 0 to 3 in map order, so this is the last pair. Leaving here keeps its
        // flight under way, while the earlier pairs run theirs out and free the shells for the
        // next clicks.
        if (kind == 3)
            break;
        Run(CUnderwaterGame::kFlightMs);
    }
    // Without a flight in progress the skip would not meet the case this test is for.
    ASSERT_GE(Shells()->GetFlightMs(), 0);
    Window().GetMinigamesManager().SkipActiveMinigame();
    ExpectBoxOpenedOnce();
}

TEST_F(UnderwaterGameTest, NothingIsSavedAndARestoredGameDealsAnew)
{
    OpenShells();
    const std::map<int32_t, std::vector<int32_t>> pairs = Pairs();
    ASSERT_TRUE(ClickShell(pairs.at(0)[0]));
    ASSERT_TRUE(ClickShell(pairs.at(0)[1]));
    Run(Shells()->GetCloseTime() + CUnderwaterGame::kFlightMs + 100);
    ASSERT_EQ(Shells()->GetOpenedLocks(), 1);
    // Opened locks are not kept either: the state is empty even with one lock already open.
    EXPECT_TRUE(SavedState(*Shells()).empty());
    ASSERT_TRUE(Window().Serialize());
    ASSERT_TRUE(Window().WriteSaveFile());
    NewWindow({"Level2"});
    ASSERT_TRUE(Window().LoadSaveFile());
    RunScripts();
    OpenScene("ms_pond_shells");
    ASSERT_NE(Shells(), nullptr);
    EXPECT_EQ(Shells()->GetOpenedLocks(), 0);
    for (int32_t n = 1; n <= 8; ++n)
        EXPECT_FALSE(ShellOpen(n)) << n;
    EXPECT_TRUE(Shown("shell_lock_1/01"));
    // A reader with no bytes is what a game that saves nothing gets back. Loading it must succeed
    // and leave the shells playable, which the click after it checks.
    qe::CStateReader nothing(nullptr, 0);
    EXPECT_TRUE(Shells()->LoadState(nothing));
    EXPECT_TRUE(ClickShell(1));
}

// --- Scenes of the test's own ----------------------------------------------

class UnderwaterDataTest : public MadeUpPuzzleTest
{
protected:
    CUnderwaterGame* Shells() { return FirstMinigame<CUnderwaterGame>(Manager()); }
    // Shells of these numbers in a row (each a group with its four looks and
    // its area in "areas") and locks 1..locks.
    static std::string Objects(const std::vector<int32_t>& numbers, int32_t locks)
    {
        std::string xml, areas;
        int32_t x = 100;
        for (const int32_t n : numbers)
        {
            // The image sits at the centre of its area: the first shell has x = 100, an area from
            // 100 to 200 each way and its image at 150 150. The next shell is 150 further right.
            const std::string id = ShellId(n), at = std::to_string(x + 50) + " 150";
            // The x in each guid keeps guids unique even when a test repeats a shell number, so
            // that only the ids clash.
            xml += "<group id=\"" + id + "\" guid=\"G" + id + std::to_string(x) + "\">";
            for (const char* look : {"01", "02", "03", "04"})
                xml += std::string("<image id=\"") + look + "\" guid=\"I" + look + id + std::to_string(x) +
                       "\" offset=\"" + at + "\" size=\"100 100\"/>";
            xml += "</group>";
            const std::string l = std::to_string(x), r = std::to_string(x + 100);
            areas += "<area id=\"" + id + "\" guid=\"A" + id + l + "\"><point offset=\"" + l +
                     " 100\"/><point offset=\"" + r + " 100\"/><point offset=\"" + r + " 200\"/><point offset=\"" + l +
                     " 200\"/></area>";
            x += 150;
        }
        for (int32_t m = 1; m <= locks; ++m)
            xml += "<group id=\"lock" + std::to_string(m) + "\" guid=\"GL" + std::to_string(m) + "\"><image id=\"01\" guid=\"IL1" +
                   std::to_string(m) + "\" offset=\"" + std::to_string(100 * m) + " 800\" size=\"10 10\"/><clip id=\"02\" guid=\"CL2" +
                   std::to_string(m) + "\" object_flags=\"2\" clip_id=\"none\" offset=\"" + std::to_string(100 * m) +
                   " 800\" size=\"10 10\"/></group>";
        return xml + "<group id=\"areas\" guid=\"GAreas\">" + areas + "</group>";
    }
    static mw::test::Arguments Locks(int32_t count)
    {
        // The settings are named by file alone, while the tests write that file under
        // properties/minigames.
        mw::test::Arguments arguments{{"click_areas", "areas"}, {"settings", "shells.xml"}};
        for (int32_t m = 1; m <= count; ++m)
            arguments.emplace_back("locks_group" + std::string(m < 10 ? "0" : "") + std::to_string(m),
                                   "lock" + std::to_string(m));
        return arguments;
    }
    // The default close time of 0 is there to be replaced: the first test below expects
    // kDefaultCloseMs from it.
    static std::string Settings(int32_t gems, int32_t positions, const std::string& root = "close_time=\"0\"")
    {
        std::string xml = "<shells " + root + "><Textures>";
        for (int32_t g = 0; g < gems; ++g)
            xml += "<t id=\"gem" + std::to_string(g) + "\"/>";
        xml += "</Textures><Positions>";
        // These match the shell centres made by Objects: 150, 300, 450 and 600 at height 150.
        for (int32_t p = 0; p < positions; ++p)
            xml += "<p val=\"" + std::to_string(150 + 150 * p) + " 150\"/>";
        return xml + "</Positions></shells>";
    }
};

TEST_F(UnderwaterDataTest, TheDealsSwitchesAndTheCloseTimesDefault)
{
    Write("properties/minigames/shells.xml", Settings(2, 4));
    const struct
    {
        const char* what;
        const char* random;
        const char* drawGem;
        bool isRandom;
        bool draws;
    } cases[] = {
        {"both absent count as on", nullptr, nullptr, true, true},
        {"exactly true", "true", "true", true, true},
        {"anything else is off", "True", "yes", false, false},
        {"false", "false", "0", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mw::test::Arguments arguments = Locks(2);
        // A null leaves the argument out of the block altogether, which counts as on, unlike any
        // present value other than true.
        if (c.random)
            arguments.emplace_back("random", c.random);
        if (c.drawGem)
            arguments.emplace_back("draw_gem", c.drawGem);
        Start(Objects({1, 2, 3, 4}, 2), MinigameBlock("M", "underwater_shell", arguments));
        ASSERT_NE(Shells(), nullptr);
        EXPECT_EQ(Shells()->IsRandom(), c.isRandom);
        EXPECT_EQ(Shells()->DrawsGems(), c.draws);
        EXPECT_EQ(Shells()->GetCloseTime(), CUnderwaterGame::kDefaultCloseMs);
        if (!c.isRandom)
        {
            // With random off the kinds simply alternate: slots 0 to 3 hold 0, 1, 0, 1.
            for (int32_t slot = 0; slot < 4; ++slot)
                EXPECT_EQ(Shells()->GetKind(slot), slot % 2) << slot;
        }
    }
    // Random deals give every kind to exactly two slots.
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        // Set before Start, because the deal is already made when Start returns. A failure prints
        // the seed.
        std::srand(seed);
        Start(Objects({1, 2, 3, 4}, 2), MinigameBlock("M", "underwater_shell", Locks(2)));
        std::vector<int32_t> kinds;
        for (int32_t slot = 0; slot < 4; ++slot)
            kinds.push_back(Shells()->GetKind(slot));
        // Sorting drops the order of the deal and keeps only how often each kind occurs.
        std::sort(kinds.begin(), kinds.end());
        ASSERT_EQ(kinds, (std::vector<int32_t>{0, 0, 1, 1})) << seed;
    }
}

TEST_F(UnderwaterDataTest, DataItCannotUseIsReportedAndASkipStillCompletes)
{
    // The number of lock groups n sets what the rest must supply: shells numbered 1 to 2n, n gem
    // clips and 2n positions. With two locks the shells must be 1, 2, 3 and 4, so a 9 is out of
    // range.
    const struct
    {
        const char* what;
        std::vector<int32_t> shells;
        int32_t locks;
        int32_t lockArguments;
        std::string settings;
        const char* report;
    } cases[] = {
        {"no lock group: nothing to deal", {1, 2}, 0, 0, Settings(1, 2), "no lock groups"},
        {"eleven lock groups", {1, 2, 3, 4}, 11, 11, Settings(10, 20), "more than ten lock groups"},
        {"a shell number beyond 2n", {1, 2, 3, 9}, 2, 2, Settings(2, 4), "out of range or taken"},
        {"shell number 0", {0, 1, 2, 3}, 2, 2, Settings(2, 4), "out of range or taken"},
        {"two shells of one number", {1, 2, 2, 4}, 2, 2, Settings(2, 4), "out of range or taken"},
        {"fewer shells than 2n", {1, 2}, 2, 2, Settings(2, 4), "not every shell"},
        {"fewer gem clips than pairs", {1, 2, 3, 4}, 2, 2, Settings(1, 4), "fewer gem clips"},
        {"fewer positions than shells", {1, 2, 3, 4}, 2, 2, Settings(2, 1), "fewer gem clips or positions"},
        {"no settings file", {1, 2, 3, 4}, 2, 2, "", "fewer gem clips"},
        {"a negative close time", {1, 2, 3, 4}, 2, 2, Settings(2, 4, "close_time=\"-5\""), ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The file of the previous case would otherwise still be there for the case that has none.
        std::filesystem::remove(m_Data.Path() / "properties/minigames/shells.xml");
        if (!c.settings.empty())
            Write("properties/minigames/shells.xml", c.settings);
        // Marked before Start, since the reports are written while the minigame starts, and so
        // that a report from an earlier case cannot satisfy this one.
        m_Log.Mark();
        Start(Objects(c.shells, c.locks), MinigameBlock("M", "underwater_shell", Locks(c.lockArguments)));
        ASSERT_NE(Shells(), nullptr);
        EXPECT_NE(m_Log.Since().find(c.report), std::string::npos) << m_Log.Since();
        // Holds for every case, including the negative time of -5 and the missing file.
        EXPECT_GT(Shells()->GetCloseTime(), 0);
        // Pokes along the row of shells at height 150: the four centres, plus one point left of
        // the scene and one far to the right. Whatever the data lacked, the minigame must take
        // these and still end on a skip.
        ExpectPokedAndSkippedToItsEnd<CUnderwaterGame>({-50.0f, 150.0f, 300.0f, 450.0f, 600.0f, 5000.0f}, 150);
    }
}

} // namespace
} // namespace game::test
