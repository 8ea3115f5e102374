#pragma once

// The fixture of the tests that play a quest with its scripts: a quest.xml
// text written into a folder of its own, which is the current folder while
// the test runs, the log read back, the clips' clock moved by hand, and the
// quest built from the text with the stand-ins of the game (ScriptedQuest.h).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/scripts/ScriptedQuest.h"
#include "tests/support/TempDir.h"

namespace mw::test
{

class CScriptedQuestTest : public testing::Test
{
protected:
    // The stand-in custom block is registered under each of the names.
    void Build(const std::string& xml, const std::vector<std::string>& customBlocks, const char* questId = nullptr)
    {
        m_Dir.Write("properties/quest.xml", xml);
        RegisterStandIns(customBlocks);
        m_Quest = std::make_unique<CScriptedQuest>(questId);
    }

    CTempDir m_Dir;
    CWorkingDir m_Cwd{m_Dir.Path()};
    CLogCapture m_Log;
    CManualClipTime m_Clock;
    std::unique_ptr<CScriptedQuest> m_Quest;
};

} // namespace mw::test
