/*
 * Each setter stores the object's value and then passes it on in one of two ways. An attached
 * emitter gets position and rotation directly, while a detached one is left alone and Render
 * builds a matrix from the stored values. The quad works through a scale measured against the
 * template size and rate that LoadParticle takes from the description, so a load must come before
 * the quad is applied. Play and SetUserFlags share the system's clock: a paused clock marks an
 * emitter that waits for its start flag.
 */
#include "anim/ParticleObject.h"

#include <algorithm>
#include <cmath>

#include "core/Matrix3.h"
#include "core/TimeManager.h"
#include "graphics/Renderer.h"

namespace mw::misc::anim
{

// The system owns this clock and destroys it with itself.
CParticleObject::CParticleObject() : CClipObject(), m_System(GetClipTimeManager().CreateClock(nullptr))
{
    ApplyPlacement();
}

CParticleObject::CParticleObject(const core::CFixedString& name) : CParticleObject()
{
    LoadParticle(name);
}

// The copied system clones its clock, so the two objects run on separate clocks afterwards. The
// copy constructor is protected, which rules out std::make_unique here.
std::unique_ptr<CClipObject> CParticleObject::Clone() const
{
    return std::unique_ptr<CClipObject>(new CParticleObject(*this));
}

void CParticleObject::LoadParticle(const core::CFixedString& name)
{
    // Particles of the previous description must go first, or they would be drawn with the new
    // texture.
    m_System.Reset();
    if (!name.IsEmpty())
        m_System.Load(name);
    PreRun();
    m_TemplateEmission = m_System.GetEmission();
    const core::CPointF size = m_System.GetEmitterSize();
    m_TemplateWidth = size.x;
    m_TemplateHeight = size.y;
}

void CParticleObject::LoadFromTemplate(const ObjectTemplate& objectTemplate, LoadPathHelper& pathFinder)
{
    const ParticleKindData& kind = objectTemplate.Particle();
    LoadParticle(kind.Particle.Get());
    m_PreRun = kind.PreRun;
    m_Attached = kind.Attached;
    // Needs m_Attached already set, because SetPosition and SetRotation branch on it.
    ApplyPlacement();
    m_ScaleWithQuad = kind.Scale;
    // ApplyPlacement ran with the earlier scale flag, so the quad is handed over again under the
    // new one.
    ResetQuadTo(m_ScaleX, m_ScaleY);
    CClipObject::LoadFromTemplate(objectTemplate, pathFinder);
}

const char* CParticleObject::GetResourceName() const
{
    return m_System.GetDescription().Name.c_str();
}

void CParticleObject::Advance()
{
    m_System.Update();
}

void CParticleObject::SetPosition(core::CPointF point)
{
    m_Position = point;
    if (m_Attached)
        m_System.MoveEmitter(point.x, point.y);
}

void CParticleObject::SetRotation(float radians)
{
    m_Rotation = radians;
    // Render turns a detached emitter by its matrix; passing the angle here too would turn it
    // twice.
    m_System.SetRotation(m_Attached ? radians : 0.0f);
}

void CParticleObject::GetQuad(core::CPointF out[4]) const
{
    // A 20 by 80 template at scale 2 gives a quad of 100 by 160, since the width counts as 50.
    const float w = m_ScaleX * std::max(m_TemplateWidth, kMinTemplateSize);
    const float h = m_ScaleY * std::max(m_TemplateHeight, kMinTemplateSize);
    out[0] = {-w / 2, -h / 2};
    out[1] = {w / 2, -h / 2};
    out[2] = {w / 2, h / 2};
    out[3] = {-w / 2, h / 2};
}

void CParticleObject::SetQuad(const core::CPointF points[4])
{
    // The inverse of GetQuad, read from two opposite corners. The same minimum keeps a point
    // emitter from dividing by zero, and fabs drops any mirroring.
    m_ScaleX = std::fabs(points[2].x - points[0].x) / std::max(m_TemplateWidth, kMinTemplateSize);
    m_ScaleY = std::fabs(points[2].y - points[0].y) / std::max(m_TemplateHeight, kMinTemplateSize);
    if (!m_ScaleWithQuad)
    {
        // The emitter grows with the quad, and its rate with the area.
        m_System.SetEmission(m_TemplateEmission * m_ScaleX * m_ScaleY);
        m_System.SetScale(1.0f, 1.0f);
    }
    else if (m_Attached)
        m_System.SetScale(m_ScaleX, m_ScaleY);
    else
    {
        // The drawing transform scales a detached emitter as a whole.
        m_System.SetEmission(m_TemplateEmission);
        m_System.SetScale(1.0f, 1.0f);
        m_System.SetEmitterSize(m_TemplateWidth, m_TemplateHeight);
    }
    // The true template size is used here, without the minimum, so a point emitter stays a point
    // at any scale.
    if (m_Attached || !m_ScaleWithQuad)
        m_System.SetEmitterSize(m_ScaleX * m_TemplateWidth, m_ScaleY * m_TemplateHeight);
}

void CParticleObject::ResetQuad()
{
    ResetQuadTo(1.0f, 1.0f);
}

void CParticleObject::ResetQuadTo(float scaleX, float scaleY)
{
    m_ScaleX = scaleX;
    m_ScaleY = scaleY;
    core::CPointF quad[4];
    GetQuad(quad);
    SetQuad(quad);
}

void CParticleObject::ApplyPlacement()
{
    SetPosition(GetPosition());
    // The placement is where the emitter starts, not a move to spread particles along.
    m_System.SetMoved(false);
    SetRotation(GetRotation());
    ResetQuadTo(m_ScaleX, m_ScaleY);
}

void CParticleObject::SetUserFlags(uint32_t flags)
{
    if (GetState() != StateRunning)
        m_System.PauseClock(false);
    else
    {
        // The three tests run in order and each sees the clock as the one before left it. Restart
        // is ignored while the clock stays paused, and a stop flag set together with start wins.
        if (m_System.IsClockPaused() && (flags & kUserStart))
        {
            m_System.PauseClock(false);
            PreRun();
        }
        if (!m_System.IsClockPaused() && (flags & kUserRestart))
        {
            m_System.Reset();
            PreRun();
        }
        if (!m_System.IsClockPaused() && (flags & kUserStop))
        {
            m_System.Reset();
            m_System.PauseClock(true);
        }
    }
    m_UserFlags = flags;
}

void CParticleObject::Play()
{
    // Any state other than stopped keeps the live particles and the clock as they are.
    if (GetState() == StateStopped)
    {
        bool waitsForStart = false;
        for (unsigned i = 0; i < GetKeypointCount(); ++i)
            waitsForStart = waitsForStart || (GetKeypoints()[i].UserFlags & kUserStart) != 0;
        m_System.Reset();
        if (waitsForStart)
            // The emitter waits for the keypoint that starts it.
            m_System.PauseClock(true);
        else
        {
            m_System.PauseClock(false);
            PreRun();
        }
    }
    CClipObject::Play();
}

void CParticleObject::Render(graphics::CRenderer& renderer)
{
    if (!IsVisible() || m_Color.a == 0)
        return;
    const bool tinted = !(m_Color == graphics::kColorWhite);
    if (tinted)
    {
        renderer.PushColor();
        graphics::CColor color = renderer.GetColor();
        color.Modulate(m_Color);
        renderer.SetColor(color);
    }
    const bool flipX = (m_FlipFlags & kFlipHorizontal) != 0;
    const bool flipY = (m_FlipFlags & kFlipVertical) != 0;
    const bool transformed = !m_Attached || flipX || flipY;
    if (transformed)
    {
        const core::CPointF emitter = m_System.GetEmitterPosition();
        const float fx = flipX ? -1.0f : 1.0f;
        const float fy = flipY ? -1.0f : 1.0f;
        // The emitter goes to the origin first so that flip, turn and scale act around it. With
        // the emitter at (10, 20) and the object at (100, 50), a horizontal flip alone takes an
        // attached or unturned, unscaled point from (13, 20) to (97, 50).
        core::CMatrix3 m = core::MakeTranslationMatrix(-emitter.x, -emitter.y);
        if (m_Attached)
            m.MultiplyInPlace(core::MakeScaleMatrix(fx, fy));
        else
        {
            m.MultiplyInPlace(core::MakeRotationMatrix(m_Rotation));
            if (m_ScaleWithQuad)
                m.MultiplyInPlace(core::MakeScaleMatrix(m_ScaleX * fx, m_ScaleY * fy));
        }
        m.MultiplyInPlace(core::MakeTranslationMatrix(m_Position.x, m_Position.y));
        renderer.PushTransform();
        renderer.MultiplyTransform(m);
    }
    m_System.Render(renderer);
    if (transformed)
        renderer.PopTransform();
    if (tinted)
        renderer.PopColor();
}

} // namespace mw::misc::anim
