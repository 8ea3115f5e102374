#pragma once

#include "game/hud/SelfScalingRect.h"

namespace game
{

// A placement in the coordinates of a scene, projected onto the screen the
// way the scene views show that scene: a miniscene at its own size times
// the scale, centred (a framed one in the band above the bottom panel), a
// main scene by the work-area fit, anything else stretched.
class CSelfScalingSceneRect : public CSelfScalingRect
{
public:
    // The scene is not owned; null keeps a zero projection.
    explicit CSelfScalingSceneRect(qe::CScene* scene = nullptr) : m_Scene(scene) {}

    // Stores the scene and derives the projection for the stored screen.
    void SetScene(qe::CScene* scene) override;
    // Derives the projection for the screen, then stores it and recomputes.
    void SetScreen(int32_t width, int32_t height, float scale) override;
    // A scene point: the logical centre.
    void SetPosition(mw::core::CPointF point) override { m_Logical.centre = point; }
    // Half the scene size minus the point (nothing calls it).
    void SetRelativePosition(mw::core::CPointF point) override;
    // The drawn centre always follows the projection; the rectangles only
    // once everything is known.
    void Recompute() override;

    // A scene point on the screen under the projection.
    mw::core::CPointF SceneToScreen(mw::core::CPointF point) const;
    qe::CScene* GetScene() const { return m_Scene; }
    mw::core::CPointF GetZoom() const { return {m_ZoomX, m_ZoomY}; }
    int32_t GetPanX() const { return m_PanX; }
    int32_t GetPanY() const { return m_PanY; }
    int32_t GetScreenOffsetX() const { return m_ScreenOffsetX; }
    int32_t GetScreenOffsetY() const { return m_ScreenOffsetY; }

private:
    void UpdateProjection(int32_t width, int32_t height, float scale);

    // Not owned.
    qe::CScene* m_Scene = nullptr;
    float m_ZoomX = 0.0f;
    float m_ZoomY = 0.0f;
    // Scene units.
    int32_t m_PanX = 0;
    int32_t m_PanY = 0;
    // Pixels: where the scene's origin lands.
    int32_t m_ScreenOffsetX = 0;
    int32_t m_ScreenOffsetY = 0;
};

} // namespace game
