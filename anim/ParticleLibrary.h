#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "anim/CacheImage.h"
#include "anim/ClipTemplate.h"
#include "core/FixedString.h"
#include "graphics/Color.h"

namespace mw::misc::anim
{

// Description flag bits (ParticleDescription::Flags).
enum ParticleFlags : uint32_t
{
    kParticleAdditive = 0x200,
    kParticleEmitForever = 0x800,
    kParticleBurst = 0x1000,
    kParticleFollowMotion = 0x2000,
    kParticleNoRateEmission = 0x8000,
    kParticleRandomSpin = 0x20000,
    kParticleGravityBySize = 0x40000,
    kParticleGravityDividedBySize = 0x80000,
    kParticleWind = 0x100000,
    kParticleWindBySize = 0x200000,
    kParticleWindDividedBySize = 0x400000,
    kParticleMoveWithEmitter = 0x800000,
    kParticleEmitOnOutline = 0x1000000,
    kParticleAccelerateAroundEmitter = 0x2000000,
};

// Emitter shapes (ParticleDescription::EmitterType); any other value emits from a point.
enum ParticleEmitterType : int32_t
{
    EmitterRectangle = 0,
    EmitterEllipse = 1,
};

// One particle emitter as described in data: the 384-byte record of the
// "PAR" image and of the cache file (little-endian). Times in milliseconds,
// angles in radians (0 points up, growing clockwise), speeds in units per
// second, accelerations in units per second squared. The XML attribute of
// each field is named beside it.
struct ParticleDescription
{
    TemplateName Name;             // "id"
    core::CPointF Position;        // "pos": the emitter position
    float Direction;               // "direction"
    float Spread;                  // "spread"
    float StartSpeedMax;           // "start_speed_max"
    float StartSpeedMin;           // "start_speed_min"
    float RadialAccMax;            // "rad_acc_max"
    float RadialAccMin;            // "rad_acc_min"
    float TangentialAccMax;        // "tang_acc_max"
    float TangentialAccMin;        // "tang_acc_min"
    float GravityMax;              // "grav_max"
    float GravityMin;              // "grav_min"
    float WindMax;                 // "wind_max"
    float WindMin;                 // "wind_min"
    float LifeTimeMax;             // "life_time_max"
    float LifeTimeMin;             // "life_time_min"
    int32_t MaxLifeParticles;      // "max_life_particles"; a loaded system keeps its limit here
    float Emission;                // "emission": particles per second, a count for bursts
    float Unused;                  // never read; 0.0001
    float SystemLifeTime;          // "system_life_time": emission stops after it
    uint32_t Flags;                // "flags": ParticleFlags
    float WindDirection;           // "wind_direction"
    int32_t EmitterType;           // "emiter_type": ParticleEmitterType
    float EmitterWidth;            // "emiter_size"
    float EmitterHeight;
    float EmitterAngle;            // "emiter_angle"
    float Spin[5];                 // "spin": start, mid, end, variation, random addition
    float Size[5];                 // "size": the same five, factors of the texture's size
    graphics::CColor StartColor;   // "start_color"
    graphics::CColor MidColor;     // "mid_color"
    graphics::CColor EndColor;     // "end_color"
    graphics::CColor VarColor;     // "var_color"
    graphics::CColor BaseVarColor; // "base_var_color"
    float WindCos;                 // computed by the particle system on load
    float WindSin;
    TemplateName TexId;            // "tex_id": the surface name
};
static_assert(sizeof(ParticleDescription) == 384);
static_assert(offsetof(ParticleDescription, MaxLifeParticles) == 160);
static_assert(offsetof(ParticleDescription, Flags) == 176);
static_assert(offsetof(ParticleDescription, Spin) == 200);
static_assert(offsetof(ParticleDescription, StartColor) == 240);
static_assert(offsetof(ParticleDescription, WindCos) == 280);
static_assert(offsetof(ParticleDescription, TexId) == 288);

// A description with the defaults of a new record: empty names (with their
// true hashes), colours 255 in every component, everything else 0.
ParticleDescription MakeDefaultParticleDescription();

// The "PAR" image: u32 magic, u32 count, then count descriptions sorted by name.
constexpr uint32_t kParticleMagic = 0x01524150;
constexpr uint32_t kParticleVersion = 1;
constexpr size_t kParticleHeaderBytes = 8;

// Every particle description of the game, sorted by name for lookup: the
// cache file "properties/particles.bindump" as the resource file system
// gives it, or an image packed from "properties/particle.xml" (or, without
// it, every "properties/particles/*.xml") read from disk. Systems copy the
// description they load. The library never writes a cache file. Log channel
// "particle". Main thread only.
class CParticleLibrary
{
public:
    // Bytes an attribute value may take; longer ones are cut (logged).
    static constexpr size_t kMaxValueBytes = 256;

    // The library of the program, created empty on first use.
    static CParticleLibrary& GetInstance();
    CParticleLibrary() = default;
    ~CParticleLibrary() = default;
    CParticleLibrary(const CParticleLibrary&) = delete;
    CParticleLibrary& operator=(const CParticleLibrary&) = delete;

    // Releases the image, then takes the cache file or, when it is missing,
    // packs the XML descriptions. A cache of another format, or one that
    // fails the checks of ValidateImage, is reported ("Error", "... has wrong
    // format version or is corrupted ...") and leaves the library empty
    // (XML is not tried): then false. True otherwise.
    bool Load();

    // The description of that name, or null.
    const ParticleDescription* FindParticle(const core::CFixedString& name) const;

    // Whether size bytes hold a sound "PAR" image: the magic, (size - 8) / 384
    // equal to the count, both names of every record of capacity 88 with
    // their true hashes, and the records in name order. With reason, the
    // first fault found is described there.
    static bool ValidateImage(const uint8_t* image, size_t size, const char** reason = nullptr);

    // Reads the descriptions of an XML document and appends them to out.
    // False when the XML reader stopped at one of its limits (what was read
    // before stays in out).
    static bool ParseXml(const char* data, size_t size, std::vector<ParticleDescription>& out);

    // Gives the image back; the library is empty afterwards.
    void Clear();

    const uint8_t* GetImage() const { return m_Image.Data(); }
    size_t GetSize() const { return m_Image.Size(); }
    uint32_t GetCount() const;
    // The description at index (in name order), or null.
    const ParticleDescription* GetDescription(uint32_t index) const;

private:
    // Reads one XML file from disk into out: -1 when it cannot be mapped, 0 when malformed, 1 when read.
    static int ReadXmlFile(std::u16string_view path, std::vector<ParticleDescription>& out);
    // Sorts the descriptions by name and packs them into an owned image.
    void BuildImage(std::vector<ParticleDescription>& descriptions);

    // The image: the cache file, or the descriptions packed from XML.
    CCacheImage m_Image;
};

} // namespace mw::misc::anim
