// The brewing room of the Progress quest: the witch's fireplace with its cold
// hearth, the work tables either side and, on the mantel, the recipe book
// and the flask rack; the open book, the flask stand and the close-ups of
// the five stations that sit on miniscenes (mortar slab, chopping board,
// alembic bench, grater tray, cauldron from above); and the skip button of
// the brewing window. The rectangles match data/properties/quest.xml.

#include <cmath>
#include <string>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

// The painted look: brush streaks, grain, darker corners.
Picture Painted(CPainter& p, float vignette, uint32_t seed)
{
    p.Brush(0.12f, seed);
    p.Grain(0.03f, seed + 1u);
    p.Vignette(vignette);
    return p.ToPicture();
}

// A table top from x0 to x1 whose front edge is at y, with two legs.
void Table(CPainter& p, float x0, float x1, float y, uint32_t seed)
{
    p.Polygon(Rect(x0, y - 40, x1, y), Wood(Hex(0x7a5434), 20, false, seed), 2.0f);
    p.Polygon(Rect(x0, y, x1, y + 22), Hex(0x3e2816), 2.0f);
    for (float lx : {x0 + 30, x1 - 60})
        p.Polygon(Rect(lx, y + 22, lx + 30, 1080), Wood(Hex(0x4a3020), 30, true, seed + 1u), 2.0f);
}

Picture Fireplace()
{
    CPainter p(1920, 1080);
    p.Fill(Mottled(Hex(0x5a4438), 0.25f, 0.004f, 401u));
    p.Polygon(Rect(0, 860, 1920, 1080), Stone(Hex(0x5a4e48), Hex(0x221a16), 50, 402u));
    // The chimney breast, its mantel shelf and the hearth's dark mouth.
    p.Polygon(Rect(520, 0, 1400, 900), Stone(Hex(0x7a6a60), Hex(0x2a201c), 44, 403u), 3.0f);
    p.Polygon(Rect(480, 380, 1440, 430), Wood(Hex(0x4a2e1c), 50, false, 404u));
    p.Polygon(Rect(640, 470, 1280, 880), Hex(0x140c08), 4.0f);
    p.Ellipse(960, 470, 320, 90, Hex(0x140c08), 4.0f);
    // Cold logs on grey ash: the bellows light the fire.
    p.Ellipse(960, 866, 250, 22, Hex(0x3a3634), 8.0f);
    for (int i = 0; i < 3; ++i)
    {
        const float y = 846 - float(i) * 16.0f, x = 880 + float(i % 2) * 60.0f;
        p.Polygon({{x - 120, y + 10}, {x + 130, y - 6}, {x + 134, y + 14}, {x - 116, y + 30}},
                  Wood(Hex(0x4a3222), 12, false, 405u + unsigned(i)), 3.0f);
    }
    p.Glow(960, 850, 120, Hex(0xa04818), 0.25f, 2.0f);
    // The cauldron on its chain.
    p.Line(960, 470, 960, 620, 8, Hex(0x2a2a2e));
    p.Ellipse(960, 700, 190, 140, Mottled(Hex(0x2a2a30), 0.2f, 0.03f, 406u), 3.0f);
    p.Ellipse(960, 600, 180, 36, Hex(0x1a1a20));
    p.Ellipse(960, 604, 164, 28, Hex(0x3a5a30));
    // On the mantel: the recipe book (left) and the flask rack (right).
    p.Polygon(Rect(580, 318, 780, 380), Hex(0x5a1e1a), 3.0f);
    p.Polygon(Rect(586, 308, 774, 322), Hex(0xe8dcb8), 2.0f);
    p.Line(680, 318, 680, 380, 4, Hex(0xc8a040));
    p.Polygon(Rect(1130, 360, 1370, 380), Wood(Hex(0x6a4a2c), 10, false, 407u), 2.0f);
    for (int i = 0; i < 3; ++i)
    {
        const float fx = 1170.0f + float(i) * 80.0f;
        const Rgba c = Mix(Hex(0x6a2a8a), Hex(0x2a8a6a), float(i) * 0.5f);
        p.Ellipse(fx, 330, 26, 30, WithAlpha(c, 0.8f), 2.0f);
        p.Polygon(Rect(fx - 7, 270, fx + 7, 304), WithAlpha(c, 0.8f), 2.0f);
        p.Polygon(Rect(fx - 9, 262, fx + 9, 272), Hex(0x8a6a4a), 1.5f);
    }
    // Shelves of bottles high on both walls.
    for (float sx : {120.0f, 1500.0f})
    {
        p.Polygon(Rect(sx, 320, sx + 300, 338), Wood(Hex(0x6a4a2c), 18, false, 408u));
        for (int i = 0; i < 5; ++i)
        {
            const float bx = sx + 20.0f + float(i) * 56.0f, bh = 60.0f + 40.0f * Hash01(i, int(sx), 409);
            const Rgba c = Mix(Hex(0x8a3a6a), Hex(0x3a8a9a), Hash01(i, int(sx), 410));
            p.Polygon(Rect(bx, 320 - bh, bx + 34, 320), WithAlpha(c, 0.85f), 2.0f);
            p.Polygon(Rect(bx + 10, 320 - bh - 20, bx + 24, 320 - bh), Hex(0x6a5a4a));
        }
    }
    // The work tables: mortar and board go on the left one, the alembic and
    // the grater on the right one.
    Table(p, 70, 530, 840, 411u);
    Table(p, 1400, 1880, 840, 412u);
    return Painted(p, 0.5f, 413u);
}

