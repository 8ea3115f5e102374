#include "qe/scripts/CycleBlock.h"

namespace qe::scripts
{

CCycleBlock::CCycleBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow)
    : CMemberLockBlock(record, sceneScripts, gameWindow, CCycleBlockRecord(record).GetBlockInputs(),
                       CCycleBlockRecord(record).GetUnblockInputs(), CCycleBlockRecord(record).GetMembers()),
      m_CycleRecord(record),
      m_Loop(m_CycleRecord.GetLoopInputs())
{
}

void CCycleBlock::RefreshAvailability()
{
    if (!HasBits(kMembersLocked))
        SignalOutputs(false);
}

void CCycleBlock::Reset()
{
    // A loop whose blocks all finish at once completes again inside this
    // call; its next round waits for the cycle's next update.
    if (m_Resetting)
    {
        m_ResetPending = true;
        return;
    }
    m_Resetting = true;
    for (CBlockBase* member : GetMembers())
        member->Reset();
    if (!HasBits(kMembersLocked))
        SignalOutputs(false);
    m_Resetting = false;
}

void CCycleBlock::Update()
{
    if (!m_ResetPending)
        return;
    m_ResetPending = false;
    Reset();
}

bool CCycleBlock::HasInput(const CBlockBase& block) const
{
    return HasLockInput(block) || m_Loop.Contains(block);
}

void CCycleBlock::OnInputSignalled(CBlockBase& block, bool loading)
{
    if (loading)
    {
        RecordLockLists(block);
        m_Loop.Signal(block);
        return;
    }
    // Unblocked: the loop starts again from its first blocks.
    if (SignalLockLists(block))
        SignalOutputs(false);
    if (m_Loop.Signal(block))
    {
        Reset();
        m_Loop.Clear();
    }
}

} // namespace qe::scripts
