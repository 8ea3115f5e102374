#pragma once

#include "qe/scripts/BlockBase.h"

namespace qe::scripts
{

// Done at the first of its inputs that signals; a signal that comes while it
// is locked completes it when it is unlocked.
class COrBlock : public CBlockBase
{
public:
    // State bits.
    static constexpr uint8_t kDone = 1;
    static constexpr uint8_t kLocked = 2;
    static constexpr uint8_t kSignalled = 4;

    COrBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow);

    EBlockKind GetKind() const override { return EBlockKind::Or; }
    void RefreshAvailability() override;
    void Reset() override;
    bool HasInput(const CBlockBase& block) const override;
    void OnInputSignalled(CBlockBase& block, bool loading) override;
    void Lock() override;
    void Unlock() override;
    void LoadState(CStateReader& reader) override;

    const COrBlockRecord& Record() const { return m_OrRecord; }

private:
    void Complete();

    COrBlockRecord m_OrRecord;
};

} // namespace qe::scripts
