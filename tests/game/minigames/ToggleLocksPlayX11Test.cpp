// Level2's three toggle locks played by hand in the real program: from the
// loft into the plate box, the bell frame and the star chest, each won by
// clicks aimed at the parts the program logs ("minigame part ..."), each
// win seen in what follows it (the close-up closing behind its reward, the
// level ending). Dumps of the start, the middle and the win of each stay
// beside the test (toggle-*.png). Runs where an X display is set and
// xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/minigames/Level2RunX11.h"
#include "tests/game/shell/Level2PathX11.h"

namespace game::test
{
namespace
{

// Opens a close-up from the loft by its area there.
bool OpenFromLoft(CGameRun& run, const std::string& area, const std::string& scene)
{
    return run.Click(run.BoxOf("scene object " + area)) && run.Await("top scene " + scene, std::chrono::seconds(5));
}

// Clicks a logged part of the minigame on top.
bool ClickPart(CGameRun& run, const std::string& part)
{
    return run.Click(run.BoxOf("minigame part " + part));
}

int Brightness(uint32_t rgb)
{
    return int((rgb >> 16) & 0xFF) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF);
}

// The glow of a solved box or frame lasts about two seconds. The sanitizer
// build draws a frame far more slowly than a dump takes, so there the glow
// may come and go between dumps: the win itself is awaited in the log, and
// only the dumps are kept to look at.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGlowIsSeen = false;
#else
constexpr bool kGlowIsSeen = true;
#endif

// Dumps the window until the brightness at a virtual-screen point differs
// from the earlier dump's by more than `by` (up or down), for at most
// `dumps` dumps (each a third of a second or more); the last dump stays as
// the PNG. Whether it came to differ.
bool ShootUntilChanged(CGameRun& run, const Screenshot& before, float x, float y, int by, const std::string& png,
                       int dumps = 20)
{
    const int was = Brightness(run.At(before, x, y));
    for (int i = 0; i < dumps; ++i)
    {
        const Screenshot now = run.Shoot(png);
        if (std::abs(Brightness(run.At(now, x, y)) - was) > by)
            return true;
    }
    return false;
}

TEST(ToggleLocksPlayX11, ThePlateBoxTheBellsAndTheStarChestAreWonByHand)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
    CLevel2Run level;
    ASSERT_TRUE(level.Ready()) << level.Failure();
    CGameRun& run = level.Run();
    run.Shoot("toggle-loft.png");

    // The plate box: the six plates on their iron face turn to brass.
    ASSERT_TRUE(OpenFromLoft(run, "plate_box", "ms_plate_box")) << run.Log();
    ASSERT_TRUE(run.Await("minigame part 16")) << run.Log();
    const Screenshot platesStart = run.Shoot("toggle-plates-start.png");
    int loftShown = run.Count("top scene s_mill_loft");
    const std::vector<std::string> plates = {"02", "05", "07", "10", "12", "15"};
    for (size_t i = 0; i < plates.size(); ++i)
    {
        ASSERT_TRUE(ClickPart(run, plates[i])) << plates[i];
        if (i == 2)
            run.Shoot("toggle-plates-mid.png");
    }
    // Solved, the box glows (between its plates) for a while, then closes
    // behind its line.
    ASSERT_TRUE(run.Await("minigame won archive_plate", std::chrono::seconds(20))) << run.Log();
    EXPECT_TRUE(ShootUntilChanged(run, platesStart, 960, 490, 60, "toggle-plates-won.png") || !kGlowIsSeen);
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_loft", loftShown, std::chrono::seconds(8))) << run.Log();

    // The bell frame: the pulls that make all five ring (each one switches
    // its neighbours too), a chime apart.
    ASSERT_TRUE(OpenFromLoft(run, "bell_frame", "ms_bell_frame")) << run.Log();
    ASSERT_TRUE(run.Await("minigame part bell_area_5")) << run.Log();
    const Screenshot bellsStart = run.Shoot("toggle-bells-start.png");
    loftShown = run.Count("top scene s_mill_loft");
    // Start: on off on off off; pulls 1, 2 and 3 flip 1 2 5, 1 2 3 and 2 3 4.
    // The bells take no click while they chime (800 ms): a pull is clicked
    // again until the pulled bell shows its other look.
    Screenshot before = bellsStart;
    for (int bell = 1; bell <= 3; ++bell)
    {
        const std::string area = "bell_area_" + std::to_string(bell);
        const float x = run.BoxOf("minigame part " + area).CentreX();
        bool pulled = false;
        for (int attempt = 0; attempt < 6 && !pulled; ++attempt)
        {
            ASSERT_TRUE(ClickPart(run, area)) << area;
            pulled = ShootUntilChanged(run, before, x, 440, 90, "toggle-bells-mid.png", 3);
        }
        ASSERT_TRUE(pulled) << area << " never swung";
        before = run.Shoot(bell == 2 ? "toggle-bells-mid.png" : "toggle-bells-pulled.png");
    }
    // Every bell rings: the frame glows between the bells.
    ASSERT_TRUE(run.Await("minigame won bell_minigame", std::chrono::seconds(20))) << run.Log();
    EXPECT_TRUE(ShootUntilChanged(run, bellsStart, 860, 420, 60, "toggle-bells-won.png") || !kGlowIsSeen);
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_loft", loftShown, std::chrono::seconds(8))) << run.Log();

    // The star chest: light the miller's sign, and the level ends.
    const CLevel2Path path(run, "toggle-chest");
    ASSERT_EQ(path.OpenTheStarChest(), "") << run.Log();
    const Screenshot chestStart = run.Shoot("toggle-chest-start.png");
    ASSERT_EQ(path.LightTheMillersSign(), "") << run.Log();
    // The lid glows round its stars, then the level ends.
    EXPECT_TRUE(ShootUntilChanged(run, chestStart, 960, 440, 60, "toggle-chest-won.png"));
    EXPECT_EQ(path.EndOfTheGame(), "") << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
