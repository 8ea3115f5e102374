// CPU time of the refill pass with all 64 channels streaming stereo 44.1 kHz
// music, as a share of one core: the mix is rendered 20 ms at a time on a
// loopback device and one refill pass follows each step, as the refill
// thread runs every 20 ms. Only the passes are timed (thread CPU time).

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <unistd.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/alc.h>
#include <AL/alext.h>

#include "sound/OpenAlPool.h"
#include "tools/soundgen/Synth.h"

namespace
{

constexpr int kRate = 44100;

ALCdevice* OpenLoopback()
{
    return alcLoopbackOpenDeviceSOFT(nullptr);
}

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void WriteMusic(const char* path, int channels)
{
    mw::tools::SynthOptions synth;
    synth.channels = channels;
    std::vector<uint8_t> bytes;
    std::string error;
    mw::tools::SynthesiseVorbis({"chord:261.6+329.6+392:4", "noise:2", "sweep:200:3000:4"}, synth, 0.4f, bytes, error);
    FILE* file = std::fopen(path, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void RefillAllChannels(benchmark::State& state)
{
    const int channels = int(state.range(0));
    const std::string path = "/tmp/mw-refill-bench-" + std::to_string(getpid()) + ".ogg";
    WriteMusic(path.c_str(), channels);

    static const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                        ALC_FLOAT_SOFT, ALC_FREQUENCY, kRate, 0};
    mw::sound::OutputDeviceHooks hooks;
    hooks.openDevice = &OpenLoopback;
    hooks.contextAttributes = attributes;
    mw::sound::SetOutputDeviceHooks(&hooks);
    mw::sound::OpenOutput(true);
    mw::sound::COpenALPool* pool = mw::sound::COpenALPool::GetInstance();
    pool->StopRefillThread();
    for (int i = 0; i < mw::sound::COpenALPool::kChannelCount; ++i)
    {
        mw::sound::COpenALChannel* channel = pool->Acquire(path.c_str());
        channel->SetLooping(true);
        channel->SetGain(1.0f / 64);
        channel->Play();
    }
    ALCdevice* device = mw::sound::GetOutputDevice();
    std::vector<float> mix(size_t(kRate / 50) * 2);
    double refillSeconds = 0.0;
    int64_t passes = 0;
    for (auto _ : state)
    {
        alcRenderSamplesSOFT(device, mix.data(), kRate / 50);
        double before = ThreadSeconds();
        pool->RefillPass();
        double spent = ThreadSeconds() - before;
        refillSeconds += spent;
        ++passes;
        state.SetIterationTime(spent);
    }
    // Seconds of refill work per second of sound, in percent of one core.
    state.counters["core_percent"] = 100.0 * refillSeconds / (double(passes) * 0.020);
    mw::sound::CloseOutput();
    mw::sound::SetOutputDeviceHooks(nullptr);
    std::remove(path.c_str());
}
BENCHMARK(RefillAllChannels)->Arg(1)->Arg(2)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
