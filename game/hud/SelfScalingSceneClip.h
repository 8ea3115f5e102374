#pragma once

#include "game/hud/SelfScalingSceneBound.h"

namespace qe
{
class CClipObject;
}

namespace game
{

// A scene clip object faded from outside; its clip is the one its scene draws.
class CSelfScalingSceneClip : public CSelfScalingSceneBound
{
public:
    // Starts hidden when the object is hidden. Not owned.
    explicit CSelfScalingSceneClip(qe::CClipObject& object);
    CSelfScalingSceneClip(const CSelfScalingSceneClip&) = default;
    // The fader and the placement (shared) are copied; the bound object stays.
    CSelfScalingSceneClip& operator=(const CSelfScalingSceneClip& other) = default;

    bool IsClip() const override { return true; }
    mw::misc::anim::CClip* GetAnimClip() override;
    void SetScale(float x, float y) override;

    qe::CClipObject& GetObject() const;
};

} // namespace game
