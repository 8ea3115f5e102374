// Level2's gear room, behind the plank door of the mill pond: its backdrop
// and its place on the map page. The backdrop's left two thirds hold the
// bar automat against the wall and the lizard machine on the floor, its
// right third the wall lock's iron panel and the moon throne; the way back
// to the pond goes down the steps along the left wall. Positions
// match data/properties/quest.xml.

#include <algorithm>
#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Level2GearsPictures.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr float kFloorY = 780;
constexpr float kPi = 3.14159265f;

// Rough stone walls, the beams overhead and the plank floor.
void PaintRoom(CPainter& p)
{
    p.Polygon(Rect(0, 0, 1920, kFloorY + 6), Stone(Hex(0x5e5448), Hex(0x2a241e), 46, 1751u));
    p.Polygon(Rect(0, kFloorY, 1920, 1080), PlankFloor(Hex(0x5a4028), kFloorY, 1080.0f, 110.0f, 1752u));
    for (float bx = 40; bx < 1920; bx += 320)
        p.Polygon(Rect(bx, 0, bx + 44, 80), Wood(Hex(0x3a2616), 20, true, 1754u));
    p.Polygon(Rect(0, 70, 1920, 108), Wood(Hex(0x3e2a18), 38, false, 1755u));
}

// The mill's great wheels turning on the back wall: the main shaft's wheel
// and two smaller ones meshing with it.
void PaintWheels(CPainter& p)
{
    p.Line(760, 108, 760, 640, 34, Hex(0x3a2616));
    PaintGear(p, 760, 330, 190, 16, Hex(0x7a5634), Hex(0x3a2818), 0.1f);
    PaintGear(p, 1040, 220, 100, 10, Hex(0x8a6a40), Hex(0x3e2a18), 0.3f);
    PaintGear(p, 1090, 470, 80, 8, Hex(0x6a6a70), Hex(0x2e2e34), 0.0f);
}

// The left wall: the bar automat, a tall cabinet of wood and brass with a
// window onto its seven shelves and a row of seven slots below.
void PaintAutomat(CPainter& p)
{
    p.Ellipse(300, kFloorY + 10, 200, 22, WithAlpha(Hex(0x0c0804), 0.6f), 16.0f);
    p.Polygon(Rect(130, 240, 470, kFloorY), Wood(Hex(0x6a3c22), 30, true, 1761u));
    p.Polygon({{120, 240}, {480, 240}, {450, 200}, {150, 200}}, Hex(0xb08a40));
    p.Polygon(Rect(170, 280, 430, 520), Gradient({{280, Hex(0x2a3a40)}, {520, Hex(0x101820)}}));
    for (int i = 0; i < 3; ++i)
        p.Line(172, 350.0f + float(i) * 60.0f, 428, 350.0f + float(i) * 60.0f, 4, Hex(0x8a7040));
    for (int i = 0; i < 7; ++i)
        p.Polygon(Rect(168.0f + float(i) * 38.0f, 600, 192.0f + float(i) * 38.0f, 640), Hex(0x1a1008));
    p.Polygon(Rect(170, 680, 430, 730), Hex(0xb08a40));
    p.Glow(300, 400, 150, Hex(0x80c0d0), 0.25f);
}

// The floor's middle: the lizard machine, an iron body on a caterpillar
// belt with a lamp on a post and five perches along its top.
void PaintMachine(CPainter& p)
{
    p.Ellipse(910, 880, 330, 30, WithAlpha(Hex(0x0c0804), 0.6f), 20.0f);
    p.Polygon({{600, 800}, {1220, 800}, {1190, 870}, {630, 870}}, Hex(0x2a2a2e));
    for (int i = 0; i < 12; ++i)
        p.Polygon(Rect(630.0f + float(i) * 48.0f, 806, 660.0f + float(i) * 48.0f, 864), Hex(0x4a4a50));
    p.Polygon(Rect(640, 560, 1180, 800), Stone(Hex(0x5a5a62), Hex(0x2a2a30), 60, 1762u));
    for (int i = 0; i < 5; ++i)
    {
        const float px = 700.0f + float(i) * 105.0f;
        p.Polygon(Rect(px - 40, 540, px + 40, 562), Hex(0x8a6a40));
    }
    p.Line(1150, 560, 1150, 420, 10, Hex(0x2a2a2e));
    p.Ellipse(1150, 405, 26, 30, Hex(0x6a6040));
    p.Ellipse(910, 680, 60, 60, Hex(0x3a3a40));
    p.Ellipse(910, 680, 40, 40, Hex(0x6a6a70));
}

