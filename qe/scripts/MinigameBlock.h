#pragma once

#include <memory>

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputList.h"

namespace qe
{
class CMinigameBase;
}

namespace qe::scripts
{

// Creates the game's custom block of the record's name when it becomes
// available (unblock inputs complete, neither done nor locked) and becomes
// done at its next update after that custom block completes. It never runs a
// command tree of its own.
//
// The running-tree count holds one while the block is won and has not yet
// taken the completion, so no save falls in between; a completion is counted
// once however often it is reported, and uncounted only when it was counted.
class CMinigameBlock : public CBlockBase
{
public:
    // State bits.
    static constexpr uint8_t kDone = 1;
    static constexpr uint8_t kLocked = 2;
    // The custom block has completed, or the block was executed.
    static constexpr uint8_t kWon = 4;

    CMinigameBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow);
    ~CMinigameBlock() override;

    EBlockKind GetKind() const override { return EBlockKind::Minigame; }
    void Update() override;
    void RefreshAvailability() override;
    void Execute() override;
    bool HasInput(const CBlockBase& block) const override;
    void OnInputSignalled(CBlockBase& block, bool loading) override;
    void Lock() override;
    void Unlock() override;
    void LoadState(CStateReader& reader) override;

    // The custom block's completion (CMinigameBase::Complete).
    void Win();

    // The custom block made for the block now, or null (not owned unless no
    // one took it when it was created).
    CMinigameBase* GetCustomBlock() const { return m_Custom; }
    const mw::core::CFixedString& GetMinigameName() const { return Record().GetMinigame(); }
    CArgumentList GetArguments() const { return Record().GetArguments(); }
    bool IsDone() const { return HasBits(kDone); }
    bool AreConditionsMet() const { return m_Conditions.IsComplete(); }
    bool IsIgnoredByHint() const { return (Record().GetFlags() & kMinigameIgnoredByHint) != 0; }
    // The custom block's answers; null without one.
    CSceneObject* GetHintObject(const mw::core::CFixedString& item) const;
    CSceneObject* GetOverlayObject() const;

    const CMinigameBlockRecord& Record() const { return m_MinigameRecord; }

private:
    // Tells the scene scripts the block is available, then creates the custom block and starts it.
    void BecomeAvailable();
    void Notify(bool available);
    // Forgets the current custom block (and deletes it when the block kept it).
    void DropCustomBlock();

    CMinigameBlockRecord m_MinigameRecord;
    CInputList m_Conditions;
    CInputList m_Unblock;
    // The current custom block; see m_Kept.
    CMinigameBase* m_Custom = nullptr;
    // The current custom block when the game's created callback did not take it.
    std::unique_ptr<CMinigameBase> m_Kept;
    // The won bit has been counted as a running tree and not yet uncounted.
    bool m_WinCounted = false;
};

} // namespace qe::scripts
