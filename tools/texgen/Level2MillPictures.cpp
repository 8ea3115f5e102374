// Level2's mill model in the loft (its body, its sails and the trapdoor
// beside it) and the cellar below the trapdoor: the vault, the ten things
// hidden in it, the tally board that counts them and the keepsake box that
// appears once all are found. Positions match data/properties/quest.xml.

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

constexpr float kPi = 3.14159265f;

// 300 x 400: a little tower mill of wood on a board, the hub of its sails at (150, 120).
void MillModel(CPainter& p)
{
    p.Ellipse(150, 384, 140, 14, WithAlpha(Hex(0x100a06), 0.6f), 8.0f);
    p.Polygon(Rect(20, 350, 280, 384), Wood(Hex(0x6a4828), 16, false, 201u));
    p.Polygon({{82, 352}, {218, 352}, {190, 140}, {110, 140}}, Wood(Hex(0xb08858), 22, true, 202u));
    p.Polygon({{96, 150}, {204, 150}, {212, 132}, {88, 132}}, Hex(0x4a3020));
    p.Ellipse(150, 124, 62, 40, Mottled(Hex(0x7a4a2c), 0.2f, 0.05f, 203u));
    p.Polygon(Rect(134, 290, 166, 352), Hex(0x3a2414));
    p.Ellipse(150, 290, 16, 12, Hex(0x3a2414));
    for (float wy : {200.0f, 250.0f})
        p.Polygon(Rect(140, wy, 160, wy + 22), Hex(0x2a1c10));
    p.Line(120, 352, 110, 140, 3, Hex(0x5a3c22));
    p.Line(180, 352, 190, 140, 3, Hex(0x5a3c22));
    p.Ellipse(150, 120, 14, 14, Hex(0x3a3a40));
    p.Modulate([](float x, float) { return std::clamp(0.5f + 0.5f * std::sin(x * 0.02f - 1.0f), 0.0f, 1.0f); },
               0.2f);
}

// 340 x 340: four lattice sails round the hub at the centre, drawn at 45
// degrees; the scene turns them.
void MillSails(CPainter& p)
{
    const Rgba frame = Hex(0x4a3020), cloth = Hex(0xe8dcc0);
    for (int i = 0; i < 4; ++i)
    {
        const float a = kPi / 4.0f + float(i) * kPi / 2.0f;
        const float c = std::cos(a), s = std::sin(a);
        auto at = [&](float along, float across) {
            return Vec2{170.0f + c * along - s * across, 170.0f + s * along + c * across};
        };
        p.Polygon({at(34, 4), at(164, 4), at(164, 40), at(34, 40)}, WithAlpha(cloth, 0.85f));
        for (float along = 34; along <= 164; along += 26)
            p.Line(at(along, 4).X, at(along, 4).Y, at(along, 40).X, at(along, 40).Y, 3, frame);
        p.Line(at(34, 40).X, at(34, 40).Y, at(164, 40).X, at(164, 40).Y, 3, frame);
        p.Line(at(0, 0).X, at(0, 0).Y, at(166, 0).X, at(166, 0).Y, 7, frame);
    }
    p.Ellipse(170, 170, 14, 14, Hex(0x3a3a40));
    p.Ellipse(167, 167, 5, 5, Hex(0x8a8a96));
}

// 300 x 150: the trapdoor in the loft's floor, swung open onto the dark and a ladder's top.
void Trapdoor(CPainter& p)
{
    p.Polygon({{30, 40}, {270, 40}, {290, 140}, {10, 140}}, Hex(0x2a1c12));
    p.Polygon({{44, 52}, {256, 52}, {272, 132}, {28, 132}}, Gradient({{52, Hex(0x0e0a08)}, {132, Hex(0x040302)}}));
    for (float lx : {100.0f, 200.0f})
        p.Line(lx, 56, lx + (lx < 150 ? -8.0f : 8.0f), 132, 8, Hex(0x5a3c22));
    for (float ry : {80.0f, 116.0f})
        p.Line(96, ry, 206, ry, 6, Hex(0x5a3c22));
    p.Polygon({{36, 40}, {264, 40}, {250, 0}, {50, 0}}, Wood(Hex(0x6a4828), 30, true, 205u));
    p.Ellipse(150, 18, 10, 8, Hex(0x2a2a2e));
}

