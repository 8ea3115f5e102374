#include "tools/texgen/DemoScenes.h"

#include <algorithm>
#include <cmath>

#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{

namespace
{

constexpr float kPi = 3.14159265f;

// A polygon whose top edge follows noise: a range of hills or a line of grass.
std::vector<Vec2> Ridge(float x0, float x1, float base, float height, float frequency, float bottom, uint32_t seed)
{
    std::vector<Vec2> points;
    for (float x = x0; x <= x1 + 0.1f; x += 12.0f)
        points.push_back({x, base - height * Fbm(x * frequency, 0.5f, 4, seed)});
    points.push_back({x1, bottom});
    points.push_back({x0, bottom});
    return points;
}

// ---- pieces shared by several pictures

// A wooden wheel with spokes and paddles, centred at (cx, cy).
void PaintWheel(CPainter& p, float cx, float cy, float r)
{
    const Rgba wood = Hex(0x6a4a2c), dark = Hex(0x3a2616);
    for (int i = 0; i < 16; ++i)
    {
        const float a = float(i) * kPi / 8.0f;
        const float c = std::cos(a), s = std::sin(a);
        // A paddle: a plank standing out of the rim.
        const float w = 0.08f * r;
        const Vec2 o{cx + c * r * 0.78f, cy + s * r * 0.78f};
        p.Polygon({{o.X - s * w, o.Y + c * w},
                   {o.X + s * w, o.Y - c * w},
                   {o.X + s * w + c * r * 0.22f, o.Y - c * w + s * r * 0.22f},
                   {o.X - s * w + c * r * 0.22f, o.Y + c * w + s * r * 0.22f}},
                  Wood(Scale(wood, 0.9f), 14, false, 40u + uint32_t(i)));
    }
    // The rim is a ring: a dark band under a lighter one, each a circle of short strokes.
    for (int i = 0; i < 48; ++i)
    {
        const float a0 = float(i) * kPi / 24.0f, a1 = a0 + kPi / 24.0f + 0.01f;
        const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        p.Line(cx + c0 * r * 0.8f, cy + s0 * r * 0.8f, cx + c1 * r * 0.8f, cy + s1 * r * 0.8f, r * 0.12f, dark);
        p.Line(cx + c0 * r * 0.78f, cy + s0 * r * 0.78f, cx + c1 * r * 0.78f, cy + s1 * r * 0.78f, r * 0.07f,
               Scale(wood, 0.85f + 0.3f * Hash01(i, 1, 9)));
    }
    for (int i = 0; i < 8; ++i)
    {
        const float a = float(i) * kPi / 4.0f + 0.2f;
        p.Line(cx, cy, cx + std::cos(a) * r * 0.76f, cy + std::sin(a) * r * 0.76f, r * 0.06f,
               Scale(wood, 0.8f + 0.25f * Hash01(i, 2, 9)));
    }
    p.Ellipse(cx, cy, r * 0.14f, r * 0.14f, Hex(0x2a2a30));
    p.Ellipse(cx - r * 0.03f, cy - r * 0.03f, r * 0.06f, r * 0.06f, Hex(0x6a6a78));
}

// The old lantern: a brass cap and base around a glass body, in a box of
// 220 x 330 units from (x, y).
void PaintLantern(CPainter& p, float x, float y)
{
    const Rgba brass = Hex(0x9a7434), dark = Hex(0x4a3416);
    p.Line(x + 80, y + 30, x + 110, y + 6, 8, dark);
    p.Line(x + 110, y + 6, x + 140, y + 30, 8, dark);
    p.Polygon({{x + 60, y + 70}, {x + 110, y + 24}, {x + 160, y + 70}}, Mottled(brass, 0.2f, 0.05f, 5));
    p.Polygon(Rect(x + 50, y + 68, x + 170, y + 84), Scale(brass, 0.8f));
    // Glass with the niche showing through, a little greenish.
    p.Polygon(Rect(x + 62, y + 84, x + 158, y + 236), Rgba{0.36f, 0.42f, 0.38f, 0.55f});
    p.Polygon(Rect(x + 70, y + 92, x + 84, y + 228), Rgba{0.9f, 0.95f, 0.9f, 0.25f});
    for (float bx : {62.0f, 108.0f, 152.0f})
        p.Polygon(Rect(x + bx, y + 84, x + bx + 6, y + 236), dark);
    // The wick holder in the glass.
    p.Polygon(Rect(x + 102, y + 190, x + 118, y + 236), Scale(brass, 0.7f));
    p.Line(x + 110, y + 176, x + 110, y + 192, 4, Hex(0x201810));
    // Reservoir and foot.
    p.Polygon({{x + 46, y + 236}, {x + 174, y + 236}, {x + 186, y + 300}, {x + 34, y + 300}},
              Mottled(brass, 0.25f, 0.04f, 6));
    p.Polygon(Rect(x + 30, y + 300, x + 190, y + 318), Scale(brass, 0.7f));
    // The reservoir's little window, empty until oil is poured in.
    p.Polygon(Rect(x + 68, y + 248, x + 152, y + 286), Scale(brass, 0.45f), 1.5f);
    p.Polygon(Rect(x + 72, y + 252, x + 148, y + 282), Rgba{0.16f, 0.18f, 0.16f, 1.0f}, 1.5f);
    p.Modulate([&](float px, float) { return std::clamp(0.5f + 0.5f * std::sin((px - x) * 0.03f), 0.0f, 1.0f); },
               0.18f);
}

// The painted look over a finished backdrop: brush streaks, grain and darker corners.
Picture Finish(CPainter& p, float brush, float vignette, uint32_t seed)
{
    p.Brush(brush, seed);
    p.Grain(0.03f, seed + 1u);
    p.Vignette(vignette);
    return p.ToPicture();
}

// ---- the level's backdrops

Picture MillYard()
{
    CPainter p(1920, 1080);
    p.Fill(Gradient({{0, Hex(0x141838)}, {260, Hex(0x3c2f68)}, {430, Hex(0x9a5474)}, {560, Hex(0xf09a5c)}}));
    // Streaks of cloud lit from below.
    p.Fill([](float x, float y) {
        const float n = Fbm(x * 0.0025f, y * 0.011f, 5, 11u);
        const float a = std::clamp((n - 0.55f) * 4.0f, 0.0f, 0.8f) * std::clamp(1.2f - y / 600.0f, 0.0f, 1.0f);
        return Rgba{1.0f, 0.62f - y / 2000.0f, 0.5f, a * std::clamp(y / 300.0f, 0.2f, 1.0f)};
    });
    for (int i = 0; i < 40; ++i)
        p.Glow(Hash01(i, 0, 3) * 1920.0f, Hash01(i, 1, 3) * 260.0f, 4.0f + 5.0f * Hash01(i, 2, 3),
               Hex(0xfff4e0), 0.8f);
    p.Glow(300, 150, 140, Hex(0xfff0d0), 0.25f);
    p.Ellipse(300, 150, 46, 46, Hex(0xfff3d8), 2.0f);
    p.Ellipse(318, 140, 40, 40, WithAlpha(Hex(0x3a3068), 0.9f), 2.0f);
    // Hills, far and near, and a dark wood on the far bank.
    p.Polygon(Ridge(0, 1920, 560, 90, 0.004f, 700, 21u), Hex(0x4a3a68), 3.0f);
    p.Polygon(Ridge(0, 1920, 600, 70, 0.006f, 760, 22u), Hex(0x34304e), 2.0f);
    for (int i = 0; i < 26; ++i)
    {
        const float tx = 40.0f + float(i) * 34.0f + 20.0f * Hash01(i, 0, 5), th = 60.0f + 70.0f * Hash01(i, 1, 5);
        p.Polygon({{tx - 22, 600}, {tx, 600 - th}, {tx + 22, 600}}, Hex(0x231f36), 2.0f);
    }
    // The yard: trodden earth with grass at its edges.
    p.Polygon(Rect(0, 590, 1920, 1080), Mottled(Hex(0x4a3a30), 0.25f, 0.01f, 31u), 2.0f);
    p.Polygon(Ridge(0, 1920, 640, 40, 0.05f, 700, 33u), WithAlpha(Hex(0x3a4a34), 0.8f), 2.0f);
    p.Polygon({{1040, 880}, {1280, 880}, {1500, 1080}, {900, 1080}}, Mottled(Hex(0x6a5440), 0.2f, 0.02f, 32u), 8.0f);
    // The river below the wheel, with the sky's colours on it.
    p.Polygon({{0, 770}, {420, 760}, {700, 800}, {900, 870}, {1010, 1080}, {0, 1080}},
              [](float x, float y) {
                  const float ripple = 0.5f + 0.5f * std::sin(y * 0.35f + 6.0f * Fbm(x * 0.01f, y * 0.05f, 3, 41u));
                  Rgba c = Mix(Hex(0xd08a68), Hex(0x2a3058), (y - 760.0f) / 260.0f);
                  return Scale(c, 0.8f + 0.35f * ripple);
              },
              4.0f);
    p.Polygon({{0, 762}, {420, 752}, {700, 792}, {900, 862}, {910, 880}, {700, 812}, {420, 772}, {0, 782}},
              Hex(0x2e241c), 3.0f);
    // The well on the near bank: a stone ring under a little roof.
    p.Polygon({{210, 640}, {390, 640}, {395, 740}, {205, 740}}, Stone(Hex(0x8a8090), Hex(0x3a3440), 24, 51u));
    p.Ellipse(300, 640, 92, 22, Hex(0x4a4450));
    p.Ellipse(300, 640, 78, 16, Hex(0x0e0c14));
    p.Polygon(Rect(218, 520, 230, 642), Hex(0x3a2818));
    p.Polygon(Rect(370, 520, 382, 642), Hex(0x3a2818));
    p.Polygon({{190, 530}, {300, 470}, {410, 530}, {400, 545}, {300, 490}, {200, 545}},
              Wood(Hex(0x6a4030), 10, false, 52u));
    p.Line(230, 585, 370, 585, 8, Hex(0x5a4026));
    p.Line(300, 585, 300, 630, 2, Hex(0xb0a080));
    // The mill: a stone ground floor, a timbered upper floor, a slate roof.
    p.Polygon(Rect(860, 600, 1420, 882), Stone(Hex(0x9a8c8a), Hex(0x4a3c3c), 34, 61u), 2.0f);
    p.Polygon(Rect(860, 330, 1420, 602), Mottled(Hex(0xc2a87e), 0.15f, 0.02f, 62u), 2.0f);
    for (float bx : {860.0f, 1000.0f, 1140.0f, 1280.0f, 1404.0f})
        p.Polygon(Rect(bx, 330, bx + 16, 602), Wood(Hex(0x4a2e1c), 16, true, 63u));
    for (float by : {330.0f, 460.0f, 586.0f})
        p.Polygon(Rect(860, by, 1420, by + 16), Wood(Hex(0x4a2e1c), 16, false, 64u));
    for (float bx : {876.0f, 1156.0f})
        p.Line(bx, 586, bx + 124, 476, 12, Hex(0x4a2e1c));
    p.Polygon({{820, 344}, {1140, 110}, {1460, 344}}, [](float x, float y) {
        const float course = std::floor(y / 22.0f);
        const float shift = std::fmod(x / 46.0f + course * 0.5f, 1.0f);
        const float tint = 0.8f + 0.3f * Hash01(int(x / 46.0f + course * 0.5f), int(course), 65u);
        return Scale(Hex(0x3e3648), shift < 0.05f || std::fmod(y, 22.0f) < 2.0f ? 0.55f : tint);
    });
    p.Polygon({{810, 344}, {1470, 344}, {1470, 356}, {810, 356}}, Hex(0x2a2030));
    // The highest window, dark tonight, and two windows of the upper floor.
    p.Polygon(Rect(1100, 200, 1180, 290), Hex(0x3a2a1c));
    p.Polygon(Rect(1110, 210, 1170, 284), Hex(0x120e1a));
    for (float wx : {940.0f, 1300.0f})
    {
        p.Polygon(Rect(wx, 380, wx + 70, 440), Hex(0x3a2a1c));
        p.Polygon(Rect(wx + 8, 388, wx + 62, 432), Hex(0x1c1624));
        p.Line(wx + 35, 388, wx + 35, 432, 4, Hex(0x3a2a1c));
    }
    // The door, shut, under a stone lintel.
    p.Polygon(Rect(1060, 672, 1260, 690), Hex(0x6a6064));
    p.Polygon(Rect(1070, 685, 1250, 885), Wood(Hex(0x5a3a22), 30, true, 66u));
    for (float by : {720.0f, 840.0f})
        p.Polygon(Rect(1070, by, 1250, by + 10), Hex(0x2a2a2e));
    p.Ellipse(1224, 790, 7, 7, Hex(0x8a8a90));
    // The bell's bracket beside the door.
    p.Line(1290, 640, 1340, 640, 8, Hex(0x2a2a2e));
    p.Line(1290, 630, 1290, 660, 8, Hex(0x2a2a2e));
    // The wheel's housing and the millrace above it.
    p.Polygon({{540, 380}, {860, 380}, {860, 410}, {540, 410}}, Wood(Hex(0x5a3c24), 10, false, 67u));
    p.Polygon(Rect(540, 410, 556, 520), Hex(0x3a2818));
    p.Glow(560, 416, 50, Hex(0x9ab0e0), 0.3f);
    // The cart on the right, its bed at 840.
    p.Polygon({{1460, 832}, {1860, 832}, {1850, 880}, {1470, 880}}, Wood(Hex(0x6a4a2c), 16, false, 71u));
    p.Line(1460, 850, 1380, 930, 14, Hex(0x4a3018));
    for (float wx : {1540.0f, 1780.0f})
    {
        p.Ellipse(wx, 920, 62, 62, Hex(0x3a2616), 2.0f);
        p.Ellipse(wx, 920, 50, 50, Mottled(Hex(0x241a12), 0.2f, 0.05f, 72u), 2.0f);
        for (int i = 0; i < 6; ++i)
        {
            const float a = float(i) * kPi / 3.0f;
            p.Line(wx, 920, wx + 50 * std::cos(a), 920 + 50 * std::sin(a), 7, Hex(0x5a3c22));
        }
        p.Ellipse(wx, 920, 10, 10, Hex(0x2a2a2e));
    }
    // The toolbox on the cart: a wooden chest with iron corners.
    p.Polygon(Rect(1540, 738, 1780, 836), Wood(Hex(0x7a5430), 24, false, 73u));
    p.Polygon(Rect(1532, 728, 1788, 748), Wood(Hex(0x6a4626), 20, false, 74u));
    for (float cx : {1540.0f, 1760.0f})
        p.Polygon(Rect(cx, 738, cx + 20, 836), Hex(0x3a3a40));
    p.Ellipse(1660, 770, 16, 16, Hex(0xb08a40));
    // Fence posts along the right edge and grass in the foreground.
    for (int i = 0; i < 5; ++i)
    {
        const float fx = 1500.0f + float(i) * 96.0f;
        p.Polygon(Rect(fx, 600, fx + 16, 700), Hex(0x3a2a20));
    }
    p.Line(1490, 626, 1920, 626, 8, Hex(0x3a2a20));
    p.Line(1490, 664, 1920, 664, 8, Hex(0x3a2a20));
    for (int i = 0; i < 140; ++i)
    {
        const float gx = 1000.0f + Hash01(i, 0, 81) * 920.0f, gy = 960.0f + Hash01(i, 1, 81) * 120.0f;
        p.Line(gx, gy, gx + 10.0f * (Hash01(i, 2, 81) - 0.5f), gy - 20.0f - 30.0f * Hash01(i, 3, 81), 4,
               Mix(Hex(0x2a3a24), Hex(0x5a6a3a), Hash01(i, 4, 81)));
    }
    // Dusk's blue over everything below the sky, the sunset's warmth on
    // everything facing it, the evening's dark in front.
    const Rgba dusk{0.12f, 0.1f, 0.28f, 0.28f};
    p.Polygon({{820, 344}, {1140, 110}, {1460, 344}, {1470, 344}, {1470, 356}, {1420, 356}, {1420, 600},
               {860, 600}, {860, 356}, {810, 356}, {810, 344}},
              dusk);
    p.Polygon(Rect(0, 600, 1920, 1080), dusk);
    p.Fill([](float x, float y) {
        const float facing = std::clamp(1.0f - x / 1400.0f, 0.0f, 1.0f) * std::clamp(y / 700.0f, 0.0f, 1.0f);
        return Rgba{1.0f, 0.55f, 0.3f, 0.12f * facing};
    });
    p.Fill([](float, float y) { return Rgba{0.05f, 0.04f, 0.12f, std::clamp((y - 850.0f) / 600.0f, 0.0f, 0.45f)}; });
    return Finish(p, 0.12f, 0.35f, 91u);
}

Picture MillInterior()
{
    CPainter p(1920, 1080);
    // Back wall of boards over a stone footing, the floor of planks.
    p.Polygon(Rect(0, 0, 1920, 700), Wood(Hex(0x4a3220), 64, true, 101u));
    p.Polygon(Rect(0, 640, 1920, 820), Stone(Hex(0x54483f), Hex(0x221a16), 40, 102u));
    p.Polygon(Rect(0, 810, 1920, 1080), [](float x, float y) {
        // Planks that run into the room, narrowing towards the wall.
        const float depth = (y - 810.0f) / 270.0f;
        const float u = (x - 960.0f) / (0.55f + 0.45f * depth) / 120.0f;
        const int plank = int(std::floor(u));
        const float within = u - float(plank);
        const float seam = within < 0.05f ? 0.5f : 1.0f;
        const float grain = 0.8f + 0.4f * Fbm(u * 3.0f, y * 0.01f, 3, 103u);
        return Scale(Hex(0x5a3c24), seam * grain * (0.8f + 0.3f * Hash01(plank, 0, 104u)) * (0.55f + 0.45f * depth));
    });
    // Beams across the ceiling.
    for (float by : {0.0f, 150.0f})
        p.Polygon(Rect(0, by, 1920, by + 60), Wood(Hex(0x2e1e12), 60, false, 105u));
    // The window high in the back wall, with the dusk's light falling in.
    p.Polygon(Rect(900, 210, 1020, 320), Hex(0x2a1c10));
    p.Polygon(Rect(912, 222, 1008, 308), Gradient({{222, Hex(0x5a4a8a)}, {308, Hex(0xe09a70)}}));
    p.Line(960, 222, 960, 308, 6, Hex(0x2a1c10));
    p.Line(912, 265, 1008, 265, 6, Hex(0x2a1c10));
    p.Polygon({{912, 308}, {1008, 308}, {1240, 1000}, {820, 1000}}, Rgba{0.95f, 0.7f, 0.55f, 0.16f}, 30.0f);
    // The lantern niche: an arched recess in the wall with an empty lantern's shape.
    p.Polygon({{1140, 510}, {1140, 340}, {1340, 340}, {1340, 510}}, Stone(Hex(0x7a6c64), Hex(0x2a201c), 30, 106u));
    p.Ellipse(1240, 340, 100, 80, Stone(Hex(0x7a6c64), Hex(0x2a201c), 30, 106u));
    p.Polygon(Rect(1165, 360, 1315, 490), Hex(0x140e0c), 3.0f);
    p.Ellipse(1240, 360, 75, 60, Hex(0x140e0c), 3.0f);
    p.Polygon(Rect(1150, 488, 1330, 504), Hex(0x8a7c70));
    p.SetTransform(0.5f, 1240.0f - 55.0f, 488.0f - 160.0f);
    PaintLantern(p, 0, 0);
    p.SetTransform(1.0f, 0.0f, 0.0f);
    p.Fill([](float x, float y) {
        const float dx = x - 1240.0f, dy = y - 420.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        return Rgba{0.02f, 0.01f, 0.03f, d < 100.0f ? 0.45f * (1.0f - d / 100.0f) : 0.0f};
    });
    // The millstones on their platform, the hopper above them.
    p.Ellipse(760, 890, 380, 40, WithAlpha(Hex(0x100a06), 0.6f), 20.0f);
    p.Polygon(Rect(420, 760, 1100, 880), Wood(Hex(0x6a4828), 30, false, 107u));
    p.Polygon({{440, 700}, {1080, 700}, {1080, 762}, {440, 762}}, Mottled(Hex(0x8a8488), 0.2f, 0.03f, 108u));
    p.Ellipse(760, 700, 320, 70, [](float x, float y) {
        const float dx = (x - 760.0f) / 320.0f, dy = (y - 700.0f) / 70.0f;
        const float a = std::atan2(dy, dx), r = std::sqrt(dx * dx + dy * dy);
        const float groove = std::fabs(std::sin(a * 9.0f + r * 4.0f)) < 0.08f ? 0.7f : 1.0f;
        return Scale(Hex(0x9a949a), groove * (0.85f + 0.3f * Fbm(x * 0.03f, y * 0.08f, 3, 109u)));
    });
    p.Ellipse(760, 700, 40, 10, Hex(0x2a2428));
    p.Polygon({{640, 420}, {880, 420}, {800, 560}, {720, 560}}, Wood(Hex(0x6a4a2c), 24, true, 110u));
    p.Polygon(Rect(748, 560, 772, 690), Hex(0x4a3018));
    for (float lx : {660.0f, 860.0f})
        p.Line(lx, 430, lx, 120, 14, Hex(0x3a2616));
    // The stair to the upper floor on the right.
    for (int i = 0; i < 9; ++i)
    {
        const float sx = 1540.0f + float(i) * 42.0f, sy = 1000.0f - float(i) * 72.0f;
        p.Polygon(Rect(sx, sy, sx + 150, sy + 18), Wood(Hex(0x7a5434), 18, false, 112u + uint32_t(i)));
    }
    p.Line(1540, 1010, 1918, 360, 24, Hex(0x3e2816));
    p.Line(1690, 1010, 1920, 610, 24, Hex(0x3e2816));
    // The shelf on the left wall, with jars at its far end.
    p.Line(140, 540, 140, 620, 10, Hex(0x2e1e12));
    p.Line(500, 540, 500, 620, 10, Hex(0x2e1e12));
    p.Polygon(Rect(110, 526, 540, 544), Wood(Hex(0x7a5434), 18, false, 113u));
    for (int i = 0; i < 3; ++i)
    {
        const float jx = 160.0f + float(i) * 42.0f;
        p.Polygon(Rect(jx, 466 + 8.0f * float(i % 2), jx + 34, 526), Rgba{0.55f, 0.6f, 0.45f, 0.8f});
        p.Polygon(Rect(jx - 2, 460 + 8.0f * float(i % 2), jx + 36, 470 + 8.0f * float(i % 2)), Hex(0x7a5a3a));
    }
    p.Ellipse(300, 524, 22, 8, Hex(0x100a08));
    // The doorway on the left wall, the yard's dusk beyond it.
    p.Polygon(Rect(30, 560, 240, 980), Hex(0x2a1c10));
    p.Polygon(Rect(50, 580, 220, 970),
              Gradient({{580, Hex(0x5a4478)}, {760, Hex(0xd08a64)}, {800, Hex(0x3a3044)}, {970, Hex(0x2a221c)}}));
    // Flour sacks by the stair, on their shadow.
    p.Ellipse(1330, 990, 200, 34, WithAlpha(Hex(0x100a06), 0.6f), 20.0f);
    for (int i = 0; i < 3; ++i)
    {
        const float sx = 1240.0f + float(i) * 100.0f - (i == 2 ? 150.0f : 0.0f), sy = i == 2 ? 830.0f : 920.0f;
        p.Ellipse(sx, sy, 70, 80, [i](float x, float y) {
            // Rounded: lit from the window at the upper left.
            const float shade = 0.75f + 0.25f * std::clamp(1.0f - (y - 800.0f) / 200.0f, 0.0f, 1.0f);
            return Scale(Hex(0xa89676), shade * (0.9f + 0.2f * Fbm(x * 0.04f, y * 0.04f, 3, 114u + uint32_t(i))));
        },
                  3.0f);
        p.Line(sx - 20, sy - 78, sx + 20, sy - 78, 10, Hex(0x8a7a5a));
    }
    // Warm light on the millstone, shadows in the corners.
    p.Glow(960, 640, 800, Hex(0xffb070), 0.12f, 1.5f);
    return Finish(p, 0.12f, 0.55f, 121u);
}

// The miller's bedroom under the roof: the bed under his portrait, the
// bedside table on which his letter lies, the stairwell down at the left.
Picture Bedroom()
{
    CPainter p(1920, 1080);
    // The plastered gable wall, the roof sloping down on both sides, the floor.
    p.Polygon(Rect(0, 0, 1920, 840), Mottled(Hex(0x6a5a48), 0.18f, 0.004f, 131u));
    for (const bool left : {true, false})
    {
        const float edge = left ? 0.0f : 1920.0f, foot = left ? 420.0f : 1500.0f;
        p.Polygon({{edge, 0}, {left ? 520.0f : 1400.0f, 0}, {foot, 620}, {edge, 620}},
                  Wood(Hex(0x3e2a1a), 70, false, left ? 132u : 133u));
        p.Line(left ? 520.0f : 1400.0f, 0, foot, 620, 26, Hex(0x24160c));
    }
    p.Polygon(Rect(0, 830, 1920, 1080), Wood(Hex(0x5a3c24), 90, true, 134u));
    p.Polygon(Rect(0, 820, 1920, 842), Hex(0x2e1e12));
    // The small window in the gable, the last of the dusk in it.
    p.Polygon(Rect(1200, 120, 1320, 250), Hex(0x2a1c10));
    p.Polygon(Rect(1212, 132, 1308, 238), Gradient({{132, Hex(0x4a3a7a)}, {238, Hex(0xd08a68)}}));
    p.Line(1260, 132, 1260, 238, 6, Hex(0x2a1c10));
    p.Line(1212, 185, 1308, 185, 6, Hex(0x2a1c10));
    // The miller's portrait in its gilt frame over the bed.
    p.Polygon(Rect(840, 170, 1080, 450), Mottled(Hex(0xa07a30), 0.25f, 0.05f, 135u));
    p.Polygon(Rect(862, 192, 1058, 428), Gradient({{192, Hex(0x3a3428)}, {428, Hex(0x1e1a14)}}));
    p.Ellipse(960, 400, 80, 50, Hex(0x3a2a40));
    p.Ellipse(960, 300, 50, 62, Hex(0xc8a080));
    p.Polygon({{914, 320}, {1006, 320}, {990, 392}, {960, 408}, {930, 392}}, Hex(0xd8d4cc));
    p.Polygon({{910, 262}, {1010, 262}, {1000, 236}, {960, 226}, {920, 236}}, Hex(0x4a3a2a));
    p.Ellipse(940, 292, 5, 4, Hex(0x201810));
    p.Ellipse(980, 292, 5, 4, Hex(0x201810));
    // The bed: a carved headboard, the pillow and a patched quilt.
    p.Ellipse(960, 905, 330, 30, WithAlpha(Hex(0x100a06), 0.6f), 20.0f);
    p.Polygon(Rect(690, 470, 1230, 700), Wood(Hex(0x6a4628), 60, true, 136u));
    p.Ellipse(960, 470, 270, 40, Wood(Hex(0x6a4628), 60, true, 136u));
    p.Polygon(Rect(700, 660, 1220, 890), Wood(Hex(0x5a3a20), 40, false, 137u));
    p.Ellipse(860, 640, 120, 40, Hex(0xd8d0c0), 4.0f);
    p.Polygon({{700, 680}, {1220, 680}, {1240, 860}, {680, 860}}, [](float x, float y) {
        const int cx = int(std::floor(x / 90.0f)), cy = int(std::floor(y / 60.0f));
        const Rgba patches[] = {Hex(0x8a3a2a), Hex(0x3a5a6a), Hex(0xa08a4a), Hex(0x4a6a3a)};
        return Scale(patches[(cx * 3 + cy) & 3], 0.8f + 0.3f * Fbm(x * 0.02f, y * 0.02f, 3, 138u));
    }, 3.0f);
    // The bedside table with a candle stub; the letter lies on its top.
    p.Polygon(Rect(1360, 700, 1550, 718), Wood(Hex(0x7a5434), 18, false, 139u));
    p.Polygon(Rect(1375, 718, 1535, 880), Wood(Hex(0x5a3c22), 40, true, 140u));
    p.Polygon(Rect(1395, 740, 1515, 800), Hex(0x3e2816));
    p.Ellipse(1455, 770, 8, 8, Hex(0xa07a30));
    p.Polygon(Rect(1515, 650, 1535, 700), Hex(0xe0d8c0));
    p.Glow(1525, 640, 140, Hex(0xffb060), 0.25f, 1.5f);
    // The stairwell down to the mill, right of the HUD's panel: its rail and the top steps.
    p.Polygon(Rect(250, 760, 530, 1040), Hex(0x120c08), 3.0f);
    for (int i = 0; i < 3; ++i)
    {
        const float sy = 860.0f + float(i) * 60.0f;
        p.Polygon(Rect(280, sy, 500, sy + 16), Wood(Scale(Hex(0x6a4828), 0.8f - 0.2f * float(i)), 16, false,
                                                   141u + uint32_t(i)));
    }
    p.Line(250, 700, 540, 700, 14, Hex(0x3e2816));
    for (float rx : {260.0f, 350.0f, 440.0f, 530.0f})
        p.Line(rx, 700, rx, 770, 10, Hex(0x3e2816));
    p.Glow(390, 1000, 240, Hex(0xff9a50), 0.1f, 1.5f);
    p.Glow(960, 500, 900, Hex(0xffb070), 0.08f, 1.5f);
    return Finish(p, 0.12f, 0.6f, 142u);
}

// The lock's six slots lie on a ring round (970, 475).
constexpr float kDialX = 970, kDialY = 475, kSlotRing = 150;

Picture ToolboxOpen()
{
    CPainter p(1920, 1080);
    p.Fill(Wood(Hex(0x3a2818), 90, false, 201u));
    // The box's walls and its dark inside.
    p.Polygon(Rect(240, 100, 1680, 1000), Wood(Hex(0x7a5430), 40, false, 202u), 3.0f);
    p.Polygon({{300, 160}, {1620, 160}, {1560, 940}, {360, 940}}, Wood(Hex(0x3e2a18), 60, true, 203u), 3.0f);
    // Tools lying in the box: a hammer, a chisel, nails, a coil of rope.
    p.Line(420, 320, 760, 260, 26, Hex(0x8a6440));
    p.Polygon({{740, 220}, {820, 210}, {830, 300}, {750, 310}}, Mottled(Hex(0x6a6a74), 0.2f, 0.05f, 204u));
    p.Line(1150, 260, 1460, 320, 18, Hex(0x6a4a2a));
    p.Line(1460, 320, 1540, 336, 10, Hex(0xa0a0b0));
    for (int i = 0; i < 14; ++i)
    {
        const float nx = 1200.0f + Hash01(i, 0, 205) * 300.0f, ny = 720.0f + Hash01(i, 1, 205) * 160.0f;
        const float a = Hash01(i, 2, 205) * kPi;
        p.Line(nx, ny, nx + 40 * std::cos(a), ny + 40 * std::sin(a), 5, Hex(0x8a8a96));
    }
    for (int i = 0; i < 5; ++i)
        p.Ellipse(520, 780, 120.0f - 18.0f * float(i), 90.0f - 14.0f * float(i), WithAlpha(Hex(0xa08a5a), 0.9f), 4.0f);
    p.Ellipse(520, 780, 30, 20, Hex(0x2a1c10));
    p.Glow(960, 520, 700, Hex(0xffc080), 0.1f, 1.5f);
    return Finish(p, 0.1f, 0.5f, 206u);
}

// The lid, 1400 x 860, drawn where it lies over the box (from (260, 120)).
Picture ToolboxLid()
{
    CPainter p(1400, 860);
    p.SetTransform(1.0f, -260.0f, -120.0f);
    p.Fill(Wood(Hex(0x8a5e36), 70, false, 211u));
    for (float cx : {260.0f, 1540.0f})
        for (float cy : {120.0f, 860.0f})
        {
            p.Polygon(Rect(cx, cy, cx + 120, cy + 120), Mottled(Hex(0x4a4a52), 0.2f, 0.04f, 212u));
            for (float rx : {cx + 24, cx + 96})
                p.Ellipse(rx, cy + 60, 8, 8, Hex(0x8a8a96));
        }
    // The brass lock plate with its ring of six slots.
    p.Ellipse(kDialX, kDialY, 250, 250, Hex(0x4a3414), 3.0f);
    p.Ellipse(kDialX, kDialY, 236, 236, [](float x, float y) {
        const float d = std::hypot(x - kDialX, y - kDialY);
        return Scale(Hex(0xb88a3c), 0.8f + 0.3f * Fbm(x * 0.02f, y * 0.02f, 3, 213u) + 0.1f * std::sin(d * 0.2f));
    });
    p.Ellipse(kDialX, kDialY, 200, 200, WithAlpha(Hex(0x6a4a1c), 0.6f), 4.0f);
    p.Ellipse(kDialX, kDialY, 190, 190, Mottled(Hex(0xa07a34), 0.2f, 0.03f, 214u));
    for (int s = 0; s < 6; ++s)
    {
        const float a = float(s) * kPi / 3.0f + kPi / 6.0f;
        const float sx = kDialX + kSlotRing * std::cos(a), sy = kDialY + kSlotRing * std::sin(a);
        p.Ellipse(sx, sy, 42, 42, Hex(0x3a2810), 2.0f);
        p.Ellipse(sx, sy, 34, 34, Hex(0x1a120a), 2.0f);
    }
    p.Ellipse(kDialX, kDialY, 44, 44, Hex(0x6a4a1c));
    p.Polygon({{kDialX - 10, kDialY - 24}, {kDialX + 10, kDialY - 24}, {kDialX + 6, kDialY + 26},
               {kDialX - 6, kDialY + 26}},
              Hex(0x140c06));
    // The handle at the front edge.
    p.Polygon(Rect(860, 880, 1080, 910), Mottled(Hex(0x3a3a42), 0.2f, 0.05f, 215u));
    return Finish(p, 0.1f, 0.0f, 216u);
}

Picture LanternNiche()
{
    CPainter p(1000, 700);
    p.Fill(Stone(Hex(0x6a5c54), Hex(0x241a16), 46, 301u));
    // The arch and the recess's dark.
    p.Ellipse(500, 300, 330, 260, Stone(Hex(0x8a7a6c), Hex(0x2a201c), 40, 302u), 3.0f);
    p.Polygon(Rect(170, 300, 830, 620), Stone(Hex(0x8a7a6c), Hex(0x2a201c), 40, 302u), 3.0f);
    p.Ellipse(500, 310, 280, 220, Gradient({{90, Hex(0x0c0808)}, {600, Hex(0x2a1e18)}}), 4.0f);
    p.Polygon(Rect(220, 310, 780, 590), Gradient({{90, Hex(0x0c0808)}, {600, Hex(0x2a1e18)}}), 4.0f);
    // The ledge the lantern stands on.
    p.Polygon(Rect(180, 584, 820, 620), Mottled(Hex(0x9a8c7e), 0.2f, 0.03f, 303u));
    p.Polygon(Rect(180, 620, 820, 640), Hex(0x3a2e28));
    // Cobwebs in the arch's corners.
    for (int i = 0; i < 7; ++i)
    {
        const float a = float(i) * kPi / 14.0f;
        p.Line(236, 330, 236 + 150 * std::cos(a), 330 + 150 * std::sin(a) - 60, 1.5f, WithAlpha(Hex(0xd0d0d8), 0.35f));
        p.Line(764, 330, 764 - 150 * std::cos(a), 330 + 150 * std::sin(a) - 60, 1.5f, WithAlpha(Hex(0xd0d0d8), 0.35f));
    }
    for (float r : {50.0f, 90.0f, 130.0f})
    {
        for (int i = 0; i < 6; ++i)
        {
            const float a0 = 0.1f + float(i) * 0.24f, a1 = a0 + 0.24f;
            p.Line(236 + r * std::cos(a0), 270 + r * std::sin(a0), 236 + r * std::cos(a1), 270 + r * std::sin(a1), 1.2f,
                   WithAlpha(Hex(0xd0d0d8), 0.3f));
        }
    }
    // Dust in a faint shaft of light from above.
    p.Polygon({{600, 0}, {720, 0}, {560, 620}, {380, 620}}, Rgba{0.7f, 0.6f, 0.8f, 0.06f}, 30.0f);
    return Finish(p, 0.1f, 0.4f, 304u);
}

// ---- objects and items (transparent pictures)

void OilCan(CPainter& p)
{
    // 110 x 140: a tin can with a long spout and a handle.
    const Rgba tin = Hex(0x6a7a54);
    p.Line(70, 40, 104, 8, 8, Hex(0x4a5238));
    p.Polygon({{20, 50}, {90, 50}, {96, 136}, {14, 136}}, Mottled(tin, 0.25f, 0.06f, 501u));
    p.Polygon({{30, 30}, {80, 30}, {90, 52}, {20, 52}}, Scale(tin, 0.8f));
    p.Polygon(Rect(46, 18, 64, 32), Scale(tin, 0.6f));
    p.Line(24, 70, 6, 90, 8, Hex(0x3a3a30));
    p.Line(6, 90, 18, 118, 8, Hex(0x3a3a30));
    p.Polygon(Rect(26, 80, 84, 110), Hex(0xb0803a));
    p.Line(36, 95, 74, 95, 4, Hex(0x5a2a10));
    p.Modulate([](float x, float) { return std::clamp(0.5f + 0.5f * std::sin(x * 0.05f), 0.0f, 1.0f); }, 0.2f);
}

void Crowbar(CPainter& p)
{
    // 520 x 120: an iron bar with a hooked claw at the left and a flat end.
    const Rgba iron = Hex(0x3a3e4a);
    p.Line(80, 70, 500, 48, 18, iron);
    p.Line(80, 70, 40, 96, 18, iron);
    p.Line(40, 96, 20, 70, 16, iron);
    p.Line(20, 70, 30, 50, 10, iron);
    p.Line(90, 64, 500, 43, 4, Hex(0x8a90a0));
    p.Polygon({{490, 38}, {516, 44}, {510, 62}, {488, 58}}, Scale(iron, 1.2f));
    p.Modulate([](float x, float y) { return Fbm(x * 0.05f, y * 0.05f, 3, 502u); }, 0.25f);
}

void Matches(CPainter& p)
{
    // 120 x 70: a matchbox with its drawer pulled out and a match beside it.
    p.Polygon(Rect(10, 20, 100, 62), Mottled(Hex(0xb0402a), 0.2f, 0.05f, 503u));
    p.Polygon(Rect(24, 30, 86, 52), Hex(0xe0c890));
    p.Ellipse(55, 41, 14, 8, Hex(0x2a2a4a));
    p.Polygon(Rect(10, 14, 100, 22), Hex(0x6a4030));
    p.Line(70, 10, 116, 4, 4, Hex(0xd8b880));
    p.Ellipse(116, 4, 4, 3.5f, Hex(0x8a1a10));
}

void Key(CPainter& p)
{
    // 100 x 56: a rusty iron key, its ring at the left and two teeth at the right.
    const Rgba rust = Hex(0x7a4a2a);
    for (int i = 0; i < 24; ++i)
    {
        const float a0 = float(i) * 0.2618f, a1 = float(i + 1) * 0.2618f;
        p.Line(24 + 15 * std::cos(a0), 28 + 15 * std::sin(a0), 24 + 15 * std::cos(a1), 28 + 15 * std::sin(a1), 9, rust);
    }
    p.Line(40, 28, 96, 28, 9, rust);
    p.Polygon(Rect(74, 30, 82, 48), rust);
    p.Polygon(Rect(86, 30, 94, 44), rust);
    p.Line(42, 25, 94, 25, 2, Hex(0xb08050));
    p.Modulate([](float x, float y) { return Fbm(x * 0.08f, y * 0.08f, 3, 511u); }, 0.35f);
}

void Crow(CPainter& p)
{
    // 170 x 150: a crow perched, looking left.
    const Rgba black = Hex(0x16141c);
    p.Ellipse(96, 84, 52, 36, black, 2.0f);
    p.Polygon({{120, 70}, {168, 98}, {150, 108}, {116, 100}}, black);
    p.Ellipse(54, 54, 26, 24, black, 2.0f);
    p.Polygon({{32, 50}, {4, 60}, {32, 64}}, Hex(0x3a3430));
    p.Ellipse(48, 48, 5, 5, Hex(0xe0c040));
    p.Ellipse(48, 48, 2.5f, 2.5f, black);
    p.Line(84, 112, 80, 146, 4, Hex(0x3a3430));
    p.Line(104, 112, 108, 146, 4, Hex(0x3a3430));
    // The wing folded along the body, with a blue sheen.
    p.Polygon({{66, 78}, {116, 64}, {164, 98}, {112, 102}}, Rgba{0.2f, 0.2f, 0.32f, 0.45f}, 8.0f);
    p.Line(80, 80, 150, 96, 3, Rgba{0.4f, 0.42f, 0.6f, 0.35f});
}

void Mouse(CPainter& p)
{
    // 110 x 70: a grey mouse facing right, its tail curled behind.
    const Rgba fur = Hex(0x7a7078);
    p.Line(14, 52, 4, 30, 3, Hex(0xb09098));
    p.Line(4, 30, 16, 14, 3, Hex(0xb09098));
    p.Ellipse(46, 48, 34, 20, Mottled(fur, 0.2f, 0.1f, 504u), 2.0f);
    p.Polygon({{70, 34}, {106, 50}, {70, 62}}, fur, 2.0f);
    p.Ellipse(66, 30, 11, 12, Hex(0x9a8a92), 2.0f);
    p.Ellipse(66, 30, 6, 7, Hex(0xd0a0a8), 2.0f);
    p.Ellipse(88, 44, 3, 3, Hex(0x101010));
    p.Ellipse(106, 50, 3, 3, Hex(0x401820));
}

void Bell(CPainter& p)
{
    // 100 x 130: a bronze bell on a short chain, a rope below.
    const Rgba bronze = Hex(0xa07838);
    p.Line(50, 0, 50, 20, 5, Hex(0x2a2a2e));
    p.Polygon({{36, 22}, {64, 22}, {80, 80}, {92, 92}, {8, 92}, {20, 80}}, Mottled(bronze, 0.25f, 0.05f, 505u));
    p.Polygon(Rect(6, 88, 94, 98), Scale(bronze, 0.7f));
    p.Ellipse(50, 102, 8, 8, Hex(0x4a3a20));
    p.Line(50, 104, 46, 130, 5, Hex(0xc0a070));
    p.Modulate([](float x, float) { return std::clamp(0.5f + 0.5f * std::sin(x * 0.06f - 1.0f), 0.0f, 1.0f); }, 0.25f);
}

void Boards(CPainter& p)
{
    // 240 x 260: two planks nailed crosswise over the door.
    auto plank = [&](float x0, float y0, float x1, float y1, uint32_t seed) {
        const float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
        const float nx = -dy / len * 22.0f, ny = dx / len * 22.0f;
        p.Polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}},
                  Wood(Hex(0x8a6a44), 40, false, seed), 1.5f);
        for (float t : {0.08f, 0.92f})
            p.Ellipse(x0 + dx * t, y0 + dy * t, 5, 5, Hex(0x2a2a2e));
    };
    plank(14, 30, 226, 230, 506u);
    plank(226, 40, 14, 220, 507u);
}

