#pragma once

namespace qe
{
class CScene;
class CSceneView;
}

namespace game
{

// The arrows toward the neighbouring main scenes of the top view's scene.
class CNavigationArrows
{
public:
    virtual ~CNavigationArrows() = default;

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
