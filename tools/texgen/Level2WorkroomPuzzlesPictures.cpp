// The art of the three puzzles in the left half of Level2's workroom: the
// tool board whose tools hang on the wrong hooks (change places), the carved
// witch hollow with its six tiles, and the sluice frame of the gates snake,
// with their parts and the small pictures in the workroom that open them.
// Positions match data/properties/quest.xml and the puzzles' settings files
// in data/properties/minigames/.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr float kPi = 3.14159265f;

Picture Finish(CPainter& p, float vignette, uint32_t seed)
{
    p.Brush(0.1f, seed);
    p.Grain(0.03f, seed + 1u);
    p.Vignette(vignette);
    return p.ToPicture();
}

// ---- the tool board (change places)

// The hooks of the board, one per tool.
constexpr std::array<float, 5> kHookX{460, 710, 960, 1210, 1460};
constexpr float kHookY = 400;
// The three knobs below the board and the restart lever.
constexpr std::array<float, 3> kKnobX{640, 960, 1280};
constexpr float kKnobY = 740;

// A tool's outline painted on the board (where it belongs) or the tool itself.
void DrawTool(CPainter& p, int tool, float cx, float cy, bool outline)
{
    const Rgba wood = outline ? Hex(0x40301a10) : Hex(0xff8a5a32);
    const Rgba iron = outline ? Hex(0x40301a10) : Hex(0xff8a8e96);
    const Rgba dark = outline ? Hex(0x30201008) : Hex(0xff3a3a40);
    switch (tool)
    {
    case 0: // hammer
        p.Polygon(Rect(cx - 12, cy - 120, cx + 12, cy + 170), wood);
        p.Polygon(Rect(cx - 70, cy - 170, cx + 70, cy - 110), iron);
        p.Polygon(Rect(cx - 70, cy - 170, cx - 50, cy - 110), dark);
        break;
    case 1: // saw
        p.Polygon({{cx - 40, cy - 120}, {cx + 40, cy - 120}, {cx + 20, cy + 170}, {cx - 20, cy + 170}}, iron);
        for (int i = 0; i < 12; ++i)
            p.Polygon({{cx + 20 - float(i) * 1.5f, cy + 160 - float(i) * 24}, {cx + 34 - float(i) * 1.2f, cy + 150 - float(i) * 24},
                       {cx + 22 - float(i) * 1.5f, cy + 140 - float(i) * 24}},
                      dark);
        p.Polygon(Rect(cx - 50, cy - 180, cx + 50, cy - 110), wood);
        p.Ellipse(cx, cy - 145, 24, 16, outline ? Hex(0x01000000) : Hex(0xff2a1c10));
        break;
    case 2: // tongs
        p.Line(cx - 40, cy - 160, cx + 10, cy + 170, 18, iron);
        p.Line(cx + 40, cy - 160, cx - 10, cy + 170, 18, iron);
        p.Ellipse(cx, cy - 10, 16, 16, dark);
        break;
    default: // the two chisels, alike
        p.Polygon(Rect(cx - 20, cy - 170, cx + 20, cy + 10), wood);
        p.Polygon({{cx - 12, cy + 10}, {cx + 12, cy + 10}, {cx + 12, cy + 150}, {cx, cy + 175}, {cx - 12, cy + 150}}, iron);
        p.Polygon(Rect(cx - 24, cy + 4, cx + 24, cy + 18), dark);
        break;
    }
}

