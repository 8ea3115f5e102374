// Feeds arbitrary bytes to the font readers: input starting with "<" as a
// font's XML (the image built from it must always hold together), anything
// else as a ".bindump" image. Every accepted image is used as a font: glyph
// and kerning lookups, widths, and a layout walk of the bytes as text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "graphics/FontImage.h"
#include "graphics/TextRender.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace mw::graphics;
    // Images are read in place and need 4-byte alignment; the vector's
    // size is exact, so any read past the image is caught.
    std::vector<uint8_t> image;
    if (size > 0 && data[0] == '<')
    {
        std::vector<char> xml(data, data + size);
        FontXmlContent content;
        if (ReadFontXml(xml.data(), xml.size(), content) == FontXmlStatus::AttributeTooLong)
            return 0;
        image = BuildFontImage(content, 256, 128);
        if (!ValidateFontImage(image.data(), image.size()))
            __builtin_trap();
    }
    else
    {
        image.assign(data, data + size);
        if (!ValidateFontImage(image.data(), image.size()))
            return 0;
    }

    CFont font;
    font.SetImage(image.data());
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    for (char16_t c : text.substr(0, 256))
        if (const FontGlyph* glyph = font.FindGlyph(c))
            (void)font.GetKerning(*glyph, c);
    (void)font.GetTextWidth(text);

    CTextRender render;
    const TextBox box{0, 0, 120, 60};
    int width = 0, height = 0, index = 0;
    bool left = false, upper = false;
    const uint32_t flags = size > 1 ? uint32_t(data[1]) << 3 : 0;
    render.GetTextSize(&font, text.c_str(), box, flags, static_cast<unsigned>(text.size()), width, height);
    render.HitTest(&font, text.c_str(), box, flags | 0x8, static_cast<unsigned>(text.size()), 30, 20, false, index,
                   left, upper);
    int rect[4];
    if (!text.empty())
        render.GetCharPosition(&font, text.c_str(), box, flags & ~0x6u, static_cast<unsigned>(text.size()),
                               static_cast<unsigned>(text.size() - 1), rect);
    return 0;
}
