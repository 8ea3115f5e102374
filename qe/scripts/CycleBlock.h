#pragma once

#include "qe/scripts/GroupBlock.h"

namespace qe::scripts
{

// A loop of member blocks: locked and unlocked like a group's, started by
// signalling its outputs (the first blocks of the loop), and restarted, every
// member reset, each time all its loop inputs have completed. A restart asked
// for while one is under way (a loop whose trees all finish at once) waits
// for the cycle's next update instead of recursing.
class CCycleBlock : public CMemberLockBlock
{
public:
    CCycleBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow);

    EBlockKind GetKind() const override { return EBlockKind::Cycle; }
    void Update() override;
    void RefreshAvailability() override;
    void Reset() override;
    bool HasInput(const CBlockBase& block) const override;
    void OnInputSignalled(CBlockBase& block, bool loading) override;

    const CCycleBlockRecord& Record() const { return m_CycleRecord; }

private:
    CCycleBlockRecord m_CycleRecord;
    CInputList m_Loop;
    // True while Reset runs; a Reset asked for meanwhile sets m_ResetPending.
    bool m_Resetting = false;
    bool m_ResetPending = false;
};

} // namespace qe::scripts
