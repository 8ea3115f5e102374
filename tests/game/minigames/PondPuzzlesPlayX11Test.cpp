// The puzzles of the pond's right half played in the real program: from the
// loft down into the cellar, through the water gate to the pond, then each
// close-up opened by a click on its place in the pond and played to its win
// by clicks aimed by the "minigame part" lines: the altar's crystals turned
// straight as the log tells their positions, the shells opened in the pairs
// the log tells. Each move is awaited in the log, each reward brings the
// pond back. The PNG dumps stay beside the test (pond-puzzles-*.png). Runs
// where an X display is set and xdotool and xwd are installed; skipped
// elsewhere.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/minigames/Level2X11Fixture.h"

namespace game::test
{
namespace
{

using namespace std::chrono_literals;
using PondPuzzlesPlayX11 = Level2X11Test;

// The numbers after the last line of the log that starts with the prefix.
std::vector<int> NumbersAfter(const std::string& log, const std::string& prefix)
{
    std::vector<int> numbers;
    const size_t at = log.rfind(prefix);
    if (at == std::string::npos)
        return numbers;
    std::istringstream line(log.substr(at + prefix.size(), log.find('\n', at) - at - prefix.size()));
    for (int n = 0; line >> n;)
        numbers.push_back(n);
    return numbers;
}

void ToThePond(CGameRun& run)
{
    ASSERT_TRUE(run.Await("scene object trapdoor ")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object trapdoor", "top scene s_mill_cellar")) << run.Log();
    ASSERT_TRUE(run.ClickUntil("scene object water_gate", "top scene s_mill_pond")) << run.Log();
    ASSERT_TRUE(run.Await("scene object pond_shells ")) << run.Log();
}

// Opens a close-up from the pond; the pond's count of arrivals before.
int Open(CGameRun& run, const char* place, const char* scene, const char* firstPart)
{
    const int ponds = run.Count("top scene s_mill_pond");
    EXPECT_TRUE(run.ClickUntil(std::string("scene object ") + place, std::string("top scene ") + scene)) << run.Log();
    EXPECT_TRUE(run.Await(std::string("minigame part ") + firstPart + " ")) << run.Log();
    return ponds;
}

TEST_F(PondPuzzlesPlayX11, TheAltarsCrystalsAndTheShellsArePlayedToTheirWins)
{
    CGameRun& run = Run();
    ToThePond(run);
    EXPECT_GT(run.Shoot("pond-puzzles-pond.png").width, 0u);

    // The altar: each crystal clicked until it stands straight; a click
    // waits for the end of its turn, when the positions are logged again.
    int ponds = Open(run, "pond_altar", "ms_pond_altar", "altar_crystal_8");
    ASSERT_TRUE(run.Await("altar crystals ")) << run.Log();
    EXPECT_GT(run.Shoot("pond-puzzles-altar-start.png").width, 0u);
    std::vector<int> rotations = NumbersAfter(run.Log(), "altar crystals ");
    ASSERT_EQ(rotations.size(), 9u) << run.Log();
    bool shot = false;
    for (int crystal = 0; crystal < 9; ++crystal)
        for (int turns = (3 - rotations[size_t(crystal)]) % 3; turns > 0; --turns)
        {
            ASSERT_TRUE(run.ClickUntil("minigame part altar_crystal_" + std::to_string(crystal), "altar crystals ", 1,
                                       5000ms))
                << crystal << run.Log();
            if (!shot)
                shot = run.Shoot("pond-puzzles-altar-mid.png").width > 0;
        }
    ASSERT_TRUE(run.Await("minigame won minigame_altar pond_altar")) << run.Log();
    EXPECT_GT(run.Shoot("pond-puzzles-altar-won.png").width, 0u);
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_pond", ponds, 20s)) << run.Log();

    // The shells: the pairs as the deal is logged, by shell number.
    ponds = Open(run, "pond_shells", "ms_pond_shells", "shell_08");
    ASSERT_TRUE(run.Await("underwater shells kinds ")) << run.Log();
    const std::vector<int> kinds = NumbersAfter(run.Log(), "underwater shells kinds ");
    ASSERT_EQ(kinds.size(), 8u) << run.Log();
    std::map<int, std::vector<int>> pairs;
    for (size_t n = 0; n < kinds.size(); ++n)
        pairs[kinds[n]].push_back(int(n + 1));
    EXPECT_GT(run.Shoot("pond-puzzles-shells-start.png").width, 0u);
    int locks = 0;
    for (const auto& [kind, numbers] : pairs)
    {
        ASSERT_EQ(numbers.size(), 2u) << kind;
        for (const int number : numbers)
        {
            const std::string id = (number < 10 ? "shell_0" : "shell_") + std::to_string(number);
            ASSERT_TRUE(run.ClickUntil("minigame part " + id, "underwater shells open " + std::to_string(number), 1,
                                       5000ms))
                << id << run.Log();
        }
        if (locks == 0)
        {
            EXPECT_GT(run.Shoot("pond-puzzles-shells-mid.png").width, 0u);
        }
        ++locks;
        ASSERT_TRUE(run.Await("underwater shells lock " + std::to_string(locks) + " open", 10s)) << run.Log();
    }
    ASSERT_TRUE(run.Await("minigame won underwater_shell pond_shells")) << run.Log();
    EXPECT_GT(run.Shoot("pond-puzzles-shells-won.png").width, 0u);
    ASSERT_TRUE(run.AwaitMore("top scene s_mill_pond", ponds, 20s)) << run.Log();
    EXPECT_EQ(run.Count("game ended"), 0) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
