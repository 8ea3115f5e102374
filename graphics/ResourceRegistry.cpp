/*
 * Loads one contiguous block of surface declarations, checks that its tables and offsets hold
 * together, then answers lookups by pointing straight into that block. Every load begins with
 * Clear. Cache blocks must pass Hold and ValidateImage before they are kept, while a block
 * compiled from XML is stored directly. m_Owned decides how Clear gives the memory back. A lookup
 * runs from FindSurface to GetInfo to GetImageIndex, and the record pointers handed out stop being
 * valid at the next load or Clear.
 */
#include "graphics/ResourceRegistry.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "graphics/ResourceCompiler.h"

namespace mw::core
{

namespace
{

constexpr const char* kChannel = "texman";

// Copies the bytes instead of casting the pointer, because ValidateImage reads the magic before it
// has tested the alignment.
uint32_t ReadU32(const uint8_t* p)
{
    uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

void LogRevision(uint32_t fileRevision)
{
    CLog::GetInstance().Print(kChannel, 3,
                              "Textures bindump is corrupted or has another version. Current revision: %u, "
                              "bindump's revision%u",
                              kTexRevision, fileRevision);
}

// The layout of an image's record tables.
struct Layout
{
    uint64_t Groups = 0;
    uint64_t Surfaces = 0;
    uint64_t Infos = 0;
};

// Works in 64 bits so that large 32-bit counts cannot wrap and slip past the size check. With 2
// images, 1 group and 3 surfaces, Groups is 16 + 2 * 136 = 288, Surfaces 288 + 104 = 392 and Infos
// 392 + 3 * 104 = 704.
Layout LayoutOf(const ResourceImageHeader& header)
{
    Layout layout;
    layout.Groups = kTexHeaderBytes + uint64_t(header.ImageCount) * sizeof(ResourceImageRecord);
    layout.Surfaces = layout.Groups + uint64_t(header.GroupCount) * sizeof(ResourceGroupRecord);
    layout.Infos = layout.Surfaces + uint64_t(header.SurfaceCount) * sizeof(ResourceSurfaceRecord);
    return layout;
}

// Accepts only the exact start of a record within the table. The lower bound is tested first
// because the subtraction is unsigned and would wrap. With first 16, count 2 and size 136, offset
// 152 is record 1, 150 fails on the remainder and 288 would be record 2, so it is refused.
bool IsRecordOffset(uint32_t offset, uint64_t first, uint32_t count, size_t recordSize)
{
    return offset >= first && (offset - first) % recordSize == 0 && (offset - first) / recordSize < count;
}

bool ValidInfo(const uint8_t* image, size_t size, uint32_t offset, const ResourceImageHeader& header,
               const Layout& layout)
{
    using graphics::SurfaceInfo;
    // The fixed part has to lie inside the image before any field is read, and ByteSize below
    // already reads the record.
    if (offset < layout.Infos || offset % 4 != 0 || uint64_t(offset) + sizeof(SurfaceInfo) > size)
        return false;
    const auto& info = *reinterpret_cast<const SurfaceInfo*>(image + offset);
    if (uint64_t(offset) + info.ByteSize() > size)
        return false;
    if (!CFixedString::IsValidInImage(info.NameBytes, sizeof info.NameBytes, 1, 88, true))
        return false;
    // FrameMapLength is bounded here, before the loop below uses it to index FrameMap.
    if (info.AnimMode > graphics::AnimBackwardPingPong || info.FrameCount > SurfaceInfo::kMaxFrames ||
        info.FrameMapLength > SurfaceInfo::kMaxFrames)
        return false;
    // Negative entries are refused in every case, the upper bound counts only when there are
    // frames: a FrameCount of 4 allows 0 to 3, a FrameCount of 0 allows any non-negative entry.
    for (unsigned i = 0; i < info.FrameMapLength; ++i)
        if (info.FrameMap[i] < 0 || (info.FrameMap[i] >= info.FrameCount && info.FrameCount > 0))
            return false;
    if (!IsRecordOffset(info.ImageOffset, kTexHeaderBytes, header.ImageCount, sizeof(ResourceImageRecord)))
        return false;
    return info.GroupOffset == 0 ||
           IsRecordOffset(info.GroupOffset, layout.Groups, header.GroupCount, sizeof(ResourceGroupRecord));
}

} // namespace

CResourceRegistry& CResourceRegistry::GetInstance()
{
    // Allocated once and not deleted, so the destructor does not run for this instance at process
    // exit.
    static CResourceRegistry* instance = new CResourceRegistry();
    return *instance;
}

CResourceRegistry::~CResourceRegistry()
{
    Clear();
}

// The release must match the source of the memory: arrays made here are deleted, cache files go
// back to the file system. Resetting the fields makes a second call harmless.
void CResourceRegistry::Clear()
{
    if (m_Image)
    {
        if (m_Owned)
            delete[] m_Image;
        else
            CResourceFileSystem::GetInstance().FreeFile(m_Image);
    }
    m_Image = nullptr;
    m_Size = 0;
    m_Owned = false;
}

bool CResourceRegistry::Load()
{
    return LoadBindump("properties/resources.bindump");
}

// The order matters: size before magic, table bounds before any record, and all image and group
// records before the surfaces that refer to them. The magic includes the revision byte, so another
// revision fails on the first line.
bool CResourceRegistry::ValidateImage(const uint8_t* image, size_t size)
{
    if (!image || size < kTexHeaderBytes || size > 0xFFFFFFFFu || ReadU32(image) != kTexMagic)
        return false;
    ResourceImageHeader header;
    std::memcpy(&header, image, sizeof header);
    const Layout layout = LayoutOf(header);
    if (layout.Infos > size)
        return false;
    // Records are used in place: they must be aligned as their fields are.
    if (reinterpret_cast<uintptr_t>(image) % 4 != 0)
        return false;
    const auto* images = reinterpret_cast<const ResourceImageRecord*>(image + kTexHeaderBytes);
    for (uint32_t i = 0; i < header.ImageCount; ++i)
        if (!CFixedString::IsValidInImage(images[i].PathBytes, sizeof images[i].PathBytes, 1, 120, true))
            return false;
    const auto* groups = reinterpret_cast<const ResourceGroupRecord*>(image + layout.Groups);
    for (uint32_t i = 0; i < header.GroupCount; ++i)
    {
        if (!CFixedString::IsValidInImage(groups[i].IdBytes, sizeof groups[i].IdBytes, 1, 88, true))
            return false;
        const uint32_t parent = groups[i].ParentOffset;
        if (parent != 0 && !IsRecordOffset(parent, layout.Groups, header.GroupCount, sizeof(ResourceGroupRecord)))
            return false;
    }
    const auto* surfaces = reinterpret_cast<const ResourceSurfaceRecord*>(image + layout.Surfaces);
    for (uint32_t i = 0; i < header.SurfaceCount; ++i)
    {
        const ResourceSurfaceRecord& surface = surfaces[i];
        if (!CFixedString::IsValidInImage(surface.NameBytes, sizeof surface.NameBytes, 1, 88, true))
            return false;
        // FindSurface searches by halves with this same comparison, so an unsorted table would
        // hide names. Comparing neighbours is enough, and equal names pass.
        if (i > 0 && surfaces[i - 1].Name().Compare(1, surface.Name()) > 0)
            return false;
        if (surface.GroupOffset != 0 &&
            !IsRecordOffset(surface.GroupOffset, layout.Groups, header.GroupCount, sizeof(ResourceGroupRecord)))
            return false;
        if (!ValidInfo(image, size, surface.InfoOffset, header, layout))
            return false;
    }
    return true;
}

// Does not release an earlier image, so callers run Clear first. On false the caller still owns
// the memory and must free it.
bool CResourceRegistry::Hold(const uint8_t* image, size_t size, bool owned)
{
    if (!ValidateImage(image, size))
    {
        // The revision is the top byte of the little-endian magic, hence byte 3. The same line is
        // logged whatever check failed, with 0 when there are too few bytes.
        LogRevision(image && size >= 4 ? image[3] : 0);
        return false;
    }
    m_Image = image;
    m_Size = size;
    m_Owned = owned;
    return true;
}

// Only a cache that cannot be loaded leads to the XML; one that is refused returns false without
// trying it.
bool CResourceRegistry::LoadBindump(std::string_view path)
{
    Clear();
    auto& files = CResourceFileSystem::GetInstance();
    uint32_t size = 0;
    const uint8_t* data = files.LoadFile(path, size);
    if (!data)
        return LoadXml("properties/resources.xml");
    // A cache inside a pack may start at any address; its records are then
    // used from an aligned copy.
    if (reinterpret_cast<uintptr_t>(data) % 4 != 0)
    {
        // The copy is complete when this returns, so the file is handed back whether or not the
        // copy was accepted.
        const bool loaded = LoadImageCopy(data, size);
        files.FreeFile(data);
        return loaded;
    }
    if (Hold(data, size, false))
        return true;
    files.FreeFile(data);
    return false;
}

// The data must not point into the image now held, since Clear releases that first. Null data
// still goes through Hold, which logs the refusal.
bool CResourceRegistry::LoadImageCopy(const uint8_t* data, size_t size)
{
    Clear();
    if (!data)
        return Hold(nullptr, 0, false);
    auto* copy = new uint8_t[size];
    std::memcpy(copy, data, size);
    if (Hold(copy, size, true))
        return true;
    delete[] copy;
    return false;
}

bool CResourceRegistry::LoadXml(std::string_view path)
{
    Clear();
    auto& files = CResourceFileSystem::GetInstance();
    uint32_t size = 0;
    const uint8_t* data = files.LoadFile(path, size);
    if (!data)
        return false;
    std::vector<uint8_t> image;
    const bool compiled = graphics::CompileSurfaceDeclarations(reinterpret_cast<const char*>(data), size, image);
    // The compiled image lives in its own vector, so the source text can be returned before the
    // result is examined.
    files.FreeFile(data);
    if (!compiled)
    {
        // A string_view need not end in a zero, which the %s format requires.
        const std::string shown(path);
        CLog::GetInstance().Print(kChannel, 3, "%s is damaged; no surface is declared", shown.c_str());
        return false;
    }
    // Moved into a plain array because Clear releases owned images with delete[], which a vector's
    // storage would not allow.
    auto* owned = new uint8_t[image.size()];
    std::memcpy(owned, image.data(), image.size());
    m_Image = owned;
    m_Size = image.size();
    m_Owned = true;
    return true;
}

const ResourceImageRecord* CResourceRegistry::GetImageRecords() const
{
    return m_Image ? reinterpret_cast<const ResourceImageRecord*>(m_Image + kTexHeaderBytes) : nullptr;
}

const ResourceSurfaceRecord* CResourceRegistry::GetSurfaceRecords() const
{
    return m_Image ? reinterpret_cast<const ResourceSurfaceRecord*>(m_Image + LayoutOf(GetHeader()).Surfaces) : nullptr;
}

const graphics::SurfaceInfo* CResourceRegistry::GetInfo(const ResourceSurfaceRecord& surface) const
{
    // Guards against a record that does not come from the held image; only the fixed part of the
    // information record is checked here.
    if (!m_Image || uint64_t(surface.InfoOffset) + sizeof(graphics::SurfaceInfo) > m_Size)
        return nullptr;
    return reinterpret_cast<const graphics::SurfaceInfo*>(m_Image + surface.InfoOffset);
}

int CResourceRegistry::GetImageIndex(const graphics::SurfaceInfo& info) const
{
    if (!m_Image ||
        !IsRecordOffset(info.ImageOffset, kTexHeaderBytes, GetHeader().ImageCount, sizeof(ResourceImageRecord)))
        return -1;
    // Undoes the offset arithmetic: offset 288 gives (288 - 16) / 136 = 2.
    return static_cast<int>((info.ImageOffset - kTexHeaderBytes) / sizeof(ResourceImageRecord));
}

const ResourceSurfaceRecord* CResourceRegistry::FindSurface(const CFixedString& name) const
{
    const ResourceSurfaceRecord* records = GetSurfaceRecords();
    if (!records)
        return nullptr;
    // Names inside the image are compared in place; their stored hashes were
    // checked at load, and nothing here writes into the image.
    size_t low = 0;
    // The range is half open: high is one past the last candidate, so an empty table skips the
    // loop and returns null.
    size_t high = GetHeader().SurfaceCount;
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        const CFixedString& probe = records[middle].Name();
        if (probe.Equals(1, name))
            return &records[middle];
        if (probe.Compare(1, name) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

} // namespace mw::core