Picture ToolBoard()
{
    CPainter p(1920, 1080);
    p.Fill(Mottled(Hex(0x7a6448), 0.18f, 0.006f, 1561u));
    // The board: a pegboard panel in a dark frame.
    p.Polygon(Rect(290, 110, 1630, 660), Hex(0x2a1a0e), 4.0f);
    p.Polygon(Rect(310, 130, 1610, 640), Wood(Hex(0xb08a5a), 60, false, 1562u), 2.0f);
    for (float y = 160; y < 640; y += 40)
        for (float x = 340; x < 1600; x += 40)
            p.Ellipse(x, y, 4, 4, Hex(0x5a4024));
    for (size_t i = 0; i < kHookX.size(); ++i)
    {
        DrawTool(p, int(i), kHookX[i], kHookY, true);
        p.Ellipse(kHookX[i], kHookY - 200, 12, 12, Hex(0x3a3a40));
    }
    // The knob plate below the board: three brass knobs, each turning a set
    // of hooks, and the restart lever on the right.
    p.Polygon(Rect(480, 660, 1440, 820), Wood(Hex(0x4a3020), 30, false, 1563u), 3.0f);
    const std::array<const char*, 3> marks{"123", "345", "1 5"};
    for (size_t k = 0; k < kKnobX.size(); ++k)
    {
        p.Ellipse(kKnobX[k], kKnobY, 66, 66, Hex(0x2a1a0e));
        for (size_t d = 0; d < 5; ++d)
        {
            const bool on = std::string(marks[k]).find(char('1' + d)) != std::string::npos;
            p.Ellipse(kKnobX[k] - 48 + float(d) * 24, kKnobY - 62, 6, 6, on ? Hex(0xffe0b060) : Hex(0xff4a3420));
        }
    }
    p.Polygon(Rect(1460, 660, 1620, 820), Wood(Hex(0x4a3020), 30, true, 1564u), 3.0f);
    return Finish(p, 0.45f, 1565u);
}

Picture ToolPicture(int tool)
{
    return ObjectPicture(160, 380, [tool](CPainter& p) { DrawTool(p, tool, 80, 190, false); });
}

// A brass knob (140 x 140); pressed, it is darker and sunk.
Picture Knob(bool pressed)
{
    return ObjectPicture(140, 140, [pressed](CPainter& p) {
        p.Ellipse(70, 74, 60, 60, Hex(0x80201008), 6.0f);
        p.Ellipse(70, 70, 56, 56, pressed ? Hex(0xff8a6a2a) : Hex(0xffd0a048), 2.0f);
        p.Ellipse(70, 70, 40, 40, pressed ? Hex(0xff6a4a1a) : Hex(0xffe8c070), 2.0f);
        p.Line(70, 34, 70, 106, 10, pressed ? Hex(0xff3a2810) : Hex(0xff6a4a1a));
    });
}

// A soft ring of light round a knob or lever under the pointer.
Picture KnobLight(unsigned w, unsigned h)
{
    return ObjectPicture(w, h, [w, h](CPainter& p) {
        p.Glow(float(w) / 2, float(h) / 2, float(std::min(w, h)) / 2, Hex(0xffffe0a0), 0.7f, 2.4f);
    });
}

// The restart lever (120 x 140): up at rest, down while pressed.
Picture RestartLever(bool down)
{
    return ObjectPicture(120, 140, [down](CPainter& p) {
        p.Polygon(Rect(40, 100, 80, 130), Hex(0xff3a3a40));
        const float tip = down ? 120 : 20;
        p.Line(60, 110, down ? 100 : 30, tip, 14, Hex(0xff8a8e96));
        p.Ellipse(down ? 100 : 30, tip, 16, 16, Hex(0xffb03020));
    });
}

// ---- the witch hollow

constexpr std::array<std::array<float, 2>, 6> kHollowPlaces{
    {{972, 219}, {1225, 402}, {1131, 702}, {813, 704}, {719, 407}, {970, 482}}};
constexpr std::array<std::array<float, 2>, 4> kHollowButtons{{{520, 300}, {1400, 300}, {520, 700}, {1400, 700}}};

// The symbol carved in tile n: a ring of n + 1 dots about a centre.
void TileSymbol(CPainter& p, int n, float cx, float cy, const Rgba& colour)
{
    for (int d = 0; d <= n; ++d)
    {
        const float a = -kPi / 2 + 2.0f * kPi * float(d) / float(n + 1);
        const float r = n == 0 ? 0.0f : 38.0f;
        p.Ellipse(cx + r * std::cos(a), cy + r * std::sin(a), 12, 12, colour);
    }
}

