// The game's cursors (48 x 48, drawn centred on the pointer) and the small
// icons shown beside the system cursor (32 x 32).

#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"

namespace mw::tools
{
namespace
{

// Builds each picture from flat shapes on a painter of its own, then hands them all back paired
// with relative PNG paths. The helpers that take a CPainter draw a motif on a canvas they are
// given, while the Picture functions choose the canvas size and position and convert the result.
// No state passes from one picture to the next. Within a picture the order of calls matters,
// because later shapes cover earlier ones: dark outlines go down first and lighter fills on top.
constexpr uint32_t kInk = 0xFF201408;
constexpr uint32_t kGold = 0xFFE8C070;
constexpr uint32_t kPale = 0xFFF8F0DC;
constexpr float kPi = 3.14159265f;

// An arrow pointer whose tip sits at the centre.
void ArrowPointer(CPainter& p)
{
    const std::vector<Vec2> arrow = {{24, 24}, {24, 44}, {29, 39}, {33, 47}, {37, 45}, {33, 37}, {40, 37}};
    std::vector<Vec2> outline;
    // Scaling about the tip cannot move the left edge, whose x is already 24, so the shift gives
    // it a border too. The tip goes to (23.2, 23) and the corner (40, 37) to (41.6, 37.56).
    for (const Vec2& v : arrow)
        outline.push_back({24 + (v.X - 24) * 1.15f - 0.8f, 24 + (v.Y - 24) * 1.12f - 1.0f});
    p.Polygon(outline, Hex(kInk));
    p.Polygon(arrow, Hex(kPale));
}

void Gear(CPainter& p, float cx, float cy, float r, float turn, uint32_t colour)
{
    for (int i = 0; i < 8; ++i)
    {
        const float a = turn + float(i) * kPi / 4;
        // Teeth start at 0.6 r, inside the 0.72 r disc painted next, so no gap shows at their
        // roots.
        p.Line(cx + std::cos(a) * r * 0.6f, cy + std::sin(a) * r * 0.6f, cx + std::cos(a) * r, cy + std::sin(a) * r,
               r * 0.35f, Hex(colour));
    }
    p.Ellipse(cx, cy, r * 0.72f, r * 0.72f, Hex(colour));
    p.Ellipse(cx, cy, r * 0.28f, r * 0.28f, Hex(kInk));
}

void Magnifier(CPainter& p, float cx, float cy, float r)
{
    // The handle starts about 0.99 r from the centre (0.7 r on both axes), and the discs then hide
    // its inner end.
    p.Line(cx + r * 0.7f, cy + r * 0.7f, cx + r * 1.6f, cy + r * 1.6f, r * 0.4f, Hex(0xFF6A4020));
    p.Ellipse(cx, cy, r + 2, r + 2, Hex(kInk));
    p.Ellipse(cx, cy, r, r, Hex(kGold));
    // The three radii leave a 2-pixel dark rim and a 3-pixel gold ring, so r must stay above 3.
    p.Ellipse(cx, cy, r - 3, r - 3, Hex(0xC0A8D8F0));
}

void PuzzlePiece(CPainter& p, float x, float y, float s, uint32_t colour)
{
    p.Polygon({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}, Hex(colour));
    p.Ellipse(x + s / 2, y, s * 0.22f, s * 0.22f, Hex(colour));
    p.Ellipse(x + s, y + s / 2, s * 0.22f, s * 0.22f, Hex(colour));
}

// A hand: the palm, four fingers (one raised when pointing) and a thumb.
void Hand(CPainter& p, float cx, float cy, float s, bool pointing)
{
    const Rgba skin = Hex(0xFFF0C8A0);
    const Rgba edge = Hex(kInk);
    auto finger = [&](float x0, float y0, float x1, float y1) {
        // The wider dark stroke leaves a border of 0.04 s on each side. Neighbouring fingers
        // overlap, so each new border also separates it from the last.
        p.Line(x0, y0, x1, y1, s * 0.26f, edge);
        p.Line(x0, y0, x1, y1, s * 0.18f, skin);
    };
    p.Ellipse(cx, cy + s * 0.25f, s * 0.45f, s * 0.38f, edge);
    p.Ellipse(cx, cy + s * 0.25f, s * 0.4f, s * 0.33f, skin);
    if (pointing)
        finger(cx - s * 0.2f, cy, cx - s * 0.2f, cy - s * 0.75f);
    const int bent = pointing ? 3 : 4;
    for (int i = 0; i < bent; ++i)
    {
        // Fingers are 0.18 s apart. When pointing, the bent ones start at -0.02 s, one step right
        // of the raised finger at -0.2 s.
        const float x = cx - s * (pointing ? 0.02f : 0.3f) + float(i) * s * 0.18f;
        finger(x, cy, x, cy - s * 0.12f);
    }
    finger(cx - s * 0.42f, cy + s * 0.3f, cx - s * 0.6f, cy + s * 0.05f);
}

Picture GearPointer()
{
    CPainter p(48, 48);
    Gear(p, 14, 14, 11, 0.0f, kGold);
    ArrowPointer(p);
    return p.ToPicture();
}

Picture ItemPointer()
{
    CPainter p(48, 48);
    p.Ellipse(14, 14, 11, 11, Hex(kInk));
    p.Ellipse(14, 14, 8, 8, Hex(0xFFB05030));
    ArrowPointer(p);
    return p.ToPicture();
}

Picture HandCursor(bool pointing, unsigned size)
{
    CPainter p(size, size);
    // At size 48, s is 26.4 and the raised finger ends at y = 24 - 19.8 = 4.2, still on the
    // canvas.
    const float s = float(size) * 0.55f;
    Hand(p, float(size) / 2, float(size) / 2, s, pointing);
    return p.ToPicture();
}

Picture MagnifierCursor(bool puzzle)
{
    CPainter p(48, 48);
    Magnifier(p, 20, 20, 13);
    if (puzzle)
        PuzzlePiece(p, 14, 15, 11, 0xFF60A050);
    return p.ToPicture();
}

Picture TargetCursor()
{
    CPainter p(48, 48);
    // A ring of short strokes: fills cannot cut a hole.
    for (int i = 0; i < 32; ++i)
    {
        const float a0 = float(i) * kPi / 16, a1 = float(i + 1) * kPi / 16;
        p.Line(24 + std::cos(a0) * 14, 24 + std::sin(a0) * 14, 24 + std::cos(a1) * 14, 24 + std::sin(a1) * 14, 4,
               Hex(kInk));
    }
    for (int i = 0; i < 4; ++i)
    {
        const float a = float(i) * kPi / 2;
        // The arms run from radius 6 to 22, crossing the ring at 14 and leaving a gap around the
        // centre dot.
        p.Line(24 + std::cos(a) * 6, 24 + std::sin(a) * 6, 24 + std::cos(a) * 22, 24 + std::sin(a) * 22, 3,
               Hex(0xFFE04030));
    }
    p.Ellipse(24, 24, 2.5f, 2.5f, Hex(0xFFE04030));
    return p.ToPicture();
}

Picture BubbleCursor()
{
    CPainter p(48, 48);
    // The tail's two upper corners lie inside the dark ellipse, so tail and bubble join without a
    // seam.
    p.Polygon({{14, 30}, {10, 42}, {24, 32}}, Hex(kInk));
    p.Ellipse(24, 20, 20, 14, Hex(kInk));
    p.Ellipse(24, 20, 18, 12, Hex(kPale));
    for (int i = 0; i < 3; ++i)
        p.Ellipse(16 + float(i) * 8, 20, 2.2f, 2.2f, Hex(kInk));
    return p.ToPicture();
}

Picture GearIcon(float turn)
{
    CPainter p(32, 32);
    Gear(p, 16, 16, 13, turn, kGold);
    return p.ToPicture();
}

Picture MagnifierIcon(bool puzzle)
{
    CPainter p(32, 32);
    // Unlike the large cursor, the puzzle icon shows the piece alone, without a lens.
    if (puzzle)
        PuzzlePiece(p, 6, 10, 18, 0xFF60A050);
    else
        Magnifier(p, 13, 13, 9);
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> GameCursorPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"cursors/pointer_item.png", ItemPointer()});
    out.push_back({"cursors/icon_gear.png", GearIcon(0.0f)});
    out.push_back({"cursors/pointer_gear.png", GearPointer()});
    // Teeth repeat every kPi / 4, so kPi / 8 puts them midway between those of icon_gear.png; a
    // full step would look the same.
    out.push_back({"cursors/icon_gear_anim.png", GearIcon(kPi / 8)});
    out.push_back({"cursors/hand_point.png", HandCursor(true, 48)});
    out.push_back({"cursors/icon_hand_point.png", HandCursor(true, 32)});
    out.push_back({"cursors/hand_fist.png", HandCursor(false, 48)});
    out.push_back({"cursors/icon_hand_fist.png", HandCursor(false, 32)});
    out.push_back({"cursors/magnifier.png", MagnifierCursor(false)});
    out.push_back({"cursors/icon_magnifier.png", MagnifierIcon(false)});
    out.push_back({"cursors/magnifier_puzzle.png", MagnifierCursor(true)});
    out.push_back({"cursors/icon_puzzle.png", MagnifierIcon(true)});
    out.push_back({"cursors/target.png", TargetCursor()});
    out.push_back({"cursors/bubble.png", BubbleCursor()});
    return out;
}

} // namespace mw::tools
