// Level2's shells in the mill pond's shallows, close up: the sandy bed under
// the water with eight shells in two rows, a sunken box with four padlocks
// above them, each shell closed, lit under the pointer and open, the four
// gems the shells hide, a padlock shut and sprung, and the box open. The
// places match data/properties/quest.xml (ms_pond_shells).

#include <cmath>
#include <string>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

// The pond's bed seen through the water: sand, pebbles, weed and the box's place.
Picture ShellsBed()
{
    CPainter p(1920, 1080);
    p.Fill(Gradient({{0, Hex(0x1c3a3e)}, {1080, Hex(0x3a4a34)}}));
    p.Polygon(Rect(0, 380, 1920, 1080), Mottled(Hex(0x6a6446), 0.25f, 0.02f, 1971u), 30.0f);
    for (int i = 0; i < 60; ++i)
    {
        const float x = float((i * 337) % 1920), y = 420.0f + float((i * 211) % 640);
        p.Ellipse(x, y, 10.0f + float(i % 5) * 3.0f, 7.0f + float(i % 3) * 2.0f, Hex(0x4e4a38));
    }
    for (float x = 60; x < 1920; x += 140)
        p.Line(x, 1080, x + 30 * std::sin(x), 760 + 60 * std::cos(x * 0.7f), 10, Hex(0x2e5a2a), 4.0f);
    p.Polygon(Rect(700, 110, 1220, 340), Wood(Hex(0x3a2a1a), 50, false, 1972u), 3.0f);
    p.Polygon(Rect(700, 200, 1220, 226), Hex(0x2a2a2e));
    for (float x = 0; x < 1920; x += 160)
        p.Glow(x + 40, 120 + 40 * std::sin(x * 0.01f), 180, Hex(0x9ad0d0), 0.08f, 1.5f);
    p.Grain(0.03f, 1973u);
    p.Vignette(0.5f);
    return p.ToPicture();
}

// 200 x 140: a ribbed shell, shut.
void ShellClosed(CPainter& p)
{
    p.Ellipse(100, 80, 94, 56, Hex(0x8a7a66));
    p.Ellipse(100, 76, 86, 50, Mottled(Hex(0xd8c8b0), 0.15f, 0.06f, 1974u));
    for (int r = -3; r <= 3; ++r)
        p.Line(100, 128, 100 + float(r) * 26, 34, 4, Hex(0xa89478));
    p.Polygon({{84, 120}, {116, 120}, {108, 138}, {92, 138}}, Hex(0xa89478));
}

// 200 x 140: the glow round a shell under the pointer.
void ShellHover(CPainter& p)
{
    p.Glow(100, 76, 100, Hex(0xfff0b0), 0.7f, 1.4f);
}

// 200 x 140: a shell open, its lid up and its pearly inside shown.
void ShellOpen(CPainter& p)
{
    p.Ellipse(100, 40, 90, 36, Mottled(Hex(0xd8c8b0), 0.15f, 0.06f, 1975u));
    p.Ellipse(100, 100, 92, 38, Hex(0x8a7a66));
    p.Ellipse(100, 98, 82, 30, Mottled(Hex(0xf0e8f0), 0.12f, 0.05f, 1976u));
}

// 80 x 80: a gem of its own colour and cut.
Picture Gem(int n)
{
    static const uint32_t kColours[4] = {0xd03040, 0x30a060, 0x3060d0, 0xe0c040};
    return ObjectPicture(80, 80, [n](CPainter& p) {
        const Rgba colour = Hex(kColours[n]);
        std::vector<Vec2> cut;
        const int sides = 4 + n;
        for (int k = 0; k < sides; ++k)
        {
            const float a = float(k) * 6.2831853f / float(sides) - 1.5707963f;
            cut.push_back({40 + 32 * std::cos(a), 40 + 32 * std::sin(a)});
        }
        p.Glow(40, 40, 40, colour, 0.5f, 1.6f);
        p.Polygon(cut, colour);
        p.Ellipse(32, 30, 8, 6, Hex(0xffffff));
    });
}

// 90 x 110: a padlock, shut or sprung.
Picture Padlock(bool open)
{
    return ObjectPicture(90, 110, [open](CPainter& p) {
        const float lift = open ? 16.0f : 0.0f;
        for (int i = 0; i < 24; ++i)
        {
            const float a0 = 3.14159f + float(i) * 3.14159f / 24.0f, a1 = a0 + 3.14159f / 24.0f;
            p.Line(45 + 24 * std::cos(a0), 50 - lift + 24 * std::sin(a0), 45 + 24 * std::cos(a1),
                   50 - lift + 24 * std::sin(a1), 8, Hex(0x8a8a94));
        }
        p.Line(21, 50 - lift, 21, 56, 8, Hex(0x8a8a94));
        if (!open)
            p.Line(69, 50, 69, 56, 8, Hex(0x8a8a94));
        p.Polygon(Rect(12, 54, 78, 106), Mottled(Hex(0xb08a3a), 0.2f, 0.08f, 1977u), 3.0f);
        p.Ellipse(45, 76, 7, 7, Hex(0x2a2016));
        p.Polygon({{42, 78}, {48, 78}, {47, 94}, {43, 94}}, Hex(0x2a2016));
        if (open)
            p.Glow(45, 70, 45, Hex(0xfff0a0), 0.5f, 1.5f);
    });
}

// 520 x 230: the sunken box with its lid thrown back and a glimmer inside.
void BoxOpen(CPainter& p)
{
    p.Polygon(Rect(0, 0, 520, 90), Wood(Hex(0x4a3620), 40, false, 1978u), 3.0f);
    p.Polygon(Rect(0, 90, 520, 230), Hex(0x1a120a), 3.0f);
    p.Polygon(Rect(20, 110, 500, 210), Mottled(Hex(0x3a1a20), 0.2f, 0.05f, 1979u));
    p.Glow(260, 160, 200, Hex(0xffe090), 0.9f, 1.4f);
    p.Ellipse(260, 160, 30, 22, Hex(0xf0f0ff));
}

} // namespace

std::vector<ScenePicture> Level2ShellsPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/pond_shells.jpg", ShellsBed()});
    out.push_back({"level2/shell_closed.png", ObjectPicture(200, 140, ShellClosed)});
    out.push_back({"level2/shell_hover.png", ObjectPicture(200, 140, ShellHover)});
    out.push_back({"level2/shell_open.png", ObjectPicture(200, 140, ShellOpen)});
    for (int n = 0; n < 4; ++n)
        out.push_back({"level2/shell_gem_" + std::to_string(n + 1) + ".png", Gem(n)});
    out.push_back({"level2/shell_lock.png", Padlock(false)});
    out.push_back({"level2/shell_lock_open.png", Padlock(true)});
    out.push_back({"level2/shell_box_open.png", ObjectPicture(520, 230, BoxOpen)});
    return out;
}

} // namespace mw::tools
