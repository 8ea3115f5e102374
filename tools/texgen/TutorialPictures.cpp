// The tutorial's pictures: the message box's parchment frame and its two
// ornaments, the red arrow that points at the place a message talks about,
// the dimming spotlight, and the patches that frame the tutorial question.

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"

namespace mw::tools
{
namespace
{

Rgba Parchment(float x, float y)
{
    return Mix(Hex(0xfff4e6c0), Hex(0xffe2cc98), Fbm(x / 24.0f, y / 24.0f, 3, 711u));
}

// A framed parchment drawn as a nine-patch: the corner thirds are kept.
Picture TutorialFrame()
{
    CPainter p(96, 96);
    p.Polygon({{2, 2}, {94, 2}, {94, 94}, {2, 94}}, Hex(0xff6a4420));
    p.Polygon({{6, 6}, {90, 6}, {90, 90}, {6, 90}}, Parchment);
    p.Line(10, 10, 86, 10, 2, Hex(0xffa07838));
    p.Line(10, 86, 86, 86, 2, Hex(0xffa07838));
    p.Line(10, 10, 10, 86, 2, Hex(0xffa07838));
    p.Line(86, 10, 86, 86, 2, Hex(0xffa07838));
    return p.ToPicture();
}

// A brass scroll ornament, wider than high; `drop` hangs a small bead below.
Picture Ornament(unsigned w, unsigned h, bool drop)
{
    CPainter p(w, h);
    const float cx = float(w) / 2.0f;
    const float cy = float(h) / 2.0f;
    p.Line(8, cy, float(w) - 8, cy, 5, Hex(0xff7a5424));
    p.Ellipse(8, cy, 6, 6, Hex(0xffc09048));
    p.Ellipse(float(w) - 8, cy, 6, 6, Hex(0xffc09048));
    p.Ellipse(cx, cy, float(h) / 3.0f, float(h) / 3.0f, Hex(0xffd8b060));
    p.Ellipse(cx, cy, float(h) / 6.0f, float(h) / 6.0f, Hex(0xffb03020));
    if (drop)
        p.Ellipse(cx, float(h) - 6, 4, 4, Hex(0xffc09048));
    return p.ToPicture();
}

// Points down: its tip is the bottom middle, so that the clip's rotation
// turns it round the place it shows.
Picture RedArrow()
{
    CPainter p(64, 96);
    const std::vector<Vec2> shape = {{22, 4}, {42, 4}, {42, 52}, {58, 52}, {32, 92}, {6, 52}, {22, 52}};
    p.Polygon(shape, Hex(0xff601008));
    p.Polygon({{26, 8}, {38, 8}, {38, 56}, {50, 56}, {32, 84}, {14, 56}, {26, 56}},
              [](float x, float y) { return Mix(Hex(0xffff5030), Hex(0xffc01810), (x + y) / 140.0f); });
    return p.ToPicture();
}

// Dark all round, clear in the middle: stretched over the screen it leaves a
// lit spot.
Picture Spotlight()
{
    CPainter p(128, 72, Hex(0xb0000000));
    p.Ellipse(64, 36, 18, 18, Rgba{0, 0, 0, 0}, 10.0f);
    return p.ToPicture();
}

// A bracket for a corner or an edge of the tutorial question's window.
Picture Patch(unsigned w, unsigned h)
{
    CPainter p(w, h);
    p.Polygon({{2, 2}, {float(w) - 2, 2}, {float(w) - 2, float(h) - 2}, {2, float(h) - 2}}, Hex(0xff7a5424), 3.0f);
    p.Polygon({{6, 6}, {float(w) - 6, 6}, {float(w) - 6, float(h) - 6}, {6, float(h) - 6}}, Hex(0xffd8b060), 2.0f);
    p.Ellipse(float(w) / 2.0f, float(h) / 2.0f, 4, 4, Hex(0xffb03020));
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> TutorialPictures()
{
    return {
        {"tutorial/window.png", TutorialFrame()},
        {"tutorial/ornament_top.png", Ornament(220, 40, false)},
        {"tutorial/ornament_bottom.png", Ornament(160, 48, true)},
        {"tutorial/arrow_red.png", RedArrow()},
        {"tutorial/spotlight.png", Spotlight()},
        {"tutorial/patch_button.png", Ornament(180, 32, true)},
        {"tutorial/patch_simple_right.png", Patch(40, 40)},
        {"tutorial/patch_top.png", Ornament(240, 36, false)},
        {"tutorial/patch_side.png", Patch(24, 120)},
        {"tutorial/patch_corner.png", Patch(44, 44)},
    };
}

} // namespace mw::tools
