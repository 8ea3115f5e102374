// 1080p VP8 frames played through the WebM player (decode, colour
// conversion, upload into the player's texture) against the bare libvpx loop
// (vpx_codec_decode + vpx_codec_get_frame) over the same frames held in
// memory, plus the conversion and the upload alone. The player's overhead is
// (player - bare) / bare per frame.

#include <cstdio>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include "core/TimeManager.h"
#include "graphics/D3DDevice.h"
#include "graphics/MkvReader.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "graphics/VideoColor.h"
#include "graphics/WebMVideo.h"
#include "tools/webmgen/WebMWriter.h"
#include "bench/support/HiddenDevice.h"

namespace
{

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 30;
// Both the frame spacing written into the file and the step by which Player moves its clock, so
// one pass advances one frame; 30 frames of 40 ms make a 1200 ms loop.
constexpr int kFrameMs = 40;

// The benchmark's video, written once: a busy moving picture, one key frame.
const std::string& VideoPath()
{
    // The lambda runs on the first call only. A failure is kept as an empty path and not retried,
    // so callers test for empty.
    static const std::string path = [] {
        mw::tools::WebMWriterOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.frames = kFrames;
        options.frameMs = kFrameMs;
        options.quality = 20;
        std::vector<uint8_t> bytes;
        std::string error;
        const std::string out = "/tmp/mw-webm-bench-1080p.webm";
        if (!mw::tools::WriteWebM(options, mw::tools::PatternPainter(), bytes, error) ||
            !mw::tools::WriteFile(out, bytes))
            return std::string();
        return out;
    }();
    return path;
}

// The video's frame payloads in file order, read with mkvparser.
std::vector<std::vector<unsigned char>> ReadFrames(const std::string& path)
{
    std::vector<std::vector<unsigned char>> frames;
    mw::graphics::MWMkvReader reader;
    mkvparser::Segment* segment = nullptr;
    // The order matters: the reader must be open before the segment is created on it, and the
    // segment must exist before Load. Any failure gives an empty list.
    if (reader.OpenFile(path.c_str()) != 0 || mkvparser::Segment::CreateInstance(&reader, 0, segment) != 0 ||
        !segment || segment->Load() != 0)
    {
        delete segment;
        return frames;
    }
    for (const mkvparser::Cluster* cluster = segment->GetFirst(); cluster && !cluster->EOS();
         cluster = segment->GetNext(cluster))
    {
        const mkvparser::BlockEntry* entry = nullptr;
        for (cluster->GetFirst(entry); entry && !entry->EOS(); cluster->GetNext(entry, entry))
        {
            // Only frame 0 of each block is taken, so the payload count matches the picture count
            // when each block holds one frame.
            const mkvparser::Block::Frame& frame = entry->GetBlock()->GetFrame(0);
            std::vector<unsigned char> bytes(size_t(frame.len));
            // A payload that fails to read is left out, which BareDecode then notices by its frame
            // count.
            if (frame.Read(&reader, bytes.data()) == 0)
                frames.push_back(std::move(bytes));
        }
    }
    delete segment;
    return frames;
}

// A hidden 1080p window with the program's device on it, for the texture.
struct Device : mw::bench::CHiddenDevice
{
    Device() : CHiddenDevice("webm", kWidth, kHeight) {}
};

void BareDecode(benchmark::State& state)
{
    // Reading happens before the timed loop, so file access and container parsing stay out of the
    // bare figure.
    const std::vector<std::vector<unsigned char>> frames = ReadFrames(VideoPath());
    if (frames.size() != size_t(kFrames))
    {
        state.SkipWithError("no video");
        return;
    }
    vpx_codec_ctx_t codec;
    if (vpx_codec_dec_init(&codec, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK)
    {
        state.SkipWithError("no decoder");
        return;
    }
    size_t next = 0;
    for (auto _ : state)
    {
        const std::vector<unsigned char>& frame = frames[next];
        // Frames must go in file order, since later ones are predicted from earlier ones. After
        // index 29, (29 + 1) % 30 gives 0, the key frame, from which decoding can start afresh.
        next = (next + 1) % frames.size();
        vpx_codec_decode(&codec, frame.data(), unsigned(frame.size()), nullptr, 1);
        // A null iterator starts a new walk over the decoder's output, so it is reset for each
        // decoded frame.
        vpx_codec_iter_t iter = nullptr;
        benchmark::DoNotOptimize(vpx_codec_get_frame(&codec, &iter));
    }
    vpx_codec_destroy(&codec);
    // One iteration is one frame, and kIsRate divides by the elapsed time: 60 iterations in 0.3 s
    // show as 200 frames/s.
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BareDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void Player(benchmark::State& state)
{
    if (VideoPath().empty())
    {
        state.SkipWithError("no video");
        return;
    }
    Device device;
    if (!device.ready)
    {
        state.SkipWithError("no device");
        return;
    }
    double now = 0.0;
    // The clock reads now by reference, so playback time moves only when the loop changes it,
    // however long a pass really takes.
    mw::core::CTimeManager time([&now] { return now; });
    time.Update();
    // The player gets a pointer to a local object, so both ways out below set it back to null
    // before time is destroyed.
    mw::graphics::SetVideoTimeManager(&time);
    {
        // The inner scope destroys the video while the device and the time manager still exist.
        mw::graphics::CWebMOpaqueVideo video;
        if (!video.Open(VideoPath().c_str()) || !video.GetTexture())
        {
            state.SkipWithError("the player does not open");
            mw::graphics::SetVideoTimeManager(nullptr);
            return;
        }
        // The benchmark may run more than 30 passes, which would take the clock past the end of
        // the 1200 ms video.
        video.SetLooping(true);
        for (auto _ : state)
        {
            // The order is needed: the new time is set, the manager picks it up, and then the
            // video acts on it.
            now += kFrameMs;
            time.Update();
            video.Update();
        }
    }
    mw::graphics::SetVideoTimeManager(nullptr);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Player)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two parts of the overhead on their own: the conversion of one decoded
// 1080p picture, and the upload of its pixels into a 1080p texture.
void ConvertOnly(benchmark::State& state)
{
    const std::vector<std::vector<unsigned char>> frames = ReadFrames(VideoPath());
    vpx_codec_ctx_t codec;
    if (frames.empty() || vpx_codec_dec_init(&codec, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK)
    {
        state.SkipWithError("no video");
        return;
    }
    vpx_codec_decode(&codec, frames[0].data(), unsigned(frames[0].size()), nullptr, 1);
    vpx_codec_iter_t iter = nullptr;
    // The image belongs to the decoder, so the codec is destroyed only after the loop has finished
    // with it.
    const vpx_image_t* image = vpx_codec_get_frame(&codec, &iter);
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4, 255);
    for (auto _ : state)
    {
        mw::graphics::ConvertWebMOpaque(image, pixels.data());
        // Makes the compiler treat the written pixels as used, so the conversion is not dropped.
        benchmark::ClobberMemory();
    }
    vpx_codec_destroy(&codec);
}
BENCHMARK(ConvertOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void UploadOnly(benchmark::State& state)
{
    Device device;
    // A null texture stands for both a failed device and a failed creation, so one check covers
    // them.
    mw::graphics::CTexture* texture =
        device.ready ? mw::graphics::CTextureManager::GetInstance().CreateTexture(kWidth, kHeight) : nullptr;
    if (!texture)
    {
        state.SkipWithError("no device");
        return;
    }
    texture->AddRef();
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0xFF336699u);
    for (auto _ : state)
    {
        // Flips the lowest bit of the first pixel, 0xFF336699 to 0xFF336698 and back, so
        // consecutive uploads never carry identical data.
        pixels[0] ^= 1;
        texture->UploadPixels(pixels.data());
    }
    // The reference is dropped first so that the manager can count the texture as unused, and this
    // happens while the device is still alive.
    texture->ReleaseRef();
    mw::graphics::CTextureManager::GetInstance().ReleaseUnusedTextures();
}
BENCHMARK(UploadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Initialize takes the library's own flags out of argv, so whatever remains is reported as
    // unknown and ends the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The file is shared by several benchmarks, so it is removed only after all have run.
    if (!VideoPath().empty())
        std::remove(VideoPath().c_str());
    return 0;
}
