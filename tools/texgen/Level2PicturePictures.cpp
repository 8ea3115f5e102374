// The reef picture in the loft: a gilded painting of a night sea with a
// reef of nine stones, a boat, a lighthouse whose lamp a lever turns, a
// moon/sun switch in its sky, and below it a plinth with the frame that
// hides a key, the plaque of the beasts and the lock. Places match the
// objects of ms_picture in data/properties/quest.xml (stones at x 560, 700,
// 840 and y 370, 490, 610).

#include <algorithm>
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

Picture Painting()
{
    CPainter p(1920, 1080);
    p.Fill(Wood(Hex(0x34261a), 120, true, 1401u));
    // The plinth the picture stands on, clear of the HUD's panels.
    p.Polygon(Rect(500, 700, 1420, 870), Wood(Hex(0x6a4a2c), 40, false, 1402u), 3.0f);
    p.Polygon(Rect(500, 700, 1420, 714), Hex(0xc8a060));
    // The gilded frame, then the sky and the sea.
    p.Polygon(Rect(320, 60, 1600, 700), Mottled(Hex(0xc09040), 0.25f, 0.03f, 1403u), 3.0f);
    p.Polygon(Rect(348, 88, 1572, 672), Hex(0x5a4018), 2.0f);
    p.Polygon(Rect(360, 100, 1560, 660),
              Gradient({{100, Hex(0x0c1030)}, {300, Hex(0x283c70)}, {330, Hex(0x1a3a5a)}, {660, Hex(0x0a1e30)}}));
    for (int i = 0; i < 60; ++i)
        p.Ellipse(380.0f + Hash01(i, 0, 1404) * 1160.0f, 110.0f + Hash01(i, 1, 1404) * 170.0f, 2, 2,
                  WithAlpha(Hex(0xfff8e0), 0.4f + 0.5f * Hash01(i, 2, 1404)), 1.0f);
    // Waves.
    for (int i = 0; i < 40; ++i)
    {
        const float wx = 380.0f + Hash01(i, 3, 1405) * 1140.0f, wy = 320.0f + Hash01(i, 4, 1405) * 330.0f;
        p.Line(wx, wy, wx + 40, wy - 4, 3, WithAlpha(Hex(0x8ab4d0), 0.35f));
    }
    // The lighthouse on its rock.
    p.Ellipse(1150, 625, 140, 30, Mottled(Hex(0x3a3a40), 0.3f, 0.05f, 1406u));
    p.Polygon({{1120, 615}, {1180, 615}, {1168, 470}, {1132, 470}}, Mottled(Hex(0xd8d0c0), 0.15f, 0.05f, 1407u));
    for (float y : {510.0f, 570.0f})
        p.Polygon(Rect(1122, y, 1178, y + 18), Hex(0xa02a20));
    p.Polygon(Rect(1126, 460, 1174, 472), Hex(0x2a2a30));
    // The frame on the plinth, the beasts' niche and the lock's plate.
    p.Polygon(Rect(532, 712, 708, 848), Mottled(Hex(0x8a6a30), 0.2f, 0.05f, 1408u), 2.0f);
    p.Polygon(Rect(544, 724, 696, 836), Hex(0x1a120a), 1.5f);
    p.Polygon(Rect(885, 705, 1035, 855), Mottled(Hex(0x8a6a30), 0.2f, 0.05f, 1409u), 2.0f);
    p.Polygon(Rect(1222, 712, 1378, 848), Mottled(Hex(0x8a6a30), 0.2f, 0.05f, 1410u), 2.0f);
    p.Brush(0.08f, 1411u);
    p.Grain(0.03f, 1412u);
    p.Vignette(0.45f);
    return p.ToPicture();
}

void ReefStone(CPainter& p)
{
    // 110 x 80: a rock standing out of the water, foam at its foot.
    p.Polygon({{10, 66}, {22, 24}, {48, 8}, {80, 14}, {100, 40}, {104, 66}},
              Mottled(Hex(0x5a5a60), 0.3f, 0.08f, 1421u));
    p.Line(30, 26, 52, 14, 4, WithAlpha(Hex(0xb0b0b8), 0.6f));
    p.Ellipse(56, 70, 52, 9, WithAlpha(Hex(0xe0f0ff), 0.7f), 3.0f);
}