// The low water gate high in the cellar's wall, out to the mill pond: an
// arch with its grate swung open and the dusk light beyond.
void PaintWaterGate(CPainter& p)
{
    p.Polygon({{1090, 370}, {1090, 170}, {1150, 100}, {1250, 80}, {1350, 100}, {1410, 170}, {1410, 370}},
              Stone(Hex(0x6a6058), Hex(0x2a201c), 22, 231u));
    p.Polygon({{1120, 350}, {1120, 180}, {1165, 125}, {1250, 108}, {1335, 125}, {1380, 180}, {1380, 350}},
              Gradient({{108, Hex(0x6a4a70)}, {250, Hex(0xc08068)}, {350, Hex(0x3a4a5a)}}));
    p.Glow(1250, 240, 260, Hex(0xffa070), 0.35f);
    // The grate swung back against the wall on the left.
    for (int i = 0; i < 5; ++i)
        p.Line(1098.0f + float(i) * 3.0f, 140.0f + float(i) * 8.0f, 1098.0f + float(i) * 3.0f, 362, 5, Hex(0x2a2a2e));
    // The water running out under the arch.
    p.Polygon(Rect(1120, 330, 1380, 352), WithAlpha(Hex(0x8ab0d0), 0.6f));
}

// The cellar below the loft: a stone vault lit by one lantern, barrels and
// sacks on the left, shelves on the right, a table in the middle, the
// water gate out to the pond high in the back wall and the ladder up to the
// trapdoor at the right edge.
Picture Cellar()
{
    CPainter p(1920, 1080);
    p.Polygon(Rect(0, 0, 1920, 760), Stone(Hex(0x4e4640), Hex(0x1a1412), 46, 211u));
    p.Polygon(Rect(0, 740, 1920, 1080), [](float x, float y) {
        const float depth = (y - 740.0f) / 340.0f;
        const int row = int(std::floor(y / (30.0f + 40.0f * depth)));
        const int col = int(std::floor((x + float(row % 2) * 60.0f) / 140.0f));
        const float seam = std::fmod(x + float(row % 2) * 60.0f, 140.0f) < 4.0f ? 0.55f : 1.0f;
        return Scale(Hex(0x4a423c), seam * (0.75f + 0.3f * Hash01(col, row, 212u)) * (0.6f + 0.4f * depth));
    });
    // The vault's ribs.
    for (float ax : {480.0f, 1440.0f})
        p.Polygon(Rect(ax - 26, 0, ax + 26, 760), Stone(Hex(0x5e544c), Hex(0x1e1814), 30, 213u));
    // The lantern's hook and its warm light.
    p.Line(960, 0, 960, 150, 4, Hex(0x2a2a2e));
    p.Ellipse(960, 176, 22, 30, Hex(0xffc870));
    p.Glow(960, 200, 900, Hex(0xffa050), 0.3f, 1.6f);
    // Barrels and sacks on the left.
    for (int i = 0; i < 2; ++i)
    {
        const float bx = 420.0f + float(i) * 200.0f, by = 700.0f;
        p.Ellipse(bx, by + 150, 100, 20, WithAlpha(Hex(0x100a06), 0.6f), 12.0f);
        p.Polygon(Rect(bx - 90, by - 90, bx + 90, by + 150), Wood(Hex(0x6a4424), 30, true, 214u + uint32_t(i)));
        for (float hy : {-60.0f, 30.0f, 120.0f})
            p.Polygon(Rect(bx - 92, by + hy, bx + 92, by + hy + 12), Hex(0x2a2a2e));
        p.Ellipse(bx, by - 90, 90, 22, Wood(Hex(0x7a5430), 20, false, 216u));
    }
    p.Ellipse(640, 860, 90, 60, Mottled(Hex(0xa08a66), 0.2f, 0.04f, 217u));
    // Shelves on the right wall.
    for (float sy : {460.0f, 600.0f})
        p.Polygon(Rect(1380, sy, 1680, sy + 16), Wood(Hex(0x7a5434), 16, false, 218u));
    for (float sx : {1390.0f, 1660.0f})
        p.Line(sx, 440, sx, 760, 10, Hex(0x2e1e12));
    // The table in the middle.
    p.Ellipse(1000, 880, 260, 30, WithAlpha(Hex(0x100a06), 0.6f), 16.0f);
    p.Polygon(Rect(760, 680, 1240, 706), Wood(Hex(0x8a6038), 24, false, 219u));
    for (float lx : {790.0f, 1210.0f})
        p.Polygon(Rect(lx - 12, 704, lx + 12, 880), Hex(0x4a3018));
    // A ledge in the wall and the ladder up at the right.
    p.Polygon(Rect(640, 410, 900, 426), Stone(Hex(0x6a6058), Hex(0x2a201c), 16, 220u));
    p.Polygon(Rect(1690, 0, 1880, 60), Hex(0x0a0806));
    for (float lx : {1720.0f, 1850.0f})
        p.Line(lx, 0, lx - 10, 900, 14, Hex(0x5a3c22));
    for (float ry = 60; ry < 900; ry += 90)
        p.Line(1716, ry, 1846, ry, 10, Hex(0x6a4828));
    PaintWaterGate(p);
    p.Fill([](float, float y) { return Rgba{0.02f, 0.02f, 0.05f, std::clamp((y - 800.0f) / 700.0f, 0.0f, 0.35f)}; });
    p.Brush(0.1f, 221u);
    p.Grain(0.03f, 222u);
    p.Vignette(0.6f);
    return p.ToPicture();
}

