#include <algorithm>
#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr float kPi = 3.14159265f;

// Where the loft's wall meets its floor; what stands on the floor (the mill
// model, the chests, the plate box) has its foot below this line.
constexpr float kFloorY = 760;
// The tie beam the owls perch on (their picture brings its own stretch of it).
constexpr float kBeamTop = 282, kBeamBottom = 314;

// The roof's two slopes: from the ridge at the top down to the side walls.
void PaintRoof(CPainter& p)
{
    for (const bool left : {true, false})
    {
        const float edge = left ? 0.0f : 1920.0f, ridge = left ? 760.0f : 1160.0f, foot = 440.0f;
        p.Polygon({{edge, 0}, {ridge, 0}, {edge, foot}}, Wood(Hex(0x3a2818), 56, false, left ? 601u : 602u), 2.0f);
        // Rafters down the slope, dark against the boards.
        for (int i = 0; i < 4; ++i)
        {
            const float t = 0.25f + 0.25f * float(i);
            const float x0 = edge + (ridge - edge) * t, y1 = foot * t;
            p.Line(x0, -10, edge, y1 + 10, 22, Hex(0x24160c));
            p.Line(x0 + (left ? 6.0f : -6.0f), -10, edge, y1 + 16, 4, Hex(0x5a4028));
        }
        p.Line(ridge, -10, edge, foot, 30, Hex(0x1e120a));
    }
}

// The counting frame hung on the left wall: a frame of dark wood, rods with
// their beads pushed to either side.
void PaintCountingFrame(CPainter& p, float x0, float y0, float x1, float y1)
{
    p.Ellipse((x0 + x1) / 2, y1 + 6, (x1 - x0) / 2, 10, WithAlpha(Hex(0x0c0804), 0.4f), 10.0f);
    p.Polygon(Rect(x0, y0, x1, y1), Wood(Hex(0x5a3418), 20, false, 611u));
    p.Polygon(Rect(x0 + 16, y0 + 16, x1 - 16, y1 - 16), Hex(0x1c120c));
    const Rgba beads[4] = {Hex(0xb03a2a), Hex(0xe0d8c8), Hex(0x202024), Hex(0xd0a040)};
    for (int row = 0; row < 5; ++row)
    {
        const float y = y0 + 44 + float(row) * (y1 - y0 - 88) / 4.0f;
        p.Line(x0 + 16, y, x1 - 16, y, 4, Hex(0x9a8a70));
        for (int b = 0; b < 6; ++b)
        {
            const bool right = Hash01(row, b, 612u) > 0.5f;
            const float bx = right ? x1 - 40 - float(b % 3) * 30 : x0 + 40 + float(b % 3) * 30;
            if (b >= 3 && !right)
                continue;
            p.Ellipse(bx, y, 14, 12, beads[(row + b) % 4]);
            p.Ellipse(bx - 4, y - 4, 4, 3, WithAlpha(Hex(0xffffff), 0.35f));
        }
    }
}

