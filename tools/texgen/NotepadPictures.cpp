// The notepad's art: the closed notebook on the HUD, the open book with its
// bookmarks, tabs and page corners, the task bullet and strike strokes, and
// the demo's notes and memorials.

#include <cmath>
#include <string>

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

Rgba Parchment(float x, float y, uint32_t seed)
{
    const float stain = Fbm(x / 90.0f, y / 90.0f, 4, seed);
    return Mix(Hex(0xfff3e3c0), Hex(0xffd8c090), stain * 0.8f);
}

// Lines of hand-writing: short strokes of ink along rows.
void Scribble(CPainter& p, float x0, float y0, float width, int rows, uint32_t seed, uint32_t ink)
{
    for (int row = 0; row < rows; ++row)
    {
        float x = x0;
        const float y = y0 + float(row) * 34.0f;
        const float end = x0 + width * (row == rows - 1 ? 0.55f : 0.92f + 0.08f * Hash01(row, 1, seed));
        while (x < end)
        {
            const float word = 20.0f + 50.0f * Hash01(int(x), row, seed);
            for (float w = 0.0f; w < word; w += 7.0f)
                p.Line(x + w, y + 4.0f * std::sin((x + w) * 0.7f), x + w + 6.0f,
                       y - 5.0f + 6.0f * Hash01(int(x + w), row, seed + 1u), 2.2f, Hex(ink));
            x += word + 14.0f;
        }
    }
}

// The open book: a leather cover round two parchment pages and the spine.
Picture Book()
{
    CPainter p(1380, 790);
    p.Polygon(Box(0, 0, 1380, 790), [](float x, float y) {
        return Mix(Hex(0xff4a2616), Hex(0xff6e3a22), Fbm(x / 30.0f, y / 30.0f, 3, 301u));
    }, 6.0f);
    p.Polygon(Box(40, 30, 684, 760), [](float x, float y) { return Parchment(x, y, 302u); });
    p.Polygon(Box(696, 30, 1340, 760), [](float x, float y) { return Parchment(x, y, 303u); });
    p.Line(690, 24, 690, 766, 10, Hex(0xff3a1c10));
    p.Brush(0.04f, 304u);
    return p.ToPicture();
}

// The closed notebook in the bottom-left corner; news adds a gold seal.
Picture NotebookButton(bool news, bool lit)
{
    CPainter p(280, 200);
    const std::vector<Vec2> cover = {{70, 60}, {170, 22}, {250, 140}, {132, 178}};
    p.Polygon({{76, 72}, {176, 34}, {254, 150}, {138, 188}}, Hex(0x90000000), 6.0f);
    p.Polygon(cover, [lit](float x, float y) {
        const Rgba leather = Mix(Hex(0xff5a2e1a), Hex(0xff8a4a2a), Fbm(x / 12.0f, y / 12.0f, 3, 311u));
        return lit ? Scale(leather, 1.3f) : leather;
    });
    p.Line(84, 66, 146, 172, 6, Hex(0xfff0e0c0));
    p.Line(150, 40, 170, 70, 4, Hex(0xffc09050));
    if (news)
    {
        p.Glow(200, 80, 46, Hex(0xffffd060), 0.8f);
        p.Ellipse(200, 80, 16, 16, Hex(0xffe0a020));
    }
    return p.ToPicture();
}

// A bookmark ribbon sticking out of the book's left edge, in its colour.
Picture Bookmark(uint32_t colour, bool pressed)
{
    CPainter p(150, 110);
    p.Polygon({{150, 8}, {30, 8}, {4, 55}, {30, 102}, {150, 102}}, [colour, pressed](float x, float y) {
        const Rgba c = Mix(Hex(colour), Hex(0xff000000), 0.25f * Fbm(x / 10.0f, y / 10.0f, 2, 321u));
        return pressed ? Scale(c, 1.35f) : c;
    });
    p.Line(30, 14, 150, 14, 2, Hex(0x60ffffff));
    return p.ToPicture();
}

