#pragma once

// The fixture of the real-window tests that play the game from the
// program's start: skipped where no X display is set or xdotool and xwd are
// missing; once SetUp is through, the program runs in its window on
// per-user folders of the test's own (see CGameRun), at its splash.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/game/shell/GameRunX11.h"

namespace game::test
{

class GameX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!CanDriveX11())
            GTEST_SKIP() << "needs an X display, xdotool and xwd";
        ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
        m_Run = std::make_unique<CGameRun>(m_Folders);
        ASSERT_TRUE(m_Run->Started()) << ReadFileBytes(m_Run->Output()) << m_Folders.Log();
    }

    CGameRun& Run() { return *m_Run; }
    const mw::test::CProgramFolders& Folders() const { return m_Folders; }

private:
    // Declared first: it outlives the run.
    mw::test::CProgramFolders m_Folders;
    std::unique_ptr<CGameRun> m_Run;
};

} // namespace game::test
