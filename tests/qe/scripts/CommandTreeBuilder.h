#pragma once

// Builds command trees from XML through the process-wide factory; the
// compiled images stay alive with the builder (sequences read their records
// as they go).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qe/scripts/CommandFactory.h"
#include "qe/scripts/ScriptRecords.h"
#include "tests/qe/scripts/ScriptFixtures.h"

namespace mw::test
{

class CTreeBuilder
{
public:
    // The command elements as the tree of an auto-action block, built for the
    // scene and the game window (both may be null).
    std::unique_ptr<qe::scripts::CCommandBase> Build(const std::string& command, qe::CScene* scene,
                                                     void* gameWindow = nullptr)
    {
        m_Images.push_back(Compile(QuestXml("<auto_action_block guid=\"T\"><commands>" + command +
                                            "</commands></auto_action_block>")));
        const std::vector<uint8_t>& image = m_Images.back();
        if (image.size() <= 4)
        {
            ADD_FAILURE() << "not XML: " << command;
            return nullptr;
        }
        const qe::scripts::CSceneRecord record = qe::scripts::CQuestRecord(image.data() + 4).GetFirstScene();
        const qe::scripts::CAutoActionBlockRecord block(
            record.GetFirstBlock(qe::scripts::EBlockKind::AutoAction).GetData());
        return qe::scripts::CCommandFactory::GetInstance().CreateCommand(block.GetTree(), scene, gameWindow);
    }

private:
    std::vector<std::vector<uint8_t>> m_Images;
};

} // namespace mw::test
