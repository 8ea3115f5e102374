/*
 * Finds texts by integer id in one packed, sorted image and expands "$" references with them. Load
 * tries the compiled files and falls back to the XML source; every route ends in the same image
 * layout, so GetString needs one lookup for all. ValidateImage must accept foreign bytes before
 * they become the image, because the lookup reads offsets without checking them. The image is
 * either a file borrowed from the resource file system or the table's own memory, and Drop
 * releases whichever it is before another is taken.
 */
#include "core/StringTable.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "core/ArenaAlloc.h"
#include "core/DecimalText.h"
#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "core/TextHelpers.h"
#include "core/XmlNames.h"

namespace mw::core
{

namespace
{

constexpr const char* kChannel = "StringTable";
constexpr const char* kCompiledPath = "properties/strings.bindump";
constexpr const char* kUtf16Path = "properties/strings.xml.bin_utf16le";
constexpr const char* kXmlPath = "properties/strings.xml";
// Blocks of the builder's arena; a longer text gets an allocation of its own.
constexpr uint32_t kArenaBlockBytes = 32768;

// Copied bytewise because the image may still be unaligned while it is validated. The value is
// taken in the machine's byte order, which has to be little-endian like the image.
uint32_t ReadU32(const uint8_t* p)
{
    uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

int32_t ReadI32(const uint8_t* p)
{
    int32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

void WriteU32(uint8_t* p, uint32_t value)
{
    std::memcpy(p, &value, 4);
}

// One string read from the XML source.
struct PendingString
{
    int32_t Id;
    // Points into the arena or LongTexts, so it is valid only while the XmlBuild lives.
    const char16_t* Text;
    // UTF-16 units, terminator not counted.
    size_t Length;
    // Document order, so that the first of repeated ids wins.
    size_t Order;
};

// The builder's state during the XML scan.
struct XmlBuild
{
    // The id waiting for its text; -1 means none, so a string with id -1 is never stored. A later
    // id attribute replaces one still waiting.
    int32_t PendingId = -1;
    ArenaBlock* Arena = nullptr;
    // Texts too long for one arena block.
    std::vector<std::unique_ptr<char16_t[]>> LongTexts;
    std::vector<PendingString> Strings;

    ~XmlBuild() { ArenaFreeAll(Arena); }
};

void OnXmlAttribute(void* user, XmlStackEntry*, int, XmlText name, XmlText value, bool)
{
    if (XmlNameIs(name, "id"))
        static_cast<XmlBuild*>(user)->PendingId = ReadLeadingInt32({value.m_Data, value.m_Length});
}

void OnXmlText(void* user, XmlStackEntry* stack, int depth, bool)
{
    auto& build = *static_cast<XmlBuild*>(user);
    if (build.PendingId == -1)
        return;
    const std::u16string text = Utf8ToWide({stack[depth].m_Text, stack[depth].m_TextLength});
    // Counts the terminator too, so the copy below carries the zero that the image needs after
    // each text.
    const size_t units = text.size() + 1;
    auto* copy = static_cast<char16_t*>(ArenaAlloc(build.Arena, kArenaBlockBytes, units * sizeof(char16_t)));
    if (!copy)
    {
        build.LongTexts.push_back(std::make_unique<char16_t[]>(units));
        copy = build.LongTexts.back().get();
    }
    std::memcpy(copy, text.c_str(), units * sizeof(char16_t));
    build.Strings.push_back({build.PendingId, copy, text.size(), build.Strings.size()});
    // Each id takes one text only; further text is ignored until another id is read.
    build.PendingId = -1;
}

} // namespace

CStringTable& CStringTable::GetInstance()
{
    // Never destroyed: texts handed out stay valid until the process ends.
    static CStringTable* table = new CStringTable();
    return *table;
}

CStringTable::~CStringTable()
{
    Drop();
}

void CStringTable::Drop()
{
    // Only a borrowed file goes back to its file system; an owned image is freed by the reset.
    // This must come first, as the lines below clear the fields it tests.
    if (m_Image && !m_Owned && m_Files)
        m_Files->FreeFile(m_Image);
    m_OwnedImage.reset();
    m_Image = nullptr;
    m_ImageSize = 0;
    m_Owned = false;
    m_Files = nullptr;
}

uint32_t CStringTable::GetCount() const
{
    return m_Image ? ReadU32(m_Image + 4) : 0;
}

bool CStringTable::ValidateImage(const uint8_t* data, size_t size)
{
    if (!data || size < kStringTableHeaderBytes)
        return false;
    const uint32_t count = ReadU32(data + 4);
    // Dividing the room instead of multiplying the count rules out overflow. With 40 bytes, (40 -
    // 8) / 8 allows at most 4 entries.
    if (count > (size - kStringTableHeaderBytes) / kStringTableEntryBytes)
        return false;
    const size_t textsStart = kStringTableHeaderBytes + size_t(count) * kStringTableEntryBytes;
    // A text is terminated when a zero unit lies at or after its start: so
    // every offset up to the last zero unit is, and one pass suffices.
    size_t lastZero = 0;
    bool anyZero = false;
    // The start is a multiple of 8, so this visits the same even positions that offsets may have.
    // For one entry with the text "A", texts start at 16, the size is 20 and the last zero unit is
    // at 18.
    for (size_t at = textsStart; at + 1 < size; at += 2)
    {
        if (data[at] == 0 && data[at + 1] == 0)
        {
            lastZero = at;
            anyZero = true;
        }
    }
    int32_t previousId = std::numeric_limits<int32_t>::min();
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = data + kStringTableHeaderBytes + size_t(i) * kStringTableEntryBytes;
        const int32_t id = ReadI32(entry);
        const uint32_t offset = ReadU32(entry + 4);
        // Equal ids pass, since only a descending id would break the binary search.
        if ((i > 0 && id < previousId) || offset < textsStart || offset % 2 != 0 || offset >= size)
            return false;
        previousId = id;
        if (!anyZero || offset > lastZero)
            return false;
    }
    return true;
}

void CStringTable::Load()
{
    Load(CResourceFileSystem::GetInstance());
}

void CStringTable::Load(CResourceFileSystem& files)
{
    Drop();
    // A translation given only as XML must not be hidden by the compiled
    // files of the base language.
    const bool xmlTranslated = files.HasLocalizedFile(kXmlPath);
    // Without an XML translation every compiled file may be used; with one, only those that are
    // localized themselves.
    auto eligible = [&](const char* path) { return !xmlTranslated || files.HasLocalizedFile(path); };

    CompiledResult result = CompiledResult::Missing;
    if (eligible(kCompiledPath))
        result = TryCompiled(files, kCompiledPath, kStringTableCompiledMagic);
    // The second file is tried only when the first is missing or passed over. A refused first file
    // leads straight to the XML source.
    if (result == CompiledResult::Missing && eligible(kUtf16Path))
        result = TryCompiled(files, kUtf16Path, kStringTableUtf16Magic);
    if (result == CompiledResult::Used)
        return;
    if (result == CompiledResult::Refused)
        ShowMessage("Error", "strings.bindump is corrupted or contains wrong encoding.");
    LoadXmlSource(files);
}

CStringTable::CompiledResult CStringTable::TryCompiled(CResourceFileSystem& files, std::string_view path,
                                                       const char magic[4])
{
    uint32_t size = 0;
    const uint8_t* data = files.LoadFile(path, size);
    if (!data)
        return CompiledResult::Missing;
    // The size test comes first because the magic comparison reads four bytes. A refused file is
    // freed here, as nothing else keeps its pointer.
    if (size < 4 || std::memcmp(data, magic, 4) != 0 || !ValidateImage(data, size))
    {
        files.FreeFile(data);
        return CompiledResult::Refused;
    }
    UseImage(files, data, size);
    return CompiledResult::Used;
}

void CStringTable::UseImage(CResourceFileSystem& files, const uint8_t* data, uint32_t size)
{
    // Relies on Load having called Drop: m_Owned is still false, which later tells Drop to give
    // the file back.
    if (reinterpret_cast<uintptr_t>(data) % 4 == 0)
    {
        // Kept loaded for the run: texts are handed out as pointers into it.
        m_Image = data;
        m_ImageSize = size;
        m_Files = &files;
        return;
    }
    // Packs may place a file at any offset; texts need 2-byte alignment.
    CopyImage(data, size);
    files.FreeFile(data);
}

void CStringTable::CopyImage(const uint8_t* data, uint32_t size)
{
    m_OwnedImage = std::make_unique<uint8_t[]>(size);
    std::memcpy(m_OwnedImage.get(), data, size);
    m_Image = m_OwnedImage.get();
    m_ImageSize = size;
    m_Owned = true;
}

bool CStringTable::TakeImage(const uint8_t* data, size_t size)
{
    Drop();
    // The size must fit the 32-bit m_ImageSize. ValidateImage also turns down null data before the
    // magic is read.
    if (size < 4 || size > std::numeric_limits<uint32_t>::max() || !ValidateImage(data, size) ||
        (std::memcmp(data, kStringTableCompiledMagic, 4) != 0 && std::memcmp(data, kStringTableUtf16Magic, 4) != 0))
        return false;
    CopyImage(data, static_cast<uint32_t>(size));
    return true;
}

void CStringTable::LoadXmlSource(CResourceFileSystem& files)
{
    uint32_t size = 0;
    const uint8_t* data = files.LoadFile(kXmlPath, size);
    if (!data)
    {
        CLog::GetInstance().Print(kChannel, 3, "Failed to load StringTable data");
        return;
    }
    // The built image holds copies of the texts, so the file can be freed right after.
    BuildFromXml(reinterpret_cast<const char*>(data), size);
    files.FreeFile(data);
}

bool CStringTable::BuildFromXml(const char* data, size_t size)
{
    Drop();
    XmlBuild build;
    const bool parsed = ParseXml(data, size, &build, nullptr, OnXmlAttribute, nullptr, nullptr, OnXmlText);
    if (!parsed && build.Strings.empty())
    {
        CLog::GetInstance().Print(kChannel, 3, "%s is damaged; no string was read", kXmlPath);
        return false;
    }
    if (!parsed)
        CLog::GetInstance().Print(kChannel, 3, "%s is damaged; the %zu strings read before the damage are used",
                                  kXmlPath, build.Strings.size());

    std::vector<PendingString>& strings = build.Strings;
    // The lookup needs ascending ids. Order breaks ties because std::sort may swap equal elements,
    // and the removal of repeats below keeps the first of each run.
    std::sort(strings.begin(), strings.end(), [](const PendingString& a, const PendingString& b) {
        return a.Id != b.Id ? a.Id < b.Id : a.Order < b.Order;
    });
    // Ids should be unique; of repeats the first in the document is kept.
    auto repeat = std::adjacent_find(strings.begin(), strings.end(),
                                     [](const PendingString& a, const PendingString& b) { return a.Id == b.Id; });
    if (repeat != strings.end())
    {
        // Only the lowest repeated id is logged, though the repeats of every id are removed.
        CLog::GetInstance().Print(kChannel, 2, "String %i is given more than once; its first text is kept", repeat->Id);
        strings.erase(std::unique(strings.begin(), strings.end(),
                                  [](const PendingString& a, const PendingString& b) { return a.Id == b.Id; }),
                      strings.end());
    }

    // Header, entries, then each text with its two-byte terminator. "Yes" and "No" take 8 + 16 + 8
    // + 6 = 38 bytes, with their texts at 24 and 32.
    size_t total = kStringTableHeaderBytes + strings.size() * kStringTableEntryBytes;
    for (const PendingString& s : strings)
        total += 2 * s.Length + 2;
    // Checked before allocating, since text offsets are stored in 32 bits and a larger image would
    // wrap them.
    if (total > std::numeric_limits<uint32_t>::max())
    {
        CLog::GetInstance().Print(kChannel, 3, "Failed to load StringTable data");
        return false;
    }

    auto image = std::make_unique<uint8_t[]>(total);
    std::memcpy(image.get(), kStringTableUtf16Magic, 4);
    WriteU32(image.get() + 4, static_cast<uint32_t>(strings.size()));
    size_t textAt = kStringTableHeaderBytes + strings.size() * kStringTableEntryBytes;
    // Entries and texts are written in the same order, with textAt moving on by the bytes just
    // copied.
    for (size_t i = 0; i < strings.size(); ++i)
    {
        uint8_t* entry = image.get() + kStringTableHeaderBytes + i * kStringTableEntryBytes;
        std::memcpy(entry, &strings[i].Id, 4);
        WriteU32(entry + 4, static_cast<uint32_t>(textAt));
        const size_t bytes = 2 * strings[i].Length + 2;
        std::memcpy(image.get() + textAt, strings[i].Text, bytes);
        textAt += bytes;
    }
    m_OwnedImage = std::move(image);
    m_Image = m_OwnedImage.get();
    m_ImageSize = static_cast<uint32_t>(total);
    m_Owned = true;
    return true;
}

const char16_t* CStringTable::GetString(int32_t id) const
{
    // One buffer serves every table, so a miss in one also overwrites the text of an earlier miss
    // in another.
    static char16_t notFound[kNotFoundCapacity];
    const uint32_t count = GetCount();
    auto textOf = [this](uint32_t index) {
        const uint8_t* entry = m_Image + kStringTableHeaderBytes + size_t(index) * kStringTableEntryBytes;
        return reinterpret_cast<const char16_t*>(m_Image + ReadU32(entry + 4));
    };
    auto idOf = [this](uint32_t index) {
        return ReadI32(m_Image + kStringTableHeaderBytes + size_t(index) * kStringTableEntryBytes);
    };
    if (count == 1 && idOf(0) == id)
        return textOf(0);
    if (count >= 2)
    {
        // Signed 64-bit bounds let high drop to -1 when the id is below the first entry. For ids
        // 3, 7, 9 and a search for 9, mid is 1, then 2, where it is found.
        int64_t low = 0;
        int64_t high = int64_t(count) - 1;
        while (low <= high)
        {
            const int64_t mid = (low + high) / 2;
            const int32_t midId = idOf(static_cast<uint32_t>(mid));
            if (midId == id)
                return textOf(static_cast<uint32_t>(mid));
            if (id < midId)
                high = mid - 1;
            else
                low = mid + 1;
        }
    }
    FormatW(notFound, kNotFoundCapacity, u"! string %i is not found !", id);
    return notFound;
}

// Scans once, collecting digits after a "$" until another character ends the number. Results are
// appended as they are and not expanded again, so a table text containing "$" cannot recurse.
std::u16string CStringTable::Expand(std::u16string_view source) const
{
    std::u16string out;
    out.reserve(source.size());
    bool inReference = false;
    int64_t number = 0;
    for (size_t i = 0; i < source.size(); ++i)
    {
        const char16_t c = source[i];
        if (inReference)
        {
            if (c >= u'0' && c <= u'9')
            {
                // Clamping at each digit keeps the 64-bit product far from overflow however long
                // the run is.
                number = std::min<int64_t>(number * 10 + (c - u'0'), std::numeric_limits<int32_t>::max());
                continue;
            }
            // The character that ended the number is still handled below: "$12a" gives string 12
            // and then "a", and "$1$2" starts the second reference at once. Appending copies the
            // text, so a later miss may reuse the shared buffer.
            out += GetString(static_cast<int32_t>(number));
            inReference = false;
        }
        if (c != u'$')
        {
            out += c;
        }
        else if (i + 1 < source.size() && source[i + 1] == u'$')
        {
            out += u'$';
            // Skips the second "$", which would otherwise open a reference: "$$5" gives "$5".
            ++i;
        }
        else
        {
            inReference = true;
            number = 0;
        }
    }
    // A number that runs to the end of the source has no character after it to trigger the lookup
    // in the loop.
    if (inReference)
        out += GetString(static_cast<int32_t>(number));
    return out;
}

std::u16string CStringTable::ExpandNarrow(std::string_view source) const
{
    return Expand(AnsiToWide(source));
}

} // namespace mw::core
