/*
 * Joins a placement and a fader into the shared base of the drawables. Position, size and screen
 * may arrive in any order after CreateRect; each is stored and followed by a Recompute, which
 * takes effect once all three are known. Before CreateRect these setters have no placement to
 * write to and their values are lost.
 */
#include "game/hud/SelfScalingRenderObject.h"

#include "game/hud/SelfScalingGUIRect.h"
#include "game/hud/SelfScalingSceneRect.h"
#include "graphics/Renderer.h"

namespace game
{

void CSelfScalingRenderObject::CreateRect(int32_t kind, qe::CScene* scene)
{
    if (kind == m_PlacementKind && m_Rect)
        return;
    // A new placement starts with nothing known, so changing the kind drops the position, size,
    // screen and scales set before.
    m_PlacementKind = kind;
    if (kind == PlacementGUI)
        m_Rect = std::make_shared<CSelfScalingGUIRect>();
    else if (kind == PlacementScene)
        m_Rect = std::make_shared<CSelfScalingSceneRect>(scene);
}

bool CSelfScalingRenderObject::HitTest(int x, int y) const
{
    return m_Rect && m_Rect->GetLogical().Contains(x, y);
}

bool CSelfScalingRenderObject::HitTestF(float x, float y) const
{
    return m_Rect && m_Rect->GetLogical().Contains(x, y);
}

void CSelfScalingRenderObject::SetScale(float x, float y)
{
    if (!m_Rect)
        return;
    m_Rect->GetLogical().scaleX = m_Rect->GetDrawn().scaleX = x;
    m_Rect->GetLogical().scaleY = m_Rect->GetDrawn().scaleY = y;
}

void CSelfScalingRenderObject::SetPosition(mw::core::CPointF point)
{
    if (!m_Rect)
        return;
    m_Rect->SetPosition(point);
    // Must precede Recompute, which returns early while anything is still unknown.
    m_Rect->SetPositionKnown();
    m_Rect->Recompute();
    OnPlacementChanged();
}

void CSelfScalingRenderObject::SetScene(qe::CScene* scene)
{
    if (m_Rect)
        m_Rect->SetScene(scene);
}

void CSelfScalingRenderObject::SetScreen(int32_t width, int32_t height, float scale)
{
    if (m_Rect)
        m_Rect->SetScreen(width, height, scale);
    // Runs even without a placement, so an override has to check m_Rect itself.
    OnPlacementChanged();
}

void CSelfScalingRenderObject::SetLogicalSize(float width, float height)
{
    if (!m_Rect)
        return;
    m_Rect->GetLogical().width = width;
    m_Rect->GetLogical().height = height;
    m_Rect->SetSizeKnown();
    // The content is not told here, unlike in SetPosition; a caller that needs it to follow calls
    // OnPlacementChanged, as CSelfScalingClip::Load does.
    m_Rect->Recompute();
}

bool CSelfScalingRenderObject::PushFadeColor(mw::graphics::CRenderer& renderer) const
{
    if (m_Fader.GetAlpha() >= 255)
        return false;
    renderer.PushColor();
    mw::graphics::CColor color = renderer.GetColor();
    color.a = int16_t(m_Fader.GetAlpha());
    renderer.SetColor(color);
    return true;
}

} // namespace game
