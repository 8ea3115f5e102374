#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputList.h"

namespace qe::scripts
{

// Reacts to its scene being opened or closed: with a tree it runs it once and
// becomes done; without one it signals its outputs at every matching event.
class CSceneEventBlock : public CBlockBase
{
public:
    // State bits.
    static constexpr uint8_t kDone = 1;
    static constexpr uint8_t kLocked = 2;

    CSceneEventBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow);

    EBlockKind GetKind() const override { return EBlockKind::SceneEvent; }
    void Update() override;
    void Reset() override;
    void Execute() override;
    bool HasInput(const CBlockBase& block) const override;
    void OnInputSignalled(CBlockBase& block, bool loading) override;
    void Lock() override;
    void Unlock() override;
    void LoadState(CStateReader& reader) override;

    // The scene was opened (true) or closed (false).
    void OnSceneEvent(bool opened);

    const CSceneEventBlockRecord& Record() const { return m_EventRecord; }

private:
    void OnTreeEnded() override;

    CSceneEventBlockRecord m_EventRecord;
    CInputList m_Unblock;
};

} // namespace qe::scripts
