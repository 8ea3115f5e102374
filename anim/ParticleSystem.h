#pragma once

#include <cstdint>
#include <vector>

#include "anim/ParticleLibrary.h"
#include "core/FixedString.h"
#include "core/Point.h"

namespace mw::core
{
class CClock;
}

namespace mw::graphics
{
class CRenderer;
class CSurface;
} // namespace mw::graphics

namespace mw::misc::anim
{

// One live particle.
struct Particle
{
    // Radians; its rates of change in the first and second half of the life (radians per ms).
    float Angle;
    float AngleRate1;
    float AngleRate2;
    // A factor of the texture's size; its rates per ms in the two halves.
    float Size;
    float SizeRate1;
    float SizeRate2;
    // Units per second squared.
    float Gravity;
    float Wind;
    float RadialAcc;
    float TangentialAcc;
    // Milliseconds; Life is at most 65500 and at least 1.
    uint16_t Life;
    uint16_t Age;
    // Red, green, blue, alpha.
    uint8_t StartColor[4];
    uint8_t MidColor[4];
    uint8_t EndColor[4];
    // Position in the system's space and velocity in units per second.
    float X;
    float Y;
    float Vx;
    float Vy;
    // The truncated emission point, shifted when the emitter moves: the
    // centre of radial and tangential acceleration unless the description
    // says otherwise.
    int16_t OriginX;
    int16_t OriginY;
};

// One particle emitter with its live particles (sparkles, trails, smoke):
// it copies a description from the particle library, emits from a
// rectangle, an ellipse or a point, moves its particles under gravity, wind,
// radial and tangential acceleration, interpolates their size, angle and
// colour over the two halves of their life, and draws each as a textured
// quad. It runs on a clock of its own, which it owns. At most 512 particles
// live at once, stored contiguously; a dead particle's slot takes the last
// live one, so nothing is allocated per particle. Log channel "particle".
class CParticleSystem
{
public:
    static constexpr unsigned kMaxParticles = 512;
    // Life never exceeds this many milliseconds.
    static constexpr unsigned kMaxLife = 65500;

    // The default description, the given clock (owned; null: none yet),
    // emitting, no particles.
    explicit CParticleSystem(core::CClock* clock);
    // A copy of everything, with a clone of the clock.
    CParticleSystem(const CParticleSystem& other);
    CParticleSystem& operator=(const CParticleSystem&) = delete;
    ~CParticleSystem();

    // Copies the named description and computes the particle limit. False
    // for an empty name, and for a name the library lacks ("cannot load
    // particle: %s"; the previous description stays). Live particles stay.
    bool Load(const core::CFixedString& name);
    bool Load(const char* name);
    // Starts over: clock time 0, nothing simulated, no particles, emitting (a burst fires again).
    void Reset();
    // One frame: simulates and emits over the clock's last delta.
    void Update();
    // Pre-runs total milliseconds in steps of step ms, moving the clock
    // along; nothing when either is 0 or less.
    void Advance(int32_t total, int32_t step);
    // Moves the emitter; the particles of the next step are spread back along the way.
    void MoveEmitter(float x, float y);
    void SetEmitterPosition(float x, float y) { MoveEmitter(x, y); }
    // Particles per second (a count for bursts); may raise the limit up to 512.
    void SetEmission(float rate);
    void SetEmitterSize(float width, float height);
    // The surface to draw with; false (nothing changed) when no surface has the name.
    bool SetTexture(const char* name);
    // Looks the description's surface up again (null when it is gone).
    void RefreshTexture();
    // The description's additive flag (kParticleAdditive).
    void SetAdditive(bool additive);
    bool IsAdditive() const { return (m_Description.Flags & kParticleAdditive) != 0; }
    // The description's flags word, as loaded or as last set; setting
    // kParticleNoRateEmission stops new particles while the live ones fly on.
    uint32_t GetFlags() const { return m_Description.Flags; }
    void SetFlags(uint32_t flags) { m_Description.Flags = flags; }
    // Takes the clock (owned) and destroys the old one.
    void SetClock(core::CClock* clock);
    // Pauses or resumes the clock one level.
    void PauseClock(bool pause);
    // The clock's nested pause count (0: running).
    int IsClockPaused() const;
    unsigned GetParticleCount() const { return m_LiveCount; }
    // Draws every live particle of at least a tenth of the texture's size.
    void Render(graphics::CRenderer& renderer);

    // Set by particle objects: radians added to emission and spin angles,
    // and the drawing scale of the quads.
    void SetRotation(float radians) { m_Rotation = radians; }
    float GetRotation() const { return m_Rotation; }
    void SetScale(float x, float y);
    core::CPointF GetScale() const { return {m_ScaleX, m_ScaleY}; }
    // Whether the emitter has moved since the last Load; the particle object clears it.
    bool IsMoved() const { return m_Moved != 0; }
    void SetMoved(bool moved) { m_Moved = moved ? 1 : 0; }

    const ParticleDescription& GetDescription() const { return m_Description; }
    core::CPointF GetEmitterPosition() const { return m_Description.Position; }
    core::CPointF GetEmitterSize() const { return {m_Description.EmitterWidth, m_Description.EmitterHeight}; }
    float GetEmission() const { return m_Description.Emission; }
    // The most particles that may live at once (0..512).
    unsigned GetLimit() const { return unsigned(m_Description.MaxLifeParticles); }
    const Particle* GetParticles() const { return m_Particles.data(); }
    const graphics::CSurface* GetSurface() const { return m_Surface; }
    core::CClock* GetClock() const { return m_Clock; }
    // Milliseconds simulated since the last Reset.
    uint32_t GetTotal() const { return m_Total; }

    // The generator all systems share (core/Random15.h), as a fraction:
    // Random15() / 32767.
    static float Random();
    static void SeedRandom(uint32_t state);
    static uint32_t GetRandomState();

private:
    void Emit(int32_t ms);
    void Simulate(int32_t ms);
    // Sets up particle index m_LiveCount, born ageMs ago at fraction f of the step.
    void EmitOne(float f, int32_t ageMs, core::CPointF motion);
    core::CPointF ShapeOffset();

    // The live particles are the first m_LiveCount entries.
    std::vector<Particle> m_Particles;
    // A copy of the loaded description; its position is the emitter's and
    // its MaxLifeParticles the limit.
    ParticleDescription m_Description;
    // Owned.
    core::CClock* m_Clock = nullptr;
    // Null when the description names no known surface.
    graphics::CSurface* m_Surface = nullptr;
    // Radians: emission turned along the motion (kParticleFollowMotion).
    float m_DirectionOffset = 0.0f;
    uint32_t m_Total = 0;
    core::CPointF m_PreviousPosition;
    // The limit per particle second, or -1 when max_life_particles set it.
    float m_LifetimeFactor = -1.0f;
    // Milliseconds not yet turned into particles.
    float m_Accumulator = 0.0f;
    float m_Rotation = 0.0f;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    uint8_t m_Emitting = 1;
    uint8_t m_Moved = 0;
    uint16_t m_LiveCount = 0;
};

} // namespace mw::misc::anim
