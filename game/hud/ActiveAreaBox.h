#pragma once

#include "core/Point.h"

namespace mw::misc::anim
{
class CClip;
}

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace game
{

// The box an active-area overlay frames, in scene units: from the position
// and size of an image or clip object, or of an area object's bounding box
// round its position; all zero for other kinds and for none.
struct SActiveAreaBox
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    mw::core::CPointF Centre() const { return {(left + right) / 2.0f, (top + bottom) / 2.0f}; }
};

SActiveAreaBox ActiveAreaBox(const qe::CSceneObject* object);

// The scene's object that stands for the object in hint displays (its id is
// "*" and the object's id), or null.
qe::CSceneObject* FindCompanion(const qe::CScene& scene, const qe::CSceneObject& object);

// Every object of the clip is drawn into the box and moved to its centre.
void FrameClipObjects(mw::misc::anim::CClip& clip, const SActiveAreaBox& box);

} // namespace game
