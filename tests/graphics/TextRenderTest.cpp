// Text layout and rendering: where the walk puts every character for each
// alignment, wrapping and justification, the flags it refuses, measuring and
// hit tests, and the pixels a drawn text leaves on the device.

#include "graphics/TextRender.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/Surface.h"
#include "graphics/TextDraw.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "tests/graphics/FontFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"

namespace
{

using namespace mw::graphics;
using mw::core::WideToUtf8;

// The corner is away from the origin, so a position that leaves out the box's offset shows up as
// wrong.
constexpr TextBox kBox{100, 50, 200, 100};

// One expected position: the index of a character in the text, line feeds and spaces included, and
// where its left and top edges lie.
struct Placed
{
    unsigned Index;
    int X;
    int Y;
};

// The expected numbers follow from the measuring font: the characters used here advance by 10,
// lines are 25 apart, and the kerning of A and V takes off 3. "ab cd" is thus 50 wide: centred in
// 200 it starts at (200 - 50) / 2 = 75, and aligned right at 150.
TEST(TextLayout, CharactersArePlacedByAlignmentWrappingAndJustification)
{
    const mw::test::CImageFont font(mw::test::MeasuringFont());
    // Word wrap keeps "aaa bbb", 70 wide, on a line of 75 and goes on after the space, at index 8.
    // In a box 35 wide a long word gets four characters per line, because the fourth is the one
    // that reaches the width. Vertical alignment counts 25 for each line: one line centred in 100
    // starts at 75 / 2 = 37, and "ab" with its final line feed counts as two lines, so at the
    // bottom it starts at 50.
    const struct
    {
        const char* Name;
        const char16_t* Text;
        int Width;
        int Height;
        // The bits as the cases use them: 0x1 single line, 0x2 and 0x4 line feed breaks, 0x8 word
        // wrap, 0x40 centre, 0x80 right, 0x200 vertical centre, 0x400 bottom and 0x800 justify.
        uint32_t Flags;
        // For justified lines the room left over is shared among the spaces. "a b c" leaves 150 of
        // 200, so each space grows by 75 and b lands at 10 + 10 + 75 = 95. In the wrapped case 5
        // units are left for two spaces; each gets 5 / 2 = 2, which puts the words at 0, 22 and
        // 44.
        std::vector<Placed> Expected; // relative to the box's corner
    } cases[] = {
        {"left by default", u"ab cd", 200, 100, 0, {{0, 0, 0}, {2, 20, 0}, {4, 40, 0}}},
        {"centre", u"ab cd", 200, 100, 0x40, {{0, 75, 0}, {4, 115, 0}}},
        {"right", u"ab cd", 200, 100, 0x80, {{0, 150, 0}, {4, 190, 0}}},
        {"centre of a line wider than the box starts at 0", u"abcde", 30, 100, 0x40, {{0, 0, 0}}},
        {"kerning moves the glyph", u"AVA", 200, 100, 0, {{1, 7, 0}, {2, 17, 0}}},
        {"line feeds start new lines", u"ab\ncd", 200, 100, 0, {{2, 20, 0}, {3, 0, 25}, {4, 10, 25}}},
        {"both break-only flags are accepted", u"ab\ncd", 200, 100, 0x2 | 0x4, {{3, 0, 25}}},
        {"justify: each space of three words gets half the room", u"a b c", 200, 100, 0x800,
         {{0, 0, 0}, {1, 10, 0}, {2, 95, 0}, {3, 105, 0}, {4, 190, 0}}},
        {"justify: two words stay as they are", u"a b", 200, 100, 0x800, {{2, 20, 0}}},
        {"justify: a line wider than the box gets no room", u"a b c", 30, 100, 0x800, {{4, 40, 0}}},
        {"word wrap breaks at the last space", u"aaa bbb ccc", 75, 100, 0x8,
         {{4, 40, 0}, {6, 60, 0}, {8, 0, 25}, {10, 20, 25}}},
        {"a word longer than the box is cut after the character reaching the width", u"abcdefghij", 35, 100, 0x8,
         {{3, 30, 0}, {4, 0, 25}, {7, 30, 25}, {8, 0, 50}, {9, 10, 50}}},
        {"wrapped lines are justified too", u"a b c d e f", 55, 100, 0x8 | 0x800,
         {{0, 0, 0}, {2, 22, 0}, {4, 44, 0}, {6, 0, 25}, {8, 22, 25}, {10, 44, 25}}},
        {"vertical centre", u"ab", 200, 100, 0x200, {{0, 0, 37}}},
        {"bottom counts the empty line after a final line feed", u"ab\n", 200, 100, 0x400, {{0, 0, 50}}},
        {"bottom", u"ab\ncd", 200, 100, 0x400, {{0, 0, 50}, {3, 0, 75}}},
        {"vertical centre of a text taller than the box starts at 0", u"a\nb\nc\nd\ne", 200, 30, 0x200,
         {{0, 0, 0}}},
        {"single line clears the alignment flags", u"ab", 200, 100, 0x1 | 0x40 | 0x80 | 0x400, {{1, 10, 0}}},
        {"single line ignores word wrap", u"aaa bbb ccc", 75, 100, 0x1 | 0x8, {{8, 80, 0}}},
    };
    // One object serves the whole table, so a layout must not depend on what an earlier call left
    // behind.
    CTextRender render;
    for (const auto& c : cases)
    {
        const TextBox box{kBox.x, kBox.y, c.Width, c.Height};
        for (const Placed& p : c.Expected)
        {
            int rect[4] = {};
            // The 0 before the index is the text length and stands for the whole string. The
            // layout is asked for again for each character, with the box corner included in the
            // result.
            ASSERT_TRUE(render.GetCharPosition(&font.Font, c.Text, box, c.Flags, 0, p.Index, rect))
                << c.Name << ", index " << p.Index;
            EXPECT_EQ(rect[0] - box.x, p.X) << c.Name << ", index " << p.Index;
            EXPECT_EQ(rect[1] - box.y, p.Y) << c.Name << ", index " << p.Index;
        }
    }
}

// Flags from the same group exclude each other: word wrap with a break-only flag, two horizontal
// alignments, justification counted among them, or two vertical ones. A refused call returns false
// and logs which group was at fault.
TEST(TextLayout, InvalidFlagsAndNullTextAreRefusedAndLogged)
{
    const mw::test::CImageFont font(mw::test::MeasuringFont());
    mw::test::CLogCapture log;
    const struct
    {
        uint32_t Flags;
        const char* Logged;
    } cases[] = {
        {0x8 | 0x4, "[graphics][2]: Invalid text wrapping flags"},
        {0x8 | 0x2, "[graphics][2]: Invalid text wrapping flags"},
        {0x20 | 0x40, "[graphics][2]: Invalid horizontal text alignment"},
        {0x80 | 0x800, "[graphics][2]: Invalid horizontal text alignment"},
        {0x20 | 0x40 | 0x80, "[graphics][2]: Invalid horizontal text alignment"},
        {0x100 | 0x200, "[graphics][2]: Invalid vertical text alignment"},
        {0x200 | 0x400, "[graphics][2]: Invalid vertical text alignment"},
    };
    CTextRender render;
    for (const auto& c : cases)
    {
        // The mark limits Since() to this case's output; without it a message from an earlier case
        // could satisfy the check.
        log.Mark();
        int rect[4] = {};
        // index starts at 5 so that the -1 expected below proves that a refused hit test still
        // resets it.
        int width = -1, height = -1, index = 5;
        bool left = true, upper = true;
        EXPECT_FALSE(render.GetCharPosition(&font.Font, u"ab", kBox, c.Flags, 0, 0, rect)) << c.Flags;
        EXPECT_FALSE(render.HitTest(&font.Font, u"ab", kBox, c.Flags, 0, 1, 1, true, index, left, upper)) << c.Flags;
        EXPECT_EQ(index, -1);
        EXPECT_NE(log.Since().find(c.Logged), std::string::npos) << c.Flags;
        // Measuring adds single line, which clears the alignment flags first.
        EXPECT_EQ(render.GetTextSize(&font.Font, u"ab", kBox, c.Flags, 0, width, height), (c.Flags & 0x8) == 0)
            << c.Flags;
    }
    log.Mark();
    int rect[4] = {};
    EXPECT_FALSE(render.GetCharPosition(&font.Font, nullptr, kBox, 0, 0, 0, rect));
    EXPECT_NE(log.Since().find("[graphics][3]: CTextRender::RenderText - invalid string pointer"), std::string::npos);
    // A null font is refused as well; this line checks just the return value.
    EXPECT_FALSE(render.GetCharPosition(nullptr, u"ab", kBox, 0, 0, 0, rect));
}

// A measured height is one pitch of 25 for each line before the last, plus the glyph height of 20:
// "ab\ncde" gives 25 + 20 = 45 and the width of its longer line, 30. Unlike bottom alignment,
// measuring does not count the empty line after a final line feed, so "ab\n" is 20 high.
TEST(TextLayout, SizeAndPositionsOfMeasuredTexts)
{
    const mw::test::CImageFont font(mw::test::MeasuringFont());
    CTextRender render;
    const struct
    {
        const char16_t* Text;
        // 0 measures the whole text; 3 stops "abcdef" after its third character, at 30.
        unsigned Length;
        uint32_t Flags;
        int Width;
        int Height;
    } sizes[] = {
        {u"ab\ncde", 0, 0, 30, 45},
        // The box width plays no part: one line without line feeds.
        {u"aaaa bbbb cccc dddd", 0, 0x8 | 0x40, 190, 20},
        {u"ab\n", 0, 0, 20, 20},
        {u"", 0, 0, 0, 0},
        {u"abcdef", 3, 0, 30, 20},
    };
    for (const auto& s : sizes)
    {
        int width = -1, height = -1;
        // The box is smaller than most of the texts on purpose, as it must not affect the measured
        // size.
        ASSERT_TRUE(render.GetTextSize(&font.Font, s.Text, {0, 0, 40, 10}, s.Flags, s.Length, width, height));
        EXPECT_EQ(width, s.Width) << WideToUtf8(s.Text);
        EXPECT_EQ(height, s.Height) << WideToUtf8(s.Text);
    }

    int rect[4] = {};
    // An empty text still has a position 0: the box's corner, with no width or height.
    EXPECT_TRUE(render.GetCharPosition(&font.Font, u"", kBox, 0, 0, 0, rect));
    EXPECT_EQ((std::vector<int>(rect, rect + 4)), (std::vector<int>{100, 50, 0, 0}));
    EXPECT_TRUE(render.GetCharPosition(&font.Font, u"ab", kBox, 0, 0, 1, rect));
    EXPECT_EQ((std::vector<int>(rect, rect + 4)), (std::vector<int>{110, 50, 10, 20}));
    // For a text with characters, an index equal to its length is already out of range.
    EXPECT_FALSE(render.GetCharPosition(&font.Font, u"ab", kBox, 0, 0, 2, rect));
}

// A font image may hold any 32-bit metrics: they are clamped when the font
// takes the image, and the walk over many lines of such a font still gives
// sizes and positions in range (an unclamped pixel height made the size walk
// convert an out-of-range float to int).
TEST(TextLayout, ExtremeFontMetricsAreClampedAndTextStillMeasures)
{
    constexpr int32_t kMax = CFont::kMaxMetric;
    for (const int32_t extreme : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()})
    {
        mw::test::TestFont description = mw::test::MeasuringFont();
        description.PixHeight = description.LineGap = description.SymbolGap = description.Baseline = extreme;
        description.PaddingTop = description.PaddingBottom = description.PaddingLeft = extreme;
        const mw::test::CImageFont font(description);
        // The limits are symmetric, so the smallest int32_t ends at -kMax and not at its own
        // value.
        const int32_t expected = extreme > 0 ? kMax : -kMax;
        for (int32_t metric : {font.Font.GetPixHeight(), font.Font.GetLineGap(), font.Font.GetSymbolGap(),
                               font.Font.GetBaseline(), font.Font.GetPaddingTop(), font.Font.GetPaddingLeft()})
            EXPECT_EQ(metric, expected);
        // The line height adds up three metrics, each clamped to the same value here.
        EXPECT_EQ(font.Font.GetLineHeight(), 3 * expected);

        std::u16string text;
        // The text has 200 lines of four units, 800 in all. The final line feed adds no line to
        // the measured height, which leaves 199 pitches before the last line.
        for (int line = 0; line < 200; ++line)
            text += u"abc\n";
        CTextRender render;
        int width = -1, height = -1;
        ASSERT_TRUE(render.GetTextSize(&font.Font, text.c_str(), kBox, 0, 0, width, height));
        EXPECT_GE(width, 0);
        if (extreme > 0)
        {
            // 199 pitches of two metrics and the last line's height.
            EXPECT_EQ(height, 199 * 2 * kMax + 3 * kMax);
        }
        int rect[4] = {};
        // Index 798 is the c of the last line, since 799 is its line feed; reaching it takes the
        // walk through all the lines.
        ASSERT_TRUE(render.GetCharPosition(&font.Font, text.c_str(), kBox, 0, 0, unsigned(text.size() - 2), rect));
        EXPECT_EQ(rect[3], expected);
        // -2 is neither a valid index nor the -1 of a miss, so a result that was not written would
        // be noticed.
        int index = -2;
        bool left = false, upper = false;
        ASSERT_TRUE(render.HitTest(&font.Font, text.c_str(), kBox, 0, 0, 0, 0, false, index, left, upper));
        EXPECT_GE(index, 0);
    }
}

