/*
 * Answers its scene's opening or closing by running a command tree or by signalling the outputs at
 * once, provided the unblock inputs are complete and the block is neither done nor locked.
 */
#include "qe/scripts/SceneEventBlock.h"

namespace qe::scripts
{

CSceneEventBlock::CSceneEventBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow)
    : CBlockBase(record, sceneScripts, gameWindow), m_EventRecord(record), m_Unblock(m_EventRecord.GetUnblockInputs())
{
}

void CSceneEventBlock::OnSceneEvent(bool opened)
{
    if (HasBits(kDone | kLocked) || opened != Record().ReactsToOpening() || !m_Unblock.IsComplete() ||
        IsTreeRunning())
        return;
    Execute();
}

void CSceneEventBlock::Execute()
{
    // Without a tree the block only signals, at every matching event.
    if (Record().GetFlags() & kBlockTree)
        StartTree(Record().GetTree());
    else
        SignalOutputs(false);
}

void CSceneEventBlock::OnTreeEnded()
{
    // A block without a tree does not come through here, so it stays ready for the next event.
    SetBits(kDone);
    SignalOutputs(false);
}

void CSceneEventBlock::Update()
{
    AdvanceTree();
}

bool CSceneEventBlock::HasInput(const CBlockBase& block) const
{
    return m_Unblock.Contains(block);
}

void CSceneEventBlock::OnInputSignalled(CBlockBase& block, bool)
{
    m_Unblock.Signal(block);
}

void CSceneEventBlock::Lock()
{
    SetBits(kLocked);
}

void CSceneEventBlock::Unlock()
{
    ClearBits(kLocked);
}

void CSceneEventBlock::Reset()
{
    m_Unblock.Clear();
    ClearBits(kDone);
}

void CSceneEventBlock::LoadState(CStateReader& reader)
{
    CBlockBase::LoadState(reader);
    // The saved state holds a state byte but no input marks, so a done block signals again to
    // restore them in its listeners.
    if (HasBits(kDone))
        SignalOutputs(true);
}

} // namespace qe::scripts