void Splash(CPainter& p)
{
    // 130 x 70: a ring of foam round a stone that moves.
    p.Ellipse(65, 40, 60, 24, WithAlpha(Hex(0xe8f4ff), 0.8f), 3.0f);
    p.Ellipse(65, 40, 48, 16, WithAlpha(Hex(0x1a3a5a), 0.9f), 3.0f);
    for (int i = 0; i < 8; ++i)
    {
        const float a = float(i) * kPi / 4.0f;
        p.Ellipse(65 + 56 * std::cos(a), 34 + 22 * std::sin(a), 5, 5, WithAlpha(Hex(0xffffff), 0.8f));
    }
}

void Boat(CPainter& p, bool pennant)
{
    // 100 x 110: a small sailing boat; arrived, it flies a pennant.
    p.Polygon({{8, 80}, {92, 80}, {78, 102}, {22, 102}}, Wood(Hex(0x7a4a24), 8, false, 1431u));
    p.Line(50, 20, 50, 82, 4, Hex(0x3a2a1a));
    p.Polygon({{54, 24}, {54, 76}, {88, 76}}, Hex(0xf0e8d0));
    p.Polygon({{46, 30}, {46, 76}, {16, 76}}, Hex(0xd8d0b8));
    if (pennant)
        p.Polygon({{50, 4}, {84, 12}, {50, 20}}, Hex(0xe0b020));
}

void CellLight(CPainter& p)
{
    // 120 x 100: a pale ring on the water where the boat may sail.
    for (int i = 0; i < 36; ++i)
    {
        const float a0 = float(i) * kPi / 18.0f, a1 = float(i + 1) * kPi / 18.0f;
        p.Line(60 + 48 * std::cos(a0), 50 + 37 * std::sin(a0), 60 + 48 * std::cos(a1), 50 + 37 * std::sin(a1), 7,
               WithAlpha(Hex(0xfff0a0), 0.85f), 3.0f);
    }
}

void SkyLight(CPainter& p, bool sun)
{
    // 130 x 130: the moon, or the sun with its rays.
    if (sun)
    {
        p.Glow(65, 65, 64, Hex(0xffd060), 0.8f, 1.4f);
        for (int i = 0; i < 12; ++i)
        {
            const float a = float(i) * kPi / 6.0f;
            p.Line(65 + 36 * std::cos(a), 65 + 36 * std::sin(a), 65 + 60 * std::cos(a), 65 + 60 * std::sin(a), 5,
                   Hex(0xffc030));
        }
        p.Ellipse(65, 65, 34, 34, Hex(0xffe070));
    }
    else
    {
        p.Glow(65, 65, 64, Hex(0xc0d0ff), 0.5f, 1.6f);
        p.Ellipse(65, 65, 40, 40, Hex(0xe8ecf8));
        for (auto [x, y, r] : {std::array<float, 3>{52, 58, 8}, {76, 74, 6}, {70, 50, 4}, {56, 80, 5}})
            p.Ellipse(x, y, r, r, Hex(0xc0c4d4), 1.5f);
    }
}

void Switch(CPainter& p, bool up)
{
    // 70 x 110: a brass switch; its handle up (sun) or down (moon).
    p.Ellipse(35, 55, 26, 26, Mottled(Hex(0x9a7a34), 0.2f, 0.06f, 1441u));
    p.Line(35, 55, up ? 35 : 35, up ? 10 : 100, 10, Hex(0x3a2a1a));
    p.Ellipse(35, up ? 10 : 100, 9, 9, Hex(up ? 0xffc030 : 0xc0d0ff));
}

void Lamp(CPainter& p, bool lit)
{
    // 90 x 90: the lighthouse's lamp, dark or lit.
    if (lit)
        p.Glow(45, 45, 44, Hex(0xfff0a0), 0.9f, 1.4f);
    p.Polygon(Rect(27, 27, 63, 63), Hex(lit ? 0xfff4c0 : 0x8a8a70));
    p.Polygon({{22, 27}, {68, 27}, {45, 10}}, Hex(0x2a2a30));
}

