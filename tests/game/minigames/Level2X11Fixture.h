#pragma once

// The fixture of the real-window tests that play in Level2: skipped where no
// X display is set or xdotool and xwd are missing; once SetUp is through,
// the real program shows the loft (see CLevel2Run).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/game/minigames/Level2RunX11.h"

namespace game::test
{

class Level2X11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!CanDriveX11())
            GTEST_SKIP() << "needs an X display, xdotool and xwd";
        ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
        m_Level = std::make_unique<CLevel2Run>();
        ASSERT_TRUE(m_Level->Ready()) << m_Level->Failure();
    }

    CLevel2Run& Level() { return *m_Level; }
    CGameRun& Run() { return m_Level->Run(); }

private:
    std::unique_ptr<CLevel2Run> m_Level;
};

} // namespace game::test
