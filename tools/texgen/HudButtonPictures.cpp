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

Rgba Parchment(float x, float y)
{
    return Mix(Hex(0xffd8c090), Hex(0xfff0e0b8), Fbm(x / 30.0f, y / 30.0f, 3, 131u));
}

// The map button: a folded map with a red route on it.
Picture MapIcon()
{
    CPainter p(112, 112);
    p.Polygon({{10, 22}, {40, 12}, {72, 22}, {102, 12}, {102, 90}, {72, 100}, {40, 90}, {10, 100}}, Parchment);
    p.Line(40, 12, 40, 90, 2, Hex(0x80704828));
    p.Line(72, 22, 72, 100, 2, Hex(0x80704828));
    p.Line(22, 80, 50, 50, 4, Hex(0xffb03020));
    p.Line(50, 50, 88, 36, 4, Hex(0xffb03020));
    p.Ellipse(88, 36, 6, 6, Hex(0xffb03020));
    p.Brush(0.05f, 132u);
    return p.ToPicture();
}

// The notebook scroll button: a rolled scroll; with news a wax seal glows on it.
Picture ScrollIcon(bool news)
{
    CPainter p(104, 100);
    p.Polygon(Box(18, 22, 86, 80), Parchment);
    p.Ellipse(18, 51, 10, 30, Hex(0xffb89868));
    p.Ellipse(86, 51, 10, 30, Hex(0xffb89868));
    for (float y = 36; y < 72; y += 10)
        p.Line(30, y, 74, y, 2, Hex(0x90604020));
    if (news)
    {
        p.Glow(70, 70, 26, Hex(0xffffd060), 0.8f, 1.5f);
        p.Ellipse(70, 70, 12, 12, Hex(0xffc02818));
    }
    p.Brush(0.05f, 133u);
    return p.ToPicture();
}

// The compass button: a brass rose whose needle points north-east.
Picture CompassIcon()
{
    CPainter p(104, 104);
    p.Ellipse(52, 52, 48, 48, Hex(0xffa07838));
    p.Ellipse(52, 52, 40, 40, Hex(0xfff0e6c8));
    p.Polygon({{52, 16}, {58, 52}, {52, 88}, {46, 52}}, Hex(0xff403020));
    p.Polygon({{52, 16}, {58, 52}, {46, 52}}, Hex(0xffc02818));
    p.Ellipse(52, 52, 5, 5, Hex(0xffa07838));
    return p.ToPicture();
}

// The pot: a black cauldron on the right panel, green brew inside; lit, the
// brew glows.
Picture PotIcon(bool lit)
{
    CPainter p(150, 150);
    if (lit)
        p.Glow(75, 60, 70, Hex(0xff80ff60), 0.8f, 1.5f);
    p.Ellipse(75, 90, 62, 48, [](float x, float y) { return Mix(Hex(0xff303030), Hex(0xff101010), (x + y) / 300.0f); });
    p.Ellipse(75, 56, 58, 14, Hex(0xff202020));
    p.Ellipse(75, 57, 50, 10, Hex(lit ? 0xffa0ff70 : 0xff408030));
    p.Line(30, 140, 40, 124, 8, Hex(0xff202020));
    p.Line(120, 140, 110, 124, 8, Hex(0xff202020));
    return p.ToPicture();
}

// The steam that rises from the pot while it opens brewing by itself.
Picture Steam()
{
    CPainter p(120, 160);
    for (int i = 0; i < 5; ++i)
        p.Glow(60.0f + 14.0f * std::sin(float(i) * 1.7f), 140.0f - 28.0f * float(i), 22, Hex(0xfff0fff0), 0.6f, 1.8f);
    return p.ToPicture();
}

// A small framed counter: parchment in a wooden frame, with an emblem on the left.
Picture CounterWindow(uint32_t emblem)
{
    CPainter p(300, 100);
    p.Polygon(Box(0, 0, 300, 100), Hex(0xff5a3a20));
    p.Polygon(Box(8, 8, 292, 92), Parchment);
    p.Ellipse(50, 50, 30, 30, Hex(emblem));
    p.Brush(0.04f, 134u);
    return p.ToPicture();
}

// The minigame help panel: a wide parchment with a darker border.
Picture HelpPanel()
{
    CPainter p(800, 200);
    p.Polygon(Box(0, 0, 800, 200), Hex(0xff6a4a28));
    p.Polygon(Box(10, 10, 790, 200), Parchment);
    p.Brush(0.04f, 135u);
    return p.ToPicture();
}

// The "?" on the help panel's edge: a seal with a question mark.
Picture QuestionSeal(bool pressed)
{
    CPainter p(90, 90);
    p.Ellipse(45, 45, 40, 40, Hex(pressed ? 0xff802010 : 0xffb03020));
    p.Ellipse(45, 30, 14, 12, Hex(0xfff0e0b8));
    p.Ellipse(45, 30, 7, 6, Hex(pressed ? 0xff802010 : 0xffb03020));
    p.Polygon(Box(38, 34, 52, 40), Hex(pressed ? 0xff802010 : 0xffb03020));
    p.Polygon(Box(41, 38, 49, 56), Hex(0xfff0e0b8));
    p.Ellipse(45, 66, 5, 5, Hex(0xfff0e0b8));
    return p.ToPicture();
}

// The skip button: a quill over a tall brass-rimmed gauge.
Picture SkipGauge(bool charged)
{
    CPainter p(110, 200);
    p.Polygon(Box(20, 10, 90, 190), Hex(0xffa07838));
    p.Polygon(Box(28, 18, 82, 182), Hex(charged ? 0xfff0d060 : 0xff302418));
    p.Polygon({{40, 160}, {70, 40}, {76, 44}, {48, 162}}, Hex(0xfff0f0f0));
    return p.ToPicture();
}

// The fill of the skip gauge that grows while it charges.
Picture GaugeFill()
{
    CPainter p(54, 164);
    p.Polygon(Box(0, 0, 54, 164), [](float, float y) { return Mix(Hex(0xfff0d060), Hex(0xffa06020), y / 164.0f); });
    return p.ToPicture();
}

// The recipe sheet that flies into the pot.
Picture RecipeSheet()
{
    CPainter p(90, 114);
    p.Polygon(Box(4, 4, 86, 110), Parchment);
    for (float y = 24; y < 100; y += 12)
        p.Line(14, y, 76, y, 2, Hex(0x90604020));
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> HudButtonPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"hud/map_button.png", MapIcon()});
    out.push_back({"hud/scroll_button.png", ScrollIcon(false)});
    out.push_back({"hud/scroll_button_news.png", ScrollIcon(true)});
    out.push_back({"hud/compass_button.png", CompassIcon()});
    out.push_back({"hud/pot.png", PotIcon(false)});
    out.push_back({"hud/pot_lit.png", PotIcon(true)});
    out.push_back({"hud/pot_steam.png", Steam()});
    out.push_back({"hud/window_note.png", CounterWindow(0xff4060a0)});
    out.push_back({"hud/window_morph.png", CounterWindow(0xff60a040)});
    out.push_back({"hud/help_panel.png", HelpPanel()});
    out.push_back({"hud/help_seal.png", QuestionSeal(false)});
    out.push_back({"hud/help_seal_pressed.png", QuestionSeal(true)});
    out.push_back({"hud/skip_gauge.png", SkipGauge(false)});
    out.push_back({"hud/skip_gauge_charged.png", SkipGauge(true)});
    out.push_back({"hud/skip_gauge_fill.png", GaugeFill()});
    out.push_back({"hud/recipe_sheet.png", RecipeSheet()});
    return out;
}

} // namespace mw::tools
