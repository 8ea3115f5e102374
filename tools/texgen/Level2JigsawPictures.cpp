// The jigsaw of the loft: the miller's ink-and-wash drawing of his mill,
// torn into six pieces along ragged lines, the table it is put together on,
// the pieces' markers and the scraps lying in the loft. The drawing's cells
// are 200 x 224; each piece picture is its cell grown by kTear on every side,
// so that its centre is the cell's centre (data/properties/quest.xml places
// the drawing's top-left corner at (400, 250) of "ms_jigsaw").

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr int kColumns = 3;
constexpr int kRows = 2;
constexpr int kCellW = 200;
constexpr int kCellH = 224;
constexpr int kDrawingW = kColumns * kCellW;
constexpr int kDrawingH = kRows * kCellH;
// How far a ragged edge strays from its cell's line.
constexpr int kTear = 14;
constexpr int kPieceW = kCellW + 2 * kTear;
constexpr int kPieceH = kCellH + 2 * kTear;

// The drawing on old paper: a hill, the mill with its cap and sails, the
// stream and its wheel, birds and a low sun, in brown ink washed with colour.
void PaintDrawing(CPainter& p)
{
    const Rgba ink = Hex(0x3a2414);
    p.Fill([](float x, float y) {
        const float n = Fbm(x * 0.02f, y * 0.02f, 4, 71u);
        return Mix(Hex(0xe8d4a8), Hex(0xd2b47c), n * 0.8f + 0.1f * std::sin(x * 0.01f));
    });
    // Sky wash and the sun.
    p.Polygon(Rect(20, 20, 580, 260), [](float, float y) { return WithAlpha(Hex(0x8cb0c8), 0.45f - y / 900.0f); }, 6);
    p.Glow(470, 90, 90, Hex(0xffd080), 0.45f);
    p.Ellipse(470, 90, 34, 34, WithAlpha(Hex(0xf0a040), 0.8f), 2.0f);
    // The hill and the stream at its foot.
    std::vector<Vec2> hill;
    for (float x = 20; x <= 580.5f; x += 10)
        hill.push_back({x, 300 - 70 * std::sin((x - 20) / 560.0f * 3.14159f) + 8 * (Fbm(x * 0.03f, 1, 3, 72u) - 0.5f)});
    hill.push_back({580, 428});
    hill.push_back({20, 428});
    p.Polygon(hill,
              [](float x, float y) { return Mix(Hex(0x8aa05a), Hex(0x5a7a3a), Fbm(x * 0.02f, y * 0.03f, 3, 73u)); });
    p.Polygon({{20, 372}, {580, 350}, {580, 398}, {20, 416}}, WithAlpha(Hex(0x4a84b0), 0.8f), 3);
    for (int i = 0; i < 6; ++i)
        p.Line(60.0f + 90.0f * float(i), 392.0f - 3.0f * float(i), 100.0f + 90.0f * float(i), 388.0f - 3.0f * float(i),
               2, WithAlpha(Hex(0xe8f4ff), 0.7f));
    // The mill: a tapering tower, its cap, door and window.
    p.Polygon({{250, 370}, {350, 370}, {336, 190}, {264, 190}},
              [](float x, float y) { return Mix(Hex(0xc8b090), Hex(0x9a7c5c), Fbm(x * 0.05f, y * 0.05f, 3, 74u)); });
    p.Polygon({{252, 194}, {348, 194}, {300, 140}}, Hex(0x7a3a28));
    p.Polygon(Rect(288, 318, 312, 370), Hex(0x4a2c18));
    p.Ellipse(300, 250, 12, 14, Hex(0x2a3040));
    for (const auto& [a, b] : {std::pair<Vec2, Vec2>{{250, 370}, {264, 190}}, {{350, 370}, {336, 190}},
                               {{252, 194}, {300, 140}}, {{300, 140}, {348, 194}}, {{250, 370}, {350, 370}}})
        p.Line(a.X, a.Y, b.X, b.Y, 3, ink);
    // Four sails round the hub, each a lattice frame.
    const Vec2 hub{300, 196};
    for (int i = 0; i < 4; ++i)
    {
        const float angle = 0.5f + float(i) * 3.14159f / 2.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        const Vec2 tip{hub.X + c * 150, hub.Y + s * 150};
        const Vec2 side{-s * 22, c * 22};
        p.Polygon({{hub.X + c * 30, hub.Y + s * 30},
                   tip,
                   {tip.X + side.X, tip.Y + side.Y},
                   {hub.X + c * 30 + side.X, hub.Y + s * 30 + side.Y}},
                  WithAlpha(Hex(0xf4ead0), 0.85f));
        p.Line(hub.X, hub.Y, tip.X, tip.Y, 4, ink);
        for (int k = 1; k <= 5; ++k)
        {
            const float t = 0.2f + 0.16f * float(k);
            const Vec2 at{hub.X + c * 150 * t, hub.Y + s * 150 * t};
            p.Line(at.X, at.Y, at.X + side.X, at.Y + side.Y, 2, ink);
        }
        p.Line(tip.X, tip.Y, tip.X + side.X, tip.Y + side.Y, 2, ink);
    }
    p.Ellipse(hub.X, hub.Y, 8, 8, ink);
    // Birds: two strokes each.
    for (int i = 0; i < 4; ++i)
    {
        const float bx = 90.0f + 46.0f * float(i), by = 80.0f + 18.0f * float(i % 2);
        p.Line(bx - 12, by - 4, bx, by + 2, 2, ink);
        p.Line(bx, by + 2, bx + 12, by - 4, 2, ink);
    }
    // The miller's border and his mark in the corner.
    for (const auto& [a, b] : {std::pair<Vec2, Vec2>{{14, 14}, {586, 14}}, {{586, 14}, {586, 434}},
                               {{586, 434}, {14, 434}}, {{14, 434}, {14, 14}}})
        p.Line(a.X, a.Y, b.X, b.Y, 3, WithAlpha(ink, 0.8f));
    p.Ellipse(548, 404, 14, 14, WithAlpha(Hex(0xa02818), 0.8f));
    p.Brush(0.05f, 75u);
    p.Grain(0.03f, 76u);
}

