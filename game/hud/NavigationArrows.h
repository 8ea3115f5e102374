#pragma once

#include "core/Point.h"
#include "game/hud/HudPiece.h"

namespace qe
{
class CQuest;
class CScene;
class CSceneView;
} // namespace qe

namespace game
{

// The arrows toward the neighbouring main scenes of the top view's scene.
class CNavigationArrows : public CHudPiece
{
public:
    // The level's arrows.
    virtual void LoadLevel(qe::CQuest& quest) { (void)quest; }
    // The arrows of the current scene show or hide anew.
    virtual void Refresh() {}
    // True, with the arrow's point in scene units, when an arrow of the top
    // scene leads to the scene.
    virtual bool GetArrowPoint(const qe::CScene& scene, mw::core::CPointF& point) const
    {
        (void)scene;
        (void)point;
        return false;
    }

    // Starts the zoom of the arrow that leads to the scene: the milliseconds
    // the scene switch waits for it (700), or -1 when no arrow leads there
    // (the switch then happens at the next update).
    virtual int PlayZoomInto(qe::CScene& scene)
    {
        (void)scene;
        return -1;
    }
    // Whether the arrow that leads to the scene switches without fading.
    virtual bool IsMomental(qe::CScene& scene) const
    {
        (void)scene;
        return false;
    }
    // The arrows follow the view's scene.
    virtual void SetScene(qe::CSceneView& view) { (void)view; }
};

} // namespace game
