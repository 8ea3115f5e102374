/*
 * Moves a picture in a straight line from one screen point to another at constant speed, trailing
 * particles behind it. Start or StartFromObject sets both end points and switches the trails on;
 * each Update advances the progress, writes the interpolated screen point into the payload and the
 * trail emitters, and switches emission off on arrival. Render draws the payload first and the
 * trails over it. Scale and screen size reach the end points, payload and trails only through
 * Resize, so trails are added before it. End points are held in their own coordinates and the
 * payload in design units, so that both can be converted again when the scale changes.
 */
#include "game/hud/ItemFlight.h"

#include <cmath>

#include "anim/ClipObject.h"
#include "anim/ParticleLibrary.h"
#include "anim/ParticleSystem.h"
#include "core/Matrix3.h"
#include "core/TimeManager.h"
#include "graphics/Renderer.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/SceneView.h"

namespace game
{

namespace
{

// Smallest scale treated as usable; it guards the divisions by the scale.
constexpr float kMinScale = 0.0001f;
// Progress from which a flight counts as arrived.
constexpr float kArrived = 0.9999f;

const mw::core::CFixedString88& InventoryChildId()
{
    // Built once, on first use, with its hash brought up to date before FindChild ever receives
    // it.
    static const mw::core::CFixedString88 s_Id = [] {
        mw::core::CFixedString88 id("__inv");
        id.UpdateHash();
        return id;
    }();
    return s_Id;
}

float Length(mw::core::CPointF d)
{
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Where a flight from the object starts: its inventory picture's position;
// an area or nothing gives the scene's origin.
mw::core::CPointF FlightPositionOf(qe::CSceneObject* object)
{
    qe::CSceneObject* picture = FindInventoryPicture(object);
    if (!picture || picture->GetKind() == qe::KindArea)
        return {};
    return picture->GetPosition();
}

} // namespace

qe::CSceneObject* FindInventoryPicture(qe::CSceneObject* object)
{
    // Each pass goes one group deeper. A missing child makes the object null and ends the loop, so
    // the result is never a group.
    while (object && object->GetKind() == qe::KindGroup)
        object = static_cast<qe::CGroupObject*>(object)->FindChild(InventoryChildId());
    return object;
}

// ---- CFlightPoint

void CFlightPoint::SetMode(int32_t mode)
{
    if (mode == m_Mode)
        return;
    // The two modes keep separate positions and nothing is converted between them: a switch brings
    // back the point last set in the new mode.
    m_Mode = mode;
    Recompute();
}

void CFlightPoint::SetPosition(mw::core::CPointF point)
{
    if (m_Mode == ModeGUI)
        m_GUIPosition = point;
    else if (m_Mode == ModeScene)
        m_ScenePosition = point;
    else
        return;
    Recompute();
}

void CFlightPoint::SetSceneView(qe::CSceneView* view)
{
    // The old screen point has to be read before Recompute overwrites it. For a first view, or
    // when the view is taken away, the scene position stays as it was set.
    if (m_View && view)
        m_ScenePosition = view->ScreenToScene(m_ScreenPosition.x, m_ScreenPosition.y);
    m_View = view;
    Recompute();
}

void CFlightPoint::SetScreen(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    Recompute();
}

void CFlightPoint::Recompute()
{
    if (m_Mode == ModeGUI && m_Scale >= kMinScale)
    {
        // Half the visible design width is added, not a fixed 960, so x = 0 is the middle at any
        // aspect ratio: 1600 x 1200 gives scale 1.111, 1440 visible units, 720 + 0 units, 800
        // pixels.
        m_ScreenPosition.x = (m_GUIPosition.x + float(m_ScreenWidth) / m_Scale * 0.5f) * m_Scale;
        m_ScreenPosition.y = (m_GUIPosition.y + 540.0f) * m_Scale;
    }
    else if (m_Mode == ModeScene && m_View)
        m_ScreenPosition = m_View->SceneToScreen(m_ScenePosition.x, m_ScenePosition.y);
}

// ---- CFlightPayload

void CFlightPayload::Release()
{
    // The position is kept, so the next payload appears where the last one was.
    if (m_Kind == KindSprite)
        m_Sprite = mw::graphics::CSprite();
    else if (m_Kind == KindClip)
        m_Clip.Clear();
    m_Kind = KindNone;
    m_Size = {};
}

void CFlightPayload::SetClip(const mw::core::CFixedString& templateName)
{
    Release();
    if (!m_Clip.Load(templateName, true))
        return;
    m_Clip.Stop();
    m_Clip.Seek(0);
    m_Clip.Play();
    // The kind is set before PlaceClip, which ignores any payload that is not a clip.
    m_Kind = KindClip;
    m_Size = {m_Clip.GetSize().Width, m_Clip.GetSize().Height};
    PlaceClip();
}

void CFlightPayload::SetSurfaceByName(const mw::core::CFixedString& name)
{
    Release();
    m_Sprite.SetSurfaceByName(name);
    m_Kind = KindSprite;
    SizeToSprite();
}

void CFlightPayload::SetSurface(mw::graphics::CSurface* surface)
{
    Release();
    m_Sprite.SetSurface(surface);
    m_Kind = KindSprite;
    SizeToSprite();
}

void CFlightPayload::SetFromSceneObject(qe::CSceneObject* object)
{
    Release();
    qe::CSceneObject* picture = FindInventoryPicture(object);
    if (!picture)
        return;
    if (picture->GetKind() == qe::KindImage)
        SetSurface(static_cast<qe::CImageObject*>(picture)->GetSurface());
    else if (picture->GetKind() == qe::KindClip)
    {
        // Only the template name is taken; the payload loads and plays a clip of its own.
        const mw::core::CFixedString88 name = static_cast<qe::CClipObject*>(picture)->GetClip().GetTemplateName();
        SetClip(name);
    }
}

void CFlightPayload::SizeToSprite()
{
    uint16_t width = 0;
    uint16_t height = 0;
    m_Sprite.GetSize(width, height);
    m_Size = {float(width), float(height)};
}

void CFlightPayload::PlaceClip()
{
    if (m_Kind != KindClip)
        return;
    m_Clip.SetPosition(m_Position * m_Scale);
    m_Clip.SetSize({m_Size.x * m_Scale, m_Size.y * m_Scale});
}

void CFlightPayload::SetScreenPosition(mw::core::CPointF point)
{
    if (m_Scale < kMinScale)
        return;
    // Kept in design units so that a resize carries it along: 300 pixels at scale 0.5 are stored
    // as 600, and drawn at 600 pixels once the scale is 1.
    m_Position = point * (1.0f / m_Scale);
    PlaceClip();
}

void CFlightPayload::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    PlaceClip();
}

void CFlightPayload::Update(uint32_t elapsedMs)
{
    (void)elapsedMs;
    if (m_Kind == KindClip)
        m_Clip.Update();
}

void CFlightPayload::Render(mw::graphics::CRenderer& renderer)
{
    if (m_Kind == KindClip)
        m_Clip.Render(renderer);
    else if (m_Kind == KindSprite)
    {
        // The position is the centre while the sprite is drawn from its top-left corner: 64 units
        // at scale 0.5 are 32 pixels wide, so a centre at 100 starts at 84.
        const float width = m_Size.x * m_Scale;
        const float height = m_Size.y * m_Scale;
        const mw::core::CPointF centre = GetScreenPosition();
        m_Sprite.RenderAt(renderer, {centre.x - width * 0.5f, centre.y - height * 0.5f, width, height});
    }
}

// ---- CItemFlight

CItemFlight::CItemFlight() = default;
// Defined here because the header only declares CParticleSystem, and unique_ptr needs the full
// type to delete it.
CItemFlight::~CItemFlight() = default;

void CItemFlight::AddTrail(const char* particleName)
{
    auto system = std::make_unique<mw::misc::anim::CParticleSystem>(mw::misc::anim::GetClipTimeManager().CreateClock());
    if (system->Load(particleName))
    {
        system->Reset();
        // Read before the system is moved into the list and before any scaling, as the base for
        // Resize.
        const mw::core::CPointF area = system->GetEmitterSize();
        m_Trails.push_back({std::move(system), area.x, area.y});
    }
    SetTrailsEmitting(false);
}

void CItemFlight::SetTrailsEmitting(bool emitting)
{
    for (Trail& trail : m_Trails)
    {
        // The flag is a negative one: setting it stops new particles, while those already alive
        // play out.
        const uint32_t flags = trail.System->GetFlags();
        trail.System->SetFlags(emitting ? flags & ~uint32_t(mw::misc::anim::kParticleNoRateEmission)
                                        : flags | mw::misc::anim::kParticleNoRateEmission);
    }
}

bool CItemFlight::AllTrailsLive() const
{
    // Without this test the loop would find no empty trail and a flight with no trails would count
    // as running for ever.
    if (m_Trails.empty())
        return false;
    for (const Trail& trail : m_Trails)
        if (trail.System->GetParticleCount() == 0)
            return false;
    return true;
}

bool CItemFlight::IsRunning() const
{
    return m_Flying || AllTrailsLive();
}

float CItemFlight::GetRemainingDistance() const
{
    return m_Scale >= kMinScale ? m_Remaining / m_Scale : 0.0f;
}

void CItemFlight::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    m_Start.SetScreen(width, height, scale);
    m_End.SetScreen(width, height, scale);
    m_Payload.Resize(width, height, scale);
    for (Trail& trail : m_Trails)
    {
        trail.System->Reset();
        trail.System->SetScale(scale, scale);
        // Scaled from the loaded size, not the current one, so repeated resizes do not add up: 20
        // units give 10 at scale 0.5 and then 20 at scale 1.
        trail.System->SetEmitterSize(trail.EmitterWidth * scale, trail.EmitterHeight * scale);
    }
}