// Where the ragged cuts run: column c's right edge at row y, row r's lower
// edge at column x, each within kTear - 2 of its straight line.
float CutX(int c, float y)
{
    return float((c + 1) * kCellW) + float(kTear - 2) * (2.0f * Fbm(y * 0.045f, float(c) * 7.0f, 4, 81u) - 1.0f);
}
float CutY(int r, float x)
{
    return float((r + 1) * kCellH) + float(kTear - 2) * (2.0f * Fbm(x * 0.045f, float(r) * 7.0f + 3.0f, 4, 82u) - 1.0f);
}

// The cell of the drawing a pixel belongs to.
void CellOf(float x, float y, int& column, int& row)
{
    column = 0;
    while (column < kColumns - 1 && x >= CutX(column, y))
        ++column;
    row = 0;
    while (row < kRows - 1 && y >= CutY(row, x))
        ++row;
}

// A piece: the drawing's pixels of its cell, the paper pale along the tear.
Picture PiecePicture(const Picture& drawing, int column, int row)
{
    Picture piece;
    piece.Width = kPieceW;
    piece.Height = kPieceH;
    piece.Pixels.assign(size_t(kPieceW) * kPieceH, 0u);
    auto inside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kDrawingW || y >= kDrawingH)
            return false;
        int c = 0, r = 0;
        CellOf(float(x), float(y), c, r);
        return c == column && r == row;
    };
    for (int ly = 0; ly < kPieceH; ++ly)
        for (int lx = 0; lx < kPieceW; ++lx)
        {
            const int x = column * kCellW - kTear + lx;
            const int y = row * kCellH - kTear + ly;
            if (!inside(x, y))
                continue;
            uint32_t argb = drawing.At(unsigned(x), unsigned(y));
            // Within two pixels of a neighbour's pixel the paper shows torn and pale.
            bool edge = false;
            for (int d = 1; d <= 2 && !edge; ++d)
                edge = !inside(x - d, y) || !inside(x + d, y) || !inside(x, y - d) || !inside(x, y + d);
            if (edge && x > 1 && y > 1 && x < kDrawingW - 2 && y < kDrawingH - 2)
                argb = 0xFFF4EAD4;
            piece.Pixels[size_t(ly) * kPieceW + size_t(lx)] = argb;
        }
    return piece;
}

// A soft rim round a piece's box: gold for the hover, azure once in place.
Picture RimPicture(uint32_t rgb)
{
    CPainter p(kPieceW, kPieceH);
    const Rgba colour = Hex(rgb);
    for (int i = 0; i < 6; ++i)
    {
        const float inset = 2.0f + float(i) * 2.0f;
        const Rgba c = WithAlpha(colour, 0.75f - 0.12f * float(i));
        p.Line(inset, inset, kPieceW - inset, inset, 3, c);
        p.Line(kPieceW - inset, inset, kPieceW - inset, kPieceH - inset, 3, c);
        p.Line(kPieceW - inset, kPieceH - inset, inset, kPieceH - inset, 3, c);
        p.Line(inset, kPieceH - inset, inset, inset, 3, c);
    }
    return p.ToPicture();
}

