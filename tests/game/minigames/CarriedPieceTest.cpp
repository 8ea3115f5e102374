// The carried piece of the drag puzzles: the field a piece may be carried
// in (edges, the truncation of each test, the exclusion area), the grab
// offset on screens of other scales, the snap distance, moving a piece's
// group, the design screen drawn where a full-screen miniscene lies, the
// band a carried piece follows the pointer in, and a piece's flight home.

#include <gtest/gtest.h>

#include "game/minigames/CarriedPiece.h"
#include "game/shell/MinisceneView.h"
#include "qe/GroupObject.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/scripts/ScriptRecords.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using mw::core::CPointF;
using namespace mw::test;

// A scene with a square area (100..200 both ways) and a piece: a group of a
// picture and a nested group of two more.
std::unique_ptr<qe::CQuest> PieceQuest(qe::CQuestDatabase& database)
{
    QuestSceneDesc scene = SceneOf("s", {});
    scene.Objects.push_back(AreaDesc("hud", "gHud", {{100, 100}, {200, 100}, {200, 200}, {100, 200}}));
    QuestObjectDesc hidden = ImageDesc("b", "gB", "x", 5, 6, 10, 10);
    hidden.Flags = qe::StateHidden;
    scene.Objects.push_back(GroupDesc(
        "piece", "gPiece",
        {ImageDesc("pic", "gPic", "x", 1, 2, 10, 10),
         GroupDesc("marks", "gMarks", {ImageDesc("a", "gA", "x", 3, 4, 10, 10), hidden}),
         AreaDesc("grip", "gGrip", {{0, 0}, {10, 0}, {10, 10}})}));
    return BuildQuest(database, {scene});
}