// The framed picture beside the window: a reef at night, a boat off its rocks.
void PaintReefPicture(CPainter& p, float x0, float y0, float x1, float y1)
{
    p.Polygon(Rect(x0 + 8, y0 + 10, x1 + 8, y1 + 12), WithAlpha(Hex(0x0c0804), 0.5f), 8.0f);
    p.Polygon(Rect(x0, y0, x1, y1), Mottled(Hex(0xa07a30), 0.3f, 0.05f, 621u));
    p.Polygon(Rect(x0 + 14, y0 + 14, x1 - 14, y1 - 14), Hex(0x5a4018));
    const float ix0 = x0 + 20, iy0 = y0 + 20, ix1 = x1 - 20, iy1 = y1 - 20;
    const float sea = iy0 + (iy1 - iy0) * 0.55f;
    p.Polygon(Rect(ix0, iy0, ix1, sea), Gradient({{iy0, Hex(0x141c40)}, {sea, Hex(0x3a4a7a)}}));
    p.Polygon(Rect(ix0, sea, ix1, iy1), [sea](float x, float y) {
        const float ripple = 0.5f + 0.5f * std::sin(y * 0.6f + 4.0f * Fbm(x * 0.03f, y * 0.1f, 2, 622u));
        return Scale(Hex(0x1e3458), 0.8f + 0.3f * ripple + 0.2f * (y - sea) / 100.0f);
    });
    p.Ellipse(ix1 - 50, iy0 + 36, 18, 18, Hex(0xf0ead0));
    p.Line(ix1 - 50, sea + 6, ix1 - 50, iy1 - 6, 6, WithAlpha(Hex(0xf0ead0), 0.35f));
    // Rocks of the reef and the boat.
    p.Polygon({{ix0, sea + 20}, {ix0 + 40, sea - 18}, {ix0 + 80, sea + 4}, {ix0 + 120, sea - 10}, {ix0 + 150, sea + 30},
               {ix0, sea + 40}},
              Hex(0x1a1414));
    const float bx = (ix0 + ix1) / 2 + 20;
    p.Polygon({{bx - 36, sea + 8}, {bx + 36, sea + 8}, {bx + 24, sea + 22}, {bx - 24, sea + 22}}, Hex(0x4a2a18));
    p.Line(bx, sea + 8, bx, sea - 50, 3, Hex(0x3a2414));
    p.Polygon({{bx + 2, sea - 48}, {bx + 34, sea - 2}, {bx + 2, sea - 2}}, Hex(0xd8d0b8));
}

// The miller's chest against the back wall: an iron-bound box with a
// round lock plate of stars on its front.
void PaintChest(CPainter& p, float x0, float y0, float x1, float y1)
{
    const float lid = y0 + (y1 - y0) * 0.26f;
    p.Ellipse((x0 + x1) / 2, y1 - 4, (x1 - x0) / 2 + 30, 24, WithAlpha(Hex(0x0c0804), 0.6f), 16.0f);
    // The lid, rounded, then the body.
    p.Polygon({{x0 + 6, lid}, {x0 + 20, y0 + 14}, {x1 - 20, y0 + 14}, {x1 - 6, lid}},
              Wood(Hex(0x6a4224), 18, false, 631u));
    p.Ellipse((x0 + x1) / 2, y0 + 16, (x1 - x0) / 2 - 20, 14, Wood(Hex(0x7a4e2a), 18, false, 632u));
    p.Polygon(Rect(x0, lid, x1, y1), Wood(Hex(0x5a3a20), 34, false, 633u));
    p.Line(x0, lid, x1, lid, 8, Hex(0x2a1a10));
    // Iron bands and corners with rivets.
    const Rgba iron = Hex(0x3a3a42);
    for (const float bx : {x0 + 40, x1 - 40})
    {
        p.Polygon(Rect(bx - 12, y0 + 10, bx + 12, y1), Mottled(iron, 0.25f, 0.06f, 634u));
        for (float ry = y0 + 30; ry < y1 - 10; ry += 40)
            p.Ellipse(bx, ry, 4, 4, Hex(0x8a8a96));
    }
    // The lock plate: a brass disc with a ring of small stars round the keyhole.
    const float cx = (x0 + x1) / 2, cy = lid + (y1 - lid) * 0.42f;
    p.Ellipse(cx, cy, 58, 58, Hex(0x3a2810));
    p.Ellipse(cx, cy, 52, 52, Mottled(Hex(0xb88a3c), 0.25f, 0.05f, 635u));
    for (int s = 0; s < 7; ++s)
    {
        const float a = float(s) * 2.0f * kPi / 7.0f - kPi / 2.0f;
        const float sx = cx + 34 * std::cos(a), sy = cy + 34 * std::sin(a);
        std::vector<Vec2> star;
        for (int k = 0; k < 10; ++k)
        {
            const float r = k % 2 ? 3.2f : 8.0f, b = float(k) * kPi / 5.0f - kPi / 2.0f;
            star.push_back({sx + r * std::cos(b), sy + r * std::sin(b)});
        }
        p.Polygon(star, Hex(0xfff0b0), 1.0f);
    }
    p.Ellipse(cx, cy - 4, 7, 7, Hex(0x140c06));
    p.Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx + 6, cy + 14}, {cx - 6, cy + 14}}, Hex(0x140c06));
}

