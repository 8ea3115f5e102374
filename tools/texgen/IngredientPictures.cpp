// The potion ingredients found in the levels and the potions brewed from
// them (each as it lies in its scene and as its inventory picture), the
// miller's pot in the bedroom, the workroom's rusted box shut and open, and
// the ingredient bar of the brewing window. Sizes match data/properties/quest.xml.

#include <cmath>
#include <string>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

void GlowHerb(CPainter& p)
{
    // 90 x 80: a sprig of pale leaves with glowing tips.
    p.Line(45, 78, 45, 20, 4, Hex(0x4a6a2a));
    for (int i = 0; i < 5; ++i)
    {
        const float y = 64.0f - float(i) * 11.0f, side = i % 2 ? 1.0f : -1.0f;
        p.Ellipse(45 + side * 16, y, 16, 7, Mottled(Hex(0x8ac05a), 0.2f, 0.08f, 601u + unsigned(i)));
        p.Glow(45 + side * 28, y, 8, Hex(0xf0f0a0), 0.6f);
    }
    p.Glow(45, 16, 14, Hex(0xfff8c0), 0.9f);
}

void SunRoot(CPainter& p)
{
    // 120 x 70: a knobbly golden root with hair roots.
    p.Ellipse(60, 36, 44, 20, Mottled(Hex(0xc89a40), 0.3f, 0.06f, 611u), 2.0f);
    p.Ellipse(30, 30, 16, 14, Hex(0xb08430), 2.0f);
    for (int i = 0; i < 6; ++i)
        p.Line(70.0f + float(i) * 7.0f, 46, 76.0f + float(i) * 8.0f, 66, 2, Hex(0x8a6a30));
    p.Polygon({{22, 20}, {10, 4}, {30, 16}}, Hex(0x5a8a3a));
}

void MothWing(CPainter& p)
{
    // 80 x 60: a dusty moth wing with two eye spots.
    p.Polygon({{6, 54}, {20, 6}, {74, 14}, {64, 50}}, Mottled(Hex(0xb8a48a), 0.3f, 0.08f, 621u), 3.0f);
    p.Ellipse(40, 28, 10, 8, Hex(0x5a4a3a));
    p.Ellipse(40, 28, 4, 3, Hex(0xe0d0a0));
    p.Ellipse(58, 38, 6, 5, Hex(0x5a4a3a));
}

void IronNail(CPainter& p)
{
    // 90 x 40: a long square nail, rusty.
    p.Polygon(Rect(8, 10, 22, 30), Hex(0x5a4a40), 1.5f);
    p.Polygon({{22, 16}, {80, 18}, {88, 20}, {80, 22}, {22, 24}}, Mottled(Hex(0x8a5a38), 0.35f, 0.1f, 631u), 1.5f);
}

void SourApple(CPainter& p)
{
    // 70 x 70: a small green apple with a leaf.
    p.Ellipse(35, 40, 28, 26, Mottled(Hex(0x8ab040), 0.25f, 0.05f, 641u), 2.0f);
    p.Glow(26, 32, 12, Hex(0xf0ffc0), 0.4f);
    p.Line(35, 16, 38, 4, 3, Hex(0x4a3020));
    p.Ellipse(48, 8, 10, 5, Hex(0x4a8a2a));
}

void RavenFeather(CPainter& p)
{
    // 90 x 50: a black feather with a blue sheen.
    p.Polygon({{4, 44}, {30, 18}, {84, 4}, {60, 28}, {16, 46}}, Hex(0x16161e), 3.0f);
    p.Line(4, 46, 84, 4, 2, Hex(0x4a4a6a));
    p.Glow(50, 20, 14, Hex(0x5a6aa0), 0.3f);
}

void TallowStub(CPainter& p)
{
    // 60 x 80: a stub of tallow candle with a black wick.
    p.Polygon(Rect(16, 24, 44, 76), Mottled(Hex(0xe8dcb0), 0.15f, 0.05f, 651u), 2.0f);
    p.Ellipse(30, 24, 14, 5, Hex(0xf4ecc8));
    p.Line(30, 24, 31, 12, 3, Hex(0x1a1a1a));
    p.Ellipse(30, 76, 20, 5, Hex(0xc8bc90));
}

// 70 x 110: a round flask with a cork, filled with the potion's colour.
void Flask(CPainter& p, Rgba liquid, float shine)
{
    p.Polygon(Rect(27, 14, 43, 44), WithAlpha(Hex(0xc0d8e0), 0.6f), 1.5f);
    p.Polygon(Rect(25, 2, 45, 16), Hex(0x9a6a40), 1.5f);
    p.Ellipse(35, 74, 32, 32, WithAlpha(Hex(0xc0d8e0), 0.5f), 2.0f);
    p.Ellipse(35, 80, 28, 24, liquid, 2.0f);
    p.Glow(35, 78, 30, liquid, shine);
    p.Ellipse(24, 64, 6, 10, Rgba{1, 1, 1, 0.5f});
}

