/*
 * Runs colour parsing, ARGB packing, modulation, clamping and blend-mode lookup over small tables
 * of inputs with literal expected results. A row goes through one call and is compared as a whole
 * CColor, so a wrong channel shows up together with its neighbours. Components are plain numbers
 * that may lie outside 0 to 255 after parsing; ToArgb, Modulate and Clamp are where they are
 * brought into range, and the rows are chosen around that boundary.
 */
#include "graphics/Color.h"

#include <ostream>

#include <gtest/gtest.h>

namespace mw::graphics
{
// Shows colours in failure messages.
std::ostream& operator<<(std::ostream& os, const CColor& c)
{
    // The operator sits in CColor's own namespace because GoogleTest finds printers by
    // argument-dependent lookup.
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
} // namespace mw::graphics

namespace
{

using mw::graphics::BlendFactor;
using mw::graphics::CColor;
using mw::graphics::ParseColor;

// After "#" come up to four numbers in the order alpha, red, green, blue, and the ones left out
// stay 255. Without "#" the text is one decimal number whose 32 bits are taken as ARGB: -16777216
// is 0xFF000000, opaque black. Numbers too large for their type stick at its limit.
TEST(Color, ParseColorReadsHashAndDecimalForms)
{
    struct Case
    {
        const char* text;
        CColor expected; // r, g, b, a
    } cases[] = {
        {"", {0, 0, 0, 0}},
        {"#", {255, 255, 255, 255}},
        {"#128", {255, 255, 255, 128}},
        {"#255 0 0", {0, 0, 255, 255}}, // alpha, red, green; blue keeps 255
        {"#10 20 30 40", {20, 30, 40, 10}},
        {"#300 -5 0x10 010", {-5, 16, 8, 300}}, // not clamped; %hi bases
        {"#128 x 5", {255, 255, 255, 128}},     // reading stops at the first non-number
        {"#99999", {255, 255, 255, 32767}},
        {"-1", {255, 255, 255, 255}},
        {"-16777216", {0, 0, 0, 255}},
        {"16711680", {255, 0, 0, 0}},
        {"  +65280px", {0, 255, 0, 0}},
        {"4294967295", {255, 255, 255, 255}}, // written unsigned: same bits as -1
        {"4278190080", {0, 0, 0, 255}},
        {"99999999999999999999", {255, 255, 255, 255}},
        {"-99999999999999999999", {0, 0, 0, 128}},
        {"white", {0, 0, 0, 0}},
        {"0x00FF00", {0, 0, 0, 0}}, // decimal only: the digits stop at "x"
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseColor(c.text), c.expected) << '"' << c.text << '"';
    // The view's end bounds the reading: no terminator is needed.
    const char unterminated[3] = {'#', '7', '7'};
    // The view covers only "#7", so alpha is 7; running on to the third character would give 77.
    EXPECT_EQ(ParseColor(std::string_view(unterminated, 2)), (CColor{255, 255, 255, 7}));
}

TEST(Color, ArgbPackingAndFill)
{
    CColor c{};
    c.SetArgb(0x80112233u);
    EXPECT_EQ(c, (CColor{0x11, 0x22, 0x33, 0x80}));
    EXPECT_EQ(c.ToArgb(), 0x80112233u);
    // Out-of-range components never bleed into their neighbours' bits.
    CColor wild{300, -4, 17, 256};
    // 256, 300, -4 and 17 become FF, FF, 00 and 11 before they are shifted into place.
    EXPECT_EQ(wild.ToArgb(), 0xFFFF0011u);

    CColor range[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    // The end pointer is exclusive, so range[3] must keep its old value.
    mw::graphics::FillColorsFromArgb(range, range + 3, 0xFF0000FFu);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(range[i], (CColor{0, 0, 255, 255})) << i;
    EXPECT_EQ(range[3], (CColor{1, 1, 1, 1}));
}

TEST(Color, ModulateTruncatesAndClamps)
{
    struct Case
    {
        CColor color, by, expected;
    } cases[] = {
        {{255, 255, 255, 255}, {12, 34, 56, 78}, {12, 34, 56, 78}}, // white is neutral
        {{255, 128, 0, 255}, {128, 128, 128, 128}, {128, 64, 0, 128}},
        {{100, 200, 50, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {{300, -20, 255, 400}, {255, 255, 255, 255}, {255, 0, 255, 255}}, // clamped
        {{-100, 1000, 10, 10}, {-255, 255, 26, 255}, {100, 255, 1, 10}},  // 10*26/255 = 1.02
    };
    for (const Case& c : cases)
    {
        CColor m = c.color;
        m.Modulate(c.by);
        EXPECT_EQ(m, c.expected) << c.color << " by " << c.by;
    }
    CColor c{-1, 256, 128, 999};
    c.Clamp();
    EXPECT_EQ(c, (CColor{0, 255, 128, 255}));
}

TEST(Color, BlendModesGiveTheirFactorsAndOthersNone)
{
    struct Case
    {
        int mode;
        bool known;
        BlendFactor source, destination;
    } cases[] = {
        {mw::graphics::BlendNone, true, BlendFactor::One, BlendFactor::Zero},
        {mw::graphics::BlendNormal, true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha},
        {mw::graphics::BlendAdditive, true, BlendFactor::SrcAlpha, BlendFactor::One},
        {0, false, BlendFactor::Zero, BlendFactor::Zero},
        {4, false, BlendFactor::Zero, BlendFactor::Zero},
    };
    for (const Case& c : cases)
    {
        // Both start at Zero, so an unknown mode may leave them alone or write Zero.
        BlendFactor s = BlendFactor::Zero, d = BlendFactor::Zero;
        EXPECT_EQ(mw::graphics::GetBlendFactors(c.mode, s, d), c.known) << c.mode;
        EXPECT_EQ(s, c.source) << c.mode;
        EXPECT_EQ(d, c.destination) << c.mode;
    }
}

} // namespace
