/*
 * Lays text out in a box and reports it, line by line and character by character, to a list of
 * modules that draw, measure or search. Each public call fills the shared state through Prepare,
 * chooses its modules and runs Walk, which uses MeasureLine to find where each line ends. The
 * measuring calls read their answers from their module afterwards. State and modules are members,
 * so one object can serve just one call at a time, and a module must not start another on it.
 */
#include "graphics/TextRender.h"

#include <algorithm>

#include "core/Log.h"
#include "core/TextHelpers.h"
#include "graphics/RenderStateStack.h"

// The layout of CTextRender: flag checks, line measuring and the walk that
// reports lines and characters to the modules.

namespace mw::graphics
{

namespace
{

constexpr const char* kChannel = "graphics";
constexpr uint32_t kHorizontalFlags = TextAlignLeft | TextAlignCenter | TextAlignRight | TextJustify;
constexpr uint32_t kVerticalFlags = TextAlignTop | TextAlignMiddle | TextAlignBottom;

// Positions handed to the modules stay within +-2^30, so that a module adding
// a few font metrics (each at most CFont::kMaxMetric) or an advance to one
// cannot overflow an int, however long the text.
constexpr int64_t kMaxPosition = int64_t(1) << 30;

int ClampInt(int64_t value)
{
    // The bounds fit an int, so the cast loses nothing.
    return static_cast<int>(std::clamp<int64_t>(value, -kMaxPosition, kMaxPosition));
}

int CountBits(uint32_t bits)
{
    return __builtin_popcount(bits);
}

} // namespace

bool IsTextWhiteSpace(char16_t c)
{
    // The first two tests settle all of ASCII, so common characters do not reach the switch.
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x85)
        return false;
    switch (c)
    {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

CTextRender::CTextRender() = default;

bool CTextRender::NormalizeFlags(uint32_t& flags)
{
    auto& log = core::CLog::GetInstance();
    // Alignment bits are dropped before they are checked, so conflicting ones are no error for a
    // single line; it gets the left and top defaults below.
    if (flags & TextSingleLine)
        flags &= ~(kHorizontalFlags | kVerticalFlags);
    if (CountBits(flags & kHorizontalFlags) > 1)
    {
        log.Print(kChannel, 2, "Invalid horizontal text alignment");
        return false;
    }
    if (!(flags & kHorizontalFlags))
        flags |= TextAlignLeft;
    if (CountBits(flags & kVerticalFlags) > 1)
    {
        log.Print(kChannel, 2, "Invalid vertical text alignment");
        return false;
    }
    if (!(flags & kVerticalFlags))
        flags |= TextAlignTop;
    // This runs before the single-line step, which clears TextWordWrap. A single line with both
    // kinds of flags is therefore still refused.
    if ((flags & TextWordWrap) && (flags & (TextBreakOnly | TextBreakOnlyAlt)))
    {
        log.Print(kChannel, 2, "Invalid text wrapping flags");
        return false;
    }
    if (flags & TextSingleLine)
    {
        flags &= ~uint32_t(TextWordWrap);
        flags |= TextBreakOnly;
    }
    return true;
}

bool CTextRender::Prepare(WalkState& state, const CFont* font, const char16_t* text, const TextBox& box,
                          uint32_t flags, unsigned length)
{
    if (!text)
    {
        core::CLog::GetInstance().Print(kChannel, 3, "CTextRender::RenderText - invalid string pointer");
        return false;
    }
    // The flags are a local copy, so the defaults filled in here reach the state but not the
    // caller. A null font fails without a log entry.
    if (!NormalizeFlags(flags) || !font)
        return false;
    // The state is reused between calls; starting afresh keeps colours and selection of an earlier
    // draw out of this one.
    state = WalkState{};
    state.Font = font;
    state.Text = text;
    state.Length = length ? length : static_cast<unsigned>(core::WideLength(text));
    state.Box = box;
    state.Flags = flags;
    state.LineHeight = static_cast<float>(font->GetLineHeight());
    return true;
}

int64_t CTextRender::MeasureRange(const WalkState& state, unsigned start, unsigned end) const
{
    const CFont& font = *state.Font;
    int64_t width = 0;
    char16_t preceding = 0;
    for (unsigned i = start; i < end; ++i)
    {
        const char16_t c = state.Text[i];
        // A character without a glyph adds no width, yet it still becomes the preceding character
        // for the next kerning lookup.
        if (const FontGlyph* glyph = font.FindGlyph(c))
            width += int64_t(font.GetKerning(*glyph, preceding)) + glyph->Advance + font.GetSymbolGap();
        preceding = c;
    }
    return width;
}

// Finds one line from start: how many characters it consumes, how wide it is and how many words it
// has. With advances of 10, no kerning or gap and a box width of 30, "ab cd" reaches 30 at the
// space, so the first line consumes 3 characters with width 20. The second takes "cd" and sets
// AtEnd. Every line not marked AtEnd consumes at least one character, which keeps the callers'
// loops moving.
CTextRender::LineMeasure CTextRender::MeasureLine(const WalkState& state, unsigned start) const
{
    const CFont& font = *state.Font;
    const bool wrap = (state.Flags & TextWordWrap) != 0;
    // The box width as the unsigned bound the line's width is compared with.
    const uint32_t limit = static_cast<uint32_t>(state.Box.width);
    LineMeasure line;
    unsigned spaces = 0;
    char16_t preceding = 0;
    for (unsigned i = start; i < state.Length; ++i)
    {
        const char16_t c = state.Text[i];
        if (c == u'\n')
        {
            // The line feed ends the line like a consumed break space.
            line.Count = i - start + 1;
            // The line feed itself is not counted as a space, so "a b" before it has one space and
            // two words.
            line.Words = spaces + 1;
            return line;
        }
        if (const FontGlyph* glyph = font.FindGlyph(c))
            line.Width += int64_t(font.GetKerning(*glyph, preceding)) + glyph->Advance + font.GetSymbolGap();
        if (IsTextWhiteSpace(c))
            ++spaces;
        preceding = c;
        // Reaching the limit exactly already ends the line. A box width of 0 therefore puts each
        // character on a line of its own.
        if (!wrap || static_cast<uint32_t>(line.Width) < limit)
            continue;
        // The line reached the box width at c: break at the last white space
        // after the line's first character, else cut at c itself.
        unsigned breakAt = i;
        // Stopping at start also keeps the unsigned index from passing below the line.
        while (breakAt > start && !IsTextWhiteSpace(state.Text[breakAt]))
            --breakAt;
        unsigned end;
        if (breakAt > start)
        {
            // The white space at breakAt is consumed: counted, not carried on.
            end = breakAt;
            line.Count = breakAt - start + 1;
        }
        else
        {
            // A word longer than the box: cut after c (a white space c is consumed).
            end = IsTextWhiteSpace(c) ? i : i + 1;
            line.Count = i - start + 1;
        }
        // The running width includes the consumed space and whatever followed it, so the kept part
        // is measured again, with kerning starting afresh.
        line.Width = MeasureRange(state, start, end);
        // The consumed space is among those counted, so no 1 is added: "aa bb cc" broken at its
        // second space has two spaces and two words.
        line.Words = spaces;
        return line;
    }
    line.Count = state.Length - start;
    line.Words = spaces + 1;
    line.AtEnd = true;
    return line;
}

// Calls Begin once, then OnLineStart, OnLinePlaced and OnChar for each line, and End last.
// Positions count from the box's corner; Box.x and Box.y are not added here.
void CTextRender::Walk(const WalkState& state, WalkModule* const* modules, unsigned count) const
{
    // The first module to refuse a call ends the walk, and modules after it in the list do not get
    // that call.
    auto all = [&](auto&& call) {
        for (unsigned m = 0; m < count; ++m)
            if (!call(*modules[m]))
                return false;
        return true;
    };
    // End goes to every module, even one whose Begin was not reached because an earlier module
    // refused.
    auto finish = [&] {
        for (unsigned m = 0; m < count; ++m)
            modules[m]->End(state);
    };
    if (!all([&](WalkModule& m) { return m.Begin(state); }))
        return finish();

    const CFont& font = *state.Font;
    // Sums are kept in 64 bits and clamped only when handed to a module.
    const int64_t pitch = int64_t(font.GetPixHeight()) + font.GetLineGap();
    const int64_t boxWidth = state.Box.width;
    int64_t top = 0;
    // The first line's top depends on the number of lines, so they are all measured once
    // beforehand. Top-aligned text skips this pass.
    if (state.Flags & (TextAlignMiddle | TextAlignBottom))
    {
        int64_t lines = 0;
        for (unsigned at = 0;;)
        {
            const LineMeasure line = MeasureLine(state, at);
            ++lines;
            if (line.AtEnd)
                break;
            at += line.Count;
        }
        // For a height of 100 and three lines of pitch 20, 40 is free: the top is 20 for middle
        // and 40 for bottom. Text taller than the box starts at 0.
        const int64_t free = int64_t(state.Box.height) - lines * pitch;
        top = std::max<int64_t>(0, (state.Flags & TextAlignMiddle) ? free / 2 : free);
    }

    // It is static so that a module may hold on to the glyph pointer after the call.
    static const FontGlyph kEmptyGlyph{};
    const FontGlyph* lineFeedGlyph = font.FindGlyph(u'\n');
    const bool justify = (state.Flags & TextJustify) != 0;
    unsigned index = 0;
    for (unsigned start = 0; start < state.Length; ++index)
    {
        const int lineTop = ClampInt(top);
        if (!all([&](WalkModule& m) { return m.OnLineStart(state, index, lineTop); }))
            return finish();
        // Measuring comes after OnLineStart, so a module that stops there saves the work.
        const LineMeasure line = MeasureLine(state, start);
        int64_t extra = 0;
        // The free width is shared between the gaps: a box of 100, a line of 70 and four words
        // give 30 / 3 = 10 each. A remainder is dropped, and lines of one or two words are not
        // spread.
        if (justify && line.Words > 2 && line.Width <= boxWidth)
            extra = (boxWidth - line.Width) / int64_t(line.Words - 1);
        int64_t startX = 0;
        if (state.Flags & TextAlignCenter)
            startX = (boxWidth - line.Width) / 2;
        else if (state.Flags & TextAlignRight)
            startX = boxWidth - line.Width;
        // A line of 120 centred in a box of 100 would start at -10; it starts at 0 instead and
        // runs over the right side only.
        startX = std::max<int64_t>(0, startX);
        const int lineX = ClampInt(startX);
        // This is the measured width, without the extra space of justified text.
        const int lineWidth = ClampInt(line.Width);
        if (!all([&](WalkModule& m) { return m.OnLinePlaced(state, index, lineTop, lineX, lineWidth); }))
            return finish();

        int64_t x = startX;
        char16_t preceding = 0;
        // The range covers the consumed white space too, so modules see it although the line's
        // width leaves it out.
        for (unsigned i = start; i < start + line.Count; ++i)
        {
            WalkChar c;
            c.Code = state.Text[i];
            c.Index = i;
            c.Y = lineTop;
            // A line feed is reported even if the font has no glyph for it, and it moves x neither
            // by kerning nor by advance.
            if (c.Code == u'\n')
            {
                c.X = ClampInt(x);
                c.Glyph = lineFeedGlyph ? lineFeedGlyph : &kEmptyGlyph;
                if (!all([&](WalkModule& m) { return m.OnChar(state, c); }))
                    return finish();
                preceding = c.Code;
                continue;
            }
            if (const FontGlyph* glyph = font.FindGlyph(c.Code))
            {
                // Kerning is added before the position is reported, the advance after it, which
                // matches the sum made in MeasureRange.
                x += font.GetKerning(*glyph, preceding);
                c.X = ClampInt(x);
                c.Glyph = glyph;
                if (!all([&](WalkModule& m) { return m.OnChar(state, c); }))
                    return finish();
                x += int64_t(glyph->Advance) + font.GetSymbolGap();
            }
            // This stands outside the glyph test, so white space without a glyph still widens a
            // justified line.
            if (IsTextWhiteSpace(c.Code))
                x += extra;
            preceding = c.Code;
        }
        top += pitch;
        start += line.Count;
    }
    finish();
}

bool CTextRender::RenderText(CRenderer& renderer, CRenderStateStack& stacks, const CFont* font, const char16_t* text,
                             const TextBox& box, uint32_t flags, unsigned length, const CColor* textColor,
                             const CColor* lineBackgroundColor, const CColor* selectedTextColor,
                             const CColor* selectionColor, int selectionStart, int selectionEnd)
{
    if (!Prepare(m_State, font, text, box, flags, length))
        return false;
    // Nothing shows through a transparent current colour.
    if (stacks.GetColor().a == 0)
        return true;
    // These are set after Prepare, which would wipe them.
    m_State.TextColor = textColor;
    m_State.LineBackgroundColor = lineBackgroundColor;
    m_State.SelectedTextColor = selectedTextColor;
    m_State.SelectionColor = selectionColor;
    m_State.SelectionStart = selectionStart;
    m_State.SelectionEnd = selectionEnd;
    m_State.Renderer = &renderer;
    m_ModuleCount = 0;
    // The order of the list is the order of the calls: the selection module gets each character
    // before m_NormalRender does. A colour of all zeros counts as no selection colour. Up to four
    // modules can be in use, so m_Modules needs room for that many.
    if (selectionColor && !(*selectionColor == CColor{0, 0, 0, 0}))
        m_Modules[m_ModuleCount++] = &m_SelectionRender;
    m_Modules[m_ModuleCount++] = &m_NormalRender;
    if (m_State.Flags & TextUnderline)
        m_Modules[m_ModuleCount++] = &m_UnderlineRender;
    if (m_State.Flags & TextStrikethrough)
        m_Modules[m_ModuleCount++] = &m_StrikethroughRender;
    Walk(m_State, m_Modules, m_ModuleCount);
    return true;
}

bool CTextRender::GetCharPosition(const CFont* font, const char16_t* text, const TextBox& box, uint32_t flags,
                                  unsigned length, unsigned index, int rect[4])
{
    if (!Prepare(m_State, font, text, box, flags, length))
        return false;
    // A walk over an empty text reports no character, so the box's corner with zero size is given
    // directly.
    if (m_State.Length == 0)
    {
        rect[0] = box.x;
        rect[1] = box.y;
        rect[2] = 0;
        rect[3] = 0;
        return true;
    }
    if (index >= m_State.Length)
        return false;
    m_CharPosCalculator.Reset(index);
    m_Modules[0] = &m_CharPosCalculator;
    m_ModuleCount = 1;
    Walk(m_State, m_Modules, m_ModuleCount);
    std::copy(m_CharPosCalculator.Rect, m_CharPosCalculator.Rect + 4, rect);
    // A rectangle of four zeros counts as not found, though rect has been written by then.
    return rect[0] != 0 || rect[1] != 0 || rect[2] != 0 || rect[3] != 0;
}

bool CTextRender::GetTextSize(const CFont* font, const char16_t* text, const TextBox& box, uint32_t flags,
                              unsigned length, int& width, int& height)
{
    // A zero origin keeps the box's position out of the result. The single-line flag removes
    // wrapping and alignment, but line feeds still start new lines. On failure width and height
    // are left as they were.
    if (!Prepare(m_State, font, text, {0, 0, box.width, box.height}, flags | TextSingleLine, length))
        return false;
    m_Modules[0] = &m_TextSizeCalculator;
    m_ModuleCount = 1;
    Walk(m_State, m_Modules, m_ModuleCount);
    width = m_TextSizeCalculator.Width;
    height = m_TextSizeCalculator.Height;
    return true;
}

bool CTextRender::HitTest(const CFont* font, const char16_t* text, const TextBox& box, uint32_t flags,
                          unsigned length, int x, int y, bool exact, int& index, bool& leftHalf, bool& upperHalf)
{
    // The outputs are set first, so they are defined even when Prepare fails.
    index = -1;
    leftHalf = false;
    upperHalf = false;
    if (!Prepare(m_State, font, text, box, flags, length))
        return false;
    m_HitTester.Reset(x, y, exact);
    m_Modules[0] = &m_HitTester;
    m_ModuleCount = 1;
    Walk(m_State, m_Modules, m_ModuleCount);
    index = m_HitTester.Index;
    leftHalf = m_HitTester.LeftHalf;
    upperHalf = m_HitTester.UpperHalf;
    // True means that the walk ran, not that something was hit; the caller has to look at index.
    return true;
}

} // namespace mw::graphics