// The ten things, each 100 x 100 about its centre.
void Horseshoe(CPainter& p)
{
    // An arch open at the bottom, with its nail holes; its crown is the middle.
    for (int i = 0; i < 24; ++i)
    {
        const float a0 = kPi * (-0.15f + 1.3f * float(i) / 24.0f), a1 = kPi * (-0.15f + 1.3f * float(i + 1) / 24.0f);
        p.Line(50 + 34 * std::cos(a0), 84 - 34 * std::sin(a0), 50 + 34 * std::cos(a1), 84 - 34 * std::sin(a1), 13,
               Hex(0x5a5a66));
    }
    for (int i = 0; i < 6; ++i)
    {
        const float a = kPi * (0.05f + 0.18f * float(i));
        p.Ellipse(50 + 34 * std::cos(a), 84 - 34 * std::sin(a), 2.5f, 2.5f, Hex(0x202028));
    }
}
void Spoon(CPainter& p)
{
    p.Line(20, 84, 62, 40, 8, Hex(0x9a7a4a));
    p.Ellipse(72, 30, 18, 13, Hex(0xb08a54));
    p.Ellipse(70, 28, 10, 6, Hex(0xd0aa70));
}
void Coin(CPainter& p)
{
    p.Ellipse(50, 50, 30, 30, Hex(0xc8a040));
    p.Ellipse(50, 50, 23, 23, Hex(0xe0bc58));
    p.Line(42, 40, 58, 60, 4, Hex(0xa07820));
    p.Glow(42, 40, 24, Hex(0xfff0c0), 0.5f);
}
void Cog(CPainter& p)
{
    for (int i = 0; i < 10; ++i)
    {
        const float a = float(i) * kPi / 5.0f;
        p.Line(50 + 26 * std::cos(a), 50 + 26 * std::sin(a), 50 + 40 * std::cos(a), 50 + 40 * std::sin(a), 12,
               Hex(0x7a6a5a));
    }
    p.Ellipse(50, 50, 30, 30, Hex(0x8a7a68));
    p.Ellipse(50, 50, 10, 10, Hex(0x2a2018));
}
void Feather(CPainter& p)
{
    p.Polygon({{20, 86}, {44, 40}, {76, 12}, {66, 50}, {30, 84}}, Hex(0xf0ece0), 3.0f);
    p.Line(18, 90, 74, 16, 3, Hex(0x8a8070));
}
void Candle(CPainter& p)
{
    p.Polygon(Rect(38, 36, 62, 88), Hex(0xf0e4c0));
    p.Ellipse(50, 90, 26, 8, Hex(0x8a6a3a));
    p.Line(50, 36, 50, 26, 3, Hex(0x2a2018));
    p.Ellipse(50, 20, 6, 10, Hex(0xffc050));
    p.Glow(50, 20, 28, Hex(0xffd080), 0.5f);
}
void Bottle(CPainter& p)
{
    p.Polygon({{34, 90}, {66, 90}, {66, 46}, {56, 34}, {56, 12}, {44, 12}, {44, 34}, {34, 46}},
              Rgba{0.25f, 0.5f, 0.3f, 0.85f});
    p.Polygon(Rect(42, 6, 58, 14), Hex(0x8a6a44));
    p.Line(40, 52, 40, 84, 4, Rgba{0.8f, 1.0f, 0.85f, 0.5f});
}
void Thimble(CPainter& p)
{
    p.Polygon({{30, 80}, {70, 80}, {64, 34}, {36, 34}}, Hex(0xb0b0bc));
    p.Ellipse(50, 34, 14, 8, Hex(0xc8c8d4));
    for (int i = 0; i < 12; ++i)
        p.Ellipse(38 + float(i % 4) * 8, 44 + float(i / 4) * 10, 2, 2, Hex(0x6a6a78));
}
void Bobbin(CPainter& p)
{
    p.Polygon(Rect(34, 30, 66, 74), Hex(0xa02a3a));
    for (int i = 0; i < 5; ++i)
        p.Line(34, 36 + float(i) * 8, 66, 40 + float(i) * 8, 2, Hex(0xd04a5a));
    p.Polygon(Rect(26, 22, 74, 32), Wood(Hex(0x9a7040), 10, false, 231u));
    p.Polygon(Rect(26, 72, 74, 82), Wood(Hex(0x9a7040), 10, false, 232u));
}
void Pipe(CPainter& p)
{
    p.Line(16, 40, 60, 56, 7, Hex(0x3a2a1c));
    p.Polygon({{58, 44}, {82, 44}, {80, 80}, {62, 80}}, Wood(Hex(0x7a4a28), 8, true, 233u));
    p.Ellipse(70, 44, 12, 4, Hex(0x1a100a));
}

