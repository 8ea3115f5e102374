// Level2's pixie stones in the grass by the pond, close up: eight mossy
// stones in a half ring, each with its sign, the flat slab above them with
// the six hollows the signs are cast into, the cast signs themselves and
// the ring stone that starts the casting again. Positions match quest.xml
// and the puzzle's slots.

#include <cmath>
#include <string>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

// The eight signs, drawn about (cx, cy) at radius r: the moon, the fish, the
// leaf, the star, the drop, the key, the eye and the arrow.
void Sign(CPainter& p, int sign, float cx, float cy, float r, const Rgba& c)
{
    const float w = r * 0.18f;
    auto arc = [&](float from, float to, float radius) {
        for (float a = from; a < to; a += 0.25f)
            p.Line(cx + std::cos(a) * radius, cy + std::sin(a) * radius, cx + std::cos(a + 0.25f) * radius,
                   cy + std::sin(a + 0.25f) * radius, w, c);
    };
    switch (sign)
    {
    case 0: arc(0.9f, 5.4f, r * 0.7f); break;
    case 1:
        arc(0.6f, 2.6f, r * 0.6f);
        arc(3.7f, 5.7f, r * 0.6f);
        p.Line(cx + r * 0.5f, cy - r * 0.35f, cx + r * 0.9f, cy + r * 0.35f, w, c);
        break;
    case 2:
        arc(2.4f, 5.5f, r * 0.6f);
        p.Line(cx - r * 0.7f, cy + r * 0.7f, cx + r * 0.5f, cy - r * 0.5f, w, c);
        break;
    case 3:
        for (int i = 0; i < 5; ++i)
        {
            const float a = -1.5708f + float(i) * 1.2566f, b = a + 2.5133f;
            p.Line(cx + std::cos(a) * r * 0.8f, cy + std::sin(a) * r * 0.8f, cx + std::cos(b) * r * 0.8f,
                   cy + std::sin(b) * r * 0.8f, w, c);
        }
        break;
    case 4:
        arc(-0.4f, 3.5f, r * 0.45f);
        p.Line(cx - r * 0.42f, cy + r * 0.1f, cx, cy - r * 0.8f, w, c);
        p.Line(cx + r * 0.42f, cy + r * 0.1f, cx, cy - r * 0.8f, w, c);
        break;
    case 5:
        arc(0.0f, 6.3f, r * 0.3f);
        p.Line(cx + r * 0.3f, cy, cx + r * 0.9f, cy, w, c);
        p.Line(cx + r * 0.7f, cy, cx + r * 0.7f, cy + r * 0.3f, w, c);
        break;
    case 6:
        arc(3.6f, 5.8f, r * 0.8f);
        arc(0.5f, 2.7f, r * 0.8f);
        p.Ellipse(cx, cy, r * 0.2f, r * 0.2f, c);
        break;
    default:
        p.Line(cx - r * 0.8f, cy, cx + r * 0.8f, cy, w, c);
        p.Line(cx + r * 0.8f, cy, cx + r * 0.4f, cy - r * 0.4f, w, c);
        p.Line(cx + r * 0.8f, cy, cx + r * 0.4f, cy + r * 0.4f, w, c);
        break;
    }
}

// The stones' centres in the close-up, stone_01 to stone_08, each with the sign of its number.
constexpr float kStones[8][2] = {{380, 640}, {620, 580}, {860, 620}, {1100, 600}, {1340, 640},
                                 {1560, 720}, {500, 860}, {1240, 880}};

Picture PixieClose()
{
    CPainter p(1920, 1080);
    p.Polygon(Rect(0, 0, 1920, 1080), Gradient({{0, Hex(0x2a3a2a)}, {1080, Hex(0x1a2418)}}));
    p.Modulate([](float x, float y) { return Fbm(x * 0.01f, y * 0.01f, 4, 861u); }, 0.3f);
    // The slab with its six hollows.
    p.Polygon({{640, 110}, {1310, 110}, {1340, 360}, {610, 360}}, Stone(Hex(0x8a8478), Hex(0x4a4640), 80, 862u));
    const float slots[6][2] = {{777, 187}, {976, 187}, {1176, 187}, {777, 291}, {976, 291}, {1176, 291}};
    for (const auto& slot : slots)
        p.Ellipse(slot[0], slot[1], 46, 40, Hex(0x4a4640));
    for (int i = 0; i < 8; ++i)
    {
        const float sx = kStones[i][0], sy = kStones[i][1];
        p.Ellipse(sx, sy + 70, 110, 24, WithAlpha(Hex(0x0a0a06), 0.6f), 14.0f);
        p.Ellipse(sx, sy, 96, 84, Mottled(Hex(0x7a7a70), 0.3f, 0.03f, 863u + uint32_t(i)));
        p.Ellipse(sx - 30, sy - 40, 50, 26, WithAlpha(Hex(0x5a7a3a), 0.6f), 8.0f);
        Sign(p, i, sx, sy, 46, Hex(0x2a2a26));
    }
    // The shadow of the ring stone that starts again, at the right.
    p.Ellipse(1640, 440, 80, 30, WithAlpha(Hex(0x0a0a06), 0.6f), 12.0f);
    p.Brush(0.1f, 871u);
    p.Grain(0.03f, 872u);
    p.Vignette(0.55f);
    return p.ToPicture();
}

// 100 x 100: a sign cast into the slab, glowing pale green.
Picture CastSign(int sign)
{
    CPainter p(100, 100);
    p.Glow(50, 50, 48, Hex(0x80ffc0), 0.5f);
    Sign(p, sign, 50, 50, 36, Hex(0xe0ffe8));
    return p.ToPicture();
}

// 140 x 140: the ring stone, a stone with a hole through it.
void RingStone(CPainter& p)
{
    p.Ellipse(70, 70, 64, 56, Mottled(Hex(0x9a9488), 0.2f, 0.05f, 873u));
    p.Ellipse(70, 70, 22, 20, Hex(0x1a2418));
    p.Ellipse(60, 50, 30, 14, WithAlpha(Hex(0xffffff), 0.2f), 6.0f);
}

} // namespace

std::vector<ScenePicture> Level2PixiePictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/pixie_close.jpg", PixieClose()});
    for (int i = 0; i < 8; ++i)
        out.push_back({"level2/pixie_sign_" + std::to_string(i + 1) + ".png", CastSign(i)});
    out.push_back({"level2/pixie_ring_stone.png", ObjectPicture(140, 140, RingStone)});
    return out;
}

} // namespace mw::tools
