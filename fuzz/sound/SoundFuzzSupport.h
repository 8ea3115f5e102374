#pragma once

// What the sound declaration fuzz targets share: every declaration of a
// registry read out, the copied names checked against their capacities.

#include <cstdint>
#include <cstdlib>

#include "sound/SoundRegistry.h"

namespace mw::fuzz
{

// The count of declarations read; aborts on a name longer than its capacity.
inline uint32_t ReadEveryDeclaration(const sound::CSoundRegistry& registry)
{
    uint32_t accepted = 0;
    for (uint32_t i = 0; i < registry.GetCount(); ++i)
    {
        sound::SSoundDeclaration d;
        if (!registry.GetDeclaration(i, d))
            continue;
        if (d.m_File.Length() >= 120 || d.m_Id.Length() >= 88 || d.m_GroupTemplate.Length() >= 88)
            std::abort();
        ++accepted;
    }
    return accepted;
}

} // namespace mw::fuzz
