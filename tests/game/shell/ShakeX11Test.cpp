// The scene effects of Level1 seen in the real program, in a real X window,
// with xdotool: the bell startles the crow and the eye follows it to the
// cart (the yard zooms toward the cart and back), and the boards pried off
// the door with the crowbar jolt the yard (a one-shot shake with its zoom).
// Each is caught in a dump while it runs and once it is over, against a dump
// of the yard at rest; the well, far from both centres, shows the moves.
// Every click is aimed by the program's log. PNG dumps stay beside the test
// (shake-*.png). Runs where an X display is set and xdotool and xwd are
// installed; skipped elsewhere.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/shell/GamePlayerX11.h"
#include "tests/game/shell/GameRunX11.h"
#include "tests/game/shell/GameX11Fixture.h"
#include "tests/game/shell/Level1PathX11.h"

namespace game::test
{
namespace
{

// The share of a box's sampled pixels that differ between two dumps.
float ChangedShare(const CGameRun& run, const Screenshot& a, const Screenshot& b, const SBox& box)
{
    const int samples = ((box.w + 1) / 2) * ((box.h + 1) / 2);
    return samples > 0 ? float(ChangedPixels(run, a, b, box)) / float(samples) : 0.0f;
}

// Once the log tells the effect has begun: dumps of the window, one after
// another, until one differs from the dump at rest in most of the box (a
// dump takes its time on a busy machine, and the effect lasts a second or
// two). The share changed in the last one, kept as the PNG file; -1 when the
// log never told.
float ShareWhileMoving(const CGameRun& run, const std::string& begun, const Screenshot& rest, const SBox& box,
                       const std::string& png)
{
    if (!run.Await(begun))
        return -1.0f;
    float share = 0.0f;
    for (int i = 0; i < 10 && share <= 0.3f; ++i)
        share = ChangedShare(run, rest, run.Shoot(png), box);
    return share;
}

using ShakeX11 = GameX11Test;

TEST_F(ShakeX11, TheYardZoomsTowardTheCartAndShakesWhenTheBoardsGiveWay)
{
    CGameRun& run = Run();
    const CPlayer player(run);
    ASSERT_TRUE(player.PlayAsNewPlayer("Ada")) << run.Log();
    ASSERT_TRUE(player.Take("key")) << run.Log();

    const SBox well = run.BoxOf("scene object well");
    ASSERT_GT(well.w, 0) << run.Log();
    const Screenshot rest = run.Shoot("shake-yard-at-rest.png");
    ASSERT_GT(rest.width, 0u);

    // The crow flies: the yard grows about the cart for 400 ms, holds a
    // second and shrinks back over 600 ms.
    ASSERT_TRUE(run.Click(run.BoxOf("scene object bell")));
    EXPECT_GT(ShareWhileMoving(run, "draw attention s_mill_yard 1600 780", rest, well, "shake-draw-attention.png"), 0.3f)
        << "the well moved away from the cart\n" << run.Log();
    ASSERT_TRUE(player.Take("oil_can")) << run.Log();
    const Screenshot after = run.Shoot("shake-draw-attention-over.png");
    EXPECT_LT(ChangedShare(run, rest, after, well), 0.05f) << "back at rest";

    // The crowbar from the toolbox pries the boards off: the yard jolts.
    const int blurGone = run.Count("scene blur gone");
    ASSERT_EQ(CLevel1Path(run).Crowbar(), "") << run.Log();
    // The yard comes out of the close-up's blur before it is compared.
    ASSERT_TRUE(run.AwaitMore("scene blur gone", blurGone)) << run.Log();
    const Screenshot before = run.Shoot("shake-before.png");
    ASSERT_TRUE(player.Use("ms_toolbox/crowbar", "boards", "scene took a click with ms_toolbox/crowbar")) << run.Log();
    EXPECT_GT(ShareWhileMoving(run, "scene shake boards_break on s_mill_yard label boards", before, well,
                               "shake-shaking.png"),
              0.3f)
        << "the yard is moved while it shakes\n" << run.Log();
    ASSERT_TRUE(run.Await("scene shake boards_break ended")) << run.Log();
    const Screenshot still = run.Shoot("shake-over.png");
    EXPECT_LT(ChangedShare(run, before, still, well), 0.05f) << "the shake and its zoom are over";
    // The door now leads into the mill.
    ASSERT_TRUE(player.ClickUntil("scene object door", "top scene s_mill_interior")) << run.Log();
}

} // namespace
} // namespace game::test
