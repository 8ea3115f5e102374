#pragma once

#include <vector>

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputList.h"

namespace qe::scripts
{

// A loop of member blocks: locked and unlocked like a group's, started by
// signalling its outputs (the first blocks of the loop), and restarted, every
// member reset, each time all its loop inputs have completed. A restart asked
// for while one is under way (a loop whose trees all finish at once) waits
// for the cycle's next update instead of recursing.
class CCycleBlock : public CBlockBase
{
public:
    // State bit: the members are locked by the cycle.
    static constexpr uint8_t kMembersLocked = 1;

    CCycleBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow);

    EBlockKind GetKind() const override { return EBlockKind::Cycle; }
    void Update() override;
    void RefreshAvailability() override;
    void Reset() override;
    bool HasInput(const CBlockBase& block) const override;
    void OnInputSignalled(CBlockBase& block, bool loading) override;

    // As CGroupBlock::ResolveMembers.
    void ResolveMembers(CBlockBase* const* blocks, size_t count);
    const std::vector<CBlockBase*>& GetMembers() const { return m_Members; }

    const CCycleBlockRecord& Record() const { return m_CycleRecord; }

private:
    CCycleBlockRecord m_CycleRecord;
    CInputList m_Block;
    CInputList m_Unblock;
    CInputList m_Loop;
    std::vector<CBlockBase*> m_Members;
    // True while Reset runs; a Reset asked for meanwhile sets m_ResetPending.
    bool m_Resetting = false;
    bool m_ResetPending = false;
};

} // namespace qe::scripts