TEST(TextLayout, HitTestFindsTheCharacterAndItsHalves)
{
    const mw::test::CImageFont font(mw::test::MeasuringFont());
    CTextRender render;
    const char16_t* text = u"ab cd\nef";
    const struct
    {
        const char* Name;
        int X;
        int Y;
        // An exact test needs the point inside a character and otherwise gives -1. A near test
        // settles on a line first and then takes the closest character in it, so it finds one for
        // points outside the text too.
        bool Exact;
        int Index;
        bool Left;
        bool Upper;
    } cases[] = {
        {"exact, right half", 16, 5, true, 1, false, true},
        {"exact, left half", 12, 5, true, 1, true, true},
        {"exact, lower half", 3, 15, true, 0, true, false},
        {"exact, second line", 3, 30, true, 6, true, true},
        {"exact, a shared edge belongs to the first", 10, 5, true, 0, false, true},
        {"exact, past the line's end", 60, 5, true, -1, false, false},
        {"exact, between the lines", 5, 22, true, -1, false, false},
        {"near, left of a line: its first character", -5, 5, false, 0, true, true},
        {"near, right of the first line: its line feed", 60, 5, false, 5, false, true},
        // Right of the short second line the nearest character of that line
        // is taken, not a nearer-centred one of the line above.
        {"near, right of the second line", 60, 30, false, 7, false, true},
        {"near, below every line: the last line", 5, 200, false, 6, false, false},
    };
    for (const auto& c : cases)
    {
        int index = -2;
        bool left = false, upper = false;
        // The call returns true even when nothing is hit; a miss shows in index alone.
        ASSERT_TRUE(render.HitTest(&font.Font, text, kBox, 0, 0, c.X, c.Y, c.Exact, index, left, upper)) << c.Name;
        EXPECT_EQ(index, c.Index) << c.Name;
        // Without a character there are no halves to compare.
        if (c.Index < 0)
            continue;
        EXPECT_EQ(left, c.Left) << c.Name;
        EXPECT_EQ(upper, c.Upper) << c.Name;
    }
}