// The open recipe book on the desk: two blank pages for its tabs and pictures.
Picture Book()
{
    CPainter p(1920, 1080);
    p.Fill(Wood(Hex(0x5a3a22), 90, false, 420u));
    p.Polygon(Rect(340, 140, 1580, 910), Hex(0x4a1a16), 6.0f);
    for (float x0 : {380.0f, 972.0f})
        p.Polygon(Rect(x0, 170, x0 + 568, 880), Mottled(Hex(0xeadcb4), 0.12f, 0.01f, 421u + unsigned(x0)), 3.0f);
    p.Line(960, 170, 960, 880, 10, Hex(0x8a7a5a), 6.0f);
    return Painted(p, 0.45f, 423u);
}

// The flask stand: three shelves in a dark wooden frame.
Picture PotionStand()
{
    CPainter p(1920, 1080);
    p.Fill(Mottled(Hex(0x4a3a32), 0.2f, 0.005f, 430u));
    p.Polygon(Rect(440, 140, 1480, 900), Wood(Hex(0x3a2416), 40, true, 431u), 4.0f);
    p.Polygon(Rect(470, 170, 1450, 870), Hex(0x20140c), 3.0f);
    for (float y : {380.0f, 620.0f, 860.0f})
        p.Polygon(Rect(470, y - 18, 1450, y), Wood(Hex(0x7a5434), 18, false, 432u + unsigned(y)), 2.0f);
    return Painted(p, 0.5f, 434u);
}

// A station's close-up: the table seen from above with the station's base.
template <class Base>
Picture CloseUp(uint32_t seed, const Base& base)
{
    CPainter p(1920, 1080);
    p.Fill(Wood(Hex(0x6a4a2e), 120, false, seed));
    base(p);
    return Painted(p, 0.55f, seed + 1u);
}

Picture Crush()
{
    return CloseUp(440u, [](CPainter& p) {
        p.Ellipse(960, 500, 520, 300, Stone(Hex(0x807a72), Hex(0x504a44), 200, 441u), 6.0f);
    });
}

Picture Cut()
{
    return CloseUp(450u, [](CPainter& p) {
        p.Polygon(Rect(420, 220, 1500, 780), Wood(Hex(0xb08a5a), 60, false, 451u), 8.0f);
        p.Ellipse(1440, 500, 24, 24, Hex(0x4a3018));
    });
}

Picture Distill()
{
    return CloseUp(460u, [](CPainter& p) {
        p.Polygon(Rect(380, 200, 1540, 800), Stone(Hex(0x6a625a), Hex(0x3a342e), 80, 461u), 6.0f);
        p.Ellipse(760, 600, 120, 40, Hex(0x2a2420), 4.0f);
        p.Glow(760, 600, 90, Hex(0x3a6aff), 0.2f);
    });
}

Picture Grate()
{
    return CloseUp(470u, [](CPainter& p) {
        p.Polygon(Rect(440, 240, 1480, 780), Hex(0x8a8a90), 6.0f);
        p.Polygon(Rect(470, 270, 1450, 750), Mottled(Hex(0x6a6a72), 0.15f, 0.02f, 471u), 4.0f);
    });
}

Picture Stir()
{
    CPainter p(1920, 1080);
    p.Fill(Stone(Hex(0x5a4e48), Hex(0x221a16), 60, 480u));
    p.Glow(960, 520, 620, Hex(0xff7a2a), 0.35f, 1.5f);
    p.Ellipse(960, 500, 560, 360, Hex(0x1a1a20), 6.0f);
    p.Ellipse(960, 500, 500, 310, Mottled(Hex(0x3a6a30), 0.25f, 0.01f, 481u), 6.0f);
    return Painted(p, 0.5f, 482u);
}

// The brewing window's skip button: a plate 200 x 90 with a recharge bar.
Picture SkipPlate(bool lit)
{
    return ObjectPicture(200, 90, [lit](CPainter& p) {
        p.Polygon(Rect(4, 4, 196, 86), Hex(lit ? 0x8a5a2a : 0x4a3a2e), 6.0f);
        p.Polygon(Rect(12, 12, 188, 78), Hex(lit ? 0xc88a3a : 0x2a201a), 4.0f);
        if (lit)
            p.Glow(100, 45, 80, Hex(0xffe0a0), 0.4f);
    });
}

Picture SkipFill()
{
    return ObjectPicture(176, 66, [](CPainter& p) { p.Polygon(Rect(0, 0, 176, 66), Hex(0x6a8a3a), 2.0f); });
}

} // namespace

std::vector<ScenePicture> BrewingRoomPictures()
{
    return {
        {"progress/fireplace.jpg", Fireplace()},
        {"progress/book.jpg", Book()},
        {"progress/potion_stand.jpg", PotionStand()},
        {"progress/crush.jpg", Crush()},
        {"progress/cut.jpg", Cut()},
        {"progress/distill.jpg", Distill()},
        {"progress/grate.jpg", Grate()},
        {"progress/stir.jpg", Stir()},
        {"progress/skip_plate.png", SkipPlate(false)},
        {"progress/skip_plate_lit.png", SkipPlate(true)},
        {"progress/skip_fill.png", SkipFill()},
    };
}

} // namespace mw::tools
