/*
 * Answers clicks on its record's object by starting an item response, and signals its outputs when
 * the tree ends. Two separate bits refuse clicks: kBlocked follows the block and unblock inputs,
 * kLocked follows Lock and Unlock, and clearing one leaves the other in force.
 */
#include "qe/scripts/EnvironmentBlock.h"

namespace qe::scripts
{

CEnvironmentBlock::CEnvironmentBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow)
    : CBlockBase(record, sceneScripts, gameWindow),
      m_EnvironmentRecord(record),
      m_Block(m_EnvironmentRecord.GetBlockInputs()),
      m_Unblock(m_EnvironmentRecord.GetUnblockInputs())
{
    if (!m_Unblock.IsComplete())
        SetBits(kBlocked);
}

bool CEnvironmentBlock::OnClick(const CSceneObject* object, const mw::core::CFixedString& item)
{
    if (!ObjectMatches(object, Record().GetObject()) || IsTreeRunning() || HasBits(kBlocked | kLocked) ||
        Record().GetItemResponseCount() == 0)
        return false;
    return StartItemResponse(Record().GetFirstItemResponse(), Record().GetItemResponseCount(), item);
}

void CEnvironmentBlock::OnTreeEnded()
{
    SignalOutputs(false);
}

void CEnvironmentBlock::Update()
{
    AdvanceTree();
}

bool CEnvironmentBlock::HasInput(const CBlockBase& block) const
{
    return m_Block.Contains(block) || m_Unblock.Contains(block);
}

void CEnvironmentBlock::OnInputSignalled(CBlockBase& block, bool loading)
{
    // While loading, inputs are only recorded and kBlocked stays as it is.
    if (loading)
    {
        m_Block.Signal(block);
        m_Unblock.Signal(block);
        return;
    }
    if (m_Block.Signal(block))
    {
        SetBits(kBlocked);
        m_Block.Clear();
    }
    // Tested second, so unblocking wins when one signal completes both lists.
    if (m_Unblock.Signal(block))
    {
        ClearBits(kBlocked);
        m_Unblock.Clear();
    }
}

void CEnvironmentBlock::Lock()
{
    SetBits(kLocked);
}

void CEnvironmentBlock::Unlock()
{
    ClearBits(kLocked);
}

void CEnvironmentBlock::Reset()
{
    // Cleared first, because the starting state is judged from the emptied unblock list. kLocked
    // is left alone.
    m_Block.Clear();
    m_Unblock.Clear();
    ClearBits(kBlocked);
    if (!m_Unblock.IsComplete())
        SetBits(kBlocked);
}

} // namespace qe::scripts
