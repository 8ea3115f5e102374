// The gates snake on a field of 3 x 3 chips of the tests' own: which pushes
// the lines allow, the slide of the chips and levers, the rays of the marked
// chips and the win, the reset's fade, hovers, skipping, and settings that
// are no field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/GatesSnakeGame.h"
#include "game/minigames/MinigameKit.h"
#include "tests/game/minigames/ToggleLockWorld.h"
#include "tests/support/LogFile.h"

namespace game::test
{
namespace
{

// Cell (row, column), border counted, has its centre at (500 + 100 c, 300 + 100 r).
float CellX(int column)
{
    // Column 1 is at x 600; column 4, the border cell to the right of a field of three, is at 900.
    return float(500 + 100 * column);
}
float CellY(int row)
{
    // Row 1 is at y 400 and row 3 at 600.
    return float(300 + 100 * row);
}

// A hidden image is written with object_flags 2. Coordinates are cut to whole numbers, so callers
// should pass whole ones.
std::string Image(const std::string& id, const std::string& guid, float x, float y, bool hidden = false)
{
    return "<image id=\"" + id + "\" guid=\"" + guid + "\"" + (hidden ? " object_flags=\"2\"" : "") + " offset=\"" +
           std::to_string(int(x)) + " " + std::to_string(int(y)) + "\" size=\"60 60\"/>";
}

// A button's group: its "normal" look is an area (a look the test can hit
// without pictures), the others images; the lever stands beside it.
std::string ButtonGroup(const std::string& id, int x, int y)
{
    // The first letter and last character keep the guids apart: right1 gives "r1", left1 "l1" and
    // reset "rt". A new button whose name shares both with another would clash.
    const std::string g = id.substr(0, 1) + id.substr(id.size() - 1);
    // The normal look is a square of 60 centred on (x, y), so its position is where Click aims.
    // The lever starts 40 below: for right1 at (1100, 400) that is (1100, 440).
    return "<group id=\"" + id + "\" guid=\"G" + g + "\">" + SquareArea("normal", x - 30, y - 30, 60) +
           Image("on", "O" + g, float(x), float(y), true) + Image("press", "P" + g, float(x), float(y), true) +
           Image("lever", "L" + g, float(x), float(y + 40)) + "</group>";
}

// rowChips[r]: how many chips row r + 1 holds.
std::string SnakeObjects(const std::vector<int>& rowChips, mw::core::CPointF resetAt)
{
    std::string xml;
    for (size_t r = 0; r < rowChips.size(); ++r)
    {
        const int row = int(r) + 1;
        xml += "<group id=\"row" + std::to_string(row) + "\" guid=\"GRow" + std::to_string(row) + "\">";
        // Chips fill a row from column 1 on, so a row given two chips has its gap in column 3. A
        // chip's id is the column it starts in, not where it stands later.
        for (int c = 1; c <= rowChips[r]; ++c)
            xml += Image("0" + std::to_string(c), "C" + std::to_string(row) + std::to_string(c), CellX(c), CellY(row));
        xml += "</group>";
    }
    // There are three buttons on each side and three sets of looks whatever the settings say, so
    // settings may name fewer of them, but more than three marks would have no objects.
    for (int n = 1; n <= 3; ++n)
    {
        const std::string i = std::to_string(n);
        xml += ButtonGroup("right" + i, 1100, int(CellY(n)));
        xml += ButtonGroup("left" + i, 300, int(CellY(n)));
        xml += ButtonGroup("down" + i, int(CellX(n)), 950);
        xml += ButtonGroup("up" + i, int(CellX(n)), 150);
        for (const char* look : {"ray", "red", "green", "glow"})
            xml += SceneClip(look + i, "mg_plate_true", 1500, 100 * n, false);
    }
    xml += ButtonGroup("reset", int(resetAt.x), int(resetAt.y));
    xml += SceneClip("final", "mg_plate_true", 1700, 500, true);
    return xml;
}

// The contents of a settings file, valid by default: each test changes just the part it is about.
struct SnakeData
{
    // Rows first, then columns.
    std::string fieldSize = "3 3";
    // Start and target cells of the marked chips ("row column").
    std::vector<std::pair<std::string, std::string>> marks = {{"1 1", "1 2"}, {"3 3", "3 4"}};
    int lines = 3;
    int buttonsPerSide = 3;
};

// Writes the settings for the objects of SnakeObjects. Marks are numbered from 1 and tied to the
// looks of the same number, so the first mark uses ray1, red1, green1 and glow1.
std::string SnakeFile(const SnakeData& d)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><GatesSnake><Settings field_size=\"" + d.fieldSize +
                      "\" chip_offset=\"100 100\" reset_time=\"200\" final_ray=\"final\"/>"
                      "<Sounds on_move_button=\"over\" on_click_button=\"push\" on_move_reset=\"over\" "
                      "on_click_reset=\"reset\"/><WinChips>";
    for (size_t m = 0; m < d.marks.size(); ++m)
    {
        const std::string i = std::to_string(m + 1);
        xml += "<chip start_pos=\"" + d.marks[m].first + "\" end_pos=\"" + d.marks[m].second + "\" light_ray=\"ray" + i +
               "\" red_obj=\"red" + i + "\" green_obj=\"green" + i + "\" light_chip=\"glow" + i + "\"/>";
    }
    xml += "</WinChips><Lines>";
    for (int r = 1; r <= d.lines; ++r)
        xml += "<line name=\"row" + std::to_string(r) + "\"/>";
    xml += "</Lines>";
    // This order of the sides is the loading order that Index counts by; the two must change
    // together.
    for (const char* side : {"Up", "Down", "Left", "Right"})
    {
        std::string prefix = side;
        // The element keeps its capital while the group's name starts in lower case: ButtonsUp
        // holds up1, up2 and up3.
        prefix[0] = char(prefix[0] - 'A' + 'a');
        xml += std::string("<Buttons") + side + ">";
        // Names start over after 3, so a fourth button is "up1" again. Surplus buttons thus name a
        // group that exists, and what is left to refuse them for is having no line to push.
        for (int n = 1; n <= d.buttonsPerSide; ++n)
            xml += "<b name=\"" + prefix + std::to_string((n - 1) % 3 + 1) + "\"/>";
        xml += std::string("</Buttons") + side + ">";
    }
    return xml + "<ResetButton name=\"reset\"/></GatesSnake>";
}

// Runs the snake in a small world of its own. Each Start builds a new world, so a Game() pointer
// or reference taken before it must not be used afterwards.
class GatesSnakeTest : public ::testing::Test
{
protected:
    void Start(const SnakeData& data = {}, const std::vector<int>& rowChips = {3, 3, 3},
               mw::core::CPointF resetAt = {1600, 900})
    {
        Start(SnakeFile(data), rowChips, resetAt);
    }
    void Start(const std::string& file, const std::vector<int>& rowChips = {3, 3, 3},
               mw::core::CPointF resetAt = {1600, 900})
    {
        // The old world goes first and the events are cleared after it, so nothing it records
        // while being torn down can count as a completion of the new one.
        m_World.reset();
        Events().clear();
        m_World = std::make_unique<CToggleLockWorld>(
            SnakeObjects(rowChips, resetAt),
            MinigameBlock("MK", "gates_snake_game", {{"settings", "snake.xml"}, {"name", "snake"}}) +
                MarkWhenDone("MK", "solved"),
            std::map<std::string, std::string>{{"properties/minigames/snake.xml", file}});
    }
    CGatesSnakeGame* Game() const { return m_World->Game<CGatesSnakeGame>(); }
    // Clicks the middle of a button's group ("right1", "down2", "reset").
    bool Click(const std::string& button)
    {
        // Aims at the normal look even when another look is shown, so a click on a blocked button
        // still lands on it.
        const mw::core::CPointF at = FindChildOf(m_World->Object(button.c_str()), "normal")->GetPosition();
        return m_World->Click(at.x, at.y);
    }
    mw::core::CPointF Look(const std::string& group, const char* child) const
    {
        return FindChildOf(m_World->Object(group.c_str()), child)->GetPosition();
    }
    bool Shown(const std::string& group, const char* child) const
    {
        return !FindChildOf(m_World->Object(group.c_str()), child)->HasStateFlag(qe::StateHidden);
    }
    bool ShownObject(const std::string& id) const
    {
        return !m_World->Object(id.c_str())->HasStateFlag(qe::StateHidden);
    }
    // Follows the chip that started in this cell, wherever it is now: after row 1 is pushed right,
    // ChipPosition(1, 3) is the centre of column 4. To learn which chip occupies a cell, ask
    // ChipAt.
    mw::core::CPointF ChipPosition(int row, int column) const
    {
        return FindChildOf(m_World->Object(("row" + std::to_string(row)).c_str()), "0" + std::to_string(column))
            ->GetPosition();
    }
    // The button's index: up 1..3, down, left, right in the loading order.
    static size_t Index(const char* side, int line)
    {
        // With three buttons a side, "right" 2 is 3 * 3 + 1 = 10. The reset button is not among
        // the twelve, and the sum does not hold for fields that drop buttons.
        const std::string s = side;
        const size_t group = s == "up" ? 0 : s == "down" ? 1 : s == "left" ? 2 : 3;
        return group * 3 + size_t(line - 1);
    }

