// PNG and JPEG files through the framework's loader (LoadImage: the file
// mapped through the resource file system, decoded into B, G, R, A words)
// against the bare libraries decoding the same bytes, already in memory, into
// B, G, R, A pixels: libpng's simplified reader and libjpeg-turbo's
// extended colour space. Both report pixels per second.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include "graphics/ImageDecoder.h"
#include "tools/texgen/TextureWriters.h"

namespace
{

constexpr unsigned kWidth = 1024;
constexpr unsigned kHeight = 768;

// A picture with smooth areas and fine detail, like a painted scene.
mw::tools::Picture ScenePicture()
{
    mw::tools::Picture p = mw::tools::GradientPicture(kWidth, kHeight);
    // The fixed seed makes the noise the same in every run, so timings of different runs compare
    // the same picture.
    uint32_t seed = 12345;
    for (uint32_t& pixel : p.Pixels)
    {
        // The unsigned product wraps modulo 2^32, which the generator relies on.
        seed = seed * 1103515245u + 12345u;
        // The mask lets the noise reach only the low four bits of the three lower bytes: 0x80 can
        // become at most 0x8F, and the top byte stays as it was.
        pixel ^= (seed >> 16) & 0x0F0F0F;
    }
    return p;
}

// One picture encoded both ways, held in memory for the bare decoders and on disk for the loader,
// so both sides decode identical bytes.
struct Files
{
    std::filesystem::path Folder;
    std::vector<uint8_t> Png;
    std::vector<uint8_t> Jpeg;
    std::string PngPath;
    std::string JpegPath;

    Files()
    {
        // The process id keeps two runs at the same time out of each other's folder.
        Folder = std::filesystem::temp_directory_path() / ("mw-image-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Folder);
        const mw::tools::Picture picture = ScenePicture();
        Png = mw::tools::EncodePng(picture);
        Jpeg = mw::tools::EncodeJpeg(picture, 90);
        PngPath = (Folder / "scene.png").string();
        JpegPath = (Folder / "scene.jpg").string();
        mw::tools::WriteFile(PngPath, Png);
        mw::tools::WriteFile(JpegPath, Jpeg);
    }
    ~Files()
    {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // the destructor would end the program.
        std::error_code error;
        std::filesystem::remove_all(Folder, error);
    }
};

// Builds the files on the first call. The benchmarks call it before their timed loops, so the
// encoding is not measured; the folder goes when the static is destroyed at exit.
const Files& TheFiles()
{
    static const Files files;
    return files;
}

void Loader(benchmark::State& state, const std::string& path)
{
    for (auto _ : state)
    {
        mw::misc::imagelib::CImage image;
        if (!mw::misc::imagelib::LoadImage(path, image))
            state.SkipWithError("LoadImage failed");
        benchmark::DoNotOptimize(image.GetPixels()[image.GetWidth() + 1]);
    }
    // Widening first keeps the product in 64 bits: at 786,432 pixels an image, 32 bits would wrap
    // after 5,461 iterations.
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

void BM_LoaderPng(benchmark::State& state)
{
    Loader(state, TheFiles().PngPath);
}

void BM_LoaderJpeg(benchmark::State& state)
{
    Loader(state, TheFiles().JpegPath);
}

void BM_BarePng(benchmark::State& state)
{
    const std::vector<uint8_t>& file = TheFiles().Png;
    for (auto _ : state)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
            state.SkipWithError("png_image_begin_read_from_memory failed");
        // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from it: 1024 * 768 * 4
        // = 3,145,728 bytes.
        image.format = PNG_FORMAT_BGRA;
        // A new buffer for every image, as a loader hands each one out.
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[PNG_IMAGE_SIZE(image)]);
        // A row stride of 0 means tightly packed rows.
        if (!png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr))
            state.SkipWithError("png_image_finish_read failed");
        benchmark::DoNotOptimize(pixels[kWidth * 4 + 4]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

void BM_BareJpeg(benchmark::State& state)
{
    const std::vector<uint8_t>& file = TheFiles().Jpeg;
    for (auto _ : state)
    {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        // The error handler has to be in place before the decompressor is created, as creation
        // already reports through it.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&info, TRUE);
        // Goes between reading the header, which sets the default colour space, and starting,
        // which fixes the output format.
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[size_t(info.output_width) * info.output_height * 4]);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = pixels.get() + size_t(info.output_scanline) * info.output_width * 4;
            // Advances output_scanline, which both ends the loop and places the next row.
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels[kWidth * 4 + 4]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

BENCHMARK(BM_LoaderPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareJpeg)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