Picture Hollow()
{
    CPainter p(1920, 1080);
    p.Fill(Wood(Hex(0x3a2414), 80, true, 1571u));
    // The hollow carved in the stump: a round bowl with a rim of bark.
    p.Ellipse(970, 470, 420, 400, Hex(0x1a0e06), 6.0f);
    p.Ellipse(970, 470, 390, 370, Mottled(Hex(0x6a4424), 0.25f, 0.01f, 1572u), 3.0f);
    for (int ring = 1; ring < 8; ++ring)
        p.Ellipse(970, 470, 50.0f * float(ring), 47.0f * float(ring), Hex(0x182a1a0e), 1.0f);
    // The sockets: each shows, faintly, the symbol of the tile that belongs there.
    for (size_t i = 0; i < kHollowPlaces.size(); ++i)
    {
        const float x = kHollowPlaces[i][0], y = kHollowPlaces[i][1];
        p.Ellipse(x, y, 86, 86, Hex(0xff24160a), 2.0f);
        TileSymbol(p, int(i), x, y, Hex(0x60c0a060));
    }
    // The ropes' pulley beam over the hollow.
    p.Polygon(Rect(500, 40, 1440, 80), Wood(Hex(0x5a3a20), 30, false, 1573u), 2.0f);
    for (const auto& b : kHollowButtons)
        p.Ellipse(b[0], b[1], 96, 96, Hex(0xff24160a), 3.0f);
    return Finish(p, 0.5f, 1574u);
}

Picture Tile(int n, bool lit)
{
    return ObjectPicture(160, 160, [n, lit](CPainter& p) {
        if (lit)
            p.Glow(80, 80, 80, Hex(0xffa0ffb0), 0.8f, 2.0f);
        p.Ellipse(80, 80, 70, 70, lit ? Hex(0xffd8e8b0) : Hex(0xffb09068), 2.0f);
        p.Ellipse(80, 80, 58, 58, lit ? Hex(0xfff0f8d0) : Hex(0xffc8a880), 2.0f);
        TileSymbol(p, n, 80, 80, lit ? Hex(0xff2a6a30) : Hex(0xff4a2a10));
    });
}

// A button of the hollow: a carved wheel with four spokes (180 x 180).
Picture HollowWheel()
{
    return ObjectPicture(180, 180, [](CPainter& p) {
        p.Ellipse(90, 90, 84, 84, Hex(0xff5a3a1a), 2.0f);
        p.Ellipse(90, 90, 70, 70, Hex(0xff9a6a38), 2.0f);
        for (int s = 0; s < 4; ++s)
        {
            const float a = float(s) * kPi / 2;
            p.Line(90, 90, 90 + 70 * std::cos(a), 90 + 70 * std::sin(a), 12, Hex(0xff4a2a10));
        }
        p.Ellipse(90, 90, 20, 20, Hex(0xffd0a048));
    });
}

// The ropes: a twisted rope across the beam (900 x 40).
Picture Rope()
{
    return ObjectPicture(900, 40, [](CPainter& p) {
        for (float x = 0; x < 900; x += 18)
            p.Polygon({{x, 8}, {x + 12, 8}, {x + 22, 32}, {x + 10, 32}}, Hex(0xffc0a070));
    });
}

// ---- the gates snake

// Cell (row, column), border counted, has its centre at (740 + 110 c, 230 + 110 r).
constexpr float kCellX0 = 740, kCellY0 = 230, kPitch = 110;

