/*
 * Turns segment descriptions such as "tone:440:0.5" into samples and hands them to the Vorbis
 * encoder. SynthesiseVorbis parses all the texts first, then Synthesise renders the segments into
 * one buffer of interleaved floats, and the whole buffer is encoded in one call. A parse error or
 * an encoder refusal ends the work with a message for the caller. MakeTone uses the same synthesis
 * without the text parsing or the encoding.
 */
#include "tools/soundgen/Synth.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

#include "tools/soundgen/VorbisWriter.h"

namespace mw::tools
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

// Unlike plain strtod, this refuses empty text, trailing characters, infinity and NaN. "1e999"
// overflows to infinity and is refused too.
bool ParseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline does not report an empty field after a final separator, so it is added here.
    // "tone:440:" thus gives three fields, and the empty one is reported as a bad length.
    if (!text.empty() && text.back() == separator)
        parts.push_back(std::string());
    return parts;
}

} // namespace

// segment is reset first, and after a failure it may be partly filled. The expected field count
// includes the kind itself: "sweep:200:800:1.5" has four. The length is the last field of every
// kind, so it is checked in one place.
bool ParseSegment(const std::string& text, SynthSegment& segment, std::string& error)
{
    std::vector<std::string> parts = Split(text, ':');
    segment = SynthSegment();
    if (parts.empty())
    {
        error = "empty segment";
        return false;
    }
    const std::string& kind = parts[0];
    size_t expected = 0;
    if (kind == "tone")
    {
        segment.kind = SynthSegment::Tone;
        expected = 3;
    }
    else if (kind == "chord")
    {
        segment.kind = SynthSegment::Chord;
        expected = 3;
    }
    else if (kind == "noise")
    {
        segment.kind = SynthSegment::Noise;
        expected = 2;
    }
    else if (kind == "sweep")
    {
        segment.kind = SynthSegment::Sweep;
        expected = 4;
    }
    else if (kind == "silence")
    {
        segment.kind = SynthSegment::Silence;
        expected = 2;
    }
    else
    {
        error = "unknown segment kind \"" + kind + "\"";
        return false;
    }
    if (parts.size() != expected)
    {
        error = "wrong number of fields in \"" + text + "\"";
        return false;
    }
    if (!ParseNumber(parts.back(), segment.seconds) || segment.seconds <= 0.0 || segment.seconds > 3600.0)
    {
        error = "bad length in \"" + text + "\"";
        return false;
    }
    std::vector<std::string> freqs;
    // A tone gets exactly one frequency and a sweep exactly two, which Synthesise relies on when
    // it indexes them. Noise and silence leave the list empty.
    if (segment.kind == SynthSegment::Tone)
        freqs = {parts[1]};
    else if (segment.kind == SynthSegment::Chord)
        freqs = Split(parts[1], '+');
    else if (segment.kind == SynthSegment::Sweep)
        freqs = {parts[1], parts[2]};
    for (const std::string& f : freqs)
    {
        double value = 0.0;
        if (!ParseNumber(f, value) || value <= 0.0 || value > 96000.0)
        {
            error = "bad frequency in \"" + text + "\"";
            return false;
        }
        segment.freqs.push_back(value);
    }
    return true;
}

