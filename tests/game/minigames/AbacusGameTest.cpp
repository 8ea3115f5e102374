// The counting frame: played on the demo's Level2 to its win by clicks on
// its beads, skipped, saved and restored (also through the game's save),
// and set up from broken settings and block arguments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/AbacusGame.h"
#include "tests/game/minigames/CycleMinigameFixtures.h"

namespace game::test
{
namespace
{

class AbacusGameTest : public CycleWindowTest
{
protected:
    CAccAbacusGame* Abacus() { return FirstMinigame<CAccAbacusGame>(Window().GetMinigamesManager()); }
    bool ClickBead(int cell) { return ClickAt(Abacus()->GetCellCentre(cell)); }
    // Clicks every bead on to its colour but the beads listed; each turn is
    // left to end before the next click.
    void TurnAllBut(const std::vector<int>& left)
    {
        CAccAbacusGame* abacus = Abacus();
        for (int n = 0; n < CAccAbacusGame::kCells; ++n)
        {
            if (std::find(left.begin(), left.end(), n) != left.end())
                continue;
            while (abacus->GetColour(n) != abacus->GetTarget(n))
            {
                ASSERT_TRUE(ClickBead(n)) << n;
                Run(320);
            }
        }
    }
    // The block is done, its reward ran, and no command tree is left
    // counted (a second completion would keep one for good).
    void ExpectCompletedOnce()
    {
        ASSERT_TRUE(RunUntilGone<CAccAbacusGame>());
        RunScripts();
        // The reward shows, and the close-up closes.
        EXPECT_TRUE(ShownIn("ms_abacus", "abacus_coin"));
        EXPECT_EQ(Top(), kLoft);
        EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
        EXPECT_EQ(Window().GetMap()->GetProgress(), m_Progress + 1);
    }

