// Feeds arbitrary bytes to the translucent WebM player as a colour and an
// alpha video: the input is the two files one after the other, split where
// the second EBML header begins (the whole input is both videos when there
// is no second one). An opened pair is played on a hand-moved clock, looping
// and not, with seeks back and forth; no device is needed for that (the
// upload has no texture to go to).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/TimeManager.h"
#include "fuzz/support/DataFolder.h"
#include "graphics/WebMReader.h"
#include "graphics/WebMVideo.h"

namespace
{

// Fuzzed sizes up to the reader's limit would make every run slow.
bool SmallEnough(const char* path)
{
    mw::graphics::CWebMReader reader;
    return !reader.Open(path) || reader.GetWidth() * reader.GetHeight() <= 256 * 256;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static double now = 1000.0;
    static mw::core::CTimeManager time([] { return now; });
    mw::graphics::SetVideoTimeManager(&time);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t split = size > 0 ? bytes.find("\x1A\x45\xDF\xA3", 1) : std::string_view::npos;
    const uint8_t* alpha = data;
    size_t alphaSize = size;
    if (split != std::string_view::npos)
    {
        alpha = data + split;
        alphaSize = size - split;
    }
    else
        split = size;
    const std::filesystem::path folder = mw::fuzz::FreshFuzzFolder();
    const std::string colourPath = (folder / "colour.webm").string(), alphaPath = (folder / "alpha.webm").string();
    mw::fuzz::WriteFuzzFile(colourPath, data, split);
    mw::fuzz::WriteFuzzFile(alphaPath, alpha, alphaSize);
    if (!SmallEnough(colourPath.c_str()) || !SmallEnough(alphaPath.c_str()))
        return 0;

    mw::graphics::CWebMTranslucentVideo video;
    if (!video.Open(colourPath.c_str(), alphaPath.c_str()))
        return 0;
    if (!video.GetPixels() || video.GetWidth() != video.GetColourReader().GetWidth())
        std::abort();
    const uint32_t duration = video.GetDuration();
    for (bool looping : {false, true})
    {
        video.SetLooping(looping);
        for (int frame = 0; frame < 24; ++frame)
        {
            now += frame % 5 == 4 ? 170.0 : 20.0;
            time.Update();
            video.Update();
        }
        for (uint32_t t : {duration / 2, 0u, duration, duration / 3, duration - 1})
        {
            video.Seek(t);
            now += 20.0;
            time.Update();
            video.Update();
        }
    }
    video.Close();
    return 0;
}
