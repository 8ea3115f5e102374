/*
 * Builds and serves a table of sound declarations held as one flat byte image: a header with a
 * count, then records of fixed size. Load takes the binary cache when its header passes the size
 * checks, and otherwise compiles the XML, whose parser callbacks append records of the same layout
 * to a vector. GetDeclaration decodes one record by index, whichever way the image came. Every
 * load path starts with Free, so a pointer into the previous image is dead after any load, even a
 * failed one.
 */
#include "sound/SoundRegistry.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "core/XmlReader.h"

namespace mw::sound
{
namespace
{

const char kCacheFile[] = "properties/sounds.bindump";
const char kXmlFile[] = "properties/sounds.xml";
// Attribute values are read through a buffer of this size, terminator included.
constexpr size_t kValueBuffer = 1024;

// Assembles the value from single bytes, lowest first, so neither the alignment of p nor the
// machine's byte order matters: the bytes 2C 01 00 00 give 300.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

float ReadF32(const uint8_t* p)
{
    const uint32_t bits = ReadU32(p);
    float v;
    // Copies the bit pattern unchanged; reading the integer through a float pointer would break
    // the aliasing rules.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void WriteF32(uint8_t* p, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteU32(p, bits);
}

// Copies an in-image fixed string into out after checking its header: the
// expected capacity, a length below it and a zero after the characters. The
// stored hash may be stale and is recomputed. The image may be unaligned
// (pack data), so only bytes are read.
bool CopyImageString(const uint8_t* field, uint16_t capacity, core::CFixedString& out)
{
    const uint16_t length = uint16_t(field[0] | field[1] << 8);
    const uint16_t storedCapacity = uint16_t(field[2] | field[3] << 8);
    const uint8_t* chars = field + core::CFixedString::kHeaderBytes;
    // The order of the tests matters: chars[length] is read only once length is known to be below
    // the capacity. A length equal to the capacity is refused, as it leaves no room for the zero.
    if (storedCapacity != capacity || length >= capacity || chars[length] != 0)
        return false;
    out.AssignN(1, chars, length);
    out.UpdateHash(1);
    return true;
}

// The state of one XML compile: records are appended to the image as their
// "sound" elements start.
struct SCompiler
{
    explicit SCompiler(std::vector<uint8_t>& image) : m_Image(image) {}

    std::vector<uint8_t>& m_Image;
    // Byte offset of the current record, or -1 when there is none.
    long long m_Current = -1;
    // Flags of the open "sound_group" elements, innermost last.
    std::vector<uint32_t> m_Groups;
    bool m_ValueCut = false;

    static bool Is(const core::XmlText& text, std::string_view name)
    {
        return std::string_view(text.m_Data, text.m_Length) == name;
    }
    static bool Is(const core::XmlStackEntry& entry, std::string_view name)
    {
        return std::string_view(entry.m_Name, entry.m_NameLength) == name;
    }

    // The address holds only until the image next grows, because a resize can move the vector's
    // storage. That is why the offset is kept and the address is worked out anew at each use.
    // Needs an open record: m_Current must not be -1.
    uint8_t* Record() { return m_Image.data() + m_Current; }
    core::CFixedString* StringAt(size_t offset)
    {
        return reinterpret_cast<core::CFixedString*>(Record() + offset);
    }

    void StartSound()
    {
        m_Current = (long long)m_Image.size();
        // The zero fill makes 0 the value of every number the XML leaves out. The three strings
        // are set up in place afterwards, because CopyImageString refuses a field that does not
        // carry its expected capacity.
        m_Image.resize(m_Image.size() + kSoundRecordBytes, 0);
        core::CFixedString::CreateAt(Record() + kSoundRecordFile, 1, kSoundFileCapacity);
        core::CFixedString::CreateAt(Record() + kSoundRecordId, 1, kSoundNameCapacity);
        core::CFixedString::CreateAt(Record() + kSoundRecordGroup, 1, kSoundNameCapacity);
    }

    void EndSound()
    {
        if (m_Current < 0)
            return;
        // Only the innermost group counts; flags are not inherited. A sound in a group without
        // flags gets 0 even if the group around that one loads on demand, and so does a sound
        // outside any group.
        WriteU32(Record() + kSoundRecordFlags, m_Groups.empty() ? 0 : m_Groups.back());
        m_Current = -1;
    }

