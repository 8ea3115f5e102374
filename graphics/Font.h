#pragma once

#include <cstdint>
#include <string_view>

#include "core/FixedString.h"
#include "graphics/Color.h"
#include "graphics/FontImage.h"

namespace mw::graphics
{

class CSurface;

// A bitmap font: a texture surface holding the glyph images and a font image
// ("FNT", see FontImage.h) describing every glyph and the line metrics. A
// plain value: the image is shared read-only by every font made from the same
// properties file and owned by the font manager's cache; the surface is the
// texture manager's. A default font has no image, an empty name, white, no
// surface and zero metrics.
class CFont
{
public:
    CFont() = default;

    // The metrics are held within +-kMaxMetric pixels (the range of a glyph's
    // rectangle), so sums of a few of them, and text positions built from
    // them, always fit an int.
    static constexpr int32_t kMaxMetric = 32767;

    // Takes a validated image (ValidateFontImage) and copies its metrics,
    // each clamped to +-kMaxMetric.
    void SetImage(const uint8_t* image);
    void SetName(const core::CFixedString& name);
    void SetColor(const CColor& color) { m_Color = color; }
    void SetSurface(CSurface* surface) { m_Surface = surface; }

    // The glyph of a code, or null.
    const FontGlyph* FindGlyph(char16_t code) const;
    // The kerning of a glyph after the preceding code; 0 when there is none.
    int GetKerning(const FontGlyph& glyph, char16_t preceding) const;
    // Sum over the characters with a glyph of kerning, advance and SymbolGap
    // (characters without one still count as the preceding character), in
    // floating point, truncated; a negative sum gives 0.
    unsigned GetTextWidth(std::u16string_view text) const;

    const uint8_t* GetImage() const { return m_Image; }
    uint32_t GetGlyphCount() const;
    const core::CFixedString88& GetName() const { return m_Name; }
    // Every text colour is modulated by it.
    const CColor& GetColor() const { return m_Color; }
    CSurface* GetSurface() const { return m_Surface; }

    int32_t GetPixHeight() const { return m_PixHeight; }
    int32_t GetSpace() const { return m_Space; }
    int32_t GetLineGap() const { return m_LineGap; }
    int32_t GetSymbolGap() const { return m_SymbolGap; }
    int32_t GetBaseline() const { return m_Baseline; }
    int32_t GetPaddingLeft() const { return m_PaddingLeft; }
    int32_t GetPaddingRight() const { return m_PaddingRight; }
    int32_t GetPaddingTop() const { return m_PaddingTop; }
    int32_t GetPaddingBottom() const { return m_PaddingBottom; }
    // Padding top + PixHeight + padding bottom: the height of a laid-out line.
    int32_t GetLineHeight() const { return m_PaddingTop + m_PixHeight + m_PaddingBottom; }

private:
    const FontGlyph* Glyphs() const { return reinterpret_cast<const FontGlyph*>(m_Image + sizeof(FontImageHeader)); }

    // Read-only, 4-byte aligned; null before loading.
    const uint8_t* m_Image = nullptr;
    // The declaration's id.
    core::CFixedString88 m_Name;
    CColor m_Color = kColorWhite;
    CSurface* m_Surface = nullptr;
    // Copied from the image header, clamped.
    int32_t m_PixHeight = 0;
    int32_t m_Space = 0;
    int32_t m_LineGap = 0;
    int32_t m_SymbolGap = 0;
    int32_t m_Baseline = 0;
    int32_t m_PaddingLeft = 0;
    int32_t m_PaddingRight = 0;
    int32_t m_PaddingTop = 0;
    int32_t m_PaddingBottom = 0;
};

} // namespace mw::graphics
