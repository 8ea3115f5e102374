// Level2's workroom, the miller's room beside the loft: its backdrop and
// the door in the loft's corner that leads there. The backdrop's left half
// holds the workbench and the tool board, its right half the tiled stove
// shelf, the wall cabinet and the old chest on the floor; the door back to
// the loft stands in the middle of the back wall. Positions match
// data/properties/quest.xml.

#include <algorithm>
#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr float kFloorY = 720;

// 120 x 240 (drawn in units of 200 x 400): a plank door in the loft's right
// wall, seen at a slant, ajar onto a lit room; its latch on the left. It
// stands above the HUD's right panel on screens of 4:3 and of 16:9.
void LoftDoor(CPainter& p)
{
    p.SetTransform(0.6f, 0.0f, 0.0f);
    p.Ellipse(110, 388, 96, 12, WithAlpha(Hex(0x0c0804), 0.5f), 10.0f);
    p.Polygon({{10, 40}, {190, 4}, {190, 396}, {10, 372}}, Hex(0x2a1c10));
    p.Polygon({{22, 52}, {180, 20}, {180, 384}, {22, 362}}, Gradient({{20, Hex(0xc08a50)}, {384, Hex(0x6a4424)}}));
    p.Glow(100, 200, 160, Hex(0xffc070), 0.5f);
    // The door itself swung in, its edge catching the light.
    p.Polygon({{22, 52}, {96, 38}, {96, 374}, {22, 362}}, Wood(Hex(0x6a4828), 18, true, 701u));
    p.Line(96, 38, 96, 374, 4, Hex(0xa07848));
    for (float by : {110.0f, 300.0f})
        p.Line(24, by, 94, by - 10, 6, Hex(0x3a2616));
    p.Ellipse(36, 210, 6, 6, Hex(0x2a2a2e));
}

// The back wall's plaster over a stone plinth, the ceiling's beams and the floor of planks.
void PaintRoom(CPainter& p)
{
    p.Polygon(Rect(0, 0, 1920, kFloorY + 6), Mottled(Hex(0x8a7658), 0.18f, 0.006f, 711u));
    p.Polygon(Rect(0, kFloorY - 90, 1920, kFloorY + 6), Stone(Hex(0x5a5048), Hex(0x2a2420), 30, 712u));
    p.Polygon(Rect(0, kFloorY, 1920, 1080), PlankFloor(Hex(0x6a4a2c), kFloorY, 1080.0f, 120.0f, 713u));
    for (float bx = 60; bx < 1920; bx += 300)
        p.Polygon(Rect(bx, 0, bx + 40, 70), Wood(Hex(0x3a2616), 20, true, 715u));
    p.Polygon(Rect(0, 60, 1920, 96), Wood(Hex(0x3e2a18), 36, false, 716u));
}

// The open door back up to the loft: a frame, the door swung back against
// the wall and a steep stair climbing into the dark.
void PaintDoorBack(CPainter& p)
{
    p.Polygon(Rect(850, 290, 1070, kFloorY + 4), Wood(Hex(0x4a3020), 22, true, 721u));
    p.Polygon(Rect(870, 310, 1050, kFloorY), Gradient({{310, Hex(0x0e0a08)}, {float(kFloorY), Hex(0x2a1c12)}}));
    for (int i = 0; i < 7; ++i)
    {
        const float sy = 700.0f - float(i) * 56.0f;
        p.Polygon(Rect(890.0f + float(i) * 4.0f, sy, 1030.0f - float(i) * 4.0f, sy + 12), Scale(Hex(0x7a5434), 1.0f - 0.1f * float(i)));
    }
    p.Polygon({{1070, 300}, {1150, 330}, {1150, kFloorY + 14}, {1070, kFloorY + 4}}, Wood(Hex(0x6a4828), 20, true, 722u));
    p.Ellipse(1138, 520, 6, 6, Hex(0x2a2a2e));
}