    void Attribute(const core::XmlText& name, const core::XmlText& text)
    {
        // Values pass through a bounded buffer, as the declarations always have.
        char value[kValueBuffer];
        size_t length = text.m_Length;
        // One byte is kept for the closing zero, which strtof and strtoll need to find the end: a
        // value of 2000 characters keeps its first 1023.
        if (length > kValueBuffer - 1)
        {
            length = kValueBuffer - 1;
            m_ValueCut = true;
            core::CLog::GetInstance().Print("sound", 2, "Sound declaration attribute '%.*s' cut to %zu characters",
                                            int(name.m_Length), name.m_Data, length);
        }
        std::memcpy(value, text.m_Data, length);
        value[length] = 0;

        if (m_Current < 0)
        {
            // With no record open, the value goes to the innermost open group, and attributes
            // other than flags are dropped. The word is searched for anywhere in the text, so it
            // may stand among others. Each flags value replaces the group's earlier one.
            if (Is(name, "flags") && !m_Groups.empty())
                m_Groups.back() = std::string_view(value, length).find("load_on_demand") != std::string_view::npos
                                      ? kSoundFlagLoadOnDemand
                                      : 0;
            return;
        }
        if (Is(name, "id"))
        {
            StringAt(kSoundRecordId)->AssignN(1, value, length);
            StringAt(kSoundRecordId)->UpdateHash(1);
        }
        else if (Is(name, "file"))
        {
            // Brings paths to one spelling, with forward slashes and lower-case ASCII letters:
            // Effects\Hit.WAV becomes effects/hit.wav. Other bytes stay as they are, and the
            // length does not change.
            for (size_t i = 0; i < length; ++i)
            {
                const char c = value[i];
                value[i] = c == '\\' ? '/' : (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
            }
            StringAt(kSoundRecordFile)->AssignN(1, value, length);
        }
        else if (Is(name, "group_template"))
            StringAt(kSoundRecordGroup)->AssignN(1, value, length);
        else if (Is(name, "balance"))
            WriteF32(Record() + kSoundRecordBalance, ParseFloat(value));
        else if (Is(name, "volume"))
            WriteF32(Record() + kSoundRecordVolume, ParseFloat(value));
        else if (Is(name, "concurrent_sound_play_delay"))
            WriteF32(Record() + kSoundRecordDelay, ParseFloat(value));
        else if (Is(name, "speed"))
            WriteF32(Record() + kSoundRecordSpeed, ParseFloat(value));
        else if (Is(name, "priority"))
            WriteU32(Record() + kSoundRecordPriority, uint32_t(ParseInt(value)));
        else if (Is(name, "repeat"))
            WriteU32(Record() + kSoundRecordRepeat, uint32_t(ParseInt(value)));
        else if (Is(name, "max_concurrent_sound_play"))
            WriteU32(Record() + kSoundRecordMaxConcurrent, uint32_t(ParseInt(value)));
    }

    // Decimal texts as the C library reads them: leading blanks skipped,
    // trailing text ignored, no number = 0; integers saturate at 32 bits.
    static float ParseFloat(const char* text) { return std::strtof(text, nullptr); }
    static int32_t ParseInt(const char* text)
    {
        // Parsed in 64 bits so that values beyond 32 bits can be clamped rather than wrapped:
        // 3000000000 becomes 2147483647.
        const long long v = std::strtoll(text, nullptr, 10);
        if (v > INT32_MAX)
            return INT32_MAX;
        if (v < INT32_MIN)
            return INT32_MIN;
        return int32_t(v);
    }

    // The user pointer is the SCompiler that LoadXml hands to ParseXml; it lives on that method's
    // stack for the duration of the parse.
    static SCompiler& From(void* user) { return *static_cast<SCompiler*>(user); }
    static void OnStart(void* user, core::XmlStackEntry* stack, int depth)
    {
        // A group starts with flags 0, and its own flags attribute then fills the entry pushed
        // here.
        if (Is(stack[depth], "sound"))
            From(user).StartSound();
        else if (Is(stack[depth], "sound_group"))
            From(user).m_Groups.push_back(0);
    }
    static void OnAttribute(void* user, core::XmlStackEntry*, int, core::XmlText name, core::XmlText value, bool)
    {
        From(user).Attribute(name, value);
    }
    static void OnEnd(void* user, core::XmlStackEntry* stack, int depth)
    {
        if (Is(stack[depth], "sound"))
            From(user).EndSound();
        else if (Is(stack[depth], "sound_group") && !From(user).m_Groups.empty())
            From(user).m_Groups.pop_back();
    }
};

} // namespace

CSoundRegistry::~CSoundRegistry()
{
    Free();
}

bool CSoundRegistry::IsImageHeaderValid(const void* data, size_t size)
{
    if (!data || size < kSoundImageHeaderBytes || size > UINT32_MAX)
        return false;
    // The count is widened to 64 bits so that the product below is not cut to 32 bits, where a
    // huge count could appear to fit. Bytes after the last record are accepted.
    const uint64_t count = ReadU32(static_cast<const uint8_t*>(data) + 4);
    return kSoundImageHeaderBytes + count * kSoundRecordBytes <= size;
}

bool CSoundRegistry::Load()
{
    Free();
    core::CResourceFileSystem& files = core::CResourceFileSystem::GetInstance();
    uint32_t size = 0;
    const void* data = files.LoadFile(kCacheFile, size);
    if (data)
    {
        // TakeImage resets m_FromFile through Free, so the flag can be set only after it succeeds.
        // When it refuses the data, the buffer still belongs to this method and is freed here
        // before the XML is tried.
        if (TakeImage(data, size))
        {
            m_FromFile = true;
            return true;
        }
        files.FreeFile(data);
        core::CLog::GetInstance().Print("sound", 3, "%s is corrupted (%u bytes); reading %s instead", kCacheFile,
                                        unsigned(size), kXmlFile);
    }
    return LoadXml(kXmlFile);
}

bool CSoundRegistry::TakeImage(const void* data, size_t size)
{
    Free();
    if (!IsImageHeaderValid(data, size))
        return false;
    // The bytes are borrowed, not copied, and must outlive their use here. Free leaves them alone
    // unless Load has set m_FromFile.
    m_Image = static_cast<const uint8_t*>(data);
    m_Size = uint32_t(size);
    return true;
}

bool CSoundRegistry::LoadXml(const char* path)
{
    Free();
    core::CResourceFileSystem& files = core::CResourceFileSystem::GetInstance();
    uint32_t size = 0;
    const void* data = files.LoadFile(path, size);
    if (!data)
        return false;

    // Room for the header comes first, so records land at their final offsets; the magic and the
    // count are written once parsing has shown how many there are.
    m_Built.assign(kSoundImageHeaderBytes, 0);
    SCompiler compiler(m_Built);
    const bool parsed = core::ParseXml(static_cast<const char*>(data), size, &compiler, &SCompiler::OnStart,
                                       &SCompiler::OnAttribute, nullptr, &SCompiler::OnEnd, nullptr);
    files.FreeFile(data);
    // A parse error is only logged, and the method still returns true. A record whose end was not
    // reached is counted too, with flags 0.
    if (!parsed)
        core::CLog::GetInstance().Print("sound", 2, "%s is not well-formed; the sounds read before the error are kept",
                                        path);

    const size_t count = (m_Built.size() - kSoundImageHeaderBytes) / kSoundRecordBytes;
    WriteU32(m_Built.data(), kSoundImageMagic);
    WriteU32(m_Built.data() + 4, uint32_t(count));
    // Taken only after the last record was appended, since growth could move the storage and leave
    // m_Image dangling.
    m_Image = m_Built.data();
    m_Size = uint32_t(m_Built.size());
    m_Owned = true;
    return true;
}

void CSoundRegistry::Free()
{
    // This must come before m_Image and m_FromFile are reset, as they tell what to give back and
    // whether to. A second call finds both cleared and does nothing more.
    if (m_FromFile && m_Image)
        core::CResourceFileSystem::GetInstance().FreeFile(m_Image);
    m_Built.clear();
    m_Built.shrink_to_fit();
    m_Image = nullptr;
    m_Size = 0;
    m_Owned = false;
    m_FromFile = false;
}

uint32_t CSoundRegistry::GetCount() const
{
    return m_Image ? ReadU32(m_Image + 4) : 0;
}

bool CSoundRegistry::GetDeclaration(uint32_t index, SSoundDeclaration& out) const
{
    // Without an image the count is 0, so this test also keeps a null m_Image from being read.
    if (index >= GetCount())
        return false;
    const uint8_t* record = m_Image + kSoundImageHeaderBytes + size_t(index) * kSoundRecordBytes;
    // Names are copied one after another, so a failure can leave out partly overwritten: with a
    // bad id, m_File already holds the new path. Use out only when the result is true.
    if (!CopyImageString(record + kSoundRecordFile, kSoundFileCapacity, out.m_File) ||
        !CopyImageString(record + kSoundRecordId, kSoundNameCapacity, out.m_Id) ||
        !CopyImageString(record + kSoundRecordGroup, kSoundNameCapacity, out.m_GroupTemplate))
    {
        core::CLog::GetInstance().Print("sound", 2, "Sound declaration %u has malformed names and is skipped",
                                        unsigned(index));
        return false;
    }
    out.m_Balance = ReadF32(record + kSoundRecordBalance);
    out.m_Volume = ReadF32(record + kSoundRecordVolume);
    // The casts restore the sign of values stored as raw 32-bit patterns: FFFFFFFE reads back as
    // -2.
    out.m_Priority = int32_t(ReadU32(record + kSoundRecordPriority));
    out.m_Repeat = int32_t(ReadU32(record + kSoundRecordRepeat));
    out.m_MaxConcurrent = int32_t(ReadU32(record + kSoundRecordMaxConcurrent));
    out.m_Flags = ReadU32(record + kSoundRecordFlags);
    out.m_ConcurrentDelay = ReadF32(record + kSoundRecordDelay);
    out.m_Speed = ReadF32(record + kSoundRecordSpeed);
    return true;
}

} // namespace mw::sound
