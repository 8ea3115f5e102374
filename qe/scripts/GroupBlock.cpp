/*
 * Turns signals from a block's inputs into locks and unlocks of its members. ResolveMembers must
 * run first, since until then the member list is empty and a completed input list would reach no
 * member. After that OnInputSignalled passes a signal to both lists: in play a completed list acts
 * and is cleared for a new round, while during loading it is only recorded.
 */
#include "qe/scripts/GroupBlock.h"

namespace qe::scripts
{

CMemberLockBlock::CMemberLockBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow,
                                   CGuidList blockInputs, CGuidList unblockInputs, CGuidList members)
    : CBlockBase(record, sceneScripts, gameWindow), m_Block(blockInputs), m_Unblock(unblockInputs),
      m_MemberGuids(members)
{
}

void CMemberLockBlock::ResolveMembers(CBlockBase* const* blocks, size_t count)
{
    m_Members.clear();
    m_Members.reserve(m_MemberGuids.GetCount());
    for (size_t b = 0; b < count; ++b)
    {
        for (uint32_t m = 0; m < m_MemberGuids.GetCount(); ++m)
        {
            if (blocks[b]->GetGuid() == m_MemberGuids.Get(m))
                m_Members.push_back(blocks[b]);
        }
    }
    if (!m_Unblock.IsComplete())
        LockMembers();
}

void CMemberLockBlock::LockMembers()
{
    SetBits(kMembersLocked);
    for (CBlockBase* member : m_Members)
        member->Lock();
}

void CMemberLockBlock::UnlockMembers()
{
    ClearBits(kMembersLocked);
    for (CBlockBase* member : m_Members)
        member->Unlock();
}

bool CMemberLockBlock::SignalLockLists(const CBlockBase& block)
{
    // The block list goes first, so a signal that completes both lists leaves the members
    // unlocked.
    if (m_Block.Signal(block))
    {
        LockMembers();
        m_Block.Clear();
    }
    if (!m_Unblock.Signal(block))
        return false;
    UnlockMembers();
    m_Unblock.Clear();
    return true;
}

void CMemberLockBlock::RecordLockLists(const CBlockBase& block)
{
    m_Block.Signal(block);
    m_Unblock.Signal(block);
}

// The base is built before m_GroupRecord exists, so its three lists are read through temporary
// records over the same bytes.
CGroupBlock::CGroupBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow)
    : CMemberLockBlock(record, sceneScripts, gameWindow, CGroupBlockRecord(record).GetBlockInputs(),
                       CGroupBlockRecord(record).GetUnblockInputs(), CGroupBlockRecord(record).GetMembers()),
      m_GroupRecord(record)
{
}

void CGroupBlock::OnInputSignalled(CBlockBase& block, bool loading)
{
    if (loading)
        RecordLockLists(block);
    else
        SignalLockLists(block);
}

} // namespace qe::scripts
