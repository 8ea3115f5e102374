#pragma once

#include <vector>

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputList.h"

namespace qe::scripts
{

// Locks its member blocks while its unblock inputs are incomplete and when
// its block inputs complete; unlocks them when its unblock inputs complete.
class CGroupBlock : public CBlockBase
{
public:
    // State bit: the members are locked by the group.
    static constexpr uint8_t kMembersLocked = 1;

    CGroupBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow);

    EBlockKind GetKind() const override { return EBlockKind::Group; }
    bool HasInput(const CBlockBase& block) const override;
    void OnInputSignalled(CBlockBase& block, bool loading) override;

    // Once, after the wiring, with every block of the quest in quest order:
    // finds the members (a guid listed twice adds its block twice; a guid of
    // no block adds nothing) and locks them when the unblock list is incomplete.
    void ResolveMembers(CBlockBase* const* blocks, size_t count);
    const std::vector<CBlockBase*>& GetMembers() const { return m_Members; }

    const CGroupBlockRecord& Record() const { return m_GroupRecord; }

private:
    CGroupBlockRecord m_GroupRecord;
    CInputList m_Block;
    CInputList m_Unblock;
    std::vector<CBlockBase*> m_Members;
};

// Finds the blocks of the member guids, in quest order and then guid order.
std::vector<CBlockBase*> FindMembers(const CGuidList& members, CBlockBase* const* blocks, size_t count);

} // namespace qe::scripts
