// mwogvgen: draws a test video and writes it as an Ogg Theora file.
//
//   mwogvgen [--size WxH] [--offset X,Y] [--fps N] [--frames N] [--quality Q]
//            [--keyframes N] [--pattern bars|ramp] -o FILE
//
// Patterns: "bars" are eight colour bars with a white square moving across
// them; "ramp" is a grey ramp from black to white that slides one step a
// frame (the luma of an alpha video).
//
// The demo's video and the fuzz seeds were made with:
//   mwogvgen --size 320x180 --fps 25 --frames 50 --quality 40 --pattern bars -o data/videos/demo.ogv
//   mwogvgen --size 32x16 --frames 6 --keyframes 3 --quality 20 --pattern bars
//            -o fuzz/seeds/graphics_TheoraVideoFuzz/bars.ogv
//   mwogvgen --size 20x12 --offset 3,1 --frames 4 --quality 10 --pattern ramp
//            -o fuzz/seeds/graphics_TheoraVideoFuzz/ramp-offset.ogv

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/ogvgen/OgvWriter.h"

namespace
{

int Usage(const char* why)
{
    if (why)
        std::fprintf(stderr, "mwogvgen: %s\n", why);
    std::fprintf(stderr,
                 "usage: mwogvgen [--size WxH] [--offset X,Y] [--fps N] [--frames N] [--quality Q]\n"
                 "                [--keyframes N] [--pattern bars|ramp] -o FILE\n");
    return 2;
}

bool ReadPair(const char* text, char separator, unsigned& a, unsigned& b)
{
    char* end = nullptr;
    const unsigned long first = std::strtoul(text, &end, 10);
    if (!end || *end != separator)
        return false;
    const unsigned long second = std::strtoul(end + 1, &end, 10);
    if (!end || *end != '\0' || first > 4096 || second > 4096)
        return false;
    a = unsigned(first);
    b = unsigned(second);
    return true;
}

bool ReadCount(const char* text, unsigned low, unsigned high, unsigned& value)
{
    char* end = nullptr;
    const unsigned long read = std::strtoul(text, &end, 10);
    if (!end || *end != '\0' || read < low || read > high)
        return false;
    value = unsigned(read);
    return true;
}

// Y'CbCr of the eight bars: white, yellow, cyan, green, magenta, red, blue, black.
struct Bar
{
    uint8_t Y, Cb, Cr;
};
constexpr Bar kBars[8] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                          {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128}};

void DrawBars(const mw::tools::OgvOptions& o, unsigned index, mw::tools::OgvFrame& frame)
{
    const unsigned barWidth = (o.PictureWidth + 7) / 8;
    for (unsigned i = 0; i < 8; ++i)
        frame.Fill(o.PictureX + i * barWidth, o.PictureY, barWidth, o.PictureHeight, kBars[i].Y, kBars[i].Cb,
                   kBars[i].Cr);
    const unsigned side = o.PictureHeight / 4;
    const unsigned travel = o.PictureWidth > side ? o.PictureWidth - side : 1;
    frame.Fill(o.PictureX + (index * 4) % travel, o.PictureY + (o.PictureHeight - side) / 2, side, side, 235, 128,
               128);
}

void DrawRamp(const mw::tools::OgvOptions& o, unsigned index, mw::tools::OgvFrame& frame)
{
    for (unsigned x = 0; x < o.PictureWidth; ++x)
    {
        const unsigned step = (x + index) % o.PictureWidth;
        const uint8_t luma = uint8_t(16 + step * 219 / (o.PictureWidth > 1 ? o.PictureWidth - 1 : 1));
        frame.Fill(o.PictureX + x, o.PictureY, 1, o.PictureHeight, luma, 128, 128);
    }
}

} // namespace

int main(int argc, char** argv)
{
    mw::tools::OgvOptions options;
    unsigned frames = 25;
    std::string pattern = "bars";
    std::string output;
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "-o") == 0 && hasValue)
            output = argv[++i];
        else if (std::strcmp(arg, "--size") == 0 && hasValue)
        {
            if (!ReadPair(argv[++i], 'x', options.PictureWidth, options.PictureHeight) || !options.PictureWidth ||
                !options.PictureHeight)
                return Usage("--size takes WxH, each 1..4096");
        }
        else if (std::strcmp(arg, "--offset") == 0 && hasValue)
        {
            if (!ReadPair(argv[++i], ',', options.PictureX, options.PictureY))
                return Usage("--offset takes X,Y");
        }
        else if (std::strcmp(arg, "--fps") == 0 && hasValue)
        {
            if (!ReadCount(argv[++i], 1, 240, options.FpsNumerator))
                return Usage("--fps takes 1..240");
        }
        else if (std::strcmp(arg, "--frames") == 0 && hasValue)
        {
            if (!ReadCount(argv[++i], 1, 100000, frames))
                return Usage("--frames takes 1..100000");
        }
        else if (std::strcmp(arg, "--quality") == 0 && hasValue)
        {
            unsigned quality = 0;
            if (!ReadCount(argv[++i], 0, 63, quality))
                return Usage("--quality takes 0..63");
            options.Quality = int(quality);
        }
        else if (std::strcmp(arg, "--keyframes") == 0 && hasValue)
        {
            if (!ReadCount(argv[++i], 1, 1000, options.KeyframeInterval))
                return Usage("--keyframes takes 1..1000");
        }
        else if (std::strcmp(arg, "--pattern") == 0 && hasValue)
            pattern = argv[++i];
        else if (std::strcmp(arg, "--help") == 0)
            return Usage(nullptr);
        else
            return Usage("unknown argument");
    }
    if (output.empty())
        return Usage("no output file (-o)");
    if (pattern != "bars" && pattern != "ramp")
        return Usage("--pattern takes bars or ramp");

    std::vector<uint8_t> bytes;
    std::string error;
    const bool bars = pattern == "bars";
    const bool encoded = mw::tools::EncodeOgv(
        options, frames,
        [&](unsigned index, mw::tools::OgvFrame& frame) {
            if (bars)
                DrawBars(options, index, frame);
            else
                DrawRamp(options, index, frame);
        },
        bytes, &error);
    if (!encoded)
    {
        std::fprintf(stderr, "mwogvgen: %s\n", error.c_str());
        return 1;
    }
    std::FILE* file = std::fopen(output.c_str(), "wb");
    if (!file)
    {
        std::fprintf(stderr, "mwogvgen: cannot write %s\n", output.c_str());
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
    {
        std::fprintf(stderr, "mwogvgen: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
