// Level2's mill pond behind the mill, at dusk: its backdrop. The left half
// is the mill's stone wall with the stone steps down to the cellar's water
// gate along the left wall, the wall fountain, the pixie stones in the
// grass and the plank door to the gear room; the right half is the pond
// itself with the shell bed in its shallows, the old stump on the near bank
// and the little stone altar on the mound behind it. Positions match
// data/properties/quest.xml.

#include <algorithm>
#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr float kHorizonY = 430;

// The dusk sky, the far trees and the still water with the sky in it.
void PaintSkyAndWater(CPainter& p)
{
    p.Polygon(Rect(0, 0, 1920, kHorizonY + 10), Gradient({{0, Hex(0x2a2448)}, {240, Hex(0x7a4a6a)}, {kHorizonY, Hex(0xe09060)}}));
    p.Glow(1260, kHorizonY, 520, Hex(0xffb070), 0.45f, 1.8f);
    // The trees of the far bank as a ragged dark band.
    p.Polygon(Rect(0, kHorizonY - 120, 1920, kHorizonY + 30), [](float x, float y) {
        const float top = kHorizonY - 40.0f - 70.0f * Fbm(x * 0.006f, 0.0f, 4, 801u);
        return y < top ? Rgba{0, 0, 0, 0} : Scale(Hex(0x1e2a24), 0.8f + 0.3f * Fbm(x * 0.02f, y * 0.02f, 3, 802u));
    });
    // The water, lighter where it mirrors the glow, with soft ripples.
    p.Polygon(Rect(0, kHorizonY, 1920, 1080), [](float x, float y) {
        const float depth = (y - kHorizonY) / (1080.0f - kHorizonY);
        const float ripple = 0.5f + 0.5f * std::sin(y * 0.22f + 6.0f * Fbm(x * 0.004f, y * 0.01f, 3, 803u));
        Rgba c = Mix(Hex(0xb07a68), Hex(0x1a2a3c), std::min(1.0f, depth * 1.6f));
        return Scale(c, 0.85f + 0.25f * ripple * (1.0f - depth));
    });
}

// The right half: the shell bed in the shallows, the near bank with the
// old stump and the mound with the little altar.
void PaintShellBedStumpAltar(CPainter& p)
{
    // The shell bed: pale sand under shallow water, shells and pebbles in it.
    p.Ellipse(1200, 850, 210, 150, WithAlpha(Hex(0xc0b088), 0.55f), 40.0f);
    for (int i = 0; i < 26; ++i)
    {
        const float sx = 1030.0f + 340.0f * Hash01(i, 1, 811u), sy = 740.0f + 230.0f * Hash01(i, 2, 811u);
        const float r = 9.0f + 10.0f * Hash01(i, 3, 811u);
        p.Ellipse(sx, sy, r * 1.3f, r, i % 3 ? Hex(0xd8c8b0) : Hex(0x8a7a6a));
        p.Line(sx - r, sy, sx + r, sy, 2, Hex(0x9a8068));
    }
    // The near bank on the right, grass going down into the water.
    p.Polygon({{1440, 640}, {1920, 600}, {1920, 1080}, {1400, 1080}, {1420, 900}},
              Mottled(Hex(0x3a4a2a), 0.25f, 0.01f, 812u), 12.0f);
    // The stump: a squat trunk with its rings on top and roots in the grass.
    p.Ellipse(1600, 930, 170, 26, WithAlpha(Hex(0x0c0a06), 0.6f), 18.0f);
    p.Polygon({{1470, 760}, {1730, 760}, {1750, 930}, {1450, 930}}, Wood(Hex(0x5a4028), 26, true, 813u));
    for (float rx : {1460.0f, 1740.0f})
        p.Polygon({{rx - 10, 880}, {rx + 10, 880}, {rx + (rx < 1600 ? -50.0f : 50.0f), 945}}, Hex(0x4a3220));
    p.Ellipse(1600, 760, 130, 44, Hex(0xa08060));
    for (float r : {110.0f, 80.0f, 52.0f, 24.0f})
        p.Ellipse(1600, 760, r, r * 0.34f, WithAlpha(Hex(0x5a4028), 0.5f), 2.0f);
    // The mound behind the bank and the little altar on it.
    p.Polygon({{1460, 600}, {1560, 520}, {1800, 510}, {1920, 560}, {1920, 640}, {1440, 660}},
              Mottled(Hex(0x2e3a24), 0.2f, 0.012f, 814u), 10.0f);
    p.Polygon({{1560, 560}, {1790, 560}, {1770, 520}, {1580, 520}}, Stone(Hex(0x7a746a), Hex(0x3a3630), 20, 815u));
    p.Polygon(Rect(1600, 320, 1750, 522), Stone(Hex(0x8a8478), Hex(0x3a3630), 34, 816u));
    p.Polygon({{1520, 320}, {1830, 320}, {1800, 270}, {1550, 270}}, Stone(Hex(0x9a9488), Hex(0x4a4640), 24, 817u));
    p.Polygon(Rect(1640, 210, 1710, 272), Hex(0x6a6470));
    p.Glow(1675, 240, 80, Hex(0xa0c0ff), 0.4f);
}

