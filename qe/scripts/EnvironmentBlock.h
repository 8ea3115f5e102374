#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputList.h"

namespace qe::scripts
{

// Repeatable reactions of an object to items: each matching click runs the
// item's response tree and signals the outputs at its end; never done. Its
// block and unblock lists switch it blocked and enabled any number of times.
class CEnvironmentBlock : public CBlockBase
{
public:
    // State bits.
    static constexpr uint8_t kBlocked = 1;
    static constexpr uint8_t kLocked = 2;

    CEnvironmentBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow);

    EBlockKind GetKind() const override { return EBlockKind::Environment; }
    void Update() override;
    void Reset() override;
    bool HasInput(const CBlockBase& block) const override;
    void OnInputSignalled(CBlockBase& block, bool loading) override;
    void Lock() override;
    void Unlock() override;

    // True when the block takes the click (the response tree need not build).
    bool OnClick(const CSceneObject* object, const mw::core::CFixedString& item);

    const CEnvironmentBlockRecord& Record() const { return m_EnvironmentRecord; }

private:
    void OnTreeEnded() override;

    CEnvironmentBlockRecord m_EnvironmentRecord;
    CInputList m_Block;
    CInputList m_Unblock;
};

} // namespace qe::scripts
