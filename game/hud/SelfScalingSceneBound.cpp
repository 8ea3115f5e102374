/*
 * Fades an object by writing to its hidden flag and alpha, since its scene does the drawing.
 */
#include "game/hud/SelfScalingSceneBound.h"

#include "qe/SceneObject.h"

namespace game
{

bool CSelfScalingSceneBound::Load(const mw::core::CFixedString& name)
{
    (void)name;
    return false;
}

void CSelfScalingSceneBound::Update(uint32_t elapsedMs)
{
    // With no fade running the object is left untouched, so its scene's own changes to it stand.
    if (!m_Fader.IsFading())
        return;
    m_Fader.Update(elapsedMs);
    const bool hidden = m_Fader.GetState() == CFader::Hidden;
    SetObjectHidden(hidden);
    if (!hidden)
        m_Object->SetAlpha(float(m_Fader.GetAlpha()) / 255.0f);
}

void CSelfScalingSceneBound::Hide()
{
    m_Fader.Hide();
    SetObjectHidden(true);
}

void CSelfScalingSceneBound::Show()
{
    m_Fader.Show();
    SetObjectHidden(false);
}

void CSelfScalingSceneBound::SetObjectHidden(bool hidden)
{
    const uint16_t flags = m_Object->GetStateFlags();
    // Changes the hidden bit alone; the other state flags are written back as read.
    m_Object->SetStateFlags(hidden ? uint16_t(flags | qe::StateHidden) : uint16_t(flags & ~qe::StateHidden));
}

} // namespace game
