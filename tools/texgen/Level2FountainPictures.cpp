// Level2's archive fountain on the mill's wall by the pond, close up: the
// carved plate with its frieze of four signs, the four stone buttons dark
// and lit, the lever that darkens them and the water that runs once they are
// pressed in the frieze's order. Positions match the puzzle's settings file
// (data/properties/minigames/archive_fountain_game.xml) and quest.xml.

#include <cmath>
#include <string>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

// The four signs, each drawn about (cx, cy) at radius r: the sun, the moon,
// the star and the wave.
void Sign(CPainter& p, int sign, float cx, float cy, float r, const Rgba& colour)
{
    const float w = r * 0.16f;
    if (sign == 0)
    {
        p.Ellipse(cx, cy, r * 0.42f, r * 0.42f, colour);
        for (int i = 0; i < 8; ++i)
        {
            const float a = float(i) * 0.785f;
            p.Line(cx + std::cos(a) * r * 0.58f, cy + std::sin(a) * r * 0.58f, cx + std::cos(a) * r * 0.9f,
                   cy + std::sin(a) * r * 0.9f, w, colour);
        }
    }
    else if (sign == 1)
    {
        // A crescent: a thick arc open to the right.
        for (int i = 0; i < 16; ++i)
        {
            const float a = 0.9f + float(i) * 0.3f, b = a + 0.3f;
            p.Line(cx + std::cos(a) * r * 0.7f, cy + std::sin(a) * r * 0.7f, cx + std::cos(b) * r * 0.7f,
                   cy + std::sin(b) * r * 0.7f, w * 2.0f, colour);
        }
    }
    else if (sign == 2)
        for (int i = 0; i < 5; ++i)
        {
            const float a = -1.5708f + float(i) * 1.2566f, b = a + 2.5133f;
            p.Line(cx + std::cos(a) * r * 0.85f, cy + std::sin(a) * r * 0.85f, cx + std::cos(b) * r * 0.85f,
                   cy + std::sin(b) * r * 0.85f, w, colour);
        }
    else
        for (int row = -1; row <= 1; ++row)
            for (int i = 0; i < 6; ++i)
            {
                const float x0 = cx - r * 0.8f + float(i) * r * 0.27f, x1 = x0 + r * 0.27f;
                const float y = cy + float(row) * r * 0.45f;
                p.Line(x0, y + (i % 2 ? r * 0.12f : -r * 0.12f), x1, y + (i % 2 ? -r * 0.12f : r * 0.12f), w, colour);
            }
}

// The signs on the buttons from left to right; the frieze shows them in the
// order they are pressed: the wave, the moon, the star, the sun.
constexpr int kButtonSigns[4] = {0, 1, 2, 3};
constexpr int kFriezeOrder[4] = {3, 1, 2, 0};

Picture FountainClose()
{
    CPainter p(1920, 1080);
    p.Polygon(Rect(0, 0, 1920, 1080), Stone(Hex(0x6a5e52), Hex(0x2a2420), 60, 851u));
    // The carved plate with its gable.
    p.Polygon(Rect(440, 200, 1480, 760), Stone(Hex(0x9a9080), Hex(0x4a4438), 90, 852u));
    p.Polygon({{420, 200}, {1500, 200}, {960, 60}}, Stone(Hex(0xa89e8e), Hex(0x4a4438), 60, 853u));
    p.Line(440, 760, 1480, 760, 10, Hex(0x3a342c));
    // The frieze: the four signs in the order they are pressed.
    p.Polygon(Rect(640, 236, 1280, 330), Hex(0x7a7064));
    for (int i = 0; i < 4; ++i)
        Sign(p, kFriezeOrder[i], 720.0f + float(i) * 160.0f, 283, 36, Hex(0x3a3430));
    // The sockets the buttons sit in.
    for (int i = 0; i < 4; ++i)
        p.Ellipse(660.0f + float(i) * 200.0f, 470, 84, 84, Hex(0x3a342c));
    // The spout and the empty basin below.
    p.Ellipse(960, 650, 40, 40, Hex(0x1a1612));
    p.Ellipse(960, 930, 560, 110, Stone(Hex(0x8a8070), Hex(0x3a3430), 40, 854u));
    p.Ellipse(960, 915, 500, 80, Hex(0x2a3440));
    // The lever at the right.
    p.Polygon(Rect(1570, 520, 1710, 660), Stone(Hex(0x7a7064), Hex(0x3a3430), 30, 855u));
    p.Glow(960, 420, 900, Hex(0xffa060), 0.2f, 1.6f);
    p.Brush(0.1f, 856u);
    p.Grain(0.03f, 857u);
    p.Vignette(0.55f);
    return p.ToPicture();
}

// 160 x 160: a stone button with its sign, dark or lit from within.
Picture Button(int button, bool lit)
{
    CPainter p(160, 160);
    p.Ellipse(80, 80, 74, 74, lit ? Hex(0xd8e8f0) : Hex(0x8a8478));
    p.Ellipse(80, 80, 62, 62, lit ? Hex(0xa0d0f0) : Hex(0x6a6458));
    if (lit)
        p.Glow(80, 80, 78, Hex(0x80c8ff), 0.8f);
    Sign(p, kButtonSigns[button], 80, 80, 44, lit ? Hex(0xffffff) : Hex(0x3a3430));
    return p.ToPicture();
}

// 140 x 140: the lever's knob, at rest or under the pointer.
Picture Lever(bool on)
{
    CPainter p(140, 140);
    p.Line(70, 120, 70, 40, 18, Hex(0x3a3a40));
    p.Ellipse(70, 36, 30, 30, on ? Hex(0xf0c060) : Hex(0xa08a50));
    if (on)
        p.Glow(70, 36, 60, Hex(0xffd080), 0.6f);
    return p.ToPicture();
}

// 400 x 300: the water running from the spout into the basin.
void Water(CPainter& p)
{
    p.Polygon({{180, 0}, {220, 0}, {236, 240}, {164, 240}}, WithAlpha(Hex(0xa0d0f0), 0.8f), 6.0f);
    p.Ellipse(200, 250, 190, 44, WithAlpha(Hex(0x80b8e0), 0.8f), 10.0f);
    for (int i = 0; i < 4; ++i)
        p.Ellipse(200, 250, 60.0f + 40.0f * float(i), 12.0f + 8.0f * float(i), WithAlpha(Hex(0xe0f0ff), 0.3f), 3.0f);
}

} // namespace

std::vector<ScenePicture> Level2FountainPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/fountain_close.jpg", FountainClose()});
    for (int i = 0; i < 4; ++i)
    {
        out.push_back({"level2/fountain_button_" + std::to_string(i + 1) + ".png", Button(i, false)});
        out.push_back({"level2/fountain_button_lit_" + std::to_string(i + 1) + ".png", Button(i, true)});
    }
    out.push_back({"level2/fountain_lever.png", Lever(false)});
    out.push_back({"level2/fountain_lever_on.png", Lever(true)});
    out.push_back({"level2/fountain_water.png", ObjectPicture(400, 300, Water)});
    return out;
}

} // namespace mw::tools
