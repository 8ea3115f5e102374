// mwsoundgen: synthesises a sound from segments played one after the other
// and writes it as an Ogg Vorbis file.
//
//   mwsoundgen [--rate HZ] [--channels 1|2] [--amplitude A] [--quality Q]
//              [--fade SECONDS] [--seed N] -o FILE SEGMENT...
//
// Segments: tone:HZ:SECONDS  chord:HZ+HZ+...:SECONDS  noise:SECONDS
//           sweep:FROM_HZ:TO_HZ:SECONDS  silence:SECONDS

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace
{

// Prints the reason, if there is one, and the syntax. It returns 2 so that main can pass it on as
// the exit code; failures to write the file give 1 instead.
int Usage(const char* why)
{
    if (why)
        std::fprintf(stderr, "mwsoundgen: %s\n", why);
    std::fprintf(stderr,
                 "usage: mwsoundgen [--rate HZ] [--channels 1|2] [--amplitude A] [--quality Q]\n"
                 "                  [--fade SECONDS] [--seed N] -o FILE SEGMENT...\n"
                 "segments: tone:HZ:SECONDS chord:HZ+HZ+...:SECONDS noise:SECONDS\n"
                 "          sweep:FROM_HZ:TO_HZ:SECONDS silence:SECONDS\n");
    return 2;
}

// The whole text must be consumed, so "44100x" fails. The range test also turns away infinity, and
// NaN because its comparisons are false. value is overwritten even when the result is false.
bool ReadNumber(const char* text, double low, double high, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end && *end == '\0' && value >= low && value <= high;
}

} // namespace

int main(int argc, char** argv)
{
    // Options and segments may be mixed in any order. The segments keep their order, which is the
    // order they are played in, and a repeated option overrides the earlier one.
    mw::tools::SynthOptions synth;
    float quality = 0.4f;
    std::string output;
    std::vector<std::string> segments;

    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        // An option that needs a value but stands last matches none of the branches below and ends
        // up as an unknown option. The next argument is taken as the value even if it starts with
        // "-", which lets "--quality -0.1" work.
        const bool hasValue = i + 1 < argc;
        double value = 0.0;
        if (std::strcmp(arg, "-o") == 0 && hasValue)
            output = argv[++i];
        else if (std::strcmp(arg, "--rate") == 0 && hasValue)
        {
            // Fractions are accepted and cut off by the cast: 44100.7 gives 44100.
            if (!ReadNumber(argv[++i], 8000, 192000, value))
                return Usage("--rate takes 8000..192000");
            synth.sampleRate = static_cast<int>(value);
        }
        else if (std::strcmp(arg, "--channels") == 0 && hasValue)
        {
            // The range alone would let 1.5 through, hence the two exact comparisons.
            if (!ReadNumber(argv[++i], 1, 2, value) || (value != 1 && value != 2))
                return Usage("--channels takes 1 or 2");
            synth.channels = static_cast<int>(value);
        }
        else if (std::strcmp(arg, "--amplitude") == 0 && hasValue)
        {
            if (!ReadNumber(argv[++i], 0, 1, value))
                return Usage("--amplitude takes 0..1");
            synth.amplitude = value;
        }
        else if (std::strcmp(arg, "--quality") == 0 && hasValue)
        {
            if (!ReadNumber(argv[++i], -0.1, 1, value))
                return Usage("--quality takes -0.1..1");
            quality = static_cast<float>(value);
        }
        else if (std::strcmp(arg, "--fade") == 0 && hasValue)
        {
            if (!ReadNumber(argv[++i], 0, 10, value))
                return Usage("--fade takes 0..10 seconds");
            synth.fadeSeconds = value;
        }
        else if (std::strcmp(arg, "--seed") == 0 && hasValue)
        {
            // The upper limit is the largest 32-bit unsigned value, which a double holds exactly,
            // so the cast cannot overflow.
            if (!ReadNumber(argv[++i], 0, 4294967295.0, value))
                return Usage("--seed takes a non-negative integer");
            synth.seed = static_cast<unsigned>(value);
        }
        else if (arg[0] == '-')
            return Usage((std::string("unknown option ") + arg).c_str());
        else
            segments.push_back(arg);
    }
    if (output.empty())
        return Usage("no output file (-o FILE)");
    if (segments.empty())
        return Usage("no segments");

    // The sound is encoded completely before the output is opened, so a bad segment or refused
    // setting does not truncate an existing file.
    std::vector<uint8_t> bytes;
    std::string error;
    if (!mw::tools::SynthesiseVorbis(segments, synth, quality, bytes, error))
        return Usage(error.c_str());
    std::FILE* file = std::fopen(output.c_str(), "wb");
    if (!file)
    {
        std::fprintf(stderr, "mwsoundgen: cannot write %s\n", output.c_str());
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing writes out what is still buffered and can fail even if fwrite succeeded. It is done
    // before either result is tested, so the file is closed on both paths.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        std::fprintf(stderr, "mwsoundgen: writing %s failed\n", output.c_str());
        return 1;
    }
    return 0;
}
