// The gear room's carry puzzles played in the real program: from Level2's
// loft down to the cellar, out to the pond and through its plank door into
// the gear room. The bar automat's close-up opens from the cabinet, and each
// detail is taken from the automat, carried along a path of pointer moves
// and put on its own field (aimed by the "minigame part detail_N" and
// "field_N" lines, each step awaited in the log) until the automat is won;
// then the lizard machine's close-up opens, and each worm is carried the
// same way to its own lizard until the machine starts and is won. The PNG
// dumps stay beside the test (gears-*.png). Runs where an X display is set
// and xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/minigames/Level2X11Fixture.h"

namespace game::test
{
namespace
{

std::string Part(const char* kind, int n) { return "minigame part " + std::string(kind) + "_" + std::to_string(n); }

// The pointer moved from one box to another in a few steps, as a hand carries a piece.
void CarryAlong(const CGameRun& run, const SBox& from, const SBox& to)
{
    for (int step = 1; step <= 4; ++step)
    {
        const float t = float(step) / 4.0f;
        const auto [px, py] = run.Pixel(from.CentreX() + (to.CentreX() - from.CentreX()) * t,
                                        from.CentreY() + (to.CentreY() - from.CentreY()) * t);
        run.Do("mousemove --sync --window %w " + std::to_string(px) + " " + std::to_string(py));
    }
}

// Carries piece n of `count` (the part "<piece>_n") to its target (the part
// "<target>_n"): a click takes it (the log says "<prefix> <piece> n taken"),
// the pointer carries it along, and a click on the target puts it there
// (the log says the text `put` gives for n). `shot` is dumped while the
// second piece is on its way.
void CarryEach(const CGameRun& run, int count, const char* prefix, const char* piece, const char* target,
               std::string (*put)(int), const std::string& shot)
{
    for (int n = 1; n <= count; ++n)
    {
        const SBox from = run.BoxOf(Part(piece, n));
        const SBox to = run.BoxOf(Part(target, n));
        const std::string taken = std::string(prefix) + " " + piece + " " + std::to_string(n) + " taken";
        ASSERT_TRUE(run.ClickUntil(Part(piece, n), taken, 1, std::chrono::seconds(5))) << run.Log();
        CarryAlong(run, from, to);
        if (n == 2)
            run.Shoot(shot);
        ASSERT_TRUE(run.ClickUntil(Part(target, n), put(n), 1, std::chrono::seconds(5))) << run.Log();
    }
}

using GearPuzzlesPlayX11 = Level2X11Test;

TEST_F(GearPuzzlesPlayX11, TheAutomatAndTheMachineAreCarriedToTheirWins)
{
    CGameRun& run = Run();
    ASSERT_TRUE(run.ClickUntil("scene object trapdoor", "top scene s_mill_cellar")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object water_gate", "top scene s_mill_pond")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object gear_door", "top scene s_mill_gears")) << run.Log();
    ASSERT_TRUE(run.Await("scene object lizard_machine ")) << run.Log();
    run.Shoot("gears-room.png");

    // The bar automat: seven details, each to its own field.
    ASSERT_TRUE(run.ClickUntil("scene object bar_automat", "top scene ms_bar_automat")) << run.Log();
    ASSERT_TRUE(run.Await(Part("field", 7) + " ")) << run.Log();
    run.Shoot("gears-automat-start.png");
    CarryEach(run, 7, "bar automat", "detail", "field",
              [](int n) { return "bar automat detail " + std::to_string(n) + " on field " + std::to_string(n); },
              "gears-automat-carried.png");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(run.Await("minigame won bar_automate bar_automat")) << run.Log();
    run.Shoot("gears-automat-won.png");
    EXPECT_EQ(run.Count("minigame won bar_automate"), 1) << run.Log();
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_gears", 1, std::chrono::seconds(10))) << run.Log();

    // The lizard machine: five worms, each to its own lizard.
    ASSERT_TRUE(run.ClickUntil("scene object lizard_machine", "top scene ms_factory")) << run.Log();
    ASSERT_TRUE(run.Await(Part("lizard", 5) + " ")) << run.Log();
    run.Shoot("gears-machine-start.png");
    CarryEach(run, 5, "factory entrance", "worm", "lizard",
              [](int n) { return "factory entrance lizard " + std::to_string(n) + " gone"; },
              "gears-machine-carried.png");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(run.Await("factory entrance machine started")) << run.Log();
    run.Shoot("gears-machine-running.png");
    ASSERT_TRUE(run.Await("minigame won factory_entrance lizard_machine")) << run.Log();
    EXPECT_EQ(run.Count("minigame won factory_entrance"), 1) << run.Log();
    run.Shoot("gears-machine-won.png");
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_gears", 2, std::chrono::seconds(10))) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
