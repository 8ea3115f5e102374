#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mw::graphics
{

// The "FNT" font image, little-endian, the same whether it is a font's
// ".bindump" file or built from the font's XML: a 48-byte header, the glyph
// table sorted by character code (codes unique), then the kerning pairs,
// each glyph's pairs contiguous and sorted by the preceding code. Images are
// read in place and must be 4-byte aligned.
constexpr uint32_t kFontMagic = 0x02544E46; // "FNT" and version 2

struct FontImageHeader
{
    uint32_t Magic;
    // Bytes of the whole image.
    uint32_t TotalSize;
    // The XML value less the top and bottom padding.
    int32_t PixHeight;
    // Advance of the space character.
    int32_t Space;
    // Extra distance between lines.
    int32_t LineGap;
    // Added after every glyph's advance.
    int32_t SymbolGap;
    // PixHeight less the XML value.
    int32_t Baseline;
    int32_t PaddingLeft;
    int32_t PaddingRight;
    int32_t PaddingTop;
    int32_t PaddingBottom;
    uint32_t GlyphCount;
};
static_assert(sizeof(FontImageHeader) == 48);

struct FontGlyph
{
    // One UTF-16 unit.
    uint16_t Code;
    // Pixels.
    uint8_t Advance;
    uint8_t TopOffset;
    // The glyph's pixel rectangle in the texture.
    int16_t X;
    int16_t Y;
    int16_t Width;
    int16_t Height;
    // The same rectangle in texture coordinates.
    float UMin;
    float VMin;
    float UMax;
    float VMax;
    uint32_t KernCount;
    // From the start of the image.
    uint32_t KernOffset;
};
static_assert(sizeof(FontGlyph) == 36);

struct FontKerningPair
{
    // The character before the glyph.
    uint16_t Preceding;
    // Pixels added before the glyph.
    int16_t Amount;
};
static_assert(sizeof(FontKerningPair) == 4);

// Whether size bytes hold a sound image: magic, total size equal to size,
// the glyph table inside it with codes strictly ascending, every glyph's
// pairs past the glyph table, inside the image, 2-byte aligned and strictly
// ascending by the preceding code.
bool ValidateFontImage(const uint8_t* data, size_t size);

// What a font's XML says, before it is laid out as an image (which needs the
// texture's size for the texture coordinates).
struct FontXmlContent
{
    // Header fields as the XML gives them (magic, size and count unset).
    FontImageHeader Header{};
    // Glyphs by code, texture coordinates and kerning not yet set.
    std::map<uint16_t, FontGlyph> Glyphs;
    struct Pair
    {
        std::u16string Chars;
        int32_t Amount;
    };
    // In document order, each pair of characters once.
    std::vector<Pair> Pairs;
};

enum class FontXmlStatus
{
    Ok,
    // The scan stopped at broken XML; what came before was read.
    Damaged,
    // An attribute value longer than kMaxFontAttributeBytes: the font is refused.
    AttributeTooLong,
};
constexpr size_t kMaxFontAttributeBytes = 32767;

// Reads a font's XML: elements Font (Padding "%i %i %i %i" as left, top,
// right, bottom; Space; LineGap; SymbolGap; PixHeight less the padding read
// so far; Baseline as PixHeight so far less the value; Version), Char (Rect
// "%hi %hi %hi %hi" as x1 y1 x2 y2, one pixel more each way when Version is
// below 2; Width; Code, the first UTF-16 unit; TopOffset; values missing from
// a Char keep the preceding Char's) and Pair (Chars, Value: the pair is
// recorded at Value with the last Chars). Names in any letter case.
FontXmlStatus ReadFontXml(const char* data, size_t size, FontXmlContent& content);

// Lays the content out as an image: texture coordinates from the texture's
// pixel size, the space glyph (code 32) with advance Space and the line feed
// (code 10) with advance 0, both empty and without kerning, and each pair of
// two or more characters as kerning of the glyph of its second one. The
// total size counts every such pair, also those dropped for want of a glyph.
std::vector<uint8_t> BuildFontImage(const FontXmlContent& content, unsigned textureWidth, unsigned textureHeight);

} // namespace mw::graphics
