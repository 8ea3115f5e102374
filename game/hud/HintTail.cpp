/*
 * Flies particle effects in a straight line across the screen, one toward a point in a scene and
 * one, with a clip, toward a point of the HUD. Launch resets the clock and the emitters, Update
 * adds the elapsed time, and the position is recomputed from start, end, speed and total time
 * rather than moved step by step. A resize during a flight therefore carries on from the same
 * moment at the new scale. The first flight lands by remaining distance, the second by its
 * computed duration.
 */
#include "game/hud/HintTail.h"

#include <algorithm>
#include <cmath>

#include "anim/ParticleSystem.h"
#include "core/TimeManager.h"
#include "qe/SceneView.h"

namespace game
{
namespace
{

using mw::core::CPointF;
using mw::misc::anim::CParticleSystem;

std::unique_ptr<CParticleSystem> LoadParticles(const char* name, float& emission)
{
    auto particles = std::make_unique<CParticleSystem>(mw::core::CreateClock());
    particles->Load(name);
    // Read after Load and handed out separately, because ending a flight sets the system's
    // emission to 0.
    emission = particles->GetEmission();
    return particles;
}

float Length(CPointF v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The point at the distance from a toward b; b itself when the two meet.
CPointF Toward(CPointF a, CPointF b, float distance)
{
    const CPointF d = b - a;
    const float length = Length(d);
    // Avoids dividing by a length near zero.
    if (length < 0.0001f)
        return b;
    // The distance isn't clamped, so a larger one passes b. From (0, 0) toward (30, 40) with
    // distance 25, the factor is 25 / 50 and the result (15, 20).
    return a + d * (distance / length);
}

} // namespace

uint32_t FlightDurationMs(CPointF from, CPointF to, float speed)
{
    if (speed <= 0.0f)
        return 0;
    const float longest = std::max(std::fabs(to.x - from.x), std::fabs(to.y - from.y));
    // Speed is turned into units per millisecond and the result cut to whole ms: 1000 units at
    // speed 600 gives 1000 / 0.6, so 1666.
    return uint32_t(longest / (speed / 1000.0f));
}

bool PointsDiffer(CPointF a, CPointF b)
{
    return std::fabs(a.x - b.x) >= 0.0001f || std::fabs(a.y - b.y) >= 0.0001f;
}

CHintTail::CHintTail(float speed) : m_Particles(LoadParticles("z83_hint_tail", m_Emission)), m_Speed(speed)
{
}

// Defined here, where the particle type is complete, since the header only declares it and
// unique_ptr needs the full type to delete it.
CHintTail::~CHintTail() = default;

void CHintTail::Launch(CPointF start, CPointF end)
{
    m_Start = start;
    m_End = end;
    m_Current = start;
    m_Particles->Reset();
    m_Particles->SetEmission(m_Emission);
    // The flying flag and the zeroed time must be set before GetEmitterPoint below, which reads
    // both.
    m_Visible = m_Flying = true;
    m_ElapsedMs = 0;
    m_DurationMs = FlightDurationMs(start, end, m_Speed);
    const CPointF point = GetEmitterPoint();
    m_Particles->MoveEmitter(point.x, point.y);
}

CPointF CHintTail::EndOnScreen() const
{
    return m_View ? m_View->SceneToScreen(m_End.x, m_End.y) : m_End * m_Scale;
}

CPointF CHintTail::GetEmitterPoint() const
{
    // After landing m_Current holds the end, which is in scene coordinates, so it is mapped the
    // way EndOnScreen maps the end.
    if (!m_Flying)
        return m_View ? m_View->SceneToScreen(m_Current.x, m_Current.y) : m_Current * m_Scale;
    // Start, end and distance are all in pixels here. At speed 800, scale 0.5 and 250 ms the
    // distance is 0.8 * 0.5 * 250 = 100. The end is mapped anew on each call, so the path follows
    // a view that moves.
    return Toward(m_Start * m_Scale, EndOnScreen(), m_Speed / 1000.0f * m_Scale * float(m_ElapsedMs));
}

void CHintTail::StopEmitting()
{
    m_Particles->SetEmission(0.0f);
}

void CHintTail::Update(uint32_t elapsedMs)
{
    if (m_Flying)
    {
        m_ElapsedMs += elapsedMs;
        const CPointF end = EndOnScreen();
        const CPointF point = GetEmitterPoint();
        const float step = m_Speed / 1000.0f * m_Scale * float(elapsedMs);
        // Lands when less than one step remains, or when the point has passed the end by less than
        // a step. With a step of 16 and 10 pixels left, 256 > 100 lands; comparing squares saves
        // the root.
        if (step * step > mw::core::DistanceSquared(point, end) || !PointsDiffer(point, end))
        {
            StopEmitting();
            m_Current = m_End;
            m_Flying = false;
            m_ElapsedMs = m_DurationMs;
            m_Particles->MoveEmitter(end.x, end.y);
        }
        else
        {
            m_Particles->MoveEmitter(point.x, point.y);
        }
    }
    // Runs after landing too, so particles already emitted can play out; the tail stays visible
    // for that.
    m_Particles->Update();
}

bool CHintTail::IsRunning() const
{
    // m_Current isn't moved during the flight; it jumps from start to end on landing.
    return PointsDiffer(m_Current, m_End);
}

void CHintTail::Render(mw::graphics::CRenderer& renderer)
{
    if (m_Visible)
        m_Particles->Render(renderer);
}

void CHintTail::Resize(int32_t width, int32_t height, float scale, CPointF start)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    // The new scale and start must be stored before the emitter point is computed from them.
    m_Scale = scale;
    m_Particles->SetScale(scale, scale);
    m_Start = start;
    const CPointF point = GetEmitterPoint();
    m_Particles->MoveEmitter(point.x, point.y);
}

void CHintTail::OnSceneChanged(qe::CSceneView* view)
{
    StopEmitting();
    m_View = view;
    m_Visible = m_Flying = false;
}

CHintTakeFlight::CHintTakeFlight(float speed) : m_Speed(speed)
{
    // Emission and trail share an index, which Launch relies on when it restores them.
    m_Trails[0] = LoadParticles("z83_item_trail01", m_Emission[0]);
    m_Trails[1] = LoadParticles("z83_item_trail02", m_Emission[1]);
    m_Clip.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    m_Clip.Load(mw::core::CFixedString88("hint_normal_take"));
}

CHintTakeFlight::~CHintTakeFlight() = default;

void CHintTakeFlight::Launch(CPointF start, CPointF end)
{
    m_Start = start;
    m_End = end;
    m_Current = start;
    for (int i = 0; i < 2; ++i)
    {
        m_Trails[i]->Reset();
        m_Trails[i]->SetEmission(m_Emission[i]);
    }
    m_Flying = m_Visible = true;
    m_ElapsedMs = 0;
    m_DurationMs = FlightDurationMs(start, end, m_Speed);
    // Puts the clip and both emitters at the start before the first Update.
    PlaceAt(PointAt(0));
}

CPointF CHintTakeFlight::PointAt(uint32_t elapsedMs) const
{
    const CPointF centre{float(m_ScreenWidth) * 0.5f, float(m_ScreenHeight) * 0.5f};
    // The start is offset by the screen centre, the end isn't: on a 1920 by 1080 screen a start of
    // (0, 0) lies at (960, 540).
    return Toward(centre + m_Start * m_Scale, m_End * m_Scale, m_Speed / 1000.0f * m_Scale * float(elapsedMs));
}

void CHintTakeFlight::PlaceAt(CPointF screenPoint)
{
    // The clip's GUI placement measures from the design centre.
    const CPointF centre{float(m_ScreenWidth) * 0.5f, float(m_ScreenHeight) * 0.5f};
    const float scale = m_Scale > 0.0f ? m_Scale : 1.0f;
    // Turns pixels back into design units. On a 960 by 540 screen at scale 0.5, the point (580,
    // 270) is 100 right of the centre, which gives (1160, 540). The emitters take the pixels
    // directly.
    m_Clip.SetPosition((screenPoint - centre) * (1.0f / scale) + CPointF{960.0f, 540.0f});
    for (auto& trail : m_Trails)
        trail->MoveEmitter(screenPoint.x, screenPoint.y);
}

void CHintTakeFlight::Update(uint32_t elapsedMs)
{
    if (m_Flying)
    {
        m_ElapsedMs += elapsedMs;
        // A duration of 0, as for a speed of 0 or less, ends the flight on the first Update.
        if (m_ElapsedMs >= m_DurationMs)
        {
            for (auto& trail : m_Trails)
                trail->SetEmission(0.0f);
            m_Current = m_End;
            m_Visible = m_Flying = false;
        }
        else
        {
            PlaceAt(PointAt(m_ElapsedMs));
        }
    }
    for (auto& trail : m_Trails)
        trail->Update();
    m_Clip.Update(elapsedMs);
}

bool CHintTakeFlight::IsRunning() const
{
    return PointsDiffer(m_Current, m_End);
}

void CHintTakeFlight::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Visible)
        return;
    // The trails are drawn first, so the clip lies over them.
    for (auto& trail : m_Trails)
        trail->Render(renderer);
    m_Clip.Render(renderer);
}

void CHintTakeFlight::Resize(int32_t width, int32_t height, float scale, CPointF end)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    m_End = end;
    m_Clip.SetScreen(width, height, scale);
    for (auto& trail : m_Trails)
        trail->SetScale(scale, scale);
    // Needs the size, scale and end stored above. An idle flight isn't placed, since Launch does
    // that.
    if (m_Flying)
        PlaceAt(PointAt(m_ElapsedMs));
}

void CHintTakeFlight::OnSceneChanged(qe::CSceneView* view)
{
    for (auto& trail : m_Trails)
        trail->SetEmission(0.0f);
    m_View = view;
    // The flying flag stays set, so Update still counts the time and IsRunning turns false when
    // the duration is over.
    m_Visible = false;
}

} // namespace game
