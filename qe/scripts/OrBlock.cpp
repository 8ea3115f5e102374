/*
 * Completes on a single input signal, at once or, if the block was locked or loading, later
 * through Unlock or RefreshAvailability.
 */
#include "qe/scripts/OrBlock.h"

namespace qe::scripts
{

COrBlock::COrBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow)
    : CBlockBase(record, sceneScripts, gameWindow), m_OrRecord(record)
{
}

void COrBlock::Complete()
{
    // Done is set before signalling, so a signal that comes back here during SignalOutputs does
    // not complete the block again.
    SetBits(kDone);
    SignalOutputs(false);
}

bool COrBlock::HasInput(const CBlockBase& block) const
{
    return Record().GetInputs().Contains(block.GetGuid());
}

void COrBlock::OnInputSignalled(CBlockBase&, bool loading)
{
    SetBits(kSignalled);
    if (loading || HasBits(kDone | kLocked))
        return;
    Complete();
}

void COrBlock::RefreshAvailability()
{
    if (HasBits(kSignalled) && !HasBits(kDone | kLocked))
        Complete();
}

void COrBlock::Lock()
{
    SetBits(kLocked);
}

void COrBlock::Unlock()
{
    // A block signalled while locked has state 6; this leaves 4, and Complete makes it 5.
    ClearBits(kLocked);
    if (HasBits(kSignalled) && !HasBits(kDone))
        Complete();
}

void COrBlock::Reset()
{
    // The locked bit survives a reset.
    ClearBits(kDone | kSignalled);
}

void COrBlock::LoadState(CStateReader& reader)
{
    CBlockBase::LoadState(reader);
    if (HasBits(kDone))
        SignalOutputs(true);
}

} // namespace qe::scripts