// Appends to out without clearing it. Both channels receive the same value, and any channel count
// other than 2 is treated as 1.
void Synthesise(const std::vector<SynthSegment>& segments, const SynthOptions& options, std::vector<float>& out)
{
    const double rate = options.sampleRate;
    const int channels = options.channels == 2 ? 2 : 1;
    // One generator serves all segments, so a second noise segment continues the sequence instead
    // of repeating the first. The same seed gives the same noise again.
    std::mt19937 random(options.seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    for (const SynthSegment& segment : segments)
    {
        const size_t frames = static_cast<size_t>(std::llround(segment.seconds * rate));
        // Limited to half the segment so that fade-in and fade-out cannot overlap: with 22050
        // frames and a fade of 22050, 11025 are used.
        const size_t fade = std::min(frames / 2, static_cast<size_t>(std::llround(options.fadeSeconds * rate)));
        // Phase of the sweep, accumulated so the glide has no jumps.
        double sweepPhase = 0.0;
        for (size_t i = 0; i < frames; ++i)
        {
            // Time restarts at zero in each segment, so tones and chords begin at phase zero.
            const double t = double(i) / rate;
            double value = 0.0;
            switch (segment.kind)
            {
            case SynthSegment::Tone:
                value = std::sin(2.0 * kPi * segment.freqs[0] * t);
                break;
            case SynthSegment::Chord:
                for (double f : segment.freqs)
                    value += std::sin(2.0 * kPi * f * t);
                // Dividing by the number of notes keeps the sum within -1 to 1.
                value /= double(segment.freqs.size());
                break;
            case SynthSegment::Noise:
                value = noise(random);
                break;
            case SynthSegment::Sweep:
            {
                // Reaches exactly 1 on the last frame; a single frame would otherwise divide by
                // zero.
                const double progress = frames > 1 ? double(i) / double(frames - 1) : 0.0;
                const double f = segment.freqs[0] + (segment.freqs[1] - segment.freqs[0]) * progress;
                value = std::sin(sweepPhase);
                // Putting the changing frequency straight into sin(2*pi*f*t) would glide too far:
                // a sweep from 100 to 200 Hz would end at 300 Hz.
                sweepPhase += 2.0 * kPi * f / rate;
                break;
            }
            case SynthSegment::Silence:
                break;
            }
            // With 10 frames and a fade of 4, the factors are 0, 0.25, 0.5, 0.75 at the start and
            // 0.75, 0.5, 0.25, 0 at the end, so the segment starts and ends at silence.
            double gain = options.amplitude;
            if (fade > 0 && i < fade)
                gain *= double(i) / double(fade);
            else if (fade > 0 && i >= frames - fade)
                gain *= double(frames - 1 - i) / double(fade);
            for (int c = 0; c < channels; ++c)
                out.push_back(static_cast<float>(value * gain));
        }
    }
}

bool SynthesiseVorbis(const std::vector<std::string>& segmentTexts, const SynthOptions& options, float quality,
                      std::vector<uint8_t>& out, std::string& error)
{
    std::vector<SynthSegment> segments;
    for (const std::string& text : segmentTexts)
    {
        SynthSegment segment;
        if (!ParseSegment(text, segment, error))
            return false;
        segments.push_back(segment);
    }
    std::vector<float> samples;
    Synthesise(segments, options, samples);
    VorbisEncodeOptions encode;
    // Must follow the same rule as Synthesise, or the frame count computed from the sample count
    // below would be wrong.
    encode.channels = options.channels == 2 ? 2 : 1;
    encode.sampleRate = options.sampleRate;
    encode.quality = quality;
    if (!EncodeVorbis(samples.data(), samples.size() / size_t(encode.channels), encode, out))
    {
        error = "the encoder refused these settings";
        return false;
    }
    return true;
}

// The fade is switched off, so the amplitude is constant from the first sample. The result is
// interleaved: 0.5 seconds at 8000 Hz in two channels gives 8000 floats. The limits in
// ParseSegment are not applied here.
std::vector<float> MakeTone(double frequency, double seconds, int sampleRate, int channels, double amplitude)
{
    SynthOptions options;
    options.sampleRate = sampleRate;
    options.channels = channels;
    options.amplitude = amplitude;
    options.fadeSeconds = 0.0;
    SynthSegment tone;
    tone.kind = SynthSegment::Tone;
    tone.freqs = {frequency};
    tone.seconds = seconds;
    std::vector<float> samples;
    Synthesise({tone}, options, samples);
    return samples;
}

} // namespace mw::tools