// A small sign drawn on a bookmark: a page, a portrait, a list, a map.
Picture BookmarkSign(int kind)
{
    CPainter p(56, 56);
    const Rgba ink = Hex(0xfff8ecd0);
    if (kind == 0)
    {
        p.Polygon(Box(12, 8, 44, 48), ink);
        for (int i = 0; i < 4; ++i)
            p.Line(17, 16.0f + 8.0f * float(i), 39, 16.0f + 8.0f * float(i), 2, Hex(0xff6a4020));
    }
    else if (kind == 1)
    {
        p.Ellipse(28, 28, 20, 24, ink);
        p.Ellipse(28, 22, 7, 8, Hex(0xff6a4020));
        p.Ellipse(28, 40, 12, 7, Hex(0xff6a4020));
    }
    else if (kind == 2)
        for (int i = 0; i < 3; ++i)
        {
            p.Ellipse(12, 14.0f + 14.0f * float(i), 4, 4, ink);
            p.Line(20, 14.0f + 14.0f * float(i), 46, 14.0f + 14.0f * float(i), 4, ink);
        }
    else
    {
        p.Polygon({{6, 12}, {20, 6}, {36, 12}, {50, 6}, {50, 46}, {36, 52}, {20, 46}, {6, 52}}, ink);
        p.Line(20, 8, 20, 46, 2, Hex(0xff6a4020));
        p.Line(36, 12, 36, 50, 2, Hex(0xff6a4020));
    }
    return p.ToPicture();
}

// The leather strip that covers the bookmarks' roots, in the left part of
// its picture: the right part stays clear for the task page's bullets.
Picture Patch()
{
    CPainter p(70, 600);
    p.Polygon(Box(4, 0, 44, 600), [](float x, float y) {
        return Mix(Hex(0xff3e2012), Hex(0xff5e3220), Fbm(x / 8.0f, y / 20.0f, 3, 331u));
    }, 4.0f);
    for (int i = 0; i < 12; ++i)
        p.Ellipse(24, 30.0f + 50.0f * float(i), 4, 4, Hex(0xffc09050));
    return p.ToPicture();
}

// The close tab at the top right: a red ribbon with a cross.
Picture CloseTab(bool pressed)
{
    CPainter p(120, 90);
    p.Polygon({{0, 10}, {100, 10}, {118, 45}, {100, 80}, {0, 80}}, pressed ? Hex(0xffd04030) : Hex(0xffa02820));
    p.Line(44, 28, 74, 62, 6, Hex(0xfff8ecd0));
    p.Line(74, 28, 44, 62, 6, Hex(0xfff8ecd0));
    return p.ToPicture();
}

// The voice tab's ribbon, and the speaker sign on it, sounding or silent.
Picture VoiceBack(bool hovered)
{
    CPainter p(120, 80);
    p.Polygon({{0, 8}, {100, 8}, {118, 40}, {100, 72}, {0, 72}}, hovered ? Hex(0xff4a70b0) : Hex(0xff30508a));
    return p.ToPicture();
}

Picture Speaker(bool sounding)
{
    CPainter p(56, 56);
    p.Polygon({{8, 20}, {20, 20}, {34, 8}, {34, 48}, {20, 36}, {8, 36}}, Hex(0xfff8ecd0));
    if (sounding)
    {
        p.Line(40, 20, 44, 28, 3, Hex(0xfff8ecd0));
        p.Line(44, 28, 40, 36, 3, Hex(0xfff8ecd0));
        p.Line(46, 14, 52, 28, 3, Hex(0xfff8ecd0));
        p.Line(52, 28, 46, 42, 3, Hex(0xfff8ecd0));
    }
    else
    {
        p.Line(40, 20, 52, 36, 3, Hex(0xffe04030));
        p.Line(52, 20, 40, 36, 3, Hex(0xffe04030));
    }
    return p.ToPicture();
}

// A page corner with an arrow: state 0 normal, 1 under the pointer, 2 pressed, 3 off.
Picture Corner(bool next, int state)
{
    CPainter p(100, 100);
    const float tint[4] = {1.0f, 1.25f, 0.8f, 0.55f};
    const Rgba paper = Scale(Hex(0xffe8d4a8), tint[state]);
    if (next)
        p.Polygon({{100, 0}, {100, 100}, {0, 100}}, paper);
    else
        p.Polygon({{0, 0}, {100, 100}, {0, 100}}, paper);
    const Rgba arrow = state == 3 ? Hex(0x60806040) : Hex(0xff6a3a18);
    const float x = next ? 70.0f : 30.0f;
    const float d = next ? 12.0f : -12.0f;
    p.Line(x - d, 60, x + d, 72, 5, arrow);
    p.Line(x + d, 72, x - d, 84, 5, arrow);
    return p.ToPicture();
}

