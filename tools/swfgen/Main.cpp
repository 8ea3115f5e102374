// mwswfgen demo <out.swf>    the demo game's looping movie (320 x 180)
// mwswfgen seeds <folder>    small movies for the movie reader's fuzz seeds

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/swfgen/SwfWriter.h"

using namespace mw::tools::swf;

namespace
{

// Square image as row-major 0xAARRGGBB pixels. The parity of the cell coordinates picks the
// colour: with cell 4, pixel (0, 0) gets b and pixel (4, 0) gets a.
std::vector<uint32_t> Checkerboard(int size, int cell, uint32_t a, uint32_t b)
{
    std::vector<uint32_t> pixels(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[size_t(y) * size_t(size) + size_t(x)] = ((x / cell + y / cell) % 2) ? a : b;
    return pixels;
}

// Each piece spans 45 degrees. Its control point lies where the tangents at both ends meet, at
// distance r / cos(22.5 degrees): about 25.98 for a radius of 24. The angle grows clockwise on
// screen because y points down, which keeps the inside on the side of fill 1.
CShapeBuilder Circle(double cx, double cy, double r, Rgba color)
{
    CShapeBuilder shape({SolidFill(color)});
    // Eight quadratic pieces.
    const double k = r / std::cos(M_PI / 8);
    shape.Style(0, 1).MoveTo(cx + r, cy);
    for (int i = 1; i <= 8; ++i)
    {
        const double mid = (i - 0.5) * M_PI / 4, end = i * M_PI / 4;
        shape.CurveTo(cx + k * std::cos(mid), cy + k * std::sin(mid), cx + r * std::cos(end), cy + r * std::sin(end));
    }
    return shape;
}

// Characters are defined before they are placed, and depths stack the floor, the box and the
// circle from back to front. The floor is placed once and stays through all 24 frames.
bool WriteDemo(const std::string& path)
{
    CSwfWriter movie(320, 180, 12.0);
    movie.SetBackground(24, 32, 64);
    movie.DefineBitsLossless(1, 16, 16, Checkerboard(16, 4, 0xFF3C5A8Cu, 0xFF28466Eu), false);
    CShapeBuilder floor({BitmapFill(1, Matrix{})});
    floor.Rectangle(0, 120, 320, 60, 1);
    movie.DefineShape(2, floor);
    // Centred on the origin, so that the matrix turns it about its own middle.
    CShapeBuilder box({SolidFill({220, 60, 50, 255})});
    box.Rectangle(-20, -20, 40, 40, 1);
    movie.DefineShape(3, box);
    movie.DefineShape(4, Circle(0, 0, 24, {250, 190, 60, 255}));
    movie.PlaceObject2(1, 2, nullptr, nullptr, false);
    const int frames = 24;
    for (int f = 0; f < frames; ++f)
    {
        // Stays below 1, so the last frame does not repeat the angle of the first: frame 23 is at
        // 345 degrees and the loop continues at 0.
        const double t = double(f) / frames;
        Matrix boxAt;
        boxAt.tx = 30 + 260 * t;
        boxAt.ty = 100;
        const double turn = t * 2 * M_PI;
        boxAt.a = std::cos(turn);
        boxAt.b = std::sin(turn);
        boxAt.c = -std::sin(turn);
        boxAt.d = std::cos(turn);
        Matrix sunAt;
        sunAt.tx = 260;
        sunAt.ty = 44;
        ColorTransform glow;
        // Brightness swings between 0.6 and 1.0: full at frame 0, lowest at frame 6, where the
        // cosine is zero.
        glow.mul[0] = glow.mul[1] = glow.mul[2] = 0.6 + 0.4 * std::fabs(std::cos(turn));
        // Frame 0 puts the object on an empty depth; later frames change what is already there.
        movie.PlaceObject2(2, 3, &boxAt, nullptr, f != 0);
        movie.PlaceObject2(3, 4, &sunAt, &glow, f != 0);
        if (f == 0)
            movie.DoAction(CActionBuilder().Set("title", "demo"));
        if (f == frames - 1)
            movie.DoAction(CActionBuilder().GotoFrame(0).Play());
        movie.ShowFrame();
    }
    return movie.WriteFile(path, true);
}

// The folder must exist, as fopen does not create it.
bool WriteSeeds(const std::string& folder)
{
    bool ok = true;
    {
        CSwfWriter movie(64, 48, 24.0);
        movie.SetBackground(10, 20, 30);
        CShapeBuilder box({SolidFill({200, 10, 10, 255})});
        box.Rectangle(8, 8, 20, 20, 1);
        movie.DefineShape(1, box, 1);
        movie.PlaceObject(1, 1, Matrix{});
        movie.DoAction(CActionBuilder().Set("a", "1").Command("quit", "now").Stop());
        movie.ShowFrame();
        // The write stands before "&& ok", so a failed file does not keep the later ones from
        // being tried.
        ok = movie.WriteFile(folder + "/solid.swf", false) && ok;
        ok = movie.WriteFile(folder + "/solid_compressed.swf", true) && ok;
    }
    {
        CSwfWriter movie(32, 32, 12.0);
        // A width of 5 makes the writer pad its rows; the 15 indices are 5 x 3.
        movie.DefineBitsLosslessIndexed(1, 5, 3, {0xFFFF0000u, 0x8000FF00u}, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0},
                                        true);
        movie.DefineBitsJpeg3(2, 8, 8, Checkerboard(8, 2, 0x80FFFFFFu, 0xFF000000u), 80);
        CShapeBuilder shape({BitmapFill(1, Matrix{}), BitmapFill(2, Matrix{}, false)});
        shape.Rectangle(0, 0, 16, 16, 1).Rectangle(16, 16, 16, 16, 2);
        movie.DefineShape(3, shape);
        ColorTransform half;
        half.mul[3] = 0.5;
        movie.PlaceObject2(1, 3, nullptr, &half, false);
        movie.FrameLabel("end");
        movie.ShowFrame();
        // GotoFrame2 takes its target from the stack, so the label is pushed first.
        movie.DoAction(CActionBuilder().PushString("end").GotoFrame2(false));
        movie.RemoveObject2(1);
        movie.ShowFrame();
        ok = movie.WriteFile(folder + "/bitmaps.swf", true) && ok;
    }
    return ok;
}

} // namespace

// Exit code 2 means a wrong argument count, 1 an unknown mode or a failed write, 0 success.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: mwswfgen demo <out.swf> | mwswfgen seeds <folder>\n");
        return 2;
    }
    const std::string what = argv[1];
    const bool ok = what == "demo" ? WriteDemo(argv[2]) : what == "seeds" ? WriteSeeds(argv[2]) : false;
    if (!ok)
        std::fprintf(stderr, "mwswfgen: cannot write %s\n", argv[2]);
    return ok ? 0 : 1;
}
