// Feeds arbitrary bytes to the sound registry as a "properties/sounds.bindump"
// image and reads every declaration it accepts.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/sound/SoundFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly size bytes, so any read past the image is caught.
    std::vector<uint8_t> image(data, data + size);
    mw::sound::CSoundRegistry registry;
    if (!registry.TakeImage(image.data(), image.size()))
        return 0;
    return mw::fuzz::ReadEveryDeclaration(registry) > registry.GetCount() ? 1 : 0;
}
