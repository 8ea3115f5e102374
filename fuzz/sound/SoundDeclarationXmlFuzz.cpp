// Feeds arbitrary bytes to the sound registry as "properties/sounds.xml" (no
// cache beside it, so the registry builds its image from the XML) and reads
// every declaration of the image it built.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/sound/SoundFuzzSupport.h"
#include "fuzz/support/DataFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const mw::fuzz::CDataFolder folder("properties/sounds.xml", data, size);
    mw::sound::CSoundRegistry registry;
    // The file exists, so an image is built, however damaged the XML.
    if (!registry.Load())
        std::abort();
    // A built image holds together: its header fits and every record reads.
    if (!mw::sound::CSoundRegistry::IsImageHeaderValid(registry.GetImage(), registry.GetSize()) ||
        mw::fuzz::ReadEveryDeclaration(registry) != registry.GetCount())
        std::abort();
    return 0;
}
