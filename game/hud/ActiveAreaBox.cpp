#include "game/hud/ActiveAreaBox.h"

#include "anim/Clip.h"
#include "anim/ClipObject.h"
#include "core/FixedString.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"

namespace game
{

SActiveAreaBox ActiveAreaBox(const qe::CSceneObject* object)
{
    if (!object)
        return {};
    const int kind = object->GetKind();
    if (kind != qe::KindImage && kind != qe::KindClip && kind != qe::KindArea)
        return {};
    const mw::core::CPointF position = object->GetPosition();
    const mw::core::CPointF size = object->GetSize();
    SActiveAreaBox box;
    // The position is the centre: position (100, 50) with size (40, 20) gives left 80, top 40,
    // right 120, bottom 60.
    box.left = position.x - size.x / 2.0f;
    box.top = position.y - size.y / 2.0f;
    box.right = box.left + size.x;
    box.bottom = box.top + size.y;
    return box;
}

qe::CSceneObject* FindCompanion(const qe::CScene& scene, const qe::CSceneObject& object)
{
    mw::core::CFixedString88 id("*");
    // A nonzero result gives up here, so an incomplete id is not looked up.
    if (id.Append(object.GetId()) != 0)
        return nullptr;
    // Append changed the text, so the hash is renewed before the lookup.
    id.UpdateHash();
    return scene.FindObject(id);
}

void FrameClipObjects(mw::misc::anim::CClip& clip, const SActiveAreaBox& box)
{
    const mw::core::CPointF centre = box.Centre();
    // Corners relative to the object's position, which becomes the centre.
    const mw::core::CPointF corners[4] = {{box.left - centre.x, box.top - centre.y},
                                          {box.right - centre.x, box.top - centre.y},
                                          {box.right - centre.x, box.bottom - centre.y},
                                          {box.left - centre.x, box.bottom - centre.y}};
    for (const auto& object : clip.GetObjects())
    {
        object->SetQuad(corners);
        object->MoveTo(centre);
    }
}

} // namespace game
