// Level2's kitchen tiles, the close-up of the workroom's stove: the stove's
// front with its brass studs (the chips, their dots painted on), the eight
// loose tiles with dots at both ends, the glow of a selected tile and of a
// lit stud, and the reset knob in its three looks. Positions match
// data/properties/quest.xml and properties/minigames/kitchen_game.xml.

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

// The numbers at the tiles' ends (left, right), tile 1 to 8.
constexpr int kTiles[8][2] = {{1, 2}, {3, 4}, {5, 6}, {2, 5}, {4, 1}, {6, 3}, {1, 6}, {3, 5}};
// The studs' numbers (left, right); 0 where a stud shows one side only.
constexpr int kStuds[12][2] = {{0, 6}, {0, 5}, {0, 3}, {0, 1}, {3, 2}, {6, 1},
                               {5, 3}, {2, 4}, {5, 0}, {6, 0}, {4, 0}, {1, 0}};
constexpr float kColumnX[2] = {760, 1160};
constexpr float kRowY[4] = {220, 380, 540, 700};
constexpr float kStudX[3] = {570, 960, 1350};

// The dots of a die face of n (1..6) in a square of `size` about (cx, cy).
void Dots(CPainter& p, float cx, float cy, float size, int n, const Rgba& colour)
{
    const float d = size * 0.3f, r = size * 0.11f;
    auto dot = [&](float dx, float dy) { p.Ellipse(cx + dx * d, cy + dy * d, r, r, colour); };
    if (n % 2 == 1)
        dot(0, 0);
    if (n >= 2)
    {
        dot(-1, -1);
        dot(1, 1);
    }
    if (n >= 4)
    {
        dot(1, -1);
        dot(-1, 1);
    }
    if (n == 6)
    {
        dot(-1, 0);
        dot(1, 0);
    }
}

// The stove's front: green tiles in courses, the board's frame of dark
// wood, and the twelve brass studs with their dots.
Picture KitchenBoard()
{
    CPainter p(1920, 1080);
    p.Fill([](float x, float y) {
        const int col = int(std::floor(x / 120.0f)), row = int(std::floor(y / 120.0f));
        const float fx = std::fmod(x, 120.0f), fy = std::fmod(y, 120.0f);
        const float seam = fx < 4.0f || fy < 4.0f ? 0.45f : 1.0f;
        return Scale(Hex(0x2e5a60), seam * (0.75f + 0.3f * Hash01(col, row, 801u)));
    });
    p.Polygon(Rect(470, 120, 1450, 800), Wood(Hex(0x3a2414), 30, false, 802u), 3.0f);
    p.Polygon(Rect(500, 140, 1420, 780), Mottled(Hex(0x1e2e30), 0.2f, 0.01f, 803u));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            p.Polygon(Rect(kColumnX[c] - 124, kRowY[r] - 74, kColumnX[c] + 124, kRowY[r] + 74),
                      WithAlpha(Hex(0x0a1012), 0.7f), 4.0f);
    for (int s = 0; s < 12; ++s)
    {
        const float cx = kStudX[s / 4], cy = kRowY[s % 4];
        p.Ellipse(cx, cy, 44, 44, Hex(0x6a5020));
        p.Ellipse(cx, cy, 38, 38, Hex(0xb08a40));
        p.Line(cx, cy - 34, cx, cy + 34, 2, Hex(0x6a5020));
        for (int side = 0; side < 2; ++side)
            if (kStuds[s][side] > 0)
                Dots(p, cx + (side == 0 ? -17.0f : 17.0f), cy, 30, kStuds[s][side], Hex(0x2a1a08));
    }
    // The reset knob's socket.
    p.Ellipse(1540, 460, 80, 80, Hex(0x2a1c10));
    p.Glow(960, 300, 1100, Hex(0xffa860), 0.2f, 1.6f);
    p.Brush(0.08f, 804u);
    p.Grain(0.03f, 805u);
    p.Vignette(0.55f);
    return p.ToPicture();
}

// 240 x 140: a cream tile with a die face at each end.
Picture Tile(int index)
{
    return ObjectPicture(240, 140, [index](CPainter& p) {
        p.Polygon(Rect(4, 4, 236, 136), Hex(0x5a4a30), 2.0f);
        p.Polygon(Rect(10, 10, 230, 130), Mottled(Hex(0xe8dcc0), 0.12f, 0.05f, 811u + uint32_t(index)));
        p.Line(120, 18, 120, 122, 4, Hex(0x8a7858));
        const Rgba ink = Hex(0x3a2a5a);
        Dots(p, 64, 70, 96, kTiles[index][0], ink);
        Dots(p, 176, 70, 96, kTiles[index][1], ink);
    });
}

// 264 x 164: the glow round a selected tile.
void TileLight(CPainter& p)
{
    for (int i = 0; i < 4; ++i)
    {
        const float inset = 4.0f + float(i) * 3.0f;
        const std::vector<Vec2> ring = Rect(inset, inset, 264 - inset, 164 - inset);
        for (size_t k = 0; k < ring.size(); ++k)
        {
            const Vec2 a = ring[k], b = ring[(k + 1) % ring.size()];
            p.Line(a.X, a.Y, b.X, b.Y, 3, WithAlpha(Hex(0xffe070), 0.9f - 0.2f * float(i)));
        }
    }
}

// 120 x 120: a lit stud's warm ring.
void StudLight(CPainter& p)
{
    p.Glow(60, 60, 60, Hex(0xffd060), 0.9f, 1.4f);
}

// 140 x 140: the reset knob, plain, under the pointer and pressed.
Picture ResetKnob(int look)
{
    return ObjectPicture(140, 140, [look](CPainter& p) {
        const float press = look == 2 ? 4.0f : 0.0f;
        if (look == 1)
            p.Glow(70, 70, 70, Hex(0xffd080), 0.6f);
        p.Ellipse(70, 70 + press, 56, 56, Hex(0x4a3420));
        p.Ellipse(70, 66 + press, 48, 48, Hex(look == 2 ? 0x8a6a3a : 0xb08a50));
        // A curled arrow: the tiles go back.
        for (int i = 0; i < 20; ++i)
        {
            const float a0 = 0.5f + float(i) * 0.25f, a1 = a0 + 0.25f;
            p.Line(70 + 26 * std::cos(a0), 66 + press + 26 * std::sin(a0), 70 + 26 * std::cos(a1),
                   66 + press + 26 * std::sin(a1), 6, Hex(0x3a2410));
        }
        p.Polygon({{90, 50 + press}, {104, 34 + press}, {108, 58 + press}}, Hex(0x3a2410));
    });
}

} // namespace

std::vector<ScenePicture> Level2KitchenPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/kitchen_board.jpg", KitchenBoard()});
    for (int i = 0; i < 8; ++i)
        out.push_back({"level2/kitchen_tile_" + std::to_string(i + 1) + ".png", Tile(i)});
    out.push_back({"level2/kitchen_tile_light.png", ObjectPicture(264, 164, TileLight)});
    out.push_back({"level2/kitchen_stud_light.png", ObjectPicture(120, 120, StudLight)});
    const char* looks[] = {"kitchen_reset.png", "kitchen_reset_over.png", "kitchen_reset_pressed.png"};
    for (int look = 0; look < 3; ++look)
        out.push_back({std::string("level2/") + looks[look], ResetKnob(look)});
    return out;
}

} // namespace mw::tools
