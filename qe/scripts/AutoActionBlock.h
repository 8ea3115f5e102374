#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputList.h"

namespace qe::scripts
{

// Runs its tree as soon as its unblock inputs allow and becomes done at the
// tree's end; a cycle's reset brings it back to waiting.
class CAutoActionBlock : public CBlockBase
{
public:
    // State bits.
    static constexpr uint8_t kDone = 1;
    static constexpr uint8_t kLocked = 2;

    CAutoActionBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow);

    EBlockKind GetKind() const override { return EBlockKind::AutoAction; }
    void Update() override;
    void RefreshAvailability() override;
    void Reset() override;
    void Execute() override;
    bool HasInput(const CBlockBase& block) const override;
    void OnInputSignalled(CBlockBase& block, bool loading) override;
    void Lock() override;
    void Unlock() override;
    void LoadState(CStateReader& reader) override;

    // Neither done nor locked, no tree running, unblock list complete.
    bool IsReady() const;
    const CAutoActionBlockRecord& Record() const { return m_AutoRecord; }

private:
    void OnTreeEnded() override;
    void Complete();

    CAutoActionBlockRecord m_AutoRecord;
    CInputList m_Unblock;
};

} // namespace qe::scripts
