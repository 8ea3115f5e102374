/*
 * Puts a scene's clip object behind the common drawable interface, with the fader starting from
 * the object's hidden flag.
 */
#include "game/hud/SelfScalingSceneClip.h"

#include "qe/ClipObject.h"

namespace game
{

CSelfScalingSceneClip::CSelfScalingSceneClip(qe::CClipObject& object) : CSelfScalingSceneBound(object)
{
    if (object.HasStateFlag(qe::StateHidden))
        m_Fader.Hide();
}

qe::CClipObject& CSelfScalingSceneClip::GetObject() const
{
    // The cast holds because the constructor accepts only a CClipObject and assignment keeps the
    // bound pointer.
    return static_cast<qe::CClipObject&>(*m_Object);
}

mw::misc::anim::CClip* CSelfScalingSceneClip::GetAnimClip()
{
    return &GetObject().GetClip();
}

void CSelfScalingSceneClip::SetScale(float x, float y)
{
    CSelfScalingRenderObject::SetScale(x, y);
    OnPlacementChanged();
}

} // namespace game
