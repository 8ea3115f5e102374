#include <algorithm>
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

Rgba Wood(float x, float y, uint32_t seed)
{
    const float grain = Fbm(x / 6.0f, y / 50.0f, 3, seed);
    return Mix(Hex(0x4a2e18), Hex(0x86603a), grain);
}

void BandLine(CPainter& p, float x0, float y0, float x1, float y1, float width, const Rgba& colour)
{
    p.Line(x0, y0, x1, y0, width, colour);
    p.Line(x1, y0, x1, y1, width, colour);
    p.Line(x1, y1, x0, y1, width, colour);
    p.Line(x0, y1, x0, y0, width, colour);
}

// A navigation arrow pointing down (its tip at the bottom), filled or hollow.
Picture NavigationArrow(bool hollow)
{
    CPainter p(96, 128);
    const std::vector<Vec2> shape = {{30, 6}, {66, 6}, {66, 62}, {90, 62}, {48, 122}, {6, 62}, {30, 62}};
    p.Polygon(shape, Hex(0x90000000), 4.0f);
    if (hollow)
    {
        for (size_t i = 0; i < shape.size(); ++i)
        {
            const Vec2 a = shape[i], b = shape[(i + 1) % shape.size()];
            p.Line(a.X, a.Y, b.X, b.Y, 7, Hex(0xfff0d080));
        }
    }
    else
    {
        p.Polygon(shape, [](float, float y) { return Mix(Hex(0x9cf060), Hex(0x2f8a2a), y / 128.0f); });
        for (size_t i = 0; i < shape.size(); ++i)
        {
            const Vec2 a = shape[i], b = shape[(i + 1) % shape.size()];
            p.Line(a.X, a.Y, b.X, b.Y, 3, Hex(0xffe8ffd0));
        }
    }
    return p.ToPicture();
}

// The highlight's frame: a warm glowing band with a see-through middle,
// stretched over the framed object's box.
Picture ActiveAreaFrame()
{
    CPainter p(128, 128);
    for (int i = 0; i < 5; ++i)
    {
        const float inset = 2.0f + float(i) * 3.0f;
        BandLine(p, inset, inset, 128 - inset, 128 - inset, 3.0f, WithAlpha(Hex(0xfff0d070), 0.85f - 0.16f * float(i)));
    }
    return p.ToPicture();
}

// A marker on an active place: a soft ring with four sparkles.
Picture ActiveAreaMarker()
{
    CPainter p(128, 128);
    p.Glow(64, 64, 60, Hex(0xffa0e0ff), 0.5f, 2.0f);
    p.Ellipse(64, 64, 40, 40, [](float x, float y) {
        const float d = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64));
        return WithAlpha(Hex(0xffe0f8ff), d > 33.0f ? 0.95f : 0.0f);
    });
    for (int k = 0; k < 4; ++k)
    {
        const float a = float(k) * 1.5707963f + 0.785f;
        const float x = 64 + std::cos(a) * 48, y = 64 + std::sin(a) * 48;
        p.Glow(x, y, 9, Hex(0xffffffff), 0.9f, 1.5f);
    }
    return p.ToPicture();
}

