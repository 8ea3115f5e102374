#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/FixedString.h"

namespace mw::graphics
{
class CSurface;
}

namespace mw::gui
{

// Which pixels of declared surfaces are visible, as run-length masks, for
// clicks that count only on a visible pixel. The masks come from the cache
// file "properties/texturesalpha.bindump" ("APH" revision 1, little-endian:
// u32 magic, u32 count, then 112-byte entries sorted by name, each a raw
// narrow fixed string of capacity 88, u16 width, u16 height, u32 run-data
// offset from the file start, u32 run-data length in bytes, u8 uniform, u8
// uniform value, u8 order (1 rows, else columns), u8 reserved; the run data
// is u16 words, low 15 bits a pixel count and the top bit its visibility).
// BuildImage makes the same image from pixels, for the asset tools and for
// masks computed at run time. Log channel "textures_alpha". Main thread only.
class CTexturesAlpha
{
public:
    static constexpr uint32_t kMagic = 0x01485041;
    static constexpr uint32_t kRevision = 1;
    static constexpr size_t kHeaderBytes = 8;
    static constexpr size_t kEntryBytes = 112;
    static constexpr const char* kCachePath = "properties/texturesalpha.bindump";

    // The pixels of one surface to make a mask of: 32-bit blue, green, red,
    // alpha, rows from the top; a pixel is visible when its alpha is not 0.
    struct PixelSource
    {
        std::string name;
        uint16_t width = 0;
        uint16_t height = 0;
        std::vector<uint32_t> pixels;
    };

    // The one instance; the first call reads the cache file through the
    // resource file system (a missing file leaves it unloaded, silently).
    static CTexturesAlpha& GetInstance();

    // An unloaded set (tests, tools); the program uses GetInstance.
    CTexturesAlpha() = default;

    // Takes a copy of a file image after checking it: the magic and
    // revision (reported once as the cache's own message otherwise), the
    // entry table within the bytes, every name a sound fixed string, every
    // non-uniform entry's runs within the bytes and of even length. A
    // rejected image leaves the set unloaded; false.
    bool LoadImage(const uint8_t* data, size_t size);
    void Unload() { m_Image.clear(); m_Count = 0; }
    bool IsLoaded() const { return !m_Image.empty(); }
    uint32_t GetEntryCount() const { return m_Count; }

    // Whether pixel (x, y) of the surface (by its declared name) is
    // visible; false when unloaded, for a surface without entry, and for a
    // point outside the entry's width and height.
    bool HitTest(const graphics::CSurface* surface, int x, int y) const;
    bool HitTest(const core::CFixedString& name, int x, int y) const;

    // A file image of masks of the sources, rows in order, entries sorted
    // by name; a fully visible or fully transparent source is stored uniform.
    // Sources whose pixel count does not match their size, or whose name
    // does not fit, are left out.
    static std::vector<uint8_t> BuildImage(std::vector<PixelSource> sources);

private:
    // The entry's offset in the image, or 0 when there is none.
    size_t FindEntry(const core::CFixedString& name) const;

    // The validated file image (names rehashed in this copy); empty when unloaded.
    std::vector<uint8_t> m_Image;
    uint32_t m_Count = 0;
};

} // namespace mw::gui
