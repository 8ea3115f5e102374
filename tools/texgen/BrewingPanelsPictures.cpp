// The brewing room's panels and stations of the recipe book, the potion
// stand and the hearth: the bellows at rest and working, the fire, the
// potions shelf, the book's tabs and page pictures, the stand's flasks with
// their cobweb, the brewed potion's window and the win glows.

#include <cmath>
#include <string>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"

namespace mw::tools
{
namespace
{

std::vector<Vec2> Box(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Rgba Wood(float x, float y)
{
    return Mix(Hex(0xff5a3418), Hex(0xff8a5a2c), Fbm(x / 8.0f, y / 40.0f, 3, 401u));
}

// The bellows, 160 x 130: leather between two boards, squeezed when pressed.
Picture Bellows(bool pressed)
{
    CPainter p(160, 130);
    const float gap = pressed ? 10.0f : 34.0f;
    p.Polygon({{10, 40}, {120, 52}, {150, 64}, {120, 76}, {10, 88}}, Hex(0x60000000), 8.0f);
    p.Polygon({{14, 64 - gap}, {118, 60}, {118, 68}, {14, 64 + gap}}, [](float x, float y) {
        return Mix(Hex(0xff6a3a20), Hex(0xff9a6238), Fbm(x / 10.0f, y / 10.0f, 3, 402u));
    });
    p.Polygon({{8, 60 - gap}, {124, 58}, {124, 62}, {8, 66 - gap}}, Wood);
    p.Polygon({{8, 62 + gap}, {124, 66}, {124, 70}, {8, 68 + gap}}, Wood);
    p.Polygon({{120, 60}, {156, 63}, {156, 65}, {120, 68}}, Hex(0xff504030));
    p.Line(8, 64 - gap, 0, 64 - gap - 12, 6, Hex(0xff5a3418));
    p.Line(8, 64 + gap, 0, 64 + gap + 12, 6, Hex(0xff5a3418));
    p.Brush(0.05f, 403u);
    return p.ToPicture();
}

// One frame of the hearth's fire, 520 x 180.
Picture Fire(uint32_t seed)
{
    CPainter p(520, 180);
    p.Glow(260, 150, 240, Hex(0xffff7010), 0.7f, 1.6f);
    for (int i = 0; i < 9; ++i)
    {
        const float x = 60.0f + 50.0f * float(i) + 12.0f * Hash01(i, 1, seed);
        const float h = 70.0f + 80.0f * Hash01(i, 2, seed);
        p.Polygon({{x - 26, 176}, {x - 6, 176 - h * 0.6f}, {x + 4, 176 - h}, {x + 14, 176 - h * 0.5f}, {x + 28, 176}},
                  Hex(0xffff9020), 4.0f);
        p.Polygon({{x - 14, 176}, {x, 176 - h * 0.55f}, {x + 14, 176}}, Hex(0xffffe070), 3.0f);
    }
    return p.ToPicture();
}

// The potions shelf at the bottom left, 230 x 174: bottles on a board.
Picture Shelf(int state)
{
    CPainter p(230, 174);
    if (state == 2)
        p.Glow(115, 90, 110, Hex(0xffffe080), 0.6f);
    p.Polygon(Box(6, 140, 224, 160), Wood);
    const uint32_t glass[4] = {0xff3a8a5a, 0xff8a3a6a, 0xff3a5aa0, 0xffb08020};
    for (int i = 0; i < 4; ++i)
    {
        const float x = 38.0f + 50.0f * float(i);
        const Rgba colour = state == 0 ? Hex(0xff606060) : Hex(glass[i]);
        p.Ellipse(x, 112, 20, 26, colour);
        p.Polygon(Box(x - 6, 62, x + 6, 90), colour);
        p.Polygon(Box(x - 8, 54, x + 8, 64), Hex(0xff8a6a40));
        p.Ellipse(x - 7, 104, 5, 9, Hex(0x80ffffff));
    }
    p.Brush(0.04f, 404u + uint32_t(state));
    return p.ToPicture();
}

// A bookmark tab of the recipe book, 90 x 160, in the look of its state.
Picture Tab(int look)
{
    const uint32_t colours[5] = {0xff6a6a6a, 0xff2a6a3a, 0xffb08020, 0xff3a9a5a, 0xff7a2a5a};
    CPainter p(90, 160);
    const float drop = look == 2 ? 20.0f : 0.0f;
    p.Polygon({{10, 0}, {80, 0}, {80, 140 + drop}, {45, 120 + drop}, {10, 140 + drop}}, [look, colours](float x, float y) {
        return Mix(Hex(colours[look]), Scale(Hex(colours[look]), 1.3f), Fbm(x / 12.0f, y / 12.0f, 2, 405u));
    });
    if (look == 0)
    {
        p.Ellipse(45, 60, 14, 12, Hex(0xff303030));
        p.Polygon(Box(33, 62, 57, 84), Hex(0xff404040));
    }
    else
    {
        p.Ellipse(45, 60, 16, 22, Hex(0xfff0e0c0));
        p.Polygon(Box(40, 26, 50, 42), Hex(0xfff0e0c0));
    }
    if (look == 4)
        p.Line(30, 64, 60, 64, 4, Hex(0xffc02818));
    if (look == 3)
        p.Glow(45, 60, 40, Hex(0xffffe080), 0.5f);
    return p.ToPicture();
}

// A picture of the recipe's page: a small ingredient sketch or a big
// sketch of its step, in ink on transparent ground.
Picture PageSketch(bool big, uint32_t seed)
{
    const unsigned size = big ? 240u : 120u;
    CPainter p(size, size);
    const float s = float(size);
    const uint32_t inks[3] = {0xff3a2810, 0xff5a2a10, 0xff2a3a50};
    const Rgba ink = Hex(inks[seed % 3]);
    p.Ellipse(s / 2, s / 2, s * 0.36f, s * 0.3f, WithAlpha(Hex(0xffe8d8a8), 0.8f));
    for (int i = 0; i < 7; ++i)
    {
        const float a = 6.2832f * (float(i) / 7.0f + Hash01(i, 3, seed) * 0.1f);
        const float r0 = s * (0.08f + 0.1f * Hash01(i, 4, seed));
        const float r1 = s * (0.22f + 0.12f * Hash01(i, 5, seed));
        p.Line(s / 2 + r0 * std::cos(a), s / 2 + r0 * std::sin(a), s / 2 + r1 * std::cos(a), s / 2 + r1 * std::sin(a),
               big ? 5.0f : 3.0f, ink);
    }
    p.Ellipse(s / 2, s / 2, s * 0.07f, s * 0.07f, ink);
    return p.ToPicture();
}

// A flask on the stand, 110 x 170: dim and stoppered-less while disabled,
// glowing in its colour while enabled.
Picture Flask(uint32_t colour, bool enabled)
{
    CPainter p(110, 170);
    if (enabled)
        p.Glow(55, 110, 70, Hex(colour), 0.6f);
    const Rgba glass = enabled ? Hex(colour) : Mix(Hex(colour), Hex(0xff707070), 0.7f);
    p.Ellipse(55, 118, 42, 46, glass);
    p.Polygon(Box(43, 30, 67, 80), glass);
    p.Ellipse(40, 104, 9, 16, Hex(0x90ffffff));
    if (enabled)
        p.Polygon(Box(40, 12, 70, 34), Hex(0xff9a7040));
    return p.ToPicture();
}

// A cobweb over a flask, 130 x 170.
Picture Web()
{
    CPainter p(130, 170);
    for (int i = 0; i < 8; ++i)
    {
        const float a = 6.2832f * float(i) / 8.0f;
        p.Line(65, 85, 65 + 70 * std::cos(a), 85 + 90 * std::sin(a), 1.5f, Hex(0xc0f0f0f0));
    }
    for (float r = 14; r < 80; r += 14)
        for (int i = 0; i < 8; ++i)
        {
            const float a0 = 6.2832f * float(i) / 8.0f;
            const float a1 = 6.2832f * float(i + 1) / 8.0f;
            p.Line(65 + r * std::cos(a0), 85 + r * 1.2f * std::sin(a0), 65 + r * std::cos(a1),
                   85 + r * 1.2f * std::sin(a1), 1.2f, Hex(0xa0e0e0e0));
        }
    return p.ToPicture();
}

// The brewed potion's window, 760 x 560: parchment in a wooden frame.
Picture PotionWindow()
{
    CPainter p(760, 560);
    p.Polygon(Box(0, 0, 760, 560), Wood, 4.0f);
    p.Polygon(Box(22, 22, 738, 538), [](float x, float y) {
        return Mix(Hex(0xfff3e3c0), Hex(0xffd8c090), Fbm(x / 90.0f, y / 90.0f, 4, 406u) * 0.8f);
    });
    p.Polygon(Box(22, 22, 738, 70), Hex(0xff5a2e1a));
    p.Vignette(0.2f);
    return p.ToPicture();
}

// The glow a corked potion shows over the screen, 600 x 600.
Picture WinGlow(uint32_t colour)
{
    CPainter p(600, 600);
    p.Glow(300, 300, 290, Hex(colour), 0.9f, 1.4f);
    p.Glow(300, 300, 120, Hex(0xffffffff), 0.6f);
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> BrewingPanelsPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"brewing/bellows_rest.png", Bellows(false)});
    out.push_back({"brewing/bellows_pressed.png", Bellows(true)});
    out.push_back({"brewing/fire1.png", Fire(407u)});
    out.push_back({"brewing/fire2.png", Fire(408u)});
    const char* shelf[3] = {"disabled", "normal", "overed"};
    for (int state = 0; state < 3; ++state)
        out.push_back({std::string("brewing/shelf_") + shelf[state] + ".png", Shelf(state)});
    const char* looks[5] = {"locked", "unlocked", "selected", "overed", "brewed"};
    for (int look = 0; look < 5; ++look)
        out.push_back({std::string("brewing/tab_") + looks[look] + ".png", Tab(look)});
    for (uint32_t n = 1; n <= 3; ++n)
    {
        out.push_back({"brewing/page_big" + std::to_string(n) + ".png", PageSketch(true, 410u + n)});
        out.push_back({"brewing/page_small" + std::to_string(n) + ".png", PageSketch(false, 420u + n)});
    }
    out.push_back({"brewing/flask_light.png", Flask(0xffe0c040, true)});
    out.push_back({"brewing/flask_light_off.png", Flask(0xffe0c040, false)});
    out.push_back({"brewing/flask_rust.png", Flask(0xffb05020, true)});
    out.push_back({"brewing/flask_rust_off.png", Flask(0xffb05020, false)});
    out.push_back({"brewing/web.png", Web()});
    out.push_back({"brewing/potion_window.png", PotionWindow()});
    out.push_back({"brewing/win_light.png", WinGlow(0xffffe070)});
    out.push_back({"brewing/win_rust.png", WinGlow(0xffe07030)});
    return out;
}

} // namespace mw::tools