// A shelf on the wall with books and jars.
void PaintShelf(CPainter& p, float x0, float x1, float y)
{
    for (const float bx : {x0 + 30, x1 - 30})
        p.Polygon({{bx - 8, y}, {bx + 8, y}, {bx + 8, y + 40}, {bx - 8, y + 16}}, Hex(0x2e1e12));
    p.Polygon(Rect(x0, y - 4, x1, y + 14), Wood(Hex(0x7a5434), 18, false, 641u));
    // Books from the left end, then jars as far as the shelf reaches.
    float x = x0 + 24;
    for (int i = 0; i < 4; ++i)
    {
        const float h = 60 + 26 * Hash01(i, 0, 642u), w = 20 + 10 * Hash01(i, 1, 642u);
        const Rgba spine = Mix(Hex(0x6a2a20), Hex(0x2a4a3a), Hash01(i, 2, 642u));
        p.Polygon(Rect(x, y - 4 - h, x + w, y - 4), spine);
        p.Line(x + 4, y - h + 6, x + w - 4, y - h + 6, 2, Hex(0xc0a060));
        x += w + 2;
    }
    for (int i = 0; x + 30 + float(i) * 54 + 40 < x1 - 10; ++i)
    {
        const float jx = x + 30 + float(i) * 54, jh = 56 + 14 * float(i % 2);
        p.Polygon(Rect(jx, y - 4 - jh, jx + 40, y - 4), Rgba{0.5f, 0.58f, 0.44f, 0.8f});
        p.Polygon(Rect(jx - 3, y - 12 - jh, jx + 43, y - 2 - jh), Hex(0x7a5a3a));
        p.Polygon(Rect(jx + 6, y - jh + 4, jx + 12, y - 12), Rgba{0.9f, 0.95f, 0.85f, 0.3f});
    }
}

// The miller's work table against the wall, its front feet on the floor at
// `foot`, with papers, a quill and a candle.
void PaintTable(CPainter& p, float x0, float x1, float top, float foot)
{
    p.Ellipse((x0 + x1) / 2, foot, (x1 - x0) / 2 + 20, 18, WithAlpha(Hex(0x0c0804), 0.5f), 16.0f);
    for (const float lx : {x0 + 60, x1 - 60, x0 + 24, x1 - 24})
    {
        const bool back = lx == x0 + 60 || lx == x1 - 60;
        p.Polygon(Rect(lx - 10, top + 10, lx + 10, back ? foot - 30 : foot),
                  Wood(Scale(Hex(0x5a3a20), back ? 0.6f : 1.0f), 20, true, 651u));
    }
    p.Polygon({{x0 + 20, top - 20}, {x1 - 20, top - 20}, {x1, top + 10}, {x0, top + 10}},
              Wood(Hex(0x7a5432), 22, false, 652u));
    p.Polygon(Rect(x0, top + 10, x1, top + 28), Wood(Hex(0x4a3018), 18, false, 653u));
    // A sheet or two and a quill.
    p.Polygon({{x0 + 60, top - 6}, {x0 + 170, top - 12}, {x0 + 180, top + 4}, {x0 + 66, top + 8}},
              Mottled(Hex(0xe8dcb8), 0.1f, 0.05f, 654u), 1.2f);
    p.Polygon({{x0 + 120, top - 10}, {x0 + 230, top - 6}, {x0 + 226, top + 6}, {x0 + 116, top + 2}},
              Mottled(Hex(0xd8ccaa), 0.1f, 0.05f, 655u), 1.2f);
    p.Line(x0 + 140, top - 2, x0 + 210, top - 40, 3, Hex(0xe0e0d8));
    // The candle whose light falls on the table.
    const float cx = x1 - 60;
    p.Ellipse(cx, top - 8, 22, 6, Hex(0x8a7a5a));
    p.Polygon(Rect(cx - 9, top - 62, cx + 9, top - 8), Hex(0xe8e0c8));
    p.Ellipse(cx, top - 72, 5, 10, Hex(0xffd070), 2.0f);
}