    int32_t m_Progress = 0;
};

TEST_F(AbacusGameTest, ClicksTurnEveryBeadToItsColourAndTheFrameCompletes)
{
    OpenScene("ms_abacus");
    CAccAbacusGame* abacus = Abacus();
    ASSERT_NE(abacus, nullptr);
    m_Progress = Window().GetMap()->GetProgress();
    // The demo's frame asks for turns: a bead that needs two clicks and one
    // that needs one are left for the end.
    int twice = -1;
    int once = -1;
    for (int n = 0; n < CAccAbacusGame::kCells; ++n)
    {
        const int clicks = (abacus->GetTarget(n) - abacus->GetColour(n) + 3) % 3;
        twice = clicks == 2 && twice < 0 ? n : twice;
        once = clicks == 1 && once < 0 ? n : once;
    }
    ASSERT_GE(twice, 0);
    ASSERT_GE(once, 0);
    TurnAllBut({twice, once});
    ASSERT_TRUE(ClickBead(twice));
    Run(320);
    EXPECT_EQ(abacus->GetFinalMs(), -1);
    // The last two turns run together; a click on a bead that still turns
    // is taken and changes nothing, and must not make the frame forget the
    // turns that win it.
    ASSERT_TRUE(ClickBead(twice));
    ASSERT_TRUE(ClickBead(once));
    ASSERT_TRUE(abacus->IsTurning(once));
    EXPECT_TRUE(ClickBead(once));
    Run(100);
    EXPECT_TRUE(abacus->IsTurning(once));
    Run(300);
    EXPECT_EQ(abacus->GetColour(once), abacus->GetTarget(once));
    EXPECT_GE(abacus->GetFinalMs(), 0);
    ExpectCompletedOnce();
}

TEST_F(AbacusGameTest, TheNoteStaysTheScenesAndHoverShowsTheHandOverBeads)
{
    OpenScene("ms_abacus");
    CAccAbacusGame* abacus = Abacus();
    ASSERT_NE(abacus, nullptr);
    qe::CSceneView& view = Window().GetSceneViewManager().GetTopView();
    const mw::core::CPointF note = Part("abacus_note")->GetPosition();
    EXPECT_FALSE(abacus->OnMouseClick(view.SceneToScreen(note.x, note.y)));
    EXPECT_TRUE(abacus->OnMouseMove(view.SceneToScreen(note.x, note.y)));
    EXPECT_FALSE(abacus->IsGlowShown());
    const mw::core::CPointF bead = abacus->GetCellCentre(9);
    EXPECT_TRUE(abacus->OnMouseMove(view.SceneToScreen(bead.x, bead.y)));
    EXPECT_TRUE(abacus->IsGlowShown());
    EXPECT_FALSE(abacus->OnMouseMove(view.SceneToScreen(100, 100)));
    EXPECT_FALSE(abacus->IsGlowShown());
    // The note's own script answers the click that the frame lets through.
    ASSERT_TRUE(ClickPart("abacus_note"));
}

TEST_F(AbacusGameTest, ASkipTurnsTheWrongBeadsAndCompletesOnceWhateverItMeets)
{
    struct Case
    {
        const char* what;
        // Beads turned by hand before the skip: all (the frame is solved and
        // closing), or none.
        bool solvedFirst;
        int skips;
    };
    const Case cases[] = {
        {"a skip from the start", false, 1},
        {"two skips", false, 2},
        {"a skip while the solved frame closes", true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Restart();
        OpenScene("ms_abacus");
        CAccAbacusGame* abacus = Abacus();
        ASSERT_NE(abacus, nullptr);
        m_Progress = Window().GetMap()->GetProgress();
        if (c.solvedFirst)
        {
            TurnAllBut({});
            Frame();
            ASSERT_GE(abacus->GetFinalMs(), 0);
        }
        for (int s = 0; s < c.skips; ++s)
            Window().GetMinigamesManager().SkipActiveMinigame();
        // Every wrong bead needs at most two turns of 300 ms.
        Run(700);
        for (int n = 0; n < CAccAbacusGame::kCells; ++n)
            EXPECT_EQ(abacus->GetColour(n), abacus->GetTarget(n)) << n;
        ExpectCompletedOnce();
    }
}

TEST_F(AbacusGameTest, TheBeadsAreSavedMidGameAndComeBackThroughTheGamesSave)
{
    OpenScene("ms_abacus");
    CAccAbacusGame* abacus = Abacus();
    ASSERT_NE(abacus, nullptr);
    for (int n : {0, 3, 3, 40})
    {
        ASSERT_TRUE(ClickBead(n));
        Run(320);
    }
    std::vector<int32_t> colours;
    for (int n = 0; n < CAccAbacusGame::kCells; ++n)
        colours.push_back(abacus->GetColour(n));
    const std::vector<uint8_t> saved = SavedState(*abacus);
    EXPECT_EQ(saved.size(), 4u + 42u);

    // Straight back into the same frame after more turns.
    ASSERT_TRUE(ClickBead(5));
    Run(320);
    qe::CStateReader reader(saved.data(), saved.size());
    ASSERT_TRUE(abacus->LoadState(reader));
    for (int n = 0; n < CAccAbacusGame::kCells; ++n)
        EXPECT_EQ(abacus->GetColour(n), colours[size_t(n)]) << n;

    // Through the save file into a new window.
    ASSERT_TRUE(Window().Serialize());
    ASSERT_TRUE(Window().WriteSaveFile());
    NewWindow({"Level2"});
    ASSERT_TRUE(Window().LoadSaveFile());
    RunScripts();
    OpenScene("ms_abacus");
    abacus = Abacus();
    ASSERT_NE(abacus, nullptr);
    for (int n = 0; n < CAccAbacusGame::kCells; ++n)
        EXPECT_EQ(abacus->GetColour(n), colours[size_t(n)]) << n;
}

TEST_F(AbacusGameTest, LoadStateRefusesBytesThatAreNotItsBoard)
{
    OpenScene("ms_abacus");
    CAccAbacusGame* abacus = Abacus();
    ASSERT_NE(abacus, nullptr);
    const std::vector<uint8_t> good = SavedState(*abacus);
    const SBadState cases[] = {
        {"41 beads", WithByte(good, 0, 41)},
        {"a fourth colour", WithByte(good, 4 + 17, 3)},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"nothing", {}},
    };
    const int32_t before = abacus->GetColour(17);
    for (const auto& c : cases)
    {
        qe::CStateReader reader(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(abacus->LoadState(reader)) << c.what;
        EXPECT_EQ(abacus->GetColour(17), before) << c.what;
    }
}

// Made-up settings files and block arguments: reported, never a crash, and
// the frame still ends in its completion when skipped.
class AbacusDataTest : public MadeUpDataTest
{
protected:
    CAccAbacusGame* Abacus() { return FirstMinigame<CAccAbacusGame>(Manager()); }
};

// A settings file: seven columns (or the count given) and the cells' values
// as "target start" digit pairs.
std::string AbacusFile(const std::vector<std::string>& cells, int columns = 7, const std::string& root = "")
{
    std::string xml = "<?xml version=\"1.0\"?><Settings left_up_center_pos=\"660 300\" offset=\"100 90\" "
                      "final_time=\"100\" not_rotating_cell=\"2\" answer_object=\"look1\"" +
                      root + ">";
    for (int c = 0; c < columns; ++c)
        xml += "<Column red_in_white=\"a\" white_in_black=\"b\" black_in_red=\"c\" loop=\"l\"/>";
    xml += "<WinField>";
    for (const std::string& cell : cells)
        xml += "<cell " + cell + "/>";
    return xml + "</WinField></Settings>";
}

std::vector<std::string> Cells(size_t count, const std::string& cell = "true_value=\"2\" value=\"1\"")
{
    return std::vector<std::string>(count, cell);
}

TEST_F(AbacusDataTest, BrokenSettingsAreReportedAndTheFrameStillCompletes)
{
    std::vector<std::string> outOfRange = Cells(42);
    outOfRange[3] = "true_value=\"4\" value=\"0\"";
    outOfRange[4] = "true_value=\"x\" value=\"-1\"";
    const struct
    {
        const char* what;
        std::string settingsKey;
        std::string file;
        // In the log.
        const char* report;
        // Bead 3's target and colour as read.
        int32_t target3;
        int32_t colour3;
    } cases[] = {
        {"colours outside 1..3 read as red", "a.xml", AbacusFile(outOfRange), "cell 3 has true_value \"4\"", 0, 0},
        {"a short field: the rest start red", "a.xml", AbacusFile(Cells(3)), "WinField holds 3 cells, not 42", 0, 0},
        {"six columns: the seventh has no beads", "a.xml", AbacusFile(Cells(42), 6), "6 Column elements, not 7", 1,
         0},
        {"no such file", "none.xml", "", "", 0, 0},
        {"a path out of the minigames' folder", "../../quest.xml", "", "minigame settings path refused", 0, 0},
        {"no settings key", "", "", "", 0, 0},
        {"not xml", "a.xml", "<Settings", "", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!c.file.empty())
            Write("properties/minigames/a.xml", c.file);
        m_Log.Mark();
        mw::test::Arguments arguments = {{"description", "9x"}};
        if (!c.settingsKey.empty())
            arguments.push_back({"settings", c.settingsKey});
        Start("", MinigameBlock("M", "abacus_game", arguments));
        CAccAbacusGame* abacus = Abacus();
        ASSERT_NE(abacus, nullptr);
        EXPECT_NE(m_Log.Since().find(c.report), std::string::npos) << m_Log.Since();
        EXPECT_EQ(abacus->GetTarget(3), c.target3);
        EXPECT_EQ(abacus->GetColour(3), c.colour3);
        EXPECT_EQ(abacus->GetDescription(), 9);
        // Clicks and moves anywhere find nothing to break.
        for (float x : {-50.0f, 660.0f, 1000.0f, 5000.0f})
        {
            Manager().OnMouseMove({x, 300});
            Manager().OnMouseClick({x, 300});
        }
        Manager().SkipActiveMinigame();
        for (int i = 0; i < 100 && Abacus(); ++i)
            Frame();
        EXPECT_EQ(Abacus(), nullptr);
        EXPECT_TRUE(m_World->Block("M").IsDone());
    }
}

} // namespace
} // namespace game::test
