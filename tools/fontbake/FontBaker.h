#pragma once

// Bakes a bitmap font from a TrueType font: every glyph rendered at one
// pixel size into a texture (white, with the glyph's coverage as alpha) and
// the font description XML the framework's font manager reads (version 2:
// rectangles give their end). Tests make their baked fonts the same way.

#include <cstdint>
#include <string>

#include "tools/texgen/TextureWriters.h"

namespace mw::tools
{

struct BakeOptions
{
    std::string FontPath;
    // Pixels per em.
    unsigned PixelSize = 24;
    // The texture's width; its height is the smallest power of two that holds the glyphs.
    unsigned TextureWidth = 256;
    // The characters to bake (UTF-16 units of the Basic Multilingual Plane);
    // empty: DefaultBakeCharacters(). Characters the font lacks are skipped.
    std::u16string Characters;
    // Transparent pixels between neighbouring glyphs in the texture.
    unsigned Gap = 1;
};

// Space, printable ASCII, Latin-1 letters and signs, and the typographic
// dashes, quotes, ellipsis and euro sign.
std::u16string DefaultBakeCharacters();

struct BakedFont
{
    Picture Texture;
    std::string Xml;
    unsigned GlyphCount = 0;
    unsigned PairCount = 0;
};

// False with a message when the font cannot be read or the glyphs do not fit
// the description's limits (advances and top offsets up to 255 pixels,
// texture sides up to 4096).
bool BakeFont(const BakeOptions& options, BakedFont& baked, std::string& error);

} // namespace mw::tools
