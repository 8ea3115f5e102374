/*
 * Simulates and draws a pool of particles from a private copy of a library description. The live
 * particles fill the first m_LiveCount slots of m_Particles; Emit appends to them, Simulate ages,
 * moves and removes them, and Render draws them without changing them. Update takes its time step
 * from the system's clock, while Advance feeds the same two stages with fixed steps to run ahead.
 * Load sets the particle limit and m_LifetimeFactor, which SetEmission later uses to raise that
 * limit. MoveEmitter records the last movement, and Emit spreads new particles along it.
 */
#include "anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "anim/AttributeText.h"
#include "core/Clock.h"
#include "core/ClockGroup.h"
#include "core/Log.h"
#include "core/Random15.h"
#include "core/TimeManager.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextureManager.h"

namespace mw::misc::anim
{

namespace
{

constexpr const char* kChannel = "particle";

// Truncation toward zero into a range; NaN gives 0. Every float that becomes
// an integer goes through here, so no value from data can overflow.
double TruncateInto(double value, double low, double high)
{
    if (!(value == value))
        return 0.0;
    return std::trunc(std::clamp(value, low, high));
}

// Values outside the range stick at its ends: 40000.7 becomes 32767.
int16_t ToInt16(double value)
{
    return int16_t(TruncateInto(value, -32768.0, 32767.0));
}

// A colour component as a byte: above 255 gives 255, below 0 gives 0, others are truncated.
uint8_t ToByte(float value)
{
    return uint8_t(TruncateInto(value, 0.0, 255.0));
}

// A random value between low and high.
float Between(float low, float high)
{
    // One number is drawn even when low equals high, so the bounds do not change how far the
    // random sequence advances.
    return CParticleSystem::Random() * (high - low) + low;
}

void DestroyOwnedClock(core::CClock*& clock)
{
    if (clock)
        clock->GetGroup()->GetManager().DestroyClock(clock);
    clock = nullptr;
}

// Half of a life in whole milliseconds, at least 1 so that rates and colour steps stay finite.
unsigned HalfLife(unsigned life)
{
    return std::max(life / 2, 1u);
}

} // namespace

float CParticleSystem::Random()
{
    return float(core::Random15()) / 32767.0f;
}

// All systems draw from the same sequence, so a seed repeats a result only if the draws happen in
// the same order.
void CParticleSystem::SeedRandom(uint32_t state)
{
    core::SeedRandom15(state);
}

uint32_t CParticleSystem::GetRandomState()
{
    return core::GetRandom15State();
}

// Takes ownership of the clock, which may be null. The previous position starts equal to the
// current one, so no motion is seen before the first move.
CParticleSystem::CParticleSystem(core::CClock* clock)
    : m_Description(MakeDefaultParticleDescription()), m_Clock(clock), m_PreviousPosition(m_Description.Position)
{
}

// The clock is cloned because each system destroys its own; the surface pointer is simply shared.
CParticleSystem::CParticleSystem(const CParticleSystem& other)
    : m_Particles(other.m_Particles), m_Description(other.m_Description),
      m_Clock(other.m_Clock ? other.m_Clock->Clone() : nullptr), m_Surface(other.m_Surface),
      m_DirectionOffset(other.m_DirectionOffset), m_Total(other.m_Total),
      m_PreviousPosition(other.m_PreviousPosition), m_LifetimeFactor(other.m_LifetimeFactor),
      m_Accumulator(other.m_Accumulator), m_Rotation(other.m_Rotation), m_ScaleX(other.m_ScaleX),
      m_ScaleY(other.m_ScaleY), m_Emitting(other.m_Emitting), m_Moved(other.m_Moved), m_LiveCount(other.m_LiveCount)
{
}

CParticleSystem::~CParticleSystem()
{
    DestroyOwnedClock(m_Clock);
}

bool CParticleSystem::Load(const char* name)
{
    core::CFixedString88 key(name ? name : "");
    key.UpdateHash();
    return Load(key);
}

// On failure the current description and texture stay in place. Live particles are not touched
// either way, so a caller that wants a clean start calls Reset.
bool CParticleSystem::Load(const core::CFixedString& name)
{
    if (name.IsEmpty())
        return false;
    const ParticleDescription* description = CParticleLibrary::GetInstance().FindParticle(name);
    if (!description)
    {
        core::CLog::GetInstance().Print(kChannel, 3, "cannot load particle: %.*s", int(name.Length()),
                                        static_cast<const char*>(name.RawChars()));
        return false;
    }
    // A copy, so later changes of rate, size or flags stay within this system.
    m_Description = *description;
    ParticleDescription& d = m_Description;
    // The next MoveEmitter then counts as a placement, not as motion.
    m_Moved = 0;
    // Simulate reads these cached values, so a change of WindDirection needs them computed again.
    d.WindCos = std::cos(d.WindDirection);
    d.WindSin = std::sin(d.WindDirection);
    // A missing texture does not fail the load; the system still simulates, and Render draws
    // nothing.
    m_Surface = nullptr;
    if (!d.TexId.Get().IsEmpty())
    {
        m_Surface = graphics::CTextureManager::GetInstance().GetSurface(d.TexId.Get());
        if (!m_Surface)
            core::CLog::GetInstance().Print(kChannel, 2, "texture not found: %s", d.TexId.c_str());
    }
    // The negated tests also catch NaN. The description is left as it is, and EmitOne raises each
    // life to 1 ms.
    if (!(d.LifeTimeMin >= 1.0f) || !(d.LifeTimeMax >= 1.0f))
        core::CLog::GetInstance().Print(kChannel, 2, "particle %s: lifetimes below 1 ms are taken as 1 ms",
                                        d.Name.c_str());

    // The factor turns the rate into the number of particles to make room for: seconds of life,
    // plus half as much again. A rate of 30 with lives of 2000 ms gives 30 * 3 = 90. A burst keeps
    // 1 because its Emission is already a count.
    double factor = 1.0;
    if (!(d.Flags & kParticleBurst))
    {
        const double life = (d.Flags & kParticleEmitForever) ? d.LifeTimeMax : std::min(d.LifeTimeMax, d.SystemLifeTime);
        factor = life / 1000.0 * 1.5;
    }
    double n = TruncateInto(double(d.Emission) * factor, -1e12, 1e12);
    // A description limit below the need is a hard cap, and the negative factor stops SetEmission
    // from raising it. With a need of 90, a limit of 50 stays at 50, while a limit of 500 drops to
    // 90 and may grow again.
    if (double(d.MaxLifeParticles) < n)
    {
        n = d.MaxLifeParticles;
        m_LifetimeFactor = -1.0f;
    }
    else
        m_LifetimeFactor = float(factor);
    d.MaxLifeParticles = int32_t(std::clamp(n, 0.0, double(kMaxParticles)));
    return true;
}

// Rewinds time and rearms a burst, but keeps the description and the emitter's place. The slots
// stay allocated; a live count of zero is what empties the system.
void CParticleSystem::Reset()
{
    if (m_Clock)
        m_Clock->m_Elapsed = 0;
    m_Total = 0;
    m_Emitting = 1;
    m_LiveCount = 0;
}

void CParticleSystem::Update()
{
    // A clock running backwards moves no particle back in time.
    const int32_t delta = m_Clock ? std::max(m_Clock->m_Delta, 0) : 0;
    // Existing particles move first, so those made in this step do not also get the full step
    // applied to them. Without a clock the step is 0, yet a waiting burst is still emitted.
    Simulate(delta);
    Emit(delta);
}

void CParticleSystem::Advance(int32_t total, int32_t step)
{
    if (total <= 0 || step <= 0)
        return;
    const int32_t start = m_Clock ? m_Clock->m_Elapsed : 0;
    int64_t done = 0;
    // Stops short of the total so that the last step is never zero. A total of 50 in steps of 20
    // runs 20, 20 and 10; a total of 40 runs 20 and 20. The 64-bit counter keeps k * step from
    // overflowing.
    for (int64_t k = 1; k * step < total; ++k)
    {
        if (m_Clock)
            m_Clock->m_Elapsed = int32_t(uint32_t(start) + uint32_t(k * step));
        Simulate(step);
        Emit(step);
        done = k * step;
    }
    if (m_Clock)
        m_Clock->m_Elapsed = int32_t(uint32_t(start) + uint32_t(total));
    const int32_t rest = int32_t(total - done);
    Simulate(rest);
    Emit(rest);
}

void CParticleSystem::MoveEmitter(float x, float y)
{
    ParticleDescription& d = m_Description;
    const float dx = x - d.Position.x;
    const float dy = y - d.Position.y;
    const int16_t shiftX = ToInt16(dx);
    const int16_t shiftY = ToInt16(dy);
    const bool carry = (d.Flags & kParticleMoveWithEmitter) != 0;
    for (Particle& p : m_Particles)
    {
        // Origins are whole numbers, so they shift by the truncated distance, while carried
        // particles below move by the exact one.
        p.OriginX = ToInt16(double(p.OriginX) + shiftX);
        p.OriginY = ToInt16(double(p.OriginY) + shiftY);
        if (carry)
        {
            p.X += dx;
            p.Y += dy;
        }
    }
    // The offset turns emission against the motion. Moving right gives acos(0) negated, about
    // -1.57, and EmitOne then sends a particle with direction 0 to the left, as a trail.
    m_DirectionOffset = 0.0f;
    if ((d.Flags & kParticleFollowMotion) && (std::fabs(dx) > 0.0001f || std::fabs(dy) > 0.0001f))
    {
        const float length = std::sqrt(dx * dx + dy * dy);
        const float nx = dx / length;
        // Rounding could push the quotient just past 1, where acos returns NaN.
        const float ny = std::clamp(dy / length, -1.0f, 1.0f);
        m_DirectionOffset = std::acos(ny);
        if (nx > 0.0f)
            m_DirectionOffset = -m_DirectionOffset;
    }
    // A first placement makes both positions equal, so its particles are not strewn along the way
    // from the old place. Later moves keep the old position for Emit.
    if (m_Moved)
        m_PreviousPosition = d.Position;
    else
    {
        m_PreviousPosition = {x, y};
        m_Moved = 1;
    }
    d.Position = {x, y};
}

void CParticleSystem::SetEmission(float rate)
{
    ParticleDescription& d = m_Description;
    // Written so that NaN ends up here as well as zero and negative rates.
    if (!(rate > 0.0f))
    {
        d.Emission = 0.0f;
        return;
    }
    // The limit is raised but never lowered here. With a factor of 3, going from 30 to 60 per
    // second lifts it from 90 to 180, and going back leaves it at 180.
    if (m_LifetimeFactor > 0.0f)
    {
        const double n = std::floor(double(rate) * m_LifetimeFactor);
        if (n > double(d.MaxLifeParticles))
            d.MaxLifeParticles = n >= kMaxParticles ? int32_t(kMaxParticles) : int32_t(n);
    }
    d.Emission = rate;
}

void CParticleSystem::SetEmitterSize(float width, float height)
{
    m_Description.EmitterWidth = width;
    m_Description.EmitterHeight = height;
}

bool CParticleSystem::SetTexture(const char* name)
{
    graphics::CSurface* surface = graphics::CTextureManager::GetInstance().GetSurface(name);
    if (!surface)
        return false;
    m_Surface = surface;
    // Storing the name makes RefreshTexture fetch this texture later instead of the description's
    // first one.
    AssignName(m_Description.TexId.Get(), name);
    return true;
}

void CParticleSystem::RefreshTexture()
{
    // Unlike SetTexture, a failed lookup here clears the surface if null comes back, and Render
    // then skips the system.
    m_Surface = graphics::CTextureManager::GetInstance().GetSurface(m_Description.TexId.Get());
}

void CParticleSystem::SetAdditive(bool additive)
{
    if (additive)
        m_Description.Flags |= kParticleAdditive;
    else
        m_Description.Flags &= ~uint32_t(kParticleAdditive);
}

void CParticleSystem::SetClock(core::CClock* clock)
{
    // Without this test, setting the same clock again would destroy it and keep a dangling
    // pointer.
    if (clock == m_Clock)
        return;
    DestroyOwnedClock(m_Clock);
    m_Clock = clock;
}

void CParticleSystem::PauseClock(bool pause)
{
    if (m_Clock)
        m_Clock->Pause(pause);
}

int CParticleSystem::IsClockPaused() const
{
    // A pause count, not just a yes or no; any nonzero value reads as paused.
    return m_Clock ? m_Clock->GetPauseCount() : 0;
}

// Affects the size of each drawn image in Render, not particle positions or the emitter.
void CParticleSystem::SetScale(float x, float y)
{
    m_ScaleX = x;
    m_ScaleY = y;
}

void CParticleSystem::Emit(int32_t ms)
{
    ParticleDescription& d = m_Description;
    if (!(d.Flags & kParticleFollowMotion))
        m_DirectionOffset = 0.0f;
    int64_t count = 0;
    if (d.Flags & kParticleBurst)
    {
        // A burst fires once, and m_Emitting stays 0 until Reset sets it again.
        if (m_Emitting)
            count = int64_t(TruncateInto(d.Emission, 0.0, 65535.0));
        m_Emitting = 0;
    }
    else if ((d.Flags & kParticleEmitForever) || d.SystemLifeTime > float(m_Total))
    {
        // Time that is too short for a particle is carried over. At 20 per second the interval is
        // 50 ms: a step of 70 ms makes one particle and keeps 20, and the next step of 70 makes
        // one and keeps 40.
        m_Accumulator += float(ms);
        if (d.Emission > 0.0f && !(d.Flags & kParticleNoRateEmission))
        {
            // In single precision: 100 ms at 30 per second makes 3 particles, where double
            // precision would give 2.999... and only 2.
            const float interval = 1000.0f / d.Emission;
            count = int64_t(TruncateInto(m_Accumulator / interval, 0.0, 1e9));
            m_Accumulator -= float(count) * interval;
            // Rounding can leave the remainder slightly below zero.
            if (!(m_Accumulator >= 0.0f))
                m_Accumulator = 0.0f;
        }
        else
        {
            // Time must not pile up while the rate is off, or switching it on would release a
            // flood.
            m_Accumulator = 0.0f;
            count = 0;
        }
    }
    if (count <= 0)
        return;
    // Points backwards, from the current position to the previous one.
    const core::CPointF motion = m_PreviousPosition - d.Position;
    // Taking the larger of the two keeps live particles when the limit is below their number.
    // EmitOne relies on these slots being there.
    const size_t slots = std::max<size_t>(GetLimit(), m_LiveCount);
    if (m_Particles.size() < slots)
        m_Particles.resize(slots);
    for (int64_t i = 0; i < count; ++i)
    {
        // Spreads the births over the step, newest first: four particles in 100 ms start with ages
        // 0, 25, 50 and 75, and later ones sit further back along the motion.
        const float f = float(double(i) / double(count));
        const float born = f * float(ms);
        // Later particles of the step were born even earlier.
        if (born > d.LifeTimeMax)
            break;
        // Particles beyond the limit are dropped, not saved for the next step.
        if (m_LiveCount >= GetLimit())
            break;
        EmitOne(f, int32_t(TruncateInto(born, 0.0, 65535.0)), motion);
    }
}

// Gives an offset from the emitter's centre, before any rotation. An emitter type other than
// rectangle or ellipse acts as a point.
core::CPointF CParticleSystem::ShapeOffset()
{
    const ParticleDescription& d = m_Description;
    const float w = d.EmitterWidth;
    const float h = d.EmitterHeight;
    const bool outline = (d.Flags & kParticleEmitOnOutline) != 0;
    if (d.EmitterType == EmitterRectangle)
    {
        if (outline)
        {
            // A walk along the edges.
            const float l = Random() * (2 * w + 2 * h);
            if (l < w)
                return {w / 2 - l, -h / 2};
            if (l < w + h)
                return {w / 2, h / 2 + w - l};
            if (l < 2 * w + h)
                return {l - w - h - w / 2, h / 2};
            if (l < 2 * w + 2 * h)
                return {-w / 2, l - 2 * w - 2 * h + h / 2};
            // Reached when the draw hits the full length, which includes the case of an emitter of
            // size zero.
            return {-w / 2, -h / 2};
        }
        const float y = Random() * h - h / 2;
        const float x = Random() * w - w / 2;
        return {x, y};
    }
    if (d.EmitterType == EmitterEllipse)
    {
        if (outline)
        {
            const float t = Random() * 6.29f;
            return {w / 2 * std::cos(t), h / 2 * std::sin(t)};
        }
        const float rx = w / 2;
        const float ry = h / 2;
        // Points are drawn in the bounding box and kept if they fall inside the ellipse. A zero
        // width or height makes the test NaN, so such an emitter goes on to the fallback.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const float y = Random() * h - ry;
            const float x = Random() * w - rx;
            if (x * x / (rx * rx) + y * y / (ry * ry) <= 1.0f)
                return {x, y};
        }
        // The fallback cannot miss: it picks a column by angle, then a height within that column.
        // A half height of 10 gives y between -10 and 10.
        const float t = Random() * 3.145f;
        const float x = rx * std::cos(t);
        const float y0 = std::fabs(ry * std::sin(t));
        return {x, y0 - Random() * 2 * y0};
    }
    return {0.0f, 0.0f};
}

