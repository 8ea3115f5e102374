// Level2's throne moon in the gear room, close up: the throne's back with
// its round socket at (960, 470) and the eight light sockets round it
// (every 45 degrees, 262 units out, angle 0 pointing right and angles
// growing clockwise), the ring that turns with the stack, the four notched
// discs and their shadows, the lights' glows, the two turning buttons and
// the moon's glow once it is whole. Positions match data/properties/quest.xml
// (ms_throne_moon) and properties/minigames/throne_moon.xml.

#include <cmath>
#include <string>
#include <vector>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr float kPi = 3.14159265f;
constexpr float kCentreX = 960, kCentreY = 470, kLightRadius = 262;

struct SDisc
{
    int size;
    uint32_t colour;
    std::vector<int> notches;
};
// Largest first: the order they are best stacked in.
const SDisc kDiscs[4] = {
    {380, 0x8a9ab8, {0, 45, 90}},
    {300, 0xb8a070, {0, 180}},
    {220, 0x9ab890, {0, 90}},
    {140, 0xd8d0c0, {0}},
};

float Rad(float degrees)
{
    return degrees * kPi / 180.0f;
}

Picture Throne()
{
    CPainter p(1920, 1080);
    p.Fill(Stone(Hex(0x4a4450), Hex(0x24202a), 110, 1821u));
    // The throne's tall back and its arms.
    p.Polygon({{560, 40}, {1360, 40}, {1420, 860}, {500, 860}}, Wood(Hex(0x4a2a1c), 50, true, 1822u), 4);
    p.Polygon({{600, 70}, {1320, 70}, {1370, 830}, {550, 830}}, WithAlpha(Hex(0x1a0c08), 0.35f), 8);
    p.Polygon(Rect(380, 700, 560, 900), Wood(Hex(0x5a3422), 40, false, 1823u));
    p.Polygon(Rect(1360, 700, 1540, 900), Wood(Hex(0x5a3422), 40, false, 1824u));
    // The socket of the moon and the light sockets round it.
    p.Ellipse(kCentreX, kCentreY, 238, 238, Hex(0x14100e));
    p.Ellipse(kCentreX, kCentreY, 226, 226, Mottled(Hex(0x2a2630), 0.2f, 0.03f, 1825u));
    for (int i = 0; i < 8; ++i)
    {
        const float a = Rad(45.0f * float(i));
        const float x = kCentreX + kLightRadius * std::cos(a), y = kCentreY + kLightRadius * std::sin(a);
        p.Ellipse(x, y, 30, 30, Hex(0x100c0a));
        p.Ellipse(x, y, 24, 24, Hex(0x3a3440));
    }
    p.Glow(960, 420, 900, Hex(0x90a8ff), 0.14f, 1.6f);
    p.Brush(0.08f, 1826u);
    p.Grain(0.03f, 1827u);
    p.Vignette(0.6f);
    return p.ToPicture();
}

// The ring under the stack: engraved, with a bright mark every 45 degrees.
Picture Ring()
{
    return ObjectPicture(470, 470, [](CPainter& p) {
        p.Ellipse(235, 235, 222, 222, Hex(0x6a6270));
        p.Ellipse(235, 235, 204, 204, Hex(0x2a2630));
        for (int i = 0; i < 8; ++i)
        {
            const float a = Rad(45.0f * float(i) + 22.5f);
            p.Line(235 + 206 * std::cos(a), 235 + 206 * std::sin(a), 235 + 220 * std::cos(a),
                   235 + 220 * std::sin(a), 4, Hex(0xc8c0d0));
        }
    });
}

