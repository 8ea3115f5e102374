/*
 * Places a scene in the view by a scale and a pan. A change of scene, view size or fit mode ends
 * in UpdateFit, which picks both; Draw and the two point conversions only read them.
 * SceneToScreen, ScreenToScene and the matrix in Draw express one mapping, so a change to one must
 * be made in the others too.
 */
#include "qe/SceneView.h"

#include <algorithm>

#include "core/Matrix3.h"
#include "graphics/Renderer.h"
#include "qe/Scene.h"

namespace qe
{

void CSceneView::SetViewSize(int32_t width, int32_t height)
{
    m_ViewWidth = width;
    m_ViewHeight = height;
    UpdateFit();
}

void CSceneView::SetFitMode(int32_t mode)
{
    m_FitMode = mode;
    UpdateFit();
}

mw::core::CPointF CSceneView::SceneToScreen(float x, float y) const
{
    return {(x - float(m_PanX)) * m_ScaleX, (y - float(m_PanY)) * m_ScaleY};
}

mw::core::CPointF CSceneView::ScreenToScene(float x, float y) const
{
    return {x / m_ScaleX + float(m_PanX), y / m_ScaleY + float(m_PanY)};
}

void CSceneView::SetScene(CScene* scene)
{
    // The old scene is left while m_Scene still points to it, and the new one is stored before its
    // OnEnter runs. With null, the last scale and pan stay.
    if (m_Scene)
        m_Scene->OnLeave(!scene || !scene->HasFlag(SceneFlagMiniscene));
    m_Scene = scene;
    if (m_Scene)
    {
        m_Scene->OnEnter();
        UpdateFit();
    }
}

void CSceneView::Draw(mw::graphics::CRenderer& renderer)
{
    if (!m_Scene)
        return;
    if (m_ScaleX == 1.0f && m_ScaleY == 1.0f && m_PanX == 0 && m_PanY == 0)
    {
        m_Scene->DrawObjects(renderer);
        return;
    }
    renderer.PushTransform();
    // The left factor acts first: the pan is in scene units, so it must be taken off before
    // scaling.
    renderer.MultiplyTransform(mw::core::MakeTranslationMatrix(-float(m_PanX), -float(m_PanY)) *
                               mw::core::MakeScaleMatrix(m_ScaleX, m_ScaleY));
    m_Scene->DrawObjects(renderer);
    renderer.PopTransform();
}

void CSceneView::Update()
{
    if (m_Scene)
        m_Scene->Update();
}

void CSceneView::UpdateFit()
{
    if (!m_Scene)
        return;
    const int32_t w = m_Scene->GetWidth();
    const int32_t h = m_Scene->GetHeight();
    const SceneRect& area = m_Scene->GetWorkArea();
    if (m_FitMode == FitMargins)
    {
        m_Margins[0] = float(area.x) * m_ScaleX;
        m_Margins[1] = float(area.y) * m_ScaleY;
        m_Margins[2] = float(w - area.width - area.x) * m_ScaleX;
        m_Margins[3] = float(h - area.height - area.y) * m_ScaleY;
        ClampPan(-float(m_PanX), -float(m_PanY));
        return;
    }
    if (w == m_ViewWidth && h == m_ViewHeight)
    {
        m_ScaleX = m_ScaleY = 1.0f;
        m_PanX = m_PanY = 0;
        return;
    }
    // A scene without size, or a work area without height, cannot be fitted.
    if (w <= 0 || h <= 0 || m_ViewWidth <= 0 || m_ViewHeight <= 0)
        return;
    const float vw = float(m_ViewWidth);
    const float vh = float(m_ViewHeight);
    if (m_FitMode == FitStretch)
    {
        m_ScaleX = vw / float(w);
        m_ScaleY = vh / float(h);
        m_PanX = m_PanY = 0;
        return;
    }
    if (m_FitMode != FitWorkArea || area.height <= 0)
        return;
    const double r = double(m_ViewWidth) / double(m_ViewHeight) - double(area.width) / double(area.height);
    if (r > -0.01)
    {
        // Fit the height; the pan slides from the work area's left edge (only
        // the work area visible) to 0 (the whole scene width visible).
        m_ScaleX = m_ScaleY = vh / float(h);
        // t is 1 when the view shows just the work area's width and 0 when it shows the whole
        // scene's. Scene 1600x800, work area 1200x800 at x 200, view 1400x800: scale 1, t = 1 -
        // 200 / 400 = 0.5, pan 100.
        double t = 1.0;
        if (w != area.width)
            t = 1.0 - (double(vw / m_ScaleX) - area.width) / double(w - area.width);
        m_PanX = int32_t(double(area.x) * t);
        m_PanY = 0;
        return;
    }
    // Narrower than the work area: the whole scene width fits the view and
    // the scene is centred vertically in it.
    m_ScaleX = m_ScaleY = vw / float(w);
    m_PanX = 0;
    // A negative pan moves the scene down: a 1600x800 scene in a 1000x1000 view gets scale 0.625
    // and pan -400, so its top lands at 250 and its scaled height of 500 leaves 250 below.
    m_PanY = -int32_t((double(m_ViewHeight) * w / m_ViewWidth - h) / 2.0);
}

void CSceneView::ClampPan(float wantedX, float wantedY)
{
    if (!m_Scene || m_ScaleX == 0.0f || m_ScaleY == 0.0f)
        return;
    const float w = float(m_Scene->GetWidth());
    const float h = float(m_Scene->GetHeight());
    const float minX = m_Margins[0] / m_ScaleX;
    // max keeps the upper bound from falling below the lower one, which std::clamp requires, when
    // the view is wider than the work area.
    const float maxX = std::max(minX, w - float(m_ViewWidth) / m_ScaleX - m_Margins[2] / m_ScaleX);
    const float minY = m_Margins[1] / m_ScaleY;
    const float maxY = std::max(minY, h - float(m_ViewHeight) / m_ScaleY - m_Margins[3] / m_ScaleY);
    m_PanX = int32_t(std::clamp(wantedX, minX, maxX));
    m_PanY = int32_t(std::clamp(wantedY, minY, maxY));
}

} // namespace qe
