/*
 * Serves files out of one pack image that is mapped into memory and searched in place, without
 * copying file data. The constructor maps the pack, has FindImageFault check the whole directory,
 * and only then sets the members that lookups use. After a failure m_Image is not set, and lookups
 * find nothing. Find builds a normalised key with MakeKey and tries the entries of the chosen
 * language before the plain ones; LoadFile, GetEntry and OpenStream all build on it. An optional
 * thread reads through the image ahead of use, and the destructor waits for it before unmapping.
 */
#include "core/PackFile.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/FileHelpers.h"
#include "core/Log.h"
#include "core/MappedFile.h"

namespace mw::core
{

static_assert(std::endian::native == std::endian::little, "pack images are read in place as little-endian");

namespace
{

// The file data of an empty entry that sits at the very end of the pack,
// where a pointer into the image would be its end.
const uint8_t g_EmptyEntryData[1] = {};

uint32_t ReadU32(const uint8_t* p)
{
    // Put together byte by byte, so p needs no alignment.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

const PackEntry* FindPackEntry(const CFixedString& key, const PackEntry* first, const PackEntry* end)
{
    if (!first || end <= first)
        return nullptr;
    // The order is that of CFixedString::Compare (unsigned bytes, a prefix
    // first), taken through memcmp, which reads long shared prefixes faster.
    const std::string_view keyText(static_cast<const char*>(key.RawChars()), key.Length());
    // Signed, because high becomes -1 when the key sorts before the first entry, and that has to
    // end the loop.
    int64_t low = 0, high = int64_t(end - first) - 1;
    while (low <= high)
    {
        const int64_t mid = (low + high) / 2;
        if (first[mid].Name().Equals(1, key))
            return &first[mid];
        if (first[mid].NameView().compare(keyText) <= 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return nullptr;
}

std::pair<const PackEntry*, const PackEntry*> FindPackRange(const PackEntry* first, const PackEntry* end,
                                                            std::string_view prefix)
{
    if (!first || end <= first)
        return {nullptr, nullptr};
    // Names that begin with the prefix sort together, right at or after its lower bound.
    const PackEntry* from = std::lower_bound(first, end, prefix, [](const PackEntry& entry, std::string_view text) {
        // Relies on the same name order as FindPackEntry; in an unsorted range the matches would
        // not be next to each other.
        return entry.NameView() < text;
    });
    const PackEntry* to = from;
    // Steps through the matches one by one, so the cost grows with their number. An empty prefix
    // matches the whole range.
    while (to != end && to->NameView().substr(0, prefix.size()) == prefix)
        ++to;
    if (from == to)
        return {nullptr, nullptr};
    return {from, to};
}

const char* CPackFile::FindImageFault(const uint8_t* image, size_t size)
{
    // The checks build on each other: this one makes sure the header can be read, later ones that
    // the directory lies in the image before its entries are touched. Keep their order.
    if (!image || size < kPackHeaderBytes)
        return "it is shorter than a pack's header";
    if (size > UINT32_MAX)
        return "it is 4 GiB or larger";
    if (std::memcmp(image, kPackMagic, sizeof(kPackMagic)) != 0)
        return "it does not begin as a pack of this version does";
    if (ReadU32(image + 8) != size)
        return "the size in its header is not the file's size (a cut or grown file)";
    const uint64_t count = ReadU32(image + 4);
    // Worked out in 64 bits, so a huge count in the header cannot wrap round to a small directory
    // size.
    const uint64_t directoryEnd = kPackHeaderBytes + kPackEntryBytes * count;
    if (directoryEnd > size)
        return "its directory runs past the end of the file";
    const PackEntry* entries = reinterpret_cast<const PackEntry*>(image + kPackHeaderBytes);
    for (uint64_t i = 0; i < count; ++i)
    {
        const PackEntry& entry = entries[i];
        // The length is compared with the capacity first, since it is then used as an index into
        // the name.
        if (entry.length >= kPackNameCapacity || entry.name[entry.length] != 0)
            return "an entry's name does not end within its room";
        if (entry.hash != CFixedString::CalcHash(entry.name, entry.length))
            return "an entry's stored hash is not the hash of its name";
        // Data lies after the directory, so no file's bytes begin at the
        // image's own start (which FreeFile could not tell from a loose file).
        if (entry.offset < directoryEnd || uint64_t(entry.offset) + entry.size > size)
            return "an entry's data lies outside the file's data";
        // Equal neighbours are refused too, so names are unique. The binary searches depend on
        // this order.
        if (i > 0 && entries[i - 1].NameView().compare(entry.NameView()) >= 0)
            return "its directory is not sorted by name";
    }
    return nullptr;
}

bool CPackFile::IsValidImage(const uint8_t* image, size_t size)
{
    return FindImageFault(image, size) == nullptr;
}

CPackFile::CPackFile(std::string_view path, const char* language) : m_Path(path)
{
    if (language && language[0])
    {
        // A longer language name is cut, leaving the last byte of m_Language unwritten here.
        const size_t length = std::min(std::strlen(language), sizeof(m_Language) - 1);
        std::memcpy(m_Language, language, length);
        m_LanguageKnown = true;
    }
    uint32_t size = 0;
    const uint8_t* image = MapFileA(path, size);
    CLog& log = CLog::GetInstance();
    if (image)
        m_Fault = FindImageFault(image, size);
    else if (AccessDiskFileA(path, 0) == 0)
        m_Fault = "it cannot be read";
    if (image && m_Fault)
    {
        log.Print("gamepack", 3, "game.pack is invalid");
        // Released at once, because m_Image is not set for a refused image and the destructor
        // would not unmap it.
        UnmapFile(image);
        image = nullptr;
    }
    if (m_Fault)
        log.Print("gamepack", 3, "%s: %s; files are read from the disk", m_Path.c_str(), m_Fault);
    if (m_LanguageKnown)
        log.Print("gamepack", 1, "User preferred language: %s", m_Language);
    if (!image)
        return;
    m_Image = image;
    m_Size = size;
    m_Count = ReadU32(image + 4);
    m_Entries = reinterpret_cast<const PackEntry*>(image + kPackHeaderBytes);
    // Found once here, so that localized lookups search only this language's entries. The closing
    // slash matters: "!langs/en/" does not match names under "!langs/eng/". Without any such entry
    // both pointers are null.
    if (m_LanguageKnown)
        std::tie(m_LanguageFirst, m_LanguageEnd) =
            FindPackRange(begin(), end(), std::string("!langs/") + m_Language + "/");
}

CPackFile::~CPackFile()
{
    // The prefetch thread reads the mapped image, so it has to end before the view goes away; this
    // can make destruction wait.
    if (m_Prefetch.joinable())
        m_Prefetch.join();
    if (m_Image)
        UnmapFile(m_Image);
}

bool CPackFile::MakeKey(CFixedString112& key, std::string_view path, bool localized) const
{
    const size_t languageLength = std::strlen(m_Language);
    // 7 is the length of "!langs/". For language "en" and path "ui\a.png" the length is 7 + 2 + 1
    // + 8 = 18 and the key is "!langs/en/ui/a.png".
    const size_t length = localized ? 7 + languageLength + 1 + path.size() : path.size();
    // Tested before anything is copied, because text has a fixed size. A path that is too long is
    // simply reported as not found by the lookups.
    if (length > (localized ? kPackMaxLanguagePath : size_t(kPackNameCapacity - 1)))
        return false;
    char text[kPackNameCapacity];
    size_t at = 0;
    if (localized)
    {
        std::memcpy(text, "!langs/", 7);
        std::memcpy(text + 7, m_Language, languageLength);
        text[7 + languageLength] = '/';
        at = 7 + languageLength + 1;
    }
    for (char c : path)
        text[at++] = c == '\\' ? '/' : c;
    key.AssignN(text, length);
    key.UpdateHash();
    return true;
}

const PackEntry* CPackFile::FindLocalized(std::string_view path) const
{
    if (!m_Image || !m_LanguageKnown || !m_LanguageFirst)
        return nullptr;
    CFixedString112 key;
    return MakeKey(key, path, true) ? FindPackEntry(key, m_LanguageFirst, m_LanguageEnd) : nullptr;
}

const PackEntry* CPackFile::Find(std::string_view path) const
{
    if (!m_Image)
        return nullptr;
    // The language's own entry wins over a plain entry of the same path, and the plain one is the
    // fallback.
    if (const PackEntry* localized = FindLocalized(path))
        return localized;
    CFixedString112 key;
    return MakeKey(key, path, false) ? FindPackEntry(key, begin(), end()) : nullptr;
}

bool CPackFile::HasLocalized(std::string_view path) const
{
    return FindLocalized(path) != nullptr;
}

const uint8_t* CPackFile::LoadFile(std::string_view path, uint32_t& size) const
{
    size = 0;
    const PackEntry* entry = Find(path);
    if (!entry)
        return nullptr;
    size = entry->size;
    // The image check lets an offset equal the image size only for an entry of size 0; that one
    // gets the stand-alone byte. Other pointers lead into the mapping and are valid only while
    // this object lives.
    return entry->offset < m_Size ? m_Image + entry->offset : g_EmptyEntryData;
}

int64_t CPackFile::GetEntry(std::string_view path, uint32_t& size) const
{
    size = 0;
    const PackEntry* entry = Find(path);
    // -1 cannot be mistaken for an offset, as offsets are unsigned 32-bit values widened to 64
    // bits.
    if (!entry)
        return -1;
    size = entry->size;
    return entry->offset;
}

std::FILE* CPackFile::OpenStream(std::string_view path, uint32_t& offset, uint32_t& size) const
{
    offset = 0;
    size = 0;
    const PackEntry* entry = Find(path);
    if (!entry)
        return nullptr;
    // Opens the pack itself and does not seek: the caller has to go to offset, read no more than
    // size bytes and close the stream.
    std::FILE* stream = OpenDiskFileA(m_Path, "rb");
    if (!stream)
        return nullptr;
    offset = entry->offset;
    size = entry->size;
    return stream;
}

bool CPackFile::Owns(const void* pointer) const
{
    const uint8_t* p = static_cast<const uint8_t*>(pointer);
    // The image's first byte is left out on purpose: entry data begins after the directory, so a
    // pointer to that byte is not a file from the pack.
    return m_Image && p > m_Image && p < m_Image + m_Size;
}

void CPackFile::StartPrefetch()
{
    // The thread stays joinable until the destructor joins it, even after it has finished, so the
    // prefetch runs at most once per object.
    if (!m_Image || m_Prefetch.joinable())
        return;
    // The image pointer and size are captured by value, so the thread does not touch the object's
    // members. The size in the header was checked against the file's size.
    m_Prefetch = std::thread([image = m_Image, size = ReadU32(m_Image + 8)] {
        // The reads only page the file in; their sum is never used.
        uint8_t sum = 0;
        // One read in each 4096 bytes is enough to bring in a page: 10000 bytes are read at 0,
        // 4096 and 8192. Going through volatile keeps the compiler from dropping the reads.
        for (uint32_t at = 0; at < size; at += 4096)
            sum = uint8_t(sum + static_cast<const volatile uint8_t*>(image)[at]);
        (void)sum;
    });
}

} // namespace mw::core
