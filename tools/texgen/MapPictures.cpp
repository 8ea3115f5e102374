#include <algorithm>
#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"

namespace mw::tools
{
namespace
{

std::vector<Vec2> Box(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The map's parchment: a worn sheet with ink paths between two places.
Picture MapBackground()
{
    CPainter p(1320, 860);
    p.Polygon({{14, 20}, {1300, 6}, {1314, 840}, {8, 852}}, [](float x, float y) {
        const float stain = Fbm(x / 160.0f, y / 120.0f, 4, 201u);
        return Mix(Hex(0xffe8d4a8), Hex(0xffb89860), stain * 0.7f);
    });
    p.Line(14, 21, 1300, 7, 5, Hex(0xff7a5830));
    p.Line(8, 851, 1314, 839, 5, Hex(0xff7a5830));
    // The river and the road the mill stands on.
    for (int i = 0; i < 24; ++i)
    {
        const float x0 = 60.0f + float(i) * 50.0f, x1 = x0 + 50.0f;
        const float y0 = 700.0f + 30.0f * std::sin(float(i) * 0.5f), y1 = 700.0f + 30.0f * std::sin(float(i + 1) * 0.5f);
        p.Line(x0, y0, x1, y1, 18, Hex(0x907090b0));
    }
    p.Line(260, 470, 700, 390, 6, Hex(0xa0604020));
    p.Vignette(0.35f);
    p.Brush(0.05f, 202u);
    return p.ToPicture();
}

// The markers box, empty or with a tick.
Picture Checkbox(bool ticked)
{
    CPainter p(48, 48);
    p.Polygon(Box(4, 4, 44, 44), Hex(0xff5a3a20));
    p.Polygon(Box(9, 9, 39, 39), Hex(0xfff0e0c0));
    if (ticked)
    {
        p.Line(13, 25, 21, 34, 5, Hex(0xff207030));
        p.Line(21, 34, 37, 12, 5, Hex(0xff207030));
    }
    return p.ToPicture();
}

// The close corner: a wax seal with a cross, brighter under the pointer.
Picture CloseSeal(uint32_t wax)
{
    CPainter p(64, 64);
    p.Ellipse(32, 32, 28, 28, Hex(wax));
    p.Line(20, 20, 44, 44, 6, Hex(0xfff0e0c0));
    p.Line(44, 20, 20, 44, 6, Hex(0xfff0e0c0));
    return p.ToPicture();
}

// The name plate's pieces: a rounded left end, a tile and a right end.
Picture SignaturePiece(int part)
{
    CPainter p(part == 1 ? 16 : 24, 40);
    const Rgba paper = Hex(0xf0302010);
    if (part == 1)
        p.Polygon(Box(0, 2, 16, 38), paper);
    else if (part == 0)
        p.Polygon({{24, 2}, {8, 2}, {0, 20}, {8, 38}, {24, 38}}, paper);
    else
        p.Polygon({{0, 2}, {16, 2}, {24, 20}, {16, 38}, {0, 38}}, paper);
    return p.ToPicture();
}

// A place on the map, as the map shows it: the mill's yard (a cart by a
// wall), the mill itself (a house with a wheel), the bedroom, the loft (a
// chest under the roof), the cellar (a trapdoor over steps), the
// workroom (a bench with a lantern over it) and the pond (water under a
// reed bank).
enum class EPlace
{
    Yard,
    Mill,
    Bedroom,
    Loft,
    Cellar,
    Workroom,
    Pond
};

Picture Place(EPlace place, unsigned w, unsigned h)
{
    CPainter p(w, h);
    p.SetTransform(float(w) / 360.0f, 0.0f, 0.0f);
    p.Ellipse(180, 150, 170, 110, Hex(0xc0c8b078));
    if (place == EPlace::Mill)
    {
        p.Polygon(Box(110, 110, 250, 220), Hex(0xff8a6038));
        p.Polygon({{95, 115}, {180, 40}, {265, 115}}, Hex(0xff6a2818));
        p.Ellipse(270, 190, 45, 45, Hex(0xff5a3a20));
        p.Ellipse(270, 190, 30, 30, Hex(0xffb89860));
        p.Polygon(Box(165, 160, 195, 220), Hex(0xff3a2410));
    }
    else if (place == EPlace::Bedroom)
    {
        // The bed under the roof's gable.
        p.Polygon({{70, 140}, {180, 50}, {290, 140}}, Hex(0xff6a2818));
        p.Polygon(Box(110, 120, 130, 220), Hex(0xff5a3a20));
        p.Polygon(Box(110, 170, 260, 205), Hex(0xff8a3a2a));
        p.Ellipse(150, 165, 28, 12, Hex(0xffe0d8c8));
    }
    else if (place == EPlace::Loft)
    {
        // The chest with its star under the roof's rafters.
        p.Polygon({{70, 150}, {180, 45}, {290, 150}, {262, 150}, {180, 72}, {98, 150}}, Hex(0xff6a2818));
        p.Polygon(Box(120, 150, 240, 215), Hex(0xff8a6038));
        p.Polygon(Box(120, 150, 240, 166), Hex(0xff5a3a20));
        p.Ellipse(180, 190, 14, 14, Hex(0xfff0c040));
    }
    else if (place == EPlace::Cellar)
    {
        // The open trapdoor and the steps going down into the dark.
        p.Polygon({{100, 110}, {260, 110}, {290, 220}, {70, 220}}, Hex(0xff3a2410));
        for (int i = 0; i < 3; ++i)
            p.Polygon(Box(120.0f + 10.0f * float(i), 130.0f + 30.0f * float(i), 240.0f - 10.0f * float(i),
                          144.0f + 30.0f * float(i)),
                      Hex(0xff8a6038));
        p.Polygon({{100, 110}, {260, 110}, {240, 60}, {120, 60}}, Hex(0xff9a7048));
    }
    else if (place == EPlace::Workroom)
    {
        // The workbench on its legs and the lantern hanging over it.
        p.Polygon(Box(80, 150, 280, 172), Hex(0xff8a6038));
        p.Polygon(Box(96, 170, 112, 230), Hex(0xff5a3a20));
        p.Polygon(Box(248, 170, 264, 230), Hex(0xff5a3a20));
        p.Line(180, 40, 180, 80, 4, Hex(0xff3a2410));
        p.Ellipse(180, 100, 18, 24, Hex(0xfff0c040));
    }
    else if (place == EPlace::Pond)
    {
        // The still water with its ripples and the reeds on the bank.
        p.Ellipse(180, 170, 120, 50, Hex(0xff3a5a78));
        p.Ellipse(180, 170, 70, 22, Hex(0xff5a7a98));
        for (int i = 0; i < 5; ++i)
            p.Line(80.0f + 12.0f * float(i), 190, 74.0f + 14.0f * float(i), 90.0f + 8.0f * float(i % 2), 5, Hex(0xff4a6028));
        p.Ellipse(250, 80, 22, 22, Hex(0xfff0c040));
    }
    else
    {
        p.Polygon(Box(60, 120, 300, 150), Hex(0xff9a8878));
        p.Polygon(Box(140, 170, 240, 210), Hex(0xff8a6038));
        p.Ellipse(155, 215, 16, 16, Hex(0xff3a2410));
        p.Ellipse(225, 215, 16, 16, Hex(0xff3a2410));
        p.Ellipse(110, 90, 20, 14, Hex(0xff202020));
    }
    const uint32_t seeds[] = {204u, 203u, 205u, 206u, 207u, 208u, 209u};
    p.Brush(0.05f, seeds[int(place)]);
    return p.ToPicture();
}

// The sign over a place with something to do: an exclamation mark on a disc.
Picture TaskSign()
{
    CPainter p(64, 64);
    p.Ellipse(32, 32, 28, 28, Hex(0xfff0c040));
    p.Polygon(Box(28, 12, 36, 40), Hex(0xff402010));
    p.Ellipse(32, 50, 5, 5, Hex(0xff402010));
    return p.ToPicture();
}

// The player's marker: a red pin.
Picture Pling()
{
    CPainter p(64, 80);
    p.Ellipse(32, 28, 22, 22, Hex(0xffd02838));
    p.Polygon({{14, 36}, {50, 36}, {32, 78}}, Hex(0xffd02838));
    p.Ellipse(32, 28, 9, 9, Hex(0xfff0e0c0));
    return p.ToPicture();
}

// The soft light under a visited place; the map tints it.
Picture MapGlow()
{
    CPainter p(256, 256);
    p.Glow(128, 128, 126, Hex(0xffffffff), 0.9f, 1.6f);
    return p.ToPicture();
}

// The completion slider's groove and its knob.
Picture SliderBar()
{
    CPainter p(380, 28);
    p.Polygon(Box(2, 6, 378, 22), Hex(0xff5a3a20));
    p.Polygon(Box(6, 10, 374, 18), Hex(0xffc0a070));
    return p.ToPicture();
}

Picture Knob()
{
    CPainter p(40, 40);
    p.Ellipse(20, 20, 17, 17, Hex(0xff8a6038));
    p.Ellipse(20, 20, 10, 10, Hex(0xfff0c040));
    return p.ToPicture();
}

// A notepad hint's bubble: a paper note with a pointing corner.
Picture HintNote()
{
    CPainter p(420, 160);
    p.Polygon({{10, 10}, {410, 10}, {410, 130}, {80, 130}, {40, 156}, {50, 130}, {10, 130}}, Hex(0xf8fff4d0));
    p.Line(10, 11, 410, 11, 3, Hex(0xffa07838));
    p.Brush(0.04f, 205u);
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> MapHudPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"hud/map_background.png", MapBackground()});
    out.push_back({"hud/map_checkbox.png", Checkbox(false)});
    out.push_back({"hud/map_checkbox_checked.png", Checkbox(true)});
    out.push_back({"hud/map_close_normal.png", CloseSeal(0xff902020)});
    out.push_back({"hud/map_close_overed.png", CloseSeal(0xffd04030)});
    out.push_back({"hud/map_signature01.png", SignaturePiece(0)});
    out.push_back({"hud/map_signature_tile.png", SignaturePiece(1)});
    out.push_back({"hud/map_signature02.png", SignaturePiece(2)});
    out.push_back({"hud/map_yard_small.png", Place(EPlace::Yard, 120, 90)});
    out.push_back({"hud/map_yard_big.png", Place(EPlace::Yard, 360, 270)});
    out.push_back({"hud/map_mill_small.png", Place(EPlace::Mill, 120, 90)});
    out.push_back({"hud/map_mill_big.png", Place(EPlace::Mill, 360, 270)});
    out.push_back({"hud/map_bedroom_small.png", Place(EPlace::Bedroom, 120, 90)});
    out.push_back({"hud/map_bedroom_big.png", Place(EPlace::Bedroom, 360, 270)});
    out.push_back({"hud/map_loft_small.png", Place(EPlace::Loft, 120, 90)});
    out.push_back({"hud/map_loft_big.png", Place(EPlace::Loft, 360, 270)});
    out.push_back({"hud/map_cellar_small.png", Place(EPlace::Cellar, 120, 90)});
    out.push_back({"hud/map_cellar_big.png", Place(EPlace::Cellar, 360, 270)});
    out.push_back({"hud/map_workroom_small.png", Place(EPlace::Workroom, 120, 90)});
    out.push_back({"hud/map_workroom_big.png", Place(EPlace::Workroom, 360, 270)});
    out.push_back({"hud/map_pond_small.png", Place(EPlace::Pond, 120, 90)});
    out.push_back({"hud/map_pond_big.png", Place(EPlace::Pond, 360, 270)});
    out.push_back({"hud/map_sign.png", TaskSign()});
    out.push_back({"hud/map_pling.png", Pling()});
    out.push_back({"hud/map_glow.png", MapGlow()});
    out.push_back({"hud/map_slider.png", SliderBar()});
    out.push_back({"hud/map_knob.png", Knob()});
    out.push_back({"hud/notepad_hint_note.png", HintNote()});
    return out;
}

} // namespace mw::tools
