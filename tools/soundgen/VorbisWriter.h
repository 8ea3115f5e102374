#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mw::tools
{

struct VorbisEncodeOptions
{
    // 1..8 (the game plays only mono and stereo; more makes test files).
    int channels = 2;
    int sampleRate = 44100;
    // libvorbisenc's variable-bit-rate quality, -0.1 .. 1.0.
    float quality = 0.4f;
    // Serial number of the logical stream.
    int serial = 0x4d57;
};

// Encodes interleaved float samples (nominally -1..1) as one Ogg Vorbis
// stream and appends the file's bytes to out. frames counts sample frames
// (one sample per channel). False, with out unchanged, when libvorbisenc
// refuses the settings.
bool EncodeVorbis(const float* interleaved, size_t frames, const VorbisEncodeOptions& options,
                  std::vector<uint8_t>& out);

} // namespace mw::tools
