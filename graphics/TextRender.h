#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"

namespace mw::graphics
{

class CRenderStateStack;

// Flags of every text call.
enum TextFlags : uint32_t
{
    // All alignment flags are cleared and the wrapping becomes TextBreakOnly.
    TextSingleLine = 0x1,
    // Lines break only at line feeds (either flag).
    TextBreakOnly = 0x2,
    TextBreakOnlyAlt = 0x4,
    // Lines are broken to fit the box width.
    TextWordWrap = 0x8,
    TextAlignLeft = 0x20,
    TextAlignCenter = 0x40,
    TextAlignRight = 0x80,
    TextAlignTop = 0x100,
    TextAlignMiddle = 0x200,
    TextAlignBottom = 0x400,
    // Widens the spaces of each line toward the box width; counts as a
    // horizontal alignment (lines start at the left).
    TextJustify = 0x800,
    TextUnderline = 0x1000,
    TextStrikethrough = 0x2000,
};

// The layout box in virtual units.
struct TextBox
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Whether a UTF-16 unit is white space for breaking and justifying lines:
// tab, line feed, vertical tab, form feed, carriage return, space, U+0085,
// U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000
// (the Unicode white-space set).
bool IsTextWhiteSpace(char16_t c);

// Lays wide-character text out in a box with a bitmap font and walks the
// result line by line and character by character. Drawing, selection
// highlighting, underline, strikethrough, caret positions, hit tests and
// measuring are modules of one walk, so they agree on where every character
// is. A null text logs "CTextRender::RenderText - invalid string pointer"
// (channel "graphics", level 3); invalid flag combinations log "Invalid
// horizontal text alignment", "Invalid vertical text alignment" or "Invalid
// text wrapping flags" (level 2). Either way nothing is drawn or measured and
// the call returns false. Main thread only.
class CTextRender
{
public:
    // What one walk works on.
    struct WalkState
    {
        const CFont* Font = nullptr;
        const char16_t* Text = nullptr;
        // Characters walked.
        unsigned Length = 0;
        TextBox Box;
        // Validated and normalised.
        uint32_t Flags = 0;
        // Each may be null: white text, no line background, selected text in
        // the text colour, no selection highlight.
        const CColor* TextColor = nullptr;
        const CColor* LineBackgroundColor = nullptr;
        const CColor* SelectedTextColor = nullptr;
        const CColor* SelectionColor = nullptr;
        // Inclusive range of selected indices.
        int SelectionStart = -1;
        int SelectionEnd = -1;
        // Padding top + PixHeight + padding bottom of the font.
        float LineHeight = 0.0f;
        // The drawing modules' target; null for measuring walks.
        CRenderer* Renderer = nullptr;
    };

    // One laid-out character; x and y relative to the box's corner (y is
    // the top of the character's line).
    struct WalkChar
    {
        char16_t Code = 0;
        unsigned Index = 0;
        int X = 0;
        int Y = 0;
        const FontGlyph* Glyph = nullptr;
    };

    // A visitor of the walk; any false stops it (End is still called for every module).
    class WalkModule
    {
    public:
        virtual bool Begin(const WalkState& state);
        virtual bool OnLineStart(const WalkState& state, unsigned line, int top);
        virtual bool OnLinePlaced(const WalkState& state, unsigned line, int top, int startX, int width);
        virtual bool OnChar(const WalkState& state, const WalkChar& c);
        virtual bool End(const WalkState& state);

    protected:
        ~WalkModule() = default;
    };

    // Glyph quads in the text or the selected-text colour, and line backgrounds.
    class WalkModuleNormalRender final : public WalkModule
    {
    public:
        bool Begin(const WalkState& state) override;
        bool OnLinePlaced(const WalkState& state, unsigned line, int top, int startX, int width) override;
        bool OnChar(const WalkState& state, const WalkChar& c) override;
        bool End(const WalkState& state) override;

    private:
        struct GlyphQuad
        {
            RectF Destination;
            TextureRect Uv;
            bool Selected;
        };
        // Reserved for every character of the text, reused from call to call.
        std::vector<GlyphQuad> m_Quads;
        // The text colours tinted by the font's colour (the renderer's
        // current colour tints them as they are drawn).
        CColor m_TextColor{};
        CColor m_SelectedColor{};
        IDirect3DTexture9* m_Texture = nullptr;
    };

    // Runs of selected characters filled in the selection colour, drawn as
    // they close, so they lie under the glyphs.
    class WalkModuleSelectionRender final : public WalkModule
    {
    public:
        bool Begin(const WalkState& state) override;
        bool OnLinePlaced(const WalkState& state, unsigned line, int top, int startX, int width) override;
        bool OnChar(const WalkState& state, const WalkChar& c) override;
        bool End(const WalkState& state) override;

    private:
        void Close(const WalkState& state);

        bool m_Open = false;
        // The open run: box-relative left, top and right.
        int m_Left = 0;
        int m_Top = 0;
        int m_Right = 0;
    };

    // A line Baseline + 8 below each line's top, under the line's width.
    class WalkModuleUnderlineRender final : public WalkModule
    {
    public:
        bool OnLinePlaced(const WalkState& state, unsigned line, int top, int startX, int width) override;
    };

