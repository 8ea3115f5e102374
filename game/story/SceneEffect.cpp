/*
 * Zooms the drawing of a scene toward a point, holds it and zooms back, using a transform pushed
 * on the renderer around the scene's own drawing. Update moves the scale and phase along with
 * frame time, while BeginRender only reads the scale. The parameters must be set before SetOwner,
 * which starts the first phase's clock from timeIn.
 */
#include "game/story/SceneEffect.h"

#include <algorithm>

#include "core/Matrix3.h"
#include "game/story/SceneEffectManager.h"
#include "graphics/Renderer.h"
#include "qe/Scene.h"

namespace game
{

void CSceneEffectBase::ClipToScene(mw::graphics::CRenderer& renderer) const
{
    // Without an owner there is no mapping to the screen; a scene without flag 2 is drawn
    // unclipped.
    if (!m_Scene || !m_Owner || !m_Scene->HasFlag(2))
        return;
    const mw::core::CPointF origin = m_Owner->SceneToScreen({0.0f, 0.0f}, m_Scene);
    const float w = m_Owner->ScaleSize(float(m_Scene->GetWidth()));
    const float h = m_Owner->ScaleSize(float(m_Scene->GetHeight()));
    const mw::core::CPointF quad[4] = {
        {origin.x, origin.y}, {origin.x + w, origin.y}, {origin.x + w, origin.y + h}, {origin.x, origin.y + h}};
    renderer.SetClipRect(quad);
}

CDrawAttentionEffect::CDrawAttentionEffect(qe::CScene* scene) : CSceneEffectBase(scene)
{
    if (scene)
    {
        m_Parameters.centerX = scene->GetWidth() / 2;
        m_Parameters.centerY = scene->GetHeight() / 2;
    }
}

void CDrawAttentionEffect::SetOwner(CSceneEffectManager* manager)
{
    SetManager(manager);
    m_TimeLeft = m_Parameters.timeIn;
}

void CDrawAttentionEffect::Update(uint32_t elapsedMs)
{
    if (IsFinished() || m_Phase == Done)
        return;
    // With the defaults the rise is 0.6, so a 100 ms frame of the 400 ms zoom-in adds 0.15 to the
    // scale.
    const float rise = m_Parameters.enlargeCoef - 1.0f;
    const float elapsed = float(elapsedMs);
    // A phase of no time jumps to its end: the step would divide by zero.
    if (m_Phase == ZoomIn)
        m_Scale = m_Parameters.timeIn > 0 ? m_Scale + rise * elapsed / float(m_Parameters.timeIn)
                                          : m_Parameters.enlargeCoef;
    else if (m_Phase == ZoomOut)
        m_Scale = m_Parameters.timeOut > 0 ? m_Scale - rise * elapsed / float(m_Parameters.timeOut) : 1.0f;
    // A long frame can step past the end: 500 ms of a 400 ms zoom-in gives 1.75, cut back to 1.6.
    // The outer max wins, so the scale stays at 1 or more even for a smaller enlargeCoef.
    if (m_Phase != Hold)
        m_Scale = std::max(1.0f, std::min(m_Scale, m_Parameters.enlargeCoef));

    // Widened to 64 bits so that a large unsigned elapsedMs still gives a correct negative result.
    const int64_t left = int64_t(m_TimeLeft) - int64_t(elapsedMs);
    if (left > 0)
    {
        m_TimeLeft = int32_t(left);
        return;
    }
    // Relies on the phase values being consecutive. One call moves on by one phase at most, so
    // even a phase of no time takes an update.
    ++m_Phase;
    if (m_Phase == Done)
    {
        m_TimeLeft = 0;
        Finish();
        return;
    }
    // The overshoot is dropped.
    m_TimeLeft = m_Phase == Hold ? m_Parameters.timeStop : m_Parameters.timeOut;
}

void CDrawAttentionEffect::BeginRender(mw::graphics::CRenderer& renderer, bool clipToScene)
{
    mw::core::CPointF centre{float(m_Parameters.centerX), float(m_Parameters.centerY)};
    if (CSceneEffectManager* owner = GetOwner())
        centre = owner->SceneToScreenInt(m_Parameters.centerX, m_Parameters.centerY, GetScene());
    renderer.PushState();
    if (clipToScene)
        ClipToScene(renderer);
    const float scale = m_Scale * GetIntensity();
    // Moves the centre to the origin, scales, and moves it back, so the centre stays put: at scale
    // 1.6 around x = 960, a point at 1060 lands on 1120.
    renderer.MultiplyTransform(mw::core::MakeTranslationMatrix(-centre.x, -centre.y) *
                               mw::core::MakeScaleMatrix(scale, scale) *
                               mw::core::MakeTranslationMatrix(centre.x, centre.y));
}

void CDrawAttentionEffect::EndRender(mw::graphics::CRenderer& renderer)
{
    renderer.PopState();
}

void CDrawAttentionEffect::OnTopSceneChanged(qe::CSceneView& view)
{
    (void)view;
    // The zoom is cut, not played back out; phase and scale keep their values.
    Finish();
}

void CDrawAttentionEffect::Abort(int32_t argument)
{
    (void)argument;
    Interrupt();
}

} // namespace game
