#pragma once

// A running game window on the demo's Level1 with the demo's fonts and
// English strings loaded, for the tests of the HUD's pieces in the game.

#include <gtest/gtest.h>

#include "game/hud/Hud.h"
#include "tests/game/hud/HudFixtures.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{

class DemoHudWindowTest : public GameWindowTest
{
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // Captions and texts of the HUD: the demo's fonts and English strings.
        ASSERT_TRUE(mw::test::LoadDemoFontsAndStrings());
        NewWindow().Start();
        Frame();
    }

    CHud& Hud() { return Window().GetHud(); }
};

} // namespace game::test
