// The miller's counting frame in the loft: the frame with its seven rods,
// the beads in their three colours and the gold they turn in the end, the
// note pinned beside the frame and the coin found behind it. Bead places
// match data/properties/minigames/abacus_game.xml (first bead at (660, 300),
// 100 apart along a row, 90 down a column).

#include <algorithm>
#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"
#include "tools/texgen/SceneMaterials.h"

namespace mw::tools
{
namespace
{

constexpr float kFirstX = 660, kFirstY = 300, kPitchX = 100, kPitchY = 90;

Picture CountingFrame()
{
    CPainter p(1920, 1080);
    p.Fill(Wood(Hex(0x3a2a1c), 110, true, 1301u));
    // The frame: two uprights, a top and a bottom beam, dark behind the rods.
    p.Polygon(Rect(540, 200, 1380, 850), Wood(Hex(0x6e4a2a), 36, false, 1302u), 3.0f);
    p.Polygon(Rect(580, 240, 1340, 810), Hex(0x1e140c), 2.0f);
    p.Glow(960, 520, 520, Hex(0xffc070), 0.12f, 1.5f);
    for (int c = 0; c < 7; ++c)
    {
        const float x = kFirstX + kPitchX * float(c);
        p.Line(x, 242, x, 808, 8, Hex(0xb08a4a));
        p.Line(x - 2, 242, x - 2, 808, 2, Hex(0xe8c88a));
    }
    // Brass corners and the mill's mark on the top beam.
    for (float cx : {560.0f, 1360.0f})
        for (float cy : {220.0f, 830.0f})
            p.Ellipse(cx, cy, 22, 22, Mottled(Hex(0xb88a3c), 0.2f, 0.05f, 1303u));
    p.Ellipse(960, 220, 40, 14, Hex(0x2a1c10));
    // The pin the note hangs on.
    p.Ellipse(1560, 330, 8, 8, Hex(0x9a9aa4));
    p.Brush(0.1f, 1304u);
    p.Grain(0.03f, 1305u);
    p.Vignette(0.5f);
    return p.ToPicture();
}

// A bead of 84 x 64 centred at (cx, cy): a flattened sphere with a highlight
// and the rod's hole.
void PaintBead(CPainter& p, float cx, float cy, Rgba colour)
{
    p.Ellipse(cx, cy, 40, 29, Scale(colour, 0.55f), 1.5f);
    p.Ellipse(cx - 2, cy - 2, 36, 25, [colour, cx, cy](float x, float y) {
        const float d = std::hypot(x - (cx - 12.0f), y - (cy - 12.0f)) / 40.0f;
        return Mix(Scale(colour, 1.25f), Scale(colour, 0.7f), std::clamp(d, 0.0f, 1.0f));
    });
    p.Ellipse(cx - 12, cy - 12, 10, 5, WithAlpha(Hex(0xffffff), 0.55f), 3.0f);
    p.Polygon(Rect(cx - 4, cy - 32, cx + 4, cy - 26), Hex(0xb08a4a), 0.8f);
    p.Polygon(Rect(cx - 4, cy + 26, cx + 4, cy + 32), Hex(0xb08a4a), 0.8f);
}

Picture Bead(Rgba colour)
{
    CPainter p(84, 64);
    PaintBead(p, 42, 32, colour);
    return p.ToPicture();
}

// The note pinned beside the frame, 220 x 160: the colours of each column
// in little marks, the miller's reminder of the count.
Picture Note()
{
    CPainter p(220, 160);
    p.Polygon({{6, 10}, {212, 4}, {216, 150}, {10, 156}}, Mottled(Hex(0xe8dcb4), 0.12f, 0.05f, 1311u));
    for (int row = 0; row < 4; ++row)
        p.Line(24, 40.0f + 28.0f * float(row), 196, 36.0f + 28.0f * float(row), 3, Hex(0x5a4a3a));
    const uint32_t marks[3] = {0xb02a20, 0xf0ece0, 0x1a1a1e};
    for (int i = 0; i < 7; ++i)
        p.Ellipse(36.0f + 24.0f * float(i), 24, 8, 6, Hex(marks[i % 3]), 1.0f);
    p.Ellipse(110, 8, 6, 6, Hex(0x9a9aa4));
    return p.ToPicture();
}

// The miller's brass coin, 96 x 96, that the solved frame lets fall.
Picture Coin()
{
    CPainter p(96, 96);
    p.Glow(48, 48, 48, Hex(0xffe0a0), 0.6f, 1.6f);
    p.Ellipse(48, 48, 34, 34, Hex(0x7a5a1c), 1.5f);
    p.Ellipse(48, 48, 30, 30, Mottled(Hex(0xd8a848), 0.2f, 0.08f, 1321u));
    p.Ellipse(48, 48, 18, 18, WithAlpha(Hex(0x7a5a1c), 0.6f), 2.0f);
    p.Ellipse(40, 38, 8, 5, WithAlpha(Hex(0xffffff), 0.5f), 3.0f);
    return p.ToPicture();
}

// The solved frame's beads, 700 x 540 over the rods (placed at (960, 525)):
// the white beads of the miller's count stay white, the others shine gold as
// the closing animation leaves them. The count is red, white, black, over
// and over, bead after bead (abacus_game.xml's true_value).
Picture SolvedBeads()
{
    CPainter p(700, 540);
    p.SetTransform(1.0f, -610.0f, -255.0f);
    for (int n = 0; n < 42; ++n)
        PaintBead(p, kFirstX + kPitchX * float(n % 7), kFirstY + kPitchY * float(n / 7),
                  Hex(n % 3 == 1 ? 0xe8e4d8 : 0xe0b040));
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> Level2AbacusPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"level2/abacus.jpg", CountingFrame()});
    out.push_back({"level2/bead_red.png", Bead(Hex(0xb8302a))});
    out.push_back({"level2/bead_white.png", Bead(Hex(0xe8e4d8))});
    out.push_back({"level2/bead_black.png", Bead(Hex(0x2a2a30))});
    out.push_back({"level2/bead_gold.png", Bead(Hex(0xe0b040))});
    out.push_back({"level2/abacus_note.png", Note()});
    out.push_back({"level2/abacus_coin.png", Coin()});
    out.push_back({"level2/abacus_solved.png", SolvedBeads()});
    return out;
}

} // namespace mw::tools