void DoorOpen(CPainter& p)
{
    // 180 x 200: the doorway's dark with the door swung in at the right.
    p.Polygon(Rect(0, 0, 180, 200), Gradient({{0, Hex(0x0a0806)}, {200, Hex(0x2a1c12)}}));
    p.Glow(70, 120, 90, Hex(0xff9a50), 0.15f);
    p.Polygon({{140, 0}, {180, -0.0f}, {180, 200}, {140, 190}}, Wood(Hex(0x4a3020), 14, true, 508u));
}

void MillWheel(CPainter& p)
{
    PaintWheel(p, 240, 240, 238);
}

void LanternOil(CPainter& p)
{
    // 76 x 30: golden oil filling the reservoir's window, its surface catching the light.
    p.Polygon(Rect(0, 4, 76, 30), Gradient({{4, Hex(0xffd070)}, {30, Hex(0xb06a10)}}), 1.5f);
    p.Polygon(Rect(0, 4, 76, 8), Rgba{1.0f, 0.95f, 0.75f, 0.9f}, 1.5f);
}

void Flame(CPainter& p)
{
    // 40 x 70: the wick's flame.
    p.Ellipse(20, 46, 16, 22, Hex(0xffa030), 3.0f);
    p.Polygon({{8, 44}, {20, 0}, {32, 44}}, Hex(0xffa030), 3.0f);
    p.Ellipse(20, 48, 9, 14, Hex(0xfff0b0), 3.0f);
    p.Ellipse(20, 62, 5, 5, Hex(0x4080ff), 3.0f);
}

