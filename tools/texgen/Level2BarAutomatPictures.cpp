// Level2's bar automat, the close-up of the cabinet in the gear room: the
// automat's inside (seven niches on its shelf above, the board of seven
// fields below, each field marked with the outline of the detail it takes),
// the seven details, each dimmed for a wrong field, and the glow of a
// detail at home. Positions match data/properties/minigames/bar_automat_game.xml
// (shifted right by 240) and data/properties/quest.xml.

#include <array>
#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr float kPi = 3.14159265f;
constexpr float kShelfY = 330;
constexpr float kBoardY = 790;
// The slot of the board that takes each detail's field.
constexpr std::array<int, 7> kFieldSlot = {3, 6, 0, 5, 1, 4, 2};

float SlotX(int slot)
{
    return 420.0f + 180.0f * float(slot);
}

// One of the seven details drawn round (cx, cy) in a box of about 120
// units: a cog, a coiled spring, a key, a nut, a spoked wheel, a bell and
// a crank. `tint` darkens it (1 as it is).
void Detail(CPainter& p, int kind, float cx, float cy, float tint)
{
    const Rgba colours[] = {Hex(0xd8a840), Hex(0xc06a38), Hex(0x9aa0aa), Hex(0x6a8ac0),
                            Hex(0x5aa05a), Hex(0xe0d070), Hex(0xa05ab0)};
    const Rgba c = Scale(colours[kind], tint);
    const Rgba dark = Scale(c, 0.45f);
    switch (kind)
    {
    case 0: {
        std::vector<Vec2> cog;
        for (int i = 0; i < 40; ++i)
        {
            const float a = float(i) * 2.0f * kPi / 40.0f;
            const float r = (i % 4 < 2) ? 56.0f : 44.0f;
            cog.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        p.Polygon(cog, c);
        p.Ellipse(cx, cy, 16, 16, dark);
        break;
    }
    case 1:
        for (int i = 0; i < 6; ++i)
            p.Ellipse(cx, cy - 45.0f + float(i) * 18.0f, 34, 10, c, 2.0f);
        for (int i = 0; i < 6; ++i)
            p.Ellipse(cx, cy - 45.0f + float(i) * 18.0f, 26, 5, dark);
        break;
    case 2:
        p.Ellipse(cx - 30, cy, 28, 28, c);
        p.Ellipse(cx - 30, cy, 12, 12, dark);
        p.Polygon(Rect(cx - 4, cy - 8, cx + 56, cy + 8), c);
        p.Polygon(Rect(cx + 30, cy + 6, cx + 40, cy + 26), c);
        p.Polygon(Rect(cx + 44, cy + 6, cx + 54, cy + 22), c);
        break;
    case 3: {
        std::vector<Vec2> hex;
        for (int i = 0; i < 6; ++i)
        {
            const float a = float(i) * kPi / 3.0f;
            hex.push_back({cx + 52.0f * std::cos(a), cy + 52.0f * std::sin(a)});
        }
        p.Polygon(hex, c);
        p.Ellipse(cx, cy, 22, 22, dark);
        break;
    }
    case 4:
        p.Ellipse(cx, cy, 54, 54, c);
        p.Ellipse(cx, cy, 42, 42, dark);
        for (int s = 0; s < 5; ++s)
        {
            const float a = float(s) * 2.0f * kPi / 5.0f;
            p.Line(cx, cy, cx + 44.0f * std::cos(a), cy + 44.0f * std::sin(a), 8, c);
        }
        p.Ellipse(cx, cy, 12, 12, c);
        break;
    case 5:
        p.Polygon({{cx - 14, cy - 50}, {cx + 14, cy - 50}, {cx + 34, cy + 20}, {cx + 48, cy + 36},
                   {cx - 48, cy + 36}, {cx - 34, cy + 20}},
                  c);
        p.Ellipse(cx, cy + 44, 12, 10, dark);
        break;
    default:
        p.Line(cx - 40, cy + 40, cx - 40, cy - 30, 16, c);
        p.Line(cx - 40, cy - 30, cx + 40, cy - 30, 16, c);
        p.Ellipse(cx + 40, cy - 30, 16, 16, dark);
        p.Ellipse(cx - 40, cy + 44, 14, 14, dark);
        break;
    }
}

Picture DetailPicture(int kind, float tint)
{
    CPainter p(140, 140);
    p.Ellipse(72, 76, 54, 54, WithAlpha(Hex(0x000000), 0.3f), 12.0f);
    Detail(p, kind, 70, 70, tint);
    return p.ToPicture();
}

Picture HomeGlow()
{
    CPainter p(200, 200);
    p.Glow(100, 100, 98, Hex(0xfff0a0), 0.9f, 1.6f);
    return p.ToPicture();
}

// The automat's inside: a wooden case with a brass frame, the shelf of
// seven niches and the board of seven fields, each field engraved with the
// outline of its detail.
Picture Inside()
{
    CPainter p(1920, 1080);
    p.Fill(Wood(Hex(0x4a2c18), 60, true, 1801u));
    p.Polygon(Rect(300, 170, 1620, 990), Hex(0xb08a40));
    p.Polygon(Rect(320, 190, 1600, 970), Wood(Hex(0x6a3c22), 40, false, 1802u));
    // The shelf behind glass.
    p.Polygon(Rect(340, 220, 1580, 450), Gradient({{220, Hex(0x24343a)}, {450, Hex(0x101a20)}}));
    for (int i = 0; i < 7; ++i)
    {
        p.Ellipse(SlotX(i), kShelfY + 8, 78, 78, Hex(0x0c1418));
        p.Ellipse(SlotX(i), kShelfY, 74, 74, Hex(0x1a2a30));
    }
    p.Polygon(Rect(340, 430, 1580, 452), Hex(0x8a6a30));
    p.Glow(960, 300, 600, Hex(0x80c0d0), 0.15f);
    // The board of fields.
    p.Polygon(Rect(340, 640, 1580, 940), Stone(Hex(0x5a4a38), Hex(0x2a2018), 80, 1803u));
    for (int d = 0; d < 7; ++d)
    {
        const float fx = SlotX(kFieldSlot[size_t(d)]);
        p.Polygon(Rect(fx - 78, kBoardY - 78, fx + 78, kBoardY + 78), Hex(0x8a6a30));
        p.Polygon(Rect(fx - 70, kBoardY - 70, fx + 70, kBoardY + 70), Hex(0x2a2018));
        Detail(p, d, fx, kBoardY, 0.32f);
    }
    p.Brush(0.08f, 1804u);
    p.Grain(0.03f, 1805u);
    p.Vignette(0.45f);
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> Level2BarAutomatPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/bar_automat.jpg", Inside()});
    for (int d = 0; d < 7; ++d)
    {
        out.push_back({"level2/bar_detail_" + std::to_string(d + 1) + ".png", DetailPicture(d, 1.0f)});
        out.push_back({"level2/bar_detail_field_" + std::to_string(d + 1) + ".png", DetailPicture(d, 0.6f)});
    }
    out.push_back({"level2/bar_home_glow.png", HomeGlow()});
    return out;
}

} // namespace mw::tools
