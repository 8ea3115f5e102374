#pragma once

#include <cstdint>

#include "core/Point.h"
#include "game/shell/MemberCalls.h"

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

class CGameWindow;

// The glow over the scene's active areas, owned by the game window. It
// follows the shown scenes; its drawing comes with the HUD.
class CActiveAreaHighlight
{
public:
    virtual ~CActiveAreaHighlight() = default;

    void SetGameWindow(CGameWindow* window) { m_Window = window; }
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
    virtual void Update(int32_t ms)
    {
        (void)ms;
        CMemberCalls::Record("Highlight.Update");
    }
    virtual void Render(mw::graphics::CRenderer& renderer)
    {
        (void)renderer;
        CMemberCalls::Record("Highlight.Render");
    }
    // The pointer moved (screen point); the glow follows it.
    virtual void OnMouseMove(mw::core::CPointF point) { (void)point; }

private:
    // Not owned.
    CGameWindow* m_Window = nullptr;
};

} // namespace game
