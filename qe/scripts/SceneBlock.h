#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputList.h"

namespace qe::scripts
{

// A passage: a click on its object runs the preopen tree (when present),
// then opens the target scene through the "open_scene" command, then runs
// the postopen tree (when present), and returns to idle; repeatable. Blocked
// and locked stop new clicks only.
class CSceneBlock : public CBlockBase
{
public:
    // State bits: blocked, locked, and the phase in bits 2 to 5.
    static constexpr uint8_t kBlocked = 1;
    static constexpr uint8_t kLocked = 2;
    static constexpr uint8_t kPhaseIdle = 4;
    static constexpr uint8_t kPhasePreopen = 8;
    static constexpr uint8_t kPhaseOpening = 16;
    static constexpr uint8_t kPhasePostopen = 32;
    static constexpr uint8_t kPhaseMask = 4 | 8 | 16 | 32;

    CSceneBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow);

    EBlockKind GetKind() const override { return EBlockKind::Scene; }
    void Update() override;
    void RefreshAvailability() override;
    void Reset() override;
    void Execute() override;
    bool HasInput(const CBlockBase& block) const override;
    void OnInputSignalled(CBlockBase& block, bool loading) override;
    void Lock() override;
    void Unlock() override;

    // Neither blocked nor locked, no tree running, and the object matches.
    bool AcceptsClick(const CSceneObject* object) const;
    // True when the click is taken.
    bool OnClick(const CSceneObject* object);

    // The passage object, or null when the scene has none of that id.
    CSceneObject* GetObject() const;
    // The id of the scene the passage opens.
    const mw::core::CFixedString& GetTargetScene() const { return Record().GetScene(); }
    // Neither blocked nor locked (the phase does not count).
    bool IsAvailable() const { return !HasBits(kBlocked | kLocked); }
    uint8_t GetPhase() const { return uint8_t(m_State & kPhaseMask); }
    const CSceneBlockRecord& Record() const { return m_SceneRecord; }

private:
    void SetPhase(uint8_t phase) { m_State = uint8_t((m_State & ~kPhaseMask) | phase); }
    void StartOpening();
    void StartPostopen();
    // Enters the phase with its tree (null when none could be built; the
    // step is then passed at once); counted trees are running trees.
    void RunStep(uint8_t phase, std::unique_ptr<CCommandBase> tree, bool counted);
    // Once the step's tree has finished: deletes it and moves the sequence on by phase.
    void Advance();
    // Back to idle: the outputs are signalled, the step's tree uncounted, the block available again.
    void FinishSequence(bool counted);
    void Notify(bool available);

    CSceneBlockRecord m_SceneRecord;
    CInputList m_Block;
    CInputList m_Unblock;
    // Whether the running tree is counted (the opening command is not).
    bool m_TreeCounted = false;
};

} // namespace qe::scripts
