#pragma once

// The pictures a minigame draws itself in its scene's coordinates: self-
// scaling textures and clips given a scene placement, loaded by name,
// placed at a scene point (or at the scene's centre, where the full-scene
// clips of a puzzle lie), and logged for the real-window tests.

#include <string_view>

#include "core/FixedString.h"
#include "core/Point.h"

namespace qe
{
class CScene;
class CSceneView;
} // namespace qe

namespace game
{

class CSelfScalingRenderObject;

// Gives the drawable a placement on the scene, loads the content of the
// name (an empty name loads nothing) and passes it the screen; false when
// nothing was loaded.
bool LoadOnScene(CSelfScalingRenderObject& drawable, qe::CScene* scene, const mw::core::CFixedString88& name,
                 int32_t width, int32_t height, float scale);
// The scene's centre (0, 0 without a scene).
mw::core::CPointF SceneCentre(const qe::CScene* scene);
// The drawable's centre in scene units (0, 0 without a placement).
mw::core::CPointF PositionOf(const CSelfScalingRenderObject& drawable);
// Logs the drawable's scene rectangle as a minigame part (LogMinigamePart).
void LogDrawnPart(const qe::CSceneView* view, std::string_view id, const CSelfScalingRenderObject& drawable);

} // namespace game
