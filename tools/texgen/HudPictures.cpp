#include <cmath>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"

namespace mw::tools
{
namespace
{

std::vector<Vec2> Box(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The inventory's wooden panel with a darker well for the six cells.
Picture InventoryPanel()
{
    CPainter p(983, 173);
    p.Polygon(Box(20, 30, 963, 173), [](float x, float y) {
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
    const float tip = left ? 8.0f : 44.0f, back = left ? 42.0f : 10.0f;
    p.Polygon({{back, 22}, {tip, 52}, {back, 82}}, Hex(tint));
    return p.ToPicture();
}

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
    p.Ellipse(48, 48, 38, 38, Hex(0x60302010));
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> InventoryHudPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"hud/inventory_objects.png", InventoryPanel()});
    out.push_back({"hud/inventory_patch.png", LockPart(90, 40, 0x8a6038, false)});
    const char* states[4] = {"normal", "over", "press", "off"};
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
