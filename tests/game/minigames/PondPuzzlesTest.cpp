// The pond's two puzzles on the demo's data, played through the window's
// mouse handlers from the pond: the archive fountain's buttons pressed in
// the frieze's order and the pixie stones' signs cast as the rhyme goes.
// Each win gives its reward: a sound, an object shown and a line said, and
// the close-up closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FixedString.h"
#include "game/minigames/ArchiveFountainGame.h"
#include "game/minigames/PixieStoneGame.h"
#include "tests/game/minigames/MillBlocksWindow.h"

namespace game::test
{
namespace
{

constexpr const char* kPond = "s_mill_pond";

class PondPuzzlesTest : public MillBlocksWindowTest
{
protected:
    // From the pond, once its first look is over, through its area into the close-up.
    void EnterCloseUp(const char* area, const char* closeUp)
    {
        ASSERT_TRUE(Open(kPond));
        Frames(40);
        RunScripts();
        ASSERT_TRUE(ClickObject(area));
        ASSERT_TRUE(FramesUntilTop(closeUp));
        Frames(10);
    }
};

TEST_F(PondPuzzlesTest, TheFountainsButtonsArePressedInTheFriezesOrder)
{
    EnterCloseUp("archive_fountain", "ms_archive_fountain");
    auto* fountain = MinigameOf<CArchiveFountainGame>("BFountain");
    ASSERT_NE(fountain, nullptr);
    ASSERT_EQ(fountain->GetButtonCount(), 4u);

    // A wrong order first: all four stay lit, then go dark.
    for (int b = 1; b <= 4; ++b)
        ASSERT_TRUE(ClickPart("fountain_button_" + std::to_string(b)));
    EXPECT_TRUE(fountain->IsLightTimerRunning());
    Frames(fountain->GetTimeLight() / 20 + 2);
    EXPECT_EQ(fountain->GetPressedCount(), 0u);

    // The frieze's order: the buttons by their places.
    for (int place = 1; place <= 4; ++place)
        for (size_t b = 0; b < 4; ++b)
            if (fountain->GetSeq(b) == place)
            {
                ASSERT_TRUE(ClickPart("fountain_button_" + std::to_string(b + 1)));
            }
    EXPECT_TRUE(fountain->IsFinalTimerRunning());
    Frames(fountain->GetFinalClipTime() / 20 + 2);
    ExpectCompletedOnce("BFountain", 0);
    RunScripts();
    EXPECT_EQ(Said(), Text(1712));
    EXPECT_TRUE(FramesUntilTop(kPond)) << "the close-up closes after the reward";
}

TEST_F(PondPuzzlesTest, ThePixieStonesSignsAreCastAsTheRhymeGoes)
{
    EnterCloseUp("pixie_stones", "ms_pixie_stones");
    auto* stones = MinigameOf<CPixieStoneGame>("BPixie");
    ASSERT_NE(stones, nullptr);
    ASSERT_EQ(stones->GetSymbolCount(), 8u);
    auto stoneOf = [&](int32_t number) {
        for (size_t s = 0; s < stones->GetSymbolCount(); ++s)
            if (stones->GetNumber(s) == number)
                return std::string("pixie_areas/") + stones->GetSymbolId(s).c_str();
        return std::string();
    };

    // The restart stone clears a start.
    ASSERT_TRUE(ClickPart(stoneOf(stones->GetSolution()[0])));
    EXPECT_EQ(stones->GetPickedCount(), 1u);
    ASSERT_TRUE(ClickPart("pixie_restart/area"));
    EXPECT_EQ(stones->GetPickedCount(), 0u);

    for (int32_t number : stones->GetSolution())
        ASSERT_TRUE(ClickPart(stoneOf(number))) << number;
    ExpectCompletedOnce("BPixie", 0);
    RunScripts();
    EXPECT_EQ(Said(), Text(1722));
    EXPECT_TRUE(FramesUntilTop(kPond));
}

} // namespace
} // namespace game::test
