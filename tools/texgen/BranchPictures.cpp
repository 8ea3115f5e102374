// The logos of the splash at the game's start: the makers' mark, a lantern
// in a ring, and the game's, the old mill against a night sky.

#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"

namespace mw::tools
{
namespace
{

// A gold ring round a lantern's flame, on black.
Picture MakersMark()
{
    CPainter p(512, 384, Hex(0xff000000));
    p.Ellipse(256, 192, 150, 150, Hex(0xffc89a3c));
    p.Ellipse(256, 192, 132, 132, Hex(0xff000000));
    p.Glow(256, 200, 110, Hex(0xffffb040), 0.8f);
    p.Polygon({{226, 150}, {286, 150}, {296, 260}, {216, 260}}, Hex(0xff3a2a18));
    p.Polygon({{234, 162}, {278, 162}, {286, 250}, {226, 250}}, Hex(0xfff0c060));
    p.Ellipse(256, 214, 14, 26, Hex(0xffffe8a0));
    p.Line(216, 262, 296, 262, 8, Hex(0xff3a2a18));
    p.Line(236, 146, 276, 146, 8, Hex(0xff3a2a18));
    p.Line(256, 120, 256, 146, 5, Hex(0xffc89a3c));
    return p.ToPicture();
}

// The mill's dark shape with its four sails under a moon.
Picture GameLogo()
{
    CPainter p(640, 400);
    p.Fill([](float x, float y) {
        return Mix(Hex(0xff0a1230), Hex(0xff2a3c6a), y / 400.0f + 0.1f * Fbm(x / 60.0f, y / 60.0f, 3, 5u));
    });
    p.Glow(470, 110, 90, Hex(0xfffff4d0), 0.7f);
    p.Ellipse(470, 110, 46, 46, Hex(0xfffff4d0));
    p.Polygon({{0, 330}, {640, 310}, {640, 400}, {0, 400}}, Hex(0xff06080e));
    p.Polygon({{250, 330}, {270, 180}, {330, 180}, {350, 330}}, Hex(0xff080a12));
    for (int i = 0; i < 4; ++i)
    {
        const float a = 0.4f + float(i) * 1.5708f;
        p.Line(300, 185, 300 + 130 * std::cos(a), 185 + 130 * std::sin(a), 10, Hex(0xff080a12));
    }
    p.Polygon({{290, 300}, {310, 300}, {310, 330}, {290, 330}}, Hex(0xffffc060));
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> BranchLogoPictures()
{
    return {{"logo1.jpg", MakersMark()}, {"logo2.jpg", GameLogo()}};
}

} // namespace mw::tools
