// mwwebmgen: encodes a short VP8 video and writes it as a WebM file; with
// --alpha it also writes the grey alpha video of a translucent pair.
//
//   mwwebmgen [--size WxH] [--frames N] [--interval MS] [--keyframe-every N]
//             [--quality Q] [--timecode-scale NS] [--no-duration]
//             [--picture pattern|frames|flat:Y:U:V] [--alpha FILE] -o FILE
//
// Pictures: "pattern" a moving colour field (the default), "frames" a flat
// grey whose level tells the frame number, "flat:Y:U:V" one colour. The alpha
// video is a breathing soft disc.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/webmgen/WebMWriter.h"

namespace
{

// Returns the exit code 2, so that main can report and leave in one statement; a failed file write
// exits with 1 instead. With a null `why` just the usage text is printed.
int Usage(const char* why)
{
    if (why)
        std::fprintf(stderr, "mwwebmgen: %s\n", why);
    std::fprintf(stderr,
                 "usage: mwwebmgen [--size WxH] [--frames N] [--interval MS] [--keyframe-every N]\n"
                 "                 [--quality Q] [--timecode-scale NS] [--no-duration]\n"
                 "                 [--picture pattern|frames|flat:Y:U:V] [--alpha FILE] -o FILE\n");
    return 2;
}

// Accepts a decimal number only if it fills the whole text: "12ms" stops at 'm' and an empty
// string moves `end` nowhere, so both fail. Both limits are included. `value` is overwritten even
// on failure. A number too large for long comes back as the largest long, which the callers'
// limits reject.
bool ReadInt(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && end && *end == '\0' && value >= low && value <= high;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (mw::tools::WriteFile(path, bytes))
        return true;
    std::fprintf(stderr, "mwwebmgen: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    mw::tools::WebMWriterOptions options;
    mw::tools::YuvPainter painter = mw::tools::PatternPainter();
    std::string output, alphaOutput;

    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        // An option that needs a value but stands last fails its test here and ends up in the
        // "unknown argument" branch. Where a value exists, ++i consumes it, even if it looks like
        // an option. A repeated option replaces the earlier one.
        const bool hasValue = i + 1 < argc;
        long value = 0;
        if (std::strcmp(arg, "-o") == 0 && hasValue)
            output = argv[++i];
        else if (std::strcmp(arg, "--alpha") == 0 && hasValue)
            alphaOutput = argv[++i];
        else if (std::strcmp(arg, "--size") == 0 && hasValue)
        {
            int w = 0, h = 0;
            char tail = 0;
            // The %c catches trailing text: "640x480" converts two items, "640x480p" three and
            // "640" one, so only the first passes.
            if (std::sscanf(argv[++i], "%dx%d%c", &w, &h, &tail) != 2 || w < 2 || h < 2 || w > 4096 || h > 4096)
                return Usage("--size takes WxH, each 2..4096");
            options.width = w;
            options.height = h;
        }
        else if (std::strcmp(arg, "--frames") == 0 && hasValue)
        {
            // The upper limit also makes the later cast to int lossless.
            if (!ReadInt(argv[++i], 1, 100000, value))
                return Usage("--frames takes 1..100000");
            options.frames = int(value);
        }
        else if (std::strcmp(arg, "--interval") == 0 && hasValue)
        {
            if (!ReadInt(argv[++i], 1, 60000, value))
                return Usage("--interval takes 1..60000 ms");
            options.frameMs = int(value);
        }
        else if (std::strcmp(arg, "--keyframe-every") == 0 && hasValue)
        {
            // Unlike the frame count and the interval, 0 is allowed here.
            if (!ReadInt(argv[++i], 0, 100000, value))
                return Usage("--keyframe-every takes 0..100000");
            options.keyframeEvery = int(value);
        }
        else if (std::strcmp(arg, "--quality") == 0 && hasValue)
        {
            if (!ReadInt(argv[++i], 0, 63, value))
                return Usage("--quality takes 0..63");
            options.quality = int(value);
        }
        else if (std::strcmp(arg, "--timecode-scale") == 0 && hasValue)
        {
            if (!ReadInt(argv[++i], 1000, 1000000000, value))
                return Usage("--timecode-scale takes 1000..1000000000 ns");
            options.timecodeScale = uint64_t(value);
        }
        else if (std::strcmp(arg, "--no-duration") == 0)
            options.segmentDuration = false;
        else if (std::strcmp(arg, "--picture") == 0 && hasValue)
        {
            const char* kind = argv[++i];
            int y = 0, u = 0, v = 0;
            char tail = 0;
            // The two fixed names are tried before the flat form is parsed. There the range checks
            // come before the casts to uint8_t, so "flat:300:0:0" is refused rather than wrapped
            // to 44.
            if (std::strcmp(kind, "pattern") == 0)
                painter = mw::tools::PatternPainter();
            else if (std::strcmp(kind, "frames") == 0)
                painter = mw::tools::FrameIndexPainter();
            else if (std::sscanf(kind, "flat:%d:%d:%d%c", &y, &u, &v, &tail) == 3 && y >= 0 && y <= 255 && u >= 0 &&
                     u <= 255 && v >= 0 && v <= 255)
                painter = mw::tools::FlatPainter(uint8_t(y), uint8_t(u), uint8_t(v));
            else
                return Usage("--picture takes pattern, frames or flat:Y:U:V");
        }
        else
            return Usage((std::string("unknown argument ") + arg).c_str());
    }
    // Checked after the loop, as -o may come anywhere among the arguments.
    if (output.empty())
        return Usage("no output file (-o FILE)");

    std::vector<uint8_t> bytes;
    std::string error;
    // The video is built in memory first, so a failure here leaves no output file behind.
    if (!mw::tools::WriteWebM(options, painter, bytes, error))
        return Usage(error.c_str());
    if (!Write(output, bytes))
        return 1;
    if (!alphaOutput.empty())
    {
        // The alpha video uses the same options, so both get the same size, frame count and
        // interval; --picture does not affect it. If this second part fails, the main file has
        // already been written and stays.
        bytes.clear();
        if (!mw::tools::WriteWebM(options, mw::tools::DiscPainter(), bytes, error))
            return Usage(error.c_str());
        if (!Write(alphaOutput, bytes))
            return 1;
    }
    return 0;
}
