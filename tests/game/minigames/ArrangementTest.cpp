/*
 * Checks the board of parts on places, the clock that eases parts along a slide, and the
 * arrangement search the other puzzle tests can lean on. The board tests set a start, apply cycles
 * or single moves and compare the whole board with a literal list, where -1 is an empty place.
 * Since the board answers both which part is on a place and where a part is, most of them also
 * check the two answers against each other. Refused input is tested for what it leaves behind as
 * well as for the refusal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/minigames/Arrangement.h"
#include "qe/StateBuffer.h"
#include "tests/game/minigames/ArrangementRules.h"

namespace game::test
{
namespace
{

// Copies the board's view into a vector, so that a test can compare it with a literal list or keep
// it past the next move.
std::vector<int32_t> Parts(const CArrangement& board)
{
    return {board.GetPartOnPlace().begin(), board.GetPartOnPlace().end()};
}

// Both sides of the board must tell the same story.
void ExpectConsistent(const CArrangement& board)
{
    // Two passes are needed: this one finds a place whose part claims to be elsewhere, while the
    // pass over the parts finds a part whose claimed place is empty or holds another.
    for (size_t place = 0; place < board.GetPlaceCount(); ++place)
    {
        const int32_t part = board.GetPart(int32_t(place));
        if (part >= 0)
        {
            EXPECT_EQ(board.GetPlace(part), int32_t(place)) << "part " << part;
        }
    }
    for (size_t part = 0; part < board.GetPartCount(); ++part)
        EXPECT_EQ(board.GetPart(board.GetPlace(int32_t(part))), int32_t(part)) << "part " << part;
}

TEST(Arrangement, ResetRefusesWhatIsNoArrangement)
{
    // Each case breaks one rule of Reset. The board holds a good arrangement first, so the zero
    // counts afterwards show that a refused Reset clears the board instead of keeping the old one.
    const struct
    {
        const char* what;
        int32_t parts;
        std::vector<int32_t> partOnPlace;
    } cases[] = {
        {"no places", 0, {}},
        {"a part twice", 3, {0, 1, 1}},
        {"a part missing", 3, {0, 1, -1}},
        {"a part out of range", 3, {0, 1, 3}},
        {"a negative part other than empty", 3, {0, 1, -2}},
        {"more parts than places", 4, {0, 1, 2}},
        {"a negative part count", -1, {-1, -1}},
        {"too many places", 1, std::vector<int32_t>(CArrangement::kMaxPlaces + 1, -1)},
    };
    for (const auto& c : cases)
    {
        CArrangement board;
        const int32_t good[] = {1, 0};
        ASSERT_TRUE(board.Reset(2, good));
        EXPECT_FALSE(board.Reset(c.parts, c.partOnPlace)) << c.what;
        EXPECT_EQ(board.GetPlaceCount(), 0u) << c.what;
        EXPECT_EQ(board.GetPartCount(), 0u) << c.what;
        EXPECT_FALSE(board.IsHome()) << c.what;
    }
    CArrangement board;
    const int32_t twice[] = {1, 1};
    EXPECT_FALSE(board.ResetByPlaces(3, twice));
    const int32_t outside[] = {0, 3};
    EXPECT_FALSE(board.ResetByPlaces(3, outside));
    // Here the list is indexed by part, not by place: part 0 goes to place 2 and part 1 to place
    // 0, which leaves place 1 empty.
    const int32_t places[] = {2, 0};
    ASSERT_TRUE(board.ResetByPlaces(3, places));
    EXPECT_EQ(Parts(board), (std::vector<int32_t>{1, -1, 0}));
}

TEST(Arrangement, ACycleCarriesEachPlacesPartOnAndTheLastFeedsTheFirst)
{
    CArrangement board;
    const int32_t start[] = {0, 1, 2, 3, 4};
    ASSERT_TRUE(board.Reset(5, start));
    const int32_t cycle[] = {4, 1, 3};
    ASSERT_TRUE(board.Cycle(cycle));
    // 4 -> 1, 1 -> 3, 3 -> 4.
    EXPECT_EQ(Parts(board), (std::vector<int32_t>{0, 4, 2, 1, 3}));
    ExpectConsistent(board);
    EXPECT_EQ(board.GetPlace(4), 1);
    EXPECT_FALSE(board.IsHome());
    // Two more turns of a 3-cycle bring it home.
    ASSERT_TRUE(board.Cycle(cycle));
    ASSERT_TRUE(board.Cycle(cycle));
    EXPECT_TRUE(board.IsHome());

    // A cycle of one place feeds itself, so it is accepted and changes nothing.
    const int32_t one[] = {2};
    EXPECT_TRUE(board.Cycle(one));
    EXPECT_TRUE(board.IsHome());

    // No places, a place past the last (4), a negative place and a place named twice. The board is
    // home before each, so IsHome shows that a refused cycle moved nothing.
    const std::vector<int32_t> refused[] = {{}, {0, 5}, {-1, 0}, {1, 2, 1}};
    for (const auto& places : refused)
    {
        EXPECT_FALSE(board.Cycle(places)) << places.size();
        EXPECT_TRUE(board.IsHome());
    }
}

TEST(Arrangement, EmptyPlacesTravelWithTheCycleAndTakeMovedParts)
{
    // A line of five cells, the two ends empty: one push to the right.
    CArrangement line;
    const int32_t cells[] = {-1, 0, 1, 2, -1};
    ASSERT_TRUE(line.Reset(3, cells));
    // The empty place 4 feeds place 0, so the gap wraps round and no part is lost. The same places
    // listed backwards undo the push.
    const int32_t right[] = {0, 1, 2, 3, 4};
    ASSERT_TRUE(line.Cycle(right));
    EXPECT_EQ(Parts(line), (std::vector<int32_t>{-1, -1, 0, 1, 2}));
    ExpectConsistent(line);
    const int32_t left[] = {4, 3, 2, 1, 0};
    ASSERT_TRUE(line.Cycle(left));
    EXPECT_EQ(Parts(line), (std::vector<int32_t>{-1, 0, 1, 2, -1}));

    // Part 2 leaves place 3 empty behind it. The next move is refused because place 2 still holds
    // part 1.
    EXPECT_TRUE(line.MovePart(2, 4));
    EXPECT_EQ(Parts(line), (std::vector<int32_t>{-1, 0, 1, -1, 2}));
    EXPECT_FALSE(line.MovePart(0, 2)) << "taken";
    EXPECT_FALSE(line.MovePart(3, 0)) << "no such part";
    EXPECT_FALSE(line.MovePart(0, 5)) << "no such place";
    ExpectConsistent(line);

    line.Restart();
    EXPECT_EQ(Parts(line), (std::vector<int32_t>{-1, 0, 1, 2, -1}));
    EXPECT_EQ(line.GetStartPart(1), 0);
    ExpectConsistent(line);
    const int32_t target[] = {-1, 0, 1, 2, -1};
    EXPECT_TRUE(line.Matches(target));
    // The first four places agree with the board; the missing fifth alone makes the match fail.
    const int32_t shorter[] = {-1, 0, 1, 2};
    EXPECT_FALSE(line.Matches(shorter));
}

TEST(Arrangement, ParityFollowsTheCyclesOfTheArrangement)
{
    // A cycle of n places equals n - 1 swaps: {1, 2, 0} is two swaps and even, {1, 2, 3, 0} is
    // three and odd. The last two lists are no permutations and also give false, so false alone
    // does not prove an odd arrangement.
    const struct
    {
        std::vector<int32_t> partOnPlace;
        bool even;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5}, true},
        {{1, 0, 2, 3, 4, 5}, false},
        {{1, 2, 0, 3, 4, 5}, true},
        {{1, 0, 3, 2, 4, 5}, true},
        {{1, 2, 3, 0}, false},
        {{0}, true},
        {{0, 0, 1}, false},
        {{0, 3}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CArrangement::IsEvenPermutation(c.partOnPlace), c.even) << ::testing::PrintToString(c.partOnPlace);

    // Three-place cycles keep the parity; a two-place one flips it.
    CArrangement board;
    const int32_t start[] = {1, 0, 2, 3, 4, 5};
    ASSERT_TRUE(board.Reset(6, start));
    EXPECT_FALSE(board.IsEven());
    const int32_t three[] = {0, 4, 5};
    ASSERT_TRUE(board.Cycle(three));
    EXPECT_FALSE(board.IsEven());
    const int32_t two[] = {2, 3};
    ASSERT_TRUE(board.Cycle(two));
    EXPECT_TRUE(board.IsEven());
}

TEST(Arrangement, SavedArrangementComesBackAndBadBytesAreRefused)
{
    CArrangement board;
    const int32_t start[] = {2, -1, 0, 1};
    ASSERT_TRUE(board.Reset(3, start));
    // Swaps places 0 and 1, giving {-1, 2, 0, 1}, so the saved arrangement differs from the start
    // and a load that did nothing would be noticed.
    const int32_t move[] = {0, 1};
    ASSERT_TRUE(board.Cycle(move));
    qe::CStateWriter writer;
    writer.Allocate(64);
    board.SaveState(writer);
    ASSERT_EQ(writer.GetLength(), board.GetStateSize());
    const std::vector<uint8_t> saved(writer.GetData(), writer.GetData() + writer.GetLength());

    CArrangement loaded;
    ASSERT_TRUE(loaded.Reset(3, start));
    qe::CStateReader reader(saved.data(), saved.size());
    ASSERT_TRUE(loaded.LoadState(reader));
    EXPECT_EQ(Parts(loaded), Parts(board));
    ExpectConsistent(loaded);
    // The start stays the loaded board's own.
    loaded.Restart();
    EXPECT_EQ(Parts(loaded), (std::vector<int32_t>{2, -1, 0, 1}));

    auto patched = [&saved](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = saved;
        bytes[at] = value;
        return bytes;
    };
    // The patches count on byte 4 being place 0 and byte 5 place 1. Writing 0 to byte 4 puts part
    // 0 on places 0 and 2; writing 255 to byte 5 empties the place of part 2.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"cut short", std::vector<uint8_t>(saved.begin(), saved.end() - 1)},
        {"another place count", patched(0, 5)},
        {"a part twice", patched(4, 0)},
        {"a part out of range", patched(5, 3)},
        {"a part missing", patched(5, 255)},
    };
    for (const auto& c : cases)
    {
        CArrangement target;
        ASSERT_TRUE(target.Reset(3, start));
        qe::CStateReader bad(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(target.LoadState(bad)) << c.what;
        // A refused load must leave the target as it was, here still on its start, not half
        // overwritten.
        EXPECT_EQ(Parts(target), (std::vector<int32_t>{2, -1, 0, 1})) << c.what;
        ExpectConsistent(target);
    }
}

TEST(Slide, SamplingAfterTheStepLandsOnTheFrameThatFillsTheClock)
{
    CSlide slide(1000, EEase::SineOut, ESample::AfterStep);
    EXPECT_FALSE(slide.IsRunning());
    // Set to true beforehand, so the check below proves that Step writes the flag even when the
    // slide is not running.
    bool landed = true;
    EXPECT_EQ(slide.Step(16, landed), 0.0f);
    EXPECT_FALSE(landed);

    slide.Start();
    slide.Add(3, {100, 200}, {300, 100});
    // The clock moves to 500 before the sample is taken, so this frame already shows half the
    // time: sin(45 degrees), about 0.707.
    float k = slide.Step(500, landed);
    EXPECT_FALSE(landed);
    EXPECT_NEAR(k, std::sin(0.5f * 3.14159265f / 2.0f), 1e-5);
    EXPECT_EQ(slide.GetClockMs(), 500);
    k = slide.Step(499, landed);
    EXPECT_FALSE(landed);
    EXPECT_LT(k, 1.0f);
    k = slide.Step(1, landed);
    EXPECT_TRUE(landed);
    EXPECT_EQ(k, 1.0f);
    EXPECT_FALSE(slide.IsRunning());
    // Landing stops the clock but keeps the pieces, so the caller can still put them on their end
    // points with the final k of 1.
    ASSERT_EQ(slide.GetPieces().size(), 1u);
    EXPECT_EQ(slide.At(slide.GetPieces()[0], k), (mw::core::CPointF{300, 100}));

    CSlide linear(500, EEase::Linear, ESample::AfterStep);
    linear.Start();
    EXPECT_FLOAT_EQ(linear.Step(125, landed), 0.25f);
    EXPECT_FLOAT_EQ(linear.Step(-40, landed), 0.25f) << "a negative frame counts as none";
    // The clock stood at 125, so this step takes it to 525 of 500; the result is held at 1.
    EXPECT_FLOAT_EQ(linear.Step(400, landed), 1.0f);
    EXPECT_TRUE(landed);
}

TEST(Slide, SamplingBeforeTheStepShowsTheFrameShortAndLandsOneFrameLater)
{
    CSlide slide(1500, EEase::SineOut, ESample::BeforeStep);
    slide.Start();
    bool landed = false;
    EXPECT_EQ(slide.Step(1000, landed), 0.0f) << "the first frame eases from clock 0";
    EXPECT_FALSE(landed);
    // Sampled at clock 1000, before the 600 is added. The clock then passes 1500, yet landing
    // waits for the next step, which even a frame of 0 ms brings.
    const float k = slide.Step(600, landed);
    EXPECT_FALSE(landed);
    EXPECT_NEAR(k, std::sin(1000.0f / 1500.0f * 3.14159265f / 2.0f), 1e-5);
    EXPECT_EQ(slide.GetClockMs(), 1600);
    EXPECT_EQ(slide.Step(0, landed), 1.0f);
    EXPECT_TRUE(landed);

    slide.Start(0);
    EXPECT_EQ(slide.Step(0, landed), 1.0f);
    EXPECT_TRUE(landed) << "no duration lands at once";
    slide.Start();
    slide.Stop();
    EXPECT_FALSE(slide.IsRunning());
    EXPECT_TRUE(slide.GetPieces().empty());
}

TEST(Slide, TruncatedOffsetsDropTheirFractionTowardZero)
{
    const mw::core::CPointF from{10.5f, 20.0f};
    const mw::core::CPointF to{13.0f, 15.0f};
    EXPECT_EQ(CSlide::At(from, to, 0.5f), (mw::core::CPointF{11.75f, 17.5f}));
    // Offsets 1.25 and -2.5 become 1 and -2.
    EXPECT_EQ(CSlide::At(from, to, 0.5f, true), (mw::core::CPointF{11.5f, 18.0f}));
}

TEST(ArrangementRules, ThreeCyclesReachEveryEvenArrangementAndNoOddOne)
{
    // The two cycles share places 1 and 2, and between them they reach all 12 even arrangements of
    // four parts.
    const std::vector<ArrangementMove> moves = {{{0, 1, 2}}, {{1, 2, 3}}};
    ASSERT_TRUE(MovesKeepParity(moves));
    const auto even = SearchArrangements(4, {1, 2, 0, 3}, moves, IsIdentity);
    EXPECT_TRUE(even.m_Reached);
    EXPECT_EQ(even.m_Moves, 1) << "one turn of the first cycle";
    EXPECT_EQ(even.m_Path, std::vector<size_t>{0});
    // One swap from home is odd. The search runs out of new arrangements without meeting its
    // bound, and only that makes "not reached" a proof.
    const auto odd = SearchArrangements(4, {1, 0, 2, 3}, moves, IsIdentity);
    EXPECT_FALSE(odd.m_Reached);
    EXPECT_FALSE(odd.m_Bounded);
    EXPECT_EQ(odd.m_Seen, 12u) << "half of 4!";
    // The sixth arrangement seen exceeds the bound of 5, so the search gives up undecided.
    const auto bounded = SearchArrangements(4, {1, 0, 2, 3}, moves, IsIdentity, 5);
    EXPECT_TRUE(bounded.m_Bounded);
}

} // namespace
} // namespace game::test
