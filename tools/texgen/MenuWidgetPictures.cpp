#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"

namespace mw::tools
{
namespace
{

// The menus' text button: four looks (normal, over, pressed, disabled) of
// dark green leather with a brass rim, drawn as nine-patches of thirds.
Picture TextButtonLooks()
{
    const uint32_t fills[4] = {0xFF24463A, 0xFF34665A, 0xFF16302A, 0xFF4A4A4A};
    const uint32_t rims[4] = {0xFFD8B868, 0xFFFFE8A0, 0xFFB09048, 0xFF8A8A8A};
    return RimmedLooksPicture(120, 54, 4, fills, rims, 0xFF10201A);
}

// The warm glow under the text button, 12 pixels beyond a look on every side.
Picture TextButtonGlow()
{
    return OverlayPicture(PanelPicture(144, 78, 12, 0x50FFC860, 0x00000000),
                          PanelPicture(144, 78, 6, 0x40FFE0A0, 0x00000000));
}

// One face of the clip button: a parchment tab with a wax seal whose colour
// tells the state.
Picture TabFace(uint32_t seal, uint32_t rim)
{
    CPainter p(200, 64);
    p.Polygon({{6, 4}, {194, 4}, {194, 60}, {6, 60}}, [](float x, float y) {
        return Mix(Hex(0xE8D8B0), Hex(0xC8B080), Fbm(x / 30.0f, y / 12.0f, 3, 61u));
    });
    p.Line(6, 4, 194, 4, 3, Hex(rim));
    p.Line(6, 60, 194, 60, 3, Hex(rim));
    p.Ellipse(30, 32, 16, 16, Hex(seal));
    p.Ellipse(27, 28, 6, 5, Hex(0x60FFFFFF));
    return p.ToPicture();
}

// The radio button's ring, with and without its dot, bright and grey.
Picture RadioRing(uint32_t fill, uint32_t rim)
{
    CPainter p(36, 36);
    p.Ellipse(18, 18, 16, 16, Hex(rim));
    p.Ellipse(18, 18, 13, 13, Hex(fill));
    return p.ToPicture();
}

Picture RadioDot(uint32_t colour)
{
    CPainter p(36, 36);
    p.Ellipse(18, 18, 7, 7, Hex(colour));
    return p.ToPicture();
}

// The soft halo a checked radio button pulses with.
Picture RadioHalo()
{
    return GlowPicture(64, 0xFFE8A0);
}

// The frame the art buttons' pictures are lifted into while the pointer is over them.
Picture ArtFrame()
{
    return PanelPicture(272, 208, 8, 0x00000000, 0xFFD8B868);
}

} // namespace

std::vector<ScenePicture> MenuWidgetPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"menus/z83_button.png", TextButtonLooks()});
    out.push_back({"menus/z83_button_glow.png", TextButtonGlow()});
    out.push_back({"menus/tab_normal.png", TabFace(0xFF903028, 0xFF806040)});
    out.push_back({"menus/tab_over.png", TabFace(0xFFD04030, 0xFFD8B868)});
    out.push_back({"menus/tab_press.png", TabFace(0xFF602018, 0xFFB09048)});
    out.push_back({"menus/tab_disabled.png", TabFace(0xFF707070, 0xFF8A8A8A)});
    out.push_back({"menus/radio_ring.png", RadioRing(0xFF1C2438, 0xFFD8B868)});
    out.push_back({"menus/radio_ring_gray.png", RadioRing(0xFF383838, 0xFF8A8A8A)});
    out.push_back({"menus/radio_dot.png", RadioDot(0xFFFFE8A0)});
    out.push_back({"menus/radio_dot_gray.png", RadioDot(0xFFA0A0A0)});
    out.push_back({"menus/radio_halo.png", RadioHalo()});
    out.push_back({"menus/art_frame.png", ArtFrame()});
    return out;
}

} // namespace mw::tools