void CItemFlight::Start(mw::core::CPointF start, int32_t startMode, mw::core::CPointF end, int32_t endMode)
{
    // The mode comes first because SetPosition stores the point under the current mode.
    m_Start.SetMode(startMode);
    m_Start.SetPosition(start);
    m_End.SetMode(endMode);
    m_End.SetPosition(end);
    SetTrailsEmitting(true);
    m_Flying = true;
    m_PayloadShown = true;
    m_Progress = 0.0f;
}

void CItemFlight::StartFromObject(qe::CSceneObject* object, mw::core::CPointF end, int32_t endMode)
{
    Start(FlightPositionOf(object), CFlightPoint::ModeScene, end, endMode);
}

void CItemFlight::SetSceneView(qe::CSceneView* view)
{
    m_Start.SetSceneView(view);
    m_End.SetSceneView(view);
}

void CItemFlight::Step(uint32_t elapsedMs)
{
    const mw::core::CPointF s = m_Start.GetScreenPosition();
    const mw::core::CPointF e = m_End.GetScreenPosition();
    const mw::core::CPointF d = e - s;
    const float length = Length(d);
    // Screen pixels per millisecond.
    const float v = m_Speed / 1000.0f * m_Scale;
    // The part of the way covered in this step, as a vector; the length test avoids a division by
    // zero when both ends coincide.
    const mw::core::CPointF step = length > 0.0f ? d * (v * float(elapsedMs) / length) : mw::core::CPointF{};
    // Stays 1 when the ends practically coincide, so such a flight arrives in its first step.
    // Otherwise the larger-than-threshold axis gives the fraction: speed 700 at scale 1 covers
    // 11.2 pixels in 16 ms, which is 0.02 of a 560 pixel way.
    float m = 1.0f;
    if (std::fabs(d.x) > 0.0001f)
        m = step.x / d.x;
    else if (std::fabs(d.y) > 0.0001f)
        m = step.y / d.y;
    // Keeps the progress from passing 1, so a long frame cannot overshoot the end.
    m = std::fmin(m, 1.0f - m_Progress);
    m_Progress += m;
    // Measured from the start along the current line, not from the last point, which is how a
    // moved end or view takes effect.
    const mw::core::CPointF p = s + d * m_Progress;
    m_Remaining = Length(e - p);
    if (m_Progress >= kArrived)
    {
        SetTrailsEmitting(false);
        m_Payload.SetScreenPosition(e);
        m_Flying = false;
        return;
    }
    m_Payload.SetScreenPosition(p);
    for (Trail& trail : m_Trails)
        trail.System->SetEmitterPosition(p.x, p.y);
}

void CItemFlight::Update(uint32_t elapsedMs)
{
    if (m_Flying)
        Step(elapsedMs);
    // Tested after the step, so the update that arrives also hides the payload.
    if (!m_Flying)
        m_PayloadShown = false;
    m_Payload.Update(elapsedMs);
    m_Angle += m_RotationSpeed;
    for (Trail& trail : m_Trails)
        trail.System->Update();
}

void CItemFlight::Render(mw::graphics::CRenderer& renderer)
{
    if (m_Flying || m_PayloadShown)
    {
        // Kept in a local so that the push and the pop always match; the trails are drawn after
        // the pop and are not turned.
        const bool turned = m_Angle > 0.0001f;
        if (turned)
        {
            const mw::core::CPointF centre = m_Payload.GetScreenPosition();
            renderer.PushTransform();
            renderer.MultiplyTransform(mw::core::MakeRotationMatrixAround(m_Angle, centre.x, centre.y));
        }
        m_Payload.Render(renderer);
        if (turned)
            renderer.PopTransform();
    }
    // After arrival the trails are drawn together until one of them has no particles left.
    if (m_Flying || AllTrailsLive())
        for (Trail& trail : m_Trails)
            trail.System->Render(renderer);
}

} // namespace game
