#pragma once

#include <cstdint>

#include "qe/SceneView.h"

namespace game
{

class CSceneViewHost;

// Shows a close-up scene over the main scene at its own size scaled with the
// screen, placed by its layout kind: a standard miniscene centred in the band
// above the bottom 150 x scale pixels and moved 50 x scale down, maxiscenes
// and frameless miniscenes centred on the whole screen. Objects whose id
// contains "overscene" are drawn in a second pass, over the HUD's overlay.
class CMinisceneView : public qe::CSceneView
{
public:
    enum LayoutKind : int32_t
    {
        KindMiniscene = 0,
        // A miniscene of exactly the design size 1920x1080.
        KindMaxiscene = 1,
        // A miniscene without the GUI frame (scene flag 4).
        KindNoGui = 3,
        KindEmpty = 5,
    };

    CMinisceneView() = default;

    // The objects without "overscene" in their id, back to front, at scale
    // s from the screen position; hidden and removed objects are skipped.
    void Draw(mw::graphics::CRenderer& renderer) override;
    // The base mapping plus the screen position.
    mw::core::CPointF SceneToScreen(float x, float y) const override;
    // The screen position taken off, then the base mapping.
    mw::core::CPointF ScreenToScene(float x, float y) const override;
    // Leaves the old scene, enters the new one, then picks the layout kind
    // and lays the view out; null leaves the view empty (kind 5).
    void SetScene(qe::CScene* scene) override;

    // Shows nothing, without leaving the scene (another view shows it now).
    void Release();
    // The second pass: only the "overscene" objects.
    void DrawOverscene(mw::graphics::CRenderer& renderer);
    // Screen size in pixels and scale (screen height / 1080); with a scene
    // shown the view is laid out again.
    void SetScreen(int32_t width, int32_t height, float scale);
    // Places the shown scene on the screen and hands the rectangle to the
    // HUD's frames when a host is set.
    void Layout();
    // The game window whose HUD frames the view; null outside a game.
    void SetHost(CSceneViewHost* host) { m_Host = host; }

    int32_t GetScreenX() const { return m_ScreenX; }
    int32_t GetScreenY() const { return m_ScreenY; }
    int32_t GetShownWidth() const { return m_ShownWidth; }
    int32_t GetShownHeight() const { return m_ShownHeight; }
    int32_t GetLayoutKind() const { return m_LayoutKind; }
    float GetScreenScale() const { return m_Scale; }

private:
    // Draws the unhidden objects whose id contains "overscene" (or those without).
    void DrawPass(mw::graphics::CRenderer& renderer, bool overscene);

    // Top-left corner of the shown scene on the screen, in pixels.
    int32_t m_ScreenX = 0;
    int32_t m_ScreenY = 0;
    // Size of the shown scene on the screen, in pixels.
    int32_t m_ShownWidth = 0;
    int32_t m_ShownHeight = 0;
    int32_t m_LayoutKind = KindMiniscene;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    // Screen height / 1080.
    float m_Scale = 1.0f;
    // Not owned.
    CSceneViewHost* m_Host = nullptr;
};

} // namespace game
