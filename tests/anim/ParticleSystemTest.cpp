/*
 * Runs particle systems without drawing them and checks limits, emission, motion, lifetimes,
 * reloading and copying against numbers worked out by hand. A test writes its descriptions into a
 * library file with Describe, builds systems from it with Make, and moves them either by Step,
 * which goes through the time manager and the system's clock, or by Advance, which steps the
 * system directly. The random generator is shared by all systems and seeded afresh for each test,
 * so ReferenceRandom can replay its sequence. Positions and ages are read from the live particles
 * at the front of the system's array.
 */
#include "anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/TimeManager.h"
#include "tests/anim/ParticleFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/TempDir.h"

using mw::misc::anim::CParticleLibrary;
using mw::misc::anim::CParticleSystem;
using mw::misc::anim::Particle;
using mw::test::NamedParticle;
using mw::test::ParticleDesc;

namespace
{

constexpr float kPi = 3.14159265f;

// The generator as the systems must draw from it.
struct ReferenceRandom
{
    // Must equal the seed the fixture passes to SeedRandom, or the two sequences differ from the
    // first draw.
    uint32_t State = 7;
    float Next()
    {
        // The product wraps at 32 bits, and bits 16 to 30 give a value from 0 to 1, both ends
        // included. From 7 the first state is 117649, whose upper part is 1, so the first draw is
        // 1/32767.
        State *= 16807u;
        return float((State >> 16) & 0x7FFF) / 32767.0f;
    }
};

// Particle systems on clocks of a time manager driven by hand, loading from
// a particle library written into a fresh folder.
class ParticleSystems : public testing::Test
{
protected:
    ParticleSystems() : m_Cwd(m_Dir.Path()), m_Time([this] { return m_Now; })
    {
        // The first frame is short by the manager's initial offset; later deltas are exact.
        m_Now += 20;
        m_Time.Update();
        // The generator's state belongs to the class, not to one system, so without this a test
        // would depend on those run before it.
        CParticleSystem::SeedRandom(7);
    }
    // The library is a singleton and would otherwise keep this test's descriptions for the next
    // one.
    ~ParticleSystems() override { CParticleLibrary::GetInstance().Clear(); }

    // Each call rewrites the same file, so descriptions needed together must go into one call.
    // ASSERT_TRUE needs a void function and only leaves this one; the caller carries on after a
    // failure.
    void Describe(const std::vector<ParticleDesc>& particles)
    {
        m_Dir.Write("properties/particle.xml", mw::test::XmlParticles(particles));
        ASSERT_TRUE(CParticleLibrary::GetInstance().Load());
    }
    // Describe({desc}), then a system of it.
    std::unique_ptr<CParticleSystem> MakeOnly(const ParticleDesc& desc)
    {
        Describe({desc});
        return Make(desc.Id.c_str());
    }
    std::unique_ptr<CParticleSystem> Make(const char* name)
    {
        auto system = std::make_unique<CParticleSystem>(m_Time.CreateClock());
        EXPECT_TRUE(system->Load(name)) << name;
        return system;
    }
    // One frame of ms milliseconds.
    void Step(CParticleSystem& system, int ms)
    {
        // The order matters: the manager reads m_Now, its update sets the clock's delta, and the
        // system's update then uses that delta. The check in between catches a delta that was
        // limited or rounded, which would spoil the expected numbers.
        m_Now += ms;
        m_Time.Update();
        ASSERT_EQ(system.GetClock()->m_Delta, ms);
        system.Update();
    }
    // Live particles fill the first GetParticleCount slots without gaps. The result is a copy, so
    // tests may sort it without disturbing the system.
    static std::vector<Particle> Live(const CParticleSystem& system)
    {
        std::vector<Particle> live;
        for (unsigned i = 0; i < system.GetParticleCount(); ++i)
            live.push_back(system.GetParticles()[i]);
        return live;
    }

