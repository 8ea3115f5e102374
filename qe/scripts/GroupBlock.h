#pragma once

#include <vector>

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputList.h"

namespace qe::scripts
{

// What groups and cycles share: member blocks found after the wiring, locked
// while the unblock inputs are incomplete and whenever the block inputs
// complete, unlocked when the unblock inputs complete.
class CMemberLockBlock : public CBlockBase
{
public:
    // State bit: the members are locked by this block.
    static constexpr uint8_t kMembersLocked = 1;

    // Once, after the wiring, with every block of the quest in quest order:
    // finds the members (a guid listed twice adds its block twice; a guid of
    // no block adds nothing) and locks them when the unblock list is incomplete.
    void ResolveMembers(CBlockBase* const* blocks, size_t count);
    const std::vector<CBlockBase*>& GetMembers() const { return m_Members; }

protected:
    CMemberLockBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow, CGuidList blockInputs,
                     CGuidList unblockInputs, CGuidList members);

    bool HasLockInput(const CBlockBase& block) const { return m_Block.Contains(block) || m_Unblock.Contains(block); }
    // A signal to the two lists (not loading): the members are locked when
    // the block list completes, unlocked when the unblock list does; true
    // when they were unlocked.
    bool SignalLockLists(const CBlockBase& block);
    // Loading: both lists only record the signal.
    void RecordLockLists(const CBlockBase& block);
    void LockMembers();
    void UnlockMembers();

private:
    CInputList m_Block;
    CInputList m_Unblock;
    CGuidList m_MemberGuids;
    std::vector<CBlockBase*> m_Members;
};

// Locks and unlocks a set of member blocks.
class CGroupBlock : public CMemberLockBlock
{
public:
    CGroupBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow);

    EBlockKind GetKind() const override { return EBlockKind::Group; }
    bool HasInput(const CBlockBase& block) const override { return HasLockInput(block); }
    void OnInputSignalled(CBlockBase& block, bool loading) override;

    const CGroupBlockRecord& Record() const { return m_GroupRecord; }

private:
    CGroupBlockRecord m_GroupRecord;
};

} // namespace qe::scripts
