#include "tools/texgen/Level2ToggleLocksPictures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr float kPi = 3.14159265f;

// The stars on the chest's lid, as properties/minigames/cave_chest_game.xml
// places them, and whether the miller's sign wants each lit.
struct StarSpot
{
    float X, Y;
    bool Lit;
};
constexpr std::array<StarSpot, 8> kStars{{{820, 380, true},
                                          {960, 330, true},
                                          {1100, 380, false},
                                          {780, 540, false},
                                          {960, 540, true},
                                          {1140, 540, false},
                                          {880, 700, true},
                                          {1040, 700, true}}};

// The plates' grid in the archive box: centres 180 apart from (690, 220).
constexpr float kPlateX = 690, kPlateY = 220, kPlatePitch = 180;
// The bells hang from hooks along the beam.
constexpr std::array<float, 5> kBellHooks{560, 760, 960, 1160, 1360};
constexpr float kBellHookY = 300;

Picture Finish(CPainter& p, float brush, float vignette, uint32_t seed)
{
    p.Brush(brush, seed);
    p.Grain(0.03f, seed + 1u);
    p.Vignette(vignette);
    return p.ToPicture();
}

// A five-pointed star round (cx, cy), its points at radius r.
std::vector<Vec2> StarShape(float cx, float cy, float r, float inner = 0.42f)
{
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i)
    {
        const float a = -kPi / 2.0f + float(i) * kPi / 5.0f;
        const float d = i % 2 == 0 ? r : r * inner;
        points.push_back({cx + d * std::cos(a), cy + d * std::sin(a)});
    }
    return points;
}

// ---- the chest with the star lock

Picture StarChest()
{
    CPainter p(1920, 1080);
    // The lid fills the view: dark planks with iron bands top and bottom.
    p.Fill(Wood(Hex(0x4a2e1a), 90, false, 1301u));
    for (float by : {70.0f, 940.0f})
    {
        p.Polygon(Rect(0, by, 1920, by + 56), Mottled(Hex(0x3a3a40), 0.25f, 0.04f, 1302u));
        for (float rx = 60; rx < 1920; rx += 180)
            p.Ellipse(rx, by + 28, 9, 9, Hex(0x8a8a90));
    }
    // The star plate: a round of midnight enamel in a brass rim.
    p.Ellipse(960, 515, 330, 330, Hex(0x7a5a22), 3.0f);
    p.Ellipse(960, 515, 314, 314, Mottled(Hex(0xd0a048), 0.2f, 0.03f, 1303u), 2.0f);
    p.Ellipse(960, 515, 292, 292, Mottled(Hex(0x141c3a), 0.25f, 0.02f, 1304u), 2.0f);
    // A sprinkle of faint painted stars on the enamel.
    for (int i = 0; i < 90; ++i)
    {
        const float a = Hash01(i, 0, 1305u) * 2.0f * kPi, d = std::sqrt(Hash01(i, 1, 1305u)) * 280.0f;
        p.Ellipse(960 + d * std::cos(a), 515 + d * std::sin(a), 1.6f, 1.6f, Hex(0x70a0a8c8));
    }
    // The sockets the stars light in: recessed stars with a brass edge.
    for (const StarSpot& s : kStars)
    {
        p.Polygon(StarShape(s.X, s.Y, 44), Hex(0x9a7a3a), 2.0f);
        p.Polygon(StarShape(s.X, s.Y, 38), Hex(0x0a0e1c), 1.5f);
    }
    // The miller's sign carved in the brass plaque right of the plate: the
    // stars that must shine, filled; the others, rings.
    p.Polygon(Rect(1350, 360, 1650, 580), Hex(0x6a4a1a), 3.0f);
    p.Polygon(Rect(1360, 370, 1640, 570), Mottled(Hex(0xc89a48), 0.2f, 0.05f, 1306u), 2.0f);
    for (const StarSpot& s : kStars)
    {
        const float mx = 1500 + (s.X - 960) * 0.45f, my = 470 + (s.Y - 515) * 0.45f;
        if (s.Lit)
            p.Polygon(StarShape(mx, my, 18), Hex(0x3a2008), 1.2f);
        else
            p.Ellipse(mx, my, 8, 8, Hex(0x5a3a14));
    }
    return Finish(p, 0.1f, 0.4f, 1307u);
}

// A lit star of the lock: gold with a warm halo, 96 x 96.
Picture LitStar()
{
    CPainter p(96, 96);
    p.Glow(48, 48, 48, Hex(0xffd070), 0.9f, 1.8f);
    p.Polygon(StarShape(48, 48, 40), Hex(0xffc040), 1.5f);
    p.Polygon(StarShape(48, 46, 26), Hex(0xfff0b0), 1.5f);
    return p.ToPicture();
}

// The light that rises out of a solved lock: a soft warm round, shown over
// the scene when a puzzle of the loft is won.
Picture RewardGlow()
{
    CPainter p(512, 512);
    p.Glow(256, 256, 256, Hex(0xffe0a0), 0.8f, 2.2f);
    p.Glow(256, 256, 120, Hex(0xfff8e0), 0.5f, 2.0f);
    return p.ToPicture();
}