    mw::test::CTempDir m_Dir;
    mw::test::CWorkingDir m_Cwd;
    mw::test::CLogCapture m_Log;
    // Declared before m_Time, so it already holds its value when the manager is built around the
    // callback that reads it.
    double m_Now = 1000;
    mw::core::CTimeManager m_Time;
};

TEST_F(ParticleSystems, LimitComesFromEmissionLifeAndMaximum)
{
    auto desc = [](const char* id, float emission, float life, float systemLife, int32_t max, uint32_t flags) {
        ParticleDesc p = NamedParticle(id, emission, flags);
        p.LifeMin = p.LifeMax = life;
        p.SystemLife = systemLife;
        p.MaxParticles = max;
        return p;
    };
    // A rate gives life in seconds x 1.5 x emission, capped by the maximum and by 512: 2 x 1.5 x
    // 30 = 90, while 1000 per second would give 3000 and stops at 512. The short system gives 4.5,
    // cut to 4. A negative maximum leaves no room at all.
    const struct
    {
        ParticleDesc desc;
        unsigned limit;
    } cases[] = {
        {desc("rate", 30, 2000, 10000, 1000, 0), 90},
        {desc("capped", 30, 2000, 10000, 50, 0), 50},
        {desc("beyond_512", 1000, 2000, 10000, 5000, 0), 512},
        {desc("short_system", 30, 2000, 100, 1000, 0), 4},         // min(2000, 100) / 1000 x 1.5 x 30
        {desc("forever", 30, 2000, 100, 1000, 0x800), 90},         // the system life is ignored
        {desc("burst", 40, 2000, 0, 100, 0x1000), 40},             // a count, factor 1
        {desc("negative_max", 30, 2000, 10000, -5, 0), 0},
    };
    std::vector<ParticleDesc> all;
    for (const auto& c : cases)
        all.push_back(c.desc);
    Describe(all);
    for (const auto& c : cases)
        EXPECT_EQ(Make(c.desc.Id.c_str())->GetLimit(), c.limit) << c.desc.Id;

    // A higher rate raises a rate-made limit (up to 512); a limit made by the maximum stays.
    auto rate = Make("rate");
    // 2 x 1.5 x 100 = 300, still under both the maximum of 1000 and the cap of 512.
    rate->SetEmission(100);
    EXPECT_EQ(rate->GetLimit(), 300u);
    rate->SetEmission(1000);
    EXPECT_EQ(rate->GetLimit(), 512u);
    // Negative rates are taken as 0.
    rate->SetEmission(-3);
    EXPECT_EQ(rate->GetEmission(), 0.0f);
    auto capped = Make("capped");
    capped->SetEmission(100);
    EXPECT_EQ(capped->GetLimit(), 50u);
}

TEST_F(ParticleSystems, RateEmissionSpreadsAgesOverTheStep)
{
    // 30 per second is one birth every 33.3 ms, so a 100 ms step holds three, aged 0, 33 and 66 at
    // its end. Lives of 5000 ms keep them all alive for the check.
    ParticleDesc p = NamedParticle("rate", 30, 0, 5000);
    p.SystemLife = 10000;
    auto system = MakeOnly(p);
    Step(*system, 100);
    std::vector<int> ages;
    for (const Particle& particle : Live(*system))
        ages.push_back(particle.Age);
    std::sort(ages.begin(), ages.end());
    EXPECT_EQ(ages, (std::vector<int>{0, 33, 66}));
    // The system stops emitting once it has run its life.
    for (int i = 0; i < 100; ++i)
        Step(*system, 100);
    const unsigned afterLife = system->GetParticleCount();
    Step(*system, 100);
    // No births are left, but older particles may still reach their 5000 ms, so the count may fall
    // and must not grow.
    EXPECT_LE(system->GetParticleCount(), afterLife);
    // 102 steps of 100 ms: the total keeps counting after the system's life of 10000 ms is over.
    EXPECT_EQ(system->GetTotal(), 10200u);
}

TEST_F(ParticleSystems, BurstFiresOnceAfterLoadAndAfterEachReset)
{
    // The life of 10000 ms is far longer than the test, so a steady count of 40 means no second
    // burst, not births hidden by deaths.
    ParticleDesc p = NamedParticle("burst", 40, 0x1000, 10000);
    auto system = MakeOnly(p);
    Step(*system, 20);
    EXPECT_EQ(system->GetParticleCount(), 40u);
    Step(*system, 20);
    Step(*system, 20);
    EXPECT_EQ(system->GetParticleCount(), 40u);
    system->Reset();
    EXPECT_EQ(system->GetParticleCount(), 0u);
    // Reset also takes the clock back to 0, and that lets the burst fire again on the next step.
    EXPECT_EQ(system->GetClock()->m_Elapsed, 0);
    Step(*system, 20);
    EXPECT_EQ(system->GetParticleCount(), 40u);
}

// A point emitter moving every particle up at 100 units per second with lives
// drawn between 250 and 2000 ms: after 20 frames of 100 ms the survivors, their
// lives and positions follow from the generator's sequence alone.
TEST_F(ParticleSystems, SeededRunGivesCountsLivesAndPositionsOfTheGeneratorSequence)
{
    // 10 per second over 100 ms frames is exactly one birth per frame, aged 0 at the frame's end.
    // Flag 0x800 makes the system ignore its own life, so emission does not stop during the run.
    ParticleDesc p = NamedParticle("fountain", 10, 0x800);
    p.EmitterType = 2;
    p.Pos[0] = 100;
    p.Pos[1] = 200;
    p.SpeedMin = p.SpeedMax = 100;
    p.LifeMin = 250;
    p.LifeMax = 2000;
    auto system = MakeOnly(p);
    constexpr int kFrames = 20;
    for (int i = 0; i < kFrames; ++i)
        Step(*system, 100);

    // 18 draws per particle, the life the sixth (radial, gravity, tangential,
    // direction, speed, life, 4 colour offsets, 4 start colours, 2 size, 2 spin).
    ReferenceRandom random;
    struct Expected
    {
        int age;
        int life;
        float y;
    };
    std::vector<Expected> expected;
    // Particle k is born in frame k and has moved in each later frame. The first one is 1900 ms
    // old at the end, if it lives that long, and has climbed 190 units to y = 10.
    for (int k = 0; k < kFrames; ++k)
    {
        // All 18 draws are taken even where minimum and maximum are equal; leaving one out would
        // shift the draws of each later particle.
        float draws[18];
        for (float& d : draws)
            d = random.Next();
        // Maps the draw from 0..1 onto 250..2000 ms, cutting off the fraction.
        const int life = int(draws[5] * 1750.0f + 250.0f);
        const int age = 100 * (kFrames - 1 - k);
        // A particle whose age equals its life is still alive. The dead are left out only after
        // their draws were taken, which keeps the sequence in step.
        if (age <= life)
            expected.push_back({age, life, 200.0f - 10.0f * float(kFrames - 1 - k)});
    }
    // Equal states after 20 x 18 = 360 draws also reveal an extra or missing draw that changes no
    // position.
    EXPECT_EQ(CParticleSystem::GetRandomState(), random.State);
    std::sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) { return a.age < b.age; });

    std::vector<Particle> live = Live(*system);
    // Slot order need not be birth order. The ages are 100 ms apart and thus unique, so sorting
    // pairs each particle with its expectation.
    std::sort(live.begin(), live.end(), [](const Particle& a, const Particle& b) { return a.Age < b.Age; });
    ASSERT_EQ(live.size(), expected.size());
    // These bounds make sure that some particles died and some survived; otherwise the lives would
    // go untested.
    ASSERT_GT(expected.size(), 3u);
    ASSERT_LT(expected.size(), size_t(kFrames));
    for (size_t i = 0; i < live.size(); ++i)
    {
        EXPECT_EQ(live[i].Age, expected[i].age) << i;
        EXPECT_EQ(live[i].Life, expected[i].life) << i;
        EXPECT_FLOAT_EQ(live[i].X, 100.0f) << i;
        EXPECT_FLOAT_EQ(live[i].Y, expected[i].y) << i;
    }
}