TEST(TextLayout, WhiteSpaceIsTheUnicodeSetForEveryUnit)
{
    const char16_t spaces[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20,   0x85,   0xA0,   0x1680, 0x2000,
                               0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (char16_t c : spaces)
        EXPECT_TRUE(IsTextWhiteSpace(c)) << int(c);
    // Most of these sit right beside a range of spaces, such as 0x08 and 0x0E around 0x09 to 0x0D,
    // and 0x84 and 0x86 around 0x85. The others include the zero-width 0x200B and 0xFEFF, and
    // 0xD800, a surrogate that is no character by itself.
    const char16_t others[] = {0x00, 0x08, 0x0E, 0x1F, 0x21, u'a', 0x84, 0x86, 0x200B, 0x2027, 0xFEFF, 0xD800};
    for (char16_t c : others)
        EXPECT_FALSE(IsTextWhiteSpace(c)) << int(c);
}

// A 256 x 128 window showing a 256 x 128 virtual screen, and the measuring
// font on a texture whose glyph cells hold opaque white 8 x 12 blocks.
class TextPixels : public testing::Test
{
protected:
    TextPixels()
    {
        // GoogleTest's fatal assertions cannot be used in a constructor, so setup problems are
        // left in the members: the window is not ready or the surface has no texture. The tests
        // assert both before they draw.
        if (!m_Window.Ready())
            return;
        const mw::test::TestFont description = mw::test::MeasuringFont();
        std::vector<uint32_t> pixels(256 * 256, 0);
        // Glyph rectangles are in texture pixels, and a row of the texture is 256 pixels long.
        // What lies outside the cells stays fully transparent.
        for (const mw::test::TestGlyph& g : description.Glyphs)
            for (int y = g.Y; y < g.Y + g.Height; ++y)
                for (int x = g.X; x < g.X + g.Width; ++x)
                    pixels[size_t(y) * 256 + size_t(x)] = 0xFFFFFFFFu;
        CTexture* texture = m_Textures.CreateTexture(256, 256);
        if (texture && texture->UploadPixels(pixels.data()))
            m_Surface = CSurface(texture);
        // The font is given the address of the member, so m_Surface must stay in place and outlive
        // its use by m_Font.
        m_Font.Font.SetSurface(&m_Surface);
    }

    // Draws in a frame of its own and reads the pixels back.
    template <typename F>
    std::vector<uint32_t> Frame(F&& draw)
    {
        EXPECT_TRUE(m_Window.Renderer().BeginFrame());
        draw(m_Window.Renderer());
        std::vector<uint32_t> pixels = m_Window.ReadPixels();
        m_Window.Renderer().EndFrame();
        return pixels;
    }
    uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return m_Window.At(pixels, x, y); }

    // Members are destroyed in reverse order, which matters here: the font goes before the surface
    // it points to, the surface before the manager that holds its texture, and the window with its
    // device last.
    mw::test::CRendererWindow m_Window{256, 128, 256, 128};
    CTextureManager m_Textures;
    CSurface m_Surface;
    mw::test::CImageFont m_Font{mw::test::MeasuringFont()};
    CTextRender m_Render;
};

