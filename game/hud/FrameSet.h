#pragma once

#include "game/hud/HudPiece.h"

namespace qe
{
class CScene;
class CSceneView;
} // namespace qe

namespace game
{

// The frames drawn around miniscenes; each is placed around the screen
// rectangle that a miniscene view shows its scene in.
class CFrameSet : public CHudPiece
{
public:
    // The frames follow the top view.
    virtual void SetView(qe::CSceneView& view) { (void)view; }
    // The frame of the view's scene, over the scene.
    virtual void RenderFrame(mw::graphics::CRenderer& renderer, qe::CSceneView& view)
    {
        (void)renderer;
        (void)view;
    }

    // The scene's frame goes around the rectangle (screen pixels).
    virtual void Layout(qe::CScene& scene, int x, int y, int width, int height)
    {
        (void)scene;
        (void)x;
        (void)y;
        (void)width;
        (void)height;
    }
};

} // namespace game
