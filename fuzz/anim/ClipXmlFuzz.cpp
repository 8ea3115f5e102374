// The clip description compiler: the bytes as "properties/clips.xml". What
// it compiles, from any document, must be an image the cache checks accept.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "anim/ClipLibrary.h"
#include "fuzz/anim/AnimFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::fuzz::CDataFolder folder("properties/clips.xml", data, size);
    mw::misc::anim::CClipLibrary library;
    if (!library.Load() || !mw::misc::anim::CClipLibrary::ValidateImage(library.GetImage(), library.GetSize()))
        std::abort();
    for (uint32_t i = 0; i < library.GetCount(); ++i)
        if (!library.FindClip(library.GetEntry(i)->Name.Get()))
            std::abort();
    return 0;
}
