// The witch hollow on a scene of the tests' own: a move's timing and slide,
// the lit tiles, the win, clicks and hovers during a move, leaving the scene
// half way, skipping, the start read from the file or dealt, and settings
// that are no puzzle.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/minigames/MinigameKit.h"
#include "game/minigames/WitchHollowGame.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/ArrangementRules.h"
#include "tests/game/minigames/ToggleLockWorld.h"
#include "tests/support/LogFile.h"

namespace game::test
{
namespace
{

// Button n (1..4) is a square of 100 from (100 n, 900); button 4's square
// overlaps button 3's by half.
int ButtonX(int button)
{
    // Button 3 spans x 300..400 and button 4 spans 350..450, so 350..400 belongs to both squares;
    // the hover test depends on this strip.
    return button == 4 ? 350 : 100 * button;
}

std::string TileId(int tile)
{
    // Tiles count from 0 and ids from 1, so tile 0 is "01" and tile 5 is "06". The fixed leading
    // zero suits one-digit numbers only.
    return "0" + std::to_string(tile + 1);
}

std::string HollowObjects()
{
    std::string xml;
    for (int b = 1; b <= 4; ++b)
    {
        xml += SquareArea("hb" + std::to_string(b), ButtonX(b), 900, 100);
        // Both clips sit at the middle of their button's square, 50 in from its corner.
        xml += SceneClip("hon" + std::to_string(b), "mg_plate_true", ButtonX(b) + 50, 950, true);
        xml += SceneClip("hpress" + std::to_string(b), "mg_plate_true", ButtonX(b) + 50, 950, true);
    }
    std::string tiles, moving;
    for (int t = 0; t < 6; ++t)
    {
        // The same id is used in both groups, "01" in tiles and "01" in moving, so a tile image
        // has to be looked up through its group. Only the guids differ, IT01 and IM01.
        tiles += "<image id=\"" + TileId(t) + "\" guid=\"IT" + TileId(t) + "\" offset=\"0 0\" size=\"80 80\"/>";
        tiles += SceneClip(TileId(t) + "_on", "mg_plate_false", 0, 0, true);
        moving += "<image id=\"" + TileId(t) + "\" guid=\"IM" + TileId(t) + "\" offset=\"0 0\" size=\"80 80\"/>";
    }
    return xml + "<group id=\"tiles\" guid=\"GTiles\">" + tiles + "</group><group id=\"moving\" guid=\"GMoving\">" + moving +
           "</group>" + SceneClip("ropes", "mg_plate_true", 960, 100, false);
}

// The prefixes and ids must match what HollowObjects builds; change the two together.
const mw::test::Arguments kArguments = {{"area_prefix", "hb"},      {"button_on_prefix", "hon"},
                                        {"button_click_prefix", "hpress"}, {"tile_group", "tiles"},
                                        {"move_tile_group", "moving"},     {"clip_ropes", "ropes"},
                                        {"name", "hollow"}};

// A settings file: rows "id A B C" and the start place of each tile.
std::string HollowFile(const std::vector<std::vector<int>>& rows, const std::vector<std::string>& starts,
                       bool withStarts = true)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Settings><Moves>";
    // Each row needs four numbers, the button's id first and then its three places, because they
    // are read by index without a size check.
    for (const auto& row : rows)
        xml += "<move id=\"" + std::to_string(row[0]) + "\" A=\"" + std::to_string(row[1]) + "\" B=\"" +
               std::to_string(row[2]) + "\" C=\"" + std::to_string(row[3]) + "\"/>";
    xml += "</Moves>";
    // Leaving the element out is a different case from an empty list of starts, which still writes
    // an empty Start element.
    if (withStarts)
    {
        xml += "<Start>";
        for (const auto& place : starts)
            xml += "<tile pos=\"" + place + "\"/>";
        xml += "</Start>";
    }
    return xml + "</Settings>";
}

// The start places (tile 0 first) one press of the button away from home.
std::vector<std::string> OneMoveFromHome(int button)
{
    CArrangement board;
    const int32_t home[] = {0, 1, 2, 3, 4, 5};
    board.Reset(6, home);
    CWitchHollowGame game;
    // Buttons count from 0 here but from 1 in ClickButton, so OneMoveFromHome(0) is solved by
    // ClickButton(1). The cycle is the built-in one, so the result fits only files that do not
    // replace this button's row.
    const auto cycle = game.CycleOf(button);
    // A 3-cycle twice is its inverse.
    board.Cycle(cycle);
    board.Cycle(cycle);
    std::vector<std::string> starts;
    for (int32_t tile = 0; tile < 6; ++tile)
        starts.push_back(std::to_string(board.GetPlace(tile)));
    return starts;
}

class WitchHollowTest : public ::testing::Test
{
protected:
    void Start(const std::string* file)
    {
        // The old world is torn down before the event list is emptied, so nothing it recorded can
        // count for the new game.
        m_World.reset();
        Events().clear();
        std::map<std::string, std::string> files;
        // A null file puts no settings into the world, and the game then has to deal its own
        // start.
        if (file)
            files["properties/minigames/witch_hollow_game.xml"] = *file;
        m_World = std::make_unique<CToggleLockWorld>(
            HollowObjects(), MinigameBlock("MK", "witch_hollow_game", kArguments) + MarkWhenDone("MK", "solved"), files);
    }
    void Start(const std::vector<std::string>& starts)
    {
        // Without rows the built-in moves stay in force, which is what OneMoveFromHome reckons
        // with.
        const std::string file = HollowFile({}, starts);
        Start(&file);
    }
    CWitchHollowGame* Hollow() const { return m_World->Game<CWitchHollowGame>(); }
    // Meant for buttons 1 to 3: button 3 is hit at x 320, left of the shared strip. For button 4
    // the aim would be 370, where button 3 takes the click.
    bool ClickButton(int button) { return m_World->Click(float(ButtonX(button) + 20), 950); }
    qe::CSceneObject* Child(const char* group, const std::string& id) const
    {
        return FindChildOf(m_World->Object(group), id);
    }
    bool Shown(const char* group, const std::string& id) const
    {
        // The id must exist in the group, as the child is used without a null check.
        return !Child(group, id)->HasStateFlag(qe::StateHidden);
    }
    // Lit takes both halves, the lit clip shown and the plain image hidden. A travelling tile
    // shows neither, so it does not count as lit.
    bool Lit(int tile) const { return Shown("tiles", TileId(tile) + "_on") && !Shown("tiles", TileId(tile)); }