// A glyph's block starts 4 below the top of its line, so text at the top of a box at y = 10 has
// its first lit row at 14. Blocks are 8 wide with an advance of 10, which leaves two dark columns
// between A and B.
TEST_F(TextPixels, GlyphsLandWhereTheAlignmentPutsThem)
{
    ASSERT_TRUE(m_Window.Ready());
    ASSERT_NE(m_Surface.GetTexture(), nullptr);
    const CColor red{255, 0, 0, 255};
    const struct
    {
        const char* Name;
        uint32_t Flags;
        int X; // top-left pixel of the first glyph
        int Y;
    } cases[] = {
        {"left, top", 0, 10, 14},
        {"centre", 0x40, 10 + (200 - 20) / 2, 14},
        {"right", 0x80, 10 + 200 - 20, 14},
        {"bottom", 0x400, 10, 10 + (40 - 25) + 4},
        {"centre, middle", 0x40 | 0x200, 10 + 90, 10 + 7 + 4},
    };
    for (const auto& c : cases)
    {
        const auto pixels = Frame([&](CRenderer& renderer) {
            EXPECT_TRUE(m_Render.RenderText(renderer, renderer.GetStateStack(), &m_Font.Font, u"AB",
                                            {10, 10, 200, 40}, c.Flags, 0, &red));
        });
        // Inside A, inside B, between them and just outside A.
        EXPECT_EQ(At(pixels, c.X + 3, c.Y + 6), 0xFF0000u) << c.Name;
        EXPECT_EQ(At(pixels, c.X + 13, c.Y + 6), 0xFF0000u) << c.Name;
        // A covers columns 0 to 7 and B starts at 10, so column 9 lies in the gap.
        EXPECT_EQ(At(pixels, c.X + 9, c.Y + 6), 0x000000u) << c.Name;
        EXPECT_EQ(At(pixels, c.X + 3, c.Y - 2), 0x000000u) << c.Name;
        EXPECT_EQ(At(pixels, c.X - 2, c.Y + 6), 0x000000u) << c.Name;
    }
}

