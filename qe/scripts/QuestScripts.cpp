/*
 * Builds the scripts of a quest and drives them. The constructor first creates the blocks of all
 * scenes, then links each to the blocks that list it as an input and resolves group and cycle
 * members, which needs the complete block list. A state load belongs between construction and the
 * first Update, which refreshes availability before updating. Blocks share the running-tree count
 * through BeginTree and EndTree, and its return to 0 is reported to the quest.
 */
#include "qe/scripts/QuestScripts.h"

#include "core/Log.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/BlockBase.h"
#include "qe/scripts/GroupBlock.h"
#include "qe/scripts/SceneScripts.h"
#include "qe/scripts/ScriptDatabase.h"

namespace qe::scripts
{

std::unique_ptr<CQuestScripts> CScriptDatabase::CreateQuestScripts(CQuest& quest, void* gameWindow) const
{
    const uint8_t* record = FindQuestRecord(quest.GetId());
    if (!record)
        return nullptr;
    return std::make_unique<CQuestScripts>(record, &quest, gameWindow);
}

CQuestScripts::CQuestScripts(const uint8_t* questRecord, CQuest* quest, void* gameWindow) : m_Quest(quest)
{
    const CQuestRecord record(questRecord);
    const uint32_t sceneCount = record.GetSceneCount();
    m_SceneScripts.reserve(sceneCount);
    m_Visited.assign(sceneCount, 0);
    m_BlockCount = record.GetBlockCount();
    std::vector<CBlockBase*> blocks;
    blocks.reserve(m_BlockCount);

    CSceneRecord sceneRecord = record.GetFirstScene();
    for (uint32_t i = 0; i < sceneCount; ++i, sceneRecord = sceneRecord.GetNext())
    {
        // Without a quest or a matching scene the scripts are still built, with a null scene, so
        // the number and order of scene scripts keep following the record, as the saved state
        // requires.
        CScene* scene = quest ? quest->FindSceneByGuid(sceneRecord.GetGuid()) : nullptr;
        if (!scene)
        {
            mw::core::CLog::GetInstance().Print("scripts", 2,
                                                "The scripts of scene %llu in quest '%s' are for no scene of "
                                                "the quest; they stay inert",
                                                static_cast<unsigned long long>(sceneRecord.GetGuid()),
                                                CharsOf(record.GetId()));
        }
        auto scripts = std::make_unique<CSceneScripts>(this, sceneRecord.GetData(), scene, gameWindow);
        for (uint32_t b = 0; b < scripts->GetBlockCount(); ++b)
            blocks.push_back(scripts->GetBlocks()[b]);
        m_SceneScripts.push_back(std::move(scripts));
    }

    // Every block whose inputs list B is an output of B, in whatever scene.
    for (CBlockBase* b : blocks)
    {
        // One pass counts the outputs and a second fills an array of exactly that size, so
        // HasInput must answer the same both times. Outputs stand in quest order, and a block that
        // lists itself becomes its own output.
        uint32_t count = 0;
        for (const CBlockBase* other : blocks)
            count += other->HasInput(*b) ? 1 : 0;
        if (count > 0)
        {
            auto outputs = std::make_unique<CBlockBase*[]>(count);
            uint32_t at = 0;
            for (CBlockBase* other : blocks)
            {
                if (other->HasInput(*b))
                    outputs[at++] = other;
            }
            b->SetOutputs(std::move(outputs), count);
        }
        if (b->GetKind() == EBlockKind::Group || b->GetKind() == EBlockKind::Cycle)
            static_cast<CMemberLockBlock*>(b)->ResolveMembers(blocks.data(), blocks.size());
    }
}

CQuestScripts::~CQuestScripts() = default;

void CQuestScripts::BeginTree()
{
    ++m_RunningTrees;
}

void CQuestScripts::EndTree()
{
    if (m_RunningTrees <= 0)
    {
        mw::core::CLog::GetInstance().Print("scripts", 3, "A command tree ended that was not counted as running");
        m_RunningTrees = 0;
        return;
    }
    // Minigame and scene blocks signal their outputs before ending their last tree: if an output
    // begins a tree meanwhile, the count goes 1, 2, 1 and the quest is not told in between.
    if (--m_RunningTrees == 0 && m_Quest)
        m_Quest->OnScriptsIdle();
}

void CQuestScripts::StartScripts()
{
    for (const auto& scripts : m_SceneScripts)
        scripts->RefreshAvailability();
    m_Started = true;
}

void CQuestScripts::Update()
{
    if (!m_Started)
        StartScripts();
    for (const auto& scripts : m_SceneScripts)
        scripts->Update();
}

void CQuestScripts::SetOverlayVisible(bool visible)
{
    for (const auto& scripts : m_SceneScripts)
        scripts->SetOverlayVisible(visible);
}

size_t CQuestScripts::GetStateSize() const
{
    // 4 bytes hold the count and 8 each guid: two scene scripts with states of 20 and 30 bytes
    // give 4 + 28 + 38 = 70.
    size_t size = 4;
    for (const auto& scripts : m_SceneScripts)
        size += 8 + scripts->GetStateSize();
    return size;
}

void CQuestScripts::SaveState(CStateWriter& writer) const
{
    writer.WriteInt(int32_t(m_SceneScripts.size()));
    for (const auto& scripts : m_SceneScripts)
    {
        writer.WriteInt64(scripts->GetGuid());
        scripts->SaveState(writer);
    }
}

bool CQuestScripts::LoadState(CStateReader& reader)
{
    if (reader.ReadInt() != int32_t(m_SceneScripts.size()) || reader.Failed())
        return false;
    // Scene scripts are matched by position, so the same guids in another order fail.
    for (const auto& scripts : m_SceneScripts)
    {
        if (reader.ReadInt64() != scripts->GetGuid() || reader.Failed() || !scripts->LoadState(reader))
            return false;
    }
    return true;
}

bool CQuestScripts::CheckState(CStateReader& reader) const
{
    if (reader.ReadInt() != int32_t(m_SceneScripts.size()) || reader.Failed())
        return false;
    // These tests mirror LoadState and must change together with it, or a state that passes here
    // could fail halfway through loading.
    for (const auto& scripts : m_SceneScripts)
    {
        if (reader.ReadInt64() != scripts->GetGuid() || reader.Failed() || !scripts->CheckState(reader))
            return false;
    }
    return true;
}

CScene* CQuestScripts::FindScene(const mw::core::CFixedString& id) const
{
    return m_Quest ? m_Quest->FindScene(id) : nullptr;
}

} // namespace qe::scripts
