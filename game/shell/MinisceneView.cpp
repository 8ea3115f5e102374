/*
 * Places a close-up scene on the screen, converts points between the two and draws the scene's
 * objects in two passes. SetScene picks a layout kind and Layout turns it, with the screen size
 * and scale, into a stored rectangle. Point mapping and drawing both read that stored position, so
 * a change of scene or screen must go through Layout before either is used.
 */
#include "game/shell/MinisceneView.h"

#include "core/Matrix3.h"
#include "game/hud/FrameSet.h"
#include "game/hud/Hud.h"
#include "game/shell/SceneViewHost.h"
#include "graphics/Renderer.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"

namespace game
{

void CMinisceneView::SetScene(qe::CScene* scene)
{
    qe::CSceneView::SetScene(scene);
    if (!scene)
    {
        // Null returns before Layout, so the last rectangle stays stored.
        m_LayoutKind = KindEmpty;
        return;
    }
    // The flag is tested before the size, so a flagged 1920x1080 scene counts as KindNoGui, not
    // KindMaxiscene.
    if (scene->HasFlag(qe::SceneFlagNoGuiMiniscene))
        m_LayoutKind = KindNoGui;
    else if (scene->GetWidth() == 1920 && scene->GetHeight() == 1080)
        m_LayoutKind = KindMaxiscene;
    else
        m_LayoutKind = KindMiniscene;
    Layout();
}

void CMinisceneView::Release()
{
    // Clearing the pointer directly avoids the base class's SetScene.
    m_Scene = nullptr;
    m_LayoutKind = KindEmpty;
}

void CMinisceneView::SetScreen(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    if (m_Scene)
        Layout();
}

void CMinisceneView::Layout()
{
    if (!m_Scene)
        return;
    const int32_t a = int32_t(float(m_Scene->GetWidth()) * m_Scale);
    const int32_t b = int32_t(float(m_Scene->GetHeight()) * m_Scale);
    SetViewSize(a, b);
    if (m_LayoutKind == KindEmpty)
        return;
    const bool standard = m_LayoutKind == KindMiniscene;
    // At scale 1 on 1920x1080, a standard 1000x700 scene gets band 930, y (930 - 700) / 2 + 50 =
    // 165 and x 460. Other kinds use the full height: y = 190.
    const int32_t band = m_ScreenHeight - (standard ? int32_t(150.0f * m_Scale) : 0);
    m_ScreenY = (band - b) / 2 + (standard ? int32_t(50.0f * m_Scale) : 0);
    m_ScreenX = (m_ScreenWidth - a) / 2;
    m_ShownWidth = a;
    m_ShownHeight = b;
    if (m_Host)
        m_Host->GetHud().GetFrameSet().Layout(*m_Scene, m_ScreenX, m_ScreenY, a, b);
}

mw::core::CPointF CMinisceneView::SceneToScreen(float x, float y) const
{
    const mw::core::CPointF p = qe::CSceneView::SceneToScreen(x, y);
    return {p.x + float(m_ScreenX), p.y + float(m_ScreenY)};
}

mw::core::CPointF CMinisceneView::ScreenToScene(float x, float y) const
{
    return qe::CSceneView::ScreenToScene(x - float(m_ScreenX), y - float(m_ScreenY));
}

void CMinisceneView::Draw(mw::graphics::CRenderer& renderer)
{
    DrawPass(renderer, false);
}

void CMinisceneView::DrawOverscene(mw::graphics::CRenderer& renderer)
{
    DrawPass(renderer, true);
}

void CMinisceneView::DrawPass(mw::graphics::CRenderer& renderer, bool overscene)
{
    if (!m_Scene)
        return;
    // The translation is divided by the scale because scaling multiplies it again: x 230 at scale
    // 0.5 becomes 460, then 230 on screen.
    renderer.PushTransform();
    // A scene point p lands on p x s + (x, y).
    renderer.MultiplyTransform(mw::core::MakeTranslationMatrix(float(m_ScreenX) / m_Scale, float(m_ScreenY) / m_Scale) *
                               mw::core::MakeScaleMatrix(m_Scale, m_Scale));
    const auto& objects = m_Scene->GetObjects();
    // Walking backwards draws the list's first object last, on top.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        qe::CSceneObject& object = **it;
        if (object.HasStateFlag(qe::StateHidden | qe::StateRemoved))
            continue;
        // Comparing with the pass flag puts each visible object in exactly one pass.
        if ((object.GetId().Find(1, "overscene", 0) >= 0) == overscene)
            object.Draw(renderer);
    }
    renderer.PopTransform();
}

} // namespace game
