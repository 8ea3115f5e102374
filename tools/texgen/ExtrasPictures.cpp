// The extras' art: four wallpapers and four concept sketches, each with its
// thumbnail painted again at a fifth of the size, the two story books'
// covers and pages, and the carved frame the full-screen pictures sit in.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"

namespace mw::tools
{
namespace
{

constexpr unsigned kWallWidth = 1280;
constexpr unsigned kWallHeight = 720;
// Thumbnails are the pictures painted again at this scale.
constexpr float kThumbScale = 0.2f;

std::vector<Vec2> Box(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

struct Palette
{
    uint32_t skyTop, skyLow, hills, ground, light;
    // The light's place in the sky (a moon, a sun or a lantern's glow).
    float lightX, lightY;
    uint32_t seed;
};

// A landscape with the mill on its hill: the sky, two rows of hills, the
// mill's body and sails and a light; painted in the painter's 1280 x 720 units.
void PaintLandscape(CPainter& p, const Palette& c, float sailTurn)
{
    p.Fill([&](float x, float y) {
        const float t = std::clamp(y / 460.0f, 0.0f, 1.0f);
        return Mix(Mix(Hex(c.skyTop), Hex(c.skyLow), t), Hex(c.skyLow), 0.15f * Fbm(x / 200.0f, y / 90.0f, 3, c.seed));
    });
    p.Glow(c.lightX, c.lightY, 260.0f, Hex(c.light), 0.7f);
    p.Ellipse(c.lightX, c.lightY, 34.0f, 34.0f, Hex(c.light), 3.0f);
    std::vector<Vec2> far = {{0, 720}};
    for (int i = 0; i <= 32; ++i)
        far.push_back({40.0f * float(i), 430.0f - 60.0f * Fbm(float(i) / 5.0f, 0.0f, 3, c.seed + 1u)});
    far.push_back({1280, 720});
    p.Polygon(far, [&](float x, float y) { return Mix(Hex(c.hills), Hex(c.skyLow), 0.35f * Noise(x / 80.0f, y / 80.0f, c.seed)); }, 3.0f);
    std::vector<Vec2> near = {{0, 720}};
    for (int i = 0; i <= 32; ++i)
    {
        const float x = 40.0f * float(i);
        near.push_back({x, 560.0f - 120.0f * std::exp(-std::pow((x - 820.0f) / 300.0f, 2.0f)) -
                               30.0f * Fbm(float(i) / 4.0f, 3.0f, 2, c.seed + 2u)});
    }
    near.push_back({1280, 720});
    p.Polygon(near, [&](float x, float y) { return Mix(Hex(c.ground), Hex(c.hills), 0.4f * Fbm(x / 60.0f, y / 40.0f, 3, c.seed + 3u)); }, 2.0f);
    // The mill: a tapering tower with a cap, a lit window and four sails.
    p.Polygon({{770, 450}, {870, 450}, {890, 300}, {750, 300}}, Hex(0xff3a2a22), 2.0f);
    p.Polygon({{740, 305}, {900, 305}, {820, 250}}, Hex(0xff2a1c16), 2.0f);
    p.Ellipse(820, 360, 12, 16, Hex(0xffffc860), 2.0f);
    p.Glow(820, 360, 60, Hex(0xffffb040), 0.5f);
    for (int s = 0; s < 4; ++s)
    {
        const float a = sailTurn + float(s) * 1.5708f;
        const float ex = 820.0f + 190.0f * std::cos(a), ey = 290.0f + 190.0f * std::sin(a);
        p.Line(820, 290, ex, ey, 8, Hex(0xff2a1c16));
        const float nx = -std::sin(a) * 26.0f, ny = std::cos(a) * 26.0f;
        p.Polygon({{820.0f + (ex - 820.0f) * 0.25f, 290.0f + (ey - 290.0f) * 0.25f},
                   {ex, ey},
                   {ex + nx, ey + ny},
                   {820.0f + (ex - 820.0f) * 0.25f + nx, 290.0f + (ey - 290.0f) * 0.25f + ny}},
                  WithAlpha(Hex(0xffd8c8a8), 0.85f), 1.5f);
    }
    p.Brush(0.05f, c.seed + 4u);
    p.Vignette(0.35f);
}

const Palette kWallpapers[4] = {
    {0xff1a2050, 0xffd07040, 0xff4a3050, 0xff2a2030, 0xffffd890, 300.0f, 380.0f, 901u},
    {0xff060a20, 0xff1a2a50, 0xff101830, 0xff0a1018, 0xfff0f0ff, 1040.0f, 140.0f, 902u},
    {0xff70a8e0, 0xffe8e0c0, 0xff6a8a50, 0xff4a6a30, 0xfffff0c0, 220.0f, 160.0f, 903u},
    {0xff402060, 0xffe0a0a0, 0xff503060, 0xff302040, 0xffffe0e0, 1100.0f, 300.0f, 904u},
};

// A concept sketch: pencil lines on grey paper, a figure of the story drawn
// as its outline, with the colour notes beside it.
void PaintSketch(CPainter& p, int which)
{
    const uint32_t seed = 920u + uint32_t(which);
    p.Fill([seed](float x, float y) { return Mix(Hex(0xffe8e4da), Hex(0xffc8c2b4), Fbm(x / 120.0f, y / 120.0f, 4, seed)); });
    const Rgba pencil = Hex(0xc0302820);
    // Construction lines.
    for (int i = 0; i < 6; ++i)
        p.Line(120.0f + 160.0f * float(i), 60, 100.0f + 170.0f * float(i), 660, 1.2f, WithAlpha(pencil, 0.25f));
    if (which == 0)
    {
        // The miller: head, hat, coat, a lantern held out.
        p.Ellipse(560, 230, 70, 82, WithAlpha(Hex(0xffd0a080), 0.6f));
        p.Polygon({{470, 170}, {650, 170}, {600, 110}, {520, 110}}, WithAlpha(Hex(0xff4a3a30), 0.8f));
        p.Polygon({{450, 320}, {670, 320}, {720, 640}, {400, 640}}, WithAlpha(Hex(0xff6a4a30), 0.6f));
        p.Line(660, 380, 820, 430, 14, pencil);
        p.Glow(850, 470, 90, Hex(0xffffc060), 0.8f);
        p.Polygon(Box(825, 430, 875, 510), WithAlpha(Hex(0xff8a6a30), 0.9f));
    }
    else if (which == 1)
    {
        // The owl: round body, ear tufts, two big eyes.
        p.Ellipse(640, 400, 180, 230, WithAlpha(Hex(0xff8a7050), 0.7f));
        p.Polygon({{500, 200}, {560, 210}, {520, 120}}, pencil);
        p.Polygon({{780, 200}, {720, 210}, {760, 120}}, pencil);
        p.Ellipse(570, 320, 55, 55, Hex(0xfff0e0a0));
        p.Ellipse(710, 320, 55, 55, Hex(0xfff0e0a0));
        p.Ellipse(570, 320, 20, 24, Hex(0xff201810));
        p.Ellipse(710, 320, 20, 24, Hex(0xff201810));
        p.Polygon({{620, 370}, {660, 370}, {640, 410}}, Hex(0xffc08030));
    }
    else if (which == 2)
    {
        // The lantern: cage, glass, flame and handle.
        p.Glow(640, 380, 220, Hex(0xffffc870), 0.7f);
        p.Polygon(Box(540, 260, 740, 520), WithAlpha(Hex(0xffe0c890), 0.5f));
        for (int i = 0; i < 5; ++i)
            p.Line(540.0f + 50.0f * float(i), 260, 540.0f + 50.0f * float(i), 520, 6, pencil);
        p.Ellipse(640, 400, 26, 50, Hex(0xffffa030));
        p.Line(580, 250, 640, 150, 6, pencil);
        p.Line(700, 250, 640, 150, 6, pencil);
    }
    else
    {
        // The cauldron: a pot on three legs with rising steam.
        p.Ellipse(640, 440, 230, 160, WithAlpha(Hex(0xff303030), 0.8f));
        p.Ellipse(640, 320, 230, 46, WithAlpha(Hex(0xff50a060), 0.8f));
        for (int i = 0; i < 3; ++i)
            p.Line(480.0f + 160.0f * float(i), 560, 470.0f + 170.0f * float(i), 660, 12, pencil);
        for (int i = 0; i < 4; ++i)
            p.Ellipse(560.0f + 50.0f * float(i), 240.0f - 40.0f * float(i), 40, 30, WithAlpha(Hex(0xffffffff), 0.35f));
    }
    // Colour notes in the margin.
    const uint32_t swatches[3] = {0xff6a4a30, 0xffd0a080, 0xffffc060};
    for (int i = 0; i < 3; ++i)
        p.Polygon(Box(1080, 120.0f + 90.0f * float(i), 1160, 190.0f + 90.0f * float(i)), Hex(swatches[i]), 2.0f);
    p.Grain(0.04f, seed);
}

Picture Painted(unsigned width, unsigned height, float scale, const std::function<void(CPainter&)>& draw)
{
    CPainter p(unsigned(float(width) * scale), unsigned(float(height) * scale));
    p.SetTransform(scale, 0.0f, 0.0f);
    draw(p);
    return p.ToPicture();
}

// A book's page: parchment with rows of writing and a small drawing.
Picture BookPage(int book, int page)
{
    const uint32_t seed = 940u + uint32_t(book * 8 + page);
    CPainter p(900, 600);
    p.Polygon(Box(0, 0, 900, 600), [seed](float x, float y) {
        return Mix(Hex(0xfff3e3c0), Hex(0xffd8c090), 0.8f * Fbm(x / 90.0f, y / 90.0f, 4, seed));
    }, 4.0f);
    p.Line(450, 10, 450, 590, 6, Hex(0x60402010));
    for (int side = 0; side < 2; ++side)
    {
        const float x0 = side == 0 ? 50.0f : 500.0f;
        for (int row = 0; row < 12; ++row)
        {
            if (side == (page % 2) && row >= 3 && row < 9)
                continue;
            float x = x0;
            const float y = 60.0f + 40.0f * float(row);
            while (x < x0 + 340.0f)
            {
                const float word = 20.0f + 40.0f * Hash01(int(x), row + side * 20, seed);
                p.Line(x, y, std::min(x + word, x0 + 350.0f), y + 2.0f * Hash01(row, int(x), seed), 3.0f, Hex(0xc0302010));
                x += word + 14.0f;
            }
        }
        if (side == (page % 2))
        {
            // The page's drawing in the gap of the writing.
            const float cx = x0 + 175.0f, cy = 300.0f;
            p.Ellipse(cx, cy, 120, 110, WithAlpha(Hex(book == 0 ? 0xff6a8a50 : 0xff3a4a7a), 0.5f), 6.0f);
            p.Polygon({{cx - 30, cy + 60}, {cx + 30, cy + 60}, {cx + 20, cy - 40}, {cx - 20, cy - 40}}, Hex(0xa0302010));
            p.Glow(cx, cy - 60, 50.0f + 10.0f * float(page), Hex(0xffffc060), 0.6f);
        }
    }
    return p.ToPicture();
}

// A book's cover as its thumbnail: leather, a gold border and emblem.
Picture BookCover(int book)
{
    CPainter p(256, 144);
    const uint32_t leather = book == 0 ? 0xff5a2e1a : 0xff1a2e5a;
    p.Polygon(Box(8, 4, 248, 140), [leather](float x, float y) {
        return Mix(Hex(leather), Scale(Hex(leather), 1.4f), Fbm(x / 14.0f, y / 14.0f, 3, 960u));
    }, 3.0f);
    const Rgba gold = Hex(0xffd8b050);
    p.Line(20, 14, 236, 14, 3, gold);
    p.Line(20, 130, 236, 130, 3, gold);
    p.Line(20, 14, 20, 130, 3, gold);
    p.Line(236, 14, 236, 130, 3, gold);
    p.Glow(128, 72, 44, Hex(0xffffd070), 0.5f);
    if (book == 0)
        p.Polygon({{110, 100}, {146, 100}, {138, 46}, {118, 46}}, gold);
    else
        p.Ellipse(128, 72, 24, 24, gold);
    return p.ToPicture();
}

// The carved frame round a full-screen picture: wood with an open middle.
Picture Frame()
{
    CPainter p(1360, 800);
    auto wood = [](float x, float y) {
        return Mix(Hex(0xff5a3a22), Hex(0xff8a6040), Fbm(x / 40.0f, y / 8.0f, 4, 970u));
    };
    p.Polygon(Box(0, 0, 1360, 40), wood, 2.0f);
    p.Polygon(Box(0, 760, 1360, 800), wood, 2.0f);
    p.Polygon(Box(0, 40, 40, 760), wood, 2.0f);
    p.Polygon(Box(1320, 40, 1360, 760), wood, 2.0f);
    p.Line(40, 40, 1320, 40, 3, Hex(0xffd8b050));
    p.Line(40, 760, 1320, 760, 3, Hex(0xffd8b050));
    p.Line(40, 40, 40, 760, 3, Hex(0xffd8b050));
    p.Line(1320, 40, 1320, 760, 3, Hex(0xffd8b050));
    return p.ToPicture();
}

} // namespace

std::vector<ScenePicture> ExtrasPictures()
{
    std::vector<ScenePicture> out;
    for (int i = 0; i < 4; ++i)
    {
        const std::string n = std::to_string(i + 1);
        const Palette& palette = kWallpapers[i];
        auto wallpaper = [&](CPainter& p) { PaintLandscape(p, palette, 0.4f + 0.3f * float(i)); };
        out.push_back({"extras/wallpaper_" + n + ".jpg", Painted(kWallWidth, kWallHeight, 1.0f, wallpaper)});
        out.push_back({"extras/small_wallpaper_" + n + ".png", Painted(kWallWidth, kWallHeight, kThumbScale, wallpaper)});
        auto sketch = [i](CPainter& p) { PaintSketch(p, i); };
        out.push_back({"extras/concept_" + n + ".jpg", Painted(kWallWidth, kWallHeight, 1.0f, sketch)});
        out.push_back({"extras/small_concept_" + n + ".png", Painted(kWallWidth, kWallHeight, kThumbScale, sketch)});
    }
    for (int book = 0; book < 2; ++book)
    {
        const std::string b = std::to_string(book + 1);
        out.push_back({"extras/small_book_" + b + ".png", BookCover(book)});
        for (int page = 0; page < 3; ++page)
            out.push_back({"extras/book_" + b + "_page_" + std::to_string(page + 1) + ".jpg", BookPage(book, page)});
    }
    out.push_back({"extras/frame.png", Frame()});
    return out;
}

} // namespace mw::tools
