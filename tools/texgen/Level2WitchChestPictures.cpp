// Level2's old chest in the workroom, close up: its front with the iron ring
// lock (the ring of six slots round the centre (970, 475), slot s at
// s x 60 + 30 degrees), the six tiles with their signs, the tiles' hovered
// and taken glows, the boss over the ring's middle, and the open chest shown
// once the lock gives. Positions match data/properties/quest.xml and the
// lock's clips in data/properties/clips.xml.

#include <cmath>
#include <string>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr float kPi = 3.14159265f;
constexpr float kCentreX = 970, kCentreY = 475, kRing = 150;

// The chest's front of dark planks, its iron bands, and the sockets of the six slots.
Picture ChestFront()
{
    CPainter p(1920, 1080);
    p.Fill(Wood(Hex(0x4a2a16), 60, false, 901u));
    for (float by : {140.0f, 820.0f})
        p.Polygon(Rect(0, by, 1920, by + 40), Hex(0x2e2e34));
    for (float bx = 80; bx < 1920; bx += 260)
        for (float by : {160.0f, 840.0f})
            p.Ellipse(bx, by, 7, 7, Hex(0x6a6a74));
    p.Ellipse(kCentreX, kCentreY, 250, 250, Hex(0x2a2a30));
    p.Ellipse(kCentreX, kCentreY, 236, 236, Mottled(Hex(0x4a4a54), 0.2f, 0.02f, 902u));
    for (int s = 0; s < 6; ++s)
    {
        const float a = float(s) * kPi / 3.0f + kPi / 6.0f;
        const float x = kCentreX + kRing * std::cos(a), y = kCentreY + kRing * std::sin(a);
        p.Ellipse(x, y, 58, 58, Hex(0x1a1a1e));
        // The sign of the slot's own tile, burnt into the wood outside the plate.
        const float sx = kCentreX + 290 * std::cos(a), sy = kCentreY + 290 * std::sin(a);
        for (int r = 0; r <= s; ++r)
        {
            const float ra = float(r) * 2.0f * kPi / float(s + 1) - kPi / 2.0f;
            p.Line(sx, sy, sx + 22 * std::cos(ra), sy + 22 * std::sin(ra), 5, Hex(0x1a0e06));
        }
        p.Ellipse(sx, sy, 6, 6, Hex(0x1a0e06));
    }
    p.Glow(900, 300, 1100, Hex(0xffa860), 0.18f, 1.6f);
    p.Brush(0.1f, 903u);
    p.Grain(0.03f, 904u);
    p.Vignette(0.6f);
    return p.ToPicture();
}

// 520 x 520: the lock's iron ring over the sockets, as an object that the
// lock needs shown; it is hidden once the lock opens.
void LockRing(CPainter& p)
{
    for (int i = 0; i < 72; ++i)
    {
        const float a0 = float(i) * kPi / 36.0f, a1 = a0 + kPi / 36.0f;
        p.Line(260 + 236 * std::cos(a0), 260 + 236 * std::sin(a0), 260 + 236 * std::cos(a1),
               260 + 236 * std::sin(a1), 12, Hex(0x6a6a74));
    }
    for (int s = 0; s < 6; ++s)
    {
        const float a = float(s) * kPi / 3.0f;
        p.Line(260 + 90 * std::cos(a), 260 + 90 * std::sin(a), 260 + 236 * std::cos(a), 260 + 236 * std::sin(a), 6,
               Hex(0x3a3a42));
    }
}

// 110 x 110: a tile, a bronze disc with its sign (n rays round a dot), each its own colour.
Picture Tile(int n)
{
    static const uint32_t kColours[6] = {0xc04030, 0xd0a030, 0x40a050, 0x3070c0, 0x8040b0, 0xe0e0d0};
    return ObjectPicture(110, 110, [n](CPainter& p) {
        p.Ellipse(55, 55, 52, 52, Hex(0x5a3a18));
        p.Ellipse(55, 55, 46, 46, Mottled(Hex(0xb08040), 0.15f, 0.05f, 911u + uint32_t(n)));
        const Rgba sign = Hex(kColours[n]);
        for (int r = 0; r <= n; ++r)
        {
            const float a = float(r) * 2.0f * kPi / float(n + 1) - kPi / 2.0f;
            p.Line(55, 55, 55 + 32 * std::cos(a), 55 + 32 * std::sin(a), 7, sign);
        }
        p.Ellipse(55, 55, 10, 10, sign);
    });
}

// 130 x 130: the glow of a tile under the pointer, or (brighter) of a taken one.
Picture TileGlow(bool taken)
{
    return ObjectPicture(130, 130, [taken](CPainter& p) {
        p.Glow(65, 65, 65, Hex(taken ? 0xfff0a0 : 0xffd070), taken ? 1.0f : 0.6f, 1.5f);
    });
}

// 140 x 140: the boss that covers the ring's middle.
void Boss(CPainter& p)
{
    p.Ellipse(70, 70, 66, 66, Hex(0x2a2a30));
    p.Ellipse(70, 70, 58, 58, Hex(0x7a7a86));
    p.Ellipse(64, 64, 22, 22, Hex(0xa0a0ac));
    p.Polygon({{62, 78}, {78, 78}, {74, 112}, {66, 112}}, Hex(0x1a1a1e));
    p.Ellipse(70, 80, 10, 10, Hex(0x1a1a1e));
}

// 700 x 520: the chest open behind the lock, its lining and a bundle of letters.
void ChestOpen(CPainter& p)
{
    p.Polygon(Rect(0, 0, 700, 520), Gradient({{0, Hex(0x1a100a)}, {520, Hex(0x3a2414)}}), 6.0f);
    p.Polygon(Rect(20, 20, 680, 500), Mottled(Hex(0x6a2a30), 0.2f, 0.03f, 921u));
    p.Polygon(Rect(200, 200, 500, 380), Mottled(Hex(0xe8dcc0), 0.1f, 0.05f, 922u));
    p.Line(200, 290, 500, 290, 8, Hex(0xa02a2a));
    p.Line(350, 200, 350, 380, 8, Hex(0xa02a2a));
    p.Glow(350, 290, 300, Hex(0xffe0a0), 0.5f);
}

} // namespace

std::vector<ScenePicture> Level2WitchChestPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/witch_chest_front.jpg", ChestFront()});
    out.push_back({"level2/witch_lock_ring.png", ObjectPicture(520, 520, LockRing)});
    for (int n = 0; n < 6; ++n)
        out.push_back({"level2/witch_tile_" + std::to_string(n + 1) + ".png", Tile(n)});
    out.push_back({"level2/witch_tile_over.png", TileGlow(false)});
    out.push_back({"level2/witch_tile_click.png", TileGlow(true)});
    out.push_back({"level2/witch_lock_boss.png", ObjectPicture(140, 140, Boss)});
    out.push_back({"level2/witch_chest_open.png", ObjectPicture(700, 520, ChestOpen)});
    return out;
}

} // namespace mw::tools