Picture Bullet()
{
    CPainter p(22, 22);
    p.Ellipse(11, 11, 7, 7, Hex(0xff3a1460));
    return p.ToPicture();
}

// An ink stroke that crosses out a line of a task.
Picture Strike(unsigned width)
{
    CPainter p(width, 24);
    const float w = float(width);
    p.Line(6, 14, w * 0.5f, 10, 4, Hex(0xe0301040));
    p.Line(w * 0.5f, 10, w - 6, 13, 4, Hex(0xe0301040));
    return p.ToPicture();
}

// A plain page that turns over the book.
Picture Page()
{
    CPainter p(640, 730);
    p.Polygon(Box(0, 0, 640, 730), [](float x, float y) { return Parchment(x, y, 351u); }, 3.0f);
    return p.ToPicture();
}

// A note or memorial on a page: a sheet with hand-writing and a drawing.
Picture Sheet(uint32_t seed, bool portrait)
{
    const float w = portrait ? 440.0f : 560.0f;
    CPainter p(unsigned(w), 680);
    p.Polygon(Box(10, 10, w - 10.0f, 670), [seed](float x, float y) { return Parchment(x, y, seed); }, 3.0f);
    if (portrait)
    {
        p.Ellipse(220, 220, 130, 170, Hex(0xff6a4a30));
        p.Ellipse(220, 220, 118, 156, [seed](float x, float y) {
            return Mix(Hex(0xffb09070), Hex(0xff806040), Fbm(x / 40.0f, y / 40.0f, 3, seed));
        });
        p.Ellipse(220, 180, 46, 56, Hex(0xff4a3020));
        p.Ellipse(220, 300, 84, 56, Hex(0xff4a3020));
        Scribble(p, 50, 460, 340, 5, seed, 0xff3a2060);
    }
    else
    {
        Scribble(p, 50, 70, 460, 14, seed, 0xff2a1850);
        p.Line(330, 580, 500, 620, 3, Hex(0xff2a1850));
    }
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> NotepadHudPictures()
{
    std::vector<ScenePicture> out;
    out.push_back({"notepad/book.png", Book()});
    out.push_back({"notepad/button.png", NotebookButton(false, false)});
    out.push_back({"notepad/button_over.png", NotebookButton(false, true)});
    out.push_back({"notepad/button_news.png", NotebookButton(true, false)});
    const uint32_t colours[4] = {0xff2a6a3a, 0xff7a2a5a, 0xff2a4a8a, 0xff9a6a1a};
    for (int i = 0; i < 4; ++i)
    {
        const std::string n = std::to_string(i + 1);
        out.push_back({"notepad/bookmark" + n + ".png", Bookmark(colours[i], false)});
        out.push_back({"notepad/bookmark" + n + "_press.png", Bookmark(colours[i], true)});
        out.push_back({"notepad/sign" + n + ".png", BookmarkSign(i)});
    }
    out.push_back({"notepad/patch.png", Patch()});
    out.push_back({"notepad/close.png", CloseTab(false)});
    out.push_back({"notepad/close_press.png", CloseTab(true)});
    out.push_back({"notepad/voice_back.png", VoiceBack(false)});
    out.push_back({"notepad/voice_back_over.png", VoiceBack(true)});
    out.push_back({"notepad/voice_on.png", Speaker(true)});
    out.push_back({"notepad/voice_off.png", Speaker(false)});
    const char* states[4] = {"normal", "on", "press", "off"};
    for (int i = 0; i < 4; ++i)
    {
        out.push_back({std::string("notepad/previous_") + states[i] + ".png", Corner(false, i)});
        out.push_back({std::string("notepad/next_") + states[i] + ".png", Corner(true, i)});
    }
    out.push_back({"notepad/bullet.png", Bullet()});
    out.push_back({"notepad/page.png", Page()});
    out.push_back({"notepad/strike_long.png", Strike(440)});
    out.push_back({"notepad/strike_short.png", Strike(200)});
    out.push_back({"notepad/note_mill_letter.png", Sheet(341u, false)});
    out.push_back({"notepad/note_ferryman.png", Sheet(342u, false)});
    out.push_back({"notepad/memorial_miller.png", Sheet(343u, true)});
    out.push_back({"notepad/memorial_ferryman.png", Sheet(344u, true)});
    out.push_back({"notepad/memorial_widow.png", Sheet(345u, true)});
    return out;
}

} // namespace mw::tools
