// The gear room's wall lock and moon throne played by hand in the real
// program: from Level2's loft down through the cellar, out to the pond and
// in at the plank door; the wall lock's panel opens its close-up, where a
// wrong key rattles and each key is carried to its own lock; the throne's
// discs are carried onto its socket and the stack turned by its arrows
// until every light is green. Every click is aimed by the "minigame part"
// lines the puzzles log and waits for what they log back. Dumps stay beside
// the test (wall-lock-start.png, wall-lock-held.png, wall-lock-mid.png,
// wall-lock-won.png, throne-start.png, throne-held.png, throne-mid.png,
// throne-won.png).
// Runs where an X display is set and xdotool and xwd are installed.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/minigames/Level2RunX11.h"

namespace game::test
{
namespace
{

std::string Part(const char* name, int n)
{
    return std::string("minigame part ") + name + std::to_string(n);
}

// Moves the pointer from one box's centre towards another's, in steps, so
// that the carried piece rides along (a carried piece follows moves only).
void Carry(const CGameRun& run, const SBox& from, const SBox& to, float upTo = 1.0f)
{
    for (float t = 0.25f; t <= upTo + 0.01f; t += 0.25f)
    {
        const auto [px, py] = run.Pixel(from.CentreX() + (to.CentreX() - from.CentreX()) * t,
                                        from.CentreY() + (to.CentreY() - from.CentreY()) * t);
        run.Do("mousemove --sync --window %w " + std::to_string(px) + " " + std::to_string(py));
    }
}

// From the loft to the gear room, the way the player goes.
bool WalkToTheGears(CGameRun& run)
{
    return run.ClickUntil("scene object trapdoor", "top scene s_mill_cellar") &&
           run.ClickUntil("scene object water_gate", "top scene s_mill_pond") &&
           run.ClickUntil("scene object gear_door", "top scene s_mill_gears") &&
           run.Await("scene object wall_lock_panel ");
}

TEST(GearLocksPlayX11, EveryKeyCarriedToItsLockAndTheThronesDiscsStackedAndTurnedWinBoth)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
    CLevel2Run level;
    ASSERT_TRUE(level.Ready()) << level.Failure();
    CGameRun& run = level.Run();
    ASSERT_TRUE(WalkToTheGears(run)) << run.Log();

    // The wall lock.
    int gearsShown = run.Count("top scene s_mill_gears");
    ASSERT_TRUE(run.ClickUntil("scene object wall_lock_panel", "top scene ms_wall_lock")) << run.Log();
    ASSERT_TRUE(run.Await(Part("wall_lock_", 6) + " ")) << run.Log();
    run.Shoot("wall-lock-start.png");
    // A wrong key first: it rattles in the lock and goes back to the ledge.
    ASSERT_TRUE(run.ClickUntil(Part("wall_key_", 1), "wall lock key 1 taken")) << run.Log();
    Carry(run, run.BoxOf(Part("wall_key_", 1)), run.BoxOf(Part("wall_lock_", 2)), 0.5f);
    run.Shoot("wall-lock-held.png");
    Carry(run, run.BoxOf(Part("wall_key_", 1)), run.BoxOf(Part("wall_lock_", 2)));
    ASSERT_TRUE(run.ClickUntil(Part("wall_lock_", 2), "wall lock key 1 in lock 2", 1)) << run.Log();
    for (int n = 1; n <= 6; ++n)
    {
        // Keys are refused while a plate moves or a key rattles.
        ASSERT_TRUE(run.AwaitMore("wall lock settled", n - 1)) << run.Log();
        const std::string taken = "wall lock key " + std::to_string(n) + " taken";
        ASSERT_TRUE(run.ClickUntil(Part("wall_key_", n), taken)) << n << "\n" << run.Log();
        Carry(run, run.BoxOf(Part("wall_key_", n)), run.BoxOf(Part("wall_lock_", n)));
        const std::string tried = "wall lock key " + std::to_string(n) + " in lock " + std::to_string(n);
        ASSERT_TRUE(run.ClickUntil(Part("wall_lock_", n), tried, 1)) << n << "\n" << run.Log();
        if (n == 3)
            run.Shoot("wall-lock-mid.png");
    }
    ASSERT_TRUE(run.Await("minigame won wall_lock")) << run.Log();
    run.Shoot("wall-lock-won.png");
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_gears", gearsShown)) << run.Log();
    EXPECT_EQ(run.Count("minigame won wall_lock"), 1);

    // The throne: the largest disc at the bottom, the stack turned left
    // three times, once, and once between the next ones.
    gearsShown = run.Count("top scene s_mill_gears");
    ASSERT_TRUE(run.ClickUntil("scene object moon_throne", "top scene ms_throne_moon")) << run.Log();
    ASSERT_TRUE(run.Await("minigame part throne_center ")) << run.Log();
    run.Shoot("throne-start.png");
    const int turnsBefore[] = {0, 3, 1, 1};
    for (int n = 1; n <= 4; ++n)
    {
        for (int t = 0; t < turnsBefore[n - 1]; ++t)
        {
            const int turned = run.Count("throne moon turned to ");
            ASSERT_TRUE(run.ClickUntil("minigame part throne_left", "throne moon turned to ", 1, std::chrono::seconds(3)))
                << n << "\n" << run.Log();
            ASSERT_TRUE(run.AwaitMore("throne moon turned to ", turned)) << run.Log();
        }
        const std::string disc = "throne moon disc " + std::to_string(n);
        ASSERT_TRUE(run.ClickUntil(Part("throne_detail_", n), disc + " taken", 1)) << n << "\n" << run.Log();
        Carry(run, run.BoxOf(Part("throne_detail_", n)), run.BoxOf("minigame part throne_center"));
        if (n == 2)
            run.Shoot("throne-held.png");
        ASSERT_TRUE(run.ClickUntil("minigame part throne_center", disc + " stacked", 1)) << n << "\n" << run.Log();
        if (n == 3)
            run.Shoot("throne-mid.png");
    }
    ASSERT_TRUE(run.Await("minigame won throne_moon_game")) << run.Log();
    run.Shoot("throne-won.png");
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_gears", gearsShown)) << run.Log();
    EXPECT_EQ(run.Count("minigame won throne_moon_game"), 1);
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
