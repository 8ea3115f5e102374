// Level2's lizard machine, the close-up of the machine in the gear room:
// the machine (five perches along its top, its caterpillar belt with the
// big gear in front, the lamp on its post), the five lizards and their
// worms, each pair in a colour of its own, the gear, the lamp's light and
// the brass plate over the belt. Positions match
// data/properties/minigames/factory_entrance_game.xml and data/properties/clips.xml.

#include <array>
#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Level2GearsPictures.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr float kPerchY = 470;

const std::array<uint32_t, 5> kColours = {0x5ab048, 0x4a7ad0, 0xd04a3a, 0xe0c040, 0xa05ac0};

float PerchX(int i)
{
    return 560.0f + 200.0f * float(i);
}

// A lizard sitting side on, head to the right: 180 x 110.
Picture Lizard(int i)
{
    CPainter p(180, 110);
    const Rgba c = Hex(kColours[size_t(i)]);
    const Rgba dark = Scale(c, 0.5f);
    p.Ellipse(92, 98, 70, 8, WithAlpha(Hex(0x000000), 0.35f), 6.0f);
    p.Polygon({{10, 70}, {40, 60}, {70, 66}, {40, 74}}, dark);
    p.Ellipse(90, 64, 48, 20, c);
    p.Ellipse(142, 56, 24, 16, c);
    for (float lx : {66.0f, 112.0f})
    {
        p.Line(lx, 74, lx - 10, 92, 7, dark);
        p.Line(lx - 10, 92, lx - 20, 94, 5, dark);
    }
    for (int s = 0; s < 5; ++s)
        p.Ellipse(60.0f + float(s) * 14.0f, 56, 4, 4, dark);
    p.Ellipse(150, 50, 5, 5, Hex(0x101010));
    p.Ellipse(151, 49, 2, 2, Hex(0xffffff));
    return p.ToPicture();
}

// A fat worm curled in an S: 110 x 50.
Picture Worm(int i)
{
    CPainter p(110, 50);
    const Rgba c = Mix(Hex(0xe0a090), Hex(kColours[size_t(i)]), 0.7f);
    for (int s = 0; s < 9; ++s)
    {
        const float x = 14.0f + float(s) * 10.0f;
        const float y = 25.0f + 9.0f * std::sin(float(s) * 0.8f);
        p.Ellipse(x, y, 10, 9, Scale(c, 0.85f + 0.15f * float(s % 2)));
    }
    p.Ellipse(96, 25.0f + 9.0f * std::sin(6.4f), 3, 3, Hex(0x202020));
    return p.ToPicture();
}

// The machine's big gear, 240 x 240: iron while it stands, brass once it runs.
Picture Gear(bool lit)
{
    CPainter p(240, 240);
    const Rgba body = lit ? Hex(0xb08a50) : Hex(0x6a6a70);
    PaintGear(p, 120, 120, 116, 12, body, Scale(body, 0.5f), 0.0f);
    return p.ToPicture();
}

Picture LampLight()
{
    CPainter p(300, 300);
    p.Glow(150, 150, 148, Hex(0xffe080), 1.0f, 1.5f);
    return p.ToPicture();
}

// The brass plate over the belt: five coloured studs, one for each pair.
Picture Plate()
{
    CPainter p(520, 90);
    p.Polygon(Rect(4, 4, 516, 86), Hex(0x6a4a20));
    p.Polygon(Rect(10, 10, 510, 80), Hex(0xc0a050));
    for (int i = 0; i < 5; ++i)
    {
        p.Ellipse(80.0f + float(i) * 90.0f, 45, 20, 20, Scale(Hex(kColours[size_t(i)]), 0.6f));
        p.Ellipse(80.0f + float(i) * 90.0f, 45, 14, 14, Hex(kColours[size_t(i)]));
    }
    return p.ToPicture();
}

// The machine: an iron body on a caterpillar belt, five perches along its
// top, a lamp on a post at its right end and the tray of worms in front.
Picture Machine()
{
    CPainter p(1920, 1080);
    p.Fill(Stone(Hex(0x4a4238), Hex(0x201c18), 60, 1851u));
    p.Polygon(Rect(0, 880, 1920, 1080), Wood(Hex(0x4a3420), 70, false, 1852u));
    p.Polygon(Rect(400, 500, 1520, 880), Stone(Hex(0x5a5a62), Hex(0x2a2a30), 70, 1853u));
    p.Polygon(Rect(400, 480, 1520, 510), Hex(0x3a3a40));
    for (int i = 0; i < 5; ++i)
        p.Polygon(Rect(PerchX(i) - 80, kPerchY + 20, PerchX(i) + 80, kPerchY + 44), Hex(0x8a6a40));
    // The belt and its links.
    p.Polygon({{360, 880}, {1560, 880}, {1520, 960}, {400, 960}}, Hex(0x2a2a2e));
    for (int i = 0; i < 24; ++i)
        p.Polygon(Rect(410.0f + float(i) * 46.0f, 888, 440.0f + float(i) * 46.0f, 952), Hex(0x4a4a50));
    // The tray the worms lie in.
    p.Polygon(Rect(440, 730, 1480, 840), Hex(0x3a2614));
    p.Polygon(Rect(452, 742, 1468, 828), Mottled(Hex(0x5a4028), 0.3f, 0.02f, 1854u));
    // The lamp's post.
    p.Line(1600, 880, 1600, 330, 14, Hex(0x2a2a2e));
    p.Ellipse(1600, 310, 34, 40, Hex(0x6a6040));
    p.Brush(0.08f, 1855u);
    p.Grain(0.03f, 1856u);
    p.Vignette(0.45f);
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> Level2FactoryPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/factory.jpg", Machine()});
    for (int i = 0; i < 5; ++i)
    {
        out.push_back({"level2/factory_lizard_" + std::to_string(i + 1) + ".png", Lizard(i)});
        out.push_back({"level2/factory_worm_" + std::to_string(i + 1) + ".png", Worm(i)});
    }
    out.push_back({"level2/factory_gear.png", Gear(false)});
    out.push_back({"level2/factory_gear_lit.png", Gear(true)});
    out.push_back({"level2/factory_lamp_light.png", LampLight()});
    out.push_back({"level2/factory_plate.png", Plate()});
    return out;
}

} // namespace mw::tools