Picture Sluice()
{
    CPainter p(1920, 1080);
    p.Fill(Stone(Hex(0x5a5450), Hex(0x2a2624), 60, 1581u));
    // The frame: a water channel of five by five slots.
    p.Polygon(Rect(kCellX0 - 80, kCellY0 - 80, kCellX0 + 4 * kPitch + 80, kCellY0 + 4 * kPitch + 80),
              Wood(Hex(0x4a3020), 40, false, 1582u), 4.0f);
    p.Polygon(Rect(kCellX0 - 60, kCellY0 - 60, kCellX0 + 4 * kPitch + 60, kCellY0 + 4 * kPitch + 60),
              Gradient({{kCellY0 - 60, Hex(0x1a3a4a)}, {kCellY0 + 4 * kPitch + 60, Hex(0x0e2430)}}), 3.0f);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
        {
            const float x = kCellX0 + kPitch * float(c), y = kCellY0 + kPitch * float(r);
            const bool border = r == 0 || c == 0 || r == 4 || c == 4;
            p.Polygon(Rect(x - 50, y - 50, x + 50, y + 50), border ? Hex(0x60102028) : Hex(0xa0081820), 2.0f);
        }
    // The lever tracks beside the buttons.
    for (int n = 1; n <= 3; ++n)
    {
        const float x = kCellX0 + kPitch * float(n), y = kCellY0 + kPitch * float(n);
        p.Line(x, 0, x, 150, 8, Hex(0xff2a2a2e));
        p.Line(x, 740, x, 960, 8, Hex(0xff2a2a2e));
        p.Line(370, y, 590, y, 8, Hex(0xff2a2a2e));
        p.Line(1330, y, 1550, y, 8, Hex(0xff2a2a2e));
    }
    return Finish(p, 0.5f, 1583u);
}

Picture Chip(bool marked)
{
    return ObjectPicture(100, 100, [marked](CPainter& p) {
        p.Polygon(Rect(4, 4, 96, 96), Hex(0xff2a1a0e), 2.0f);
        p.Polygon(Rect(8, 8, 92, 92), Wood(Hex(0xffb08050), 20, false, marked ? 1584u : 1585u), 1.5f);
        if (marked)
        {
            p.Ellipse(50, 50, 26, 26, Hex(0xff1a2a6a), 2.0f);
            p.Polygon({{50, 30}, {66, 58}, {34, 58}}, Hex(0xffe0e8ff));
        }
    });
}

// A push button with an arrow (90 x 90): at rest, under the pointer, pressed or blocked.
Picture GateButton(int direction, int look)
{
    return ObjectPicture(90, 90, [direction, look](CPainter& p) {
        const Rgba face = look == 0 ? Hex(0xff8a8e96) : look == 1 ? Hex(0xffd0d8e0) : Hex(0xff4a4c50);
        p.Ellipse(45, 45, 42, 42, Hex(0xff2a2a2e), 2.0f);
        p.Ellipse(45, 45, 36, 36, face, 2.0f);
        // Up, down, left, right.
        const float ax[] = {0, 0, -1, 1}, ay[] = {-1, 1, 0, 0};
        const float dx = ax[direction], dy = ay[direction];
        p.Polygon({{45 + 22 * dx, 45 + 22 * dy}, {45 - 14 * dx + 14 * dy, 45 - 14 * dy + 14 * dx},
                   {45 - 14 * dx - 14 * dy, 45 - 14 * dy - 14 * dx}},
                  look == 2 ? Hex(0xff2a2a2e) : Hex(0xff7a2a14));
    });
}

Picture GateLever()
{
    return ObjectPicture(40, 40, [](CPainter& p) {
        p.Ellipse(20, 20, 17, 17, Hex(0xff2a1a0e), 2.0f);
        p.Ellipse(20, 20, 13, 13, Hex(0xffd0a048), 2.0f);
    });
}

// The unlit and lit marks of a target, and the light a lit target gives.
Picture Mark(bool lit)
{
    return ObjectPicture(36, 36, [lit](CPainter& p) {
        p.Ellipse(18, 18, 15, 15, Hex(0xff1a1a1a), 2.0f);
        p.Ellipse(18, 18, 11, 11, lit ? Hex(0xff50e060) : Hex(0xffc03020), 2.0f);
    });
}

Picture TargetRay()
{
    return ObjectPicture(130, 130, [](CPainter& p) { p.Glow(65, 65, 65, Hex(0xffa0d0ff), 0.9f, 1.8f); });
}