// The right third: the wall lock's iron panel in the wall and the moon
// throne standing on the floor.
void PaintLockAndThrone(CPainter& p)
{
    p.Polygon(Rect(1320, 120, 1880, 520), Stone(Hex(0x4a4a50), Hex(0x202024), 80, 1771u));
    p.Polygon(Rect(1350, 150, 1850, 490), Hex(0x3a3a40));
    for (float rx : {1370.0f, 1830.0f})
        for (float ry : {170.0f, 470.0f})
            p.Ellipse(rx, ry, 10, 10, Hex(0x8a8a92));
    p.Ellipse(1600, 320, 90, 90, Hex(0x5a5a62));
    p.Ellipse(1600, 320, 30, 30, Hex(0x1a1a1e));
    p.Ellipse(1625, 950, 230, 26, WithAlpha(Hex(0x0c0804), 0.6f), 16.0f);
    p.Polygon(Rect(1440, 560, 1810, 760), Wood(Hex(0x5a3420), 28, true, 1772u));
    p.Polygon(Rect(1400, 740, 1850, 840), Wood(Hex(0x6a3c22), 28, false, 1773u));
    for (float lx : {1430.0f, 1820.0f})
        p.Polygon(Rect(lx - 20, 840, lx + 20, 980), Hex(0x3a2414));
    p.Ellipse(1625, 650, 70, 70, Hex(0xd8d0a8));
    p.Ellipse(1650, 640, 60, 62, Hex(0x5a3420));
}

// The way back: steps going down along the left wall to the pond's plank
// door (above the corner the HUD's panel takes), with the evening light
// coming up.
void PaintWayBack(CPainter& p)
{
    p.Polygon(Rect(0, 380, 125, 800), Gradient({{380, Hex(0x0e0a08)}, {800, Hex(0x2a3038)}}));
    for (int i = 0; i < 4; ++i)
    {
        const float sy = 410.0f + float(i) * 95.0f;
        p.Polygon(Rect(8, sy, 117.0f - float(i) * 6.0f, sy + 18), Scale(Hex(0x6a6058), 0.7f + 0.1f * float(i)));
    }
    p.Glow(60, 780, 110, Hex(0x7090c0), 0.4f);
    p.Line(125, 380, 125, 800, 10, Hex(0x3a2616));
}

Picture Gears()
{
    CPainter p(1920, 1080);
    PaintRoom(p);
    PaintWheels(p);
    PaintAutomat(p);
    PaintMachine(p);
    PaintLockAndThrone(p);
    PaintWayBack(p);
    // Lamps on the beams over both halves.
    for (float lx : {560.0f, 1500.0f})
    {
        p.Line(lx, 108, lx, 170, 4, Hex(0x2a2a2e));
        p.Ellipse(lx, 190, 18, 24, Hex(0xffc870));
        p.Glow(lx, 200, 900, Hex(0xffa860), 0.22f, 1.6f);
    }
    p.Fill([](float, float y) { return Rgba{0.03f, 0.02f, 0.05f, std::clamp((y - 800.0f) / 900.0f, 0.0f, 0.3f)}; });
    p.Brush(0.1f, 1781u);
    p.Grain(0.03f, 1782u);
    p.Vignette(0.5f);
    return p.ToPicture();
}

// The gear room on the map page: a toothed wheel over a lamp.
Picture MapPlace(unsigned w, unsigned h)
{
    CPainter p(w, h);
    p.SetTransform(float(w) / 360.0f, 0.0f, 0.0f);
    p.Ellipse(180, 150, 170, 110, Hex(0xc0c8b078));
    PaintGear(p, 180, 140, 80, 10, Hex(0xff8a6038), Hex(0xff3a2410), 0.2f);
    p.Ellipse(270, 210, 14, 18, Hex(0xfff0c040));
    p.Brush(0.05f, 1791u);
    return p.ToPicture();
}

} // namespace

void PaintGear(CPainter& p, float cx, float cy, float radius, int teeth, Rgba body, Rgba dark, float turn)
{
    std::vector<Vec2> outline;
    for (int i = 0; i < teeth * 4; ++i)
    {
        const float a = turn + float(i) * 2.0f * kPi / float(teeth * 4);
        const float r = (i % 4 == 1 || i % 4 == 2) ? radius : radius * 0.86f;
        outline.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    p.Polygon(outline, dark);
    p.Ellipse(cx, cy, radius * 0.8f, radius * 0.8f, body);
    p.Ellipse(cx, cy, radius * 0.62f, radius * 0.62f, dark);
    for (int s = 0; s < 6; ++s)
    {
        const float a = turn + float(s) * kPi / 3.0f;
        p.Line(cx, cy, cx + radius * 0.66f * std::cos(a), cy + radius * 0.66f * std::sin(a), radius * 0.12f, body);
    }
    p.Ellipse(cx, cy, radius * 0.16f, radius * 0.16f, body);
    p.Ellipse(cx, cy, radius * 0.07f, radius * 0.07f, dark);
}

std::vector<ScenePicture> Level2GearsPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/gears.jpg", Gears()});
    out.push_back({"hud/map_gears_small.png", MapPlace(120, 90)});
    out.push_back({"hud/map_gears_big.png", MapPlace(360, 270)});
    return out;
}

} // namespace mw::tools