TEST_F(TextPixels, WrappedLinesAreDrawnBelowEachOtherInOneDrawCall)
{
    ASSERT_TRUE(m_Window.Ready());
    ASSERT_NE(m_Surface.GetTexture(), nullptr);
    uint64_t draws = 0;
    const auto pixels = Frame([&](CRenderer& renderer) {
        // The first flush sends out what is already pending, so that it is not counted as text.
        // The second one forces the text's own draw out before the counter is read again.
        renderer.GetRenderContext().Flush();
        const uint64_t before = mw::test::CRendererWindow::DrawCalls();
        // At 50 units "AB CD" does not fit a width of 45, so it breaks at the space and the second
        // line's blocks begin at y = 10 + 25 + 4 = 39.
        EXPECT_TRUE(DrawText(renderer, &m_Font.Font, u"AB CD", {10, 10, 45, 100}, 0x8));
        renderer.GetRenderContext().Flush();
        draws = mw::test::CRendererWindow::DrawCalls() - before;
    });
    EXPECT_EQ(draws, 1u);
    // "AB" on the first line, "CD" on the second; nothing where C would be
    // without the break.
    EXPECT_EQ(At(pixels, 13, 20), 0xFFFFFFu);
    EXPECT_EQ(At(pixels, 23, 20), 0xFFFFFFu);
    EXPECT_EQ(At(pixels, 13, 45), 0xFFFFFFu);
    EXPECT_EQ(At(pixels, 23, 45), 0xFFFFFFu);
    // On a single line C would start at 10 + 3 * 10 = 40 and cover this pixel.
    EXPECT_EQ(At(pixels, 43, 20), 0x000000u);
}

