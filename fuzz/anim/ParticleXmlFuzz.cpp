// The particle description reader: the bytes as "properties/particle.xml".
// The packed image must pass the cache checks, and every description it
// holds must run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "anim/ParticleLibrary.h"
#include "fuzz/anim/AnimFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::misc::anim::CParticleLibrary& library = mw::misc::anim::CParticleLibrary::GetInstance();
    {
        mw::fuzz::CDataFolder folder("properties/particle.xml", data, size);
        if (!library.Load() || !mw::misc::anim::CParticleLibrary::ValidateImage(library.GetImage(), library.GetSize()))
            std::abort();
    }
    mw::fuzz::RunEveryDescription();
    library.Clear();
    return 0;
}