// Fills the next free slot; Emit has checked the limit and sized the pool. The age is set without
// moving the particle for that time.
void CParticleSystem::EmitOne(float f, int32_t ageMs, core::CPointF motion)
{
    const ParticleDescription& d = m_Description;
    Particle& p = m_Particles[m_LiveCount++];
    p.Age = uint16_t(ageMs);

    core::CPointF offset = ShapeOffset();
    const float r = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Offsets near zero are left alone, as dividing by a zero r would give NaN.
    if (std::fabs(offset.x) > 0.0001f || std::fabs(offset.y) > 0.0001f)
        offset = {offset.x / r, offset.y / r};
    // The minus signs make the object's rotation turn the shape the same way as Render turns the
    // images.
    const float a = d.EmitterAngle - m_DirectionOffset - m_Rotation;
    const float ca = std::cos(a);
    const float sa = std::sin(a);
    offset = core::CPointF{offset.x * ca + offset.y * sa, offset.y * ca - offset.x * sa} * r;
    core::CPointF position = d.Position + offset;
    // f runs from 0 at the current position towards 1 at the previous one.
    if (m_Moved)
        position = d.Position + motion * f + offset;
    p.X = position.x;
    p.Y = position.y;
    // Simulate uses this birthplace as the centre of radial and tangential acceleration, unless
    // the flag selects the emitter.
    p.OriginX = ToInt16(position.x);
    p.OriginY = ToInt16(position.y);

    p.RadialAcc = Between(d.RadialAccMin, d.RadialAccMax);
    p.Gravity = Between(d.GravityMin, d.GravityMax);
    p.Wind = (d.Flags & kParticleWind) ? Between(d.WindMin, d.WindMax) : 0.0f;
    p.TangentialAcc = Between(d.TangentialAccMin, d.TangentialAccMax);

    // The spread is centred on the direction. Angle 0 points to negative y and a quarter turn to
    // positive x.
    const float direction = d.Direction + m_DirectionOffset + m_Rotation - d.Spread / 2 + Random() * d.Spread;
    const float speed = Between(d.StartSpeedMin, d.StartSpeedMax);
    p.Vx = std::sin(direction) * speed;
    p.Vy = -std::cos(direction) * speed;

    p.Life = uint16_t(TruncateInto(Between(d.LifeTimeMin, d.LifeTimeMax), 1.0, double(kMaxLife)));
    const float half = float(HalfLife(p.Life));

    // Components in the order the draws are made: alpha, red, green, blue.
    const int16_t graphics::CColor::*const kOrder[4] = {&graphics::CColor::a, &graphics::CColor::r,
                                                        &graphics::CColor::g, &graphics::CColor::b};
    // Byte index of each in the particle's red, green, blue, alpha colours.
    constexpr int kByte[4] = {3, 0, 1, 2};
    // One offset per component serves all three colours, so a particle keeps its shift for its
    // whole life.
    float offsets[4];
    for (int c = 0; c < 4; ++c)
        offsets[c] = Random() * float(d.BaseVarColor.*kOrder[c]);
    for (int c = 0; c < 4; ++c)
    {
        const float start = float(d.StartColor.*kOrder[c]);
        const float mid = float(d.MidColor.*kOrder[c]);
        const float variation = float(d.VarColor.*kOrder[c]);
        // The start colour moves part of the way to the middle one. From 100 to 200 with a
        // variation of 51, it starts between 100 and 120 before the offset.
        p.StartColor[kByte[c]] = ToByte(start + Random() * (mid - start) * variation / 255.0f + offsets[c]);
        p.MidColor[kByte[c]] = ToByte(mid + offsets[c]);
        p.EndColor[kByte[c]] = ToByte(float(d.EndColor.*kOrder[c]) + offsets[c]);
    }

    const float* s = d.Size;
    const float sizeAdd = Random() * s[4];
    p.Size = s[0] + Random() * (s[1] - s[0]) * s[3] + sizeAdd;
    // Rates per millisecond that reach the middle size at half life and the end size at death.
    // Sizes 1, 2 and 0 over 1000 ms, without random parts, give 0.002 and then -0.004.
    p.SizeRate1 = (s[1] + sizeAdd - p.Size) / half;
    p.SizeRate2 = (s[2] - s[1]) / half;

    const float* spin = d.Spin;
    const float spinAdd = Random() * spin[4];
    const float base = m_DirectionOffset + spin[0] + m_Rotation;
    p.Angle = base + Random() * (spin[1] - spin[0]) * spin[3] + spinAdd;
    // The direction offset and rotation are in p.Angle too, so they cancel out and the spin speed
    // does not depend on them.
    p.AngleRate1 = (spin[1] + spinAdd + m_DirectionOffset + m_Rotation - p.Angle) / half;
    p.AngleRate2 = (spin[2] - spin[1]) / half;
    // About half the particles spin the other way from the same starting angle. The extra number
    // is drawn only with the flag set.
    if ((d.Flags & kParticleRandomSpin) && Random() > 0.5f)
    {
        p.AngleRate1 = -p.AngleRate1;
        p.AngleRate2 = -p.AngleRate2;
    }
}