void Letter(CPainter& p)
{
    // 150 x 100: a folded sheet with lines of ink and a broken red seal.
    p.Polygon({{8, 16}, {140, 6}, {146, 90}, {12, 96}}, Mottled(Hex(0xe8dcb8), 0.12f, 0.05f, 512u), 1.5f);
    p.Line(10, 52, 144, 46, 2, Hex(0xb0a07a));
    for (int i = 0; i < 5; ++i)
        p.Line(24, 24 + 12.0f * float(i) - 0.6f * float(i), 124 - 14.0f * float(i % 2), 20 + 12.0f * float(i), 2,
               Hex(0x3a2a3a));
    p.Ellipse(110, 76, 12, 10, Hex(0x9a1a14));
    p.Line(104, 70, 116, 82, 2, Hex(0x5a0a08));
}

} // namespace

std::vector<ScenePicture> DemoScenePictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level1/yard.jpg", MillYard()});
    out.push_back({"level1/interior.jpg", MillInterior()});
    out.push_back({"level1/toolbox_open.jpg", ToolboxOpen()});
    out.push_back({"level1/toolbox_lid.jpg", ToolboxLid()});
    out.push_back({"level1/lantern_niche.jpg", LanternNiche()});
    out.push_back({"level1/bedroom.jpg", Bedroom()});

    out.push_back({"level1/mill_wheel.png", ObjectPicture(480, 480, MillWheel)});
    out.push_back({"level1/boards.png", ObjectPicture(240, 260, Boards)});
    out.push_back({"level1/door_open.png", ObjectPicture(180, 200, DoorOpen)});
    out.push_back({"level1/bell.png", ObjectPicture(100, 130, Bell)});
    out.push_back({"level1/crow.png", ObjectPicture(170, 150, Crow)});
    out.push_back({"level1/mouse.png", ObjectPicture(110, 70, Mouse)});
    out.push_back({"level1/lantern.png", ObjectPicture(220, 330, [](CPainter& p) { PaintLantern(p, 0, 6); })});
    out.push_back({"level1/lantern_oil.png", ObjectPicture(76, 30, LanternOil)});
    out.push_back({"level1/lantern_flame.png", ObjectPicture(40, 70, Flame)});
    out.push_back({"level1/oil_can.png", ObjectPicture(110, 140, OilCan)});
    out.push_back({"level1/oil_can_inv.png", InventoryPicture(110, 140, OilCan)});
    out.push_back({"level1/crowbar.png", ObjectPicture(520, 120, Crowbar)});
    out.push_back({"level1/crowbar_inv.png", InventoryPicture(520, 120, Crowbar)});
    out.push_back({"level1/matches.png", ObjectPicture(120, 70, Matches)});
    out.push_back({"level1/matches_inv.png", InventoryPicture(120, 70, Matches)});
    out.push_back({"level1/key.png", ObjectPicture(100, 56, Key)});
    out.push_back({"level1/key_inv.png", InventoryPicture(100, 56, Key)});
    out.push_back({"level1/letter.png", ObjectPicture(150, 100, Letter)});
    return out;
}

} // namespace mw::tools
