#pragma once

#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "game/minigames/Minigame.h"

namespace qe
{
class CGroupObject;
class CSceneObject;
} // namespace qe

namespace game
{

// A clickable toy, no puzzle ("cycle_animation"): a group of the scene holds
// numbered steps ("clip1", "final1", "area1", "clip2", ...), one of them
// shown. A click on the shown step's area moves on to the next step (after
// the last the first again): its clip or video plays with its sounds, and
// once its time is up its final picture replaces the clip and its texts go
// to the HUD's text line. It is never available, so it never wins, takes no
// skip button and no hint; only a skip by name ends it. Configured by block
// arguments only: "group", and "sound<N>", "time<N>", "say<N>" per step N.
class CCycleAnimationGame : public CMinigame
{
public:
    // The step clock while no step runs.
    static constexpr int32_t kIdle = -1000;
    // How long the last step sound fades when the scene is left.
    static constexpr float kLeaveFadeMs = 300.0f;

    CCycleAnimationGame() = default;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    // Completes the block; the step shown stays.
    void Skip() override;
    void Attach(qe::CSceneView& view) override;
    // A running step ends at once; its last sound fades out.
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    bool IsAvailable() const override;

    // The steps found in the group (complete ones: a clip or video and an area).
    int32_t GetStepCount() const { return int32_t(m_Steps.size()); }
    // Counted from 0: the step last started.
    int32_t GetCurrentStep() const { return m_Current; }
    // kIdle while no step runs.
    int32_t GetStepClock() const { return m_ClockMs; }
    bool IsStepRunning() const { return m_ClockMs != kIdle; }

protected:
    // Reads the block arguments and shows the first picture when none shows.
    void LoadSettings() override;

private:
    // One step's objects, children of the group (the scene's; not owned).
    struct SStep
    {
        // A clip or a video object.
        qe::CSceneObject* Clip = nullptr;
        // Null when the step has none.
        qe::CSceneObject* Final = nullptr;
        qe::CSceneObject* Area = nullptr;
    };
    struct SStepTime
    {
        int32_t Ms = 0;
        int32_t Step = 0;
    };
    struct SStepSound
    {
        mw::core::CFixedString88 Name;
        int32_t Step = 0;
    };
    struct SStepText
    {
        int32_t StringId = 0;
        int32_t Step = 0;
    };

    void ReadArguments();
    void FindSteps();
    // Whether step i (from 0) is the one on screen: its final, or its clip
    // when it has no final.
    bool IsShown(size_t i) const;
    // The step whose area holds the screen point and which is on screen; -1 for none.
    int32_t StepAt(mw::core::CPointF screen) const;
    // Shows the final picture and the texts of the running step.
    void EndStep();
    void LogParts() const;

    // Attached view; not otherwise used.
    qe::CSceneView* m_View = nullptr;
    // Counted from 0.
    int32_t m_Current = 0;
    // The scene's; null without a "group" argument.
    qe::CGroupObject* m_Group = nullptr;
    std::vector<SStepTime> m_Times;
    std::vector<SStepSound> m_Sounds;
    std::vector<SStepText> m_Texts;
    // Step i + 1 at index i.
    std::vector<SStep> m_Steps;
    // Milliseconds left of the running step; kIdle when none runs.
    int32_t m_ClockMs = kIdle;
    // Handle of the last step sound started; 0 for none.
    int m_LastSound = 0;
};

} // namespace game
