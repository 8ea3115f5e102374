// Feeds arbitrary bytes to the PNG and JPEG decoders (the first byte picks
// one): sizes and pixels, or a refusal, never a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // A copy of exactly the file's bytes, so any read past them is caught.
    const std::vector<uint8_t> file(data + 1, data + size);
    mw::misc::imagelib::CImage image;
    uint32_t width = 0;
    uint32_t height = 0;
    bool decoded = false;
    if (data[0] & 1)
    {
        mw::misc::imagelib::CPNGDecoder decoder;
        decoder.ReadSizeFromMemory(file.data(), file.size(), width, height);
        decoded = decoder.DecodeFromMemory(file.data(), file.size(), image);
    }
    else
    {
        mw::misc::imagelib::CJPEGDecoder decoder;
        decoder.ReadSizeFromMemory(file.data(), file.size(), width, height);
        decoded = decoder.DecodeFromMemory(file.data(), file.size(), image);
    }
    if (decoded)
    {
        // Every pixel of the image is there to be read.
        uint32_t sum = 0;
        const size_t count = size_t(image.GetWidth()) * image.GetHeight();
        for (size_t i = 0; i < count; ++i)
            sum += image.GetPixels()[i];
        volatile uint32_t sink = sum;
        (void)sink;
    }
    return 0;
}