    // Declared before the world and so destroyed after it: the log is still there while the world
    // is torn down.
    mw::test::CLogFile m_Log;
    std::unique_ptr<CToggleLockWorld> m_World;
};

TEST_F(GatesSnakeTest, APushedRowSlidesOneCellAndBlocksTheColumnsItLeftShort)
{
    Start();
    CGatesSnakeGame& game = *Game();
    const int32_t first = game.ChipAt(1, 1);
    EXPECT_TRUE(Click("right1"));
    EXPECT_TRUE(game.IsPushing());
    // The cells change at the click, while the picture takes 500 ms to follow; ChipAt and
    // ChipPosition disagree until the push is over.
    EXPECT_EQ(game.ChipAt(1, 2), first);
    EXPECT_EQ(game.ChipAt(1, 1), -1);
    EXPECT_NE(game.ChipAt(1, 4), -1);
    EXPECT_FALSE(Click("left2")) << "no push while one runs";

    // The slide and both levers of the row are linear: half way after 250 ms.
    m_World->Frames(12);
    // Twelve frames of 20 ms and this one of 10 make 250 ms, exactly half the slide; whole frames
    // alone would miss the middle.
    m_World->Frames(1, 10);
    EXPECT_EQ(ChipPosition(1, 1), (mw::core::CPointF{CellX(1) + 50, CellY(1)}));
    EXPECT_EQ(Look("right1", "lever"), (mw::core::CPointF{1150, CellY(1) + 40}));
    EXPECT_EQ(Look("left1", "lever"), (mw::core::CPointF{350, CellY(1) + 40})) << "the opposite lever moves along";
    EXPECT_EQ(Look("right2", "lever"), (mw::core::CPointF{1100, CellY(2) + 40}));
    m_World->Frames(12);
    m_World->Frames(1, 10);
    EXPECT_FALSE(game.IsPushing());
    // The chip that started in column 3 now stands in the border cell at x 900.
    EXPECT_EQ(ChipPosition(1, 3), (mw::core::CPointF{CellX(4), CellY(1)}));
    // A lever travels 100 in a whole push and stays out there, from 1100 to 1200, until the row is
    // pushed back.
    EXPECT_EQ(Look("right1", "lever"), (mw::core::CPointF{1200, CellY(1) + 40}));

    // Row 1 stands one off to the right: it may go back left only; column 1,
    // short a chip, is blocked both ways; columns 2 and 3 stay whole.
    const struct
    {
        const char* side;
        int line;
        int32_t state;
    } states[] = {
        {"right", 1, CGatesSnakeGame::Blocked}, {"left", 1, CGatesSnakeGame::Idle},
        {"up", 1, CGatesSnakeGame::Blocked},    {"down", 1, CGatesSnakeGame::Blocked},
        {"up", 2, CGatesSnakeGame::Idle},       {"up", 3, CGatesSnakeGame::Idle},
        {"right", 2, CGatesSnakeGame::Idle},    {"left", 3, CGatesSnakeGame::Idle},
    };
    for (const auto& s : states)
        EXPECT_EQ(game.GetButtonState(Index(s.side, s.line)), s.state) << s.side << s.line;
    EXPECT_TRUE(Shown("right1", "press"));
    EXPECT_FALSE(Shown("right1", "normal"));
    EXPECT_FALSE(Click("right1")) << "a blocked button takes no click";
    EXPECT_FALSE(Click("down1"));

    ASSERT_TRUE(Click("left1"));
    // 25 frames of 20 ms are one whole push.
    m_World->Frames(25);
    EXPECT_EQ(game.ChipAt(1, 1), first);
    EXPECT_EQ(game.GetButtonState(Index("down", 1)), CGatesSnakeGame::Idle);
    EXPECT_EQ(Look("right1", "lever"), (mw::core::CPointF{1100, CellY(1) + 40}));
}

TEST_F(GatesSnakeTest, EveryTargetMustHoldAMarkedChipAndAnyMarkedChipWillDo)
{
    SnakeData data;
    // The second mark starts on the first one's target.
    data.marks = {{"1 1", "1 2"}, {"1 2", "1 3"}};
    Start(data);
    CGatesSnakeGame& game = *Game();
    EXPECT_TRUE(game.IsLit(0)) << "lit by the other marked chip";
    EXPECT_FALSE(game.IsLit(1));
    EXPECT_TRUE(ShownObject("ray1"));
    EXPECT_TRUE(ShownObject("green1"));
    EXPECT_FALSE(ShownObject("red1"));
    EXPECT_TRUE(ShownObject("red2"));
    EXPECT_FALSE(ShownObject("green2"));
    // The first target is lit, yet its glow stays off: the first mark's own chip is still at 1 1,
    // on no target.
    EXPECT_FALSE(ShownObject("glow1"));
    EXPECT_TRUE(ShownObject("final")) << "one lit target shows the final ray";

    // Column 1 down and back up: the first marked chip leaves and comes back,
    // and the second keeps the first target lit meanwhile.
    ASSERT_TRUE(Click("down1"));
    m_World->Frames(25);
    EXPECT_TRUE(game.IsLit(0)) << "the second marked chip still stands on the first target";
    ASSERT_TRUE(Click("up1"));
    m_World->Frames(25);
    // Row 1 right: each marked chip moves onto a target.
    ASSERT_TRUE(Click("right1"));
    // 480 of the 500 ms. The cells already hold the winning arrangement, but lights and win wait
    // for the end of the push.
    m_World->Frames(24);
    EXPECT_FALSE(game.IsWon()) << "tested when the push is over";
    EXPECT_FALSE(game.IsLit(1));
    m_World->Frames(1);
    EXPECT_TRUE(game.IsLit(0));
    EXPECT_TRUE(game.IsLit(1));
    EXPECT_TRUE(ShownObject("green2"));
    m_World->ExpectDoneOnce("solved");
}

TEST_F(GatesSnakeTest, TheResetFadesTheFieldOutPutsTheStartBackAndFadesItIn)
{
    Start();
    CGatesSnakeGame& game = *Game();
    const int32_t first = game.ChipAt(1, 1);
    ASSERT_TRUE(Click("right1"));
    // The first push is complete, so right1's lever is at rest away from home when the reset
    // comes; the next push gives a lever caught on its way.
    m_World->Frames(25);
    ASSERT_TRUE(Click("down2"));
    m_World->Frames(5);
    EXPECT_FALSE(Click("reset")) << "a push runs: the click only starts the fade";
    EXPECT_EQ(game.GetResetFader().GetState(), CFader::FadingOut);
    // 100 ms into a reset_time of 200, about half faded; the bounds below leave room for the exact
    // frame.
    m_World->Frames(5);
    const float faded = FindChildOf(m_World->Object("row1"), "01")->GetAlpha();
    EXPECT_GT(faded, 0.0f);
    EXPECT_LT(faded, 0.8f);
    // 300 ms since the click: 200 for fading out and 100 into fading in. The start is put back at
    // the turn between them.
    m_World->Frames(10);
    // Hidden: the start is back while the field fades in again.
    EXPECT_EQ(game.GetResetFader().GetState(), CFader::FadingIn);
    EXPECT_EQ(game.ChipAt(1, 1), first);
    EXPECT_EQ(ChipPosition(1, 1), (mw::core::CPointF{CellX(1), CellY(1)}));
    EXPECT_EQ(ChipPosition(2, 2), (mw::core::CPointF{CellX(2), CellY(2)})) << "the push under way is dropped";
    m_World->Frames(2);
    EXPECT_EQ(Look("right1", "lever"), (mw::core::CPointF{1100, CellY(1) + 40})) << "a lever at rest goes home";
    // Home for a down button's lever is 950 + 40, its height before any push.
    EXPECT_EQ(Look("down2", "lever"), (mw::core::CPointF{CellX(2), 990})) << "a lever caught in a push too";
    // The states are worked out anew as well: right1 was blocked by the first push and can be used
    // again.
    for (size_t b = 0; b < game.GetButtonCount(); ++b)
        EXPECT_EQ(game.GetButtonState(b), CGatesSnakeGame::Idle) << b;
    // 32 frames or 640 ms in total, beyond the 400 that both fades take.
    m_World->Frames(15);
    EXPECT_EQ(game.GetResetFader().GetState(), CFader::Shown);
    EXPECT_EQ(FindChildOf(m_World->Object("row1"), "01")->GetAlpha(), 1.0f);

    // The buttons stay usable while the field fades.
    EXPECT_FALSE(Click("reset"));
    EXPECT_TRUE(Click("right1"));
}

TEST_F(GatesSnakeTest, ClickingWhereTheResetAndALineButtonOverlapStartsBoth)
{
    // The reset button's look lies half over right3's (at 1100, 600).
    Start(SnakeData{}, {3, 3, 3}, {1130, 600});
    CGatesSnakeGame& game = *Game();
    // The area of right3 spans x 1070 to 1130 and the reset's 1100 to 1160, so this point lies on
    // both. The click reports true because of the push; the reset alone would give false.
    EXPECT_TRUE(m_World->Click(1100, 600));
    EXPECT_TRUE(game.IsPushing());
    EXPECT_EQ(game.GetResetFader().GetState(), CFader::FadingOut);
}

TEST_F(GatesSnakeTest, HoverShowsTheOnLookOfButtonsThatCanBePushed)
{
    Start();
    CGatesSnakeGame& game = *Game();
    // Kept as a point because the button is later hovered while its normal look is hidden.
    const mw::core::CPointF right1 = Look("right1", "normal");
    EXPECT_TRUE(game.OnMouseMove(right1));
    EXPECT_TRUE(Shown("right1", "on"));
    EXPECT_FALSE(Shown("right1", "normal"));
    EXPECT_TRUE(game.OnMouseMove(Look("reset", "normal")));
    EXPECT_TRUE(Shown("reset", "on"));
    // Moving on to another button gives the one left behind its normal look back.
    EXPECT_TRUE(Shown("right1", "normal"));
    EXPECT_FALSE(game.OnMouseMove({50, 50}));
    EXPECT_FALSE(Shown("reset", "on"));
    ASSERT_TRUE(Click("right1"));
    EXPECT_FALSE(game.OnMouseMove(Look("left2", "normal"))) << "nothing while a push runs";
    m_World->Frames(25);
    EXPECT_FALSE(game.OnMouseMove(right1)) << "a blocked button takes no hover";
    // A blocked button keeps its press look under the pointer.
    EXPECT_TRUE(Shown("right1", "press"));
}

TEST_F(GatesSnakeTest, ALineWithAGapIsNeverPushed)
{
    // Row 2 starts with two chips: three of its cells are empty.
    Start(SnakeData{}, {3, 2, 3});
    CGatesSnakeGame& game = *Game();
    EXPECT_EQ(game.GetButtonState(Index("right", 2)), CGatesSnakeGame::Idle) << "buttons look idle at first";
    // The stored state is still the idle one from the start, so whether a line can be pushed has
    // to be asked of the cells: row 2 has two chips where three are needed.
    EXPECT_FALSE(game.MayPush(Index("right", 2)));
    const int32_t chip = game.ChipAt(2, 1);
    EXPECT_FALSE(Click("right2"));
    EXPECT_FALSE(game.IsPushing());
    EXPECT_EQ(game.ChipAt(2, 1), chip);
    EXPECT_FALSE(Click("down3")) << "column 3 misses row 2's chip";
    // Column 1 has its three chips and can be pushed. The end of that push refreshes the button
    // states, and row 2's gap then shows as blocked.
    ASSERT_TRUE(Click("down1"));
    m_World->Frames(25);
    EXPECT_EQ(game.GetButtonState(Index("right", 2)), CGatesSnakeGame::Blocked);
}

TEST_F(GatesSnakeTest, SkipCompletesOnceAndAFieldWithoutMarksIsWonAtOnce)
{
    Start();
    m_World->SkipAndExpectDone("solved", "a skip at rest");

    // Row 1 right lights the first mark, row 3 right the second: the second push wins.
    Start();
    ASSERT_TRUE(Click("right1"));
    m_World->Frames(25);
    ASSERT_TRUE(Click("right3"));
    // Stops 20 ms before the second push ends, so the skip and the win fall into the same frame
    // and must still give one completion.
    m_World->Frames(24);
    m_World->Manager().SkipActiveMinigame();
    m_World->Frames(1);
    m_World->ExpectDoneOnce("solved", "a skip in the frame of the win");

    SnakeData none;
    none.marks.clear();
    Start(none);
    // With no target left to fill the field completes without a click.
    m_World->ExpectDoneOnce("solved", "no marked chips");
}

TEST_F(GatesSnakeTest, SettingsThatAreNoFieldAreReportedAndPlayStaysSafe)
{
    SnakeData big;
    big.fieldSize = "6 9";
    SnakeData none;
    none.fieldSize = "0 3";
    SnakeData manyLines;
    manyLines.lines = 4;
    SnakeData manyButtons;
    manyButtons.buttonsPerSide = 5;
    SnakeData outside;
    // The first mark ends in row 5, past the border row 4, and the second starts in row -1; the
    // third is kept, which leaves one.
    outside.marks = {{"1 1", "5 2"}, {"-1 0", "1 1"}, {"1 1", "1 2"}};
    SnakeData narrow;
    // Two columns leave two buttons above and two below, with three on either side: 10 in all. The
    // mark ending at 3 4 lies past the border column 3 and drops out.
    narrow.fieldSize = "3 2";
    const struct
    {
        const char* what;
        std::string file;
        int32_t rows, columns;
        size_t buttons, marks;
        const char* log;
    } cases[] = {
        {"a field beyond 5 x 5", SnakeFile(big), 5, 5, 12, 2, "a field of 6 x 9 chips, not 1..5 each; 5 x 5 is used"},
        {"no rows", SnakeFile(none), 0, 0, 0, 0, "a field of 0 x 3 chips"},
        {"more lines than rows", SnakeFile(manyLines), 3, 3, 12, 2, "line 4 lies beyond the field's 3 rows"},
        {"more buttons than lines", SnakeFile(manyButtons), 3, 3, 12, 2, "button 4 of ButtonsUp pushes no line"},
        {"marks outside the field", SnakeFile(outside), 3, 3, 12, 1, "a marked chip from 1 1 to 5 2 lies outside"},
        {"chips beyond the columns", SnakeFile(narrow), 3, 2, 10, 1, "chip 03 of line 1 lies beyond the field's 2 columns"},
        {"no file", "", 0, 0, 0, 0, nullptr},
        {"not XML", "<GatesSnake><Settings field_size=", 0, 0, 0, 0, nullptr},
    };
    for (const auto& c : cases)
    {
        Start(c.file);
        CGatesSnakeGame* game = Game();
        // Without marks the minigame may already be gone, so the game pointer is not touched on
        // this path.
        if (c.marks == 0)
        {
            m_World->ExpectDoneOnce("solved", c.what);
            continue;
        }
        ASSERT_NE(game, nullptr) << c.what;
        EXPECT_EQ(game->GetRows(), c.rows) << c.what;
        EXPECT_EQ(game->GetColumns(), c.columns) << c.what;
        EXPECT_EQ(game->GetButtonCount(), c.buttons) << c.what;
        EXPECT_EQ(game->GetWinChipCount(), c.marks) << c.what;
        if (c.log)
        {
            EXPECT_NE(m_Log.Read().find(c.log), std::string::npos) << c.what;
        }
        // The clicks' results are ignored, as some of these buttons have been dropped or cannot
        // push; what counts is that play goes on.
        for (const char* button : {"right1", "down3", "left2", "up1", "reset"})
        {
            Click(button);
            // 600 ms lets a push of 500 end before the next click.
            m_World->Frames(30);
        }
        // Some cases are won before this: with the single mark from 1 1 to 1 2, the click on
        // right1 is enough. The skip then comes after the win and must not add a second
        // completion.
        m_World->Manager().SkipActiveMinigame();
        m_World->ExpectDoneOnce("solved", c.what);
    }
}

} // namespace
} // namespace game::test