// ---- the archive box of sixteen plates

Picture PlateBox()
{
    CPainter p(1920, 1080);
    p.Fill(Wood(Hex(0x5a3a22), 70, true, 1311u));
    // The box's lid, a lighter panel with a moulded edge.
    p.Polygon(Rect(540, 80, 1380, 920), Hex(0x2a1a0e), 4.0f);
    p.Polygon(Rect(560, 100, 1360, 900), Wood(Hex(0x8a6038), 40, false, 1312u), 2.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            const float x = kPlateX + kPlatePitch * float(c), y = kPlateY + kPlatePitch * float(r);
            p.Polygon(Rect(x - 82, y - 82, x + 82, y + 82), Hex(0x1a0e06), 3.0f);
        }
    // The break button's brass mount on the right.
    p.Polygon(Rect(1420, 380, 1580, 600), Hex(0x3a2410), 3.0f);
    p.Ellipse(1500, 490, 72, 72, Hex(0x8a6a2a), 2.0f);
    p.Ellipse(1500, 490, 56, 56, Hex(0x8a1a10), 2.0f);
    p.Ellipse(1488, 476, 18, 12, Hex(0x60ffb0a0), 2.0f);
    return Finish(p, 0.1f, 0.35f, 1313u);
}

// A plate on its true face: dark iron with a rusty ring, 150 x 150.
Picture PlateTrue()
{
    CPainter p(150, 150);
    p.Polygon(Rect(3, 3, 147, 147), Mottled(Hex(0x34343c), 0.35f, 0.08f, 1314u), 2.0f);
    p.Polygon(Rect(3, 3, 147, 12), Hex(0x50505a));
    p.Ellipse(75, 75, 40, 40, Hex(0x9a3a20), 2.0f);
    p.Ellipse(75, 75, 30, 30, Mottled(Hex(0x34343c), 0.35f, 0.08f, 1316u), 2.0f);
    p.Ellipse(75, 75, 10, 10, Hex(0x1a1a1e));
    return p.ToPicture();
}

// A plate on its false face: bright brass with the mill's four sails.
Picture PlateFalse()
{
    CPainter p(150, 150);
    p.Polygon(Rect(3, 3, 147, 147), Mottled(Hex(0xd8a848), 0.2f, 0.06f, 1315u), 2.0f);
    p.Polygon(Rect(3, 3, 147, 12), Hex(0xf0d080));
    for (int i = 0; i < 4; ++i)
    {
        const float a = float(i) * kPi / 2.0f;
        const float c = std::cos(a), s = std::sin(a);
        p.Polygon({{75 + 10 * s, 75 - 10 * c}, {75 + 58 * c + 10 * s, 75 + 58 * s - 10 * c},
                   {75 + 58 * c - 8 * s, 75 + 58 * s + 8 * c}, {75 - 8 * s, 75 + 8 * c}},
                  Hex(0x6a4a14), 1.5f);
    }
    p.Ellipse(75, 75, 12, 12, Hex(0x4a3008));
    return p.ToPicture();
}

// The break button's looks, 180 x 180: lit from within while the pointer is
// on it, pushed in while it works.
Picture BreakOver()
{
    CPainter p(180, 180);
    p.Glow(90, 90, 90, Hex(0xffe080), 0.8f, 1.5f);
    p.Ellipse(90, 90, 58, 58, Hex(0xd02a18), 2.0f);
    return p.ToPicture();
}

Picture BreakPress()
{
    CPainter p(180, 180);
    p.Ellipse(90, 90, 62, 62, Hex(0x4a2a10), 2.0f);
    p.Ellipse(90, 94, 50, 50, Hex(0x5a0c06), 2.0f);
    return p.ToPicture();
}

// ---- the bell frame

Picture BellFrame()
{
    CPainter p(1920, 1080);
    p.Fill(Wood(Hex(0x3a2616), 110, true, 1321u));
    // The frame: two posts and the beam with its hooks.
    p.Polygon(Rect(400, 220, 1520, 290), Wood(Hex(0x6a4426), 30, false, 1322u), 2.0f);
    for (float px : {400.0f, 1470.0f})
        p.Polygon(Rect(px, 220, px + 50, 900), Wood(Hex(0x5a3a20), 25, true, 1323u), 2.0f);
    for (float hx : kBellHooks)
    {
        p.Line(hx, 290, hx, kBellHookY, 10, Hex(0x2a2a30));
        p.Ellipse(hx, kBellHookY, 10, 10, Hex(0x5a5a60));
    }
    // The lever's slot on the right post.
    p.Polygon(Rect(1540, 360, 1580, 780), Hex(0x1a0e06), 2.0f);
    p.Polygon(Rect(1510, 740, 1610, 800), Mottled(Hex(0x4a4a50), 0.2f, 0.05f, 1324u), 2.0f);
    return Finish(p, 0.1f, 0.4f, 1325u);
}

