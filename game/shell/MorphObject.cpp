/*
 * Drives a two-image cross-fade from a timer, with one fader as the source of both alphas. Init
 * reads the block's arguments and loads the countdown; each Update then either steps a running
 * fade or counts down to the next one. Init has to come first, because it looks up the images and
 * puts the fader in its shown state.
 */
#include "game/shell/MorphObject.h"

#include <string_view>

#include "anim/ParticleSystem.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/scripts/ScriptRecords.h"

namespace game
{

namespace
{

void SetAlpha(qe::CImageObject* image, int32_t alpha)
{
    if (!image)
        return;
    mw::graphics::CColor color = image->GetColor();
    color.a = int16_t(alpha);
    image->SetColor(color);
}

} // namespace

uint32_t CMorphObject::DrawSharedRandom()
{
    using mw::misc::anim::CParticleSystem;
    // Called only to advance the shared state: its result is dropped and bits 16 to 30 of the new
    // state are returned, so a draw here also changes what the particle systems get next.
    CParticleSystem::Random();
    return (CParticleSystem::GetRandomState() >> 16) & 0x7FFF;
}

void CMorphObject::Init()
{
    const qe::scripts::CArgumentList arguments = GetArgumentList();
    qe::CScene* scene = GetScene();
    for (uint32_t i = 0; i < arguments.GetCount(); ++i)
    {
        const mw::core::CFixedString& key = arguments.GetKey(i);
        const std::string_view name(qe::scripts::CharsOf(key), key.Length());
        const mw::core::CFixedString& value = arguments.GetValue(i);
        if (name == "first_time")
            m_FirstTimeMs = int32_t(arguments.GetInt(i));
        else if (name == "min_time")
            m_MinTimeMs = int32_t(arguments.GetInt(i));
        else if (name == "max_time")
            m_MaxTimeMs = int32_t(arguments.GetInt(i));
        else if (name == "fade_time")
            m_FadeTimeMs = int32_t(arguments.GetInt(i));
        else if (name == "first_obj_id" && scene)
            m_First = scene->GetImageObject(value);
        else if (name == "second_obj_id" && scene)
        {
            m_Second = scene->GetImageObject(value);
            SetAlpha(m_Second, 0);
        }
        else if (name == "area" && scene)
            m_Area = scene->GetAreaObject(value);
    }
    m_CountdownMs = m_FirstTimeMs;
    m_Fader.Show();
}

void CMorphObject::ApplyAlpha()
{
    SetAlpha(m_First, m_Fader.GetAlpha());
    SetAlpha(m_Second, 255 - m_Fader.GetAlpha());
}

int32_t CMorphObject::NextWait() const
{
    // With limits 5000 and 8000 the range is 3000, so a draw of 10000 gives 5000 + 1000 = 6000 ms.
    // Equal limits return early, since a modulo by zero is undefined.
    const uint32_t range = uint32_t(m_MaxTimeMs) - uint32_t(m_MinTimeMs);
    if (range == 0)
        return m_MinTimeMs;
    return int32_t(uint32_t(m_MinTimeMs) + DrawSharedRandom() % range);
}

void CMorphObject::Update(int32_t ms)
{
    if (m_Fader.IsFading())
    {
        ApplyAlpha();
        m_Fader.Update(uint32_t(ms));
        // Again after the step, so that a finished cross-fade leaves each
        // image wholly shown or wholly hidden.
        ApplyAlpha();
        // The wait is counted from the end of the fade; time left over from this step is not taken
        // off it.
        if (!m_Fader.IsFading())
            m_CountdownMs = NextWait();
        return;
    }
    m_CountdownMs -= ms;
    if (m_CountdownMs > 0)
        return;
    if (m_Fader.GetState() != CFader::Hidden)
        m_Fader.FadeOut(m_FadeTimeMs);
    else
        m_Fader.FadeIn(m_FadeTimeMs);
    m_Morphed = true;
    // A cross-fade of no time swaps the images at once and waits again.
    if (!m_Fader.IsFading())
    {
        ApplyAlpha();
        m_CountdownMs = NextWait();
    }
}

} // namespace game
