#pragma once

// Sound files and measurements for the sound tests: fixtures are encoded in
// memory with the mwsoundgen library, reference decodes come from
// libvorbisfile, and what OpenAL renders is judged by its energy at chosen
// frequencies.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "tests/support/TempDir.h"
#include "tools/soundgen/Synth.h"
#include "tools/soundgen/VorbisWriter.h"

namespace mw::test
{

// An Ogg Vorbis file of the segments (see mw::tools::ParseSegment); empty
// when a segment does not parse.
inline std::vector<uint8_t> MakeOgg(const std::vector<std::string>& segments, int channels = 1, int rate = 44100,
                                    double amplitude = 0.5)
{
    tools::SynthOptions synth;
    synth.sampleRate = rate;
    synth.channels = channels;
    synth.amplitude = amplitude;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!tools::SynthesiseVorbis(segments, synth, 0.4f, bytes, error))
        bytes.clear();
    return bytes;
}

// libvorbisfile over bytes in memory.
struct MemoryFile
{
    const std::vector<uint8_t>* bytes;
    size_t at = 0;

    static size_t Read(void* out, size_t size, size_t count, void* self)
    {
        auto* file = static_cast<MemoryFile*>(self);
        size_t want = size * count;
        size_t left = file->bytes->size() - file->at;
        size_t n = want < left ? want : left;
        std::memcpy(out, file->bytes->data() + file->at, n);
        file->at += n;
        return size ? n / size : 0;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence)
    {
        auto* file = static_cast<MemoryFile*>(self);
        int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(file->at) : int64_t(file->bytes->size());
        int64_t to = base + offset;
        if (to < 0 || to > int64_t(file->bytes->size()))
            return -1;
        file->at = size_t(to);
        return 0;
    }
    static long Tell(void* self) { return long(static_cast<MemoryFile*>(self)->at); }
};

// The reference decode: libvorbisfile's float samples, converted to 16 bits
// as the engine converts them (x 32768, truncated, limited).
struct ReferenceDecode
{
    bool ok = false;
    int channels = 0;
    long rate = 0;
    double seconds = 0.0;
    std::vector<int16_t> pcm;
};

inline ReferenceDecode DecodeWithVorbisfile(const std::vector<uint8_t>& bytes)
{
    ReferenceDecode result;
    MemoryFile file{&bytes};
    OggVorbis_File vf;
    ov_callbacks callbacks{&MemoryFile::Read, &MemoryFile::Seek, nullptr, &MemoryFile::Tell};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0)
        return result;
    vorbis_info* info = ov_info(&vf, -1);
    result.channels = info->channels;
    result.rate = info->rate;
    result.seconds = ov_time_total(&vf, -1);
    float** pcm = nullptr;
    int section = 0;
    long frames = 0;
    while ((frames = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < result.channels; ++c)
            {
                float s = pcm[c][i] * 32768.0f;
                s = s < -32768.0f ? -32768.0f : s > 32767.0f ? 32767.0f : s;
                result.pcm.push_back(int16_t(s));
            }
    ov_clear(&vf);
    result.ok = true;
    return result;
}

// Amplitude of one frequency in mono samples (Goertzel), scaled so that a
// sine of amplitude A gives about A.
inline double ToneLevel(const std::vector<float>& samples, double frequency, double rate)
{
    if (samples.empty())
        return 0.0;
    const double w = 2.0 * M_PI * frequency / rate;
    const double k = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (float x : samples)
    {
        double s0 = x + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / double(samples.size());
}

inline double Rms(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX)
{
    to = std::min(to, samples.size());
    if (from >= to)
        return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

} // namespace mw::test
