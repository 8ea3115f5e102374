/*
 * Turns particle descriptions into one block of fixed-size records sorted by name, and looks them
 * up there. Load takes the block from the cache or has XML parsed, where the reader's callbacks
 * gather one description at a time into a vector that BuildImage sorts and packs. Both sources
 * give the same layout, so lookup does not care which was used. BuildImage, ValidateImage and
 * FindParticle must keep to the same name comparison, since the binary search relies on that
 * order.
 */
#include "anim/ParticleLibrary.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "anim/AttributeText.h"
#include "core/FileHelpers.h"
#include "core/Log.h"
#include "core/MappedFile.h"
#include "core/TextHelpers.h"
#include "core/XmlReader.h"

namespace mw::misc::anim
{

namespace
{

constexpr const char* kChannel = "particle";
constexpr const char* kCachePath = "properties/particles.bindump";

// The reader's state while one document is read.
struct DescriptionReader
{
    std::vector<ParticleDescription>& Out;
    ParticleDescription Current;
    // True while Current is open.
    bool Open = false;

    // Does nothing when no description is open, so it can be called at every element and once more
    // at the end.
    void Finish()
    {
        if (Open)
            Out.push_back(Current);
        Open = false;
    }
};

void OnStartElement(void* user, core::XmlStackEntry* stack, int depth)
{
    auto& reader = *static_cast<DescriptionReader*>(user);
    // Any element ends the open description; "particle" starts the next one.
    reader.Finish();
    // The name is compared by its stored length, without counting on a terminator.
    if (std::string_view(stack[depth].m_Name, stack[depth].m_NameLength) == "particle")
    {
        reader.Current = MakeDefaultParticleDescription();
        reader.Open = true;
    }
}

void ReadPair(std::string_view value, float& a, float& b)
{
    // The current values go in first, so a number that ReadNumbers does not write keeps its old
    // value.
    float v[2] = {a, b};
    ReadNumbers(value, v, 2);
    a = v[0];
    b = v[1];
}

void OnAttribute(void* user, core::XmlStackEntry*, int, core::XmlText nameText, core::XmlText valueText, bool)
{
    auto& reader = *static_cast<DescriptionReader*>(user);
    // Attributes of other elements, including children of a "particle", are dropped here, because
    // their start has closed the description.
    if (!reader.Open)
        return;
    ParticleDescription& d = reader.Current;
    const std::string_view name(nameText.m_Data, nameText.m_Length);
    // The length limit is applied once here, before any of the readers below sees the value.
    const std::string_view value = BoundAttributeValue(name, std::string_view(valueText.m_Data, valueText.m_Length),
                                                       CParticleLibrary::kMaxValueBytes, kChannel);
    struct FloatField
    {
        const char* Name;
        float ParticleDescription::*Field;
    };
    // Maps attribute names to float fields by member pointer, so another plain float needs only a
    // new row. Names must match exactly, as the data spells them ("emiter_angle").
    static constexpr FloatField kFloats[] = {
        {"emiter_angle", &ParticleDescription::EmitterAngle},
        {"emission", &ParticleDescription::Emission},
        {"direction", &ParticleDescription::Direction},
        {"wind_direction", &ParticleDescription::WindDirection},
        {"spread", &ParticleDescription::Spread},
        {"start_speed_min", &ParticleDescription::StartSpeedMin},
        {"start_speed_max", &ParticleDescription::StartSpeedMax},
        {"life_time_min", &ParticleDescription::LifeTimeMin},
        {"life_time_max", &ParticleDescription::LifeTimeMax},
        {"grav_min", &ParticleDescription::GravityMin},
        {"grav_max", &ParticleDescription::GravityMax},
        {"wind_min", &ParticleDescription::WindMin},
        {"wind_max", &ParticleDescription::WindMax},
        {"rad_acc_min", &ParticleDescription::RadialAccMin},
        {"rad_acc_max", &ParticleDescription::RadialAccMax},
        {"tang_acc_min", &ParticleDescription::TangentialAccMin},
        {"tang_acc_max", &ParticleDescription::TangentialAccMax},
        {"system_life_time", &ParticleDescription::SystemLifeTime},
    };
    struct ColorField
    {
        const char* Name;
        graphics::CColor ParticleDescription::*Field;
    };
    static constexpr ColorField kColors[] = {
        {"start_color", &ParticleDescription::StartColor}, {"mid_color", &ParticleDescription::MidColor},
        {"end_color", &ParticleDescription::EndColor},     {"var_color", &ParticleDescription::VarColor},
        {"base_var_color", &ParticleDescription::BaseVarColor},
    };
    for (const FloatField& f : kFloats)
        if (name == f.Name)
        {
            d.*f.Field = ReadNumber(value);
            return;
        }
    for (const ColorField& c : kColors)
        if (name == c.Name)
        {
            d.*c.Field = ReadArgbColor(value);
            return;
        }
    // These fields need their own readers. A name that matches nothing here either is ignored
    // without a message.
    if (name == "id")
        AssignName(d.Name.Get(), value);
    else if (name == "tex_id")
        AssignName(d.TexId.Get(), value);
    else if (name == "pos")
        ReadPair(value, d.Position.x, d.Position.y);
    else if (name == "emiter_size")
        ReadPair(value, d.EmitterWidth, d.EmitterHeight);
    else if (name == "size")
        ReadNumbers(value, d.Size, 5);
    else if (name == "spin")
        ReadNumbers(value, d.Spin, 5);
    else if (name == "emiter_type")
        d.EmitterType = ReadInteger(value);
    else if (name == "flags")
        d.Flags = uint32_t(ReadInteger(value));
    else if (name == "max_life_particles")
        d.MaxLifeParticles = ReadInteger(value);
}

bool IsRecordName(const TemplateName& name)
{
    return core::CFixedString::IsValidInImage(name.Bytes, sizeof(name.Bytes), 1, 88, true);
}

} // namespace

ParticleDescription MakeDefaultParticleDescription()
{
    // Zeroes every field first, so only those with another default are set below.
    ParticleDescription d{};
    InitImageName(d.Name.Bytes);
    InitImageName(d.TexId.Bytes);
    d.Unused = 0.0001f;
    for (graphics::CColor* c : {&d.StartColor, &d.MidColor, &d.EndColor, &d.VarColor, &d.BaseVarColor})
        *c = graphics::CColor{255, 255, 255, 255};
    return d;
}

CParticleLibrary& CParticleLibrary::GetInstance()
{
    static CParticleLibrary library;
    return library;
}

void CParticleLibrary::Clear()
{
    m_Image.Clear();
}

bool CParticleLibrary::Load()
{
    int version = 0;
    switch (m_Image.LoadCache(kCachePath, kParticleMagic, &ValidateImage, kChannel, version))
    {
    case CCacheImage::Result::Taken: return true;
    case CCacheImage::Result::Refused:
        core::ShowMessageFormat("Error",
                                "'properties/particles.bindump' has wrong format version or is corrupted.\n"
                                "Supported format: %i, format in bindump: %i",
                                int(kParticleVersion), version);
        return false;
    case CCacheImage::Result::Missing: break;
    }
    std::vector<ParticleDescription> descriptions;
    // Only a file that cannot be mapped (-1) leads to the folder. A malformed one returns 0, so
    // what was read from it is used and the folder is not searched.
    if (ReadXmlFile(u"properties/particle.xml", descriptions) < 0)
    {
        std::vector<std::u16string> list;
        core::FindFiles(list, u"properties/particles/*.xml");
        // In name order, so that the result does not depend on how the file system lists the folder.
        std::sort(list.begin(), list.end());
        // One unreadable file is logged and skipped, and the others still count. Malformed files
        // are already logged by ReadXmlFile.
        for (const std::u16string& path : list)
            if (ReadXmlFile(path, descriptions) < 0)
                core::CLog::GetInstance().Print(kChannel, 3, "Can't load particles: '%s'",
                                                core::WideToAnsi(path).c_str());
    }
    // With no descriptions at all this still makes a valid image of count 0, and Load succeeds.
    BuildImage(descriptions);
    return true;
}

int CParticleLibrary::ReadXmlFile(std::u16string_view path, std::vector<ParticleDescription>& out)
{
    uint32_t size = 0;
    const uint8_t* data = core::MapFile(path, size);
    if (!data)
        return -1;
    const bool parsed = ParseXml(reinterpret_cast<const char*>(data), size, out);
    // The mapping can go now, because the descriptions hold their names and values inside their
    // own records.
    core::UnmapFile(data);
    if (parsed)
        return 1;
    core::CLog::GetInstance().Print(kChannel, 2,
                                    "Particle file '%s' is malformed; the descriptions read before the fault are kept",
                                    core::WideToAnsi(path).c_str());
    return 0;
}

bool CParticleLibrary::ParseXml(const char* data, size_t size, std::vector<ParticleDescription>& out)
{
    DescriptionReader reader{out, MakeDefaultParticleDescription()};
    const bool parsed = core::ParseXml(data, size, &reader, &OnStartElement, &OnAttribute, nullptr, nullptr, nullptr);
    // There is no end-element callback, so the last description is still open here. Of three
    // "particle" elements, the first two are stored when the next one starts and the third by this
    // call. After an early stop, the open description is stored with the attributes read so far.
    reader.Finish();
    return parsed;
}

void CParticleLibrary::BuildImage(std::vector<ParticleDescription>& descriptions)
{
    // The stable sort keeps descriptions of equal name in the order they were read.
    std::stable_sort(descriptions.begin(), descriptions.end(),
                     [](const ParticleDescription& a, const ParticleDescription& b) {
                         return a.Name.Get().Compare(1, b.Name.Get()) < 0;
                     });
    const size_t bytes = descriptions.size() * sizeof(ParticleDescription);
    // Two descriptions take 8 + 2 * 384 = 776 bytes.
    uint8_t* image = m_Image.Allocate(kParticleHeaderBytes + bytes);
    const uint32_t header[2] = {kParticleMagic, uint32_t(descriptions.size())};
    std::memcpy(image, header, sizeof(header));
    // The copy is skipped for an empty vector, whose data pointer may be null.
    if (bytes)
        std::memcpy(image + kParticleHeaderBytes, descriptions.data(), bytes);
}

const ParticleDescription* CParticleLibrary::FindParticle(const core::CFixedString& name) const
{
    int64_t low = 0;
    // Signed 64-bit bounds let an empty library start with high = -1 and skip the loop; an
    // unsigned bound would wrap around.
    int64_t high = int64_t(GetCount()) - 1;
    while (low <= high)
    {
        const int64_t middle = low + (high - low) / 2;
        const ParticleDescription* d = GetDescription(uint32_t(middle));
        // Returns the first match the search meets, which among equal names need not be the lowest
        // index: of three records with one name it is index 1.
        if (d->Name.Get().Equals(1, name))
            return d;
        if (d->Name.Get().Compare(1, name) <= 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

uint32_t CParticleLibrary::GetCount() const
{
    // The count is the header's second word. Without an image it is 0, which makes GetDescription
    // and FindParticle return null.
    return m_Image.Data() ? ReadLe32(m_Image.Data() + 4) : 0;
}

const ParticleDescription* CParticleLibrary::GetDescription(uint32_t index) const
{
    if (index >= GetCount())
        return nullptr;
    // The result points into the image, so it must not be used after the image is replaced or
    // cleared.
    return reinterpret_cast<const ParticleDescription*>(m_Image.Data() + kParticleHeaderBytes) + index;
}

// The checks run in an order where each relies on those before it: size before the header is read,
// alignment before the bytes are treated as records, count before the records are walked. The size
// is divided instead of the count multiplied, so a huge count cannot overflow.
bool CParticleLibrary::ValidateImage(const uint8_t* image, size_t size, const char** reason)
{
    const char* fault = nullptr;
    if (!image || size < kParticleHeaderBytes || size > UINT32_MAX)
        fault = "image smaller than its header";
    else if (reinterpret_cast<uintptr_t>(image) % 4 != 0)
        fault = "image not 4-byte aligned";
    else if (ReadLe32(image) != kParticleMagic)
        fault = "magic";
    else if ((size - kParticleHeaderBytes) / sizeof(ParticleDescription) != ReadLe32(image + 4))
        fault = "count does not match the size";
    else
    {
        const auto* records = reinterpret_cast<const ParticleDescription*>(image + kParticleHeaderBytes);
        const uint32_t count = ReadLe32(image + 4);
        for (uint32_t i = 0; !fault && i < count; ++i)
        {
            // Names are checked before they are compared, and the previous record passed this
            // check one round earlier. Equal neighbours are accepted, since BuildImage keeps
            // duplicates.
            if (!IsRecordName(records[i].Name) || !IsRecordName(records[i].TexId))
                fault = "description names";
            else if (i > 0 && records[i - 1].Name.Get().Compare(1, records[i].Name.Get()) > 0)
                fault = "descriptions not sorted by name";
        }
    }
    // Also written on success, when it becomes null.
    if (reason)
        *reason = fault;
    return fault == nullptr;
}

} // namespace mw::misc::anim
