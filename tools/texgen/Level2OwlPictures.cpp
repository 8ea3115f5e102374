#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

// The owl's eyes in the picture: where data/properties/minigames/owl_eyes.xml
// puts their centres (the picture's top left corner stands at (1440, 60) of
// the loft). The irises are empty: the pupils are pictures of their own.
constexpr Vec2 kOwlEyes[2] = {{92, 95}, {148, 95}};
constexpr float kOwlIris = 23.0f;
constexpr Vec2 kOwletEye = {274, 166};
constexpr float kOwletIris = 10.5f;

// An iris: a dark ring, amber growing lighter toward the middle.
void Iris(CPainter& p, Vec2 at, float radius)
{
    p.Ellipse(at.X, at.Y, radius + 3, radius + 3, Hex(0x3a2414));
    p.Ellipse(at.X, at.Y, radius, radius, [at, radius](float x, float y) {
        const float d = std::hypot(x - at.X, y - at.Y) / radius;
        return Mix(Hex(0xf8d060), Hex(0xd88a20), d * d);
    });
}

// Chevrons of the breast feathers.
void Breast(CPainter& p, float cx, float top, float rows, float width, float pitch, uint32_t seed)
{
    for (int row = 0; row < int(rows); ++row)
        for (int col = -2; col <= 2; ++col)
        {
            const float x = cx + float(col) * width + (row % 2 ? width / 2 : 0);
            const float y = top + float(row) * pitch + 6 * Hash01(col, row, seed);
            p.Line(x - 5, y - 3, x, y + 2, 2, Hex(0x6a4a2a));
            p.Line(x, y + 2, x + 5, y - 3, 2, Hex(0x6a4a2a));
        }
}

// 320 x 260: an owl on a rafter, facing the room, and beside it its owlet,
// winking with its left eye.
void Owls(CPainter& p)
{
    // The rafter, its square end cut on either side.
    p.Polygon(Rect(0, 222, 320, 252), Wood(Hex(0x7a5430), 30, false, 2601u));
    p.Line(0, 223, 320, 223, 2, Hex(0xb08858));
    p.Line(0, 251, 320, 251, 2, Hex(0x3a2410));

    // The owl: wings, body, pale breast, head with tufts, facial discs.
    const Rgba feathers = Hex(0x7a5a3a);
    p.Ellipse(58, 160, 26, 62, Mottled(Hex(0x5a3e24), 0.25f, 0.12f, 2602u), 2.0f);
    p.Ellipse(182, 160, 26, 62, Mottled(Hex(0x5a3e24), 0.25f, 0.12f, 2603u), 2.0f);
    p.Ellipse(120, 152, 66, 84, Mottled(feathers, 0.2f, 0.08f, 2604u), 2.0f);
    p.Ellipse(120, 172, 42, 56, Mottled(Hex(0xcab080), 0.15f, 0.1f, 2605u), 4.0f);
    Breast(p, 120, 138, 6, 16, 12, 2606u);
    p.Polygon({{56, 62}, {70, 18}, {94, 48}}, Scale(feathers, 0.8f), 2.0f);
    p.Polygon({{184, 62}, {170, 18}, {146, 48}}, Scale(feathers, 0.8f), 2.0f);
    p.Ellipse(120, 90, 74, 56, Mottled(feathers, 0.2f, 0.1f, 2607u), 2.0f);
    for (Vec2 eye : kOwlEyes)
    {
        p.Ellipse(eye.X, eye.Y + 2, 34, 32, Mottled(Hex(0xdcc49a), 0.12f, 0.15f, 2608u), 3.0f);
        Iris(p, eye, kOwlIris);
    }
    p.Polygon({{111, 112}, {129, 112}, {120, 134}}, Hex(0xc89838));
    p.Line(120, 114, 120, 130, 2, Hex(0x8a6020));
    // Talons over the rafter's edge.
    for (float x : {98.0f, 108.0f, 132.0f, 142.0f})
        p.Line(x, 214, x + 1, 228, 4, Hex(0xc89838));

    // The owlet: a fluffy ball with one eye open.
    const Rgba down = Hex(0xb8a080);
    p.Ellipse(262, 202, 36, 24, Mottled(down, 0.2f, 0.15f, 2609u), 4.0f);
    p.Ellipse(262, 168, 38, 32, Mottled(down, 0.2f, 0.15f, 2610u), 4.0f);
    p.Ellipse(248, 168, 16, 15, Hex(0xe4d4b0), 3.0f);
    p.Ellipse(kOwletEye.X, kOwletEye.Y + 2, 16, 15, Hex(0xe4d4b0), 3.0f);
    Iris(p, kOwletEye, kOwletIris);
    p.Line(238, 164, 248, 170, 3, Hex(0x3a2414));
    p.Line(248, 170, 258, 164, 3, Hex(0x3a2414));
    p.Polygon({{256, 180}, {266, 180}, {261, 192}}, Hex(0xc89838));
    for (float x : {252.0f, 272.0f})
        p.Line(x, 218, x, 228, 3, Hex(0xc89838));
    p.Brush(0.05f, 2611u);
}

// A pupil of the given radius: black, with a glint up to the left.
Picture Pupil(float radius)
{
    const unsigned size = unsigned(std::ceil(radius * 2 + 2));
    CPainter p(size, size);
    const float c = float(size) / 2;
    p.Ellipse(c, c, radius, radius, Hex(0x0c0806));
    p.Ellipse(c - radius * 0.35f, c - radius * 0.35f, radius * 0.3f, radius * 0.3f, Hex(0xe8ffffff));
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> Level2OwlPictures()
{
    CPainter owls(320, 260);
    Owls(owls);
    std::vector<ScenePicture> out;
    out.push_back({"level2/owls.png", owls.ToPicture()});
    out.push_back({"level2/owl_pupil.png", Pupil(10)});
    out.push_back({"level2/owlet_pupil.png", Pupil(5)});
    return out;
}

} // namespace mw::tools
