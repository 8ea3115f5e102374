#pragma once

// The custom-block world with settings of the test's own (MadeUpDataTest),
// and the check the puzzles' tables of unusable data end with: moves and
// clicks across a row of the scene break nothing, a few frames pass, and a
// skip still ends the block "M" and its minigame.

#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/game/minigames/CycleMinigameFixtures.h"

namespace game::test
{

class MadeUpPuzzleTest : public MadeUpDataTest
{
protected:
    // `frames` of 20 ms is the longest a skip may take to end the puzzle.
    template <typename T>
    void ExpectPokedAndSkippedToItsEnd(std::initializer_list<float> xs, float y, int frames = 100)
    {
        for (float x : xs)
        {
            Manager().OnMouseMove({x, y});
            Manager().OnMouseClick({x, y});
        }
        Frame(40);
        Manager().SkipActiveMinigame();
        for (int i = 0; i < frames && FirstMinigame<T>(Manager()); ++i)
            Frame();
        EXPECT_EQ(FirstMinigame<T>(Manager()), nullptr);
        EXPECT_TRUE(m_World->Block("M").IsDone());
    }
};

} // namespace game::test
