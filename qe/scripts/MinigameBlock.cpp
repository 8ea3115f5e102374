#include "qe/scripts/MinigameBlock.h"

#include "qe/MinigameBase.h"
#include "qe/MinigameFactory.h"
#include "qe/scripts/SceneScripts.h"

namespace qe::scripts
{

CMinigameBlock::CMinigameBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow)
    : CBlockBase(record, sceneScripts, gameWindow),
      m_MinigameRecord(record),
      m_Conditions(m_MinigameRecord.GetConditionInputs()),
      m_Unblock(m_MinigameRecord.GetUnblockInputs())
{
}

CMinigameBlock::~CMinigameBlock() = default;

void CMinigameBlock::Notify(bool available)
{
    GetSceneScripts()->SetMinigameAvailable(*this, available);
}

void CMinigameBlock::DropCustomBlock()
{
    m_Custom = nullptr;
    m_Kept.reset();
}

void CMinigameBlock::BecomeAvailable()
{
    Notify(true);
    // Scripts of no scene create nothing: a custom block needs its scene.
    if (!GetScene())
        return;
    // The earlier custom block, if any, is no longer this block's.
    DropCustomBlock();
    m_Custom = CMinigameFactory::GetInstance().Create(this, GetMinigameName(), m_Kept);
    if (m_Custom)
        m_Custom->Init();
}

void CMinigameBlock::RefreshAvailability()
{
    if (HasBits(kDone))
        return;
    if (HasBits(kLocked) || !m_Unblock.IsComplete())
        Notify(false);
    else
        BecomeAvailable();
}

bool CMinigameBlock::HasInput(const CBlockBase& block) const
{
    return m_Unblock.Contains(block) || m_Conditions.Contains(block);
}

void CMinigameBlock::OnInputSignalled(CBlockBase& block, bool loading)
{
    const bool unblocked = m_Unblock.Signal(block);
    m_Conditions.Signal(block);
    if (loading)
        return;
    if (unblocked && !HasBits(kDone | kLocked))
        BecomeAvailable();
}

void CMinigameBlock::Lock()
{
    if (!HasBits(kDone | kLocked) && m_Unblock.IsComplete())
        Notify(false);
    SetBits(kLocked);
}

void CMinigameBlock::Unlock()
{
    ClearBits(kLocked);
    if (!HasBits(kDone) && m_Unblock.IsComplete())
        BecomeAvailable();
}

void CMinigameBlock::Win()
{
    // Counted once, on the change to won, however often it is reported.
    if (HasBits(kWon))
        return;
    SetBits(kWon);
    m_WinCounted = true;
    BeginTree();
}

void CMinigameBlock::Execute()
{
    if (m_Custom)
        m_Custom->Skip();
    SetBits(kWon);
}

void CMinigameBlock::Update()
{
    if (!HasBits(kWon) || HasBits(kDone))
        return;
    SetBits(kDone);
    SignalOutputs(false);
    // Only a counted win is uncounted: an Execute without a custom block, or
    // a won state restored from a save, never counted one.
    if (m_WinCounted)
    {
        m_WinCounted = false;
        EndTree();
    }
    DropCustomBlock();
    Notify(false);
}

void CMinigameBlock::LoadState(CStateReader& reader)
{
    CBlockBase::LoadState(reader);
    if (HasBits(kDone))
        SignalOutputs(true);
}

CSceneObject* CMinigameBlock::GetHintObject(const mw::core::CFixedString& item) const
{
    return m_Custom ? m_Custom->GetHintObject(item) : nullptr;
}

CSceneObject* CMinigameBlock::GetOverlayObject() const
{
    return m_Custom ? m_Custom->GetOverlayObject() : nullptr;
}

} // namespace qe::scripts
