/*
 * Paints the inventory bar, its lock parts and arrow buttons, and the hint lantern with its panel
 * and marker, as pictures paired with the file paths they belong to. Each helper sets up its own
 * painter, lays shapes from back to front and returns the finished picture, so helpers share no
 * state and can run in any order. Within a helper the order of calls matters, because later shapes
 * cover earlier ones. The two functions outside the unnamed namespace choose sizes and colours and
 * collect the results.
 */
#include <algorithm>
#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"

namespace mw::tools
{
namespace
{

// Corners run round the outline; swapping two neighbours would make the edges cross.
std::vector<Vec2> Box(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The inventory's wooden panel with a darker well for the six cells.
Picture InventoryPanel()
{
    CPainter p(983, 173);
    p.Polygon(Box(20, 30, 963, 173), [](float x, float y) {
        // Dividing x by more than y stretches the noise sideways, so the grain runs along the
        // panel.
        const float grain = Fbm(x / 40.0f, y / 6.0f, 3, 83u);
        return Mix(Hex(0x5a3a20), Hex(0x8a6038), grain);
    });
    p.Polygon(Box(96, 42, 888, 168), Hex(0xE0281810));
    p.Line(20, 31, 963, 31, 4, Hex(0xc09050));
    p.Brush(0.06f, 84u);
    return p.ToPicture();
}

// An arrow pointing left or right in the tint of its state.
Picture Arrow(bool left, uint32_t tint)
{
    CPainter p(52, 105);
    p.Polygon(Box(2, 2, 50, 103), Hex(0xC0302018));
    // The two directions mirror each other about x = 26, half the width: 8 pairs with 44 and 42
    // with 10.
    const float tip = left ? 8.0f : 44.0f, back = left ? 42.0f : 10.0f;
    p.Polygon({{back, 22}, {tip, 52}, {back, 82}}, Hex(tint));
    return p.ToPicture();
}

// A soft glow when ring is set, otherwise a flat ellipse kept 2 pixels inside each edge: 90 x 40
// gives radii 43 and 18.
Picture LockPart(unsigned w, unsigned h, uint32_t colour, bool ring)
{
    CPainter p(w, h);
    if (ring)
        p.Glow(float(w) / 2, float(h) / 2, float(w) / 2, Hex(colour), 0.9f, 1.5f);
    else
        p.Ellipse(float(w) / 2, float(h) / 2, float(w) / 2 - 2, float(h) / 2 - 2, Hex(colour));
    return p.ToPicture();
}

// The ring the held item rides in beside the cursor.
Picture ItemRing()
{
    CPainter p(96, 96);
    p.Ellipse(48, 48, 44, 44, Hex(0xB0f0d890));
    // The smaller disc tints the middle and leaves a rim 6 pixels wide.
    p.Ellipse(48, 48, 38, 38, Hex(0x60302010));
    return p.ToPicture();
}

// The wooden panel in the bottom-right corner that the hint button sits on.
Picture RightPanel()
{
    CPainter p(230, 330);
    p.Polygon({{40, 20}, {230, 0}, {230, 330}, {0, 330}, {0, 90}}, [](float x, float y) {
        // Here y has the larger divisor, so the grain runs upright.
        const float grain = Fbm(x / 6.0f, y / 40.0f, 3, 91u);
        return Mix(Hex(0x5a3a20), Hex(0x8a6038), grain);
    });
    p.Line(40, 21, 230, 1, 4, Hex(0xc09050));
    p.Line(0, 91, 40, 21, 4, Hex(0xc09050));
    p.Ellipse(135, 185, 88, 88, Hex(0xE0281810));
    p.Brush(0.06f, 92u);
    return p.ToPicture();
}

// The hint button: a round lantern, brass rim round amber glass with a flame.
Picture Lantern(uint32_t glass, uint32_t flame)
{
    CPainter p(160, 160);
    p.Ellipse(80, 80, 76, 76, Hex(0xffa07838));
    p.Ellipse(80, 80, 66, 66, [glass](float x, float y) {
        // The bright spot sits 10 above the centre. At the bottom of the glass, (80, 146), d is 76
        // / 70, about 1.09, hence the clamp before mixing.
        const float d = std::sqrt((x - 80) * (x - 80) + (y - 70) * (y - 70)) / 70.0f;
        return Mix(Hex(glass), Hex(0xff3a2410), std::min(d, 1.0f));
    });
    p.Line(80, 14, 80, 146, 3, Hex(0xc0604020));
    p.Line(14, 80, 146, 80, 3, Hex(0xc0604020));
    p.Ellipse(80, 88, 12, 22, Hex(flame));
    p.Glow(80, 84, 40, Hex(flame), 0.6f);
    p.Brush(0.05f, 93u);
    return p.ToPicture();
}

// The marker that shows where the hint points: a bright ring.
Picture HintMarker()
{
    CPainter p(128, 128);
    p.Glow(64, 64, 62, Hex(0xfff0e0a0), 0.7f, 1.5f);
    p.Ellipse(64, 64, 50, 50, [](float x, float y) {
        const float d = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64));
        // With radius 50, only the outer 8 pixels are nearly opaque; the middle stays faint.
        return WithAlpha(Hex(0xfffff0c0), d > 42.0f ? 0.9f : 0.15f);
    });
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> HintHudPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"hud/right_panel.png", RightPanel()});
    out.push_back({"hud/hint_lantern.png", Lantern(0xffe0a040, 0xfffff0b0)});
    out.push_back({"hud/hint_lantern_off.png", Lantern(0xff705030, 0xff806040)});
    out.push_back({"hud/hint_marker.png", HintMarker()});
    return out;
}

std::vector<ScenePicture> InventoryHudPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"hud/inventory_objects.png", InventoryPanel()});
    out.push_back({"hud/inventory_patch.png", LockPart(90, 40, 0x8a6038, false)});
    const char* states[4] = {"normal", "over", "press", "off"};
    // Matched to states by index, so both arrays must keep the same order and length: s = 1 paints
    // the "over" arrows in 0xffe0a0.
    const uint32_t tints[4] = {0xd8b070, 0xffe0a0, 0x907040, 0x504030};
    for (int s = 0; s < 4; ++s)
    {
        out.push_back({std::string("hud/button_left_") + states[s] + ".png", Arrow(true, tints[s])});
        out.push_back({std::string("hud/button_right_") + states[s] + ".png", Arrow(false, tints[s])});
    }
    out.push_back({"hud/lock_close.png", LockPart(49, 35, 0xa08050, false)});
    out.push_back({"hud/lock_objects.png", LockPart(61, 56, 0x6a4a28, false)});
    out.push_back({"hud/lock_light.png", LockPart(66, 61, 0xffd070, true)});
    out.push_back({"cursors/pointer_item_ring.png", ItemRing()});
    return out;
}

} // namespace mw::tools