void PotionOfLight(CPainter& p) { Flask(p, Hex(0xf8e070), 0.9f); }
void PotionOfRust(CPainter& p) { Flask(p, Hex(0xb0502a), 0.4f); }

Picture MillerPot()
{
    // 200 x 160: the miller's old brewing pot on its trivet, cold.
    CPainter p(200, 160);
    p.Line(40, 150, 60, 110, 6, Hex(0x2a2a2a));
    p.Line(160, 150, 140, 110, 6, Hex(0x2a2a2a));
    p.Ellipse(100, 92, 78, 56, Mottled(Hex(0x3a3a40), 0.25f, 0.04f, 661u), 2.0f);
    p.Ellipse(100, 46, 72, 14, Hex(0x1a1a20));
    p.Ellipse(100, 48, 64, 10, Hex(0x4a5a3a));
    p.Line(28, 46, 10, 20, 5, Hex(0x2a2a2a));
    p.Line(172, 46, 190, 20, 5, Hex(0x2a2a2a));
    return p.ToPicture();
}

// 230 x 130: an iron-bound box, its hasp held by a rusted padlock, or open.
Picture RustyBox(bool open)
{
    CPainter p(230, 130);
    const Shader wood = Wood(Hex(0x6a4a2c), 16, false, 671u);
    p.Polygon(Rect(10, open ? 30 : 40, 220, 126), wood, 2.0f);
    for (float x : {40.0f, 190.0f})
        p.Polygon(Rect(x - 6, open ? 30 : 40, x + 6, 126), Hex(0x4a3a34));
    if (open)
    {
        p.Polygon({{10, 30}, {220, 30}, {200, 2}, {30, 2}}, Scale(Hex(0x6a4a2c), 0.7f), 2.0f);
        p.Polygon(Rect(20, 36, 210, 56), Hex(0x1a100a));
        p.Glow(115, 46, 50, Hex(0xe0c080), 0.5f);
    }
    else
    {
        p.Polygon(Rect(10, 24, 220, 44), Scale(Hex(0x6a4a2c), 0.8f), 2.0f);
        p.Polygon(Rect(104, 40, 126, 70), Hex(0x5a3a28));
        p.Ellipse(115, 84, 16, 16, Mottled(Hex(0x8a4a24), 0.4f, 0.12f, 672u), 1.5f);
        p.Line(103, 76, 103, 62, 5, Hex(0x6a3a20));
        p.Line(127, 76, 127, 62, 5, Hex(0x6a3a20));
    }
    p.Modulate([](float x, float y) { return Fbm(x * 0.05f, y * 0.05f, 3, 673u); }, 0.25f);
    return p.ToPicture();
}

// The strip behind the ingredient bar's five cells: a dark wooden shelf.
// Drawn centred 21 left of and 1 above the bar's centre (design 939, 989);
// its hollows sit under the cells, whose centres are at (590 + 133 i, 1006 - i).
Picture IngredientBar()
{
    CPainter p(900, 170);
    p.Polygon(Rect(10, 20, 890, 160), Wood(Hex(0x4a2e1c), 40, false, 681u), 6.0f);
    p.Polygon(Rect(24, 32, 876, 148), WithAlpha(Hex(0x1a100a), 0.6f), 4.0f);
    for (int i = 0; i < 5; ++i)
    {
        const float cx = 101.0f + float(i) * 133.0f;
        const float cy = 102.0f - float(i);
        p.Ellipse(cx, cy, 60, 58, WithAlpha(Hex(0x6a4a2c), 0.7f), 3.0f);
        p.Ellipse(cx, cy, 52, 50, WithAlpha(Hex(0x2a1a10), 0.8f), 3.0f);
    }
    return p.ToPicture();
}

template <class Draw>
void Item(std::vector<ScenePicture>& out, const std::string& file, unsigned w, unsigned h, const Draw& draw)
{
    out.push_back({file + ".png", ObjectPicture(w, h, draw)});
    out.push_back({file + "_inv.png", InventoryPicture(float(w), float(h), draw)});
}

} // namespace

std::vector<ScenePicture> IngredientPictures()
{
    std::vector<ScenePicture> out;
    Item(out, "level1/glow_herb", 90, 80, GlowHerb);
    Item(out, "level1/sun_root", 120, 70, SunRoot);
    Item(out, "level1/moth_wing", 80, 60, MothWing);
    Item(out, "level1/potion_of_light", 70, 110, PotionOfLight);
    Item(out, "level2/iron_nail", 90, 40, IronNail);
    Item(out, "level2/sour_apple", 70, 70, SourApple);
    Item(out, "level2/raven_feather", 90, 50, RavenFeather);
    Item(out, "level2/tallow_stub", 60, 80, TallowStub);
    Item(out, "level2/potion_of_rust", 70, 110, PotionOfRust);
    out.push_back({"level1/miller_pot.png", MillerPot()});
    out.push_back({"level2/rusty_box.png", RustyBox(false)});
    out.push_back({"level2/rusty_box_open.png", RustyBox(true)});
    out.push_back({"progress/ingredient_bar.png", IngredientBar()});
    return out;
}

} // namespace mw::tools
