/*
 * Carries the parts shared by all blocks: the state byte, the outputs and the life of one command
 * tree. StartTree builds and counts a tree, AdvanceTree drives it, and both end it through
 * EndRunningTree, which calls the kind's OnTreeEnded. Signals reach other blocks through
 * SignalOutputs and their OnInputSignalled.
 */
#include "qe/scripts/BlockBase.h"

#include "qe/SceneObject.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandFactory.h"
#include "qe/scripts/QuestScripts.h"
#include "qe/scripts/SceneScripts.h"

namespace qe::scripts
{

CBlockBase::CBlockBase(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow)
    : m_Record(record), m_SceneScripts(sceneScripts), m_GameWindow(gameWindow)
{
}

CBlockBase::~CBlockBase() = default;

void CBlockBase::OnInputSignalled(CBlockBase&, bool) {}

void CBlockBase::SaveState(CStateWriter& writer) const
{
    writer.WriteByte(m_State);
}

void CBlockBase::LoadState(CStateReader& reader)
{
    m_State = reader.ReadByte();
}

CScene* CBlockBase::GetScene() const
{
    return m_SceneScripts ? m_SceneScripts->GetScene() : nullptr;
}

void CBlockBase::SetOutputs(std::unique_ptr<CBlockBase*[]> outputs, uint32_t count)
{
    m_Outputs = std::move(outputs);
    // A null array forces the count to zero, so SignalOutputs never indexes it.
    m_OutputCount = m_Outputs ? count : 0;
}

void CBlockBase::SignalOutputs(bool loading)
{
    for (uint32_t i = 0; i < m_OutputCount; ++i)
        m_Outputs[i]->OnInputSignalled(*this, loading);
}

std::unique_ptr<CCommandBase> CBlockBase::BuildTree(const CCommandRecord& tree) const
{
    CScene* scene = GetScene();
    if (!tree || !scene)
        return nullptr;
    return CCommandFactory::GetInstance().CreateCommand(tree, scene, m_GameWindow);
}

bool CBlockBase::StartTree(const CCommandRecord& tree)
{
    // One tree at a time: a second one would drop the first uncounted.
    if (m_Tree)
        return false;
    m_Tree = BuildTree(tree);
    if (!m_Tree)
        return false;
    // Counting comes before the finished test, so that the EndTree inside EndRunningTree has a
    // matching BeginTree.
    BeginTree();
    if (m_Tree->IsFinished())
        EndRunningTree();
    return true;
}

void CBlockBase::AdvanceTree()
{
    if (!m_Tree)
        return;
    if (!m_Tree->IsFinished())
        m_Tree->Update();
    // The pointer is tested again because Update has run in between.
    if (m_Tree && m_Tree->IsFinished())
        EndRunningTree();
}

void CBlockBase::EndRunningTree()
{
    // The tree goes first, since StartTree refuses while m_Tree is set and OnTreeEnded may want to
    // start another. The count drops last: with one tree running, a follow-up raises it to 2 and
    // EndTree brings it back to 1, never touching 0 between them.
    m_Tree.reset();
    OnTreeEnded();
    EndTree();
}

void CBlockBase::BeginTree()
{
    if (CQuestScripts* quest = m_SceneScripts ? m_SceneScripts->GetQuestScripts() : nullptr)
        quest->BeginTree();
}

void CBlockBase::EndTree()
{
    if (CQuestScripts* quest = m_SceneScripts ? m_SceneScripts->GetQuestScripts() : nullptr)
        quest->EndTree();
}

bool ObjectMatches(const CSceneObject* object, const mw::core::CFixedString& field)
{
    static const mw::core::CFixedString88 kNone;
    const mw::core::CFixedString& id = object ? object->GetId() : kNone;
    return id.Equals(1, field);
}

bool ItemEquals(const mw::core::CFixedString& item, const mw::core::CFixedString& field)
{
    return item.CompareText(1, field.RawChars()) == 0;
}

bool CBlockBase::StartItemResponse(CItemResponseRecord first, uint32_t count, const mw::core::CFixedString& item)
{
    CItemResponseRecord response = first;
    for (uint32_t i = 0; i < count; ++i, response = response.GetNext())
    {
        if (ItemEquals(item, response.GetActiveObject()))
        {
            // The click is taken even when the tree cannot be built.
            StartTree(response.GetTree());
            // Later responses for the same item are not tried.
            return true;
        }
    }
    return false;
}

} // namespace qe::scripts
