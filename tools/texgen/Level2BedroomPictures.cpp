// Level2's sliding parts, the close-up of the workroom's wall cabinet: the
// board of sixteen places joined by grooves (the paths the parts roll
// along), the three target rows marked in their groups' colours with the
// places' numbers, and the twelve parts, balls of three colours numbered 1
// to 4. Positions match game/minigames/BedroomGame.cpp and
// data/properties/quest.xml.

#include <cmath>
#include <string>
#include <utility>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr float kPlaces[16][2] = {{403, 316},  {403, 461},  {403, 606},  {403, 751},  {679, 461},  {679, 751},
                                  {955, 316},  {955, 461},  {955, 606},  {955, 751},  {1231, 316}, {1231, 606},
                                  {1507, 316}, {1507, 461}, {1507, 606}, {1507, 751}};
constexpr std::pair<int, int> kGrooves[] = {{0, 1}, {1, 2}, {2, 3},  {1, 4},   {3, 5},   {4, 7},   {5, 9},
                                            {6, 7}, {7, 8}, {8, 9},  {6, 10},  {8, 11},  {10, 12}, {11, 14},
                                            {12, 13}, {13, 14}, {14, 15}};
// The groups' colours: group 0, 1, 2.
constexpr uint32_t kGroupColours[3] = {0xc03a30, 0x3a80c0, 0xd0b040};
// The group each target column wants: places 0..3, 6..9, 12..15.
constexpr int kColumnGroups[3] = {2, 1, 0};

void Pips(CPainter& p, float cx, float cy, int n, float r, const Rgba& colour)
{
    for (int i = 0; i < n; ++i)
        p.Ellipse(cx + (float(i) - float(n - 1) / 2.0f) * r * 3.0f, cy, r, r, colour);
}

Picture Board()
{
    CPainter p(1920, 1080);
    p.Fill(Wood(Hex(0x5a3c24), 48, true, 951u));
    p.Polygon(Rect(300, 220, 1610, 850), Wood(Hex(0x3a2414), 30, false, 952u), 4.0f);
    p.Polygon(Rect(320, 240, 1590, 830), Mottled(Hex(0x6a4a2c), 0.15f, 0.01f, 953u));
    for (const auto& [a, b] : kGrooves)
        p.Line(kPlaces[a][0], kPlaces[a][1], kPlaces[b][0], kPlaces[b][1], 34, Hex(0x2a1a0e));
    for (int place = 0; place < 16; ++place)
    {
        const float x = kPlaces[place][0], y = kPlaces[place][1];
        const int column = place <= 3 ? 0 : place >= 6 && place <= 9 ? 1 : place >= 12 ? 2 : -1;
        if (column >= 0)
        {
            const int index = place - (column == 0 ? 0 : column == 1 ? 6 : 12);
            p.Ellipse(x, y, 62, 62, Hex(kGroupColours[kColumnGroups[column]]));
            Pips(p, x, y + 54, index + 1, 4, Hex(0x1a100a));
        }
        p.Ellipse(x, y, 52, 52, Hex(0x1e140c));
    }
    p.Glow(960, 400, 1100, Hex(0xffa860), 0.15f, 1.6f);
    p.Brush(0.08f, 954u);
    p.Grain(0.03f, 955u);
    p.Vignette(0.55f);
    return p.ToPicture();
}

// 100 x 100: a ball of the group's colour with its number in dots.
Picture Part(int group, int index)
{
    return ObjectPicture(100, 100, [group, index](CPainter& p) {
        const Rgba colour = Hex(kGroupColours[group]);
        p.Ellipse(50, 50, 46, 46, Scale(colour, 0.6f));
        p.Ellipse(48, 47, 42, 42, colour);
        p.Ellipse(38, 36, 12, 10, WithAlpha(Hex(0xffffff), 0.5f));
        Pips(p, 50, 58, index + 1, 6, Hex(0xf8f0e0));
    });
}

// 130 x 130: the ring round a part under the pointer or taken, and the
// softer mark of an empty place it can go to.
Picture Ring(bool empty)
{
    return ObjectPicture(130, 130, [empty](CPainter& p) {
        if (empty)
        {
            p.Glow(65, 65, 60, Hex(0xa0ffb0), 0.6f, 1.5f);
            return;
        }
        for (int i = 0; i < 48; ++i)
        {
            const float a0 = float(i) * 3.14159265f / 24.0f, a1 = a0 + 3.14159265f / 24.0f;
            p.Line(65 + 56 * std::cos(a0), 65 + 56 * std::sin(a0), 65 + 56 * std::cos(a1), 65 + 56 * std::sin(a1), 6,
                   Hex(0xffe070));
        }
    });
}

} // namespace

std::vector<ScenePicture> Level2BedroomPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/bed_board.jpg", Board()});
    for (int group = 0; group < 3; ++group)
        for (int index = 0; index < 4; ++index)
            out.push_back({"level2/bed_part_" + std::to_string(group + 1) + "_" + std::to_string(index + 1) + ".png",
                           Part(group, index)});
    out.push_back({"level2/bed_light.png", Ring(false)});
    out.push_back({"level2/bed_empty_light.png", Ring(true)});
    return out;
}

} // namespace mw::tools