void Ray(CPainter& p)
{
    // 900 x 80: the lamp's beam, from the centre to the right edge.
    p.Polygon({{450, 34}, {900, 0}, {900, 80}, {450, 46}}, [](float x, float) {
        return WithAlpha(Hex(0xfff0b0), 0.55f * (1.0f - std::clamp((x - 450.0f) / 450.0f, 0.0f, 1.0f)));
    });
}

void Lever(CPainter& p)
{
    // 40 x 160: the lever beside the picture.
    p.Line(20, 20, 20, 150, 10, Hex(0x4a3420));
    p.Ellipse(20, 16, 14, 14, Hex(0xa02a20));
    p.Ellipse(20, 150, 12, 8, Mottled(Hex(0x9a7a34), 0.2f, 0.06f, 1451u));
}

void Cover(CPainter& p)
{
    // 160 x 120: the frame's little door with its knob.
    p.Polygon(Rect(4, 4, 156, 116), Wood(Hex(0x8a5e36), 20, true, 1461u), 1.5f);
    p.Polygon(Rect(4, 4, 156, 10), Hex(0xc8a060));
    p.Ellipse(136, 60, 8, 8, Hex(0xd8b060));
}

void Key(CPainter& p)
{
    // 100 x 56: a brass key.
    const Rgba brass = Hex(0xc89a3a);
    for (int i = 0; i < 24; ++i)
    {
        const float a0 = float(i) * 0.2618f, a1 = float(i + 1) * 0.2618f;
        p.Line(24 + 15 * std::cos(a0), 28 + 15 * std::sin(a0), 24 + 15 * std::cos(a1), 28 + 15 * std::sin(a1), 9,
               brass);
    }
    p.Line(40, 28, 96, 28, 9, brass);
    p.Polygon(Rect(74, 30, 82, 48), brass);
    p.Polygon(Rect(86, 30, 94, 44), brass);
    p.Line(42, 25, 94, 25, 2, Hex(0xffe8a0));
}

void Door(CPainter& p, bool open)
{
    // 140 x 120: the lock's door, shut over the keyhole or swung aside.
    if (open)
    {
        p.Polygon(Rect(10, 10, 130, 110), Hex(0x1a120a));
        p.Ellipse(70, 50, 12, 12, Hex(0x050302));
        p.Polygon(Rect(64, 52, 76, 86), Hex(0x050302));
        p.Polygon({{0, 6}, {22, 14}, {22, 106}, {0, 114}}, Wood(Hex(0x6a4a2a), 12, true, 1471u));
    }
    else
    {
        p.Polygon(Rect(6, 6, 134, 114), Mottled(Hex(0x9a7a34), 0.2f, 0.05f, 1472u), 1.5f);
        p.Ellipse(70, 60, 30, 30, Hex(0x6a4a1c));
    }
}

void Beast(CPainter& p, int kind)
{
    // 150 x 150 on a dark plaque: a fish, a turtle, a crab and a seahorse.
    p.Polygon(Rect(4, 4, 146, 146), Hex(0x1a2a38), 2.0f);
    const uint32_t colours[4] = {0xe07a30, 0x5a9a50, 0xd04030, 0xe0c040};
    const Rgba c = Hex(colours[kind % 4]);
    switch (kind % 4)
    {
    case 0:
        p.Ellipse(70, 75, 44, 24, c);
        p.Polygon({{110, 75}, {140, 50}, {140, 100}}, c);
        p.Ellipse(48, 70, 5, 5, Hex(0x101010));
        break;
    case 1:
        p.Ellipse(75, 78, 46, 32, Scale(c, 0.8f));
        for (float dx : {-30.0f, 30.0f})
            for (float dy : {-26.0f, 26.0f})
                p.Ellipse(75 + dx, 78 + dy, 10, 8, c);
        p.Ellipse(130, 78, 12, 10, c);
        break;
    case 2:
        p.Ellipse(75, 85, 38, 24, c);
        for (float dx : {-1.0f, 1.0f})
        {
            p.Line(75 + 30 * dx, 70, 75 + 50 * dx, 40, 7, c);
            p.Ellipse(75 + 52 * dx, 34, 12, 9, c);
            for (int leg = 0; leg < 3; ++leg)
                p.Line(75 + 30 * dx, 92.0f + 6.0f * float(leg), 75 + 56 * dx, 110.0f + 6.0f * float(leg), 4, c);
        }
        break;
    default:
        p.Ellipse(80, 40, 16, 14, c);
        p.Line(80, 50, 72, 90, 16, c);
        p.Line(72, 90, 80, 120, 12, c);
        p.Line(80, 120, 96, 126, 8, c);
        p.Line(92, 40, 112, 44, 6, c);
        break;
    }
}

