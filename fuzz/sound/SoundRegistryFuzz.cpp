// Feeds arbitrary bytes to the sound registry as a "properties/sounds.bindump"
// image and reads every declaration it accepts.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/SoundRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly size bytes, so any read past the image is caught.
    std::vector<uint8_t> image(data, data + size);
    mw::sound::CSoundRegistry registry;
    if (!registry.TakeImage(image.data(), image.size()))
        return 0;
    uint32_t accepted = 0;
    for (uint32_t i = 0; i < registry.GetCount(); ++i)
    {
        mw::sound::SSoundDeclaration d;
        if (!registry.GetDeclaration(i, d))
            continue;
        // The copied names stay within their capacities.
        if (d.m_File.Length() >= 120 || d.m_Id.Length() >= 88 || d.m_GroupTemplate.Length() >= 88)
            __builtin_trap();
        ++accepted;
    }
    return accepted > registry.GetCount() ? 1 : 0;
}
