// The pond's two puzzles played in the real program: from the loft down
// into the cellar and out through its water gate to the pond, then the
// archive fountain's buttons pressed in the order its settings give them
// (one wrong press first, darkened by the lever) and the pixie stones' signs
// cast as the rhyme goes (one cast first, cleared by the ring stone), each
// click aimed by the "minigame part" lines and its effect awaited in the
// log, each win's reward and the way back to the pond. The PNG dumps stay
// beside the test (pond-sequences-*.png). Runs where an X display is set and
// xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "core/SettingsGroup.h"
#include "tests/game/minigames/ToggleCycleRules.h"
#include "tests/game/minigames/Level2X11Fixture.h"

namespace game::test
{
namespace
{

using namespace std::chrono_literals;
using PondSequencesPlayX11 = Level2X11Test;

// The demo settings file's elements' values of the attribute, in order.
std::vector<int> DemoValues(const char* file, const char* attribute)
{
    const std::string xml = ReadFileBytes(std::filesystem::path(MW_SOURCE_DIR) / "data/properties/minigames" / file);
    mw::core::CSettings doc;
    EXPECT_TRUE(doc.LoadXmlFromMemory(xml.data(), xml.size())) << file;
    std::vector<int> values;
    for (const auto& child : doc.GetFirstChild().GetChildren())
        values.push_back(std::atoi(Text(*child, attribute).c_str()));
    return values;
}

std::string Two(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

TEST_F(PondSequencesPlayX11, TheFountainAndThePixieStonesArePlayedToTheirWins)
{
    const std::vector<int> seqs = DemoValues("archive_fountain_game.xml", "seq");
    const std::vector<int> rhyme = DemoValues("pixie_stone.xml", "num");
    ASSERT_EQ(seqs.size(), 4u);
    ASSERT_EQ(rhyme.size(), 6u);

    CGameRun& run = Run();
    ASSERT_TRUE(run.ClickUntil("scene object trapdoor", "top scene s_mill_cellar")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object water_gate", "top scene s_mill_pond")) << run.Log();
    ASSERT_TRUE(run.Await("scene object pixie_stones ")) << run.Log();
    EXPECT_GT(run.Shoot("pond-sequences-pond.png").width, 0u);

    // The fountain: a wrong first press, the lever, then the frieze's order.
    ASSERT_TRUE(run.ClickUntil("scene object archive_fountain", "top scene ms_archive_fountain")) << run.Log();
    ASSERT_TRUE(run.Await("minigame part fountain_button_4 ")) << run.Log();
    int ponds = run.Count("top scene s_mill_pond");
    EXPECT_GT(run.Shoot("pond-sequences-fountain-start.png").width, 0u);
    const int wrong = seqs[0] == 1 ? 2 : 1;
    ASSERT_TRUE(run.ClickUntil("minigame part fountain_button_" + std::to_string(wrong),
                               "minigame archive fountain press " + std::to_string(wrong), 3, 5000ms))
        << run.Log();
    EXPECT_GT(run.Shoot("pond-sequences-fountain-lit.png").width, 0u);
    ASSERT_TRUE(run.ClickUntil("minigame part normal", "minigame archive fountain reset", 3, 5000ms)) << run.Log();
    for (int place = 1; place <= 4; ++place)
        for (size_t b = 0; b < seqs.size(); ++b)
            if (seqs[b] == place)
            {
                const std::string button = std::to_string(b + 1);
                ASSERT_TRUE(run.ClickUntil("minigame part fountain_button_" + button,
                                           "minigame archive fountain press " + button, 3, 5000ms))
                    << place << run.Log();
            }
    EXPECT_GT(run.Shoot("pond-sequences-fountain-flowing.png").width, 0u);
    ASSERT_TRUE(run.Await("minigame won archive_fountain archive_fountain")) << run.Log();
    EXPECT_GT(run.Shoot("pond-sequences-fountain-won.png").width, 0u);
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_pond", ponds, 20s)) << run.Log();

    // The pixie stones: one sign cast and cleared by the ring stone, then the rhyme.
    ASSERT_TRUE(run.ClickUntil("scene object pixie_stones", "top scene ms_pixie_stones")) << run.Log();
    ASSERT_TRUE(run.Await("minigame part stone_08 ")) << run.Log();
    ponds = run.Count("top scene s_mill_pond");
    EXPECT_GT(run.Shoot("pond-sequences-pixie-start.png").width, 0u);
    ASSERT_TRUE(run.ClickUntil("minigame part stone_" + Two(rhyme[0]),
                               "minigame pixie stone cast " + std::to_string(rhyme[0]), 3, 5000ms))
        << run.Log();
    ASSERT_TRUE(run.ClickUntil("minigame part area", "minigame pixie stone restart", 3, 5000ms)) << run.Log();
    for (size_t i = 0; i < rhyme.size(); ++i)
    {
        ASSERT_TRUE(run.ClickUntil("minigame part stone_" + Two(rhyme[i]),
                                   "minigame pixie stone cast " + std::to_string(rhyme[i]), 3, 5000ms))
            << i << run.Log();
        if (i == 4)
        {
            EXPECT_GT(run.Shoot("pond-sequences-pixie-cast.png").width, 0u);
        }
    }
    ASSERT_TRUE(run.Await("minigame won pixie_stone pixie_stones")) << run.Log();
    EXPECT_GT(run.Shoot("pond-sequences-pixie-won.png").width, 0u);
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_pond", ponds, 20s)) << run.Log();
    EXPECT_EQ(run.Count("game ended"), 0) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
