// The counting frame played in the real program: from Level2's loft into
// the frame's close-up by a click, every bead clicked on to its colour (aimed
// by the "minigame part bead_NN" lines, each turn awaited in the log), the
// frame solved, its reward and the way back to the loft, and the solved
// frame seen again. The PNG dumps stay beside the test (abacus-start.png,
// abacus-mid.png, abacus-won.png). Runs where an X display is set and
// xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "game/minigames/MinigameKit.h"
#include "tests/game/minigames/Level2RunX11.h"

namespace game::test
{
namespace
{

// Per bead of the demo's frame: its colour index at the start and the one to reach.
struct SBead
{
    int colour;
    int target;
};

std::vector<SBead> DemoBeads()
{
    const std::string xml = ReadFileBytes(std::filesystem::path(MW_SOURCE_DIR) / "data/properties/minigames/abacus_game.xml");
    mw::core::CSettings doc;
    EXPECT_TRUE(doc.LoadXmlFromMemory(xml.data(), xml.size()));
    std::vector<SBead> beads;
    for (const auto& cell : doc.GetFirstChild().GetChild(mw::core::CFixedString88("WinField")).GetChildren())
        beads.push_back({ReadInt(ValueOf(*cell, "value")) - 1, ReadInt(ValueOf(*cell, "true_value")) - 1});
    return beads;
}

std::string Bead(int n, const char* what)
{
    char text[48];
    std::snprintf(text, sizeof text, "minigame %s%02d", what, n);
    return text;
}

TEST(AbacusPlayX11, TheBeadsAreClickedToTheMillersCountAndTheCoinFalls)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
    const std::vector<SBead> beads = DemoBeads();
    ASSERT_EQ(beads.size(), 42u);
    CLevel2Run level;
    ASSERT_TRUE(level.Ready()) << level.Failure();
    CGameRun& run = level.Run();

    ASSERT_TRUE(run.Click(run.BoxOf("scene object abacus_frame"))) << run.Log();
    ASSERT_TRUE(run.Await("top scene ms_abacus")) << run.Log();
    ASSERT_TRUE(run.Await("minigame part bead_41 ")) << run.Log();
    const int lofts = run.Count("top scene s_mill_loft");
    EXPECT_GT(run.Shoot("abacus-start.png").width, 0u);

    // Two rounds: each bead's first turn, then the second turns; every
    // turn is awaited before the next click on that bead.
    for (int round = 1; round <= 2; ++round)
    {
        for (int n = 0; n < 42; ++n)
        {
            const int turns = (beads[size_t(n)].target - beads[size_t(n)].colour + 3) % 3;
            if (turns < round)
                continue;
            ASSERT_TRUE(run.Click(run.BoxOf(Bead(n, "part bead_")))) << n;
            const int colour = (beads[size_t(n)].colour + round) % 3;
            ASSERT_TRUE(run.Await(Bead(n, "abacus bead ") + " colour " + std::to_string(colour))) << n << run.Log();
        }
        if (round == 1)
        {
            EXPECT_GT(run.Shoot("abacus-mid.png").width, 0u);
        }
    }
    ASSERT_TRUE(run.Await("minigame abacus solved")) << run.Log();
    // The reward ends by closing the close-up.
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_loft", lofts, std::chrono::seconds(20))) << run.Log();

    // Back at the frame: solved, the coin lies below it and no bead is a part any more.
    const int parts = run.Count("minigame part bead_00 ");
    ASSERT_TRUE(run.Click(run.BoxOf("scene object abacus_frame"))) << run.Log();
    ASSERT_TRUE(run.AwaitMore("top scene ms_abacus", 1)) << run.Log();
    ASSERT_TRUE(run.Await("scene object abacus_coin")) << run.Log();
    ASSERT_TRUE(run.Await("scene object abacus_solved")) << run.Log();
    EXPECT_EQ(run.Count("minigame part bead_00 "), parts);
    EXPECT_GT(run.Shoot("abacus-won.png").width, 0u);
    EXPECT_EQ(run.Count("game ended"), 0) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