// 240 x 80: the tally board the counter's text is written on.
void TallyBoard(CPainter& p)
{
    p.Polygon(Rect(4, 8, 236, 76), Wood(Hex(0x8a6038), 22, false, 241u), 2.0f);
    p.Polygon(Rect(12, 16, 228, 68), Mottled(Hex(0xe8d8b0), 0.1f, 0.05f, 242u));
    for (float nx : {20.0f, 220.0f})
        p.Ellipse(nx, 42, 4, 4, Hex(0x2a2a2e));
}

// 200 x 150: the miller's keepsake box, its lid up and a glint inside.
void KeepsakeBox(CPainter& p)
{
    p.Ellipse(100, 140, 92, 10, WithAlpha(Hex(0x100a06), 0.6f), 8.0f);
    p.Polygon({{20, 60}, {180, 60}, {176, 138}, {24, 138}}, Wood(Hex(0x7a4a28), 20, false, 251u));
    p.Polygon({{24, 60}, {176, 60}, {160, 8}, {40, 8}}, Wood(Hex(0x6a3e22), 20, false, 252u));
    p.Polygon(Rect(30, 62, 170, 80), Hex(0x2a1a10));
    p.Glow(100, 70, 60, Hex(0xffe0a0), 0.7f);
    for (float cx : {20.0f, 172.0f})
        p.Polygon(Rect(cx, 60, cx + 8, 138), Hex(0xb08a40));
    p.Ellipse(100, 100, 10, 10, Hex(0xc8a040));
}

} // namespace

std::vector<ScenePicture> Level2MillPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/mill_model.png", ObjectPicture(300, 400, MillModel)});
    out.push_back({"level2/mill_sails.png", ObjectPicture(340, 340, MillSails)});
    out.push_back({"level2/trapdoor.png", ObjectPicture(300, 150, Trapdoor)});
    out.push_back({"level2/cellar.jpg", Cellar()});
    const std::pair<const char*, void (*)(CPainter&)> finds[] = {
        {"horseshoe", Horseshoe}, {"spoon", Spoon},     {"coin", Coin},     {"cog", Cog},       {"feather", Feather},
        {"candle", Candle},       {"bottle", Bottle},   {"thimble", Thimble}, {"bobbin", Bobbin}, {"pipe", Pipe}};
    for (const auto& [name, draw] : finds)
        out.push_back({std::string("level2/find_") + name + ".png", ObjectPicture(100, 100, draw)});
    out.push_back({"level2/tally_board.png", ObjectPicture(240, 80, TallyBoard)});
    out.push_back({"level2/keepsake_box.png", ObjectPicture(200, 150, KeepsakeBox)});
    return out;
}

} // namespace mw::tools
