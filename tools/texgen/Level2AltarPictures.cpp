// Level2's little stone altar by the mill pond, close up: a slab of old
// stone with nine sockets where the crystals stand (their places match
// game/minigames/AltarGame.cpp), the crystal the puzzle turns and draws in
// each socket, the ray of light a shining crystal sends, and the altar lit
// as it shows once every crystal shines.

#include <cmath>
#include <vector>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr float kPi = 3.14159265f;
const float kSockets[9][2] = {{600, 334}, {868, 312}, {1065, 313}, {1358, 321}, {1125, 499},
                              {1203, 773}, {966, 616}, {729, 773}, {806, 500}};

// The altar's slab at dusk: moss at its edges, a carved ring round each socket.
Picture AltarFront()
{
    CPainter p(1920, 1080);
    p.Fill(Gradient({{0, Hex(0x1a2032)}, {1080, Hex(0x0c1018)}}));
    p.Polygon({{360, 160}, {1600, 140}, {1680, 980}, {300, 1000}}, Stone(Hex(0x6a6a70), Hex(0x3a3a40), 180, 1951u));
    p.Polygon({{400, 200}, {1560, 184}, {1630, 940}, {350, 956}}, Mottled(Hex(0x7a7a80), 0.18f, 0.01f, 1952u));
    for (const auto& s : kSockets)
    {
        p.Ellipse(s[0], s[1], 78, 78, Hex(0x3a3a42));
        p.Ellipse(s[0], s[1], 66, 66, Mottled(Hex(0x55555e), 0.2f, 0.05f, 1953u));
        p.Ellipse(s[0], s[1], 22, 22, Hex(0x202026));
    }
    for (float x = 320; x < 1680; x += 90)
        p.Ellipse(x, 990 + 10 * std::sin(x * 0.03f), 60, 24, Hex(0x2e4a26));
    p.Glow(600, 334, 500, Hex(0x9fd0ff), 0.15f, 1.8f);
    p.Brush(0.08f, 1954u);
    p.Grain(0.03f, 1955u);
    p.Vignette(0.55f);
    return p.ToPicture();
}

// 120 x 120: a crystal seen from above, a six-sided prism whose bright edge
// points at the angle it stands at (to the right when unturned).
void Crystal(CPainter& p)
{
    std::vector<Vec2> hexagon;
    for (int k = 0; k < 6; ++k)
    {
        const float a = float(k) * kPi / 3.0f;
        hexagon.push_back({60 + 46 * std::cos(a), 60 + 46 * std::sin(a)});
    }
    p.Polygon(hexagon, Mottled(Hex(0x7fb8e8), 0.2f, 0.08f, 1956u));
    p.Polygon({{60, 60}, {106, 60}, {83, 20}}, Hex(0xd8f0ff));
    p.Polygon({{60, 60}, {106, 60}, {83, 100}}, Hex(0x4a88c0));
    p.Ellipse(60, 60, 10, 10, Hex(0xf0fbff));
}

// 280 x 24: a ray of light that starts at the left edge (the crystal's centre) and fades out.
void Ray(CPainter& p)
{
    for (int i = 0; i < 28; ++i)
    {
        const float x0 = float(i) * 10.0f;
        p.Line(x0, 12, x0 + 10, 12, 10.0f - float(i) * 0.2f, Rgba{0.86f, 0.94f, 1.0f, 0.9f - float(i) * 0.025f}, 4.0f);
    }
}

// 1100 x 620 over the sockets from (420, 220): the nine crystals standing
// straight and shining, each ray of its first position drawn, as the altar
// shows them once the puzzle is solved (the puzzle draws them while it runs).
void AltarLit(CPainter& p)
{
    const std::vector<std::vector<float>> rays = {{0.0f}, {0.0f}, {4.3897f, 0.0f}, {2.5062f}, {2.5062f, 4.3897f},
                                                  {4.3897f}, {2.6062f, 0.5797f}, {5.0024f}, {0.5797f, 3.8212f, 5.0524f}};
    for (size_t i = 0; i < 9; ++i)
    {
        const float x = kSockets[i][0] - 420, y = kSockets[i][1] - 220;
        p.Glow(x, y, 120, Hex(0xbfe4ff), 0.6f, 1.5f);
        for (size_t k = 0; k < rays[i].size(); ++k)
        {
            const float length = i == 8 && k == 2 ? 560.0f : 280.0f;
            p.Line(x, y, x + length * std::cos(rays[i][k]), y + length * std::sin(rays[i][k]), 8,
                   Rgba{0.86f, 0.94f, 1.0f, 0.75f}, 4.0f);
        }
    }
    for (size_t i = 0; i < 9; ++i)
    {
        p.SetTransform(1.0f, kSockets[i][0] - 420 - 60, kSockets[i][1] - 220 - 60);
        Crystal(p);
    }
    p.SetTransform(1.0f, 0.0f, 0.0f);
}

} // namespace

std::vector<ScenePicture> Level2AltarPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/pond_altar.jpg", AltarFront()});
    out.push_back({"level2/altar_crystal.png", ObjectPicture(120, 120, Crystal)});
    out.push_back({"level2/altar_ray.png", ObjectPicture(280, 24, Ray)});
    out.push_back({"level2/altar_lit.png", ObjectPicture(1100, 620, AltarLit)});
    return out;
}

} // namespace mw::tools
