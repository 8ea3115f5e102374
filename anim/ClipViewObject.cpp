/*
 * Passes an outer clip object's drawing, updates, size and time control on to the nested clip it
 * embeds. The time-control, mute and stop-sound calls run the base class first and then the same
 * call on the nested clip, so both stay in step. Only Render depends on visibility; Advance
 * updates a hidden nested clip too.
 */
#include "anim/ClipViewObject.h"

#include <cmath>

namespace mw::misc::anim
{

void CClipViewObject::Render(graphics::CRenderer& renderer)
{
    if (IsVisible())
        m_Clip.Render(renderer);
}

void CClipViewObject::Advance()
{
    m_Clip.Update();
}

// Reads only the top left and bottom right corners. Corners (-50,-20) and (50,20) give a size of
// 100 by 40; a mirrored quad gives the same, because the signs are dropped, and GetQuad returns it
// centred and unmirrored.
void CClipViewObject::SetQuad(const core::CPointF points[4])
{
    m_Clip.SetSize({std::fabs(points[2].x - points[0].x), std::fabs(points[2].y - points[0].y)});
}

void CClipViewObject::GetQuad(core::CPointF out[4]) const
{
    const float w = m_Clip.GetSize().Width / 2.0f;
    const float h = m_Clip.GetSize().Height / 2.0f;
    out[0] = {-w, -h};
    out[1] = {w, -h};
    out[2] = {w, h};
    out[3] = {-w, h};
}

void CClipViewObject::ResetQuad()
{
    const float w = m_Clip.GetTemplateRect().Width / 2.0f;
    const float h = m_Clip.GetTemplateRect().Height / 2.0f;
    const core::CPointF quad[4] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    SetQuad(quad);
}

void CClipViewObject::LoadFromTemplate(const ObjectTemplate& objectTemplate, LoadPathHelper& pathFinder)
{
    if (objectTemplate.Type == ObjectClip)
    {
        const core::CFixedString& name = objectTemplate.ClipView().Clip.Get();
        m_Name.AssignN(static_cast<const char*>(name.RawChars()), name.Length());
        m_Name.UpdateHash();
        m_Clip.Load(m_Name, true);
    }
    // Runs for every object type, and after Load, so that the base's pose is applied to the clip
    // just loaded.
    CClipObject::LoadFromTemplate(objectTemplate, pathFinder);
}

std::unique_ptr<CClipObject> CClipViewObject::Clone() const
{
    return std::make_unique<CClipViewObject>(*this);
}

void CClipViewObject::SetMuted(bool muted)
{
    CClipObject::SetMuted(muted);
    m_Clip.SetMuted(muted);
}

void CClipViewObject::StopSounds()
{
    CClipObject::StopSounds();
    m_Clip.StopSounds();
}

void CClipViewObject::Seek(int32_t ms, bool apply, const CClipFrame& frame)
{
    CClipObject::Seek(ms, apply, frame);
    m_Clip.Seek(ms);
}

void CClipViewObject::SetTime(int32_t ms, bool apply, const CClipFrame& frame)
{
    CClipObject::SetTime(ms, apply, frame);
    m_Clip.SetTime(ms);
}

void CClipViewObject::Play()
{
    CClipObject::Play();
    m_Clip.Play();
}

void CClipViewObject::Pause()
{
    CClipObject::Pause();
    m_Clip.Pause();
}

void CClipViewObject::Stop()
{
    CClipObject::Stop();
    m_Clip.Stop();
}

} // namespace mw::misc::anim
