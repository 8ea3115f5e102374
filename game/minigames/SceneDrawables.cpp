/*
 * Gives self-scaling drawables a placement in a scene, loads them by name and reads their
 * rectangle back in scene units for positioning and logging.
 */
#include "game/minigames/SceneDrawables.h"

#include "game/hud/SelfScalingRenderObject.h"
#include "game/minigames/MinigameKit.h"
#include "qe/Scene.h"

namespace game
{

bool LoadOnScene(CSelfScalingRenderObject& drawable, qe::CScene* scene, const mw::core::CFixedString88& name,
                 int32_t width, int32_t height, float scale)
{
    drawable.CreateRect(CSelfScalingRenderObject::PlacementScene, scene);
    // An empty name never reaches Load and counts as not loaded.
    const bool loaded = name.Length() > 0 && drawable.Load(name);
    // The screen is passed on even after a failed load, so the result only tells whether there is
    // content.
    drawable.SetScreen(width, height, scale);
    return loaded;
}

mw::core::CPointF SceneCentre(const qe::CScene* scene)
{
    if (!scene)
        return {};
    return {float(scene->GetWidth()) * 0.5f, float(scene->GetHeight()) * 0.5f};
}

mw::core::CPointF PositionOf(const CSelfScalingRenderObject& drawable)
{
    const CSelfScalingRect* rect = drawable.GetRect();
    return rect ? rect->GetLogical().centre : mw::core::CPointF{};
}

void LogDrawnPart(const qe::CSceneView* view, std::string_view id, const CSelfScalingRenderObject& drawable)
{
    const CSelfScalingRect* rect = drawable.GetRect();
    // Without a ready placement there is no rectangle worth logging.
    if (!rect || !rect->IsReady())
        return;
    const CScreenPlacement& logical = rect->GetLogical();
    LogMinigamePart(view, id, logical.centre, {logical.rectWidth, logical.rectHeight});
}

} // namespace game
