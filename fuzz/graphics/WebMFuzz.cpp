// Feeds arbitrary bytes to the WebM reader as a video file: it opens or
// refuses it, and an opened video is played through (every block in order,
// then seeks back and forth) with each picture converted the way the
// players convert them. A refusal is fine; a crash or a read out of bounds
// is not.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "graphics/VideoColor.h"
#include "graphics/WebMReader.h"

namespace
{

void Convert(const mw::graphics::CWebMReader& reader, std::vector<uint8_t>& pixels)
{
    const vpx_image_t* image = reader.GetImage();
    if (image && image->d_w == unsigned(reader.GetWidth()) && image->d_h == unsigned(reader.GetHeight()))
        mw::graphics::ConvertWebMOpaque(image, pixels.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/mw-webm-fuzz-" + std::to_string(getpid()) + ".webm";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    mw::graphics::CWebMReader reader;
    if (!reader.Open(path.c_str()))
        return 0;
    // Fuzzed sizes up to the reader's limit would make every run slow.
    if (reader.GetWidth() * reader.GetHeight() > 1024 * 1024)
        return 0;
    std::vector<uint8_t> pixels(size_t(reader.GetWidth() * reader.GetHeight() * 4), 255);
    for (int i = 0; i < 64 && reader.DecodeNext(); ++i)
        Convert(reader, pixels);
    const long long duration = reader.GetDurationMs();
    for (long long t : {duration / 2, 0ll, duration, duration / 3, duration - 1})
    {
        reader.SeekTo(t);
        Convert(reader, pixels);
    }
    return 0;
}
