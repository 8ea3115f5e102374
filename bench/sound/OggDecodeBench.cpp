// Decoding speed of the engine's Ogg Vorbis decoder against libvorbisfile's
// ov_read on the same file: 20 s of stereo 44.1 kHz music-like material,
// decoded whole into 16-bit PCM in 8192-byte reads (what a channel asks for).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "sound/OggStream.h"
#include "tools/soundgen/Synth.h"

namespace
{

const std::vector<uint8_t>& File()
{
    // Built on the first call and kept for the program's life. Both benchmarks call File() before
    // their timed loops, so synthesis stays out of the figures and both decode identical bytes.
    static const std::vector<uint8_t> bytes = [] {
        mw::tools::SynthOptions synth;
        synth.channels = 2;
        std::vector<uint8_t> out;
        std::string error;
        mw::tools::SynthesiseVorbis(
            {"chord:261.6+329.6+392:5", "sweep:100:4000:5", "noise:5", "chord:196+246.9+293.7:5"}, synth, 0.4f, out,
            error);
        return out;
    }();
    return bytes;
}

// Four sections of 5 s each.
constexpr double kSeconds = 20.0;

void OggStreamDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& file = File();
    // A stereo 16-bit frame takes 4 bytes, so a full read holds 2048 frames.
    alignas(4) char pcm[8192];
    for (auto _ : state)
    {
        mw::sound::COggStream stream;
        stream.OpenMemory(file.data(), file.size());
        int64_t total = 0;
        while (int got = stream.ReadPcm(pcm, sizeof(pcm)))
            total += got;
        benchmark::DoNotOptimize(total);
    }
    // kIsRate divides by the measured time: 100 passes in 2 s give 20 x 100 / 2 = 1000 times real
    // time.
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(OggStreamDecode)->Unit(benchmark::kMillisecond);

struct Memory
{
    const std::vector<uint8_t>* bytes;
    size_t at;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source)
{
    auto* m = static_cast<Memory*>(source);
    // Clamped to what is left; at the end n is 0, which libvorbisfile takes as end of file.
    size_t n = std::min(size * count, m->bytes->size() - m->at);
    std::memcpy(out, m->bytes->data() + m->at, n);
    m->at += n;
    return size ? n / size : 0;
}

void VorbisfileDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& file = File();
    char pcm[8192];
    for (auto _ : state)
    {
        // A fresh cursor per pass, so opening and header parsing are timed too, as in the other
        // benchmark.
        Memory memory{&file, 0};
        OggVorbis_File vf;
        // Read-only callbacks without seeking: the plain streaming case.
        ov_callbacks callbacks{&ReadMemory, nullptr, nullptr, nullptr};
        ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks);
        int section = 0;
        int64_t total = 0;
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. Zero ends the
        // stream; a negative result is an error code and must not enter the total.
        while (long got = ov_read(&vf, pcm, sizeof(pcm), 0, 2, 1, &section))
        {
            if (got < 0)
                break;
            total += got;
        }
        ov_clear(&vf);
        benchmark::DoNotOptimize(total);
    }
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(VorbisfileDecode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
