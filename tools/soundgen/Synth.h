#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mw::tools
{

// One piece of a synthesised sound.
struct SynthSegment
{
    enum Kind
    {
        Tone,    // a sine at freqs[0]
        Chord,   // sines at every frequency of freqs, equally loud
        Noise,   // white noise
        Sweep,   // a sine gliding from freqs[0] to freqs[1]
        Silence,
    };
    Kind kind = Tone;
    std::vector<double> freqs;
    double seconds = 0.0;
};

struct SynthOptions
{
    int sampleRate = 44100;
    // 1 or 2; stereo carries the same signal on both channels.
    int channels = 1;
    // Peak of each segment, 0..1.
    double amplitude = 0.5;
    // Fade in and out at both ends of each segment, so that pieces join and
    // loops wrap without clicks.
    double fadeSeconds = 0.005;
    // Seed of the noise generator.
    unsigned seed = 1;
};

// Parses "tone:440:1.5", "chord:261.6+329.6+392:2", "noise:0.05",
// "sweep:200:2000:1", "silence:0.25". False with a reason for anything else.
bool ParseSegment(const std::string& text, SynthSegment& segment, std::string& error);

// Appends the segments' interleaved samples in order.
void Synthesise(const std::vector<SynthSegment>& segments, const SynthOptions& options, std::vector<float>& out);

// Parses the segment texts, synthesises them and encodes the result as an
// Ogg Vorbis file (appended to out) at the given encoder quality. False with
// a reason when a segment does not parse or the encoder refuses.
bool SynthesiseVorbis(const std::vector<std::string>& segmentTexts, const SynthOptions& options, float quality,
                      std::vector<uint8_t>& out, std::string& error);

// Interleaved samples of a plain sine (the tests' fixtures).
std::vector<float> MakeTone(double frequency, double seconds, int sampleRate, int channels, double amplitude);

} // namespace mw::tools