TEST(CarriedPiece, TheFieldKeepsThePieceInsideAndItsCornersOffTheExclusion)
{
    qe::CQuestDatabase database;
    auto quest = PieceQuest(database);
    ASSERT_TRUE(quest);
    qe::CScene& scene = *quest->GetScene(0);
    qe::CSceneObject* hud = scene.FindObject(mw::core::CFixedString88("hud"));
    ASSERT_NE(hud, nullptr);
    // A piece 40 x 20 (half 20 x 10) in 240 .. 1680 across and 0 .. 1080 down.
    game::SCarryField field{240.0f, 0.0f, 1680.0f, 1080.0f, nullptr};
    struct Case
    {
        const char* what;
        CPointF centre;
        bool allowed;
    };
    const Case cases[] = {
        {"well inside", {960, 540}, true},
        {"left edge on the margin", {260, 540}, true},
        {"less than a unit past the left edge: truncated to 0", {259.5f, 540}, true},
        {"a whole unit past the left edge", {259, 540}, false},
        {"right edge on the margin", {1660, 540}, true},
        {"past the right edge", {1661, 540}, false},
        {"top edge on the scene's top", {960, 10}, true},
        {"past the top", {960, 8.9f}, false},
        // The foot is the top's mirror: the piece stays wholly above it.
        {"bottom edge on the scene's foot", {960, 1070}, true},
        {"past the foot", {960, 1071}, false},
        {"half below the foot", {960, 1080}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field.Allows(c.centre, 20, 10), c.allowed) << c.what;

    field = {0.0f, 0.0f, 1920.0f, 1080.0f, hud};
    const Case corners[] = {
        {"clear of the area", {300, 300}, true},
        {"bottom-right corner just inside", {81, 91}, false},
        {"top-left corner inside", {210, 205}, false},
        {"a corner one unit short of the area", {79, 89}, true},
    };
    for (const Case& c : corners)
        EXPECT_EQ(field.Allows(c.centre, 20, 10), c.allowed) << c.what;
    // Only the corners count: a piece larger than the area may cover it.
    EXPECT_TRUE(field.Allows({150, 150}, 60, 60));
}

TEST(CarriedPiece, TheGrabIsTheSceneOffsetScaledAndThePieceFollowsThePointer)
{
    game::CCarriedPiece carried;
    EXPECT_FALSE(carried.IsHeld());
    EXPECT_EQ(carried.Release(), game::CCarriedPiece::kNone);
    // Taken 10 left of and 4 above its centre on a screen at two thirds.
    carried.Take(3, {500, 400}, {490, 396}, {700, 600}, 2.0f / 3.0f);
    EXPECT_TRUE(carried.IsHeld());
    EXPECT_EQ(carried.GetIndex(), 3);
    EXPECT_FLOAT_EQ(carried.GetGrab().x, 10.0f * 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(carried.GetGrab().y, 4.0f * 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(carried.GetPosition().x, 700.0f + 10.0f * 2.0f / 3.0f);
    carried.Follow({100, 50});
    EXPECT_FLOAT_EQ(carried.GetPosition().x, 100.0f + 10.0f * 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(carried.GetPosition().y, 50.0f + 4.0f * 2.0f / 3.0f);
    EXPECT_EQ(carried.GetTakenFrom(), (CPointF{500, 400}));
    EXPECT_EQ(carried.Release(), 3);
    EXPECT_FALSE(carried.IsHeld());
}

TEST(CarriedPiece, ThePieceSnapsWithinTheDistanceEdgeIncluded)
{
    EXPECT_TRUE(game::IsWithinSnap({100, 100}, {130, 140}, 50.0f));
    EXPECT_FALSE(game::IsWithinSnap({100, 100}, {130, 140.01f}, 50.0f));
    EXPECT_TRUE(game::IsWithinSnap({7, 7}, {7, 7}, 0.0f));
    EXPECT_FALSE(game::IsWithinSnap({7, 7}, {7, 8}, -1.0f));
}

TEST(CarriedPiece, PlacingAPieceMovesEveryChildOfItsGroupAndNoArea)
{
    qe::CQuestDatabase database;
    auto quest = PieceQuest(database);
    ASSERT_TRUE(quest);
    auto* piece = static_cast<qe::CGroupObject*>(quest->GetScene(0)->FindObject(mw::core::CFixedString88("piece")));
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->GetKind(), qe::KindGroup);
    const CPointF grip = piece->GetChildren()[2]->GetPosition();
    game::PlacePieceObject(*piece, {640, 360}, nullptr);
    const auto& marks = static_cast<const qe::CGroupObject&>(*piece->GetChildren()[1]);
    for (const qe::CSceneObject* object :
         {piece->GetChildren()[0].get(), marks.GetChildren()[0].get(), marks.GetChildren()[1].get()})
        EXPECT_EQ(object->GetPosition(), (CPointF{640, 360})) << qe::scripts::CharsOf(object->GetId());
    EXPECT_EQ(piece->GetChildren()[2]->GetPosition(), grip);
}

TEST(CarriedPiece, TheDesignScreenLiesWhereAFullScreenMinisceneIsShown)
{
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {SizedScene("m", 1920, 1080, {0, 0, 1920, 1080}, qe::SceneFlagMiniscene)});
    ASSERT_TRUE(quest);
    struct Screen
    {
        int width, height;
    };
    for (const Screen s : {Screen{1920, 1080}, Screen{2560, 1080}, Screen{1440, 1080}, Screen{1728, 720}})
    {
        const float scale = float(s.height) / 1080.0f;
        game::CMinisceneView view;
        view.SetScreen(s.width, s.height, scale);
        view.SetScene(quest->GetScene(0));
        const mw::core::CMatrix3 design = game::MakeDesignCentring(s.width, scale);
        for (const CPointF p : {CPointF{0, 0}, CPointF{960, 540}, CPointF{1920, 1080}, CPointF{250, 900}})
        {
            const CPointF a = design.Transform(p);
            const CPointF b = view.SceneToScreen(p.x, p.y);
            // The view places its origin on a whole pixel.
            EXPECT_NEAR(a.x, b.x, 1.0f) << s.width << "x" << s.height;
            EXPECT_NEAR(a.y, b.y, 1.0f) << s.width << "x" << s.height;
        }
    }
}

TEST(CarriedPiece, ThePieceFollowsThePointerOnlyInsideTheBand)
{
    for (const auto& [x, inside] : {std::pair{269.9f, false}, {270.0f, true}, {960.0f, true}, {1619.0f, true},
                                    {1619.9f, true}, {1620.0f, false}, {-5.0f, false}})
        EXPECT_EQ(game::IsInCarryBand(x), inside) << x;
}

TEST(CarriedPiece, AReturnFlightStartsWhereThePieceLiesEasesHomeInASecondAndLandsTheFrameAfter)
{
    game::CReturnFlight flight;
    EXPECT_TRUE(flight.IsResting());
    const CPointF rest{100, 100};
    // At rest it leaves the piece where it lies.
    EXPECT_EQ(flight.Advance(20, {5, 5}, rest), (CPointF{5, 5}));

    flight.Launch();
    EXPECT_FALSE(flight.IsResting());
    bool landed = true;
    // The launch frame takes the start and does not move the piece yet.
    CPointF at = flight.Advance(20, {500, 100}, rest, &landed);
    EXPECT_EQ(at, (CPointF{500, 100}));
    EXPECT_FALSE(landed);
    // Later frames ease toward the rest from that start, whatever the holder passes as lying.
    float last = 500.0f;
    int frames = 1;
    while (!landed && frames < 100)
    {
        at = flight.Advance(20, {-1, -1}, rest, &landed);
        ++frames;
        EXPECT_LE(at.x, last);
        last = at.x;
    }
    EXPECT_TRUE(landed);
    EXPECT_EQ(at, rest);
    EXPECT_TRUE(flight.IsResting());
    EXPECT_EQ(flight.GetClockMs(), game::CReturnFlight::kTimeMs);
    // 1000 ms of 20 ms frames, and the landing one after them.
    EXPECT_EQ(frames, 51);
    // Halfway the quarter sine has gone about 71 % of the way.
    game::CReturnFlight half;
    half.Launch();
    half.Advance(500, {500, 100}, rest);
    EXPECT_NEAR(half.Advance(0, {}, rest).x, 500.0f - 400.0f * 0.7071f, 1.0f);

    // Landed at once, it stays at rest.
    half.Land();
    EXPECT_TRUE(half.IsResting());
    EXPECT_EQ(half.Advance(20, {7, 7}, rest), (CPointF{7, 7}));
}

} // namespace