// The left half: the long workbench with a vice and the tool board above it.
void PaintBench(CPainter& p)
{
    p.Polygon(Rect(110, 170, 780, 520), Wood(Hex(0x9a7450), 40, true, 731u));
    p.Line(110, 170, 780, 170, 8, Hex(0x4a3020));
    p.Line(110, 520, 780, 520, 8, Hex(0x4a3020));
    for (int i = 0; i < 8; ++i)
    {
        const float tx = 160.0f + float(i) * 80.0f;
        p.Ellipse(tx, 200, 5, 5, Hex(0x2a2a2e));
        p.Line(tx, 206, tx + (i % 2 ? 8.0f : -6.0f), 330.0f + float(i % 3) * 40.0f, i % 2 ? 10.0f : 6.0f, Hex(0x5a5a66));
    }
    p.Ellipse(880 - 40, 1000, 420, 40, WithAlpha(Hex(0x0c0804), 0.5f), 24.0f);
    p.Polygon(Rect(60, 700, 820, 744), Wood(Hex(0x8a6038), 30, false, 732u));
    for (float lx : {100.0f, 780.0f})
        p.Polygon(Rect(lx - 18, 742, lx + 18, 990), Hex(0x4a3018));
    p.Polygon(Rect(60, 880, 820, 904), Wood(Hex(0x6a4828), 20, false, 733u));
    p.Polygon(Rect(640, 650, 720, 702), Hex(0x4a4a54));
    p.Line(620, 662, 740, 662, 8, Hex(0x7a7a86));
}

// The right half: the tiled stove with its shelf, the wall cabinet and
// the old chest standing on the floor.
void PaintStoveCabinetChest(CPainter& p)
{
    // The stove: a tiled body on the plinth, the shelf above it.
    p.Polygon(Rect(1160, 380, 1440, kFloorY + 10), [](float x, float y) {
        const int col = int(std::floor((x - 1160.0f) / 56.0f)), row = int(std::floor((y - 380.0f) / 56.0f));
        const float fx = std::fmod(x - 1160.0f, 56.0f), fy = std::fmod(y - 380.0f, 56.0f);
        const float seam = fx < 3.0f || fy < 3.0f ? 0.5f : 1.0f;
        return Scale(Hex(0x3a6a70), seam * (0.8f + 0.3f * Hash01(col, row, 741u)));
    });
    p.Polygon(Rect(1250, 560, 1350, 640), Hex(0x1a1008));
    p.Glow(1300, 610, 90, Hex(0xff8030), 0.6f);
    p.Polygon(Rect(1140, 190, 1460, 214), Wood(Hex(0x7a5434), 16, false, 742u));
    for (int i = 0; i < 5; ++i)
    {
        const float jx = 1180.0f + float(i) * 62.0f;
        p.Polygon(Rect(jx, 130, jx + 40, 190), Mottled(Hex(0xd0b890), 0.2f, 0.05f, 743u + uint32_t(i)));
        p.Polygon(Rect(jx - 2, 124, jx + 42, 134), Hex(0x6a4a2c));
    }
    // The wall cabinet with its two doors.
    p.Polygon(Rect(1520, 180, 1860, 560), Wood(Hex(0x5a3c24), 30, true, 744u));
    for (float dx : {1536.0f, 1696.0f})
        p.Polygon(Rect(dx, 196, dx + 148, 544), Wood(Hex(0x7a5434), 24, true, 745u));
    for (float kx : {1676.0f, 1704.0f})
        p.Ellipse(kx, 370, 6, 6, Hex(0xb08a40));
    // The old chest on the floor, its ring lock on the front.
    p.Ellipse(1530, 896, 170, 20, WithAlpha(Hex(0x0c0804), 0.6f), 16.0f);
    p.Polygon(Rect(1380, 770, 1680, 890), Wood(Hex(0x5a3018), 24, false, 746u));
    p.Polygon({{1380, 770}, {1680, 770}, {1655, 728}, {1405, 728}}, Wood(Hex(0x6a3c22), 24, false, 747u));
    for (float bx : {1405.0f, 1655.0f})
        p.Polygon(Rect(bx - 8, 730, bx + 8, 890), Hex(0x3a3a40));
    p.Ellipse(1530, 830, 34, 34, Hex(0x6a6a74));
    p.Ellipse(1530, 830, 22, 22, Hex(0x2a2a30));
}

Picture Workroom()
{
    CPainter p(1920, 1080);
    PaintRoom(p);
    PaintDoorBack(p);
    PaintBench(p);
    PaintStoveCabinetChest(p);
    // A lantern hanging from the beam between the halves.
    p.Line(1100, 96, 1100, 200, 4, Hex(0x2a2a2e));
    p.Ellipse(1100, 226, 20, 28, Hex(0xffc870));
    p.Glow(1100, 240, 1000, Hex(0xffa860), 0.28f, 1.6f);
    p.Fill([](float, float y) { return Rgba{0.03f, 0.02f, 0.05f, std::clamp((y - 760.0f) / 900.0f, 0.0f, 0.3f)}; });
    p.Brush(0.1f, 751u);
    p.Grain(0.03f, 752u);
    p.Vignette(0.5f);
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> Level2WorkroomPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/loft_workroom_door.png", ObjectPicture(120, 240, LoftDoor)});
    out.push_back({"level2/workroom.jpg", Workroom()});
    return out;
}

} // namespace mw::tools