    // A line Baseline + Baseline / 3 below each line's top, 30 units past its end.
    class WalkModuleStrikethroughRender final : public WalkModule
    {
    public:
        bool OnLinePlaced(const WalkState& state, unsigned line, int top, int startX, int width) override;
    };

    // The rectangle of the first reported character at or after a target index.
    class WalkModuleCharPosCalculator final : public WalkModule
    {
    public:
        void Reset(unsigned target);
        bool OnChar(const WalkState& state, const WalkChar& c) override;
        // Absolute x, y, the glyph's advance, the font's PixHeight.
        int Rect[4] = {};

    private:
        unsigned m_Target = 0;
    };

    // The character under a point (relative to the box).
    class WalkModuleHitTester final : public WalkModule
    {
    public:
        void Reset(int x, int y, bool exact);
        bool OnChar(const WalkState& state, const WalkChar& c) override;
        int Index = -1;
        bool LeftHalf = false;
        bool UpperHalf = false;

    private:
        void Take(const WalkState& state, const WalkChar& c);

        int m_X = 0;
        int m_Y = 0;
        bool m_Exact = false;
        // The best candidate so far when not exact: vertical distance of its
        // line from the point, then horizontal distance of its centre.
        int64_t m_BestLineDistance = 0;
        int64_t m_BestDistance = 0;
    };

    // The extent of the laid-out lines.
    class WalkModuleTextSizeCalculator final : public WalkModule
    {
    public:
        bool Begin(const WalkState& state) override;
        bool OnLinePlaced(const WalkState& state, unsigned line, int top, int startX, int width) override;
        int Width = 0;
        int Height = 0;
    };

    CTextRender();
    CTextRender(const CTextRender&) = delete;
    CTextRender& operator=(const CTextRender&) = delete;

    // Draws the text in the box. A length of 0 means up to the terminating
    // zero. Modules: selection (when the selection colour is given and not
    // (0, 0, 0, 0)), glyphs, then underline and strikethrough by flag. False
    // when validation fails (also for a null font), true otherwise.
    bool RenderText(CRenderer& renderer, CRenderStateStack& stacks, const CFont* font, const char16_t* text,
                    const TextBox& box, uint32_t flags, unsigned length = 0, const CColor* textColor = nullptr,
                    const CColor* lineBackgroundColor = nullptr, const CColor* selectedTextColor = nullptr,
                    const CColor* selectionColor = nullptr, int selectionStart = -1, int selectionEnd = -1);
    // The rectangle (x, y, width, height) of the character at index: the box's
    // corner with zero size for an empty text; false for an index at or past
    // the length, or when no character was found.
    bool GetCharPosition(const CFont* font, const char16_t* text, const TextBox& box, uint32_t flags,
                         unsigned length, unsigned index, int rect[4]);
    // The size of the text broken only at its line feeds (single line is
    // added to the flags, so the box's size plays no part).
    bool GetTextSize(const CFont* font, const char16_t* text, const TextBox& box, uint32_t flags, unsigned length,
                     int& width, int& height);
    // The character at a point relative to the box's corner, and in which
    // halves of it the point lies; index -1 when nothing is hit. Exact: the
    // character's advance by the line height must hold the point. Not exact
    // (edit fields): a character of the line holding the point wins when
    // its advance holds it, else the character whose centre is nearest
    // across, on the line nearest the point.
    bool HitTest(const CFont* font, const char16_t* text, const TextBox& box, uint32_t flags, unsigned length,
                 int x, int y, bool exact, int& index, bool& leftHalf, bool& upperHalf);

    // Validates and normalises flags as every call does (logging refusals).
    static bool NormalizeFlags(uint32_t& flags);

private:
    // One measured line from a start position.
    struct LineMeasure
    {
        int64_t Width = 0;
        // Characters, a consumed line feed or break space included.
        unsigned Count = 0;
        // Word count for justification.
        unsigned Words = 0;
        bool AtEnd = false;
    };

    // Fills the common part of the walk state; false when validation fails.
    bool Prepare(WalkState& state, const CFont* font, const char16_t* text, const TextBox& box, uint32_t flags,
                 unsigned length);
    LineMeasure MeasureLine(const WalkState& state, unsigned start) const;
    int64_t MeasureRange(const WalkState& state, unsigned start, unsigned end) const;
    void Walk(const WalkState& state, WalkModule* const* modules, unsigned count) const;

    WalkState m_State;
    WalkModuleNormalRender m_NormalRender;
    WalkModuleSelectionRender m_SelectionRender;
    WalkModuleUnderlineRender m_UnderlineRender;
    WalkModuleStrikethroughRender m_StrikethroughRender;
    WalkModuleCharPosCalculator m_CharPosCalculator;
    WalkModuleHitTester m_HitTester;
    WalkModuleTextSizeCalculator m_TextSizeCalculator;
    // The modules of the current walk.
    WalkModule* m_Modules[4] = {};
    unsigned m_ModuleCount = 0;
};

} // namespace mw::graphics