TEST_F(TextPixels, SelectionLinesAndColoursLayerUnderAndOverTheGlyphs)
{
    ASSERT_TRUE(m_Window.Ready());
    ASSERT_NE(m_Surface.GetTexture(), nullptr);
    // The font's yellow tints the text colours; the renderer's colour tints all.
    m_Font.Font.SetColor({255, 255, 0, 255});
    const CColor magenta{255, 0, 255, 255};
    const CColor white{255, 255, 255, 255};
    const CColor blue{0, 0, 255, 255};
    const CColor green{0, 255, 0, 255};
    const auto pixels = Frame([&](CRenderer& renderer) {
        // The colours are those of the text, the line background, the selected text and the
        // selection, in that order. The last two numbers are the first and last selected index,
        // both included, so 0, 0 selects A alone. 0x1000 draws the underline, 0x2000 in the next
        // call the strikethrough.
        EXPECT_TRUE(m_Render.RenderText(renderer, renderer.GetStateStack(), &m_Font.Font, u"AB", {10, 10, 200, 40},
                                        0x1000, 0, &magenta, &blue, &white, &green, 0, 0));
        EXPECT_TRUE(m_Render.RenderText(renderer, renderer.GetStateStack(), &m_Font.Font, u"AB", {10, 60, 200, 40},
                                        0x2000, 0, &white));
    });
    // Colours multiply channel by channel: magenta (255, 0, 255) by yellow (255, 255, 0) leaves
    // (255, 0, 0). The backgrounds and the underline below keep their own colours, untouched by
    // the font's yellow.
    EXPECT_EQ(At(pixels, 23, 20), 0xFF0000u);    // B: magenta by yellow
    EXPECT_EQ(At(pixels, 13, 20), 0xFFFF00u);    // A, selected: white by yellow
    EXPECT_EQ(At(pixels, 19, 12), 0x00FF00u);    // A's advance, above the glyph: the selection
    EXPECT_EQ(At(pixels, 25, 28), 0x0000FFu);    // below B: the line background
    EXPECT_EQ(At(pixels, 35, 20), 0x000000u);    // past the line's width
    // A line on a whole unit lies on the edge between two pixel rows; the
    // rasteriser may light either.
    auto line = [&](int x, int y) { return At(pixels, x, y) | At(pixels, x, y - 1); };
    EXPECT_EQ(line(15, 10 + 16 + 8), 0xFF00FFu); // the underline in the text colour
    EXPECT_EQ(line(35, 10 + 16 + 8), 0x000000u);
    // The strikethrough runs 30 units past the line's end.
    EXPECT_EQ(line(45, 60 + 16 + 5), 0xFFFFFFu);
    // The text ends at 10 + 20 = 30, so the strikethrough stops at 60 and column 65 stays dark.
    EXPECT_EQ(line(65, 60 + 16 + 5), 0x000000u);
}

