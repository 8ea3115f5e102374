#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"

namespace mw::tools
{
namespace
{

Rgba PanelWood(float x, float y, uint32_t seed)
{
    const float grain = Fbm(x / 6.0f, y / 40.0f, 3, seed);
    return Mix(Hex(0x5a3a20), Hex(0x8a6038), grain);
}

// The wooden panel in the bottom-left corner that the notepad's buttons sit
// on: the right panel's mirror image, its well left empty.
Picture LeftPanel()
{
    CPainter p(230, 330);
    p.Polygon({{190, 20}, {0, 0}, {0, 330}, {230, 330}, {230, 90}},
              [](float x, float y) { return PanelWood(x, y, 95u); });
    p.Line(190, 21, 0, 1, 4, Hex(0xc09050));
    p.Line(230, 91, 190, 21, 4, Hex(0xc09050));
    p.Ellipse(95, 185, 88, 88, Hex(0xE0281810));
    p.Brush(0.06f, 96u);
    return p.ToPicture();
}

// A thin gilded rim along the screen's left edge.
Picture LeftBorder()
{
    CPainter p(12, 1080);
    p.Polygon({{0, 0}, {12, 0}, {12, 1080}, {0, 1080}}, [](float x, float y) { return PanelWood(x, y, 97u); });
    p.Line(9, 0, 9, 1080, 2, Hex(0xe0b060));
    return p.ToPicture();
}

// The tall rail that frames the scene on the left, half of it beyond the edge.
Picture LeftRail()
{
    CPainter p(28, 1034);
    p.Polygon({{0, 0}, {28, 0}, {28, 1034}, {0, 1034}}, [](float x, float y) { return PanelWood(x, y, 98u); });
    p.Line(17, 0, 17, 1034, 3, Hex(0xc09050));
    p.Brush(0.05f, 99u);
    return p.ToPicture();
}

// The in-game menu button's four looks (normal, over, pressed, disabled):
// light wood with a bright gilded rim, so that the button stands out on the
// black bars of a letterboxed screen as well as on a scene.
Picture MenuButtonLooks()
{
    const uint32_t fills[4] = {0xFFB07C3C, 0xFFD49A50, 0xFF8A5C28, 0xFF707070};
    const uint32_t rims[4] = {0xFFFFE090, 0xFFFFF4C8, 0xFFE0B060, 0xFFA8A8A8};
    return RimmedLooksPicture(96, 48, 3, fills, rims, 0xFF3A2410);
}

// The menu button's backdrop: a lighter board behind the button.
Picture MenuButtonBack()
{
    return OverlayPicture(PanelPicture(96, 96, 4, 0xF0C89858, 0xFFFFE8A0),
                          PanelPicture(96, 96, 1, 0x00000000, 0xFF3A2410));
}

// The small brass studs at two corners of the menu button.
Picture MenuButtonPatch()
{
    CPainter p(28, 28);
    p.Ellipse(14, 14, 13, 13, Hex(0xFF3A2410));
    p.Ellipse(14, 14, 11, 11, Hex(0xFFE8B860));
    p.Ellipse(12, 11, 5, 4, Hex(0xC0FFF4C8));
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> Level1HudPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"hud/left_panel.png", LeftPanel()});
    out.push_back({"hud/left_border.png", LeftBorder()});
    out.push_back({"hud/left_rail.png", LeftRail()});
    out.push_back({"hud/menu_button.png", MenuButtonLooks()});
    out.push_back({"hud/menu_button_back.png", MenuButtonBack()});
    out.push_back({"hud/menu_button_patch.png", MenuButtonPatch()});
    return out;
}

} // namespace mw::tools