    // Declared before the world, so it is constructed first and destroyed last.
    mw::test::CLogFile m_Log;
    std::unique_ptr<CToggleLockWorld> m_World;
};

TEST_F(WitchHollowTest, AMoveSlidesThreeTilesRoundItsCycleAndTheLastMoveWins)
{
    // Button 0 moves the tile on place 4 to 0, the one on 5 to 4 and the one on 0 to 5. One press
    // from home therefore means tile 0 on place 4, tile 4 on 5 and tile 5 on 0, with tiles 1, 2
    // and 3 at home.
    Start(OneMoveFromHome(0));
    CWitchHollowGame& hollow = *Hollow();
    // Button 0 (A 0, B 4, C 5): the tiles on 4, 5 and 0 are not home.
    for (int tile : {1, 2, 3})
        EXPECT_TRUE(Lit(tile)) << tile;
    for (int tile : {0, 4, 5})
        EXPECT_FALSE(Lit(tile)) << tile;
    const int onB = hollow.FindTileAt(4);
    const auto& b = CWitchHollowGame::kPlaces[4];
    EXPECT_EQ(Child("moving", TileId(onB))->GetPosition(), b);

    EXPECT_TRUE(ClickButton(1));
    EXPECT_TRUE(hollow.IsMoving());
    EXPECT_EQ(hollow.GetMovingButton(), 0);
    EXPECT_FALSE(m_World->Object("hpress1")->HasStateFlag(qe::StateHidden));
    EXPECT_TRUE(m_World->Object("ropes") && static_cast<qe::CClipObject*>(m_World->Object("ropes"))->IsPlaying());
    EXPECT_FALSE(Shown("tiles", TileId(onB))) << "a travelling tile shows only its moving image";
    EXPECT_FALSE(ClickButton(2)) << "no click while a move runs";

    // Half way in time the tile from B is well past half way in space (the ease slows at the end).
    m_World->Frames(37);
    const auto& a = CWitchHollowGame::kPlaces[0];
    const mw::core::CPointF mid = Child("moving", TileId(onB))->GetPosition();
    // The share of the way from B to A, measured along x alone; this works because the two places
    // differ in x.
    const float done = (mid.x - b.x) / (a.x - b.x);
    // 37 frames of 20 ms are 740 of 1500 ms, so an even slide would stand at about 0.49 and fail
    // the lower bound.
    EXPECT_GT(done, 0.6f);
    EXPECT_LT(done, 0.8f);
    // A whole turn goes with the whole slide: at 0.7 of the way the angle is about 4.4 radians.
    EXPECT_NEAR(m_World->Object("hpress1")->GetAngle(), 6.2831853f * done, 0.05f) << "the button turns with the tiles";

    // 75 frames make 1500 ms; the tiles land on the next update, which finds the clock full.
    m_World->Frames(38);
    EXPECT_TRUE(hollow.IsMoving());
    EXPECT_NE(Child("moving", TileId(onB))->GetPosition(), a) << "the frame before the end shows it short";
    EXPECT_FALSE(hollow.IsWon());
    // This 76th frame lands the tiles, which is why other tests run 76 frames for a full move.
    m_World->Frames(1);
    EXPECT_FALSE(hollow.IsMoving());
    EXPECT_EQ(hollow.FindTileAt(0), onB);
    EXPECT_EQ(Child("moving", TileId(onB))->GetPosition(), a);
    for (int tile = 0; tile < 6; ++tile)
        EXPECT_TRUE(Lit(tile)) << tile;
    EXPECT_FALSE(static_cast<qe::CClipObject*>(m_World->Object("ropes"))->IsPlaying());
    EXPECT_TRUE(m_World->Object("hpress1")->HasStateFlag(qe::StateHidden));
    EXPECT_EQ(m_World->Object("hpress1")->GetAngle(), 0.0f);
    m_World->ExpectDoneOnce("solved");
    EXPECT_NE(m_Log.Read().find("minigame witch hollow solved"), std::string::npos);
}

TEST_F(WitchHollowTest, ASolvedStartShowsEveryTileLitButWinsOnlyAfterAMoveEndsHome)
{
    Start(std::vector<std::string>{"0", "1", "2", "3", "4", "5"});
    CWitchHollowGame& hollow = *Hollow();
    for (int tile = 0; tile < 6; ++tile)
        EXPECT_TRUE(Lit(tile)) << tile;
    m_World->Frames(10);
    EXPECT_FALSE(hollow.IsWon());
    // A cycle of three places returns to its start after three turns, so the first two presses
    // leave tiles astray and the third brings all of them home. The check at the top of the loop
    // proves that neither the solved start nor the first two moves win.
    for (int press = 0; press < 3; ++press)
    {
        EXPECT_FALSE(hollow.IsWon()) << press;
        ASSERT_TRUE(ClickButton(3)) << press;
        m_World->Frames(76);
    }
    m_World->ExpectDoneOnce("solved", "three turns of one cycle");
}

TEST_F(WitchHollowTest, HoverLooksFollowThePointerAndHideWhileAMoveRuns)
{
    Start(OneMoveFromHome(2));
    CWitchHollowGame& hollow = *Hollow();
    EXPECT_TRUE(hollow.OnMouseMove({120, 950}));
    EXPECT_FALSE(m_World->Object("hon1")->HasStateFlag(qe::StateHidden));
    // Buttons 3 and 4 overlap at x 350..400: the lower-numbered one takes the hover and the click.
    EXPECT_TRUE(hollow.OnMouseMove({375, 950}));
    EXPECT_TRUE(m_World->Object("hon1")->HasStateFlag(qe::StateHidden));
    EXPECT_FALSE(m_World->Object("hon3")->HasStateFlag(qe::StateHidden));
    EXPECT_TRUE(m_World->Object("hon4")->HasStateFlag(qe::StateHidden));
    // The strip's click goes to button 3, index 2, which is also the one move that solves this
    // start; had button 4 taken it, the win at the end would not come.
    EXPECT_TRUE(m_World->Click(375, 950));
    EXPECT_EQ(hollow.GetMovingButton(), 2);
    EXPECT_FALSE(hollow.OnMouseMove({375, 950})) << "no hand while a move runs";
    EXPECT_TRUE(m_World->Object("hon3")->HasStateFlag(qe::StateHidden));
    EXPECT_FALSE(hollow.OnMouseMove({960, 540}));
    m_World->Frames(76);
    m_World->ExpectDoneOnce("solved");
}

TEST_F(WitchHollowTest, AMoveLeftHalfWayRunsOnWhenTheSceneComesBack)
{
    Start(OneMoveFromHome(1));
    CWitchHollowGame& hollow = *Hollow();
    ASSERT_TRUE(ClickButton(2));
    m_World->Frames(30);
    hollow.Detach();
    // 100 frames are 2000 ms, more than the whole move lasts, so a clock that ran on while
    // detached would have finished it.
    m_World->Frames(100);
    EXPECT_TRUE(hollow.IsMoving()) << "a detached move stands still";
    hollow.Attach(m_World->View());
    // Place 1 is part of this button's cycle 4, 1, 2, so the tile found there is one of the three
    // on their way.
    const int travelling = hollow.FindTileAt(1);
    EXPECT_FALSE(Shown("tiles", TileId(travelling))) << "the travelling tile stays on its moving image";
    EXPECT_FALSE(m_World->Object("hpress2")->HasStateFlag(qe::StateHidden));
    // Together with the 30 frames before leaving, this makes the 76 of a full move: the time
    // played before Detach is kept.
    m_World->Frames(46);
    EXPECT_FALSE(hollow.IsMoving());
    m_World->ExpectDoneOnce("solved");
}

TEST_F(WitchHollowTest, SkipCompletesOnceAlsoWhenItMeetsTheWinningMove)
{
    Start(OneMoveFromHome(0));
    m_World->SkipAndExpectDone("solved", "a skip at rest");

    Start(OneMoveFromHome(0));
    ASSERT_TRUE(ClickButton(1));
    // After 75 frames the clock is full but the tiles have not landed, so the win is still to come
    // when the skip arrives.
    m_World->Frames(75);
    // The move lands in the next manager update; the skip button comes first.
    m_World->Manager().SkipActiveMinigame();
    m_World->ExpectDoneOnce("solved", "a skip in the frame of the win");
}

TEST_F(WitchHollowTest, SettingsThatAreNoPuzzleAreReportedAndAnEvenStartIsUsed)
{
    // An even arrangement, so the start is kept and the cases with faulty rows can check that a
    // refused row does not spoil it.
    const std::vector<std::string> home = {"0", "1", "2", "3", "4", "5"};
    const struct
    {
        const char* what;
        std::string file;
        // The rows the minigame must end up with.
        std::vector<std::array<int32_t, 3>> table;
        // The start it must keep, or empty when it must deal.
        std::vector<int32_t> start;
    } cases[] = {
        {"a row replaces the built-in one", HollowFile({{1, 3, 4, 5}}, home),
         {{0, 4, 5}, {3, 4, 5}, {0, 2, 5}, {3, 2, 1}}, {0, 1, 2, 3, 4, 5}},
        {"a later row for the same button wins", HollowFile({{2, 0, 1, 2}, {2, 1, 2, 3}}, home),
         {{0, 4, 5}, {4, 1, 2}, {1, 2, 3}, {3, 2, 1}}, {0, 1, 2, 3, 4, 5}},
        {"a button out of range", HollowFile({{7, 0, 1, 2}, {-1, 0, 1, 2}}, home),
         {{0, 4, 5}, {4, 1, 2}, {0, 2, 5}, {3, 2, 1}}, {0, 1, 2, 3, 4, 5}},
        {"a place out of range", HollowFile({{0, 0, 1, 9}}, home),
         {{0, 4, 5}, {4, 1, 2}, {0, 2, 5}, {3, 2, 1}}, {0, 1, 2, 3, 4, 5}},
        {"a place twice in a row", HollowFile({{0, 1, 1, 2}}, home),
         {{0, 4, 5}, {4, 1, 2}, {0, 2, 5}, {3, 2, 1}}, {0, 1, 2, 3, 4, 5}},
        {"an odd start", HollowFile({}, {"1", "0", "2", "3", "4", "5"}), {}, {}},
        {"a place twice", HollowFile({}, {"0", "0", "2", "3", "4", "5"}), {}, {}},
        {"a place out of range", HollowFile({}, {"0", "1", "2", "3", "4", "6"}), {}, {}},
        {"five places", HollowFile({}, {"0", "1", "2", "3", "4"}), {}, {}},
        {"seven places", HollowFile({}, {"0", "1", "2", "3", "4", "5", "0"}), {}, {}},
        {"no numbers", HollowFile({}, {"x", "", "-", "2", "3", "4"}), {}, {}},
        {"no start element", HollowFile({}, {}, false), {}, {}},
        {"no root", "<?xml version=\"1.0\"?>", {}, {}},
        {"not XML", "<Settings><Moves><move id=", {}, {}},
    };
    for (const auto& c : cases)
    {
        Start(&c.file);
        CWitchHollowGame& hollow = *Hollow();
        // An empty table or start in a case makes its loop run zero times, so those cases check
        // only the parity and that the game can be finished.
        for (size_t b = 0; b < c.table.size(); ++b)
            EXPECT_EQ(hollow.GetRow(int32_t(b)), c.table[b]) << c.what << " button " << b;
        ASSERT_EQ(hollow.GetBoard().GetPartCount(), 6u) << c.what;
        // A cycle of three never changes parity, so an odd board could not be brought home by any
        // number of presses.
        EXPECT_TRUE(hollow.GetBoard().IsEven()) << c.what;
        for (size_t tile = 0; tile < c.start.size(); ++tile)
            EXPECT_EQ(hollow.GetPlaceOf(int32_t(tile)), c.start[tile]) << c.what;
        // Whatever the file, the puzzle can still be played and won.
        ASSERT_TRUE(ClickButton(1)) << c.what;
        // 80 frames cover the 76 of a move, so the skip meets a board at rest. If a dealt start
        // happens to be solved by this press, there must still be just one completion.
        m_World->Frames(80);
        m_World->Manager().SkipActiveMinigame();
        m_World->ExpectDoneOnce("solved", c.what);
    }
    // The log is read once after the loop, as one log file serves all the worlds the cases build.
    const std::string log = m_Log.Read();
    EXPECT_NE(log.find("witch hollow: a move for button 7, not 0..3, is left out"), std::string::npos);
    EXPECT_NE(log.find("witch hollow: button 0 moves places 0 1 9, not three of 0..5"), std::string::npos);
    EXPECT_NE(log.find("are no even arrangement of the six tiles; a deal is used"), std::string::npos);
}

TEST_F(WitchHollowTest, WithoutAFileTheStartIsDealtAndAlwaysWinnable)
{
    // The built-in cycles reach every even arrangement of the six tiles.
    std::vector<ArrangementMove> moves;
    CWitchHollowGame game;
    for (int32_t b = 0; b < 4; ++b)
    {
        const auto cycle = game.CycleOf(b);
        moves.push_back({{cycle.begin(), cycle.end()}});
    }
    ASSERT_TRUE(MovesKeepParity(moves));
    // The predicate never accepts, so the search does not stop early and visits everything the
    // moves can reach: 6! / 2 = 360 arrangements, half of all 720.
    const auto all = SearchArrangements(6, {0, 1, 2, 3, 4, 5}, moves, [](const std::vector<int32_t>&) { return false; });
    EXPECT_EQ(all.m_Seen, 360u);

    size_t odd = 0;
    for (unsigned seed = 1; seed <= 400; ++seed)
    {
        std::srand(seed);
        const auto places = CWitchHollowGame::DealStart();
        std::vector<int32_t> tileOnPlace(6, -1);
        // Turns places by tile into tiles by place: if tile 2 is dealt to place 5, tileOnPlace[5]
        // becomes 2.
        for (int32_t tile = 0; tile < 6; ++tile)
            tileOnPlace[size_t(places[size_t(tile)])] = tile;
        ASSERT_TRUE(CArrangement::IsEvenPermutation(tileOnPlace)) << "seed " << seed;
        EXPECT_TRUE(SearchArrangements(6, tileOnPlace, moves, IsIdentity).m_Reached) << "seed " << seed;
        // How often the plain deal would have been odd, and mended.
        std::srand(seed);
        // The same seed repeats the same random numbers, so this loop replays the deal without its
        // parity step. One number per tile picks among the places still free: 13 % 6 = 1 gives
        // tile 0 place 1, and the next pick is among 0, 2, 3, 4, 5.
        std::vector<int32_t> left = {0, 1, 2, 3, 4, 5};
        std::vector<int32_t> plain(6);
        for (int32_t tile = 0; tile < 6; ++tile)
        {
            const size_t at = size_t(unsigned(std::rand()) % unsigned(left.size()));
            plain[size_t(left[at])] = tile;
            left.erase(left.begin() + std::ptrdiff_t(at));
        }
        odd += CArrangement::IsEvenPermutation(plain) ? 0 : 1;
    }
    // About 200 of 400 seeds are to be expected, so the bound of 100 leaves wide room for another
    // random sequence.
    EXPECT_GT(odd, 100u) << "the mend matters: about half the plain deals are odd";

    Start(nullptr);
    ASSERT_NE(Hollow(), nullptr);
    EXPECT_TRUE(Hollow()->GetBoard().IsEven());
    m_World->SkipAndExpectDone("solved", "a dealt start");
}

TEST_F(WitchHollowTest, NothingIsSavedAndALoadReadsNothing)
{
    Start(OneMoveFromHome(0));
    ASSERT_TRUE(ClickButton(1));
    // 20 frames are 400 ms, well inside the move, so saving and loading both happen while tiles
    // travel.
    m_World->Frames(20);
    EXPECT_TRUE(SavedState(*Hollow()).empty());
    EXPECT_TRUE(m_World->SaveAndLoad());
    EXPECT_TRUE(Hollow()->IsMoving()) << "a load leaves the running move alone";
}

} // namespace
} // namespace game::test
