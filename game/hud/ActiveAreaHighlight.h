#pragma once

namespace qe
{
class CScene;
}

namespace game
{

// The glow over the scene's active areas, owned by the game window. It
// follows the shown scenes; its drawing comes with the HUD.
class CActiveAreaHighlight
{
public:
    virtual ~CActiveAreaHighlight() = default;

    virtual void OnMinisceneOpened(qe::CScene& scene) { (void)scene; }
    virtual void OnMainSceneChanged(qe::CScene& scene) { (void)scene; }
    virtual void OnSceneClosed() {}
    // The screen size in pixels and its scale (screen height / 1080).
    virtual void Resize(int width, int height, float scale)
    {
        (void)width;
        (void)height;
        (void)scale;
    }
};

} // namespace game
