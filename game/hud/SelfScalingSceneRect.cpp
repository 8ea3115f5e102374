/*
 * Places a rectangle given in scene coordinates on the screen by deriving a zoom, a pan and a
 * pixel offset from the scene and the screen size. UpdateProjection fills these three,
 * SceneToScreen applies them, and Recompute uses that to move the drawn centre before the base
 * class goes on. The projection has to be current before the base recomputes, so both setters lead
 * through UpdateProjection first. Without a scene the projection is left as it was.
 */
#include "game/hud/SelfScalingSceneRect.h"

#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace game
{
namespace
{

// The scene view's fit, worked out for a scene without showing it: the
// scene's enter and leave hooks are not run.
class CFitProbe : public qe::CSceneView
{
public:
    void Fit(qe::CScene& scene, int32_t width, int32_t height, int32_t mode)
    {
        // The fit is worked out from these members, so all four are set before UpdateFit runs.
        m_Scene = &scene;
        m_ViewWidth = width;
        m_ViewHeight = height;
        m_FitMode = mode;
        UpdateFit();
        // The scene is only borrowed for the calculation; the caller reads just the scale and the
        // pan afterwards.
        m_Scene = nullptr;
    }
};

// The main scene view's work area: the 4:3 middle of a scene 1080 high.
bool HasStandardWorkArea(const qe::CScene& scene)
{
    const qe::SceneRect& area = scene.GetWorkArea();
    return area.width == 1440 && area.height == 1080 && area.y == 0;
}

} // namespace

void CSelfScalingSceneRect::SetScene(qe::CScene* scene)
{
    m_Scene = scene;
    SetScreen(m_ScreenWidth, m_ScreenHeight, m_ScreenScale);
}

void CSelfScalingSceneRect::SetScreen(int32_t width, int32_t height, float scale)
{
    // Must come before the base call, whose recompute would otherwise place the centre with the
    // previous screen's projection.
    UpdateProjection(width, height, scale);
    CSelfScalingRect::SetScreen(width, height, scale);
}

void CSelfScalingSceneRect::SetRelativePosition(mw::core::CPointF point)
{
    if (!m_Scene)
        return;
    m_Logical.centre = {float(m_Scene->GetWidth()) / 2.0f - point.x, float(m_Scene->GetHeight()) / 2.0f - point.y};
}

void CSelfScalingSceneRect::UpdateProjection(int32_t width, int32_t height, float scale)
{
    if (!m_Scene)
        return;
    const int32_t sceneW = m_Scene->GetWidth();
    const int32_t sceneH = m_Scene->GetHeight();
    const bool miniscene = m_Scene->HasFlag(qe::SceneFlagMiniscene);
    int32_t targetW = width;
    int32_t targetH = height;
    m_ScreenOffsetX = m_ScreenOffsetY = 0;
    if (miniscene)
    {
        targetW = int32_t(float(sceneW) * scale);
        targetH = int32_t(float(sceneH) * scale);
        // A framed miniscene sits in the band above the bottom panel, moved down.
        const bool framed = !m_Scene->HasFlag(qe::SceneFlagNoGuiMiniscene) && !(sceneW == 1920 && sceneH == 1080);
        const int32_t usable = framed ? height + int32_t(scale * -150.0f) : height;
        // At scale 1 on 1920x1080, a framed 1000x600 miniscene gets x (1920 - 1000) / 2 = 460 and
        // y (930 - 600) / 2 + 50 = 215; unframed, y is 240.
        m_ScreenOffsetX = (width - targetW) / 2;
        m_ScreenOffsetY = (usable - targetH) / 2 + (framed ? int32_t(scale * 50.0f) : 0);
    }
    const int32_t mode =
        !miniscene && HasStandardWorkArea(*m_Scene) ? qe::CSceneView::FitWorkArea : qe::CSceneView::FitStretch;
    CFitProbe probe;
    probe.Fit(*m_Scene, targetW, targetH, mode);
    m_ZoomX = probe.GetScale().x;
    m_ZoomY = probe.GetScale().y;
    m_PanX = probe.GetPanX();
    m_PanY = probe.GetPanY();
}

mw::core::CPointF CSelfScalingSceneRect::SceneToScreen(mw::core::CPointF point) const
{
    // The pan is in scene units and is taken off before the zoom; the offset is in pixels and is
    // added after it. With pan 100, zoom 0.5 and offset 20, x 500 lands on 220.
    return {(point.x - float(m_PanX)) * m_ZoomX + float(m_ScreenOffsetX),
            (point.y - float(m_PanY)) * m_ZoomY + float(m_ScreenOffsetY)};
}

void CSelfScalingSceneRect::Recompute()
{
    m_Drawn.centre = SceneToScreen(m_Logical.centre);
    CSelfScalingRect::Recompute();
}

} // namespace game
