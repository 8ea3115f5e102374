/*
 * Turns an XML font description into one contiguous binary font image, and checks such images.
 * ReadFontXml parses the text with the FontXmlScan callbacks, which collect header values, glyphs
 * and kerning pairs in a FontXmlContent. BuildFontImage lays that content out as header, glyph
 * table and kerning pairs, both tables sorted for binary search. ValidateFontImage checks sizes,
 * offsets and that sorting. Attributes are applied in document order, and some results depend on
 * the ones before.
 */
#include "graphics/FontImage.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/DecimalText.h"
#include "core/TextHelpers.h"
#include "core/XmlNames.h"

namespace mw::graphics
{

using core::XmlNameIs;
using core::XmlStackEntry;
using core::XmlText;

namespace
{

constexpr size_t kHeaderBytes = sizeof(FontImageHeader);
constexpr size_t kGlyphBytes = sizeof(FontGlyph);
constexpr size_t kPairBytes = sizeof(FontKerningPair);

// Saturates instead of wrapping: for uint8_t, 300 becomes 255 and -5 becomes 0.
template <typename T>
T Clamped(int64_t value)
{
    return static_cast<T>(std::clamp<int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

int32_t Int(XmlText value)
{
    return core::ReadLeadingInt32({value.m_Data, value.m_Length});
}

// "Width" is a decimal number that may carry a fraction; it is truncated.
int64_t TruncatedNumber(XmlText value)
{
    std::string_view text(value.m_Data, value.m_Length);
    // std::from_chars accepts neither leading white space nor a plus sign, so both are removed
    // first.
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double number = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    // The negated test also catches NaN, which fails both comparisons, and the bounds keep the
    // cast defined. Text that is no number leaves 0; "12.9" gives 12.
    if (!(number > -1e12 && number < 1e12))
        return 0;
    return static_cast<int64_t>(number);
}

// The scan's state: the glyph being read persists from one Char to the next.
struct FontXmlScan
{
    FontXmlContent* Content;
    int32_t Version = 0;
    FontGlyph Glyph{};
    std::u16string Chars;
    bool TooLong = false;

    // Order matters: pixheight subtracts the vertical padding read so far, and baseline is
    // measured against the PixHeight read so far. With padding "1 2 3 4", then pixheight 20, then
    // baseline 11, PixHeight is 20 - 2 - 4 = 14 and Baseline 14 - 11 = 3.
    void FontAttribute(XmlText name, XmlText value)
    {
        FontImageHeader& h = Content->Header;
        if (XmlNameIs(name, "padding"))
        {
            const std::string text(value.m_Data, value.m_Length);
            int left = h.PaddingLeft, top = h.PaddingTop, right = h.PaddingRight, bottom = h.PaddingBottom;
            // The text gives left, top, right, bottom. Numbers missing at the end keep their
            // former values, and %i also takes octal and hexadecimal forms, so "010" reads as 8.
            std::sscanf(text.c_str(), "%i %i %i %i", &left, &top, &right, &bottom);
            h.PaddingLeft = left;
            h.PaddingTop = top;
            h.PaddingRight = right;
            h.PaddingBottom = bottom;
        }
        else if (XmlNameIs(name, "space"))
            h.Space = Int(value);
        else if (XmlNameIs(name, "linegap"))
            h.LineGap = Int(value);
        else if (XmlNameIs(name, "symbolgap"))
            h.SymbolGap = Int(value);
        else if (XmlNameIs(name, "pixheight"))
            h.PixHeight = Clamped<int32_t>(int64_t(Int(value)) - h.PaddingTop - h.PaddingBottom);
        else if (XmlNameIs(name, "baseline"))
            h.Baseline = Clamped<int32_t>(int64_t(h.PixHeight) - Int(value));
        else if (XmlNameIs(name, "version"))
            Version = Int(value);
    }

    // "width" sets only the advance; the width of the glyph's picture comes from "rect".
    void CharAttribute(XmlText name, XmlText value)
    {
        if (XmlNameIs(name, "rect"))
        {
            const std::string text(value.m_Data, value.m_Length);
            short x1 = Glyph.X, y1 = Glyph.Y;
            short x2 = static_cast<short>(Glyph.X + Glyph.Width), y2 = static_cast<short>(Glyph.Y + Glyph.Height);
            std::sscanf(text.c_str(), "%hi %hi %hi %hi", &x1, &y1, &x2, &y2);
            // Files before version 2 give the last pixel, not the end.
            const int inclusive = Version < 2 ? 1 : 0;
            Glyph.X = x1;
            Glyph.Y = y1;
            // "10 20 17 31" gives 8 x 12 before version 2 and 7 x 11 from then on. Two shorts can
            // lie 65535 apart, hence the clamp.
            Glyph.Width = Clamped<int16_t>(int64_t(x2) - x1 + inclusive);
            Glyph.Height = Clamped<int16_t>(int64_t(y2) - y1 + inclusive);
        }
        else if (XmlNameIs(name, "width"))
            Glyph.Advance = Clamped<uint8_t>(TruncatedNumber(value));
        else if (XmlNameIs(name, "code"))
        {
            const std::u16string code = core::Utf8ToWide({value.m_Data, value.m_Length});
            Glyph.Code = code.empty() ? 0 : code[0];
        }
        else if (XmlNameIs(name, "topoffset"))
            Glyph.TopOffset = Clamped<uint8_t>(Int(value));
    }

    // The chars attribute has to come before value, because value stores the pair with the Chars
    // held at that moment.
    void PairAttribute(XmlText name, XmlText value)
    {
        if (XmlNameIs(name, "chars"))
        {
            Chars = core::Utf8ToWide({value.m_Data, value.m_Length});
        }
        else if (XmlNameIs(name, "value"))
        {
            // The first pair for the same two characters wins; later ones are dropped.
            const std::u16string key = Chars.substr(0, 2);
            for (const FontXmlContent::Pair& pair : Content->Pairs)
                if (pair.Chars.substr(0, 2) == key)
                    return;
            Content->Pairs.push_back({Chars, Int(value)});
        }
    }

    enum Element : uintptr_t
    {
        Other = 0,
        Font = 1,
        Char = 2,
        Pair = 3,
    };

    // Records the element's kind in its stack entry, so the later callbacks need not compare names
    // again.
    static void OnStart(void*, XmlStackEntry* stack, int depth)
    {
        const XmlText name{stack[depth].m_Name, stack[depth].m_NameLength};
        stack[depth].m_User0 = XmlNameIs(name, "font") ? Font
                               : XmlNameIs(name, "char") ? Char
                               : XmlNameIs(name, "pair") ? Pair
                                                         : Other;
    }

    static void OnAttribute(void* user, XmlStackEntry* stack, int depth, XmlText name, XmlText value, bool)
    {
        auto& scan = *static_cast<FontXmlScan*>(user);
        // The oversized value is skipped and parsing goes on; ReadFontXml turns the flag into its
        // status afterwards.
        if (value.m_Length > kMaxFontAttributeBytes)
        {
            scan.TooLong = true;
            return;
        }
        switch (stack[depth].m_User0)
        {
        case Font:
            scan.FontAttribute(name, value);
            break;
        case Char:
            scan.CharAttribute(name, value);
            break;
        case Pair:
            scan.PairAttribute(name, value);
            break;
        default:
            break;
        }
    }

    static void OnStartTagEnd(void* user, XmlStackEntry* stack, int depth)
    {
        auto& scan = *static_cast<FontXmlScan*>(user);
        // Stored only when the tag's attributes have all been applied, since the code may come
        // after the others. A repeated code replaces the earlier glyph.
        if (stack[depth].m_User0 == Char)
            scan.Content->Glyphs[scan.Glyph.Code] = scan.Glyph;
    }
};

} // namespace

bool ValidateFontImage(const uint8_t* data, size_t size)
{
    if (!data || size < kHeaderBytes)
        return false;
    FontImageHeader header;
    std::memcpy(&header, data, kHeaderBytes);
    if (header.Magic != kFontMagic || header.TotalSize != size)
        return false;
    // Dividing the room left avoids the overflow a multiplied count could cause, and keeps
    // pairsStart within size.
    if (header.GlyphCount > (size - kHeaderBytes) / kGlyphBytes)
        return false;
    const size_t pairsStart = kHeaderBytes + size_t(header.GlyphCount) * kGlyphBytes;
    const size_t pairRoom = (size - pairsStart) / kPairBytes;
    for (uint32_t i = 0; i < header.GlyphCount; ++i)
    {
        FontGlyph glyph;
        std::memcpy(&glyph, data + kHeaderBytes + size_t(i) * kGlyphBytes, kGlyphBytes);
        if (i > 0)
        {
            uint16_t previousCode;
            std::memcpy(&previousCode, data + kHeaderBytes + size_t(i - 1) * kGlyphBytes, 2);
            // The order is strict, so a duplicate code is refused too; CFont::FindGlyph searches
            // by halves.
            if (glyph.Code <= previousCode)
                return false;
        }
        if (glyph.KernCount == 0)
            continue;
        // The pairRoom test comes first so that the subtraction in the last test cannot wrap below
        // zero. An even offset keeps the pairs' 16-bit fields aligned within an aligned image.
        if (glyph.KernCount > pairRoom || glyph.KernOffset < pairsStart || glyph.KernOffset % 2 != 0 ||
            glyph.KernOffset > size - size_t(glyph.KernCount) * kPairBytes)
            return false;
        for (uint32_t k = 1; k < glyph.KernCount; ++k)
        {
            uint16_t before, after;
            std::memcpy(&before, data + glyph.KernOffset + size_t(k - 1) * kPairBytes, 2);
            std::memcpy(&after, data + glyph.KernOffset + size_t(k) * kPairBytes, 2);
            // CFont::GetKerning needs the same strict order within each glyph's list.
            if (after <= before)
                return false;
        }
    }
    return true;
}

FontXmlStatus ReadFontXml(const char* data, size_t size, FontXmlContent& content)
{
    content = FontXmlContent{};
    FontXmlScan scan;
    scan.Content = &content;
    const bool parsed = core::ParseXml(data, size, &scan, FontXmlScan::OnStart, FontXmlScan::OnAttribute,
                                       FontXmlScan::OnStartTagEnd, nullptr, nullptr);
    // An oversized attribute is reported ahead of damage. With either status, content may hold
    // what was read.
    if (scan.TooLong)
        return FontXmlStatus::AttributeTooLong;
    return parsed ? FontXmlStatus::Ok : FontXmlStatus::Damaged;
}

std::vector<uint8_t> BuildFontImage(const FontXmlContent& content, unsigned textureWidth, unsigned textureHeight)
{
    // A copy, because the entries for 32 and 10 are added or replaced; the map's order yields the
    // ascending codes validation demands.
    std::map<uint16_t, FontGlyph> glyphs = content.Glyphs;
    // Space and line feed get empty rectangles; space advances by the header's Space, held to
    // 0..255, line feed by nothing.
    FontGlyph space{};
    space.Code = 32;
    space.Advance = Clamped<uint8_t>(content.Header.Space);
    glyphs[32] = space;
    FontGlyph lineFeed{};
    lineFeed.Code = 10;
    glyphs[10] = lineFeed;

    // Kerning by glyph, each list ordered by the preceding code.
    std::map<uint16_t, std::map<uint16_t, int16_t>> kerning;
    size_t pairCount = 0;
    for (const FontXmlContent::Pair& pair : content.Pairs)
    {
        if (pair.Chars.size() < 2)
            continue;
        // Counted before the glyph test below, so the image may have more room than is filled: of
        // three pairs, one for a code without a glyph, two are written and the last slot stays
        // zero.
        ++pairCount;
        const uint16_t preceding = pair.Chars[0];
        const uint16_t code = pair.Chars[1];
        // The two glyphs made above take no kerning. For a repeated pair, emplace keeps the first
        // amount.
        if (code != 32 && code != 10 && glyphs.count(code))
            kerning[code].emplace(preceding, Clamped<int16_t>(pair.Amount));
    }

    const size_t pairsStart = kHeaderBytes + glyphs.size() * kGlyphBytes;
    const size_t total = pairsStart + pairCount * kPairBytes;
    std::vector<uint8_t> image(total, 0);
    FontImageHeader header = content.Header;
    header.Magic = kFontMagic;
    header.TotalSize = static_cast<uint32_t>(total);
    header.GlyphCount = static_cast<uint32_t>(glyphs.size());
    std::memcpy(image.data(), &header, kHeaderBytes);

    // A texture without size gives empty texture rectangles rather than infinities.
    const float tw = textureWidth ? static_cast<float>(textureWidth) : std::numeric_limits<float>::infinity();
    const float th = textureHeight ? static_cast<float>(textureHeight) : std::numeric_limits<float>::infinity();
    size_t glyphAt = kHeaderBytes;
    size_t pairAt = pairsStart;
    for (auto& [code, glyph] : glyphs)
    {
        // With X 10, Width 8 and a texture 256 wide, U runs from 0.0390625 to 0.0703125.
        glyph.UMin = static_cast<float>(glyph.X) / tw;
        glyph.VMin = static_cast<float>(glyph.Y) / th;
        glyph.UMax = static_cast<float>(glyph.X + glyph.Width) / tw;
        glyph.VMax = static_cast<float>(glyph.Y + glyph.Height) / th;
        // Each list begins where the previous one ended, as pairAt moves on only for pairs
        // written.
        glyph.KernOffset = static_cast<uint32_t>(pairAt);
        glyph.KernCount = 0;
        if (auto found = kerning.find(code); found != kerning.end())
        {
            for (const auto& [preceding, amount] : found->second)
            {
                const FontKerningPair pair{preceding, amount};
                std::memcpy(image.data() + pairAt, &pair, kPairBytes);
                pairAt += kPairBytes;
                ++glyph.KernCount;
            }
        }
        std::memcpy(image.data() + glyphAt, &glyph, kGlyphBytes);
        glyphAt += kGlyphBytes;
    }
    return image;
}

} // namespace mw::graphics
