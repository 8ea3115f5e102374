/*
 * Builds the same particle descriptions as an XML document and as a binary cache image, so that
 * tests can load either form and compare the results. Both writers start from one plain struct
 * whose defaults already give a usable particle. The XML side joins attribute strings and leaves
 * the descriptions in the caller's order. The cache side sorts them by name and writes fixed-size
 * records behind a short header. A field added to the struct has to be added to both writers, or
 * the two forms stop agreeing.
 */
#pragma once

// Particle descriptions as plain data, and the two forms the program reads
// them in: XML and the "PAR" cache image, whose writer puts every field at
// its offset byte by byte, independently of the library's record.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/anim/ClipFixtures.h"

namespace mw::test
{

// The defaults are the fixture's own and differ from what the library assumes for absent
// attributes. MaxParticles is 512 here, for instance, while a description without attributes loads
// with 0. Colours are packed as ARGB with alpha in the top byte.
struct ParticleDesc
{
    std::string Id;
    std::string TexId;
    float Pos[2] = {};
    float Direction = 0, Spread = 0;
    float SpeedMin = 0, SpeedMax = 0;
    float RadialMin = 0, RadialMax = 0;
    float TangentialMin = 0, TangentialMax = 0;
    float GravityMin = 0, GravityMax = 0;
    float WindMin = 0, WindMax = 0;
    float LifeMin = 1000, LifeMax = 1000;
    int32_t MaxParticles = 512;
    float Emission = 0;
    float SystemLife = 0;
    uint32_t Flags = 0;
    float WindDirection = 0;
    int32_t EmitterType = 0;
    float EmitterSize[2] = {};
    float EmitterAngle = 0;
    float Spin[5] = {};
    float Size[5] = {1, 1, 1, 0, 0};
    uint32_t StartArgb = 0xFFFFFFFF, MidArgb = 0xFFFFFFFF, EndArgb = 0xFFFFFFFF;
    uint32_t VarArgb = 0xFFFFFFFF, BaseVarArgb = 0xFFFFFFFF;
};

// A description of that name whose particles all live lifeMs.
inline ParticleDesc NamedParticle(const std::string& id, float emission = 0, uint32_t flags = 0, float lifeMs = 1000)
{
    ParticleDesc desc;
    desc.Id = id;
    desc.Emission = emission;
    desc.Flags = flags;
    desc.LifeMin = desc.LifeMax = lifeMs;
    return desc;
}

inline std::string XmlParticle(const ParticleDesc& p)
{
    auto f = [](const char* name, float v) { return std::string(" ") + name + "=\"" + XmlNumber(v) + "\""; };
    // The 64-bit parameter holds both the signed counts and the full unsigned range of the flags,
    // so 0x80000000 is written as 2147483648 and not as a negative number.
    auto i = [](const char* name, int64_t v) { return std::string(" ") + name + "=\"" + std::to_string(v) + "\""; };
    auto c = [](const char* name, uint32_t v) { return std::string(" ") + name + "=\"" + XmlColor(v) + "\""; };
    std::string x = "<particle id=\"" + p.Id + "\"";
    // An empty texture name leaves the attribute out altogether, while the binary record always
    // has room for the name.
    if (!p.TexId.empty())
        x += " tex_id=\"" + p.TexId + "\"";
    // The attribute names, including the spelling "emiter", have to match what the library reads,
    // otherwise the value would be left at its default. Ids and texture names are inserted
    // unescaped, so they must not contain quotes, ampersands or angle brackets.
    x += " pos=\"" + XmlNumbers(p.Pos, 2) + "\" emiter_size=\"" + XmlNumbers(p.EmitterSize, 2) + "\" size=\"" +
         XmlNumbers(p.Size, 5) + "\" spin=\"" + XmlNumbers(p.Spin, 5) + "\"";
    x += f("direction", p.Direction) + f("spread", p.Spread) + f("start_speed_min", p.SpeedMin) +
         f("start_speed_max", p.SpeedMax) + f("rad_acc_min", p.RadialMin) + f("rad_acc_max", p.RadialMax) +
         f("tang_acc_min", p.TangentialMin) + f("tang_acc_max", p.TangentialMax) + f("grav_min", p.GravityMin) +
         f("grav_max", p.GravityMax) + f("wind_min", p.WindMin) + f("wind_max", p.WindMax) +
         f("life_time_min", p.LifeMin) + f("life_time_max", p.LifeMax) + f("emission", p.Emission) +
         f("system_life_time", p.SystemLife) + f("wind_direction", p.WindDirection) +
         f("emiter_angle", p.EmitterAngle);
    x += i("max_life_particles", p.MaxParticles) + i("flags", p.Flags) + i("emiter_type", p.EmitterType);
    x += c("start_color", p.StartArgb) + c("mid_color", p.MidArgb) + c("end_color", p.EndArgb) +
         c("var_color", p.VarArgb) + c("base_var_color", p.BaseVarArgb);
    return x + "/>\n";
}

inline std::string XmlParticles(const std::vector<ParticleDesc>& particles)
{
    std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<particles>\n";
    for (const ParticleDesc& p : particles)
        x += XmlParticle(p);
    return x + "</particles>\n";
}

// The order of the writes is the record layout, so moving one shifts every field after it. The
// name takes 96 bytes, the values 192 and the texture name another 96, which makes 384 bytes a
// record.
inline void WriteParticleRecord(CByteWriter& w, const ParticleDesc& p)
{
    w.Name(p.Id);
    w.F32s(p.Pos, 2);
    // In the record the maximum comes before the minimum for each of these pairs, the reverse of
    // the order in ParticleDesc.
    for (float v : {p.Direction, p.Spread, p.SpeedMax, p.SpeedMin, p.RadialMax, p.RadialMin, p.TangentialMax,
                    p.TangentialMin, p.GravityMax, p.GravityMin, p.WindMax, p.WindMin, p.LifeMax, p.LifeMin})
        w.F32(v);
    w.U32(uint32_t(p.MaxParticles));
    w.F32(p.Emission);
    w.F32(0.0001f);
    w.F32(p.SystemLife);
    w.U32(p.Flags);
    w.F32(p.WindDirection);
    w.U32(uint32_t(p.EmitterType));
    w.F32s(p.EmitterSize, 2);
    w.F32(p.EmitterAngle);
    w.F32s(p.Spin, 5);
    w.F32s(p.Size, 5);
    for (uint32_t argb : {p.StartArgb, p.MidArgb, p.EndArgb, p.VarArgb, p.BaseVarArgb})
        w.Color(argb);
    w.F32(0); // the wind direction's cosine and sine are computed on load
    w.F32(0);
    w.Name(p.TexId);
}

// The "PAR" image: magic, count, the records sorted by name.
inline std::vector<uint8_t> WriteParticleCache(std::vector<ParticleDesc> particles)
{
    // The library refuses a cache whose records are not in name order. The vector is taken by
    // value, so sorting leaves the caller's list alone, and the stable sort keeps equal names in
    // their given order.
    std::stable_sort(particles.begin(), particles.end(),
                     [](const ParticleDesc& a, const ParticleDesc& b) { return a.Id < b.Id; });
    CByteWriter w;
    // Written low byte first this gives the letters PAR followed by the byte 1, which is the
    // format version.
    w.U32(0x01524150);
    w.U32(uint32_t(particles.size()));
    for (const ParticleDesc& p : particles)
        WriteParticleRecord(w, p);
    return w.Bytes();
}

} // namespace mw::test