// The trapdoor in the floor down to the cellar: a hatch of boards in its
// frame, an iron ring to lift it by.
void PaintTrapdoor(CPainter& p, float x0, float y0, float x1, float y1)
{
    const float inset = 18;
    p.Polygon({{x0 + inset, y0}, {x1 - inset, y0}, {x1, y1}, {x0, y1}}, Hex(0x1a100a), 2.0f);
    p.Polygon({{x0 + inset + 10, y0 + 8}, {x1 - inset - 10, y0 + 8}, {x1 - 10, y1 - 8}, {x0 + 10, y1 - 8}},
              Wood(Hex(0x6a4828), 32, true, 661u), 1.5f);
    for (const float t : {0.3f, 0.7f})
        p.Line(x0 + 10, y0 + (y1 - y0) * t, x1 - 10, y0 + (y1 - y0) * t, 10, Hex(0x3a3a42));
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    for (int i = 0; i < 20; ++i)
    {
        const float a0 = float(i) * kPi / 10.0f, a1 = a0 + kPi / 10.0f + 0.02f;
        p.Line(cx + 22 * std::cos(a0), cy + 12 * std::sin(a0), cx + 22 * std::cos(a1), cy + 12 * std::sin(a1), 5,
               Hex(0x2a2a30));
    }
}

// Flour sacks slumped against the wall, their feet on the floor at `foot`.
void PaintSacks(CPainter& p, float x, float foot)
{
    p.Ellipse(x + 110, foot, 150, 22, WithAlpha(Hex(0x0c0804), 0.55f), 16.0f);
    for (int i = 0; i < 3; ++i)
    {
        const float sx = x + 40 + float(i) * 80 + (i == 2 ? -40.0f : 0.0f), sy = i == 2 ? foot - 130 : foot - 60;
        p.Ellipse(sx, sy, 56, 64, [i, sy](float px, float py) {
            const float shade = 0.75f + 0.25f * std::clamp(1.0f - (py - sy + 60.0f) / 140.0f, 0.0f, 1.0f);
            return Scale(Hex(0x9a8a6a), shade * (0.9f + 0.2f * Fbm(px * 0.04f, py * 0.04f, 3, 692u + uint32_t(i))));
        }, 3.0f);
        p.Line(sx - 16, sy - 62, sx + 16, sy - 62, 8, Hex(0x7a6a4a));
    }
}

// The gable window, the moon's light falling in across the floor.
void PaintWindow(CPainter& p, float x0, float y0, float x1, float y1)
{
    p.Polygon(Rect(x0 - 12, y0 - 12, x1 + 12, y1 + 12), Hex(0x2a1c10));
    p.Polygon(Rect(x0, y0, x1, y1), [y0, y1](float x, float y) {
        const float cloud = Fbm(x * 0.02f, y * 0.05f, 3, 671u);
        return Mix(Mix(Hex(0x0e1430), Hex(0x2a3468), (y - y0) / (y1 - y0)), Hex(0x5a6490), (cloud - 0.55f) * 2.0f);
    });
    p.Ellipse(x0 + (x1 - x0) * 0.68f, y0 + 40, 16, 16, Hex(0xf4f0dc), 2.0f);
    p.Line((x0 + x1) / 2, y0, (x0 + x1) / 2, y1, 8, Hex(0x2a1c10));
    p.Line(x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, 8, Hex(0x2a1c10));
}

