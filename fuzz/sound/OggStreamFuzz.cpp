// Feeds arbitrary bytes to the Ogg Vorbis decoder as a sound file: open,
// decode, measure, seek and rewind must neither crash nor hang.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/OggStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the seek time, so the search meets many targets.
    double seekTo = size ? data[0] / 64.0 : 0.0;
    std::vector<uint8_t> file(data, data + size);
    mw::sound::COggStream stream;
    if (!stream.OpenMemory(file.data(), file.size()))
        return 0;
    int16_t pcm[4096];
    // Bounded: a fuzzer input of at most a few hundred kilobytes decodes to
    // far less than this many reads.
    for (int i = 0; i < 4096 && stream.ReadPcm(pcm, sizeof(pcm)) > 0; ++i)
    {
    }
    stream.GetDuration();
    if (stream.SeekTime(seekTo))
        stream.ReadPcm(pcm, sizeof(pcm));
    stream.Rewind();
    stream.ReadPcm(nullptr, 100000);
    return 0;
}
