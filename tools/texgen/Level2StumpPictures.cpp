// Level2's old tree stump by the mill pond, close up: its cut top with the
// four rings round (970, 480) that the puzzle turns, each ring a picture of
// its own with the channels carved into it (their angles match
// data/properties/minigames/stump_rings.xml), the glow that runs along a
// channel, the light of a colour come to the rim, and the stump's heart
// shown open once every colour has come through.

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

constexpr float kCx = 970, kCy = 480;
// Radii of the rings: ring r lies between kRadii[r] and kRadii[r + 1].
const float kRadii[5] = {40, 120, 200, 280, 360};
const float kSources[4] = {0.3f, 1.7f, 3.5f, 4.9f};
const float kBends[4] = {0.0f, 0.5f, -0.7f, 0.4f};
const uint32_t kColours[4] = {0x40c050, 0x4070e0, 0xe04040, 0xe0c040};

// The channel of ring r that the colour of source k runs along: its start and end angle.
void Channel(int r, int k, float& start, float& end)
{
    start = kSources[k];
    for (int q = 1; q < r; ++q)
        start += kBends[q];
    end = start + kBends[r];
}

Picture StumpTop()
{
    CPainter p(1920, 1080);
    p.Fill(Gradient({{0, Hex(0x1a2030)}, {1080, Hex(0x223018)}}));
    p.Ellipse(kCx, kCy + 40, 470, 440, Wood(Hex(0x3a2616), 40, true, 1961u));
    p.Ellipse(kCx, kCy, 420, 400, Hex(0x4a3220));
    p.Ellipse(kCx, kCy, 372, 372, Mottled(Hex(0x8a6a44), 0.2f, 0.02f, 1962u));
    for (float x = 100; x < 1920; x += 170)
        p.Ellipse(x, 1010 + 20 * std::sin(x), 80, 30, Hex(0x2a4a22));
    p.Brush(0.08f, 1963u);
    p.Grain(0.03f, 1964u);
    p.Vignette(0.55f);
    return p.ToPicture();
}

// 740 x 740, centred on the stump: ring r of light wood with its dark
// growth lines and its channels carved from its inner to its outer edge.
Picture Ring(int r)
{
    return ObjectPicture(740, 740, [r](CPainter& p) {
        const float c = 370, inner = kRadii[r], outer = kRadii[r + 1];
        const Rgba wood = Hex(r % 2 ? 0xb08858 : 0xa07848);
        for (int i = 0; i < 180; ++i)
        {
            const float a0 = float(i) * 6.2831853f / 180.0f, a1 = a0 + 6.2831853f / 180.0f + 0.01f;
            const float m = (inner + outer) * 0.5f;
            p.Line(c + m * std::cos(a0), c + m * std::sin(a0), c + m * std::cos(a1), c + m * std::sin(a1),
                   outer - inner - 4, wood, 1.5f);
        }
        for (float g = inner + 14; g < outer - 6; g += 18)
            for (int i = 0; i < 120; ++i)
            {
                const float a0 = float(i) * 6.2831853f / 120.0f, a1 = a0 + 6.2831853f / 120.0f;
                p.Line(c + g * std::cos(a0), c + g * std::sin(a0), c + g * std::cos(a1), c + g * std::sin(a1), 2,
                       Hex(0x6a4a2a), 1.0f);
            }
        for (int k = 0; k < 4; ++k)
        {
            float start = 0, end = 0;
            Channel(r, k, start, end);
            const float r0 = inner + 4, r1 = outer - 4;
            p.Line(c + r0 * std::cos(start), c + r0 * std::sin(start), c + r1 * std::cos(end), c + r1 * std::sin(end),
                   16, Hex(0x3a2212), 2.0f);
            if (r == 0)
                p.Ellipse(c + 70 * std::cos(start), c + 70 * std::sin(start), 18, 18, Hex(kColours[k]));
        }
    });
}

// 96 x 96: the glow that runs along a channel, white to be tinted.
void ChannelGlow(CPainter& p)
{
    p.Glow(48, 48, 48, Hex(0xffffff), 1.0f, 1.6f);
}

// 160 x 160: a colour's light at the stump's rim, white to be tinted.
void RimLight(CPainter& p)
{
    p.Glow(80, 80, 80, Hex(0xffffff), 1.0f, 1.3f);
    p.Ellipse(80, 80, 22, 22, Hex(0xffffff));
}

// 300 x 300: the stump's heart opened, a seed of light in the wood.
void HeartOpen(CPainter& p)
{
    p.Ellipse(150, 150, 140, 140, Hex(0x2a1a0e));
    p.Glow(150, 150, 150, Hex(0xfff0b0), 0.9f, 1.4f);
    p.Ellipse(150, 150, 36, 48, Hex(0xf8f0d0));
}

} // namespace

std::vector<ScenePicture> Level2StumpPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/pond_stump.jpg", StumpTop()});
    for (int r = 0; r < 4; ++r)
        out.push_back({"level2/stump_ring_" + std::to_string(r) + ".png", Ring(r)});
    out.push_back({"level2/stump_glow.png", ObjectPicture(96, 96, ChannelGlow)});
    out.push_back({"level2/stump_light.png", ObjectPicture(160, 160, RimLight)});
    out.push_back({"level2/stump_heart.png", ObjectPicture(300, 300, HeartOpen)});
    return out;
}

} // namespace mw::tools
