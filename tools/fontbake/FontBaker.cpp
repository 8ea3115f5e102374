/*
 * Renders the requested characters through FreeType into Glyph records, packs their bitmaps into
 * one texture and describes the result as XML. The steps depend on their order: the left padding
 * comes from measuring all glyphs, cell widths need that padding, and both pixels and XML need the
 * finished cells. The glyph list stays in character order throughout, because packing sorts
 * pointers to the records instead of the records themselves.
 */
#include "tools/fontbake/FontBaker.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/TextHelpers.h"

namespace mw::tools
{

namespace
{

// The error text in BakeFont spells this number out, so change both together.
constexpr unsigned kMaxTextureSide = 4096;

// One rendered glyph.
struct Glyph
{
    char16_t Code = 0;
    int Advance = 0;
    // Bitmap origin relative to the pen: left edge, and top above the baseline.
    int Left = 0;
    int Top = 0;
    unsigned BitmapWidth = 0;
    unsigned BitmapHeight = 0;
    // One byte per pixel, with rows exactly BitmapWidth apart.
    std::vector<uint8_t> Coverage;
    // The glyph's cell in the texture: it starts `padding left` before the
    // pen, where the framework places the glyph's quad.
    unsigned CellX = 0;
    unsigned CellY = 0;
    // Zero marks a glyph without a bitmap, such as the space: it is left out of the packing and
    // its rectangle stays 0 0 0 0.
    unsigned CellWidth = 0;
};

struct FreeTypeDeleter
{
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// The result goes into XML attributes, hence the escaping after the conversion.
std::string Utf8(char16_t c)
{
    return core::XmlEscape(core::WideToUtf8(std::u16string(1, c)));
}

// A power of two stays as it is: 100 gives 128, 128 gives 128, and 0 gives 1.
unsigned NextPowerOfTwo(unsigned value)
{
    unsigned side = 1;
    while (side < value)
        side *= 2;
    return side;
}

} // namespace

std::u16string DefaultBakeCharacters()
{
    std::u16string chars;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        chars += c;
    // Starts after the no-break space at 0xA0, and so also passes over the control codes from 0x7F
    // to 0x9F.
    for (char16_t c = 0xA1; c <= 0xFF; ++c)
        if (c != 0xAD) // the soft hyphen is not drawn
            chars += c;
    chars += u"\u2013\u2014\u2018\u2019\u201A\u201C\u201D\u201E\u2026\u20AC";
    return chars;
}

// Touches `baked` only once the last check has passed, so a false return leaves it as it was.
bool BakeFont(const BakeOptions& options, BakedFont& baked, std::string& error)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
    {
        error = "FreeType cannot start";
        return false;
    }
    std::unique_ptr<FT_LibraryRec_, FreeTypeDeleter> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), options.FontPath.c_str(), 0, &rawFace) != 0)
    {
        error = "cannot read the font " + options.FontPath;
        return false;
    }
    // Declared after the library and therefore destroyed before it, as FT_Done_FreeType also frees
    // the faces still open.
    std::unique_ptr<FT_FaceRec_, FreeTypeDeleter> face(rawFace);
    if (options.PixelSize == 0 || FT_Set_Pixel_Sizes(face.get(), 0, options.PixelSize) != 0)
    {
        error = "the font has no size of " + std::to_string(options.PixelSize) + " pixels";
        return false;
    }

    std::u16string characters = options.Characters.empty() ? DefaultBakeCharacters() : options.Characters;
    // Repeated characters collapse into one glyph, and the XML lists the characters by code.
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());

    std::vector<Glyph> glyphs;
    for (char16_t code : characters)
    {
        // Control codes and lone surrogate halves have no glyph of their own to bake.
        if (code < 0x20 || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        const FT_UInt index = FT_Get_Char_Index(face.get(), code);
        // Index 0 is the font's missing-glyph box, which must not be baked in place of the
        // character.
        if (index == 0 || FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph;
        glyph.Code = code;
        // Advances come in 64ths of a pixel; adding 32 rounds to the nearest: 700 gives 732 >> 6 =
        // 11.
        glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph.Left = slot->bitmap_left;
        glyph.Top = slot->bitmap_top;
        glyph.BitmapWidth = slot->bitmap.width;
        glyph.BitmapHeight = slot->bitmap.rows;
        // The bitmap is copied because the next FT_Load_Glyph reuses the slot. Source rows lie
        // `pitch` bytes apart, which can be more than the width.
        glyph.Coverage.resize(size_t(glyph.BitmapWidth) * glyph.BitmapHeight);
        for (unsigned y = 0; y < glyph.BitmapHeight; ++y)
            for (unsigned x = 0; x < glyph.BitmapWidth; ++x)
                glyph.Coverage[size_t(y) * glyph.BitmapWidth + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        if (glyph.Advance < 0 || glyph.Advance > 255)
        {
            error = "glyph advances beyond 255 pixels: the size is too large";
            return false;
        }
        glyphs.push_back(std::move(glyph));
    }
    // This iterator and the pointers in `order` point into `glyphs`, which must not grow or be
    // reordered from here on.
    auto spaceGlyph = std::find_if(glyphs.begin(), glyphs.end(), [](const Glyph& g) { return g.Code == u' '; });
    if (spaceGlyph == glyphs.end())
    {
        error = "the font has no space";
        return false;
    }

    // Line metrics from the glyphs themselves, so that no top offset is
    // negative; glyphs reaching left of the pen widen the left padding.
    int ascent = 0;
    // Rows below the baseline: a bitmap 20 high with its top at 15 reaches down 5.
    int descent = 0;
    int paddingLeft = 0;
    for (const Glyph& g : glyphs)
    {
        if (g.BitmapHeight == 0)
            continue;
        ascent = std::max(ascent, g.Top);
        descent = std::max(descent, int(g.BitmapHeight) - g.Top);
        paddingLeft = std::max(paddingLeft, -g.Left);
    }
    if (ascent > 255)
    {
        error = "glyph tops beyond 255 pixels: the size is too large";
        return false;
    }
    const int pixHeight = ascent + descent;
    // What the font's own line height leaves over the measured height: 28 against 25 gives 3, 28
    // against 30 gives 0.
    const int lineGap = std::max(0, int((face->size->metrics.height + 32) >> 6) - pixHeight);

    // Shelves, tallest glyphs first.
    std::vector<Glyph*> order;
    for (Glyph& g : glyphs)
    {
        // The padding is at least -Left for every glyph with a bitmap, so the sum is not negative
        // before the cast. With padding 2, a 10 pixel bitmap at Left -2 gets a cell of 10, one at
        // Left 1 a cell of 13.
        g.CellWidth = g.BitmapWidth ? unsigned(paddingLeft + g.Left) + g.BitmapWidth : 0;
        if (g.CellWidth)
            order.push_back(&g);
    }
    // The first glyph on a shelf is its tallest, so little height is wasted; the stable sort keeps
    // equal heights in character order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Glyph* a, const Glyph* b) { return a->BitmapHeight > b->BitmapHeight; });
    const unsigned width = options.TextureWidth;
    unsigned x = options.Gap, y = options.Gap, shelf = 0;
    for (Glyph* g : order)
    {
        if (g->CellWidth + 2 * options.Gap > width)
        {
            error = "a glyph is wider than the texture";
            return false;
        }
        // Opens a new shelf below the tallest glyph of this one. With width 256 and gap 1, a cell
        // of 8 at x = 250 would need 259, so it moves to x = 1.
        if (x + g->CellWidth + options.Gap > width)
        {
            x = options.Gap;
            y += shelf + options.Gap;
            shelf = 0;
        }
        g->CellX = x;
        g->CellY = y;
        x += g->CellWidth + options.Gap;
        shelf = std::max(shelf, g->BitmapHeight);
    }
    // `y` is the top of the last shelf: 62 with a shelf of 20 and a gap of 1 makes 83, hence a
    // height of 128.
    const unsigned height = NextPowerOfTwo(y + shelf + options.Gap);
    if (width == 0 || width > kMaxTextureSide || height > kMaxTextureSide)
    {
        error = "the glyphs need a texture larger than 4096 pixels a side";
        return false;
    }

    baked.Texture.Width = width;
    baked.Texture.Height = height;
    // Transparent pixels are white too, so that filtering at a glyph's edge blends in no dark
    // colour.
    baked.Texture.Pixels.assign(size_t(width) * height, 0x00FFFFFFu);
    for (const Glyph* g : order)
    {
        // Skips the cell's empty columns left of the bitmap: with padding 2 and Left 1 these are
        // 3.
        const unsigned left = g->CellX + unsigned(paddingLeft + g->Left);
        for (unsigned row = 0; row < g->BitmapHeight; ++row)
            for (unsigned column = 0; column < g->BitmapWidth; ++column)
                baked.Texture.Pixels[size_t(g->CellY + row) * width + left + column] =
                    (uint32_t(g->Coverage[size_t(row) * g->BitmapWidth + column]) << 24) | 0x00FFFFFFu;
    }

    std::string& xml = baked.Xml;
    xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    xml += "<!-- Baked by mwfontbake at " + std::to_string(options.PixelSize) + " pixels. -->\n";
    xml += "<Font Version=\"2\" Padding=\"" + std::to_string(paddingLeft) + " 0 0 0\" PixHeight=\"" +
           std::to_string(pixHeight) + "\" Baseline=\"" + std::to_string(descent) + "\" Space=\"" +
           std::to_string(spaceGlyph->Advance) + "\" LineGap=\"" + std::to_string(lineGap) +
           "\" SymbolGap=\"0\">\n";
    // The top offset counts from the line's top: ascent 18 and Top 12 give 6. The rectangle's end
    // is exclusive, so a cell 13 wide at 1 ends at 14.
    for (const Glyph& g : glyphs)
    {
        const unsigned cellRight = g.CellX + g.CellWidth;
        xml += "  <Char Code=\"" + Utf8(g.Code) + "\" Width=\"" + std::to_string(g.Advance) + "\" TopOffset=\"" +
               std::to_string(g.CellWidth ? ascent - g.Top : 0) + "\" Rect=\"" + std::to_string(g.CellX) + " " +
               std::to_string(g.CellY) + " " + std::to_string(cellRight) + " " +
               std::to_string(g.CellY + (g.CellWidth ? g.BitmapHeight : 0)) + "\"/>\n";
    }
    baked.GlyphCount = static_cast<unsigned>(glyphs.size());
    baked.PairCount = 0;
    if (FT_HAS_KERNING(face.get()))
    {
        // Pairs are ordered, so "AV" and "VA" are looked up separately, and the work grows with
        // the square of the glyph count.
        for (const Glyph& before : glyphs)
            for (const Glyph& after : glyphs)
            {
                FT_Vector kerning{};
                if (FT_Get_Kerning(face.get(), FT_Get_Char_Index(face.get(), before.Code),
                                   FT_Get_Char_Index(face.get(), after.Code), FT_KERNING_DEFAULT, &kerning) != 0)
                    continue;
                // Rounded like the advances, negative values included: -64 gives -32 >> 6 = -1.
                // Pairs that round to 0 are neither written nor counted.
                const long amount = (kerning.x + 32) >> 6;
                if (amount == 0)
                    continue;
                xml += "  <Pair Chars=\"" + Utf8(before.Code) + Utf8(after.Code) + "\" Value=\"" +
                       std::to_string(amount) + "\"/>\n";
                ++baked.PairCount;
            }
    }
    xml += "</Font>\n";
    return true;
}

} // namespace mw::tools
