#pragma once

#include "game/hud/SelfScalingRenderObject.h"

namespace game
{

// The common part of the scene kinds: a scene object (not owned) that its
// scene draws, faded from outside through its hidden flag and its alpha.
// They never draw and load nothing themselves.
class CSelfScalingSceneBound : public CSelfScalingRenderObject
{
public:
    bool Load(const mw::core::CFixedString& name) override;
    // Only while fading: the fader, then hidden, or shown at fader alpha / 255.
    void Update(uint32_t elapsedMs) override;
    // The fader, and the object's hidden flag with it.
    void Hide() override;
    void Show() override;

protected:
    explicit CSelfScalingSceneBound(qe::CSceneObject& object) : m_Object(&object) {}
    CSelfScalingSceneBound(const CSelfScalingSceneBound&) = default;
    // The fader and the placement (shared) are copied; the bound object stays.
    CSelfScalingSceneBound& operator=(const CSelfScalingSceneBound& other)
    {
        CSelfScalingRenderObject::operator=(other);
        return *this;
    }

    void SetObjectHidden(bool hidden);

    qe::CSceneObject* m_Object;
};

} // namespace game
