/*
 * Answers the use of an item on one object by running a tree, and tells the scene scripts when the
 * correct use becomes possible or stops being so. Signals from input blocks fill two lists; once
 * both are complete, TryCorrectItem can run Execute, and OnTreeEnded then marks the block done and
 * signals its outputs. A change of availability has to reach SetActionAvailable through Notify, or
 * what the scene scripts were last told goes stale.
 */
#include "qe/scripts/ActionBlock.h"

#include "qe/Scene.h"
#include "qe/scripts/SceneScripts.h"

namespace qe::scripts
{

CActionBlock::CActionBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow)
    : CBlockBase(record, sceneScripts, gameWindow),
      m_ActionRecord(record),
      m_Conditions(m_ActionRecord.GetConditionInputs()),
      m_Unblock(m_ActionRecord.GetUnblockInputs())
{
}

bool CActionBlock::IsAvailable() const
{
    return m_Conditions.IsComplete() && m_Unblock.IsComplete() && !IsTreeRunning() && !m_Completing &&
           !HasBits(kDone | kLocked);
}

void CActionBlock::Notify(bool available)
{
    GetSceneScripts()->SetActionAvailable(*this, available);
}

CSceneObject* CActionBlock::GetObject() const
{
    const CScene* scene = GetScene();
    return scene ? scene->FindObject(Record().GetObject()) : nullptr;
}

bool CActionBlock::TryCorrectItem(const CSceneObject* object, const mw::core::CFixedString& item)
{
    if (!ObjectMatches(object, Record().GetObject()) || !(Record().GetFlags() & kActionCorrectTree) ||
        !IsAvailable() || !ItemEquals(item, GetActiveObject()))
        return false;
    Notify(false);
    Execute();
    // A tree that could not be built leaves the block as it was, in the index too.
    if (IsAvailable())
        Notify(true);
    return true;
}

void CActionBlock::Execute()
{
    // Set before the start so that OnTreeEnded would already see it. A failed start puts the old
    // value back, which matters if a correct tree is still running.
    const bool wasCompleting = m_Completing;
    m_Completing = true;
    if (!StartTree(Record().GetCorrectTree()))
        m_Completing = wasCompleting;
}

bool CActionBlock::TryIncorrectItem(const CSceneObject* object, const mw::core::CFixedString& item)
{
    if (!ObjectMatches(object, Record().GetObject()) || m_Conditions.IsComplete() || !m_Unblock.IsComplete() ||
        IsTreeRunning() || m_Completing || HasBits(kLocked) || !(Record().GetFlags() & kActionIncorrectTree) ||
        !ItemEquals(item, GetActiveObject()))
        return false;
    // The click counts as taken even if the tree could not be built.
    StartTree(Record().GetIncorrectTree());
    return true;
}

bool CActionBlock::TryOtherItem(const CSceneObject* object, const mw::core::CFixedString& item)
{
    if (Record().GetItemResponseCount() == 0 || !m_Unblock.IsComplete() || IsTreeRunning() || m_Completing ||
        HasBits(kLocked) || !ObjectMatches(object, Record().GetObject()) || ItemEquals(item, GetActiveObject()))
        return false;
    return StartItemResponse(Record().GetFirstItemResponse(), Record().GetItemResponseCount(), item);
}

void CActionBlock::OnTreeEnded()
{
    // Only the correct tree completes the block; the others only end.
    if (!m_Completing)
        return;
    m_Completing = false;
    SetBits(kDone);
    SignalOutputs(false);
}

void CActionBlock::Update()
{
    AdvanceTree();
}

void CActionBlock::RefreshAvailability()
{
    Notify(IsAvailable());
}

bool CActionBlock::HasInput(const CBlockBase& block) const
{
    return m_Conditions.Contains(block) || m_Unblock.Contains(block);
}

void CActionBlock::OnInputSignalled(CBlockBase& block, bool loading)
{
    // Both lists are told, as one block may feed both. During a load the signal is recorded
    // without a notice.
    m_Unblock.Signal(block);
    m_Conditions.Signal(block);
    if (loading)
        return;
    if (m_Conditions.IsComplete() && IsAvailable())
        Notify(true);
}

void CActionBlock::Lock()
{
    // Asked before the bit is set, since a locked block is never available; Unlock clears the bit
    // first for the same reason.
    if (IsAvailable())
        Notify(false);
    SetBits(kLocked);
}

void CActionBlock::Unlock()
{
    ClearBits(kLocked);
    if (IsAvailable())
        Notify(true);
}

void CActionBlock::Reset()
{
    m_Conditions.Clear();
    m_Unblock.Clear();
    ClearBits(kDone);
    // A correct tree still running is not stopped here; with the flag cleared, its end no longer
    // makes the block done. The locked bit stays as it was.
    m_Completing = false;
    Notify(IsAvailable());
}

void CActionBlock::LoadState(CStateReader& reader)
{
    CBlockBase::LoadState(reader);
    // A restored done block behaves as one that completed in this run: it
    // still answers other items (completing is only the correct tree's run).
    if (HasBits(kDone))
        SignalOutputs(true);
}

} // namespace qe::scripts
