#pragma once

#include <memory>

#include "game/hud/SelfScalingRenderObject.h"

namespace game
{

// A clip of the clip library drawn at its placement. It runs on its own
// clock until Restart; from then on each update seeks it to the time
// accumulated since.
class CSelfScalingClip : public CSelfScalingRenderObject
{
public:
    CSelfScalingClip();
    ~CSelfScalingClip() override;

    // Then the placement takes the clip's template size.
    void CreateRect(int32_t kind, qe::CScene* scene) override;
    // The clip template of the name; the placement takes its size. False
    // (reported by the clip library) leaves an empty clip.
    bool Load(const mw::core::CFixedString& name) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    // The fade, the clip's frame, then the seek when the clip is driven.
    void Update(uint32_t elapsedMs) override;
    bool IsClip() const override { return true; }
    mw::misc::anim::CClip* GetClip() override { return m_Clip.get(); }
    mw::misc::anim::CClip* GetAnimClip() override { return m_Clip.get(); }
    // Then the clip's size is the drawn size times the scale.
    void SetScale(float x, float y) override;
    void SetRotation(float angle) override;
    // The clip goes to the drawn centre at the drawn size times its scale.
    void OnPlacementChanged() override;

    // Stops the clip, seeks it to 0, plays it, and drives it from time 0.
    void Restart();
    // Milliseconds since Restart; -1 while the clip runs on its own clock.
    int32_t GetClipTime() const { return m_ClipTimeMs; }

private:
    std::shared_ptr<mw::misc::anim::CClip> m_Clip;
    int32_t m_ClipTimeMs = -1;
};

} // namespace game