// ---- the workroom's pictures that open the puzzles

// The witch hollow's stump on the bench (180 x 160).
void BenchStump(CPainter& p)
{
    p.Ellipse(90, 140, 80, 14, WithAlpha(Hex(0x0c0804), 0.5f), 8.0f);
    p.Polygon(Rect(20, 50, 160, 140), Wood(Hex(0x5a3a20), 20, true, 1591u));
    p.Ellipse(90, 50, 70, 26, Hex(0xff8a6a40));
    p.Ellipse(90, 50, 44, 16, Hex(0xff3a2410));
    for (int i = 0; i < 6; ++i)
        p.Ellipse(90 + 30 * std::cos(float(i)), 50 + 10 * std::sin(float(i)), 5, 3, Hex(0xffd8c890));
}

// The gates snake's sluice box on the bench (220 x 130).
void BenchSluice(CPainter& p)
{
    p.Ellipse(110, 118, 100, 12, WithAlpha(Hex(0x0c0804), 0.5f), 8.0f);
    p.Polygon(Rect(10, 20, 210, 115), Wood(Hex(0x4a3020), 20, false, 1592u));
    p.Polygon(Rect(30, 34, 190, 100), Hex(0xff1a3a4a));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.Polygon(Rect(60 + 34 * float(c), 40 + 20 * float(r), 88 + 34 * float(c), 56 + 20 * float(r)),
                      Hex(0xffb08050));
}

} // namespace

std::vector<ScenePicture> Level2WorkroomPuzzlesPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/tool_board.jpg", ToolBoard()});
    for (int t = 0; t < 5; ++t)
        out.push_back({"level2/tool_" + std::to_string(t + 1) + ".png", ToolPicture(t)});
    out.push_back({"level2/tool_knob.png", Knob(false)});
    out.push_back({"level2/tool_knob_press.png", Knob(true)});
    out.push_back({"level2/tool_knob_light.png", KnobLight(180, 180)});
    out.push_back({"level2/tool_restart.png", RestartLever(false)});
    out.push_back({"level2/tool_restart_press.png", RestartLever(true)});
    out.push_back({"level2/tool_restart_light.png", KnobLight(160, 180)});
    out.push_back({"level2/hollow.jpg", Hollow()});
    for (int t = 0; t < 6; ++t)
    {
        out.push_back({"level2/hollow_tile_" + std::to_string(t + 1) + ".png", Tile(t, false)});
        out.push_back({"level2/hollow_tile_lit_" + std::to_string(t + 1) + ".png", Tile(t, true)});
    }
    out.push_back({"level2/hollow_wheel.png", HollowWheel()});
    out.push_back({"level2/hollow_wheel_light.png", KnobLight(220, 220)});
    out.push_back({"level2/hollow_rope.png", Rope()});
    out.push_back({"level2/sluice.jpg", Sluice()});
    out.push_back({"level2/sluice_chip.png", Chip(false)});
    out.push_back({"level2/sluice_chip_marked.png", Chip(true)});
    const char* directions[] = {"up", "down", "left", "right"};
    const char* looks[] = {"normal", "on", "press"};
    for (int d = 0; d < 4; ++d)
        for (int l = 0; l < 3; ++l)
            out.push_back({std::string("level2/sluice_") + directions[d] + "_" + looks[l] + ".png", GateButton(d, l)});
    out.push_back({"level2/sluice_lever.png", GateLever()});
    out.push_back({"level2/sluice_mark_red.png", Mark(false)});
    out.push_back({"level2/sluice_mark_green.png", Mark(true)});
    out.push_back({"level2/sluice_ray.png", TargetRay()});
    out.push_back({"level2/workroom_stump.png", ObjectPicture(180, 160, BenchStump)});
    out.push_back({"level2/workroom_sluice.png", ObjectPicture(220, 130, BenchSluice)});
    return out;
}

} // namespace mw::tools