Picture Loft()
{
    CPainter p(1920, 1080);
    // The back wall of weathered boards, the floor of planks running into the room.
    p.Polygon(Rect(0, 0, 1920, kFloorY + 6), Wood(Hex(0x4e3622), 72, true, 681u));
    p.Polygon(Rect(0, kFloorY, 1920, 1080), [](float x, float y) {
        const float depth = (y - kFloorY) / (1080.0f - kFloorY);
        const float u = (x - 960.0f) / (0.6f + 0.4f * depth) / 130.0f;
        const int plank = int(std::floor(u));
        const float seam = u - float(plank) < 0.05f ? 0.5f : 1.0f;
        const float grain = 0.8f + 0.4f * Fbm(u * 3.0f, y * 0.01f, 3, 682u);
        return Scale(Hex(0x5e4026), seam * grain * (0.8f + 0.3f * Hash01(plank, 0, 683u)) * (0.6f + 0.4f * depth));
    });
    p.Polygon(Rect(0, kFloorY - 14, 1920, kFloorY + 4), Wood(Hex(0x2e1e12), 18, false, 684u));
    PaintRoof(p);
    // The king post from the ridge down to the tie beam, the beam across the loft.
    p.Polygon(Rect(940, 0, 980, kBeamTop), Wood(Hex(0x3a2616), 40, true, 685u));
    p.Polygon(Rect(0, kBeamTop, 1920, kBeamBottom), Wood(Hex(0x3e2a18), 32, false, 686u));
    p.Line(0, kBeamBottom, 1920, kBeamBottom, 6, Hex(0x1e120a));
    for (const float sx : {520.0f, 1400.0f})
        p.Line(960 + (sx < 960 ? -20.0f : 20.0f), 40, sx, kBeamTop, 18, Hex(0x2e1e12));
    PaintWindow(p, 1000, 110, 1140, 250);
    p.Polygon({{1000, 250}, {1140, 250}, {1260, kFloorY + 240}, {840, kFloorY + 240}}, Rgba{0.6f, 0.66f, 0.9f, 0.08f},
              40.0f);

    // What hangs on the walls and stands in the room, where the loft's areas
    // and pictures lie: the reef picture and the counting frame are only
    // areas, the plate box stands on the table, the star chest's and the
    // trapdoor's own pictures lie over theirs.
    PaintReefPicture(p, 620, 180, 920, 420);
    PaintCountingFrame(p, 1000, 380, 1300, 640);
    PaintShelf(p, 520, 700, 610);
    PaintTable(p, 730, 1030, 712, 830);
    PaintChest(p, 1070, 720, 1430, 940);
    PaintTrapdoor(p, 620, 870, 900, 1000);
    PaintSacks(p, 1470, 800);
    // Cobwebs in the roof's corner.
    for (int i = 0; i < 6; ++i)
    {
        const float a = float(i) * kPi / 12.0f;
        p.Line(1920, 320, 1920 - 170 * std::cos(a), 320 + 170 * std::sin(a) - 110, 1.5f,
               WithAlpha(Hex(0xd0d0d8), 0.3f));
    }

    // The night outside, the candle's and the lantern's warmth inside.
    p.Fill([](float, float y) { return Rgba{0.04f, 0.05f, 0.14f, std::clamp(0.35f - y / 2400.0f, 0.0f, 0.35f)}; });
    p.Glow(1010, 650, 380, Hex(0xffb060), 0.3f, 1.6f);
    p.Glow(960, 700, 900, Hex(0xffb070), 0.1f, 1.5f);
    p.Glow(1070, 180, 160, Hex(0xa0b0ff), 0.15f);
    p.Brush(0.12f, 690u);
    p.Grain(0.03f, 691u);
    p.Vignette(0.5f);
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> Level2LoftPictures()
{
    return {{"level2/loft.jpg", Loft()}};
}

} // namespace mw::tools
