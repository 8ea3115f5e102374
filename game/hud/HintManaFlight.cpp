/*
 * Moves a clip in a straight line toward the hint button, with a particle trail if one was loaded.
 * The state of a flight is its start in scene units, its end in design units from the screen
 * centre and the distance travelled. The position is worked out from these on demand, so a moved
 * view or a new screen size needs no correction of the path. Update advances the flight and then
 * looks up where the button is, which is why it has to run even while nothing flies: Launch aims
 * at the centre seen last.
 */
#include "game/hud/HintManaFlight.h"

#include <cmath>

#include "anim/ParticleSystem.h"
#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "core/TimeManager.h"
#include "game/hud/HintButton.h"
#include "game/shell/AttributeReaders.h"
#include "gui/XmlValues.h"
#include "qe/SceneView.h"

namespace game
{
namespace
{

using mw::core::CPointF;

constexpr CPointF kDesignCentre{960.0f, 540.0f};
constexpr float kDefaultSpeed = 700.0f;
// How far above the button's centre a flight aims when it starts.
constexpr float kLift = 30.0f;

float Length(CPointF v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

CHintManaFlight::CHintManaFlight()
{
    m_Payload.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
}

CHintManaFlight::~CHintManaFlight() = default;

void CHintManaFlight::ReadSettings(const mw::core::CSettingsGroup& settings)
{
    if (const std::string* clip = mw::gui::FindValueText(settings, "clip_id"))
    {
        m_ClipId = mw::core::CFixedString88(std::string_view(*clip));
        m_ClipId.UpdateHash();
    }
    if (const std::string& particles = mw::gui::GetValueText(settings, "particles_id"); !particles.empty())
    {
        // The configured emission is remembered and then set to 0, so the loaded trail stays
        // silent until Launch switches it on.
        m_Trail = std::make_unique<mw::misc::anim::CParticleSystem>(mw::core::CreateClock());
        m_Trail->Load(particles.c_str());
        m_TrailEmission = m_Trail->GetEmission();
        m_Trail->SetEmission(0.0f);
    }
    float speed = 0.0f;
    if (!ReadFloatAttribute(settings, "speed_pixels_per_second", speed) || speed <= 0.0f)
    {
        mw::core::CLog::GetInstance().Print("game", 3, "speed_pixels_per_second of the hint mana is not a positive "
                                                       "number; %g is used",
                                            double(kDefaultSpeed));
        speed = kDefaultSpeed;
    }
    m_Speed = speed;
}

// Computed on each call because the view may move during a flight. Without a view the start is
// taken as design units from the top-left corner. For example, a start of (400, 300) on a 960 x
// 540 screen at scale 0.5 is pixel (200, 150), which is (-280, -120) from the centre and (-560,
// -240) in design units.
CPointF CHintManaFlight::StartRelative() const
{
    const CPointF screen = m_View ? m_View->SceneToScreen(m_Start.x, m_Start.y) : m_Start * m_Scale;
    const CPointF centre{float(m_ScreenWidth) * 0.5f, float(m_ScreenHeight) * 0.5f};
    return (screen - centre) * (1.0f / m_Scale);
}

void CHintManaFlight::Launch(const mw::core::CFixedString88& clipId, CPointF sceneStart)
{
    m_Payload.Load(m_ClipId.Length() > 0 ? m_ClipId : clipId);
    m_Payload.Restart();
    m_Start = sceneStart;
    m_End = m_Target + CPointF{0.0f, -kLift};
    m_Travelled = 0.0f;
    m_Flying = true;
    if (m_Trail)
    {
        m_Trail->Reset();
        m_Trail->SetEmission(m_TrailEmission);
    }
    // A step of 0 ms places the clip and the emitter at the start before the first frame is drawn.
    Update(0);
}

// The share of the path covered is distance over length, at most 1; a path of zero length counts
// as finished. From (-560, -240) to (40, 560) the length is 1000, so after 350 units the clip is
// at (-350, 40), which is pixel (610, 580) on a 1920 x 1080 screen at scale 1.
CPointF CHintManaFlight::GetPosition() const
{
    const CPointF start = StartRelative();
    const float total = Length(m_End - start);
    const float progress = total > 0.0f ? std::fmin(1.0f, m_Travelled / total) : 1.0f;
    const CPointF relative = start + (m_End - start) * progress;
    return CPointF{float(m_ScreenWidth) * 0.5f, float(m_ScreenHeight) * 0.5f} + relative * m_Scale;
}

// CHintManaHog compares this with its handover distance, so a flight that landed within a single
// long frame must give 0 and not a stale length.
float CHintManaFlight::GetRemainingDistance() const
{
    if (!m_Flying)
        return 0.0f;
    return std::fmax(0.0f, Length(m_End - StartRelative()) - m_Travelled);
}

void CHintManaFlight::Update(uint32_t elapsedMs)
{
    if (m_Flying)
    {
        m_Travelled += m_Speed * float(elapsedMs) / 1000.0f;
        const CPointF point = GetPosition();
        const float total = Length(m_End - StartRelative());
        // The small tolerance lets rounding errors still count as arrival. Only the emission stops
        // here; particles already in the air live on and keep IsRunning true.
        if (total <= 0.0f || m_Travelled / total >= 0.9999f)
        {
            m_Flying = false;
            if (m_Trail)
                m_Trail->SetEmission(0.0f);
        }
        // Back from pixels to the 1920 x 1080 design area centred on the screen: pixel (1280, 540)
        // on a 2560 x 1080 screen at scale 1 becomes (960, 540).
        m_Payload.SetPosition((point - CPointF{float(m_ScreenWidth) * 0.5f, float(m_ScreenHeight) * 0.5f}) *
                                  (1.0f / m_Scale) +
                              kDesignCentre);
        m_Payload.Update(elapsedMs);
        if (m_Trail)
            m_Trail->MoveEmitter(point.x, point.y);
    }
    if (m_Trail)
        m_Trail->Update();
    if (m_Button)
    {
        const CPointF centre = m_Button->GetScreenCentre();
        // 540 is half the design height, as the scale is screen height / 1080; the width varies
        // and has to be divided. A button centre at pixel (910, 490) on a 960 x 540 screen at
        // scale 0.5 gives (860, 440).
        const CPointF target{centre.x / m_Scale - (float(m_ScreenWidth) / m_Scale) * 0.5f, centre.y / m_Scale - 540.0f};
        // The end is replaced only when the button has really moved. An unconditional assignment
        // would wipe out the lift that Launch put into the end.
        if (std::fabs(target.x - m_Target.x) >= 0.0001f || std::fabs(target.y - m_Target.y) >= 0.0001f)
        {
            m_Target = target;
            m_End = target;
        }
    }
}

bool CHintManaFlight::IsRunning() const
{
    return m_Flying || (m_Trail && m_Trail->GetParticleCount() > 0);
}

void CHintManaFlight::Resize(int32_t width, int32_t height, float scale)
{
    // Bad sizes are ignored because the scale is used as a divisor throughout.
    if (width <= 0 || height <= 0 || scale <= 0.0f)
        return;
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    m_Payload.SetScreen(width, height, scale);
    if (m_Trail)
    {
        m_Trail->SetScale(scale, scale);
        // Particles are placed in screen pixels, so those from the old size are dropped. The
        // emission is then set to 0 again unless a flight is under way.
        m_Trail->Reset();
        if (!m_Flying)
            m_Trail->SetEmission(0.0f);
    }
}

void CHintManaFlight::Render(mw::graphics::CRenderer& renderer)
{
    // The trail goes first so that the clip lies on top of it, and it is still drawn after the
    // clip has landed.
    if (m_Trail)
        m_Trail->Render(renderer);
    if (m_Flying)
        m_Payload.Render(renderer);
}

} // namespace game
