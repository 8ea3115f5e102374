/*
 * Keeps a library clip's geometry, colour and time in step with a placement and a fader. The
 * template size flows from the clip into the placement, and the drawn centre and size flow back
 * through OnPlacementChanged. Load and CreateRect both copy the template size, so they may come in
 * either order.
 */
#include "game/hud/SelfScalingClip.h"

#include "anim/Clip.h"

namespace game
{

CSelfScalingClip::CSelfScalingClip() : m_Clip(std::make_shared<mw::misc::anim::CClip>()) {}

CSelfScalingClip::~CSelfScalingClip()
{
    m_Clip.reset();
}

void CSelfScalingClip::CreateRect(int32_t kind, qe::CScene* scene)
{
    CSelfScalingRenderObject::CreateRect(kind, scene);
    const mw::graphics::RectF& t = m_Clip->GetTemplateRect();
    SetLogicalSize(t.Width, t.Height);
}

bool CSelfScalingClip::Load(const mw::core::CFixedString& name)
{
    const bool loaded = m_Clip->Load(name, true);
    const mw::graphics::RectF& t = m_Clip->GetTemplateRect();
    SetLogicalSize(t.Width, t.Height);
    // A reloaded clip stays where its placement is.
    if (m_Rect && m_Rect->IsReady())
        OnPlacementChanged();
    return loaded;
}

void CSelfScalingClip::Render(mw::graphics::CRenderer& renderer)
{
    if (m_Fader.GetState() == CFader::Hidden)
        return;
    const bool pushed = PushFadeColor(renderer);
    m_Clip->Render(renderer);
    if (pushed)
        renderer.PopColor();
}

void CSelfScalingClip::Update(uint32_t elapsedMs)
{
    m_Fader.Update(elapsedMs);
    m_Clip->Update();
    if (m_ClipTimeMs != -1)
    {
        // The seek takes the total and not the step: updates of 16 and 17 ms after Restart seek to
        // 16, then 33.
        m_ClipTimeMs += int32_t(elapsedMs);
        m_Clip->Seek(m_ClipTimeMs);
    }
}

void CSelfScalingClip::SetScale(float x, float y)
{
    CSelfScalingRenderObject::SetScale(x, y);
    // The drawn width already includes the screen scale: 200 design units at screen scale 0.5 and
    // x = 1.2 give 100 * 1.2 = 120 pixels.
    if (m_Rect)
        m_Clip->SetSize({m_Rect->GetDrawn().width * x, m_Rect->GetDrawn().height * y});
}

void CSelfScalingClip::SetRotation(float angle)
{
    m_Clip->SetRotation(angle);
}

void CSelfScalingClip::OnPlacementChanged()
{
    if (!m_Rect)
        return;
    const CScreenPlacement& drawn = m_Rect->GetDrawn();
    m_Clip->SetPosition(drawn.centre);
    m_Clip->SetSize({drawn.width * drawn.scaleX, drawn.height * drawn.scaleY});
}

void CSelfScalingClip::Restart()
{
    m_Clip->Stop();
    m_Clip->Seek(0);
    m_Clip->Play();
    m_ClipTimeMs = 0;
}

} // namespace game
