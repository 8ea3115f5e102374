/*
 * Keeps all clip templates in one image: a header with magic and count, a directory sorted by
 * name, and the template records the directory's offsets lead to. The image comes from a cache
 * file, which is checked completely before use, or is compiled from XML when no cache exists.
 * Lookups search the directory and return pointers straight into the image, so these end with the
 * next load or clear. XML clips gather in the loader and can be found only after the image is
 * built.
 */
#include "anim/ClipLibrary.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "anim/CacheImage.h"
#include "anim/ClipsLoader.h"
#include "core/FileHelpers.h"
#include "core/Log.h"
#include "core/MappedFile.h"
#include "core/TextHelpers.h"

namespace mw::misc::anim
{

namespace
{

constexpr const char* kChannel = "anim";
constexpr const char* kCachePath = "properties/clips.bindump";

// room is the number of bytes the name may take up where it lies, and capacity is the one its
// header must fit.
bool IsName(const void* bytes, size_t room, uint16_t capacity = 88)
{
    return core::CFixedString::IsValidInImage(bytes, room, 1, capacity, true);
}

// Checks one object template of size bytes at p (p is 4-byte aligned).
const char* CheckObject(const uint8_t* p, size_t size)
{
    // The caller has made sure that size covers at least the fixed ObjectTemplate fields, so they
    // can be read before anything else is known. Null means no fault was found.
    const auto& object = *reinterpret_cast<const ObjectTemplate*>(p);
    if (object.Type < ObjectPath || object.Type > ObjectText)
        return "object of an unknown type";
    const size_t kindBytes = ObjectTemplate::KindDataBytes(object.Type);
    // Must come before the names are checked, because those lie in the kind data and would
    // otherwise be read past the object's end.
    if (sizeof(ObjectTemplate) + kindBytes > size)
        return "object smaller than its kind data";
    // Summed in 64 bits so that large counts cannot wrap round to a small total and pass the test.
    const uint64_t needed = uint64_t(object.FixedBytes()) + uint64_t(object.KeypointCount) * sizeof(Keypoint) +
                            uint64_t(object.SoundPointCount) * sizeof(SoundPoint) +
                            uint64_t(object.KeypointNameCount) * sizeof(KeypointName);
    if (needed > size)
        return "object records past the object's size";
    if (!IsName(object.Name.Bytes, kNameBytes) || !IsName(object.PathName.Bytes, kNameBytes))
        return "object name";
    switch (object.Type)
    {
    case ObjectImage:
    case ObjectClip:
    case ObjectParticle:
        // The surface, nested clip and particle names all come first in their kind data.
        if (!IsName(object.KindData(), kNameBytes))
            return "object resource name";
        break;
    case ObjectText:
    {
        const TextKindData& text = object.Text();
        if (!IsName(text.Font.Bytes, kNameBytes) || !IsName(text.Background.Bytes, kNameBytes) ||
            !IsName(text.TextBytes, kTemplateTextBytes, kTemplateTextCapacity))
            return "text object names";
        break;
    }
    default: break;
    }
    // Sound points and keypoint names are walked as one array: 2 points and 3 names give indices 0
    // to 4. This relies on the names following the points directly, with the same record size and
    // the name at the same place.
    const SoundPoint* points = object.SoundPoints();
    for (unsigned i = 0; i < unsigned(object.SoundPointCount) + object.KeypointNameCount; ++i)
        if (!IsName(points[i].Name.Bytes, kNameBytes))
            return "sound point or keypoint name";
    return nullptr;
}

// Checks the clip template at offset; the directory has placed it within the image.
const char* CheckTemplate(const uint8_t* image, size_t size, uint32_t offset)
{
    // The 4 extra bytes are the zero word that ends the object chain, so even a template without
    // objects needs them.
    if (offset % 4 != 0 || uint64_t(offset) + sizeof(ClipTemplate) + 4 > size)
        return "clip template offset";
    const auto& clip = *reinterpret_cast<const ClipTemplate*>(image + offset);
    // The template's own size becomes the limit for its object chain, so it has to be proved to
    // lie within the image first.
    if (clip.Size < sizeof(ClipTemplate) + 4 || clip.Size % 4 != 0 || uint64_t(offset) + clip.Size > size)
        return "clip template size";
    if (!IsName(clip.Name.Bytes, kNameBytes))
        return "clip template name";
    const uint8_t* base = image + offset;
    size_t at = sizeof(ClipTemplate);
    for (;;)
    {
        // Room for the next size word, a terminator at the latest.
        if (at + 4 > clip.Size)
            return "object chain without terminator";
        // An object's first word is its size, and a zero in that place ends the chain.
        const uint32_t objectSize = ReadLe32(base + at);
        if (objectSize == 0)
            return nullptr;
        // The check above keeps the subtraction from wrapping. Taking off 4 more leaves room for
        // the next size word: with 104 bytes left, an object may take at most 100. Sizes divisible
        // by 4 keep the following object aligned.
        if (objectSize < sizeof(ObjectTemplate) || objectSize % 4 != 0 || objectSize > clip.Size - at - 4)
            return "object size";
        if (const char* fault = CheckObject(base + at, objectSize))
            return fault;
        at += objectSize;
    }
}

} // namespace

CClipLibrary& CClipLibrary::GetInstance()
{
    static CClipLibrary library;
    return library;
}

CClipLibrary::CClipLibrary() : m_Loader(std::make_unique<ClipsLoader>()) {}

// Defined here, where ClipsLoader is a complete type, as the unique_ptr needs that to delete it.
CClipLibrary::~CClipLibrary() = default;

void CClipLibrary::Clear()
{
    m_Image.Clear();
}

bool CClipLibrary::Load()
{
    int version = 0;
    // A refused cache ends the load with a message and does not fall back to XML; only a missing
    // one leads to compiling.
    switch (m_Image.LoadCache(kCachePath, kClipMagic, &ValidateImage, kChannel, version))
    {
    case CCacheImage::Result::Taken: break;
    case CCacheImage::Result::Refused:
        core::ShowMessageFormat("Error",
                                "'properties/clips.bindump' has wrong format version or is corrupted.\n"
                                "Supported format: %i, format in bindump: %i",
                                int(kClipVersion), version);
        return false;
    case CCacheImage::Result::Missing:
        // Negative means the file could not be opened. A malformed clips.xml gives 0, so the clips
        // read from it are used and the folder is not searched.
        if (CompileXmlFile(u"properties/clips.xml") < 0)
        {
            std::vector<std::u16string> list;
            core::FindFiles(list, u"clips/*.xml");
            // In name order, so that which of two files defining one clip wins does not
            // depend on the order in which the file system lists them.
            std::sort(list.begin(), list.end());
            core::CLog::GetInstance().Print(kChannel, 0, "Found %i clips", int(list.size()));
            for (const std::u16string& path : list)
            {
                if (path == u"clips/groups.xml" || path == u"clips\\groups.xml" || path == u"clips/state.xml" ||
                    path == u"clips\\state.xml")
                    continue;
                // The result is ignored on purpose of the loop: one bad file is logged and the
                // remaining ones are still read.
                LoadXmlFile(path);
            }
        }
        // Runs whether or not clips were found. With none, the image has a count of 0 and Load
        // still returns true.
        BuildImage();
        break;
    }
    core::CLog::GetInstance().Print(kChannel, 1, "Clips loaded");
    return true;
}

bool CClipLibrary::LoadXmlFile(std::u16string_view path)
{
    // False for a malformed file too, although the clips read before the fault stay in the loader.
    return CompileXmlFile(path) > 0;
}

int CClipLibrary::CompileXmlFile(std::u16string_view path)
{
    uint32_t size = 0;
    const uint8_t* data = core::MapFile(path, size);
    const std::string narrow = core::WideToAnsi(path);
    if (!data)
    {
        core::CLog::GetInstance().Print(kChannel, 3, "Can't load clip: '%s'", narrow.c_str());
        return -1;
    }
    const bool parsed = m_Loader->Parse(reinterpret_cast<const char*>(data), size);
    // The mapping ends here, before BuildImage copies the clips, so what the loader keeps must not
    // point into it.
    core::UnmapFile(data);
    if (!parsed)
    {
        core::CLog::GetInstance().Print(kChannel, 2, "Clip file '%s' is malformed; the clips read before the fault are kept",
                                        narrow.c_str());
        return 0;
    }
    core::CLog::GetInstance().Print(kChannel, 0, "Loaded clip: '%s'", narrow.c_str());
    return 1;
}

void CClipLibrary::BuildImage()
{
    ClipsLoader::ClipMap& clips = m_Loader->GetClips();
    // Counted in 64 bits because directory offsets have only 32; a total beyond that range is
    // turned down before anything is allocated.
    uint64_t total = kClipHeaderBytes + uint64_t(clips.size()) * sizeof(ClipDirectoryEntry);
    for (const auto& [name, bytes] : clips)
        total += bytes.size();
    if (total > UINT32_MAX)
    {
        core::CLog::GetInstance().Print(kChannel, 3, "Clips take more than 4 GiB; none is loaded");
        m_Loader->Clear();
        return;
    }
    uint8_t* image = m_Image.Allocate(size_t(total));
    const uint32_t header[2] = {kClipMagic, uint32_t(clips.size())};
    std::memcpy(image, header, sizeof(header));
    // The map is in name order already, which is the directory's order.
    auto* directory = reinterpret_cast<ClipDirectoryEntry*>(image + kClipHeaderBytes);
    size_t at = kClipHeaderBytes + clips.size() * sizeof(ClipDirectoryEntry);
    for (const auto& [name, bytes] : clips)
    {
        std::memcpy(directory->Name.Bytes, &name, sizeof(name));
        directory->Name.Get().UpdateHash(1);
        // Offsets count from the start of the image. Templates are packed without padding: if the
        // first takes 200 bytes, the second starts 200 bytes after it. Their sizes must be
        // multiples of 4 to keep each offset aligned.
        directory->Offset = uint32_t(at);
        std::memcpy(image + at, bytes.data(), bytes.size());
        at += bytes.size();
        ++directory;
    }
    // Only now, since the loop reads names and bytes from the loader's map by reference.
    m_Loader->Clear();
}

const ClipTemplate* CClipLibrary::FindClip(const core::CFixedString& name) const
{
    // Signed, so that an empty library gives high = -1 and skips the loop, and so that high can
    // drop below 0 when the name sorts before the first entry.
    int64_t low = 0;
    int64_t high = int64_t(GetCount()) - 1;
    while (low <= high)
    {
        const int64_t middle = low + (high - low) / 2;
        const ClipDirectoryEntry& entry = *GetEntry(uint32_t(middle));
        const core::CFixedString& entryName = entry.Name.Get();
        if (entryName.Equals(1, name))
            return reinterpret_cast<const ClipTemplate*>(m_Image.Data() + entry.Offset);
        // The directory must be sorted by this same Compare. With 5 entries the search starts at
        // index 2 and goes on in 3 to 4 when that entry sorts before the name, else in 0 to 1.
        if (entryName.Compare(1, name) <= 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

uint32_t CClipLibrary::GetCount() const
{
    // Without an image the count is 0, which makes GetEntry return null and FindClip find nothing.
    return m_Image.Data() ? ReadLe32(m_Image.Data() + 4) : 0;
}

const ClipDirectoryEntry* CClipLibrary::GetEntry(uint32_t index) const
{
    if (index >= GetCount())
        return nullptr;
    return reinterpret_cast<const ClipDirectoryEntry*>(m_Image.Data() + kClipHeaderBytes) + index;
}

bool CClipLibrary::ValidateImage(const uint8_t* image, size_t size, const char** reason)
{
    const char* fault = nullptr;
    // The order matters: null, size and alignment are settled before the first word is read. Sizes
    // above 32 bits are refused because offsets could not reach all of the image.
    if (!image || size < kClipHeaderBytes || size > UINT32_MAX)
        fault = "image smaller than its header";
    else if (reinterpret_cast<uintptr_t>(image) % 4 != 0)
        fault = "image not 4-byte aligned";
    else if (ReadLe32(image) != kClipMagic)
        fault = "magic";
    else
    {
        const uint32_t count = ReadLe32(image + 4);
        // A count near the 32-bit limit times the entry size would overflow 32 bits and look
        // small, hence the 64-bit product.
        const uint64_t directoryEnd = kClipHeaderBytes + uint64_t(count) * sizeof(ClipDirectoryEntry);
        if (directoryEnd > size)
            fault = "directory past the end of the image";
        const auto* directory = reinterpret_cast<const ClipDirectoryEntry*>(image + kClipHeaderBytes);
        // Starts only when the whole directory lies within the image, and stops at the first
        // fault. Each entry's name is checked before it is compared, and the previous one was
        // checked a round earlier. Equal neighbours count as unsorted, so names are unique.
        for (uint32_t i = 0; !fault && i < count; ++i)
        {
            const ClipDirectoryEntry& entry = directory[i];
            if (!IsName(entry.Name.Bytes, kNameBytes))
                fault = "directory name";
            else if (i > 0 && directory[i - 1].Name.Get().Compare(1, entry.Name.Get()) >= 0)
                fault = "directory not sorted by name";
            else if (entry.Offset < directoryEnd)
                fault = "clip template inside the directory";
            else
                fault = CheckTemplate(image, size, entry.Offset);
        }
    }
    // The caller may pass null when only the verdict matters; otherwise reason is also set to null
    // for an image without fault.
    if (reason)
        *reason = fault;
    return fault == nullptr;
}

} // namespace mw::misc::anim
