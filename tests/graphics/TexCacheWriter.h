/*
 * Builds a complete cache in one byte buffer: the header, then the image, group and surface
 * records, then one information record per surface, whose size depends on its number of
 * rectangles. The descriptions refer to each other by index, and WriteTexCache turns those indexes
 * into byte offsets from the start of the buffer. It works out the positions of the three tables
 * and the total size first, so records can be written in place and the buffer never grows. Indexes
 * and array lengths are not checked, so the caller must pass a consistent description.
 */
#pragma once

// A writer of the "TEX" surface-declaration cache from a plain description,
// for tests: what the XML compiler should produce, written independently, and
// caches to damage.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/ResourceRegistry.h"

namespace mw::test
{

struct TexImage
{
    std::string Path;
    uint16_t Width = 0, Height = 0, Format = 1, Flags = 0;
};

struct TexGroup
{
    std::string Id;
    uint32_t Flags = 0;
    // An index into the list of groups; a negative value means no parent.
    int Parent = -1;
};

struct TexSurface
{
    std::string Name;
    int Group = -1;
    int Image = 0;
    uint32_t Mode = 0;
    uint16_t Width = 0, Height = 0;
    // The defaults describe a still surface: one frame without a delay, one map entry naming it,
    // and one rectangle covering the whole image.
    std::vector<int16_t> Delays{0};
    std::vector<int8_t> Map{0};
    uint8_t Columns = 0, Rows = 0;
    std::vector<graphics::FrameRect> Rects{{0, 0, 1, 1}};
};

// Builds the string object directly in the record's bytes, so at must have room for it. The hash
// is updated last because it has to match the text just assigned.
inline void WriteName(uint8_t* at, uint16_t capacity, const std::string& text)
{
    core::CFixedString* s = core::CFixedString::CreateAt(at, 1, capacity);
    s->AssignN(1, text.data(), text.size());
    s->UpdateHash(1);
}

// Surfaces are laid out sorted by name; the information flags are the group's.
inline std::vector<uint8_t> WriteTexCache(const std::vector<TexImage>& images, const std::vector<TexGroup>& groups,
                                          std::vector<TexSurface> surfaces)
{
    using namespace core;
    using graphics::SurfaceInfo;
    // Bytes are compared unsigned, since a signed char would put 0x80 and above before the ASCII
    // letters. Equal names keep the order they were given in.
    std::stable_sort(surfaces.begin(), surfaces.end(), [](const TexSurface& a, const TexSurface& b) {
        return std::lexicographical_compare(a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(),
                                            [](char x, char y) { return uint8_t(x) < uint8_t(y); });
    });
    const size_t groupsAt = kTexHeaderBytes + images.size() * sizeof(ResourceImageRecord);
    const size_t surfacesAt = groupsAt + groups.size() * sizeof(ResourceGroupRecord);
    // From here on infoAt is a cursor: it marks where the next information record goes.
    size_t infoAt = surfacesAt + surfaces.size() * sizeof(ResourceSurfaceRecord);
    size_t total = infoAt;
    for (const TexSurface& s : surfaces)
        total += SurfaceInfo::ByteSize(unsigned(s.Rects.size()));
    std::vector<uint8_t> out(total, 0);
    const ResourceImageHeader header{kTexMagic, uint32_t(images.size()), uint32_t(groups.size()),
                                     uint32_t(surfaces.size())};
    std::memcpy(out.data(), &header, sizeof header);
    // Offset 0 is where the header lies, so it can stand for "no group".
    auto groupOffset = [&](int g) { return g < 0 ? 0u : uint32_t(groupsAt + size_t(g) * sizeof(ResourceGroupRecord)); };
    for (size_t i = 0; i < images.size(); ++i)
    {
        auto* r =
            reinterpret_cast<ResourceImageRecord*>(out.data() + kTexHeaderBytes + i * sizeof(ResourceImageRecord));
        WriteName(r->PathBytes, 120, images[i].Path);
        r->Width = images[i].Width, r->Height = images[i].Height;
        r->Format = images[i].Format, r->Flags = images[i].Flags;
    }
    for (size_t i = 0; i < groups.size(); ++i)
    {
        auto* r = reinterpret_cast<ResourceGroupRecord*>(out.data() + groupsAt + i * sizeof(ResourceGroupRecord));
        WriteName(r->IdBytes, 88, groups[i].Id);
        r->Flags = groups[i].Flags;
        r->ParentOffset = groupOffset(groups[i].Parent);
    }
    for (size_t i = 0; i < surfaces.size(); ++i)
    {
        const TexSurface& s = surfaces[i];
        auto* record =
            reinterpret_cast<ResourceSurfaceRecord*>(out.data() + surfacesAt + i * sizeof(ResourceSurfaceRecord));
        WriteName(record->NameBytes, 88, s.Name);
        record->InfoOffset = uint32_t(infoAt);
        record->GroupOffset = groupOffset(s.Group);
        auto* info = reinterpret_cast<SurfaceInfo*>(out.data() + infoAt);
        WriteName(info->NameBytes, 88, s.Name);
        info->AnimMode = s.Mode;
        info->Flags = s.Group >= 0 ? groups[size_t(s.Group)].Flags : 0;
        info->Width = s.Width, info->Height = s.Height;
        // Filling with 0xFF makes the unused delays and map entries read as -1.
        std::memset(info->FrameDelays, 0xFF, sizeof info->FrameDelays);
        std::memset(info->FrameMap, 0xFF, sizeof info->FrameMap);
        std::copy(s.Delays.begin(), s.Delays.end(), info->FrameDelays);
        std::copy(s.Map.begin(), s.Map.end(), info->FrameMap);
        info->GroupOffset = groupOffset(s.Group);
        info->ImageOffset = uint32_t(kTexHeaderBytes + size_t(s.Image) * sizeof(ResourceImageRecord));
        info->Columns = s.Columns, info->Rows = s.Rows;
        info->FrameCount = uint8_t(s.Delays.size());
        info->FrameMapLength = uint8_t(s.Map.size());
        // The total follows the map, not the list of delays: delays {10, 20} with map {0, 1, 0}
        // give 40. Map entries must be valid frame indexes here. The sum is then cut to 16 bits,
        // so 60000 is stored as -5536.
        int total16 = 0;
        for (int8_t frame : s.Map)
            total16 += s.Delays[size_t(frame)];
        info->TotalLength = int16_t(total16);
        info->RectCount = uint16_t(s.Rects.size());
        std::copy(s.Rects.begin(), s.Rects.end(), info->Rects());
        // The step uses the size of the record just written, so RectCount must be set before this.
        infoAt += info->ByteSize();
    }
    return out;
}

} // namespace mw::test
