#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputList.h"

namespace qe::scripts
{

// Use an item, or the hand, on an object: the correct use runs the correct
// tree once and makes the block done; while its conditions are unmet the
// same item gets the incorrect tree; other items get their item responses.
// waiting -> available -> completing (correct tree running) -> done.
class CActionBlock : public CBlockBase
{
public:
    // State bits.
    static constexpr uint8_t kDone = 1;
    static constexpr uint8_t kLocked = 2;

    CActionBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow);

    EBlockKind GetKind() const override { return EBlockKind::Action; }
    void Update() override;
    void RefreshAvailability() override;
    void Reset() override;
    void Execute() override;
    bool HasInput(const CBlockBase& block) const override;
    void OnInputSignalled(CBlockBase& block, bool loading) override;
    void Lock() override;
    void Unlock() override;
    void LoadState(CStateReader& reader) override;

    // The click passes of the scene scripts, in this order over all action
    // blocks; each is true when the block takes the click.
    bool TryCorrectItem(const CSceneObject* object, const mw::core::CFixedString& item);
    bool TryIncorrectItem(const CSceneObject* object, const mw::core::CFixedString& item);
    bool TryOtherItem(const CSceneObject* object, const mw::core::CFixedString& item);

    // The scene object the block is about, or null when the scene has none of that id.
    CSceneObject* GetObject() const;
    // The item the correct use wants (empty: the hand).
    const mw::core::CFixedString& GetActiveObject() const { return Record().GetActiveObject(); }
    // Both lists complete, no tree running, not completing, neither done nor locked.
    bool IsAvailable() const;
    bool IsIgnoredByHint() const { return (Record().GetFlags() & kActionIgnoredByHint) != 0; }
    bool IsDone() const { return HasBits(kDone); }
    bool IsCompleting() const { return m_Completing; }
    const CActionBlockRecord& Record() const { return m_ActionRecord; }

private:
    void OnTreeEnded() override;
    void Notify(bool available);

    CActionBlockRecord m_ActionRecord;
    CInputList m_Conditions;
    CInputList m_Unblock;
    // Set when the correct tree is built; the block becomes done at its end.
    bool m_Completing = false;
};

} // namespace qe::scripts