TEST_F(TextPixels, AnchoredTextAndTransparentColoursDrawNothingWhereNotAsked)
{
    ASSERT_TRUE(m_Window.Ready());
    ASSERT_NE(m_Surface.GetTexture(), nullptr);
    const CColor clear{255, 255, 255, 0};
    const auto pixels = Frame([&](CRenderer& renderer) {
        // Centred on (128, 64): "AB" is 20 wide and its line 25 high.
        DrawTextAligned(renderer, &m_Font.Font, u"AB", 128.0f, 64.0f, 0, 0, 0);
        // Bottom-right corner at (250, 120).
        DrawTextAlignedString(renderer, &m_Font.Font, u"AB", 250.0f, 120.0f, 1, 1, 0);
        DrawTextAligned(renderer, nullptr, u"AB", 20.0f, 20.0f, 2, 2, 0);
        // With alpha 0 the call still goes through drawing but must leave the black background as
        // it was.
        DrawText(renderer, &m_Font.Font, u"AB", {10, 10, 100, 40}, 0, 0, &clear);
    });
    // Half the size is taken off the anchor: 128 - 10 = 118 and 64 - 12 = 52, the 12.5 being cut
    // to 12. Then come 4 down to the block and a few pixels into A.
    EXPECT_EQ(At(pixels, 118 + 3, 52 + 4 + 6), 0xFFFFFFu);
    // The whole size is taken off: 250 - 20 = 230 and 120 - 25 = 95; 13 further right lies inside
    // B.
    EXPECT_EQ(At(pixels, 230 + 13, 95 + 4 + 6), 0xFFFFFFu);
    // This pixel would belong to the A of the transparent text, whose block starts at (10, 14).
    EXPECT_EQ(At(pixels, 13, 20), 0x000000u);
}

} // namespace