TEST_F(ParticleSystems, EachEmitterShapePlacesParticlesInsideOrOnIt)
{
    // Emitter at (50, 60), 40 x 20, 400 particles at once.
    auto shape = [](const char* id, int32_t type, uint32_t flags, float angle) {
        // A count of 400 fired at once stays below the limit of 512, so none are held back.
        ParticleDesc p = NamedParticle(id, 400, 0x1000 | flags);
        p.Pos[0] = 50;
        p.Pos[1] = 60;
        p.EmitterType = type;
        p.EmitterSize[0] = 40;
        p.EmitterSize[1] = 20;
        p.EmitterAngle = angle;
        return p;
    };
    using Check = std::function<bool(float x, float y)>;
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    // onShape gets coordinates relative to the emitter's centre, so a 40 x 20 shape reaches 20 and
    // 10; the ellipse uses their squares, 400 and 100. The spreads are the least extents accepted,
    // which fails particles that satisfy the shape but bunch up in one place. Flag 0x1000000 puts
    // births on the outline instead of the area.
    const struct
    {
        ParticleDesc desc;
        Check onShape;
        float spreadX;
        float spreadY;
    } cases[] = {
        {shape("rect_area", 0, 0, 0), [](float x, float y) { return std::fabs(x) <= 20.001f && std::fabs(y) <= 10.001f; },
         35, 17},
        {shape("rect_outline", 0, 0x1000000, 0),
         [&](float x, float y) {
             // Staying within the bounds is not enough for the outline: at least one coordinate
             // must also lie on an edge.
             return std::fabs(x) <= 20.001f && std::fabs(y) <= 10.001f &&
                    (near(std::fabs(x), 20) || near(std::fabs(y), 10));
         },
         39, 19},
        {shape("ellipse_area", 1, 0, 0), [](float x, float y) { return x * x / 400 + y * y / 100 <= 1.0001f; }, 30, 15},
        {shape("ellipse_outline", 1, 0x1000000, 0),
         [](float x, float y) { return std::fabs(x * x / 400 + y * y / 100 - 1) < 1e-3f; }, 39, 19},
        {shape("point", 5, 0, 0), [](float x, float y) { return x == 0 && y == 0; }, 0, 0},
        // Turned a quarter: the rectangle stands 20 wide and 40 high.
        {shape("rect_turned", 0, 0, kPi / 2),
         [](float x, float y) { return std::fabs(x) <= 10.001f && std::fabs(y) <= 20.001f; }, 17, 35},
    };
    std::vector<ParticleDesc> all;
    for (const auto& c : cases)
        all.push_back(c.desc);
    Describe(all);
    for (const auto& c : cases)
    {
        auto system = Make(c.desc.Id.c_str());
        Step(*system, 20);
        ASSERT_EQ(system->GetParticleCount(), 400u) << c.desc.Id;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        int off = 0;
        for (const Particle& particle : Live(*system))
        {
            const float x = particle.X - 50;
            const float y = particle.Y - 60;
            // Counts the misses, so one failure reports how many of the 400 are off the shape.
            off += !c.onShape(x, y);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        EXPECT_EQ(off, 0) << c.desc.Id;
        EXPECT_GE(maxX - minX, c.spreadX) << c.desc.Id;
        EXPECT_GE(maxY - minY, c.spreadY) << c.desc.Id;
    }
}

TEST_F(ParticleSystems, AccelerationsMoveParticlesStepByStep)
{
    // One still particle at (100, 200), then frames of 100 ms: semi-implicit
    // steps give 0.01 x a x (1 + 2 + ... + n) of travel under a constant pull.
    auto one = [](const char* id, uint32_t flags) {
        ParticleDesc p = NamedParticle(id, 1, 0x1000 | flags);
        p.EmitterType = 2;
        p.Pos[0] = 100;
        p.Pos[1] = 200;
        // Far longer than the frames run here, so the particle cannot die before it is measured.
        p.LifeMin = p.LifeMax = 5000;
        return p;
    };
    ParticleDesc gravity = one("gravity", 0);
    // Three frames give 0.01 x 1000 x (1 + 2 + 3) = 60 down.
    gravity.GravityMin = gravity.GravityMax = 1000;
    ParticleDesc wind = one("wind", 0x100000);
    wind.WindMin = wind.WindMax = 500;
    wind.WindDirection = kPi / 2; // down
    // Flag 0x40000 scales gravity by the particle's size: at size 2 the travel doubles to 120.
    ParticleDesc bySize = one("gravity_by_size", 0x40000);
    bySize.GravityMin = bySize.GravityMax = 1000;
    bySize.Size[0] = bySize.Size[1] = bySize.Size[2] = 2;
    ParticleDesc divided = bySize;
    divided.Id = "gravity_divided";
    // Adding 0x80000 divides by the size instead, which halves the travel to 30.
    divided.Flags |= 0x80000;
    // Flag 0x100000 turns the wind on and 0x200000 multiplies it by the size: 0.01 x 500 x 2 x 6 =
    // 60. With no direction set here, the wind blows to the right.
    ParticleDesc windBySize = one("wind_by_size", 0x100000 | 0x200000);
    windBySize.WindMin = windBySize.WindMax = 500;
    windBySize.Size[0] = windBySize.Size[1] = windBySize.Size[2] = 2;
    // Pushed away from and around the emitter, which has moved 100 below the particle.
    ParticleDesc radial = one("radial", 0x2000000);
    // With the emitter moved to (100, 300), the line from it to the particle points straight up,
    // so the 60 units come out as a negative dy.
    radial.RadialMin = radial.RadialMax = 1000;
    ParticleDesc tangential = one("tangential", 0x2000000);
    tangential.TangentialMin = tangential.TangentialMax = 1000;
    const struct
    {
        ParticleDesc desc;
        int frames;
        float dx;
        float dy;
    } cases[] = {
        {gravity, 3, 0, 60}, {wind, 3, 0, 30}, {bySize, 3, 0, 120}, {divided, 3, 0, 30}, {windBySize, 3, 60, 0},
        // Straight out along the line from the emitter.
        {radial, 3, 0, -60},
        // Square to it; later frames bend the path, as the line to the emitter turns.
        {tangential, 1, 10, 0},
    };
    std::vector<ParticleDesc> all;
    for (const auto& c : cases)
        all.push_back(c.desc);
    Describe(all);
    for (const auto& c : cases)
    {
        auto system = Make(c.desc.Id.c_str());
        // This step only gives birth to the particle, at age 0 and unmoved; the counted frames
        // begin after the emitter has moved. Without that move the particle would sit on the
        // emitter, and radial and tangential pushes would have no line to follow.
        Step(*system, 100);
        ASSERT_EQ(system->GetParticleCount(), 1u);
        system->MoveEmitter(100, 300);
        for (int i = 0; i < c.frames; ++i)
            Step(*system, 100);
        const Particle& particle = system->GetParticles()[0];
        EXPECT_NEAR(particle.X - 100, c.dx, 1e-3f) << c.desc.Id;
        EXPECT_NEAR(particle.Y - 200, c.dy, 1e-3f) << c.desc.Id;
    }
}

TEST_F(ParticleSystems, MovingEmitterTurnsTrailsAndSpreadsTheirBirthPlaces)
{
    // Flag 0x2000 ties the emission direction to the emitter's motion; without it direction 0 is
    // up, as in the seeded run.
    ParticleDesc trail = NamedParticle("trail", 10, 0x1000 | 0x2000);
    trail.EmitterType = 2;
    trail.SpeedMin = trail.SpeedMax = 100;
    trail.LifeMin = trail.LifeMax = 5000;
    // Flag 0x800000 makes live particles move along with their emitter.
    ParticleDesc carried = NamedParticle("carried", 1, 0x1000 | 0x800000);
    carried.EmitterType = 2;
    carried.LifeMin = carried.LifeMax = 5000;
    Describe({trail, carried});

    auto system = Make("trail");
    // The first move only sets the starting place; the second one is the motion that the burst
    // follows and is spread along.
    system->MoveEmitter(100, 200);
    system->MoveEmitter(110, 200); // to the right
    Step(*system, 20);
    ASSERT_EQ(system->GetParticleCount(), 10u);
    float minX = 1e9f, maxX = -1e9f;
    for (const Particle& particle : Live(*system))
    {
        // Direction 0 follows the motion backwards: to the left.
        EXPECT_NEAR(particle.Vx, -100, 1e-3f);
        EXPECT_NEAR(particle.Vy, 0, 1e-3f);
        minX = std::min(minX, particle.X);
        maxX = std::max(maxX, particle.X);
    }
    // Spread back along the way the emitter came, 1/10 of the move apart.
    EXPECT_NEAR(maxX, 110, 1e-3f);
    // Ten births share a move of 10 units, so they sit at 110, 109 and so on down to 101.
    EXPECT_NEAR(minX, 110 - 0.9f * 10, 1e-3f);

    auto moving = Make("carried");
    Step(*moving, 20);
    const float before = moving->GetParticles()[0].X;
    // No step follows, so the shift of the live particle must come from MoveEmitter itself.
    moving->MoveEmitter(30, 0);
    EXPECT_FLOAT_EQ(moving->GetParticles()[0].X, before + 30);
    EXPECT_EQ(moving->GetParticles()[0].OriginX, int16_t(30));
}

TEST_F(ParticleSystems, ZeroAndOneMillisecondLivesAreClampedAndStayFinite)
{
    // A burst, as a rate-made limit for lives of 0 ms is 0.
    ParticleDesc zero = NamedParticle("zero", 5, 0x1000, 0);
    // Mid values of 3 and 2 leave a change to spread over the first half of the life. Half of 1 ms
    // is 0 in whole milliseconds, and dividing by it would give an infinite rate.
    zero.Size[1] = 3;
    zero.Spin[1] = 2;
    ParticleDesc one = zero;
    one.Id = "one";
    one.LifeMin = one.LifeMax = 1;
    Describe({zero, one});
    for (const char* name : {"zero", "one"})
    {
        auto system = Make(name);
        Step(*system, 10);
        ASSERT_GT(system->GetParticleCount(), 0u) << name;
        for (const Particle& particle : Live(*system))
        {
            EXPECT_EQ(particle.Life, 1) << name;
            EXPECT_TRUE(std::isfinite(particle.SizeRate1) && std::isfinite(particle.AngleRate1)) << name;
        }
        Step(*system, 10);
        for (const Particle& particle : Live(*system))
            EXPECT_TRUE(std::isfinite(particle.Size) && std::isfinite(particle.Angle)) << name;
    }
    EXPECT_TRUE(m_Log.Contains("particle zero: lifetimes below 1 ms are taken as 1 ms"));
}

TEST_F(ParticleSystems, LongStepsEndLongLivesInsteadOfWrappingTheirAge)
{
    // Close to the 65535 that a 16-bit age can hold, so one more short step passes both the life
    // and the wrap.
    ParticleDesc p = NamedParticle("long", 1, 0x1000, 65500);
    auto system = MakeOnly(p);
    system->Advance(20, 20);
    ASSERT_EQ(system->GetParticleCount(), 1u);
    system->Advance(65480, 65480);
    ASSERT_EQ(system->GetParticleCount(), 1u);
    EXPECT_EQ(system->GetParticles()[0].Age, 65480);
    // 65,580 ms would wrap a 16-bit age to 44 and bring the particle back.
    system->Advance(100, 100);
    EXPECT_EQ(system->GetParticleCount(), 0u);
}

TEST_F(ParticleSystems, PreRunStepsTheClockAndSimulation)
{
    ParticleDesc p = NamedParticle("steady", 50, 0x800, 10000);
    auto system = MakeOnly(p);
    const int32_t start = system->GetClock()->m_Elapsed;
    for (int32_t nothing : {0, -500})
    {
        // A length of zero or less runs no step at all, so not even the first birth happens.
        system->Advance(nothing, 20);
        EXPECT_EQ(system->GetParticleCount(), 0u);
    }
    // A step of 0 would never use up the 1000 ms, and a negative one would move away from the end,
    // so both are refused.
    system->Advance(1000, 0);
    system->Advance(1000, -20);
    EXPECT_EQ(system->GetParticleCount(), 0u);
    // 50 steps of 20 ms at 50 per second give one birth each. The first is born at the end of step
    // one and ages through the other 49, to 980 ms.
    system->Advance(1000, 20);
    EXPECT_EQ(system->GetClock()->m_Elapsed, start + 1000);
    EXPECT_EQ(system->GetTotal(), 1000u);
    EXPECT_EQ(system->GetParticleCount(), 50u);
    uint16_t oldest = 0;
    for (const Particle& particle : Live(*system))
        oldest = std::max(oldest, particle.Age);
    EXPECT_EQ(oldest, 980);
}

TEST_F(ParticleSystems, ReloadingALowerLimitKeepsLiveParticlesWithinTheirSlots)
{
    ParticleDesc many = NamedParticle("many", 300, 0x1000, 100);
    ParticleDesc few = NamedParticle("few", 1000, 0x800, 1000);
    // The rate alone would allow 1500, so this maximum sets the limit of 10, far below the 300
    // particles alive at the reload.
    few.MaxParticles = 10;
    Describe({many, few});
    auto system = Make("many");
    Step(*system, 20);
    ASSERT_EQ(system->GetParticleCount(), 300u);
    ASSERT_TRUE(system->Load("few"));
    EXPECT_EQ(system->GetLimit(), 10u);
    Step(*system, 20);
    EXPECT_EQ(system->GetParticleCount(), 300u); // no slot past the old ones is written
    // The old particles live 100 ms and are 20 ms old here. Five more steps take them to 120, so
    // all 300 go and the new description can emit, up to its limit of 10.
    for (int i = 0; i < 5; ++i)
        Step(*system, 20);
    EXPECT_LE(system->GetParticleCount(), 10u);
    EXPECT_GT(system->GetParticleCount(), 0u);
}

TEST_F(ParticleSystems, UnknownNamesKeepThePreviousDescription)
{
    ParticleDesc p = NamedParticle("known", 5);
    // A missing texture is logged and leaves the surface null, but the description itself still
    // loads.
    p.TexId = "no_such_surface";
    auto system = MakeOnly(p);
    EXPECT_TRUE(m_Log.Contains("[particle][2]: texture not found: no_such_surface"));
    EXPECT_EQ(system->GetSurface(), nullptr);
    EXPECT_FALSE(system->Load("nope"));
    EXPECT_TRUE(m_Log.Contains("[particle][3]: cannot load particle: nope"));
    // An empty name fails like an unknown one, and neither failure touches the loaded description
    // or its emission.
    EXPECT_FALSE(system->Load(""));
    EXPECT_STREQ(system->GetDescription().Name.c_str(), "known");
    EXPECT_FLOAT_EQ(system->GetEmission(), 5);
}

TEST_F(ParticleSystems, CopiesRunOnAClonedClock)
{
    ParticleDesc p = NamedParticle("copied", 100, 0x800, 10000);
    auto system = MakeOnly(p);
    Step(*system, 100);
    // Paused before copying, so the copy has a pause state to take over as well as an elapsed
    // time.
    system->PauseClock(true);
    CParticleSystem copy(*system);
    ASSERT_NE(copy.GetClock(), system->GetClock());
    EXPECT_EQ(copy.GetClock()->m_Elapsed, system->GetClock()->m_Elapsed);
    EXPECT_EQ(copy.IsClockPaused(), 1);
    EXPECT_EQ(copy.GetParticleCount(), system->GetParticleCount());
    // Resuming the copy must leave the original paused, which a shared clock could not do.
    copy.PauseClock(false);
    EXPECT_EQ(copy.IsClockPaused(), 0);
    EXPECT_EQ(system->IsClockPaused(), 1);
    copy.Advance(100, 20);
    // 100 ms at 100 per second adds 10 to the copy. Comparing with the original's present count
    // also shows that the original did not grow along with it.
    EXPECT_EQ(copy.GetParticleCount(), system->GetParticleCount() + 10);
}

} // namespace