void CParticleSystem::Simulate(int32_t ms)
{
    const ParticleDescription& d = m_Description;
    const float dt = float(ms) / 1000.0f;
    const uint32_t flags = d.Flags;
    for (unsigned i = 0; i < m_LiveCount;)
    {
        Particle& p = m_Particles[i];
        // Summed in 32 bits: a long step must not wrap a dying particle's age.
        const uint32_t age = uint32_t(p.Age) + uint32_t(std::max(ms, 0));
        if (age > p.Life)
        {
            // The last live particle fills the gap, and i stays put so that it is handled too. The
            // drawing order may change by this.
            p = m_Particles[--m_LiveCount];
            continue;
        }
        p.Age = uint16_t(age);
        // The age after the step picks the rate, so a step that crosses half life uses the second
        // rate throughout.
        if (p.Age < HalfLife(p.Life))
        {
            p.Angle += p.AngleRate1 * float(ms);
            p.Size += p.SizeRate1 * float(ms);
        }
        else
        {
            p.Angle += p.AngleRate2 * float(ms);
            p.Size += p.SizeRate2 * float(ms);
        }
        const core::CPointF centre = (flags & kParticleAccelerateAroundEmitter)
                                         ? d.Position
                                         : core::CPointF{float(p.OriginX), float(p.OriginY)};
        float h = p.X - centre.x;
        float k = p.Y - centre.y;
        // Makes the direction from the centre a unit vector; at the centre itself it stays near
        // zero, and so do both accelerations.
        if (std::fabs(h) > 0.0001f || std::fabs(k) > 0.0001f)
        {
            const float length = std::sqrt(h * h + k * k);
            h /= length;
            k /= length;
        }
        // Positive radial acceleration pushes outwards; the tangential one acts at a right angle
        // to it.
        float ax = p.RadialAcc * h - p.TangentialAcc * k;
        float ay = p.RadialAcc * k + p.TangentialAcc * h;
        if (flags & kParticleWind)
        {
            float wind = 0.0f;
            if (!(flags & kParticleWindBySize))
                wind = p.Wind;
            else if (p.Size > 0.00001f)
                wind = (flags & kParticleWindDividedBySize) ? p.Wind / p.Size : p.Wind * p.Size;
            ax += wind * d.WindCos;
            ay += wind * d.WindSin;
        }
        // Velocity changes before position, so the path depends on the step length; Advance cuts
        // long runs into steps for that reason.
        p.Vx += ax * dt;
        p.Vy += ay * dt;
        if (!(flags & kParticleGravityBySize))
            p.Vy += p.Gravity * dt;
        else if (p.Size > 0.00001f)
            p.Vy += ((flags & kParticleGravityDividedBySize) ? p.Gravity / p.Size : p.Gravity * p.Size) * dt;
        p.X += p.Vx * dt;
        p.Y += p.Vy * dt;
        ++i;
    }
    // Counted even with no particle alive, because Emit compares it with the system's lifetime.
    m_Total += uint32_t(std::max(ms, 0));
    if (m_LiveCount == 0)
        m_Particles.clear();
}