void Plaque(CPainter& p)
{
    // 150 x 150: the empty plaque before the key is in.
    p.Polygon(Rect(4, 4, 146, 146), Hex(0x1a2a38), 2.0f);
    p.Ellipse(75, 75, 40, 40, WithAlpha(Hex(0x8ab4d0), 0.25f), 3.0f);
}

void Veil(CPainter& p)
{
    // 200 x 100: dust over the picture's corner.
    p.Ellipse(100, 50, 96, 46, WithAlpha(Hex(0xb0a890), 0.5f), 12.0f);
}

} // namespace

std::vector<ScenePicture> Level2PicturePictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/pic_painting.jpg", Painting()});
    out.push_back({"level2/pic_stone.png", ObjectPicture(110, 80, ReefStone)});
    out.push_back({"level2/pic_splash.png", ObjectPicture(130, 70, Splash)});
    out.push_back({"level2/pic_boat.png", ObjectPicture(100, 110, [](CPainter& p) { Boat(p, false); })});
    out.push_back({"level2/pic_boat_arrived.png", ObjectPicture(100, 110, [](CPainter& p) { Boat(p, true); })});
    out.push_back({"level2/pic_cell_light.png", ObjectPicture(120, 100, CellLight)});
    out.push_back({"level2/pic_moon.png", ObjectPicture(130, 130, [](CPainter& p) { SkyLight(p, false); })});
    out.push_back({"level2/pic_sun.png", ObjectPicture(130, 130, [](CPainter& p) { SkyLight(p, true); })});
    out.push_back({"level2/pic_switch_down.png", ObjectPicture(70, 110, [](CPainter& p) { Switch(p, false); })});
    out.push_back({"level2/pic_switch_up.png", ObjectPicture(70, 110, [](CPainter& p) { Switch(p, true); })});
    out.push_back({"level2/pic_lamp.png", ObjectPicture(90, 90, [](CPainter& p) { Lamp(p, false); })});
    out.push_back({"level2/pic_lamp_lit.png", ObjectPicture(90, 90, [](CPainter& p) { Lamp(p, true); })});
    out.push_back({"level2/pic_ray.png", ObjectPicture(900, 80, Ray)});
    out.push_back({"level2/pic_lever.png", ObjectPicture(40, 160, Lever)});
    out.push_back({"level2/pic_cover.png", ObjectPicture(160, 120, Cover)});
    out.push_back({"level2/pic_key.png", ObjectPicture(100, 56, Key)});
    out.push_back({"level2/pic_door_closed.png", ObjectPicture(140, 120, [](CPainter& p) { Door(p, false); })});
    out.push_back({"level2/pic_door_open.png", ObjectPicture(140, 120, [](CPainter& p) { Door(p, true); })});
    for (int b = 0; b < 4; ++b)
        out.push_back({"level2/pic_beast_" + std::to_string(b + 1) + ".png",
                       ObjectPicture(150, 150, [b](CPainter& p) { Beast(p, b); })});
    out.push_back({"level2/pic_plaque.png", ObjectPicture(150, 150, Plaque)});
    out.push_back({"level2/pic_veil.png", ObjectPicture(200, 100, Veil)});
    return out;
}

} // namespace mw::tools
