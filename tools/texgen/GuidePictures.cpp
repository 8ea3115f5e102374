// The strategy guide's pictures: small framed sketches of the places and
// things each screen of the guide talks about, all of one size so that the
// guide's text always starts at the same height below them.

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Painter.h"

namespace mw::tools
{
namespace
{

// Paints the guide's small pictures and returns them paired with their file names. Each entry of
// GuidePictures calls Sketch, which creates its own painter, lays down the background and ground,
// hands the painter to the entry's subject, then closes with the frame and vignette. A subject is
// a lambda or a helper such as Lantern, and some lambdas combine helpers or draw over one. The
// painter is the only thing a subject receives, so colours and the noise seed for the background
// are chosen per entry.
constexpr unsigned kWidth = 360;
// Subjects use literal coordinates laid out for 360 by 180, many centred on x = 180. Changing
// either size moves the ground's right end and the frame, but not the subjects.
constexpr unsigned kHeight = 180;

// A sketch on parchment: a sky or wall, a ground, the subject drawn by
// `subject`, and a brown frame.
template <class Subject>
Picture Sketch(uint32_t skyTop, uint32_t skyBottom, uint32_t ground, uint32_t seed, const Subject& subject)
{
    CPainter p(kWidth, kHeight);
    p.Fill([&](float x, float y) {
        // The gradient runs over the full height, yet the ground hides its lower end: at the left
        // edge the sky stops at y = 130, where the mix has reached 130 / 180, about 0.72.
        const Rgba sky = Mix(Hex(skyTop), Hex(skyBottom), y / float(kHeight));
        return Mix(sky, Hex(0xffe8d8b0), 0.25f * Fbm(x / 30.0f, y / 30.0f, 3, seed));
    });
    // The horizon slopes from y = 130 on the left to 120 on the right, so a subject should reach
    // below it to stand on the ground.
    p.Polygon({{0, 130}, {float(kWidth), 120}, {float(kWidth), float(kHeight)}, {0, float(kHeight)}}, Hex(ground));
    // The subject comes after the ground and before the frame, so shapes running to the picture's
    // edge, such as the shaft or the loft's beams, end under the frame.
    subject(p);
    const Rgba frame = Hex(0xff5a3a18);
    p.Line(2, 2, kWidth - 2, 2, 4, frame);
    p.Line(2, kHeight - 2, kWidth - 2, kHeight - 2, 4, frame);
    p.Line(2, 2, 2, kHeight - 2, 4, frame);
    p.Line(kWidth - 2, 2, kWidth - 2, kHeight - 2, 4, frame);
    p.Vignette(0.25f);
    return p.ToPicture();
}

void Mill(CPainter& p)
{
    // The base at y = 130 lies below the horizon, which is at about 124 for x = 200.
    p.Polygon({{200, 130}, {200, 60}, {240, 30}, {280, 60}, {280, 130}}, Hex(0xff8a6a48));
    // The four sails share the hub at (240, 50), but their ends are placed by hand, not computed
    // from an angle.
    p.Line(240, 50, 190, 10, 5, Hex(0xff4a3420));
    p.Line(240, 50, 300, 20, 5, Hex(0xff4a3420));
    p.Line(240, 50, 210, 100, 5, Hex(0xff4a3420));
    p.Line(240, 50, 290, 90, 5, Hex(0xff4a3420));
}

void Well(CPainter& p)
{
    // The rim goes first: the wall drawn next starts at the ellipse's centre line, y = 120, and
    // covers its lower half.
    p.Ellipse(90, 120, 34, 12, Hex(0xff6a6a70));
    p.Polygon({{56, 120}, {124, 120}, {124, 140}, {56, 140}}, Hex(0xff7a7a82));
    p.Line(62, 120, 62, 70, 4, Hex(0xff4a3420));
    p.Line(118, 120, 118, 70, 4, Hex(0xff4a3420));
    p.Line(56, 70, 124, 70, 5, Hex(0xff5a3a18));
}

void Box(CPainter& p, uint32_t colour)
{
    p.Polygon({{120, 90}, {240, 90}, {240, 150}, {120, 150}}, Hex(colour));
    // The lid overhangs the body by 6 on each side and overlaps its top by 4, so no gap shows
    // between them.
    p.Polygon({{114, 80}, {246, 80}, {246, 94}, {114, 94}}, Scale(Hex(colour), 0.8f));
    p.Polygon({{170, 100}, {190, 100}, {190, 112}, {170, 112}}, Hex(0xffc8a040));
}

void Lantern(CPainter& p)
{
    // The glow is painted before the body so that it stays behind it.
    p.Glow(180, 90, 90, Hex(0xffffd070), 0.8f);
    p.Polygon({{160, 70}, {200, 70}, {204, 130}, {156, 130}}, Hex(0xff3a2a18), 2.0f);
    p.Ellipse(180, 100, 10, 16, Hex(0xffffe080));
    p.Line(170, 70, 180, 50, 3, Hex(0xff3a2a18));
    p.Line(190, 70, 180, 50, 3, Hex(0xff3a2a18));
}

} // namespace

std::vector<ScenePicture> GuidePictures()
{
    // A braced list copies its elements into the vector, so ScenePicture has to stay copyable.
    return {
        {"guide/mill_yard.png", Sketch(0xff88b0e0, 0xffd8e4f0, 0xff6a8a40, 901u,
                                       [](CPainter& p) {
                                           Mill(p);
                                           Well(p);
                                       })},
        {"guide/toolbox.png", Sketch(0xff9aa8b8, 0xffd0d4d8, 0xff7a6a50, 902u,
                                     [](CPainter& p) { Box(p, 0xff8a3020); })},
        {"guide/crowbar.png", Sketch(0xff9aa8b8, 0xffd0d4d8, 0xff7a6a50, 903u,
                                     [](CPainter& p) {
                                         p.Polygon({{150, 20}, {210, 20}, {210, 150}, {150, 150}}, Hex(0xff6a4a28));
                                         p.Line(140, 60, 220, 60, 8, Hex(0xff4a3018));
                                         p.Line(140, 110, 220, 110, 8, Hex(0xff4a3018));
                                         // Drawn last so that the bar crosses over the door and
                                         // both of its boards.
                                         p.Line(100, 150, 260, 40, 6, Hex(0xff404048));
                                     })},
        {"guide/flour_sacks.png", Sketch(0xff8a7050, 0xffb09878, 0xff6a5840, 904u,
                                         [](CPainter& p) {
                                             p.Ellipse(140, 120, 40, 34, Hex(0xffe8dcc0));
                                             p.Ellipse(210, 124, 38, 30, Hex(0xffdcd0b0));
                                             // Starts inside the second sack and ends outside its
                                             // outline, so it sticks out.
                                             p.Line(226, 120, 246, 104, 3, Hex(0xffc04020));
                                         })},
        {"guide/lantern.png", Sketch(0xff2a2030, 0xff4a3a40, 0xff3a3028, 905u, Lantern)},
        {"guide/shaft.png", Sketch(0xff3a3028, 0xff6a5848, 0xff4a3a2a, 906u,
                                   [](CPainter& p) {
                                       p.Polygon({{170, 0}, {190, 0}, {190, 180}, {170, 180}}, Hex(0xff7a5a38));
                                       // Covers the shaft between y = 40 and 140, leaving it
                                       // visible above and below.
                                       p.Ellipse(180, 90, 50, 50, Hex(0xff5a4028), 2.0f);
                                       p.Ellipse(180, 90, 14, 14, Hex(0xffa08050));
                                   })},
        {"guide/loft.png", Sketch(0xff5a4838, 0xff8a7458, 0xff5a4632, 907u,
                                  [](CPainter& p) {
                                      p.Line(0, 60, 180, 0, 6, Hex(0xff3a2818));
                                      p.Line(360, 60, 180, 0, 6, Hex(0xff3a2818));
                                      p.Ellipse(180, 80, 24, 30, Hex(0xff8a7050));
                                      p.Ellipse(172, 72, 5, 5, Hex(0xffffd040));
                                      p.Ellipse(188, 72, 5, 5, Hex(0xffffd040));
                                  })},
        {"guide/stove.png", Sketch(0xff6a5040, 0xff907060, 0xff503c30, 908u,
                                   [](CPainter& p) {
                                       for (int row = 0; row < 3; ++row)
                                           for (int col = 0; col < 4; ++col)
                                           {
                                               // Tiles are 32 by 26 on a pitch of 36 by 30, which
                                               // leaves gaps of 4; the last one ends at (250, 126).
                                               const float x = 110.0f + 36.0f * float(col);
                                               const float y = 40.0f + 30.0f * float(row);
                                               p.Polygon({{x, y}, {x + 32, y}, {x + 32, y + 26}, {x, y + 26}},
                                                         Hex((row + col) % 2 ? 0xff3a6aa0 : 0xffe8e0d0));
                                           }
                                       p.Ellipse(182, 150, 8, 8, Hex(0xffd8b050));
                                   })},
        {"guide/chest.png", Sketch(0xff6a5040, 0xff907060, 0xff503c30, 909u,
                                   [](CPainter& p) {
                                       Box(p, 0xff6a4020);
                                       // Centred on the clasp that Box draws, and large enough to
                                       // cover it.
                                       p.Ellipse(180, 106, 20, 20, Hex(0xffc8a040), 2.0f);
                                   })},
        {"guide/cabinet.png", Sketch(0xff6a5040, 0xff907060, 0xff503c30, 910u,
                                     [](CPainter& p) {
                                         p.Polygon({{120, 20}, {240, 20}, {240, 160}, {120, 160}}, Hex(0xff5a3a20));
                                         const uint32_t colours[3] = {0xffc03020, 0xff2a8a40, 0xff3050c0};
                                         for (int i = 0; i < 3; ++i)
                                             p.Ellipse(150.0f + 30.0f * float(i), 120, 10, 10, Hex(colours[i]));
                                     })},
    };
}

} // namespace mw::tools