// A bell hanging from its crown, 180 x 220: dull bronze while it is silent,
// bright gold with a halo while it rings.
void PaintBell(CPainter& p, Rgba body, Rgba rim, bool glow)
{
    if (glow)
        p.Glow(90, 120, 100, Hex(0xffe090), 0.7f, 1.8f);
    p.Polygon(Rect(78, 0, 102, 26), Scale(body, 0.6f), 1.5f);
    p.Polygon({{60, 24}, {120, 24}, {138, 120}, {170, 196}, {10, 196}, {42, 120}}, body, 1.5f);
    p.Polygon(Rect(6, 190, 174, 210), rim, 1.5f);
    p.Ellipse(90, 212, 16, 8, Scale(body, 0.5f), 1.5f);
    p.Line(70, 40, 52, 170, 6, WithAlpha(Hex(0xffffff), glow ? 0.5f : 0.15f));
}

Picture BellDull()
{
    CPainter p(180, 220);
    PaintBell(p, Hex(0x6a5030), Hex(0x4a3820), false);
    return p.ToPicture();
}

Picture BellBright()
{
    CPainter p(180, 220);
    PaintBell(p, Hex(0xe0b040), Hex(0xffd870), true);
    return p.ToPicture();
}

// The lever that rehangs the bells, 120 x 320: its handle up, or pulled down.
Picture Lever(bool down)
{
    CPainter p(120, 320);
    const float top = down ? 200 : 20;
    p.Line(60, 300, 60, top + 30, 14, Hex(0x5a5a62));
    p.Ellipse(60, top + 20, 34, 22, Hex(0x8a2a18), 2.0f);
    p.Ellipse(52, top + 14, 12, 7, Hex(0x80ffc0a0), 2.0f);
    p.Ellipse(60, 300, 20, 14, Hex(0x3a3a40), 2.0f);
    return p.ToPicture();
}

// ---- the loft's small pictures that open the three close-ups

Picture LoftStarChest()
{
    CPainter p(360, 220);
    p.Polygon(Rect(10, 60, 350, 215), Wood(Hex(0x5a381e), 30, false, 1331u), 2.0f);
    p.Polygon({{10, 62}, {40, 10}, {320, 10}, {350, 62}}, Wood(Hex(0x4a2e18), 24, false, 1332u), 2.0f);
    p.Ellipse(180, 36, 40, 18, Hex(0x141c3a), 2.0f);
    p.Polygon(StarShape(180, 36, 14), Hex(0xd0a048), 1.2f);
    p.Polygon(Rect(10, 120, 350, 132), Hex(0x3a3a40));
    return p.ToPicture();
}

Picture LoftPlateBox()
{
    CPainter p(240, 150);
    p.Polygon(Rect(8, 30, 232, 146), Wood(Hex(0x8a6038), 20, false, 1333u), 2.0f);
    p.Polygon(Rect(4, 18, 236, 40), Wood(Hex(0x6a4424), 18, false, 1334u), 2.0f);
    for (int c = 0; c < 4; ++c)
        p.Polygon(Rect(36 + 44.0f * float(c), 60, 70 + 44.0f * float(c), 94), Hex(c % 2 ? 0xd8a848 : 0x34343c));
    return p.ToPicture();
}

Picture LoftBellFrame()
{
    CPainter p(300, 340);
    p.Polygon(Rect(10, 20, 290, 44), Wood(Hex(0x6a4426), 14, false, 1335u), 2.0f);
    for (float px : {10.0f, 270.0f})
        p.Polygon(Rect(px, 20, px + 20, 336), Wood(Hex(0x5a3a20), 10, true, 1336u), 2.0f);
    for (int i = 0; i < 3; ++i)
    {
        const float cx = 80 + 70.0f * float(i);
        p.Polygon({{cx - 14, 60}, {cx + 14, 60}, {cx + 26, 130}, {cx - 26, 130}}, Hex(0xb08a40), 1.5f);
        p.Line(cx, 44, cx, 60, 4, Hex(0x2a2a30));
    }
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> Level2ToggleLocksPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/star_chest.jpg", StarChest()});
    out.push_back({"level2/star_lit.png", LitStar()});
    out.push_back({"level2/reward_glow.png", RewardGlow()});
    out.push_back({"level2/plate_box.jpg", PlateBox()});
    out.push_back({"level2/plate_true.png", PlateTrue()});
    out.push_back({"level2/plate_false.png", PlateFalse()});
    out.push_back({"level2/break_over.png", BreakOver()});
    out.push_back({"level2/break_press.png", BreakPress()});
    out.push_back({"level2/bell_frame.jpg", BellFrame()});
    out.push_back({"level2/bell_dull.png", BellDull()});
    out.push_back({"level2/bell_bright.png", BellBright()});
    out.push_back({"level2/lever_normal.png", Lever(false)});
    out.push_back({"level2/lever_down.png", Lever(true)});
    out.push_back({"level2/loft_star_chest.png", LoftStarChest()});
    out.push_back({"level2/loft_plate_box.png", LoftPlateBox()});
    out.push_back({"level2/loft_bell_frame.png", LoftBellFrame()});
    return out;
}

} // namespace mw::tools
