// Level2's wall lock in the gear room, close up: the stone wall with its
// six lock plates' sockets, the closed plates (each with the colour of the
// key that fits it), the plate as it opens, the six keys, and the wall's
// hidden niche shown once every lock is open. Positions match
// data/properties/quest.xml (ms_wall_lock) and the lock's clips in
// data/properties/clips.xml.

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
// The locks' centres in the scene, lock 1 first.
constexpr Vec2 kLocks[6] = {{468, 232}, {955, 854}, {1444, 236}, {957, 167}, {675, 550}, {1240, 544}};
// The colour of key i and of the rim of lock i.
constexpr uint32_t kColours[6] = {0xc83a30, 0x3a6ad0, 0x3aa04a, 0xe0b030, 0x9a4ac8, 0x30b0b0};
constexpr int kPlateW = 120, kPlateH = 150;
constexpr int kKeyW = 170, kKeyH = 70;

Picture Wall()
{
    CPainter p(1920, 1080);
    p.Fill(Stone(Hex(0x6a6258), Hex(0x3a342c), 90, 1811u));
    // The iron frame the locks sit in.
    p.Polygon(Rect(300, 90, 1620, 700), WithAlpha(Hex(0x2a2622), 0.55f), 8);
    for (const Vec2& lock : kLocks)
    {
        p.Ellipse(lock.X, lock.Y, 78, 92, WithAlpha(Hex(0x1a1612), 0.8f), 6);
        p.Ellipse(lock.X, lock.Y, 70, 84, Mottled(Hex(0x3a3632), 0.2f, 0.05f, 1812u));
    }
    // The ledge the keys lie on.
    p.Polygon(Rect(280, 650, 1640, 760), Wood(Hex(0x5a3a20), 36, false, 1813u));
    p.Polygon(Rect(280, 650, 1640, 662), Hex(0x7a5430));
    p.Glow(960, 300, 1000, Hex(0xffc880), 0.16f, 1.6f);
    p.Brush(0.08f, 1814u);
    p.Grain(0.03f, 1815u);
    p.Vignette(0.55f);
    return p.ToPicture();
}

// A lock plate: iron with a rim of its key's colour and a keyhole.
Picture Plate(uint32_t colour, bool open)
{
    return ObjectPicture(kPlateW, kPlateH, [colour, open](CPainter& p) {
        const float cx = kPlateW * 0.5f, cy = kPlateH * 0.5f;
        p.Ellipse(cx, cy, 58, 73, Hex(colour));
        p.Ellipse(cx, cy, 50, 65, Mottled(Hex(0x5a5650), 0.25f, 0.06f, 1816u));
        for (int i = 0; i < 4; ++i)
        {
            const float a = float(i) * kPi / 2.0f + kPi / 4.0f;
            p.Ellipse(cx + 36 * std::cos(a), cy + 48 * std::sin(a), 5, 5, Hex(0x8a8680));
        }
        if (open)
        {
            // The keyhole turned: a bright slot across the plate.
            p.Polygon(Rect(cx - 34, cy - 8, cx + 34, cy + 8), Hex(0xffe8a0));
            p.Glow(cx, cy, 50, Hex(0xfff0c0), 0.6f);
        }
        else
        {
            p.Ellipse(cx, cy - 14, 13, 13, Hex(0x100c08));
            p.Polygon({{cx - 8, cy - 10}, {cx + 8, cy - 10}, {cx + 12, cy + 26}, {cx - 12, cy + 26}}, Hex(0x100c08));
        }
    });
}

// A key lying along x: its bow of the key's colour at the left.
Picture Key(uint32_t colour, int index)
{
    return ObjectPicture(kKeyW, kKeyH, [colour, index](CPainter& p) {
        const float cy = kKeyH * 0.5f;
        const Rgba iron = Hex(0x8a8078);
        p.Ellipse(34, cy, 28, 28, Hex(colour));
        p.Ellipse(34, cy, 12, 12, Hex(0x2a2420));
        p.Polygon(Rect(60, cy - 6, 150, cy + 6), iron);
        // Each key's bit has its own teeth.
        for (int t = 0; t <= index % 3; ++t)
            p.Polygon(Rect(126 - 14 * float(t), cy + 6, 136 - 14 * float(t), cy + 20 + 4 * float((index + t) % 2)), iron);
        p.Polygon(Rect(146, cy - 6, 158, cy + 22), iron);
        p.Line(62, cy - 5, 148, cy - 5, 2, WithAlpha(Hex(0xffffff), 0.35f));
    });
}

// The wall's niche behind the locks, opened: a moon stone on velvet.
Picture Niche()
{
    return ObjectPicture(520, 360, [](CPainter& p) {
        p.Polygon(Rect(10, 10, 510, 350), Hex(0x2a2018), 8);
        p.Polygon(Rect(30, 30, 490, 330), Mottled(Hex(0x5a1830), 0.25f, 0.03f, 1817u));
        p.Glow(260, 180, 160, Hex(0xd0e0ff), 0.7f);
        p.Ellipse(260, 180, 64, 64, Hex(0xe8eef8));
        p.Ellipse(284, 168, 54, 58, Hex(0x5a1830));
    });
}

} // namespace

std::vector<ScenePicture> Level2WallLockPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/wall_lock_wall.jpg", Wall()});
    for (int i = 0; i < 6; ++i)
    {
        const std::string n = std::to_string(i + 1);
        out.push_back({"level2/wall_lock_plate_" + n + ".png", Plate(kColours[i], false)});
        out.push_back({"level2/wall_lock_open_" + n + ".png", Plate(kColours[i], true)});
        out.push_back({"level2/wall_key_" + n + ".png", Key(kColours[i], i)});
    }
    out.push_back({"level2/wall_lock_niche.png", Niche()});
    return out;
}

} // namespace mw::tools