// The shadow of a lifted piece, cast down and to the right within the box.
Picture ShadowPicture()
{
    CPainter p(kPieceW, kPieceH);
    for (int i = 0; i < 5; ++i)
        p.Polygon(Rect(float(kTear + 8 - i), float(kTear + 10 - i), float(kPieceW - 2 + i - 6),
                       float(kPieceH - 2 + i - 6)),
                  Rgba{0.05f, 0.03f, 0.02f, 0.12f}, 6.0f);
    return p.ToPicture();
}

// The table: planks under a lamp, and the dark felt board the drawing is
// laid out on, its corner pins at the drawing's corners.
Picture Table()
{
    CPainter p(1920, 1080);
    p.Fill(Wood(Hex(0x6a4626), 96, false, 83u));
    p.Glow(700, 420, 900, Hex(0xffd8a0), 0.35f);
    p.Polygon(Rect(370, 220, 1030, 728), Hex(0x2c2018), 6);
    p.Polygon(Rect(386, 236, 1014, 712), [](float x, float y) {
        return Mix(Hex(0x3a4a34), Hex(0x2c3a28), Fbm(x * 0.01f, y * 0.01f, 4, 84u));
    });
    // The drawing's outline, faint, where it goes.
    for (const auto& [a, b] : {std::pair<Vec2, Vec2>{{400, 250}, {1000, 250}}, {{1000, 250}, {1000, 698}},
                               {{1000, 698}, {400, 698}}, {{400, 698}, {400, 250}}})
        p.Line(a.X, a.Y, b.X, b.Y, 2, WithAlpha(Hex(0xd8c8a0), 0.35f));
    for (const Vec2& pin : {Vec2{400, 250}, Vec2{1000, 250}, Vec2{1000, 698}, Vec2{400, 698}})
    {
        p.Ellipse(pin.X + 3, pin.Y + 4, 10, 10, Rgba{0, 0, 0, 0.4f});
        p.Ellipse(pin.X, pin.Y, 9, 9, Hex(0xb08838));
        p.Ellipse(pin.X - 3, pin.Y - 3, 3, 3, Hex(0xfff0c0));
    }
    // An ink pot and a quill to the right, clear of the scattered pieces.
    p.Ellipse(1760, 300, 60, 24, Rgba{0, 0, 0, 0.35f});
    p.Polygon(Rect(1712, 220, 1808, 300), Hex(0x1c2030), 3);
    p.Ellipse(1760, 220, 48, 14, Hex(0x30384c));
    p.Line(1770, 210, 1860, 60, 5, Hex(0xe8e0d0));
    p.Brush(0.05f, 85u);
    p.Grain(0.03f, 86u);
    p.Vignette(0.35f);
    return p.ToPicture();
}

// The scraps on the loft's floor: six torn bits of paper in a heap.
Picture Scraps()
{
    CPainter p(220, 140);
    for (int i = 0; i < 6; ++i)
    {
        const float cx = 40.0f + 28.0f * float(i) + 10.0f * Hash01(i, 0, 87u);
        const float cy = 60.0f + 36.0f * Hash01(i, 1, 87u);
        const float a = Hash01(i, 2, 87u) * 3.0f;
        const float c = std::cos(a) * 34, s = std::sin(a) * 34;
        p.Polygon({{cx - c + s * 0.6f, cy - s - c * 0.6f},
                   {cx + c + s * 0.7f, cy + s - c * 0.7f},
                   {cx + c - s * 0.6f, cy + s + c * 0.6f},
                   {cx - c - s * 0.5f, cy - s + c * 0.5f}},
                  Mix(Hex(0xe8d4a8), Hex(0xc8a878), Hash01(i, 3, 87u)));
        p.Line(cx - 12, cy, cx + 10, cy - 4, 2, Hex(0x5a3a20));
    }
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> Level2JigsawPictures()
{
    CPainter drawing(kDrawingW, kDrawingH);
    PaintDrawing(drawing);
    const Picture whole = drawing.ToPicture();
    std::vector<ScenePicture> out;
    out.push_back({"level2/jigsaw_table.jpg", Table()});
    out.push_back({"level2/jigsaw_whole.png", whole});
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            out.push_back({"level2/jigsaw_piece_" + std::to_string(row * kColumns + column + 1) + ".png",
                           PiecePicture(whole, column, row)});
    out.push_back({"level2/jigsaw_hover.png", RimPicture(0xffd870)});
    out.push_back({"level2/jigsaw_azure.png", RimPicture(0x60c8ff)});
    out.push_back({"level2/jigsaw_shadow.png", ShadowPicture()});
    out.push_back({"level2/jigsaw_scraps.png", Scraps()});
    return out;
}

} // namespace mw::tools