// The small miniscene frame: dark wood with a brass rim round a 1000 x 700
// opening that starts 45 pixels from the left and 58 from the top. The close
// button is drawn under the frame, so the wood leaves a round window for it
// in the top right corner (10 pixels from the right, 38 from the top).
Picture MinisceneFrame()
{
    const float w = 1110, h = 788, left = 45, top = 58, right = 65, bottom = 30;
    const float holeX = w - 10 - 28, holeY = 38 + 28, holeR = 27;
    CPainter p{unsigned(w), unsigned(h)};
    auto wood = [=](uint32_t seed) {
        return [=](float x, float y) {
            const float dx = x - holeX, dy = y - holeY;
            const Rgba c = Wood(x, y, seed);
            return dx * dx + dy * dy < holeR * holeR ? WithAlpha(c, 0.0f) : c;
        };
    };
    p.Polygon(Box(0, 0, w, top + 2), wood(301u));
    p.Polygon(Box(0, h - bottom - 2, w, h), wood(302u));
    p.Polygon(Box(0, top, left + 2, h - bottom), wood(303u));
    p.Polygon(Box(w - right - 2, top, w, h - bottom), wood(304u));
    // The rim round the opening stops short of the button's window.
    const float x0 = left - 3, y0 = top - 3, x1 = w - right + 3, y1 = h - bottom + 3;
    const Rgba brass = Hex(0xffd0a050);
    p.Line(x0, y0, holeX - holeR - 8, y0, 5, brass);
    p.Line(x1, holeY + holeR + 8, x1, y1, 5, brass);
    p.Line(x1, y1, x0, y1, 5, brass);
    p.Line(x0, y1, x0, y0, 5, brass);
    BandLine(p, 6, 6, w - 6, h - 6, 4, Hex(0xff9a7036));
    for (const Vec2 c : {Vec2{22, 29}, Vec2{22, h - 15}, Vec2{w - 32, h - 15}})
        p.Ellipse(c.X, c.Y, 9, 9, Hex(0xffe0b060));
    p.Brush(0.05f, 305u);
    // The brass ring round the button's window, painted after the brush so
    // that the window stays clear.
    p.Ellipse(holeX, holeY, holeR + 5, holeR + 5, [=](float x, float y) {
        const float d = std::sqrt((x - holeX) * (x - holeX) + (y - holeY) * (y - holeY));
        return WithAlpha(Hex(0xffd0a050), d > holeR ? 1.0f : 0.0f);
    });
    return p.ToPicture();
}

// The frame's round close button with a cross, in the tint of its state.
Picture CloseButton(uint32_t rim, uint32_t face)
{
    CPainter p(56, 56);
    p.Ellipse(28, 28, 26, 26, Hex(rim));
    p.Ellipse(28, 28, 21, 21, Hex(face));
    p.Line(19, 19, 37, 37, 5, Hex(0xfff8e8c8));
    p.Line(37, 19, 19, 37, 5, Hex(0xfff8e8c8));
    return p.ToPicture();
}

// A side panel of the large frame: `opaque` pixels of carved wood on the
// outer side (right or left), with a brass edge towards the scene.
Picture SidePanel(unsigned width, unsigned height, float opaque, bool onRight, bool border, uint32_t seed)
{
    CPainter p(width, height);
    const float x0 = onRight ? float(width) - opaque : 0.0f;
    const float x1 = onRight ? float(width) : opaque;
    p.Polygon(Box(x0, 0, x1, float(height)), [seed](float x, float y) { return Wood(x, y, seed); });
    const float edge = onRight ? x0 + 3 : x1 - 3;
    p.Line(edge, 0, edge, float(height), 6, Hex(0xffd0a050));
    if (border)
    {
        const float outer = onRight ? x1 - 10 : x0 + 10;
        p.Line(outer, 0, outer, float(height), 4, Hex(0xff9a7036));
    }
    for (int k = 1; k < 5; ++k)
        p.Ellipse((x0 + x1) / 2.0f, float(height) * float(k) / 5.0f, 26, 26, Hex(0xA0201008));
    p.Brush(0.05f, seed + 1);
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> SceneHudPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"hud/arrow_green.png", NavigationArrow(false)});
    out.push_back({"hud/hollow_arrow.png", NavigationArrow(true)});
    out.push_back({"hud/active_area_frame.png", ActiveAreaFrame()});
    out.push_back({"hud/active_area_marker.png", ActiveAreaMarker()});
    out.push_back({"frames/miniframe.png", MinisceneFrame()});
    out.push_back({"frames/close_normal.png", CloseButton(0xffb08040, 0xff803020)});
    out.push_back({"frames/close_on.png", CloseButton(0xffffd080, 0xffb04030)});
    out.push_back({"frames/close_press.png", CloseButton(0xff806030, 0xff501810)});
    // The right panels reach from 1236 to the screen's right edge; the scene
    // shows between the two 240-unit panels.
    out.push_back({"frames/large_right_panel.png", SidePanel(684, 1080, 240, true, false, 311u)});
    out.push_back({"frames/large_right_panel_border_right.png", SidePanel(684, 1034, 240, true, true, 313u)});
    out.push_back({"frames/progress_left_panel.png", SidePanel(475, 1034, 240, false, true, 315u)});
    return out;
}

} // namespace mw::tools