// The left half: the mill's stone wall with the plank door, the wall
// fountain, the grass in front of it with the pixie stones, and the
// stone steps down to the cellar's water gate.
void PaintMillSide(CPainter& p)
{
    p.Polygon({{0, 0}, {960, 0}, {960, 700}, {0, 760}}, Stone(Hex(0x6a5e52), Hex(0x2a2420), 48, 821u));
    p.Polygon({{0, 0}, {960, 0}, {960, 40}, {0, 40}}, Wood(Hex(0x3a2616), 40, false, 822u));
    // The plank door to the gear room, in a stone frame.
    p.Polygon(Rect(690, 190, 950, 570), Stone(Hex(0x8a7e70), Hex(0x3a3430), 26, 823u));
    p.Polygon(Rect(712, 212, 928, 560), Wood(Hex(0x6a4828), 36, true, 824u));
    for (float by : {280.0f, 480.0f})
        p.Line(714, by, 926, by, 10, Hex(0x2e2e34));
    p.Ellipse(900, 390, 10, 10, Hex(0x9a8a5a));
    // The grass in front of the wall.
    p.Polygon({{0, 740}, {960, 680}, {1010, 760}, {960, 1080}, {0, 1080}}, Mottled(Hex(0x34442a), 0.3f, 0.012f, 825u), 14.0f);
    // The wall fountain: a carved plate with four round buttons, a spout and a basin.
    p.Polygon(Rect(190, 230, 470, 560), Stone(Hex(0x9a9080), Hex(0x4a4438), 40, 826u));
    p.Polygon({{180, 230}, {480, 230}, {330, 160}}, Stone(Hex(0xa89e8e), Hex(0x4a4438), 30, 827u));
    for (int i = 0; i < 4; ++i)
        p.Ellipse(235.0f + 63.0f * float(i), 300, 20, 20, Hex(0x4a5a6a));
    p.Ellipse(330, 420, 24, 24, Hex(0x2a2a30));
    p.Line(330, 430, 330, 620, 8, WithAlpha(Hex(0xa0c0e0), 0.7f));
    p.Ellipse(330, 660, 190, 50, Stone(Hex(0x8a8070), Hex(0x3a3430), 24, 828u));
    p.Ellipse(330, 650, 160, 34, Hex(0x4a6a80));
    // The pixie stones: five mossy stones in the grass, each with a pale sign.
    const float stones[5][3] = {{470, 790, 44}, {560, 740, 38}, {650, 790, 46}, {520, 860, 36}, {620, 860, 40}};
    for (int i = 0; i < 5; ++i)
    {
        const float sx = stones[i][0], sy = stones[i][1], r = stones[i][2];
        p.Ellipse(sx, sy + r * 0.8f, r * 1.1f, r * 0.3f, WithAlpha(Hex(0x0c0a06), 0.5f), 8.0f);
        p.Ellipse(sx, sy, r, r * 0.85f, Mottled(Hex(0x7a7a70), 0.3f, 0.05f, 829u + uint32_t(i)));
        p.Ellipse(sx - r * 0.3f, sy - r * 0.4f, r * 0.5f, r * 0.3f, WithAlpha(Hex(0x5a7a3a), 0.6f), 6.0f);
        p.Line(sx - r * 0.3f, sy, sx + r * 0.3f, sy + r * 0.2f, 4, Hex(0xd8e0c0));
        p.Line(sx, sy - r * 0.3f, sx, sy + r * 0.3f, 4, Hex(0xd8e0c0));
    }
    // The stone steps along the wall going down to the low water gate, above
    // the corner the HUD's panel takes.
    p.Polygon({{0, 560}, {140, 560}, {165, 830}, {0, 830}}, Hex(0x16120e));
    for (int i = 0; i < 4; ++i)
    {
        const float sy = 585.0f + float(i) * 60.0f;
        p.Polygon(Rect(0, sy, 145.0f + float(i) * 6.0f, sy + 22), Stone(Hex(0x7a7064), Hex(0x3a3430), 22, 830u + uint32_t(i)));
    }
    p.Polygon({{0, 480}, {100, 480}, {150, 560}, {0, 560}}, Stone(Hex(0x5a5048), Hex(0x2a2420), 30, 834u));
}

Picture Pond()
{
    CPainter p(1920, 1080);
    PaintSkyAndWater(p);
    PaintShellBedStumpAltar(p);
    PaintMillSide(p);
    // The first star over the trees and a lantern glow by the door.
    p.Ellipse(1120, 110, 4, 4, Hex(0xfff8e0));
    p.Glow(820, 380, 260, Hex(0xffb060), 0.2f);
    p.Fill([](float, float y) { return Rgba{0.04f, 0.03f, 0.08f, std::clamp((y - 700.0f) / 900.0f, 0.0f, 0.3f)}; });
    p.Brush(0.1f, 841u);
    p.Grain(0.03f, 842u);
    p.Vignette(0.5f);
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> Level2PondPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/pond.jpg", Pond()});
    return out;
}

} // namespace mw::tools
