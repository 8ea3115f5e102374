#pragma once

// Fonts for tests, benchmarks and fuzz seeds: a description written both as
// the font XML the program reads and, independently, as the "FNT" image the
// ".bindump" files hold (the program never writes those).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/TextHelpers.h"
#include "graphics/Font.h"
#include "graphics/FontImage.h"

namespace mw::test
{

struct TestGlyph
{
    char16_t Code = 0;
    uint8_t Advance = 0;
    uint8_t TopOffset = 0;
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    // Preceding code and amount.
    std::vector<std::pair<char16_t, int16_t>> Kerning;
};

struct TestFont
{
    // As stored in the image.
    int32_t PixHeight = 20;
    int32_t Space = 10;
    int32_t LineGap = 5;
    int32_t SymbolGap = 0;
    int32_t Baseline = 16;
    int32_t PaddingLeft = 0;
    int32_t PaddingRight = 0;
    int32_t PaddingTop = 0;
    int32_t PaddingBottom = 0;
    std::vector<TestGlyph> Glyphs;
};

// The image the program must hold for the font on a texture of the size:
// glyphs in code order (space and line feed as the loader makes them),
// kerning pairs after the glyph table, plus `droppedPairs` unused pairs at
// the end for pairs the XML names that no glyph takes.
inline std::string WriteFontImage(const TestFont& font, unsigned textureWidth, unsigned textureHeight,
                                  size_t droppedPairs = 0)
{
    std::vector<TestGlyph> glyphs;
    for (const TestGlyph& g : font.Glyphs)
        if (g.Code != 32 && g.Code != 10)
            glyphs.push_back(g);
    TestGlyph space;
    space.Code = 32;
    space.Advance = static_cast<uint8_t>(font.Space);
    TestGlyph lineFeed;
    lineFeed.Code = 10;
    glyphs.push_back(space);
    glyphs.push_back(lineFeed);
    std::sort(glyphs.begin(), glyphs.end(), [](const TestGlyph& a, const TestGlyph& b) { return a.Code < b.Code; });

    size_t pairs = droppedPairs;
    for (TestGlyph& g : glyphs)
    {
        std::sort(g.Kerning.begin(), g.Kerning.end());
        pairs += g.Kerning.size();
    }
    const uint32_t pairsStart = static_cast<uint32_t>(48 + 36 * glyphs.size());
    const uint32_t total = static_cast<uint32_t>(pairsStart + 4 * pairs);

    std::string image;
    auto put = [&image](const auto& value) { image.append(reinterpret_cast<const char*>(&value), sizeof(value)); };
    put(graphics::kFontMagic);
    put(total);
    for (int32_t v : {font.PixHeight, font.Space, font.LineGap, font.SymbolGap, font.Baseline, font.PaddingLeft,
                      font.PaddingRight, font.PaddingTop, font.PaddingBottom})
        put(v);
    put(static_cast<uint32_t>(glyphs.size()));
    uint32_t pairAt = pairsStart;
    for (const TestGlyph& g : glyphs)
    {
        put(static_cast<uint16_t>(g.Code));
        put(g.Advance);
        put(g.TopOffset);
        for (int16_t v : {g.X, g.Y, g.Width, g.Height})
            put(v);
        put(float(g.X) / float(textureWidth));
        put(float(g.Y) / float(textureHeight));
        put(float(g.X + g.Width) / float(textureWidth));
        put(float(g.Y + g.Height) / float(textureHeight));
        put(static_cast<uint32_t>(g.Kerning.size()));
        put(pairAt);
        pairAt += static_cast<uint32_t>(4 * g.Kerning.size());
    }
    for (const TestGlyph& g : glyphs)
        for (const auto& [preceding, amount] : g.Kerning)
        {
            put(static_cast<uint16_t>(preceding));
            put(amount);
        }
    image.append(4 * droppedPairs, '\0');
    return image;
}

// The font's XML in the format's version 2 (rectangles give their end).
inline std::string WriteFontXml(const TestFont& font)
{
    auto n = [](int64_t v) { return std::to_string(v); };
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Font Version=\"2\" Padding=\"" +
                      n(font.PaddingLeft) + " " + n(font.PaddingTop) + " " + n(font.PaddingRight) + " " +
                      n(font.PaddingBottom) + "\" PixHeight=\"" +
                      n(int64_t(font.PixHeight) + font.PaddingTop + font.PaddingBottom) + "\" Baseline=\"" +
                      n(int64_t(font.PixHeight) - font.Baseline) + "\" Space=\"" + n(font.Space) + "\" LineGap=\"" +
                      n(font.LineGap) + "\" SymbolGap=\"" + n(font.SymbolGap) + "\">\n";
    auto code = [](char16_t c) { return core::XmlEscape(core::WideToUtf8(std::u16string(1, c))); };
    for (const TestGlyph& g : font.Glyphs)
        xml += "<Char Code=\"" + code(g.Code) + "\" Width=\"" + n(g.Advance) + "\" TopOffset=\"" + n(g.TopOffset) +
               "\" Rect=\"" + n(g.X) + " " + n(g.Y) + " " + n(g.X + g.Width) + " " + n(g.Y + g.Height) + "\"/>\n";
    for (const TestGlyph& g : font.Glyphs)
        for (const auto& [preceding, amount] : g.Kerning)
            xml += "<Pair Chars=\"" + code(preceding) + code(g.Code) + "\" Value=\"" + n(amount) + "\"/>\n";
    return xml + "</Font>\n";
}

// A font for layout: letters, digits and some punctuation, each 10 units
// wide and drawn as an 8 x 12 block 4 units below the line's top, on a
// 256 x 256 texture (16 cells of 16 x 16 per row); "V" after "A" is kerned
// by -3. PixHeight 20 and LineGap 5: lines are 20 high, 25 apart.
inline TestFont MeasuringFont()
{
    TestFont font;
    std::u16string codes = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,-!?'";
    for (size_t i = 0; i < codes.size(); ++i)
    {
        TestGlyph g;
        g.Code = codes[i];
        g.Advance = 10;
        g.TopOffset = 4;
        g.X = static_cast<int16_t>(16 * (i % 16));
        g.Y = static_cast<int16_t>(16 * (i / 16));
        g.Width = 8;
        g.Height = 12;
        if (g.Code == u'V')
            g.Kerning = {{u'A', -3}};
        font.Glyphs.push_back(g);
    }
    return font;
}

// A font made straight from an image (no manager, no surface): for
// measuring. Keeps the image alive.
struct CImageFont
{
    explicit CImageFont(const TestFont& description, unsigned textureWidth = 256, unsigned textureHeight = 256)
        : Storage((WriteFontImage(description, textureWidth, textureHeight).size() + 3) / 4)
    {
        const std::string image = WriteFontImage(description, textureWidth, textureHeight);
        std::memcpy(Storage.data(), image.data(), image.size());
        Font.SetImage(reinterpret_cast<const uint8_t*>(Storage.data()));
    }
    // 4-byte aligned, as images are read in place.
    std::vector<uint32_t> Storage;
    graphics::CFont Font;
};

} // namespace mw::test