void CParticleSystem::Render(graphics::CRenderer& renderer)
{
    if (!m_Surface || renderer.GetColor().a == 0 || m_LiveCount == 0)
        return;
    renderer.PushBlendMode();
    renderer.SetBlendMode((m_Description.Flags & kParticleAdditive) ? graphics::BlendAdditive
                                                                     : graphics::BlendNormal);
    const float quadWidth = float(m_Surface->GetWidth()) * m_ScaleX;
    const float quadHeight = float(m_Surface->GetHeight()) * m_ScaleY;
    const bool animated = m_Surface->IsAnimated();
    for (unsigned i = 0; i < m_LiveCount; ++i)
    {
        const Particle& p = m_Particles[i];
        // Skips images too small to matter, and NaN sizes.
        if (!(p.Size >= 0.1f))
            continue;
        const float hw = p.Size * quadWidth / 2;
        const float hh = p.Size * quadHeight / 2;
        core::CPointF corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        if (std::fabs(p.Angle) > 0.01f)
        {
            const float c = std::cos(p.Angle);
            const float s = std::sin(p.Angle);
            for (core::CPointF& corner : corners)
                corner = {corner.x * c - corner.y * s, corner.x * s + corner.y * c};
        }
        // Moved after turning, so each image turns around its own centre.
        for (core::CPointF& corner : corners)
            corner = corner + core::CPointF{p.X, p.Y};

        const unsigned half = HalfLife(p.Life);
        const uint8_t* from = p.StartColor;
        const uint8_t* to = p.MidColor;
        // With a life of 1000, age 250 is halfway from start to middle colour, and age 750 halfway
        // from middle to end.
        float t = float(p.Age) / float(half);
        if (p.Age >= half)
        {
            from = p.MidColor;
            to = p.EndColor;
            t = float(p.Age - half) / float(half);
        }
        // An odd life can overshoot: life 5 has a half of 2, so age 5 would give 1.5.
        t = std::clamp(t, 0.0f, 1.0f);
        auto mix = [&](int c) { return int16_t(float(from[c]) + (float(to[c]) - float(from[c])) * t); };
        const graphics::CColor color{mix(0), mix(1), mix(2), mix(3)};
        // The particle's age picks the frame, so each one plays the animation from its own birth.
        const int frame = animated ? m_Surface->GetFrameAtTime(p.Age) : 0;
        graphics::DrawSurfaceQuadFrame(renderer, m_Surface, corners, frame, color);
    }
    renderer.PopBlendMode();
}

} // namespace mw::misc::anim
