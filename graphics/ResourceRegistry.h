#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/FixedString.h"
#include "graphics/SurfaceInfo.h"

namespace mw::core
{

// The records of the "TEX" surface-declaration image, little-endian, every
// offset counted from the start of the image:
//   0  u32 magic "TEX" + revision byte 1     4  u32 image count I
//   8  u32 group count G                    12  u32 surface count S
//   16 I image records, then G group records, then S surface records sorted
//   by name, then the surfaces' information records (SurfaceInfo).
constexpr uint32_t kTexMagic = 0x01584554;
constexpr uint32_t kTexRevision = 1;
constexpr size_t kTexHeaderBytes = 16;

struct ResourceImageHeader
{
    uint32_t Magic;
    uint32_t ImageCount;
    uint32_t GroupCount;
    uint32_t SurfaceCount;
};
static_assert(sizeof(ResourceImageHeader) == kTexHeaderBytes);

// One texture file.
struct ResourceImageRecord
{
    // Narrow fixed string of capacity 120.
    alignas(4) uint8_t PathBytes[128];
    uint16_t Width;
    uint16_t Height;
    // Texture format code; only the low byte is read.
    uint16_t Format;
    // Texture flags (CTexture::kUnloadable ...).
    uint16_t Flags;

    const CFixedString& Path() const { return *CFixedString::FromImage(PathBytes); }
    CFixedString& Path() { return *reinterpret_cast<CFixedString*>(PathBytes); }
};
static_assert(sizeof(ResourceImageRecord) == 136);

struct ResourceGroupRecord
{
    // Narrow fixed string of capacity 88.
    alignas(4) uint8_t IdBytes[96];
    // 1 when the group is marked load_on_demand.
    uint32_t Flags;
    // Offset of the enclosing group's record, 0 at the top level.
    uint32_t ParentOffset;

    const CFixedString& Id() const { return *CFixedString::FromImage(IdBytes); }
    CFixedString& Id() { return *reinterpret_cast<CFixedString*>(IdBytes); }
};
static_assert(sizeof(ResourceGroupRecord) == 104);

struct ResourceSurfaceRecord
{
    // Narrow fixed string of capacity 88.
    alignas(4) uint8_t NameBytes[96];
    uint32_t InfoOffset;
    uint32_t GroupOffset;

    const CFixedString& Name() const { return *CFixedString::FromImage(NameBytes); }
    CFixedString& Name() { return *reinterpret_cast<CFixedString*>(NameBytes); }
};
static_assert(sizeof(ResourceSurfaceRecord) == 104);

// The surface declarations: one contiguous "TEX" image, either the cache
// file "properties/resources.bindump" used in place (never written), or an
// image compiled from "properties/resources.xml" when the cache is missing.
// Log channel "texman". Main thread only.
class CResourceRegistry
{
public:
    // The registry, created empty on first use and kept to the end of the process.
    static CResourceRegistry& GetInstance();
    CResourceRegistry() = default;
    ~CResourceRegistry();
    CResourceRegistry(const CResourceRegistry&) = delete;
    CResourceRegistry& operator=(const CResourceRegistry&) = delete;

    // LoadBindump("properties/resources.bindump").
    bool Load();
    // Drops what is held, then uses the cache file in place; when the file
    // is missing, compiles "properties/resources.xml" instead. A cache of
    // another revision, or one whose records do not hold together, is
    // refused with a logged line and leaves the registry empty.
    bool LoadBindump(std::string_view path);
    // Compiles the XML declarations into a new owned image; false when the
    // file cannot be loaded or parsed.
    bool LoadXml(std::string_view path);
    // Drops what is held and holds a copy of a cache image, checked and
    // refused as LoadBindump does.
    bool LoadImageCopy(const uint8_t* data, size_t size);
    // Checks a cache image as LoadBindump does (header, counts, offsets,
    // names with their true hashes, sorted surfaces, information records).
    static bool ValidateImage(const uint8_t* image, size_t size);

    // The surface record of that name, or null.
    const ResourceSurfaceRecord* FindSurface(const CFixedString& name) const;

    bool IsLoaded() const { return m_Image != nullptr; }
    const uint8_t* GetImage() const { return m_Image; }
    size_t GetSize() const { return m_Size; }
    const ResourceImageHeader& GetHeader() const { return *reinterpret_cast<const ResourceImageHeader*>(m_Image); }
    uint32_t GetImageCount() const { return m_Image ? GetHeader().ImageCount : 0; }
    uint32_t GetSurfaceCount() const { return m_Image ? GetHeader().SurfaceCount : 0; }
    const ResourceImageRecord* GetImageRecords() const;
    const ResourceSurfaceRecord* GetSurfaceRecords() const;
    // The information record of a surface record (validated at load).
    const graphics::SurfaceInfo* GetInfo(const ResourceSurfaceRecord& surface) const;
    // The image index of an information record, or -1 when it names none.
    int GetImageIndex(const graphics::SurfaceInfo& info) const;

    // Frees or hands back the image; the registry is empty afterwards.
    void Clear();

private:
    // Checks the image and holds it; logs and holds nothing when it fails.
    bool Hold(const uint8_t* image, size_t size, bool owned);

    const uint8_t* m_Image = nullptr;
    size_t m_Size = 0;
    // True when the registry built (or copied) the image and frees it; false
    // for a cache file that goes back to the resource file system.
    bool m_Owned = false;
};

} // namespace mw::core
