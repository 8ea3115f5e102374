#pragma once

#include "game/hud/HudPiece.h"

namespace qe
{
class CSceneView;
}

namespace game
{

// The HUD's markers on the active areas of the top scene.
class CActiveAreaMarkers : public CHudPiece
{
public:
    // Places the markers anew after a click changed the scene.
    virtual void Rebuild() {}
    // The markers follow the scene of the view (the top view).
    virtual void SetScene(qe::CSceneView& view) { (void)view; }
};

} // namespace game
