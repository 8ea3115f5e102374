// The loft's jigsaw played by hand in the real program: from Level2's start
// the scraps in the loft open the table, each loose piece is taken with a
// click at its picture and put down with a second click at its place, both
// aimed by the "minigame part" lines the puzzle logs; the last one shows the
// drawing whole and the loft comes back. Dumps stay beside the test
// (jigsaw-start.png, jigsaw-held.png, jigsaw-mid.png, jigsaw-won.png).
// Runs where an X display is set and xdotool and xwd are installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/game/minigames/Level2RunX11.h"

namespace game::test
{
namespace
{

constexpr int kPieces = 6;

std::string PieceKey(int n)
{
    return "minigame part jig_piece_" + std::to_string(n);
}
std::string PlaceKey(int n)
{
    return "minigame part 0" + std::to_string(n);
}

bool AtPlace(const SBox& piece, const SBox& place)
{
    return piece.w > 0 && place.w > 0 && std::abs(piece.CentreX() - place.CentreX()) < 3.0f &&
           std::abs(piece.CentreY() - place.CentreY()) < 3.0f;
}

// The pieces in drawing order as the puzzle last listed them all: the
// pieces' lines, then the places' lines, in one go.
std::vector<int> DrawingOrder(const std::string& log)
{
    std::vector<int> order;
    const std::string key = "minigame part jig_piece_";
    size_t at = log.rfind(PlaceKey(1) + " ");
    while (at != std::string::npos && at > 0 && int(order.size()) < kPieces)
    {
        at = log.rfind(key, at - 1);
        if (at != std::string::npos)
            order.insert(order.begin(), log[at + key.size()] - '0');
    }
    return order;
}

TEST(JigsawPlayX11, EveryPieceCarriedToItsPlaceByClicksMakesTheDrawingWhole)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
    CLevel2Run level;
    ASSERT_TRUE(level.Ready()) << level.Failure();
    CGameRun& run = level.Run();
    const int loftShown = run.Count("top scene s_mill_loft");

    ASSERT_TRUE(run.Click(run.BoxOf("scene object torn_drawing"))) << run.Log();
    ASSERT_TRUE(run.Await("top scene ms_jigsaw")) << run.Log();
    ASSERT_TRUE(run.Await(PlaceKey(kPieces))) << run.Log();
    const std::vector<int> order = DrawingOrder(run.Log());
    ASSERT_EQ(order.size(), size_t(kPieces)) << run.Log();
    EXPECT_TRUE(AtPlace(run.BoxOf(PieceKey(1)), run.BoxOf(PlaceKey(1)))) << "the first piece starts in its place";
    run.Shoot("jigsaw-start.png");

    // Topmost first: its picture is not covered by another.
    const int placesLogged = run.Count(PlaceKey(1) + " ");
    int carried = 0;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
    {
        const int n = *it;
        const SBox piece = run.BoxOf(PieceKey(n));
        const SBox place = run.BoxOf(PlaceKey(n));
        if (AtPlace(piece, place))
            continue;
        const int logged = run.Count(PieceKey(n) + " ");
        ASSERT_TRUE(run.Click(piece)) << n;
        if (carried == 1)
        {
            // Halfway there, in hand.
            const auto [px, py] =
                run.Pixel((piece.CentreX() + place.CentreX()) / 2, (piece.CentreY() + place.CentreY()) / 2);
            run.Do("mousemove --sync --window %w " + std::to_string(px) + " " + std::to_string(py));
            run.Shoot("jigsaw-held.png");
        }
        ASSERT_TRUE(run.Click(place)) << n;
        // Put down, the piece is logged where it lies: on its place.
        ASSERT_TRUE(run.AwaitMore(PieceKey(n) + " ", logged)) << n << "\n" << run.Log();
        EXPECT_TRUE(AtPlace(run.BoxOf(PieceKey(n)), place)) << n << "\n" << run.Log();
        if (++carried == 2)
            run.Shoot("jigsaw-mid.png");
    }
    EXPECT_EQ(carried, kPieces - 1);
    // The win lays every piece and place out once more; then the drawing
    // shows whole and the loft comes back.
    ASSERT_TRUE(run.AwaitMore(PlaceKey(1) + " ", placesLogged)) << run.Log();
    run.Shoot("jigsaw-won.png");
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_loft", loftShown)) << run.Log();
    run.Shoot("jigsaw-loft.png");
    EXPECT_EQ(run.Count("top scene ms_jigsaw"), 1);
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
