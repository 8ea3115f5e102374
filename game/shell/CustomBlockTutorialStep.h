#pragma once

#include "core/FixedString.h"
#include "game/shell/CustomBlock.h"

namespace game
{

class CTutorial;

// A script's tutorial step (custom block "tutorial_step"): Init starts the
// step `id` in the game window's tutorial (`is_progress` "true": a step of
// the brewing level); once the tutorial's step is no longer active the block
// completes and the object is finished.
class CCustomBlockTutorialStep : public CCustomBlock
{
public:
    void Init() override;
    void Update() override;
    bool IsFinished() const override { return m_Finished; }

    const mw::core::CFixedString88& GetStepId() const { return m_StepId; }
    bool IsProgress() const { return m_Progress; }

private:
    bool m_Finished = false;
    mw::core::CFixedString88 m_StepId;
    bool m_Progress = false;
    // The game window's; null before Init or without a game window.
    CTutorial* m_Tutorial = nullptr;
};

} // namespace game
