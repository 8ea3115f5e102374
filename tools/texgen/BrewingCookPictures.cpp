// The cooking stations' pictures: the two gesture arrows the player traces
// (a straight one and a half-ring one), the tools on the room's tables and
// their close-ups in the stations' miniscenes, the crucible with its ore,
// and the brewed liquids that show in the cauldron.

#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"

namespace mw::tools
{
namespace
{

constexpr float kPi = 3.14159265f;

Rgba ArrowGold(float x, float y) { return Mix(Hex(0xe0ffe08a), Hex(0xe0e0a030), (x + y) / 600.0f); }

// Pointing right along its length: the shaft from the left, the head at the
// right end. The start and finish zones of the arrow are its two ends.
Picture StraightArrow()
{
    CPainter p(480, 120);
    p.Polygon({{8, 40}, {370, 40}, {370, 10}, {472, 60}, {370, 110}, {370, 80}, {8, 80}}, Hex(0xff6a3a10), 2.0f);
    p.Polygon({{14, 46}, {376, 46}, {376, 22}, {458, 60}, {376, 98}, {376, 74}, {14, 74}}, ArrowGold);
    return p.ToPicture();
}

// The lower half of a ring round (240, 60), radius 180, from its left end
// down through the bottom and up to the head at its right end.
Picture ArcArrow()
{
    CPainter p(480, 300);
    const float cx = 240.0f, cy = 60.0f;
    auto ring = [&](float inner, float outer, float from, float to) {
        std::vector<Vec2> points;
        const int steps = 40;
        for (int i = 0; i <= steps; ++i)
        {
            const float a = from + (to - from) * float(i) / float(steps);
            points.push_back({cx + outer * std::cos(a), cy + outer * std::sin(a)});
        }
        for (int i = steps; i >= 0; --i)
        {
            const float a = from + (to - from) * float(i) / float(steps);
            points.push_back({cx + inner * std::cos(a), cy + inner * std::sin(a)});
        }
        return points;
    };
    p.Polygon(ring(154.0f, 206.0f, kPi, 0.0f), Hex(0xff6a3a10), 2.0f);
    p.Polygon(ring(160.0f, 200.0f, kPi, 0.0f), ArrowGold);
    // The head at the right end, pointing up.
    p.Polygon({{340, 70}, {476, 70}, {420, 4}}, Hex(0xff6a3a10), 2.0f);
    p.Polygon({{352, 64}, {464, 64}, {420, 14}}, ArrowGold);
    return p.ToPicture();
}

Rgba Stone(float x, float y) { return Mix(Hex(0xff8a8478), Hex(0xff5a554c), Fbm(x / 18.0f, y / 18.0f, 3, 331u)); }
Rgba Wood(float x, float y) { return Mix(Hex(0xff9a6a38), Hex(0xff6a4420), Fbm(x / 40.0f, y / 6.0f, 3, 417u)); }
Rgba Copper(float x, float y) { return Mix(Hex(0xffd08850), Hex(0xff8a4a20), (x + y) / 400.0f); }
Rgba Iron(float x, float y) { return Mix(Hex(0xff6a6a70), Hex(0xff34343a), Fbm(x / 12.0f, y / 12.0f, 2, 97u)); }
Rgba Glass(float x, float y) { return Mix(Hex(0x90c0e8e0), Hex(0x6080b0a8), (x + y) / 300.0f); }

// A vessel narrowing to its foot, its open rim at `top` (a fraction of the height).
void Vessel(CPainter& p, float top, const Shader& body, const Rgba& rim)
{
    const float fw = float(p.Width()), fh = float(p.Height());
    p.Polygon({{fw * 0.1f, fh * top}, {fw * 0.9f, fh * top}, {fw * 0.74f, fh * 0.95f}, {fw * 0.26f, fh * 0.95f}}, body);
    p.Ellipse(fw / 2, fh * top, fw * 0.4f, fh * 0.09f, rim);
}

// A stone mortar; the pestle leans in it unless left out.
Picture Mortar(unsigned w, unsigned h, bool pestle)
{
    CPainter p(w, h);
    Vessel(p, 0.35f, Stone, Hex(0xff3a3630));
    if (pestle)
        p.Line(float(w) * 0.45f, float(h) * 0.35f, float(w) * 0.8f, float(h) * 0.05f, float(w) * 0.08f, Hex(0xffb09a78));
    return p.ToPicture();
}

Picture Pestle(unsigned w, unsigned h)
{
    CPainter p(w, h);
    p.Line(float(w) * 0.5f, float(h) * 0.05f, float(w) * 0.5f, float(h) * 0.8f, float(w) * 0.35f, Hex(0xffb09a78));
    p.Ellipse(float(w) * 0.5f, float(h) * 0.85f, float(w) * 0.3f, float(h) * 0.12f, Hex(0xff9a8462));
    return p.ToPicture();
}

// A cutting board with a knife on it (or the knife alone).
Picture Board(unsigned w, unsigned h)
{
    CPainter p(w, h);
    p.Polygon({{4, float(h) * 0.3f}, {float(w) - 4, float(h) * 0.3f}, {float(w) - 4, float(h) - 4}, {4, float(h) - 4}},
              Wood);
    return p.ToPicture();
}

Picture Knife(unsigned w, unsigned h)
{
    CPainter p(w, h);
    const float fw = float(w), fh = float(h);
    p.Polygon({{fw * 0.05f, fh * 0.4f}, {fw * 0.65f, fh * 0.3f}, {fw * 0.65f, fh * 0.7f}, {fw * 0.1f, fh * 0.6f}},
              Hex(0xffd8dce0));
    p.Polygon({{fw * 0.65f, fh * 0.35f}, {fw * 0.97f, fh * 0.35f}, {fw * 0.97f, fh * 0.65f}, {fw * 0.65f, fh * 0.65f}},
              Wood);
    return p.ToPicture();
}

// A copper alembic: the pot, the glass head and the pipe to the right.
Picture Alembic(unsigned w, unsigned h)
{
    CPainter p(w, h);
    const float fw = float(w), fh = float(h);
    p.Ellipse(fw * 0.35f, fh * 0.7f, fw * 0.3f, fh * 0.25f, Copper);
    p.Ellipse(fw * 0.35f, fh * 0.32f, fw * 0.16f, fh * 0.16f, Glass);
    p.Line(fw * 0.45f, fh * 0.25f, fw * 0.92f, fh * 0.55f, fw * 0.05f, Hex(0xffa05a28));
    p.Ellipse(fw * 0.9f, fh * 0.8f, fw * 0.08f, fh * 0.14f, Glass);
    return p.ToPicture();
}

// An iron grater, upright, with rows of teeth.
Picture Grater(unsigned w, unsigned h)
{
    CPainter p(w, h);
    const float fw = float(w), fh = float(h);
    p.Polygon({{fw * 0.2f, fh * 0.1f}, {fw * 0.8f, fh * 0.1f}, {fw * 0.9f, fh * 0.95f}, {fw * 0.1f, fh * 0.95f}}, Iron);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 4; ++col)
            p.Ellipse(fw * (0.3f + 0.13f * float(col)), fh * (0.2f + 0.13f * float(row)), fw * 0.03f, fh * 0.015f,
                      Hex(0xff1a1a1e));
    p.Line(fw * 0.5f, fh * 0.1f, fw * 0.5f, 2, fw * 0.06f, Wood(0, 0));
    return p.ToPicture();
}

// A ladle: the bowl below, the handle up to the right.
Picture Ladle(unsigned w, unsigned h)
{
    CPainter p(w, h);
    const float fw = float(w), fh = float(h);
    p.Line(fw * 0.3f, fh * 0.8f, fw * 0.9f, fh * 0.08f, fw * 0.08f, Wood(0, 0));
    p.Ellipse(fw * 0.28f, fh * 0.82f, fw * 0.22f, fh * 0.12f, Iron);
    return p.ToPicture();
}

// The big cauldron of the stirring close-up, its rim open to the liquid.
Picture Cauldron(unsigned w, unsigned h)
{
    CPainter p(w, h);
    const float fw = float(w), fh = float(h);
    p.Ellipse(fw / 2, fh * 0.55f, fw * 0.46f, fh * 0.42f, Iron);
    p.Ellipse(fw / 2, fh * 0.25f, fw * 0.44f, fh * 0.1f, Hex(0xff2a2a2e));
    p.Ellipse(fw / 2, fh * 0.25f, fw * 0.4f, fh * 0.07f, Hex(0xff405a30));
    return p.ToPicture();
}

// A crucible on the hearth and the glowing ore that melts in it.
Picture Crucible(unsigned w, unsigned h)
{
    CPainter p(w, h);
    Vessel(p, 0.3f, [](float, float) { return Hex(0xff7a4a34); }, Hex(0xff2a1a12));
    return p.ToPicture();
}

Picture Ore(unsigned w, unsigned h)
{
    CPainter p(w, h);
    p.Glow(float(w) / 2, float(h) / 2, float(w) / 2, Hex(0xffff9020), 0.8f);
    p.Polygon({{float(w) * 0.2f, float(h) * 0.7f}, {float(w) * 0.4f, float(h) * 0.3f}, {float(w) * 0.7f, float(h) * 0.35f},
               {float(w) * 0.85f, float(h) * 0.75f}},
              Hex(0xffc05818));
    return p.ToPicture();
}

// A brewed liquid as it shows on the cauldron's rim.
Picture Liquid(unsigned w, unsigned h, uint32_t light, uint32_t dark)
{
    CPainter p(w, h);
    p.Ellipse(float(w) / 2, float(h) / 2, float(w) * 0.46f, float(h) * 0.4f,
              [&](float x, float y) { return Mix(Hex(light), Hex(dark), Fbm(x / 30.0f, y / 10.0f, 2, 53u)); });
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> BrewingCookPictures()
{
    return {
        {"brewing/arrow_straight.png", StraightArrow()},
        {"brewing/arrow_arc.png", ArcArrow()},
        {"brewing/mortar_small.png", Mortar(180, 150, true)},
        {"brewing/mortar.png", Mortar(420, 320, false)},
        {"brewing/pestle.png", Pestle(80, 300)},
        {"brewing/board_small.png", Board(180, 120)},
        {"brewing/board.png", Board(640, 340)},
        {"brewing/knife.png", Knife(360, 80)},
        {"brewing/alembic_small.png", Alembic(180, 240)},
        {"brewing/alembic.png", Alembic(520, 560)},
        {"brewing/grater_small.png", Grater(120, 190)},
        {"brewing/grater.png", Grater(300, 560)},
        {"brewing/ladle.png", Ladle(140, 200)},
        {"brewing/cauldron.png", Cauldron(620, 520)},
        {"brewing/crucible.png", Crucible(130, 120)},
        {"brewing/ore.png", Ore(64, 48)},
        {"brewing/liquid_light.png", Liquid(300, 90, 0xffffe890, 0xffe0b030)},
        {"brewing/liquid_rust.png", Liquid(300, 90, 0xffc06a3a, 0xff7a3018)},
    };
}

} // namespace mw::tools
