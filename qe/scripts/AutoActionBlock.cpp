/*
 * Runs its tree without a click once the unblock inputs are complete, then becomes done and
 * signals its outputs. A refresh, an input signal, Unlock and Reset can each start it; they rule
 * out a done or locked block and a running tree first, because Execute does not.
 */
#include "qe/scripts/AutoActionBlock.h"

namespace qe::scripts
{

CAutoActionBlock::CAutoActionBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow)
    : CBlockBase(record, sceneScripts, gameWindow), m_AutoRecord(record), m_Unblock(m_AutoRecord.GetUnblockInputs())
{
}

bool CAutoActionBlock::IsReady() const
{
    return !HasBits(kDone | kLocked) && !IsTreeRunning() && m_Unblock.IsComplete();
}

void CAutoActionBlock::RefreshAvailability()
{
    if (IsReady())
        Execute();
}

void CAutoActionBlock::Execute()
{
    StartTree(Record().GetTree());
}

void CAutoActionBlock::OnTreeEnded()
{
    SetBits(kDone);
    SignalOutputs(false);
}

void CAutoActionBlock::Update()
{
    AdvanceTree();
}

bool CAutoActionBlock::HasInput(const CBlockBase& block) const
{
    return m_Unblock.Contains(block);
}

void CAutoActionBlock::OnInputSignalled(CBlockBase& block, bool loading)
{
    // Recorded before the early return, so inputs that arrive while the block is locked still
    // count when Unlock looks at the list.
    const bool complete = m_Unblock.Signal(block);
    if (loading || HasBits(kDone | kLocked) || IsTreeRunning())
        return;
    if (complete)
        Execute();
}

void CAutoActionBlock::Lock()
{
    SetBits(kLocked);
}

void CAutoActionBlock::Unlock()
{
    ClearBits(kLocked);
    if (!HasBits(kDone) && !IsTreeRunning() && m_Unblock.IsComplete())
        Execute();
}

void CAutoActionBlock::Reset()
{
    m_Unblock.Clear();
    ClearBits(kDone);
    if (!HasBits(kLocked) && !IsTreeRunning() && m_Unblock.IsComplete())
        Execute();
}

void CAutoActionBlock::LoadState(CStateReader& reader)
{
    CBlockBase::LoadState(reader);
    // Tested after the base load, which restores the state bits.
    if (HasBits(kDone))
        SignalOutputs(true);
}

} // namespace qe::scripts
