// The particle cache reader: the bytes as "properties/particles.bindump";
// every description of an accepted cache is found by name and run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "anim/ParticleLibrary.h"
#include "fuzz/anim/AnimFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::misc::anim::CParticleLibrary& library = mw::misc::anim::CParticleLibrary::GetInstance();
    {
        mw::fuzz::CDataFolder folder("properties/particles.bindump", data, size);
        if (library.Load() != (library.GetImage() != nullptr))
            std::abort();
    }
    for (uint32_t i = 0; i < library.GetCount(); ++i)
        if (!library.FindParticle(library.GetDescription(i)->Name.Get()))
            std::abort();
    mw::fuzz::RunEveryDescription();
    library.Clear();
    return 0;
}
