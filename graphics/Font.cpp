/*
 * Answers glyph, kerning and text width queries directly from a font image in memory. SetImage
 * keeps the caller's pointer and copies the clamped metrics out of the header; later lookups read
 * that same memory, so it must stay alive as long as the font is queried. GetTextWidth chains the
 * lookups: it finds each character's glyph, then its kerning against the character before.
 */
#include "graphics/Font.h"

#include <algorithm>
#include <cstring>

namespace mw::graphics
{

namespace
{

int32_t ClampMetric(int32_t value)
{
    return std::clamp(value, -CFont::kMaxMetric, CFont::kMaxMetric);
}

} // namespace

void CFont::SetImage(const uint8_t* image)
{
    m_Image = image;
    FontImageHeader header{};
    // With a null image the zeroed header stands, so every metric goes back to 0.
    if (image)
        std::memcpy(&header, image, sizeof(header));
    m_PixHeight = ClampMetric(header.PixHeight);
    m_Space = ClampMetric(header.Space);
    m_LineGap = ClampMetric(header.LineGap);
    m_SymbolGap = ClampMetric(header.SymbolGap);
    m_Baseline = ClampMetric(header.Baseline);
    m_PaddingLeft = ClampMetric(header.PaddingLeft);
    m_PaddingRight = ClampMetric(header.PaddingRight);
    m_PaddingTop = ClampMetric(header.PaddingTop);
    m_PaddingBottom = ClampMetric(header.PaddingBottom);
}

void CFont::SetName(const core::CFixedString& name)
{
    m_Name.AssignN(static_cast<const char*>(name.RawChars()), name.Length());
}

uint32_t CFont::GetGlyphCount() const
{
    return m_Image ? reinterpret_cast<const FontImageHeader*>(m_Image)->GlyphCount : 0;
}

const FontGlyph* CFont::FindGlyph(char16_t code) const
{
    const FontGlyph* first = m_Image ? Glyphs() : nullptr;
    const FontGlyph* last = first ? first + GetGlyphCount() : nullptr;
    // Binary search, relying on the strictly ascending codes ValidateFontImage checks; without an
    // image the range is empty and the result null.
    const FontGlyph* found =
        std::lower_bound(first, last, code, [](const FontGlyph& glyph, char16_t c) { return glyph.Code < c; });
    return found != last && found->Code == code ? found : nullptr;
}

int CFont::GetKerning(const FontGlyph& glyph, char16_t preceding) const
{
    if (!m_Image || glyph.KernCount == 0)
        return 0;
    // KernOffset counts from the start of the image, so the glyph has to come from this font's
    // image.
    const auto* first = reinterpret_cast<const FontKerningPair*>(m_Image + glyph.KernOffset);
    const auto* last = first + glyph.KernCount;
    const FontKerningPair* found = std::lower_bound(
        first, last, preceding, [](const FontKerningPair& pair, char16_t c) { return pair.Preceding < c; });
    return found != last && found->Preceding == preceding ? found->Amount : 0;
}

unsigned CFont::GetTextWidth(std::u16string_view text) const
{
    double width = 0.0;
    char16_t preceding = 0;
    for (char16_t c : text)
    {
        if (const FontGlyph* glyph = FindGlyph(c))
            width += double(GetKerning(*glyph, preceding)) + glyph->Advance + m_SymbolGap;
        preceding = c;
    }
    // Negative gaps or kerning must not turn into a huge unsigned width.
    if (width <= 0.0)
        return 0;
    // Converting a double beyond the unsigned range is undefined, so the width saturates first.
    return width >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<unsigned>(width);
}

} // namespace mw::graphics
