// 1080p Theora frames through the opaque player (decode, colour conversion
// and texture upload, as a played video does once per new frame) against the
// bare libtheora loop over the same file in memory (th_decode_packetin and
// th_decode_ycbcr_out only). The player's overhead is the difference per
// frame; the conversion and the upload are also timed on their own.

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "bench/support/HiddenDevice.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "graphics/TheoraVideo.h"
#include "graphics/VideoColor.h"
#include "tools/ogvgen/OgvWriter.h"

namespace
{

constexpr unsigned kWidth = 1920;
constexpr unsigned kHeight = 1080;
constexpr unsigned kFrames = 30;
constexpr unsigned kFps = 30;

// A slowly moving gradient with grain, coded at a middling quality: what a
// cut scene's bytes look like to the decoder.
std::vector<uint8_t> MakeVideo()
{
    mw::tools::OgvOptions options;
    options.PictureWidth = kWidth;
    options.PictureHeight = kHeight;
    options.FpsNumerator = kFps;
    options.Quality = 40;
    options.KeyframeInterval = kFrames;
    std::vector<uint8_t> bytes;
    uint32_t seed = 99;
    mw::tools::EncodeOgv(options, kFrames, [&](unsigned i, mw::tools::OgvFrame& f) {
        for (unsigned y = 0; y < f.FrameHeight; ++y)
            for (unsigned x = 0; x < f.FrameWidth; ++x)
            {
                seed = seed * 1103515245u + 12345u;
                f.LumaAt(x, y) = uint8_t(40 + ((x + 4 * i) * 150) / f.FrameWidth + (y * 40) / f.FrameHeight +
                                         ((seed >> 16) & 15));
            }
        for (unsigned y = 0; y < f.FrameHeight; y += 2)
            for (unsigned x = 0; x < f.FrameWidth; x += 2)
            {
                f.CbAt(x, y) = uint8_t(90 + (x * 60) / f.FrameWidth);
                f.CrAt(x, y) = uint8_t(160 - (y * 50) / f.FrameHeight + i);
            }
    }, bytes);
    return bytes;
}

// The video file in a folder of its own (the current one while it lives),
// and a device for the textures.
struct Setup
{
    std::filesystem::path Folder;
    std::filesystem::path OldFolder;
    std::vector<uint8_t> Bytes;
    mw::bench::CHiddenDevice Device{"theora", 64, 64};
    bool Ready = false;

    Setup()
    {
        Bytes = MakeVideo();
        Folder = std::filesystem::temp_directory_path() / ("mw-theora-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Folder);
        std::FILE* file = std::fopen((Folder / "bench.ogv").string().c_str(), "wb");
        if (file)
        {
            std::fwrite(Bytes.data(), 1, Bytes.size(), file);
            std::fclose(file);
        }
        OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(Folder);
        Ready = Device.ready && !Bytes.empty();
    }
    ~Setup()
    {
        std::filesystem::current_path(OldFolder);
        std::filesystem::remove_all(Folder);
    }
};

Setup& GetSetup()
{
    static Setup setup;
    return setup;
}

// Every frame of the file, decoded from memory by libtheora alone.
unsigned BareDecode(const std::vector<uint8_t>& bytes)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, long(bytes.size()));
    ogg_stream_state stream;
    th_info info;
    th_comment comment;
    th_info_init(&info);
    th_comment_init(&comment);
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    bool started = false;
    unsigned frames = 0;
    ogg_page page;
    ogg_packet packet;
    while (ogg_sync_pageout(&sync, &page) > 0)
    {
        if (!started)
        {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&stream, &page);
        while (ogg_stream_packetout(&stream, &packet) > 0)
        {
            if (!decoder)
            {
                if (th_decode_headerin(&info, &comment, &setup, &packet) > 0)
                    continue;
                decoder = th_decode_alloc(&info, setup);
            }
            ogg_int64_t granule = 0;
            if (decoder && th_decode_packetin(decoder, &packet, &granule) == 0)
            {
                th_ycbcr_buffer picture;
                th_decode_ycbcr_out(decoder, picture);
                benchmark::DoNotOptimize(picture[0].data);
                ++frames;
            }
        }
    }
    if (decoder)
        th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (started)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return frames;
}

void BareLibtheora(benchmark::State& state)
{
    Setup& setup = GetSetup();
    if (!setup.Ready)
    {
        state.SkipWithError("no video or no device");
        return;
    }
    unsigned frames = 0;
    for (auto _ : state)
        frames += BareDecode(setup.Bytes);
    state.SetItemsProcessed(frames);
}

// The player shows each frame once: a seek one frame on decodes that frame,
// converts it and uploads it; the seek back to the start restarts the stream.
void Player(benchmark::State& state)
{
    Setup& setup = GetSetup();
    mw::graphics::CTheoraOpaqueVideo video;
    if (!setup.Ready || !video.Open("bench.ogv") || !video.GetTexture())
    {
        state.SkipWithError("the video does not open");
        return;
    }
    unsigned frames = 0;
    for (auto _ : state)
    {
        video.Seek(0);
        ++frames;
        for (unsigned k = 1; k < kFrames; ++k)
        {
            video.Seek(k * 1000 / kFps + 1);
            ++frames;
        }
    }
    state.SetItemsProcessed(frames);
}

// The conversion of one 1080p picture, and the upload of one.
void Conversion(benchmark::State& state)
{
    std::vector<uint8_t> luma(size_t(kWidth) * kHeight, 120), cb(size_t(kWidth / 2) * (kHeight / 2), 100),
        cr(cb.size(), 150);
    for (size_t i = 0; i < luma.size(); ++i)
        luma[i] = uint8_t(i * 31);
    std::vector<uint32_t> out(size_t(kWidth) * kHeight, 0xFFFFFFFFu);
    mw::graphics::VideoPicture picture;
    picture.Luma = luma.data();
    picture.Cb = cb.data();
    picture.Cr = cr.data();
    picture.LumaStride = int(kWidth);
    picture.CbStride = picture.CrStride = int(kWidth / 2);
    picture.Width = kWidth;
    picture.Height = kHeight;
    for (auto _ : state)
    {
        mw::graphics::ConvertTheoraOpaque(picture, reinterpret_cast<uint8_t*>(out.data()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void Upload(benchmark::State& state)
{
    Setup& setup = GetSetup();
    mw::graphics::CTexture* texture =
        setup.Ready ? mw::graphics::CTextureManager::GetInstance().CreateTexture(kWidth, kHeight) : nullptr;
    if (!texture)
    {
        state.SkipWithError("no texture");
        return;
    }
    texture->AddRef();
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0xFF336699u);
    for (auto _ : state)
        texture->UploadPixels(pixels.data());
    state.SetItemsProcessed(state.iterations());
    texture->ReleaseRef();
    mw::graphics::CTextureManager::GetInstance().ReleaseUnusedTextures();
}

} // namespace

BENCHMARK(BareLibtheora)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Player)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Conversion)->Unit(benchmark::kMillisecond);
BENCHMARK(Upload)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