// A disc: a moon's slice with a bright tooth on the rim at each notch.
Picture Disc(const SDisc& disc, uint32_t seed)
{
    return ObjectPicture(unsigned(disc.size) + 40, unsigned(disc.size) + 40, [&disc, seed](CPainter& p) {
        const float c = float(disc.size) * 0.5f + 20.0f, r = float(disc.size) * 0.5f;
        p.Ellipse(c, c, r, r, Hex(0x2a2430));
        p.Ellipse(c, c, r - 8, r - 8, Mottled(Hex(disc.colour), 0.22f, 0.04f, seed));
        for (float k = 0.35f; k < 1.0f; k += 0.3f)
            p.Ellipse(c + r * 0.2f * k, c - r * 0.15f * k, r * 0.12f, r * 0.1f, WithAlpha(Hex(0x000000), 0.12f));
        for (int notch : disc.notches)
        {
            const float a = Rad(float(notch));
            const float ca = std::cos(a), sa = std::sin(a);
            const Vec2 tip{c + (r + 18) * ca, c + (r + 18) * sa};
            const Vec2 b1{c + (r - 26) * ca - 16 * sa, c + (r - 26) * sa + 16 * ca};
            const Vec2 b2{c + (r - 26) * ca + 16 * sa, c + (r - 26) * sa - 16 * ca};
            p.Polygon({tip, b1, b2}, Hex(0xfff0b0));
            p.Line(c + (r - 40) * ca, c + (r - 40) * sa, tip.X, tip.Y, 3, Hex(0xffc040));
        }
        p.Ellipse(c, c, 10, 10, Hex(0x2a2430));
    });
}

Picture Shadow(int size)
{
    return ObjectPicture(unsigned(size) + 40, unsigned(size) + 40, [size](CPainter& p) {
        const float c = float(size) * 0.5f + 20.0f;
        p.Ellipse(c, c, float(size) * 0.5f + 6, float(size) * 0.5f + 6, WithAlpha(Hex(0x000000), 0.45f), 14);
    });
}

Picture Light(uint32_t colour)
{
    return ObjectPicture(90, 90, [colour](CPainter& p) {
        p.Glow(45, 45, 44, Hex(colour), 0.9f, 1.4f);
        p.Ellipse(45, 45, 18, 18, Hex(colour));
        p.Ellipse(40, 40, 6, 6, WithAlpha(Hex(0xffffff), 0.7f));
    });
}

// A curved arrow turning the stack: clockwise for the right button.
Picture Arrow(bool right, int look)
{
    return ObjectPicture(150, 110, [right, look](CPainter& p) {
        const Rgba fill = look == 0 ? Hex(0xb09060) : look == 1 ? Hex(0xf0d090) : Hex(0x806038);
        const float dy = look == 2 ? 4.0f : 0.0f;
        p.Ellipse(75, 55 + dy, 70, 50, Hex(0x2a1e14));
        std::vector<Vec2> arc;
        for (int i = 0; i <= 12; ++i)
        {
            const float a = Rad(200.0f + 140.0f * float(i) / 12.0f);
            arc.push_back({75 + 48 * std::cos(a), 78 + dy + 48 * std::sin(a)});
        }
        for (size_t i = 1; i < arc.size(); ++i)
            p.Line(arc[i - 1].X, arc[i - 1].Y, arc[i].X, arc[i].Y, 10, fill);
        const Vec2 end = right ? arc.back() : arc.front();
        const float side = right ? 1.0f : -1.0f;
        p.Polygon({{end.X + side * 16, end.Y + 4}, {end.X - side * 10, end.Y - 14}, {end.X - side * 6, end.Y + 20}}, fill);
    });
}

Picture MoonGlow()
{
    return ObjectPicture(620, 620, [](CPainter& p) {
        p.Glow(310, 310, 300, Hex(0xd8e4ff), 0.8f, 1.5f);
        p.Ellipse(310, 310, 200, 200, WithAlpha(Hex(0xf4f8ff), 0.35f), 30);
    });
}

} // namespace

std::vector<ScenePicture> Level2ThroneMoonPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/throne_moon_throne.jpg", Throne()});
    out.push_back({"level2/throne_moon_ring.png", Ring()});
    for (int i = 0; i < 4; ++i)
    {
        const std::string n = std::to_string(i + 1);
        out.push_back({"level2/throne_disc_" + n + ".png", Disc(kDiscs[i], 1830u + unsigned(i))});
        out.push_back({"level2/throne_disc_shadow_" + n + ".png", Shadow(kDiscs[i].size)});
    }
    out.push_back({"level2/throne_light_green.png", Light(0x40e060)});
    out.push_back({"level2/throne_light_red.png", Light(0xe04030)});
    const char* const looks[] = {"normal", "on", "pressed"};
    for (int look = 0; look < 3; ++look)
    {
        out.push_back({std::string("level2/throne_right_") + looks[look] + ".png", Arrow(true, look)});
        out.push_back({std::string("level2/throne_left_") + looks[look] + ".png", Arrow(false, look)});
    }
    out.push_back({"level2/throne_moon_glow.png", MoonGlow()});
    return out;
}

} // namespace mw::tools
