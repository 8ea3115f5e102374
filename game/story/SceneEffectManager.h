#pragma once

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CScene;
}

namespace game
{

// Effects that move or tint a scene while it is drawn (shakes, attention).
class CSceneEffectManager
{
public:
    virtual ~CSceneEffectManager() = default;

    // The scene's running effects push their transforms; pass 1 for the
    // scene's objects, 0 for what is drawn over the HUD's overlay.
    virtual void BeginRender(mw::graphics::CRenderer& renderer, qe::CScene* scene, int pass)
    {
        (void)renderer;
        (void)scene;
        (void)pass;
    }
    // Pops what BeginRender pushed.
    virtual void EndRender(mw::graphics::CRenderer& renderer) { (void)renderer; }
};

} // namespace game
